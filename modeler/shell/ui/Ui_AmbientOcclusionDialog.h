/*
 * Holds pointers to the widgets of one settings dialog; they are null until setupUi runs and
 * dangle once the dialog that owns them is deleted.
 */
#pragma once

class CDoubleSpinBox;
class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QToolButton;

// The ambient-occlusion settings form: six number rows, the copy/paste
// menu button and the O-key bypass.
class Ui_AmbientOcclusionDialog
{
public:
    void setupUi(QDialog* pDialog);

    // The six labels stand in the same order as the six number fields below them.
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_6 = nullptr;
    CDoubleSpinBox* m_pwSamples = nullptr;
    CDoubleSpinBox* m_pwBlur = nullptr;
    CDoubleSpinBox* m_pwGlobalOffset = nullptr;
    CDoubleSpinBox* m_pwSkyInfluence = nullptr;
    CDoubleSpinBox* m_pwGroundEffect = nullptr;
    CDoubleSpinBox* m_pwGroundHeight = nullptr;
    QToolButton* m_pwCopyPaste = nullptr;
    QCheckBox* m_pwBypass = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
