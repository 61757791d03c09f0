#pragma once

class CBezierSplineEditor;
class CDoubleSpinBox;
class CNoWheelComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// The widgets of the curve editor window: a top bar with parent level,
// cascade, presets, the selected point's X and Y and a pin, above the curve
// editing widget.
struct SplineEditorForm
{
    // Builds the form into the widget, which owns every part. The pictures
    // and preset entries are the window's to set.
    void Setup(QWidget* pwForm);

    QScrollArea* m_pwScrollArea = nullptr;
    QLabel* m_pwParentLabel = nullptr;
    CNoWheelComboBox* m_pwParent = nullptr;
    QLabel* m_pwCascadeLabel = nullptr;
    CDoubleSpinBox* m_pwCascade = nullptr;
    CNoWheelComboBox* m_pwPresets = nullptr;
    QLabel* m_pwXLabel = nullptr;
    CDoubleSpinBox* m_pwX = nullptr;
    QLabel* m_pwYLabel = nullptr;
    CDoubleSpinBox* m_pwY = nullptr;
    QPushButton* m_pwPin = nullptr;
    CBezierSplineEditor* m_pwEditor = nullptr;
};
