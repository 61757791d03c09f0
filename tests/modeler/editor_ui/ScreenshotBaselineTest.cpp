// Pictures of the picker's pages, a disabled wheel and a translucent colour
// button, compared with stored PNGs under tests/data/editor_ui with a
// per-channel tolerance. After a deliberate change of their look, rewrite
// them under the test display with
//   VERDAXION_REWRITE_BASELINES=1 tests/editor_ui_tests --gtest_filter='ScreenshotBaseline*'
// and look at every rewritten file before committing it.

#include "CColorButton.h"
#include "CMiniColorDialog.h"
#include "EditorUiFixture.h"
#include "ScreenshotBaseline.h"
#include "gl/CColorWheel.h"

#include <QAction>
#include <QImage>
#include <QTest>

namespace
{

void ExpectMatchesBaseline(const QImage& image, const char* pName)
{
    ::ExpectMatchesBaseline(image, "editor_ui", pName);
}

using ScreenshotBaselineTest = EditorUiTest;

TEST_F(ScreenshotBaselineTest, PickerPages)
{
    CMiniColorDialog picker;
    picker.SetColor(QColor(200, 80, 40, 160));
    const char* const apNames[3] = {"picker_wheel", "picker_bars", "picker_numbers"};
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    for (int nPage = 0; nPage < 3; ++nPage)
    {
        picker.GetTypeAction(nPage)->trigger();
        picker.resize(nPage == 0 ? 200 : 330, nPage == 0 ? 140 : 120);
        QTest::qWait(100);
        ExpectMatchesBaseline(picker.grab().toImage(), apNames[nPage]);
    }
}

TEST_F(ScreenshotBaselineTest, DisabledWheel)
{
    CColorWheel wheel;
    wheel.resize(120, 120);
    wheel.SetColor(QColor(128, 128, 128));
    wheel.setEnabled(false);
    wheel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wheel));
    // A grey's square is turned to 45 degrees.
    ExpectMatchesBaseline(wheel.grabFramebuffer(), "wheel_disabled");
}

TEST_F(ScreenshotBaselineTest, ColourButtonAtHalfAlpha)
{
    CColorButton button(nullptr, QColor(0, 0, 255, 128));
    button.resize(60, 25);
    ExpectMatchesBaseline(button.grab().toImage(), "color_button_alpha128");
}

} // namespace
