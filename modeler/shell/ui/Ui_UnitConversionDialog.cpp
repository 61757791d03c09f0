/*
 * Builds the unit conversion dialog: two wrapped notes, a separator line, a grid with the two unit
 * boxes and the Ok and Cancel buttons. Both boxes are filled from kSceneUnits, so the choice can
 * be read back as a position in that table. The widgets belong to the dialog, directly or through
 * gridLayoutWidget, and the form only keeps pointers to them. No conversion happens here; the
 * buttons just close the dialog with its result.
 */
#include "shell/ui/Ui_UnitConversionDialog.h"

#include "shell/SceneUnits.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

// Expects a dialog that has no layout yet, and is meant to run once for each dialog.
void Ui_UnitConversionDialog::setupUi(QDialog* pDialog)
{
    pDialog->setObjectName("UnitConversionDialog");
    // The designed size; the layout grows it where the font needs more room.
    pDialog->resize(275, 210);
    pDialog->setWindowTitle(QDialog::tr("Scene Unit Conversion"));
    auto* pLayout = new QVBoxLayout(pDialog);
    pLayout->setContentsMargins(20, 10, 14, 7);
    pLayout->setSpacing(4);

    label = new QLabel(QDialog::tr("Note: This operation affects the position and scale of forces, collision "
                                   "objects, and the tree. As a result, the tree shape may subtley change."),
                       pDialog);
    label->setObjectName("label");
    label->setWordWrap(true);
    pLayout->addWidget(label);

    label_4 = new QLabel(QDialog::tr("Another option to consider is scaling the model in the target application."),
                         pDialog);
    label_4->setObjectName("label_4");
    label_4->setWordWrap(true);
    pLayout->addWidget(label_4);

    line = new QFrame(pDialog);
    line->setObjectName("line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    pLayout->addWidget(line);

    // The grid lives in a widget of its own, which goes into the dialog's layout as a single item.
    gridLayoutWidget = new QWidget(pDialog);
    gridLayoutWidget->setObjectName("gridLayoutWidget");
    auto* pGrid = new QGridLayout(gridLayoutWidget);
    pGrid->setHorizontalSpacing(3);
    pGrid->setVerticalSpacing(1);
    pGrid->setContentsMargins(0, 0, 0, 0);
    label_2 = new QLabel(QDialog::tr("Convert from"), gridLayoutWidget);
    label_2->setObjectName("label_2");
    label_3 = new QLabel(QDialog::tr("to"), gridLayoutWidget);
    label_3->setObjectName("label_3");
    m_pwConvertFrom = new QComboBox(gridLayoutWidget);
    m_pwConvertFrom->setObjectName("m_pwConvertFrom");
    m_pwConvertTo = new QComboBox(gridLayoutWidget);
    m_pwConvertTo->setObjectName("m_pwConvertTo");
    // Both boxes get the units in table order, so index 2 in either one means kSceneUnits[2].
    // Sorting or filtering a box would break that match. Qt selects the first item added, so both
    // start on the same unit.
    for (const SceneUnit& unit : kSceneUnits)
    {
        m_pwConvertFrom->addItem(QDialog::tr(unit.m_pName));
        m_pwConvertTo->addItem(QDialog::tr(unit.m_pName));
    }
    pGrid->addWidget(label_2, 0, 0);
    pGrid->addWidget(m_pwConvertFrom, 0, 1);
    pGrid->addWidget(label_3, 1, 0);
    pGrid->addWidget(m_pwConvertTo, 1, 1);
    // The column of the boxes takes all the spare width, and the labels keep theirs.
    pGrid->setColumnStretch(1, 1);
    pLayout->addWidget(gridLayoutWidget);
    pLayout->addStretch(1);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, pDialog);
    buttonBox->setObjectName("buttonBox");
    pLayout->addWidget(buttonBox);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, pDialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, pDialog, &QDialog::reject);
}
