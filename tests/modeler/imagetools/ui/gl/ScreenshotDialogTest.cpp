// The export options dialog through its real widgets under the test display.

#include "EditorUiFixture.h"
#include "imagetools/ui/CScreenshotDialog.h"

#include "CColorButton.h"
#include "CDoubleSpinBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace
{
// Each test sets the dialog up through its public calls, works its boxes and buttons, and reads
// the widgets or GetOptions() back. The usual order is SetOptions, Prepare, show and then input,
// because side coupling and visibility depend on the dialog being on screen. Showing again needs a
// hide() first, so that the next opening is a real one. The ASSERT checks inside the helpers leave
// only the helper, so a test carries on after such a failure.
class ScreenshotDialogTest : public EditorUiTest
{
protected:
    // Replaces the box's text as a user types it and confirms with Return.
    static void Type(CDoubleSpinBox* pBox, const QString& strText)
    {
        // The editor is the spin box's own child widget, found by type. Key presses sent there go
        // through the box's text handling, which a direct setValue() would bypass.
        QLineEdit* pEdit = pBox->findChild<QLineEdit*>();
        ASSERT_NE(pEdit, nullptr);
        // Without the selection the typed digits would be added to the old text instead of
        // replacing it.
        pEdit->selectAll();
        QTest::keyClicks(pEdit, strText);
        QTest::keyClick(pEdit, Qt::Key_Return);
    }

    // A single image of the size, shown.
    void ShowSingle(int nWidth, int nHeight, bool bKeepAspect)
    {
        ExportImageOptions options;
        options.nWidth = nWidth;
        options.nHeight = nHeight;
        options.bKeepAspect = bKeepAspect;
        // The size goes in before show(), since the ratio to keep is taken from what the boxes
        // hold at opening. A frame count of 0 in Prepare means a single image.
        m_dialog.SetOptions(options);
        m_dialog.Prepare("Export Tree Image", false, 0);
        m_dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    }

    // GoogleTest builds a new fixture for each test, so no widget state passes from one test to
    // the next. The member is constructed after the EditorUiTest base and before SetUp() runs, and
    // as a widget it needs the application object to exist by then.
    CScreenshotDialog m_dialog;
};
} // namespace

// The kept ratio is the one the boxes showed when the dialog opened; the
// larger side leads when the box is checked; set-up before showing never
// couples the sides.
TEST_F(ScreenshotDialogTest, KeepAspectRatioFollowsTheSizeItOpenedWith)
{
    m_dialog.m_pwAspect->setChecked(true);
    m_dialog.m_pwWidth->setValue(800);
    m_dialog.m_pwHeight->setValue(600);
    // With the box checked and coupling active, 700 would pull the height to 525 at 800 x 600; it
    // has to stay 600 here.
    m_dialog.m_pwWidth->setValue(700);
    EXPECT_EQ(m_dialog.m_pwHeight->value(), 600.0) << "no coupling before the dialog is shown";
    m_dialog.m_pwWidth->setValue(800);

    ShowSingle(800, 600, true);
    // The opened ratio is 800:600, so a width of 400 gives 400 * 600 / 800 = 300. The next block
    // goes the other way: a height of 300 gives a width of 400.
    Type(m_dialog.m_pwWidth, "400");
    EXPECT_EQ(m_dialog.m_pwWidth->value(), 400.0);
    EXPECT_EQ(m_dialog.m_pwHeight->value(), 300.0);
    m_dialog.hide();

    ShowSingle(800, 600, true);
    Type(m_dialog.m_pwHeight, "300");
    EXPECT_EQ(m_dialog.m_pwHeight->value(), 300.0);
    EXPECT_EQ(m_dialog.m_pwWidth->value(), 400.0);
    m_dialog.hide();

    ShowSingle(300, 800, false);
    // Height 800 is the larger side and leads, so the width becomes 800 * 300 / 800 = 300, the
    // value it already had.
    m_dialog.m_pwAspect->setChecked(true);
    EXPECT_EQ(m_dialog.m_pwHeight->value(), 800.0) << "the larger side keeps its value";
    EXPECT_EQ(m_dialog.m_pwWidth->value(), 300.0) << "the reference ratio is the opened one";
}

TEST_F(ScreenshotDialogTest, AlphaOrStreakTakesTheGroundAway)
{
    ShowSingle(512, 512, false);
    m_dialog.m_pwShadow->setChecked(true);
    for (QCheckBox* pBox : {m_dialog.m_pwAlpha, m_dialog.m_pwStreak})
    {
        SCOPED_TRACE(pBox->objectName().toStdString());
        pBox->setChecked(true);
        EXPECT_FALSE(m_dialog.m_pwShadow->isEnabled());
        EXPECT_FALSE(m_dialog.m_pwGroundShadowLabel->isEnabled());
        EXPECT_FALSE(m_dialog.m_pwShadow->isChecked());
        // Cleared before the next round, so that streak is tested without alpha also holding the
        // shadow box disabled.
        pBox->setChecked(false);
        EXPECT_TRUE(m_dialog.m_pwShadow->isEnabled());
        EXPECT_FALSE(m_dialog.m_pwShadow->isChecked()) << "enabled again, not checked again";
        // The shadow box stays unchecked after being enabled again, so it is checked here to give
        // the next round something to take away.
        m_dialog.m_pwShadow->setChecked(true);
    }
}

TEST_F(ScreenshotDialogTest, FrameRateLengthAndWindOfASequence)
{
    m_dialog.Prepare("Export Image Sequence", false, 90);
    m_dialog.m_pwFrameRate->setValue(30.0);
    m_dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    // The rate was set before the dialog was shown, so the length is brought up to date by a
    // direct call: 90 frames / 30 = 3.
    m_dialog.UpdateLengthFromFrameRate();
    EXPECT_EQ(m_dialog.m_pwFrames->value(), 90.0);
    EXPECT_FALSE(m_dialog.m_pwFrames->isEnabled());
    EXPECT_EQ(m_dialog.m_pwLength->value(), 3.0);

    EXPECT_FALSE(m_dialog.m_pwFrameRate->isEnabled()) << "without wind";
    EXPECT_FALSE(m_dialog.m_pwLength->isEnabled());
    EXPECT_FALSE(m_dialog.m_pwFrameRateLabel->isEnabled());
    EXPECT_FALSE(m_dialog.m_pwLengthLabel->isEnabled());
    m_dialog.m_pwWind->setChecked(true);
    EXPECT_TRUE(m_dialog.m_pwFrameRate->isEnabled());
    EXPECT_TRUE(m_dialog.m_pwLength->isEnabled());

    // The frame count is fixed, so a new length changes the rate: 90 / 6 = 15.
    Type(m_dialog.m_pwLength, "6");
    EXPECT_DOUBLE_EQ(m_dialog.m_pwFrameRate->value(), 15.0);
    // A rate of zero has no finite length; the dialog shows 0 for it.
    Type(m_dialog.m_pwFrameRate, "0");
    EXPECT_EQ(m_dialog.m_pwFrameRate->value(), 0.0);
    EXPECT_EQ(m_dialog.m_pwLength->value(), 0.0);

    // A look at the dialog where VERDAXION_SCREENSHOT_DIR asks for one.
    if (const char* pFolder = std::getenv("VERDAXION_SCREENSHOT_DIR"))
        m_dialog.grab().save(QString::fromUtf8(pFolder) + "/screenshot_dialog.png");
}

// Material mode reads its size from the store: 1024 x 1024 without keys and
// for keys that hold no usable number.
TEST_F(ScreenshotDialogTest, MaterialModeSizeComesFromTheStore)
{
    // An invalid QVariant means the key is not written at all, unlike a key that holds unusable
    // text.
    struct SCase
    {
        const char* pName;
        QVariant width, height;
        double dWidth, dHeight;
    };
    const SCase aCases[] = {
        {"no keys", QVariant(), QVariant(), 1024.0, 1024.0},
        {"stored", 256, 128, 256.0, 128.0},
        {"no number", "wide", "0x20", 1024.0, 1024.0},
        {"out of range", 99999, -4, 1024.0, 1024.0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        {
            // The inner scope ends the QSettings object before the dialog opens, and its
            // destructor writes out pending changes. clear() removes the keys of the previous
            // case.
            QSettings settings;
            settings.clear();
            if (c.width.isValid())
                settings.setValue(CScreenshotDialog::kMaterialWidthKey, c.width);
            if (c.height.isValid())
                settings.setValue(CScreenshotDialog::kMaterialHeightKey, c.height);
            settings.setValue(CScreenshotDialog::kFrameRateKey, "fast");
        }
        // A value other than 30, so that the check below cannot pass on a rate left over from
        // before.
        m_dialog.m_pwFrameRate->setValue(12.0);
        m_dialog.Prepare("Export Material", true, 0);
        m_dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
        EXPECT_EQ(m_dialog.m_pwWidth->value(), c.dWidth);
        EXPECT_EQ(m_dialog.m_pwHeight->value(), c.dHeight);
        EXPECT_EQ(m_dialog.m_pwFrameRate->value(), 30.0) << "a broken key takes the control's default";
        // isVisible() is true only while the dialog itself is shown, so these checks must come
        // before hide().
        EXPECT_TRUE(m_dialog.m_pwTransmissionMaskScalar->isVisible());
        EXPECT_TRUE(m_dialog.m_pwClipboardNote2->isVisible());
        EXPECT_FALSE(m_dialog.m_pwAlpha->isVisible());
        EXPECT_FALSE(m_dialog.m_pwShadow->isVisible());
        m_dialog.hide();
    }
}

// "To clipboard" only for a single image outside material mode, also after
// a sequence; it closes the dialog as accepted.
TEST_F(ScreenshotDialogTest, ToClipboardOnlyForASingleImage)
{
    struct SStep
    {
        const char* pTitle;
        bool bMaterial;
        unsigned nFrames;
        bool bClipboard;
    };
    // The order matters: single images follow both a sequence and material mode, which shows that
    // the button comes back after being hidden.
    const SStep aSteps[] = {
        {"Export Tree Image", false, 0, true},
        {"Export Image Sequence", false, 24, false},
        {"Export Tree Image", false, 0, true},
        {"Export Image Sequence", false, 24, false},
        {"Export Material", true, 0, false},
        {"Export Tree Image", false, 0, true},
    };
    for (const SStep& step : aSteps)
    {
        SCOPED_TRACE(step.pTitle);
        m_dialog.Prepare(step.pTitle, step.bMaterial, step.nFrames);
        m_dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
        EXPECT_EQ(m_dialog.windowTitle().toStdString(), step.pTitle);
        EXPECT_EQ(m_dialog.m_pwClipboard->isVisible(), step.bClipboard);
        EXPECT_EQ(m_dialog.m_pwSequenceBox->isVisible(), step.nFrames > 0);
        m_dialog.hide();
    }

    m_dialog.Prepare("Export Tree Image", false, 0);
    // Run() does not return until the dialog closes, so the click is queued beforehand and fires
    // once events are processed inside Run().
    QTimer::singleShot(0, &m_dialog, [this] { m_dialog.m_pwClipboard->click(); });
    EXPECT_TRUE(m_dialog.Run());
    EXPECT_TRUE(m_dialog.GetOptions().bToClipboard);
    QTimer::singleShot(0, &m_dialog, [this] { m_dialog.reject(); });
    EXPECT_FALSE(m_dialog.Run());
    EXPECT_FALSE(m_dialog.GetOptions().bToClipboard) << "every showing starts without it";
}

// A size the off-screen target cannot take is refused with both sizes named
// and the previous value kept, typed in or handed over.
TEST_F(ScreenshotDialogTest, RefusesSizesTheTargetCannotTake)
{
    m_dialog.SetLargestSide(2048);
    ShowSingle(640, 480, false);
    // 3000 is above the limit of 2048, so the width returns to 640 and one message names both the
    // refused and the kept size.
    Type(m_dialog.m_pwWidth, "3000");
    EXPECT_EQ(m_dialog.m_pwWidth->value(), 640.0);
    EXPECT_EQ(m_app.CountConsole("3000 x 480"), 1u) << m_app.ConsoleText();
    EXPECT_EQ(m_app.CountConsole("stays 640 x 480"), 1u);

    ExportImageOptions options = m_dialog.GetOptions();
    // A zero side, a negative side and two sides over the limit; each call must leave 640 x 480 in
    // place.
    for (const std::pair<int, int>& size : {std::make_pair(0, 480), std::make_pair(640, -2), std::make_pair(5000, 5000)})
    {
        options.nWidth = size.first;
        options.nHeight = size.second;
        m_dialog.SetOptions(options);
        EXPECT_EQ(m_dialog.GetOptions().nWidth, 640);
        EXPECT_EQ(m_dialog.GetOptions().nHeight, 480);
    }
    // One refusal from typing plus three from SetOptions. The 5000 x 5000 case counts once, not
    // once per side.
    EXPECT_EQ(m_app.CountConsole("cannot be rendered"), 4u);
}

// Every option the exports hand over comes back unchanged.
TEST_F(ScreenshotDialogTest, OptionsGoInAndComeBack)
{
    // bAlpha and bGround are left at their defaults, which the check below expects to come back as
    // false.
    ExportImageOptions options;
    options.nWidth = 320;
    options.nHeight = 200;
    options.bKeepAspect = true;
    options.bAntialiasing = true;
    options.bStreak = true;
    options.auiBackground[0] = 10;
    options.auiBackground[1] = 20;
    options.auiBackground[2] = 30;
    options.dTransmissionScalar = 2.5;
    options.bWind = true;
    options.dFrameRate = 24.0;
    m_dialog.SetOptions(options);
    const ExportImageOptions back = m_dialog.GetOptions();
    EXPECT_EQ(back.nWidth, 320);
    EXPECT_EQ(back.nHeight, 200);
    EXPECT_TRUE(back.bKeepAspect && back.bAntialiasing && back.bStreak && back.bWind);
    EXPECT_FALSE(back.bAlpha || back.bGround);
    EXPECT_EQ(back.auiBackground[0], 10);
    EXPECT_EQ(back.auiBackground[2], 30);
    EXPECT_DOUBLE_EQ(back.dTransmissionScalar, 2.5);
    EXPECT_DOUBLE_EQ(back.dFrameRate, 24.0);

    auto pMade = MakeScreenshotDialog(nullptr);
    // The cast gives null for an empty result as well as for another type, so one check covers
    // both.
    EXPECT_NE(dynamic_cast<CScreenshotDialog*>(pMade.get()), nullptr);
}
