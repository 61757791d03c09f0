// Pictures of the picker's pages, a disabled wheel, a translucent colour
// button and a toolbox with stacked group headers, compared with stored PNGs under tests/data/editor_ui with a
// per-channel tolerance. After a deliberate change of their look, rewrite
// them under the test display with
//   VERDAXION_REWRITE_BASELINES=1 tests/editor_ui_tests --gtest_filter='ScreenshotBaseline*'
// and look at every rewritten file before committing it.

#include "CColorButton.h"
#include "CMiniColorDialog.h"
#include "EditorUiFixture.h"
#include "ToolboxFixture.h"
#include "gl/CColorWheel.h"

#include <QAction>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace
{

constexpr int kTolerance = 8;

QString BaselinePath(const char* pName)
{
    const char* pData = std::getenv("VERDAXION_TEST_DATA");
    return QString(pData != nullptr ? pData : ".") + "/editor_ui/" + pName + ".png";
}

// Compares with the stored picture, or rewrites it when asked to; the
// difference is saved beside the build for a look when it fails.
void ExpectMatchesBaseline(const QImage& image, const char* pName)
{
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    if (std::getenv("VERDAXION_REWRITE_BASELINES") != nullptr)
    {
        ASSERT_TRUE(actual.save(BaselinePath(pName)));
        return;
    }
    const QImage expected = QImage(BaselinePath(pName)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull()) << "no baseline " << BaselinePath(pName).toStdString();
    ASSERT_EQ(actual.size(), expected.size()) << pName;
    int nWorst = 0;
    int nBadPixels = 0;
    for (int y = 0; y < actual.height(); ++y)
    {
        const QRgb* pActual = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const QRgb* pExpected = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x)
        {
            const int nDiff = std::max({std::abs(qRed(pActual[x]) - qRed(pExpected[x])),
                                        std::abs(qGreen(pActual[x]) - qGreen(pExpected[x])),
                                        std::abs(qBlue(pActual[x]) - qBlue(pExpected[x])),
                                        std::abs(qAlpha(pActual[x]) - qAlpha(pExpected[x]))});
            nWorst = std::max(nWorst, nDiff);
            nBadPixels += nDiff > kTolerance ? 1 : 0;
        }
    }
    if (nBadPixels > 0)
        actual.save(QString("%1_actual.png").arg(pName));
    EXPECT_EQ(nBadPixels, 0) << pName << ": worst channel difference " << nWorst;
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

using ScreenshotBaselineToolboxTest = ToolboxTest;

TEST_F(ScreenshotBaselineToolboxTest, TwoStackedHeadersWithShadow)
{
    ShowToolbox(260, 200);
    AddRowGroup("Alpha", 10);
    AddRowGroup("Beta", 10);
    AddRowGroup("Gamma", 10);
    Paint();
    // Alpha and Beta stacked at the top, Beta's rows 50 pixels under it.
    ScrollTo(275);
    ExpectMatchesBaseline(m_toolbox.grab().toImage(), "toolbox_stacked_headers");
}

} // namespace
