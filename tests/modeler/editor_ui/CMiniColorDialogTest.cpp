/*
 * Works the colour picker through its form fields, its type actions and sent events, then compares
 * the resulting colour, the fields and what a receiver was told. A picker opened for a receiver
 * reports changes to it until the window is deactivated. Other tests cover the hexadecimal field,
 * greys, the type and size kept in the settings between pickers, and picking a colour from another
 * window.
 */
#include "CColorButton.h"
#include "CColorSlider.h"
#include "CMiniColorDialog.h"
#include "EditorUiFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace
{

// Records what the picker sends to its caller.
class Receiver : public QObject
{
    Q_OBJECT
public slots:
    // Connected by its text signature, SLOT(Take(QColor)), so renaming it or changing its
    // parameter fails at run time, not when compiling.
    void Take(QColor cColor) { m_vColors.push_back(cColor); }

public:
    std::vector<QColor> m_vColors;
};

using CMiniColorDialogTest = EditorUiTest;

void EnterHex(CMiniColorDialog& picker, const char* pText)
{
    // Setting the text from code does not signal the end of editing, so the signal is emitted by
    // hand to make the picker read the field.
    QLineEdit* pField = picker.GetForm().m_pwInteger;
    pField->setText(pText);
    emit pField->editingFinished();
}

TEST_F(CMiniColorDialogTest, SendsTheUsersChangesUntilDeactivated)
{
    CMiniColorDialog picker;
    Receiver receiver;
    ASSERT_TRUE(picker.OpenFor("Diffuse", QColor(10, 20, 30, 128), &receiver, SLOT(Take(QColor)), QPoint(50, 50)));
    // Opening with a starting colour sends nothing; the receiver hears of changes made afterwards.
    EXPECT_TRUE(receiver.m_vColors.empty());
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.windowTitle(), "Diffuse");

    picker.GetForm().m_pwRed->setValue(200);
    // One change gives one message, with green, blue and alpha kept from the starting colour.
    ASSERT_EQ(receiver.m_vColors.size(), 1u);
    EXPECT_EQ(receiver.m_vColors[0].rgba(), qRgba(200, 20, 30, 128));

    // "Reset color" brings back the starting colour with its alpha.
    picker.GetForm().m_pwLast->click();
    EXPECT_EQ(picker.GetColor().rgba(), qRgba(10, 20, 30, 128));

    QSignalSpy done(&picker, &CMiniColorDialog::doneEditing);
    // Losing the window's activation ends the edit: the picker hides, signals once, and later
    // field changes no longer reach the receiver.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&picker, &deactivate);
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(picker.isVisible());
    const size_t nHeard = receiver.m_vColors.size();
    picker.GetForm().m_pwGreen->setValue(99);
    EXPECT_EQ(receiver.m_vColors.size(), nHeard);
}

TEST_F(CMiniColorDialogTest, HexadecimalFieldReadsAndWritesAlphaFirst)
{
    CMiniColorDialog picker;
    // Up to six digits are red, green and blue with full alpha; with eight, the first pair is
    // alpha. In "80ff00f" the last digit stands alone as blue, 0x0f = 15, and in "zz00FF" the
    // unreadable pair counts as red 0.
    const struct
    {
        const char* pText;
        QRgb uiColor;
    } aCases[] = {
        {"ff0000", qRgba(255, 0, 0, 255)},
        {"80ff0000", qRgba(255, 0, 0, 128)},
        {"80ff00f", qRgba(255, 0, 15, 128)},
        {"", qRgba(0, 0, 0, 255)},
        {"zz00FF", qRgba(0, 0, 255, 255)},
        // Only the first eight characters count.
        {"80ff0000ab", qRgba(255, 0, 0, 128)},
    };
    for (const auto& c : aCases)
    {
        EnterHex(picker, c.pText);
        EXPECT_EQ(picker.GetColor().rgba(), c.uiColor) << c.pText;
    }
    picker.SetColor(QColor(0xAB, 0xCD, 0xEF, 0x12));
    EXPECT_EQ(picker.GetForm().m_pwInteger->text(), "12abcdef");
}

TEST_F(CMiniColorDialogTest, GreysKeepHueZeroAndLuminanceMakesGreys)
{
    CMiniColorDialog picker;
    const MiniColorSelectorForm& f = picker.GetForm();
    picker.SetColor(QColor(90, 90, 90));
    EXPECT_EQ(f.m_pwHue->value(), 0);
    EXPECT_EQ(f.m_pwLuminance->value(), 90);
    // Raising the saturation of a grey gives it no colour: hue stays 0 and red still equals blue.
    f.m_pwSaturation->setValue(200);
    EXPECT_EQ(f.m_pwHue->value(), 0);
    EXPECT_EQ(picker.GetColor().red(), picker.GetColor().blue());

    picker.SetColor(QColor(200, 10, 10, 50));
    EXPECT_EQ(f.m_pwLuminance_2->value(), 0);
    // The second luminance field reads 0 for a colour that is not grey. Setting it replaces the
    // colour with an opaque grey, so the alpha of 50 is lost.
    f.m_pwLuminance_2->setValue(77);
    EXPECT_EQ(picker.GetColor().rgba(), qRgba(77, 77, 77, 255));
}

TEST_F(CMiniColorDialogTest, TypeSwitchesResizeAndTheKeysComeBack)
{
    {
        // The scope destroys this picker before the settings are read and the next one is made, so
        // type and size can carry over only through the store.
        CMiniColorDialog picker;
        EXPECT_EQ(picker.GetForm().m_pwStack->currentIndex(), 1);
        picker.show();
        picker.GetTypeAction(0)->trigger();
        EXPECT_EQ(picker.GetForm().m_pwStack->currentIndex(), 0);
        // Type 0 fixes the height and takes the least width, while type 2 below fixes the width
        // and takes the least height.
        EXPECT_EQ(picker.height(), 140);
        EXPECT_EQ(picker.width(), picker.minimumSizeHint().width());
        picker.GetTypeAction(2)->trigger();
        EXPECT_EQ(picker.width(), 250);
        EXPECT_EQ(picker.height(), picker.minimumSizeHint().height());
        const QRect available = picker.screen()->availableGeometry();
        EXPECT_TRUE(available.contains(picker.frameGeometry()));
        picker.resize(300, 160);
    }
    EXPECT_EQ(QSettings().value(CMiniColorDialog::kTypeKey).toInt(), 2);
    CMiniColorDialog again;
    EXPECT_EQ(again.GetForm().m_pwStack->currentIndex(), 2);
    EXPECT_EQ(again.size(), QSize(300, 160));

    // A type the program never stores opens "Bars".
    QSettings().setValue(CMiniColorDialog::kTypeKey, 7);
    CMiniColorDialog odd;
    EXPECT_EQ(odd.GetForm().m_pwStack->currentIndex(), 1);
}

TEST_F(CMiniColorDialogTest, TheEyedropperPicksAWindowsColourOpaque)
{
    // Without a frame the window's rectangle is all coloured content, so its middle at (60, 60)
    // shows the style sheet's colour.
    QWidget target(nullptr, Qt::FramelessWindowHint);
    target.setStyleSheet("background-color: rgb(40, 160, 90);");
    target.setGeometry(400, 400, 120, 120);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    CMiniColorDialog picker;
    Receiver receiver;
    ASSERT_TRUE(picker.OpenFor("Pick", QColor(1, 2, 3, 100), &receiver, SLOT(Take(QColor)), QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // Gives the painted windows time to reach the screen before a colour is read from it.
    QTest::qWait(50);

    picker.EyeDropper();
    EXPECT_TRUE(picker.IsPicking());
    // Escape ends picking and leaves the colour untouched, including its alpha of 100.
    QTest::keyClick(&picker, Qt::Key_Escape);
    EXPECT_FALSE(picker.IsPicking());
    EXPECT_EQ(picker.GetColor().rgba(), qRgba(1, 2, 3, 100));

    picker.EyeDropper();
    // The press goes to the picker even though the spot lies over the other window, so the
    // position is converted to the picker's coordinates and may fall outside its rectangle.
    const QPoint over = picker.mapFromGlobal(target.mapToGlobal(QPoint(60, 60)));
    QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, over);
    EXPECT_FALSE(picker.IsPicking());
    EXPECT_EQ(picker.GetColor().rgba(), qRgba(40, 160, 90, 255));
}

} // namespace

#include "CMiniColorDialogTest.moc"
