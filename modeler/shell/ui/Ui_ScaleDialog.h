#pragma once

class QDialog;
class QDialogButtonBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;

// The arbitrary scene scale form: two notes and one factor.
class Ui_ScaleDialog
{
public:
    void setupUi(QDialog* pDialog);

    QLabel* label = nullptr;
    QLabel* label_3 = nullptr;
    QFrame* line = nullptr;
    QLabel* label_2 = nullptr;
    QDoubleSpinBox* m_pwScale = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
