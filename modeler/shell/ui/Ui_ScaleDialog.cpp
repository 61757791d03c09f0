/*
 * Builds the scene scale dialog from top to bottom: two wrapped notes, a separator line, a row
 * with the factor and the Ok and Cancel buttons. setupUi creates the widgets as children of the
 * dialog, which deletes them, and keeps pointers to them in the form. The buttons only accept or
 * reject the dialog; applying the factor is left to whoever reads m_pwScale.
 */
#include "shell/ui/Ui_ScaleDialog.h"

#include "shell/SceneUnits.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Expects a dialog that has no layout yet, and is meant to run once for each dialog.
void Ui_ScaleDialog::setupUi(QDialog* pDialog)
{
    pDialog->setObjectName("ScaleDialog");
    // The designed size; the layout grows it where the font needs more room.
    pDialog->resize(228, 180);
    pDialog->setWindowTitle(QDialog::tr("Scene Scale"));
    auto* pLayout = new QVBoxLayout(pDialog);
    pLayout->setContentsMargins(10, 10, 10, 7);
    pLayout->setSpacing(4);

    label = new QLabel(QDialog::tr("Note: This operation affects the position and scale of forces, collision "
                                   "objects, and the tree. As a result, the tree shape may subtley change. "),
                       pDialog);
    label->setObjectName("label");
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pLayout->addWidget(label);

    label_3 = new QLabel(QDialog::tr("Another option to consider is scaling the model in the target application."),
                         pDialog);
    label_3->setObjectName("label_3");
    label_3->setWordWrap(true);
    label_3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pLayout->addWidget(label_3);

    line = new QFrame(pDialog);
    line->setObjectName("line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    pLayout->addWidget(line);

    // Made without a parent; addLayout below hands it to the dialog's layout.
    auto* pRow = new QHBoxLayout();
    pRow->addStretch(1);
    label_2 = new QLabel(QDialog::tr("Arbitrary scale value "), pDialog);
    label_2->setObjectName("label_2");
    pRow->addWidget(label_2);
    m_pwScale = new QDoubleSpinBox(pDialog);
    m_pwScale->setObjectName("m_pwScale");
    // Must come before the range, because the spin box rounds its limits to the decimals in force.
    // At the default of two, a minimum below 0.005 would become 0.
    m_pwScale->setDecimals(5);
    // Not 0: that factor folds the model and the cameras into one point.
    m_pwScale->setRange(kMinimumSceneScale, 10000.0);
    m_pwScale->setSingleStep(0.1);
    // A factor of 1 leaves the size as it is.
    m_pwScale->setValue(1.0);
    pRow->addWidget(m_pwScale);
    pLayout->addLayout(pRow);
    pLayout->addStretch(1);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, pDialog);
    buttonBox->setObjectName("buttonBox");
    pLayout->addWidget(buttonBox);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, pDialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, pDialog, &QDialog::reject);
}
