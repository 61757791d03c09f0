/*
 * Builds a dialog that chooses between naming a new mesh and replacing an existing one, with
 * orientation and flip lists beside that choice. Two radio buttons drive which fields are enabled,
 * through signal connections made at the end of setupUi. The replace list starts empty, so the
 * order is setupUi first, then filling the lists, then FitListsToChoices to widen them and the
 * dialog. The dialog owns every widget; the members only point at them.
 */
#include "shell/ui/Ui_CreateMeshDialog.h"

#include "CNoWheelComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// The items are added as they are given, without translation, and their order sets the indexes.
// The first one becomes the current choice, as Qt selects index 0 when an empty list is filled.
QComboBox* MakeList(QWidget* pParent, const char* pName, const QStringList& items)
{
    auto* pList = new QComboBox(pParent);
    pList->setObjectName(pName);
    pList->addItems(items);
    return pList;
}
} // namespace

void Ui_CreateMeshDialog::setupUi(QDialog* pDialog)
{
    pDialog->setObjectName("CreateMeshDialog");
    pDialog->resize(438, 135);
    // Blocks input to the program's other windows while the dialog is open, even if it is shown
    // without exec().
    pDialog->setWindowModality(Qt::ApplicationModal);
    pDialog->setWindowTitle(QDialog::tr("Create Mesh Asset From Selection"));
    auto* pLayout = new QVBoxLayout(pDialog);
    pLayout->setSpacing(5);

    auto* pRow = new QHBoxLayout();
    groupBox = new QGroupBox(QDialog::tr("Creation"), pDialog);
    groupBox->setObjectName("groupBox");
    groupBox->setMinimumHeight(65);
    auto* pCreation = new QGridLayout(groupBox);
    m_pwNewRadio = new QRadioButton(QDialog::tr("New mesh"), groupBox);
    m_pwNewRadio->setObjectName("m_pwNewRadio");
    // 100 pixels is a floor, not a fixed width: a text needing 85 gets 100, and a translated one
    // needing 130 gets 130.
    m_pwNewRadio->setMinimumWidth(std::max(100, m_pwNewRadio->sizeHint().width()));
    // This runs before the connections below exist, so no field reacts to it. The starting state
    // is therefore set by hand: the name stays enabled, and both replace lists are disabled
    // further down.
    m_pwNewRadio->setChecked(true);
    m_pwName = new QLineEdit(QDialog::tr("New mesh"), groupBox);
    m_pwName->setObjectName("m_pwName");
    // Both radio buttons have groupBox as their parent, which makes Qt treat them as an exclusive
    // pair; moving one to another parent would let both be checked.
    m_pwReplaceRadio = new QRadioButton(QDialog::tr("Replace mesh"), groupBox);
    m_pwReplaceRadio->setObjectName("m_pwReplaceRadio");
    m_pwReplaceRadio->setMinimumWidth(std::max(100, m_pwReplaceRadio->sizeHint().width()));
    m_pwReplace = new CNoWheelComboBox(groupBox);
    m_pwReplace->setObjectName("m_pwReplace");
    m_pwReplace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pwReplace->setEnabled(false);
    // Main is index 0, LOD 1 is 1 and LOD 2 is 2.
    m_pwLODChoice = MakeList(groupBox, "m_pwLODChoice", {"Main", "LOD 1", "LOD 2"});
    m_pwLODChoice->setMinimumWidth(50);
    m_pwLODChoice->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pwLODChoice->setEnabled(false);
    pCreation->addWidget(m_pwNewRadio, 0, 0);
    // The name spans two columns, so it is as wide as the replace list and the LOD list together
    // in the row below.
    pCreation->addWidget(m_pwName, 0, 1, 1, 2);
    pCreation->addWidget(m_pwReplaceRadio, 1, 0);
    pCreation->addWidget(m_pwReplace, 1, 1);
    pCreation->addWidget(m_pwLODChoice, 1, 2);
    pRow->addWidget(groupBox, 1);

    groupBox_4 = new QGroupBox(QDialog::tr("3D"), pDialog);
    groupBox_4->setObjectName("groupBox_4");
    groupBox_4->setMinimumHeight(65);
    auto* p3d = new QGridLayout(groupBox_4);
    label_2 = new QLabel(QDialog::tr("Orientation"), groupBox_4);
    label_2->setObjectName("label_2");
    label_2->setMinimumWidth(std::max(70, label_2->sizeHint().width()));
    // Code that goes by index depends on this order: "XYZ (Z-up RH)" is 0 and "X-ZY (Y-up RH)" is
    // 7, and an entry put in between would shift the later ones.
    m_pwOrientation = MakeList(groupBox_4, "m_pwOrientation",
                               {"XYZ (Z-up RH)", "XZY (Y-up LH)", "YXZ", "YZX", "ZXY", "ZYX", "X-YZ (Z-up LH)",
                                "X-ZY (Y-up RH)"});
    label_5 = new QLabel(QDialog::tr("Flip"), groupBox_4);
    label_5->setObjectName("label_5");
    label_5->setMinimumWidth(std::max(70, label_5->sizeHint().width()));
    m_pwFlip = MakeList(groupBox_4, "m_pwFlip", {"None", "X", "Y", "Z", "XY", "XZ", "YZ", "XYZ"});
    p3d->addWidget(label_2, 0, 0);
    p3d->addWidget(m_pwOrientation, 0, 1);
    p3d->addWidget(label_5, 1, 0);
    p3d->addWidget(m_pwFlip, 1, 1);
    pRow->addWidget(groupBox_4, 1);
    pLayout->addLayout(pRow);

    auto* pCheckRow = new QHBoxLayout();
    // Equal stretches on both sides keep the check box in the middle.
    pCheckRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pwMeshForce = new QCheckBox(QDialog::tr("Create new mesh force from asset"), pDialog);
    m_pwMeshForce->setObjectName("m_pwMeshForce");
    pCheckRow->addWidget(m_pwMeshForce);
    pCheckRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pLayout->addLayout(pCheckRow);
    pLayout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, pDialog);
    buttonBox->setObjectName("buttonBox");
    pLayout->addWidget(buttonBox);

    // Switching the pair makes both buttons emit toggled with their new state: choosing "Replace
    // mesh" sends false to the name and true to the two lists. Only a change of state emits it.
    QObject::connect(m_pwNewRadio, &QRadioButton::toggled, m_pwName, &QWidget::setEnabled);
    QObject::connect(m_pwReplaceRadio, &QRadioButton::toggled, m_pwReplace, &QWidget::setEnabled);
    QObject::connect(m_pwReplaceRadio, &QRadioButton::toggled, m_pwLODChoice, &QWidget::setEnabled);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, pDialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, pDialog, &QDialog::reject);
    // The designed size, or what the font needs for every row at its height.
    pDialog->resize(pDialog->size().expandedTo(pDialog->sizeHint()));
}

// Works from what the lists hold at the time of the call, so a later addition needs another call.
// Widths only grow: a list once widened keeps that minimum even if its choices become shorter.
void Ui_CreateMeshDialog::FitListsToChoices(QDialog* pDialog)
{
    // A list's set minimum stands in for its contents': widen each to its
    // longest choice, then the dialog to its rows.
    for (QComboBox* pList : {static_cast<QComboBox*>(m_pwReplace), m_pwLODChoice, m_pwOrientation, m_pwFlip})
    {
        // Makes the size hint follow the present contents; Qt's default policy settles it when the
        // list is first shown. It must come before the hint is read in the next line.
        pList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        pList->setMinimumWidth(std::max(pList->minimumWidth(), pList->sizeHint().width()));
    }
    // This can also shrink the dialog, so the designed size is applied again as a floor
    // afterwards: 500 by 120 becomes 500 by 135.
    pDialog->adjustSize();
    pDialog->resize(pDialog->size().expandedTo(QSize(438, 135)));
}
