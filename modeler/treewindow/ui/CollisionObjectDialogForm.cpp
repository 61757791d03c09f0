/*
 * Lays out the dialog from top to bottom: the clear box, the capsule group, the sphere group, a
 * stretch and the buttons. Setup stores the input controls and the button box in the struct's
 * members and gives each an object name equal to its member's. NumberBox and CheckRow hold the
 * repeated steps, but only CheckRow also adds its row to the form; the caller of NumberBox does
 * that itself.
 */
#include "treewindow/ui/CollisionObjectDialogForm.h"

#include "CDoubleSpinBox.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace
{
// The order of the setters matters: a Qt spin box rounds its range and value to the decimals in
// force and clamps the value to the range in force, so decimals come first and the value last.
CDoubleSpinBox* NumberBox(QWidget* pwParent, const char* pName, int nDecimals, double dMaximum, double dStep,
                          double dValue)
{
    auto* pwBox = new CDoubleSpinBox(pwParent);
    pwBox->setObjectName(pName);
    pwBox->setDecimals(nDecimals);
    pwBox->setRange(0.0, dMaximum);
    pwBox->setSingleStep(dStep);
    pwBox->setValue(dValue);
    return pwBox;
}

QCheckBox* CheckRow(QFormLayout* pForm, QWidget* pwParent, const char* pLabel, const char* pName)
{
    auto* pwCheck = new QCheckBox(pwParent);
    pwCheck->setObjectName(pName);
    pForm->addRow(new QLabel(QString::fromUtf8(pLabel), pwParent), pwCheck);
    return pwCheck;
}
} // namespace

void CollisionObjectDialogForm::Setup(QDialog* pwDialog)
{
    pwDialog->setObjectName("CollisionObjectDialog");
    pwDialog->setWindowTitle("Generate Collision Primitives");
    pwDialog->resize(317, 262);

    auto* pLayout = new QVBoxLayout(pwDialog);
    pLayout->setSpacing(6);
    pLayout->setContentsMargins(6, 6, 6, 6);

    auto* pClearRow = new QHBoxLayout();
    // Equal expanding spacers on both sides keep the check box centred when the dialog is widened.
    pClearRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pwClear = new QCheckBox("Clear existing primitives", pwDialog);
    m_pwClear->setObjectName("m_pwClear");
    pClearRow->addWidget(m_pwClear);
    pClearRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pLayout->addLayout(pClearRow);

    m_pwCapsules = new QGroupBox("Spine capsules", pwDialog);
    m_pwCapsules->setObjectName("m_pwCapsules");
    // A checkable group box starts checked, and unchecking it disables the controls inside.
    m_pwCapsules->setCheckable(true);
    auto* pCapsuleForm = new QFormLayout(m_pwCapsules);
    // No decimals, so the box takes whole numbers although its value is a double.
    m_pwNumCapsules = NumberBox(m_pwCapsules, "m_pwNumCapsules", 0, 10000.0, 1.0, 3.0);
    pCapsuleForm->addRow(new QLabel("Number", m_pwCapsules), m_pwNumCapsules);
    // Held as a fraction from 0 to 1, not as 0 to 100: the starting 0.5 means half.
    m_pwCapsulePercentage = NumberBox(m_pwCapsules, "m_pwCapsulePercentage", 2, 1.0, 0.05, 0.5);
    pCapsuleForm->addRow(new QLabel("Encompass percentage", m_pwCapsules), m_pwCapsulePercentage);
    pLayout->addWidget(m_pwCapsules);

    m_pwSpheres = new QGroupBox("Spheres", pwDialog);
    m_pwSpheres->setObjectName("m_pwSpheres");
    m_pwSpheres->setCheckable(true);
    auto* pSphereForm = new QFormLayout(m_pwSpheres);
    m_pwLeaves = CheckRow(pSphereForm, m_pwSpheres, "Leaves", "m_pwLeaves");
    m_pwForces = CheckRow(pSphereForm, m_pwSpheres, "Mesh forces", "m_pwForces");
    m_pwZones = CheckRow(pSphereForm, m_pwSpheres, "Zones", "m_pwZones");
    m_pwNumSpheres = NumberBox(m_pwSpheres, "m_pwNumSpheres", 0, 10000.0, 1.0, 3.0);
    pSphereForm->addRow(new QLabel("Number", m_pwSpheres), m_pwNumSpheres);
    m_pwSpherePercentage = NumberBox(m_pwSpheres, "m_pwSpherePercentage", 2, 1.0, 0.05, 0.75);
    pSphereForm->addRow(new QLabel("Encompass percentage", m_pwSpheres), m_pwSpherePercentage);
    pLayout->addWidget(m_pwSpheres);

    // Takes up the spare height, so that the groups stay together at the top and the buttons at
    // the bottom.
    pLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, pwDialog);
    buttonBox->setObjectName("buttonBox");
    pLayout->addWidget(buttonBox);
    // The button box only emits signals; without these connections a click would not close the
    // dialog.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, pwDialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, pwDialog, &QDialog::reject);
}
