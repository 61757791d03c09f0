#pragma once

class CNoWheelComboBox;
class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The create-mesh-asset form: a new or replaced mesh, and its 3D
// orientation; the command fills the lists and reads the values.
class Ui_CreateMeshDialog
{
public:
    void setupUi(QDialog* pDialog);
    // After the command filled the lists: each is as wide as its longest choice.
    void FitListsToChoices(QDialog* pDialog);

    QGroupBox* groupBox = nullptr;
    QRadioButton* m_pwNewRadio = nullptr;
    QLineEdit* m_pwName = nullptr;
    QRadioButton* m_pwReplaceRadio = nullptr;
    CNoWheelComboBox* m_pwReplace = nullptr;
    QComboBox* m_pwLODChoice = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* m_pwOrientation = nullptr;
    QLabel* label_5 = nullptr;
    QComboBox* m_pwFlip = nullptr;
    QCheckBox* m_pwMeshForce = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
