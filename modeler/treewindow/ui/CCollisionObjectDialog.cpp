/*
 * Copies collision generation settings between a parameter struct and the dialog's widgets. Load
 * fills the widgets and Store reads them back field by field, so a new setting has to be added to
 * both. Nothing is kept besides the widgets' own state.
 */
#include "treewindow/ui/CCollisionObjectDialog.h"

#include "model/SCollisionGenerationParams.h"

#include "CDoubleSpinBox.h"

#include <QCheckBox>
#include <QGroupBox>

CCollisionObjectDialog::CCollisionObjectDialog(QWidget* pParent)
    : InputDialog<CollisionObjectDialogForm>(pParent)
{
}

void CCollisionObjectDialog::Load(const SCollisionGenerationParams& params)
{
    m_pwClear->setChecked(params.m_bClearExisting);
    m_pwCapsules->setChecked(params.m_bCapsules);
    m_pwNumCapsules->setValue(params.m_nBranchCapsules);
    m_pwCapsulePercentage->setValue(params.m_fEncompassPercentage);
    m_pwSpheres->setChecked(params.m_bSpheres);
    m_pwLeaves->setChecked(params.m_bSphereLeaves);
    m_pwForces->setChecked(params.m_bSphereForces);
    m_pwZones->setChecked(params.m_bSphereZones);
    m_pwNumSpheres->setValue(params.m_nLeafSpheres);
    m_pwSpherePercentage->setValue(params.m_fLeafEncompassPercentage);
}

// Overwrites just the fields listed here; anything else in params keeps its value, so the caller
// can pass the struct it loaded from.
void CCollisionObjectDialog::Store(SCollisionGenerationParams& params) const
{
    params.m_bClearExisting = m_pwClear->isChecked();
    params.m_bCapsules = m_pwCapsules->isChecked();
    // The cast drops the fraction instead of rounding: 7.9 becomes 7.
    params.m_nBranchCapsules = static_cast<int>(m_pwNumCapsules->value());
    params.m_fEncompassPercentage = static_cast<float>(m_pwCapsulePercentage->value());
    params.m_bSpheres = m_pwSpheres->isChecked();
    params.m_bSphereLeaves = m_pwLeaves->isChecked();
    params.m_bSphereForces = m_pwForces->isChecked();
    params.m_bSphereZones = m_pwZones->isChecked();
    params.m_nLeafSpheres = static_cast<int>(m_pwNumSpheres->value());
    params.m_fLeafEncompassPercentage = static_cast<float>(m_pwSpherePercentage->value());
}
