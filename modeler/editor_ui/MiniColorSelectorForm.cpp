/*
 * Creates the colour picker's widgets in code, names them and stores the pointers in the form's
 * members. Small helpers make a styled widget or a titled group; Setup calls them to fill the
 * button column, then the pages in the order of EPage, and ends by choosing the page to show. The
 * group helpers hand their widgets back through references or arrays of three, which Setup copies
 * into members where needed. No signals are connected here, so keeping the pages on one colour is
 * up to the code that uses the form.
 */
#include "MiniColorSelectorForm.h"

#include "CColorButton.h"
#include "CColorSlider.h"
#include "CDoubleSpinBox.h"
#include "gl/CColorWheel.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
QString Text(const char* pText)
{
    // The context must match the one in the translation files; a missing entry gives the text
    // itself.
    return QCoreApplication::translate("MiniColorSelector", pText);
}

template <typename TWidget>
TWidget* Named(TWidget* pWidget, const char* pName)
{
    // Object names let findChild and style sheets reach the widget; returning the same pointer
    // lets the call wrap a new expression.
    pWidget->setObjectName(pName);
    return pWidget;
}

// A group box whose layout has spacing 2 and margins (3, 0, 3, 3).
template <typename TLayout>
TLayout* Group(QWidget* pParent, const char* pTitle, QGroupBox*& pGroup)
{
    // The box goes back through pGroup and its layout as the result, since callers need the box as
    // parent and the layout to add to.
    pGroup = new QGroupBox(Text(pTitle), pParent);
    auto* pLayout = new TLayout(pGroup);
    pLayout->setSpacing(2);
    pLayout->setContentsMargins(3, 0, 3, 3);
    return pLayout;
}

CColorSlider* Slider(Qt::Orientation eOrientation, int nMaximum, const char* pName, QWidget* pParent)
{
    auto* pSlider = Named(new CColorSlider(eOrientation, pParent), pName);
    pSlider->setRange(0, nMaximum);
    // Horizontal bars may stretch but keep at least 40 pixels; vertical ones stay at most 16 wide.
    if (eOrientation == Qt::Horizontal)
        pSlider->setMinimumWidth(40);
    else
        pSlider->setMaximumWidth(16);
    return pSlider;
}

CDoubleSpinBox* Spin(const char* pName, QWidget* pParent)
{
    auto* pSpin = Named(new CDoubleSpinBox(pParent), pName);
    // Three decimals fit the step of 0.001. The hue spin has this 0 to 1 range too, while the hue
    // bar counts 0 to 359.
    pSpin->setDecimals(3);
    pSpin->setRange(0.0, 1.0);
    pSpin->setSingleStep(0.001);
    return pSpin;
}

QToolButton* SmallToolButton(const char* pName, const char* pToolTip, QWidget* pParent)
{
    auto* pButton = Named(new QToolButton(pParent), pName);
    pButton->setFixedSize(25, 25);
    pButton->setToolTip(Text(pToolTip));
    return pButton;
}

CColorButton* SmallColorButton(const char* pName, const char* pToolTip, QWidget* pParent)
{
    auto* pButton = Named(new CColorButton(pParent), pName);
    pButton->setFixedSize(25, 25);
    pButton->setToolTip(Text(pToolTip));
    return pButton;
}

// A vertical group of luminance and alpha bars.
QGroupBox* LuminanceAlphaGroup(QWidget* pParent, const char* pLuminance, const char* pAlpha,
                               CColorSlider*& pwLuminance, CColorSlider*& pwAlpha)
{
    QGroupBox* pGroup = nullptr;
    QHBoxLayout* pLayout = Group<QHBoxLayout>(pParent, "LA", pGroup);
    pwLuminance = Slider(Qt::Vertical, 255, pLuminance, pGroup);
    pwAlpha = Slider(Qt::Vertical, 255, pAlpha, pGroup);
    pLayout->addWidget(pwLuminance);
    pLayout->addWidget(pwAlpha);
    return pGroup;
}

// A group of three horizontal bars between a small and an expanding spacer.
QGroupBox* BarGroup(QWidget* pParent, const char* pTitle, int nSpacerWidth, CColorSlider* apSliders[3],
                    const char* const apNames[3], const int anMaxima[3])
{
    QGroupBox* pGroup = nullptr;
    QVBoxLayout* pLayout = Group<QVBoxLayout>(pParent, pTitle, pGroup);
    // The fixed spacer keeps 8 pixels above the bars; the expanding one below takes the spare
    // height, so the bars stay together at the top.
    pLayout->addItem(new QSpacerItem(nSpacerWidth, 8, QSizePolicy::Minimum, QSizePolicy::Fixed));
    for (int i = 0; i < 3; ++i)
    {
        apSliders[i] = Slider(Qt::Horizontal, anMaxima[i], apNames[i], pGroup);
        pLayout->addWidget(apSliders[i]);
    }
    pLayout->addItem(new QSpacerItem(nSpacerWidth, 48, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return pGroup;
}

QGroupBox* SpinGroup(QWidget* pParent, const char* pTitle, CDoubleSpinBox* apSpins[3], const char* const apNames[3])
{
    QGroupBox* pGroup = nullptr;
    QVBoxLayout* pLayout = Group<QVBoxLayout>(pParent, pTitle, pGroup);
    // Replaces the spacing of 2 set by Group.
    pLayout->setSpacing(4);
    for (int i = 0; i < 3; ++i)
    {
        apSpins[i] = Spin(apNames[i], pGroup);
        pLayout->addWidget(apSpins[i]);
    }
    return pGroup;
}
} // namespace

// Call it once, on a widget without a layout, since a widget accepts a single one; a second call
// would also overwrite the member pointers.
void MiniColorSelectorForm::Setup(QWidget* pwForm)
{
    pwForm->setObjectName("MiniColorSelector");
    pwForm->resize(411, 142);
    pwForm->setWindowTitle(Text("Form"));
    auto* pMain = new QHBoxLayout(pwForm);
    pMain->setSpacing(3);
    pMain->setContentsMargins(1, 1, 1, 1);

    auto* pButtons = new QVBoxLayout();
    pButtons->setSpacing(1);
    pButtons->setContentsMargins(0, 1, 0, 1);
    m_pwMiniDrag = SmallColorButton("m_pwMiniDrag", "Drag color", pwForm);
    m_pwMiniDrag->setCursor(Qt::OpenHandCursor);
    m_pwLast = SmallColorButton("m_pwLast", "Reset color", pwForm);
    m_pwEyedropper = SmallToolButton("m_pwEyedropper", "Select color with eyedropper", pwForm);
    m_pwType = SmallToolButton("m_pwType", "Color selector type...", pwForm);
    // A press opens the button's menu at once; Setup itself attaches no menu.
    m_pwType->setPopupMode(QToolButton::InstantPopup);
    pButtons->addWidget(m_pwMiniDrag);
    pButtons->addWidget(m_pwLast);
    // Spare height goes here and pushes the last two buttons to the bottom.
    pButtons->addItem(new QSpacerItem(10, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    pButtons->addWidget(m_pwEyedropper);
    pButtons->addWidget(m_pwType);
    pMain->addLayout(pButtons);

    m_pwStack = Named(new QStackedWidget(pwForm), "m_pwStack");
    pMain->addWidget(m_pwStack);

    // "Wheel": the wheel takes all extra width.
    auto* pWheelPage = Named(new QWidget(), "Wheel");
    auto* pWheelLayout = new QHBoxLayout(pWheelPage);
    pWheelLayout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* pWheelGroup = nullptr;
    QHBoxLayout* pWheelGroupLayout = Group<QHBoxLayout>(pWheelPage, "HSV", pWheelGroup);
    m_pwWheel = Named(new CColorWheel(pWheelGroup), "m_pwWheel");
    pWheelGroupLayout->addWidget(m_pwWheel);
    pWheelLayout->addWidget(pWheelGroup, 1);
    pWheelLayout->addWidget(LuminanceAlphaGroup(pWheelPage, "m_pwLuminance", "m_pwAlpha", m_pwLuminance, m_pwAlpha));
    // The page was made without a parent; the stack takes ownership here. Its index follows the
    // order of these calls, so this one must come first to match kWheelPage.
    m_pwStack->addWidget(pWheelPage);

    // "Bars": HSV and RGB share the width equally.
    auto* pBarsPage = Named(new QWidget(), "Bars");
    auto* pBarsLayout = new QHBoxLayout(pBarsPage);
    pBarsLayout->setContentsMargins(0, 0, 0, 0);
    CColorSlider* apHsv[3] = {};
    const char* const apHsvNames[3] = {"m_pwHue", "m_pwSaturation", "m_pwValue"};
    // Hue counts whole degrees, where 360 would repeat 0.
    const int anHsvMaxima[3] = {359, 255, 255};
    pBarsLayout->addWidget(BarGroup(pBarsPage, "HSV", 27, apHsv, apHsvNames, anHsvMaxima), 1);
    CColorSlider* apRgb[3] = {};
    const char* const apRgbNames[3] = {"m_pwRed", "m_pwGreen", "m_pwBlue"};
    const int anRgbMaxima[3] = {255, 255, 255};
    pBarsLayout->addWidget(BarGroup(pBarsPage, "RGB", 34, apRgb, apRgbNames, anRgbMaxima), 1);
    // A second pair of bars, because a widget can sit in one page at a time.
    pBarsLayout->addWidget(
        LuminanceAlphaGroup(pBarsPage, "m_pwLuminance_2", "m_pwAlpha_2", m_pwLuminance_2, m_pwAlpha_2));
    // The indices follow the order of the name arrays above.
    m_pwHue = apHsv[0];
    m_pwSaturation = apHsv[1];
    m_pwValue = apHsv[2];
    m_pwRed = apRgb[0];
    m_pwGreen = apRgb[1];
    m_pwBlue = apRgb[2];
    m_pwStack->addWidget(pBarsPage);

    // "Numbers": HSV and RGB side by side, Alpha over Integer beside them,
    // the halves 2 : 1, an expanding spacer below.
    auto* pNumbersPage = Named(new QWidget(), "Numbers");
    auto* pNumbersLayout = new QVBoxLayout(pNumbersPage);
    pNumbersLayout->setContentsMargins(0, 0, 0, 0);
    auto* pNumbersRow = new QHBoxLayout();
    auto* pChannels = new QHBoxLayout();
    CDoubleSpinBox* apHsvSpins[3] = {};
    const char* const apHsvSpinNames[3] = {"m_pwHueSpin", "m_pwSaturationSpin", "m_pwValueSpin"};
    pChannels->addWidget(SpinGroup(pNumbersPage, "HSV", apHsvSpins, apHsvSpinNames), 1);
    CDoubleSpinBox* apRgbSpins[3] = {};
    const char* const apRgbSpinNames[3] = {"m_pwRedSpin", "m_pwGreenSpin", "m_pwBlueSpin"};
    pChannels->addWidget(SpinGroup(pNumbersPage, "RGB", apRgbSpins, apRgbSpinNames), 1);
    // The channels share two thirds equally and the alpha column gets one: about 100 pixels a
    // column in a row 300 wide, leaving out spacing and minimum sizes.
    pNumbersRow->addLayout(pChannels, 2);
    auto* pAlphaColumn = new QVBoxLayout();
    QGroupBox* pAlphaGroup = nullptr;
    // Group sets pAlphaGroup before Spin reads it: since C++17 the object expression of a call is
    // evaluated before its arguments.
    Group<QVBoxLayout>(pNumbersPage, "Alpha", pAlphaGroup)
        ->addWidget(m_pwAlphaSpin = Spin("m_pwAlphaSpin", pAlphaGroup));
    QGroupBox* pIntegerGroup = nullptr;
    Group<QVBoxLayout>(pNumbersPage, "Integer", pIntegerGroup)
        ->addWidget(m_pwInteger = Named(new QLineEdit(pIntegerGroup), "m_pwInteger"));
    pAlphaColumn->addWidget(pAlphaGroup, 1);
    pAlphaColumn->addWidget(pIntegerGroup, 1);
    pNumbersRow->addLayout(pAlphaColumn, 1);
    pNumbersLayout->addLayout(pNumbersRow);
    pNumbersLayout->addItem(new QSpacerItem(2, 48, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pwHueSpin = apHsvSpins[0];
    m_pwSaturationSpin = apHsvSpins[1];
    m_pwValueSpin = apHsvSpins[2];
    m_pwRedSpin = apRgbSpins[0];
    m_pwGreenSpin = apRgbSpins[1];
    m_pwBlueSpin = apRgbSpins[2];
    m_pwStack->addWidget(pNumbersPage);

    // Comes after the pages are added, since an index without a page is ignored; otherwise the
    // first page added would show.
    m_pwStack->setCurrentIndex(kBarsPage);
}
