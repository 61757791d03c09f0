#pragma once

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QWidget;

// The scene unit conversion form: two notes and a from/to pair of units.
class Ui_UnitConversionDialog
{
public:
    void setupUi(QDialog* pDialog);

    QLabel* label = nullptr;
    QLabel* label_4 = nullptr;
    QFrame* line = nullptr;
    QWidget* gridLayoutWidget = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* m_pwConvertFrom = nullptr;
    QLabel* label_3 = nullptr;
    QComboBox* m_pwConvertTo = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
