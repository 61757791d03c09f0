/*
 * Edits one colour, m_cColor, through sliders, spin boxes, a wheel and a hex field that show it
 * together. A slider or spin box calls a setter, which alters the colour through Change;
 * SyncControls then writes it back to the controls and emits colorChanged to the receiver that
 * OpenFor connected. Setting the controls fires their signals again, so m_bUpdating makes Change
 * ignore them meanwhile. A colour drag or the loss of activation emits doneEditing, drops the
 * receivers and hides the window. The page and the window size are kept in QSettings.
 */
#include "CMiniColorDialog.h"

#include "AppDataPath.h"
#include "CColorButton.h"
#include "CColorSlider.h"
#include "CDoubleSpinBox.h"
#include "KeepWindowOnScreen.h"
#include "gl/CColorWheel.h"

#include <QAction>
#include <QDrag>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

const char* const CMiniColorDialog::kTypeKey = "preferences/ColorSelectorType";
const char* const CMiniColorDialog::kWidthKey = "preferences/ColorSelectorWidth";
const char* const CMiniColorDialog::kHeightKey = "preferences/ColorSelectorHeight";

namespace
{
int HexDigit(QChar cCharacter)
{
    const char c = cCharacter.toLatin1();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// "rrggbb" is opaque; seven or eight digits start with alpha ("aarrggbb").
// Only the first eight characters count; any non-digit counts as 0.
QColor ParseHexColor(const QString& strText)
{
    const int nLength = std::min(static_cast<int>(strText.size()), 8);
    int anBytes[4] = {0, 0, 0, 0};
    // Two digits fill one byte, and an odd count leaves the last one with a single digit: "fff"
    // gives 255, 15, 0.
    for (int i = 0; i < nLength; ++i)
        anBytes[i / 2] = anBytes[i / 2] * 16 + HexDigit(strText.at(i));
    if (nLength <= 6)
        return QColor(anBytes[0], anBytes[1], anBytes[2], 255);
    // "80ff0000" gives the bytes 128, 255, 0, 0: red at about half opacity.
    return QColor(anBytes[1], anBytes[2], anBytes[3], anBytes[0]);
}

void SetSliderStops(CColorSlider* pSlider, const QColor& cFrom, const QColor& cTo)
{
    pSlider->SetStops({cFrom, cTo});
}
} // namespace

CMiniColorDialog::CMiniColorDialog(QWidget* pParent) : QWidget(pParent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    m_form.Setup(this);
    hide();
    setFocusPolicy(Qt::StrongFocus);

    using IntSlot = void (CMiniColorDialog::*)(int);
    using DoubleSlot = void (CMiniColorDialog::*)(double);
    // The setters are overloaded for int and double; the member pointer types of these tables pick
    // the right one.
    const std::pair<CColorSlider*, IntSlot> aSliders[] = {
        {m_form.m_pwRed, &CMiniColorDialog::SetRed},
        {m_form.m_pwGreen, &CMiniColorDialog::SetGreen},
        {m_form.m_pwBlue, &CMiniColorDialog::SetBlue},
        {m_form.m_pwHue, &CMiniColorDialog::SetHue},
        {m_form.m_pwSaturation, &CMiniColorDialog::SetSaturation},
        {m_form.m_pwValue, &CMiniColorDialog::SetValue},
        {m_form.m_pwAlpha, &CMiniColorDialog::SetAlpha},
        {m_form.m_pwAlpha_2, &CMiniColorDialog::SetAlpha},
        {m_form.m_pwLuminance, &CMiniColorDialog::SetLuminance},
        {m_form.m_pwLuminance_2, &CMiniColorDialog::SetLuminance},
    };
    for (const auto& slider : aSliders)
        connect(slider.first, &QSlider::valueChanged, this, slider.second);
    const std::pair<CDoubleSpinBox*, DoubleSlot> aSpins[] = {
        {m_form.m_pwRedSpin, &CMiniColorDialog::SetRed},
        {m_form.m_pwGreenSpin, &CMiniColorDialog::SetGreen},
        {m_form.m_pwBlueSpin, &CMiniColorDialog::SetBlue},
        {m_form.m_pwHueSpin, &CMiniColorDialog::SetHue},
        {m_form.m_pwSaturationSpin, &CMiniColorDialog::SetSaturation},
        {m_form.m_pwValueSpin, &CMiniColorDialog::SetValue},
        {m_form.m_pwAlphaSpin, &CMiniColorDialog::SetAlpha},
    };
    for (const auto& spin : aSpins)
        connect(spin.first, &QDoubleSpinBox::valueChanged, this, spin.second);
    connect(m_form.m_pwWheel, &CColorWheel::colorChanged, this, &CMiniColorDialog::SetColor);
    connect(m_form.m_pwInteger, &QLineEdit::editingFinished, this, &CMiniColorDialog::IntegerEditingFinished);
    // Connected to pressed, not clicked, because a drag has to start while the mouse button is
    // down.
    connect(m_form.m_pwMiniDrag, &QPushButton::pressed, this, &CMiniColorDialog::Drag);
    connect(m_form.m_pwEyedropper, &QToolButton::clicked, this, &CMiniColorDialog::EyeDropper);
    connect(m_form.m_pwLast, &QPushButton::clicked, this, &CMiniColorDialog::LastClicked);

    auto* pTypeMenu = new QMenu(this);
    const char* const apTypeNames[3] = {"Wheel", "Bars", "Numbers"};
    // The action's data is the page index in the stack, so the names must stay in the order of the
    // pages.
    for (int i = 0; i < 3; ++i)
    {
        m_apTypeActions[i] = pTypeMenu->addAction(tr(apTypeNames[i]));
        m_apTypeActions[i]->setData(i);
        connect(m_apTypeActions[i], &QAction::triggered, this, &CMiniColorDialog::SlotTypeChange);
    }
    m_form.m_pwType->setMenu(pTypeMenu);

    // Provisional stops; the SyncControls call at the end of the constructor replaces them with
    // ones made from the colour.
    m_form.m_pwHue->SetStops(std::vector<QColor>(7, Qt::red));
    for (CColorSlider* pSlider :
         {m_form.m_pwSaturation, m_form.m_pwValue, m_form.m_pwRed, m_form.m_pwGreen, m_form.m_pwBlue,
          m_form.m_pwAlpha, m_form.m_pwAlpha_2, m_form.m_pwLuminance, m_form.m_pwLuminance_2})
        SetSliderStops(pSlider, Qt::black, Qt::white);

    m_form.m_pwMiniDrag->setIcon(QIcon(AppDataPath("Asset Bars/drag_faded.png")));
    m_form.m_pwLast->setIcon(QIcon(AppDataPath("Asset Bars/undo_faded.png")));
    m_form.m_pwEyedropper->setIcon(QIcon(AppDataPath("AppStyle/eyedropper.png")));
    m_form.m_pwType->setIcon(QIcon(AppDataPath("AppStyle/ColorType.png")));

    // A stored type the program never writes opens "Bars", the form's page.
    const QSettings settings;
    int nType = settings.value(kTypeKey, MiniColorSelectorForm::kBarsPage).toInt();
    if (nType < 0 || nType > 2)
        nType = MiniColorSelectorForm::kBarsPage;
    // Triggering runs ShowPage, which resizes the window, so the stored size has to be applied
    // afterwards. Where none is stored, the size ShowPage gave stays.
    m_apTypeActions[nType]->trigger();
    resize(settings.value(kWidthKey, width()).toInt(), settings.value(kHeightKey, height()).toInt());

    setStyleSheet("QToolButton, QPushButton#m_pwLast, QPushButton#m_pwMiniDrag { min-width:19px; max-width:19px; "
                  "min-height:18px; max-height:18px; }");
    SyncControls();
}

CMiniColorDialog::~CMiniColorDialog()
{
    QSettings settings;
    settings.setValue(kTypeKey, m_form.m_pwStack->currentIndex());
    settings.setValue(kWidthKey, width());
    settings.setValue(kHeightKey, height());
}

QAction* CMiniColorDialog::GetTypeAction(int nPage) const
{
    return nPage >= 0 && nPage < 3 ? m_apTypeActions[nPage] : nullptr;
}

// The colour given here also goes to the "last" button, from which LastClicked takes it back. The
// slot is a SLOT() string, hence the string form of connect.
bool CMiniColorDialog::OpenFor(const QString& strTitle, const QColor& cColor, QObject* pReceiver, const char* pSlot,
                               const QPoint& position)
{
    m_cColor = cColor.toRgb();
    SyncControls();
    m_form.m_pwLast->SetColor(cColor);
    setWindowTitle(strTitle);
    move(position);
    KeepWindowOnScreen(this);
    showNormal();
    raise();
    activateWindow();
    setFocus();
    // Connected last, so the colorChanged from SyncControls above does not reach a newly added
    // receiver. The result is false when the connection fails, but the window is already shown by
    // then.
    return static_cast<bool>(connect(this, SIGNAL(colorChanged(QColor)), pReceiver, pSlot));
}

void CMiniColorDialog::Detach(QObject* pReceiver, const char* pSlot)
{
    // The null signal stands for any signal, so a doneEditing connection to the same slot goes
    // too.
    disconnect(this, nullptr, pReceiver, pSlot);
}

void CMiniColorDialog::DisconnectReceivers()
{
    // The null receiver drops all listeners of the two signals, not just the one OpenFor
    // connected.
    disconnect(this, &CMiniColorDialog::colorChanged, nullptr, nullptr);
    disconnect(this, &CMiniColorDialog::doneEditing, nullptr, nullptr);
}

// Applies an edit to the colour and then updates the controls. Without the guard, a control set by
// SyncControls would call its setter and start SyncControls again halfway through, and the
// sliders' whole numbers would replace finer values typed into the spin boxes.
template <typename TChange>
void CMiniColorDialog::Change(TChange change)
{
    if (m_bUpdating)
        return;
    change(m_cColor);
    SyncControls();
}

void CMiniColorDialog::SetRed(int nRed)
{
    Change([nRed](QColor& c) { c.setRed(nRed); });
}

void CMiniColorDialog::SetGreen(int nGreen)
{
    Change([nGreen](QColor& c) { c.setGreen(nGreen); });
}

void CMiniColorDialog::SetBlue(int nBlue)
{
    Change([nBlue](QColor& c) { c.setBlue(nBlue); });
}

// The HSV setters read the other components from Qt's HSV view of the colour;
// a grey's hue is -1 there, which keeps a grey grey.
void CMiniColorDialog::SetHue(int nHue)
{
    Change([nHue](QColor& c) { c.setHsv(nHue, c.hsvSaturation(), c.value(), c.alpha()); });
}

void CMiniColorDialog::SetSaturation(int nSaturation)
{
    Change([nSaturation](QColor& c) { c.setHsv(c.hsvHue(), nSaturation, c.value(), c.alpha()); });
}

void CMiniColorDialog::SetValue(int nValue)
{
    Change([nValue](QColor& c) { c.setHsv(c.hsvHue(), c.hsvSaturation(), nValue, c.alpha()); });
}

void CMiniColorDialog::SetAlpha(int nAlpha)
{
    Change([nAlpha](QColor& c) { c.setAlpha(nAlpha); });
}

// Makes an opaque grey: saturation goes to 0 and alpha to 255, whatever they were. The HSV form
// still carries the hue of a coloured start, so raising the saturation next brings that hue back,
// unless an RGB edit came between.
void CMiniColorDialog::SetLuminance(int nLuminance)
{
    Change([nLuminance](QColor& c) { c.setHsv(c.hsvHue(), 0, nLuminance, 255); });
}

// The double setters take fractions from 0 to 1, where the int ones take 0 to 255 (hue in
// degrees), so they can hold steps finer than 1/255. For the hue, 0.5 is 180 degrees.
void CMiniColorDialog::SetRed(double dRed)
{
    Change([dRed](QColor& c) { c.setRedF(static_cast<float>(dRed)); });
}

void CMiniColorDialog::SetGreen(double dGreen)
{
    Change([dGreen](QColor& c) { c.setGreenF(static_cast<float>(dGreen)); });
}

void CMiniColorDialog::SetBlue(double dBlue)
{
    Change([dBlue](QColor& c) { c.setBlueF(static_cast<float>(dBlue)); });
}

void CMiniColorDialog::SetHue(double dHue)
{
    Change([dHue](QColor& c) { c.setHsvF(static_cast<float>(dHue), c.hsvSaturationF(), c.valueF(), c.alphaF()); });
}

void CMiniColorDialog::SetSaturation(double dSaturation)
{
    Change([dSaturation](QColor& c) {
        c.setHsvF(c.hsvHueF(), static_cast<float>(dSaturation), c.valueF(), c.alphaF());
    });
}

void CMiniColorDialog::SetValue(double dValue)
{
    Change([dValue](QColor& c) { c.setHsvF(c.hsvHueF(), c.hsvSaturationF(), static_cast<float>(dValue), c.alphaF()); });
}

void CMiniColorDialog::SetAlpha(double dAlpha)
{
    Change([dAlpha](QColor& c) { c.setAlphaF(static_cast<float>(dAlpha)); });
}

// Not guarded by m_bUpdating as Change is: a colorChanged from the wheel while SyncControls runs
// would enter SyncControls again.
void CMiniColorDialog::SetColor(QColor cColor)
{
    m_cColor = cColor;
    SyncControls();
}

void CMiniColorDialog::IntegerEditingFinished()
{
    // Whatever was typed gives a colour, and SyncControls rewrites the field in eight digits:
    // "ff0000" comes back as "ffff0000".
    const QString strText = m_form.m_pwInteger->text();
    Change([&strText](QColor& c) { c = ParseHexColor(strText); });
}

void CMiniColorDialog::LastClicked()
{
    const QColor cLast = m_form.m_pwLast->GetColor();
    Change([&cLast](QColor& c) { c = cLast; });
}

// Shows m_cColor in the controls and reports it, even if it did not change. The flag must stay set
// until the last control has its value.
void CMiniColorDialog::SyncControls()
{
    m_bUpdating = true;
    // A grey has no hue; the bars show hue 0 while the colour stays the grey
    // it is (a saturation set on a grey must not tint it red).
    QColor cHsv = m_cColor.toHsv();
    if (cHsv.hsvHue() == -1)
    {
        // cHsv keeps a saturation just set on a grey, so the slider stays where it was put. The
        // conversion to RGB drops it from the colour itself: hue -1, saturation 200, value 128
        // becomes 128, 128, 128.
        cHsv.setHsv(0, cHsv.hsvSaturation(), cHsv.value(), cHsv.alpha());
        m_cColor = m_cColor.toRgb();
    }
    const int nRed = m_cColor.red();
    const int nGreen = m_cColor.green();
    const int nBlue = m_cColor.blue();
    const int nAlpha = m_cColor.alpha();
    const int nHue = cHsv.hsvHue();
    const int nSaturation = cHsv.hsvSaturation();
    const int nValue = cHsv.value();

    const MiniColorSelectorForm& f = m_form;
    f.m_pwRed->setValue(nRed);
    f.m_pwGreen->setValue(nGreen);
    f.m_pwBlue->setValue(nBlue);
    f.m_pwHue->setValue(nHue);
    f.m_pwSaturation->setValue(nSaturation);
    f.m_pwValue->setValue(nValue);
    f.m_pwAlpha->setValue(nAlpha);
    f.m_pwAlpha_2->setValue(nAlpha);
    f.m_pwRedSpin->setValue(m_cColor.redF());
    f.m_pwGreenSpin->setValue(m_cColor.greenF());
    f.m_pwBlueSpin->setValue(m_cColor.blueF());
    f.m_pwHueSpin->setValue(m_cColor.hsvHueF());
    f.m_pwSaturationSpin->setValue(m_cColor.hsvSaturationF());
    f.m_pwValueSpin->setValue(m_cColor.valueF());
    f.m_pwAlphaSpin->setValue(m_cColor.alphaF());
    // Only a grey has a luminance here: 128, 128, 128 shows 128, while 200, 100, 0 shows 0.
    const int nLuminance = nRed == nGreen && nGreen == nBlue ? nRed : 0;
    f.m_pwLuminance->setValue(nLuminance);
    f.m_pwLuminance_2->setValue(nLuminance);

    // A bar runs between the colours its channel would give at 0 and at 255 with the others
    // unchanged: for 200, 100, 50 the red bar goes from 0, 100, 50 to 255, 100, 50.
    SetSliderStops(f.m_pwRed, QColor(0, nGreen, nBlue), QColor(255, nGreen, nBlue));
    SetSliderStops(f.m_pwGreen, QColor(nRed, 0, nBlue), QColor(nRed, 255, nBlue));
    SetSliderStops(f.m_pwBlue, QColor(nRed, nGreen, 0), QColor(nRed, nGreen, 255));
    std::vector<QColor> vHues;
    // Seven stops, 60 degrees apart. The remainder turns the last one, 360, into 0, which closes
    // the circle; fromHsv takes only hues below 360.
    for (int i = 0; i <= 6; ++i)
        vHues.push_back(QColor::fromHsv((i * 60) % 360, nSaturation, nValue));
    f.m_pwHue->SetStops(std::move(vHues));
    SetSliderStops(f.m_pwSaturation, QColor::fromHsv(nHue, 0, nValue), QColor::fromHsv(nHue, 255, nValue));
    SetSliderStops(f.m_pwValue, QColor::fromHsv(nHue, nSaturation, 0), QColor::fromHsv(nHue, nSaturation, 255));
    for (CColorSlider* pAlpha : {f.m_pwAlpha, f.m_pwAlpha_2})
        SetSliderStops(pAlpha, QColor(nRed, nGreen, nBlue, 0), QColor(nRed, nGreen, nBlue, 255));
    for (CColorSlider* pLuminance : {f.m_pwLuminance, f.m_pwLuminance_2})
        SetSliderStops(pLuminance, Qt::black, Qt::white);

    // Alpha comes first, the order ParseHexColor reads from eight digits. setText does not emit
    // editingFinished, so the text is not parsed back.
    f.m_pwInteger->setText(QString::asprintf("%02x%02x%02x%02x", nAlpha, nRed, nGreen, nBlue));
    f.m_pwWheel->SetColor(m_cColor);
    f.m_pwMiniDrag->SetColor(m_cColor);

    // Cleared before the signal, so that a receiver that sets a control from its slot makes a real
    // edit.
    m_bUpdating = false;
    update();
    emit colorChanged(m_cColor);
}

void CMiniColorDialog::ShowPage(int nPage)
{
    m_form.m_pwStack->setCurrentIndex(nPage);
    // The layouts' minimum sizes raise the zero dimension.
    if (nPage == MiniColorSelectorForm::kWheelPage)
        resize(0, 140);
    else
        resize(250, 0);
    // The new size may reach past the edge of the screen.
    KeepWindowOnScreen(this);
}

void CMiniColorDialog::SlotTypeChange()
{
    // sender() is null when this is called directly instead of by an action's signal; the page
    // then stays.
    const auto* pAction = qobject_cast<const QAction*>(sender());
    if (pAction != nullptr)
        ShowPage(std::clamp(pAction->data().toInt(), 0, 2));
}

void CMiniColorDialog::Drag()
{
    // The drag takes over the mouse, so the button might not see its release and would stay drawn
    // as pressed.
    m_form.m_pwMiniDrag->setDown(false);
    // doneEditing has to go out before the receivers are dropped, or they would not hear it. If
    // hiding then deactivates the window, event emits it again to nobody.
    emit doneEditing();
    DisconnectReceivers();
    hide();
    auto* pMime = new QMimeData();
    pMime->setColorData(m_cColor);
    auto* pDrag = new QDrag(this);
    pDrag->setMimeData(pMime);
    pDrag->setDragCursor(QPixmap(AppDataPath("Cursors/dragdrop_true.png")), Qt::CopyAction);
    // Blocks until the drop or its cancellation; the drag object owns the mime data.
    pDrag->exec(Qt::CopyAction);
}

// With the mouse grabbed, a press outside the window also arrives in mousePressEvent, where
// m_bPicking marks it as a pick. EndPick must undo the grab, or the window would go on taking the
// mouse input.
void CMiniColorDialog::EyeDropper()
{
    m_bPicking = true;
    grabMouse(Qt::CrossCursor);
}

void CMiniColorDialog::EndPick()
{
    m_form.m_pwEyedropper->setDown(false);
    releaseMouse();
    setCursor(Qt::ArrowCursor);
    m_bPicking = false;
}

void CMiniColorDialog::mousePressEvent(QMouseEvent* pEvent)
{
    if (!m_bPicking)
    {
        QWidget::mousePressEvent(pEvent);
        return;
    }
    // Ends the pick before anything can return early, so a press that finds no pixel still frees
    // the mouse and leaves the colour as it was.
    EndPick();
    pEvent->accept();
    const QPoint global = pEvent->globalPosition().toPoint();
    QScreen* pScreen = QGuiApplication::screenAt(global);
    if (pScreen == nullptr)
        pScreen = screen();
    if (pScreen == nullptr)
        return;
    const QImage shot = pScreen->grabWindow(0).toImage();
    // The position is in logical pixels of the whole desktop, the image in device pixels of one
    // screen. On a screen at 1920, 0 with ratio 2, a press at 2020, 50 reads pixel 200, 100.
    const QPoint pixel = ((global - pScreen->geometry().topLeft()) * pScreen->devicePixelRatio());
    if (!shot.valid(pixel))
        return;
    QColor cPicked = shot.pixelColor(pixel);
    // A picked colour is opaque, whatever alpha was set before.
    cPicked.setAlpha(255);
    m_cColor = cPicked;
    SyncControls();
}

void CMiniColorDialog::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key())
    {
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Cancels a pick without touching the colour. The keys are accepted even when no pick
        // runs, so they do not travel on to a parent.
        if (m_bPicking)
            EndPick();
        pEvent->accept();
        return;
    default:
        QWidget::keyPressEvent(pEvent);
    }
}

bool CMiniColorDialog::event(QEvent* pEvent)
{
    // Going to another window ends the edit, in the same order as in Drag: tell the receivers,
    // drop them, hide. The base class still gets the event.
    if (pEvent->type() == QEvent::WindowDeactivate)
    {
        emit doneEditing();
        DisconnectReceivers();
        hide();
    }
    return QWidget::event(pEvent);
}
