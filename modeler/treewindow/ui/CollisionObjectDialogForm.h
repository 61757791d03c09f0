#pragma once

class CDoubleSpinBox;
class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QGroupBox;

// The controls of the "Generate Collision Primitives" dialog, top to bottom.
struct CollisionObjectDialogForm
{
    // Builds the form into the dialog, which owns every part; OK and Cancel
    // accept and reject it.
    void Setup(QDialog* pwDialog);

    QCheckBox* m_pwClear = nullptr;
    QGroupBox* m_pwCapsules = nullptr;
    CDoubleSpinBox* m_pwNumCapsules = nullptr;
    CDoubleSpinBox* m_pwCapsulePercentage = nullptr;
    QGroupBox* m_pwSpheres = nullptr;
    QCheckBox* m_pwLeaves = nullptr;
    QCheckBox* m_pwForces = nullptr;
    QCheckBox* m_pwZones = nullptr;
    CDoubleSpinBox* m_pwNumSpheres = nullptr;
    CDoubleSpinBox* m_pwSpherePercentage = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
