#pragma once

class CColorButton;
class CColorSlider;
class CColorWheel;
class CDoubleSpinBox;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QWidget;

// The widgets of the colour picker's form: a button column beside a stack of
// three pages ("Wheel", "Bars", "Numbers") that present one colour.
struct MiniColorSelectorForm
{
    enum EPage
    {
        kWheelPage = 0,
        kBarsPage = 1,
        kNumbersPage = 2
    };

    // Builds the form into the widget, which owns every part.
    void Setup(QWidget* pwForm);

    CColorButton* m_pwMiniDrag = nullptr;
    CColorButton* m_pwLast = nullptr;
    QToolButton* m_pwEyedropper = nullptr;
    QToolButton* m_pwType = nullptr;
    QStackedWidget* m_pwStack = nullptr;

    CColorWheel* m_pwWheel = nullptr;
    CColorSlider* m_pwLuminance = nullptr;
    CColorSlider* m_pwAlpha = nullptr;

    CColorSlider* m_pwHue = nullptr;
    CColorSlider* m_pwSaturation = nullptr;
    CColorSlider* m_pwValue = nullptr;
    CColorSlider* m_pwRed = nullptr;
    CColorSlider* m_pwGreen = nullptr;
    CColorSlider* m_pwBlue = nullptr;
    CColorSlider* m_pwLuminance_2 = nullptr;
    CColorSlider* m_pwAlpha_2 = nullptr;

    CDoubleSpinBox* m_pwHueSpin = nullptr;
    CDoubleSpinBox* m_pwSaturationSpin = nullptr;
    CDoubleSpinBox* m_pwValueSpin = nullptr;
    CDoubleSpinBox* m_pwRedSpin = nullptr;
    CDoubleSpinBox* m_pwGreenSpin = nullptr;
    CDoubleSpinBox* m_pwBlueSpin = nullptr;
    CDoubleSpinBox* m_pwAlphaSpin = nullptr;
    QLineEdit* m_pwInteger = nullptr;
};
