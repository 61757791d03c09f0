// The wind object's drawing logic: when it draws, the corner rectangle, the
// blade animation and the first-frame parameter rebuild, through a recording
// renderer (no GL).

#include "../model/ModelTestFixture.h"
#include "ZelProperty.h"
#include "wind/CFan.h"
#include "wind/FanDrawing.h"
#include "wind/FanRenderer.h"
#include "wind/FanResources.h"
#include "wind/FanView.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Stands in for the GL renderer and keeps what it is given, so the tests can look at the drawing
// after DrawInView has returned. The drawings are stored as copies, one for each call.
class RecordingFanRenderer : public FanRenderer
{
public:
    void LoadResources(FanResources&, const std::string&) override { ++m_nLoads; }
    void FreeResources(FanResources&) override { ++m_nFrees; }
    void CreateNoiseTexture(FanResources& resources, int nSize) override
    {
        m_vNoiseSizes.push_back(nSize);
        // The fan asks for a texture and reads its name from the resources, so a number other than
        // zero has to be left there for it to count as made.
        resources.uiNoiseTexture = 7;
    }
    void Draw(const FanDrawing& drawing, const FanResources&) override { m_vDraws.push_back(drawing); }
    void DrawIndicator(const FanDrawing& drawing, const FanResources&) override { m_vIndicators.push_back(drawing); }

    int m_nLoads = 0;
    int m_nFrees = 0;
    std::vector<int> m_vNoiseSizes;
    std::vector<FanDrawing> m_vDraws;
    std::vector<FanDrawing> m_vIndicators;
};

class ScreenshotApp : public ModelTestApp
{
public:
    // The fan's test for screenshots goes through the application, so a test can switch this
    // answer between two frames.
    bool HideGuides() override { return m_bScreenshot; }
    bool m_bScreenshot = false;
};

class FanDrawingTest : public ::testing::Test
{
protected:
    // The renderer is installed by address, outside any one fan. TearDown removes it again, so no
    // later test finds a pointer to a member that is gone.
    void SetUp() override { FanRenderer::Install(&m_renderer); }
    void TearDown() override { FanRenderer::Install(nullptr); }

    CFan& Fan() { return *m_model.GetFan(); }
    void SetWind(bool bOn, float fCombinedStrength)
    {
        Fan().FindProperty("Settings:Enabled")->SetBool(bOn);
        // Written straight into the wind state, so the blade speed in a test is a known number and
        // does not wait for the wind to build up.
        m_model.GetCompute().GetWindState().m_fCombinedStrength = fCombinedStrength;
    }
    // The viewport is x, y, width and height, with an origin other than zero, so a rectangle that
    // forgets the offset is noticed.
    static FanView View(int nMode)
    {
        FanView view;
        view.nOverlayMode = nMode;
        view.anViewport[0] = 10;
        view.anViewport[1] = 20;
        view.anViewport[2] = 300;
        view.anViewport[3] = 200;
        return view;
    }

    // Members are destroyed in reverse order: the model goes first, while the application and the
    // renderer still exist.
    RecordingFanRenderer m_renderer;
    ScreenshotApp m_app;
    CTreeModel m_model;
};
} // namespace

// The square ends at the right edge, and its lower side is two squares below the top. For {10, 20,
// 300, 200} that is x = 10 + 300 - 65 = 245 and y = 20 + 200 - 130 = 90. The last case is just 65
// by 130, so the result falls on the viewport's own corner.
TEST(FanIndicatorRect, TheSquareSits65PixelsBelowTheTopAtTheRightEdge)
{
    const struct
    {
        int anViewport[4];
        int nX, nY;
    } aCases[] = {{{0, 0, 640, 480}, 575, 350}, {{10, 20, 300, 200}, 245, 90}, {{-5, 7, 65, 130}, -5, 7}};
    for (const auto& c : aCases)
    {
        const FanIndicatorRect rect = FanIndicatorRectOf(c.anViewport);
        EXPECT_EQ(rect.x, c.nX);
        EXPECT_EQ(rect.y, c.nY);
        EXPECT_EQ(rect.width, 65);
        EXPECT_EQ(rect.height, 65);
    }
}

TEST_F(FanDrawingTest, TheIndicatorShowsInModeTwoAndInModeOneOnlyWhileSelected)
{
    const struct
    {
        int nMode;
        bool bSelected;
        bool bIndicator;
    } aCases[] = {{0, false, false}, {0, true, false}, {1, false, false},
                  {1, true, true},   {2, false, true}, {2, true, true}};
    for (const auto& c : aCases)
    {
        // The renderer is called in all six cases, even in mode 0, and only the flag in the
        // drawing says whether the indicator shows. Clearing the list makes the size check count
        // this one call.
        m_renderer.m_vDraws.clear();
        Fan().SetSelected(c.bSelected);
        Fan().DrawInView(View(c.nMode));
        ASSERT_EQ(m_renderer.m_vDraws.size(), 1u);
        EXPECT_EQ(m_renderer.m_vDraws[0].bIndicator, c.bIndicator) << c.nMode << " " << c.bSelected;
    }
    // Left over from the last case, with the fixture's viewport: 245 and 90 as in the rectangle
    // test.
    EXPECT_EQ(m_renderer.m_vDraws[0].rect.x, 245);
    EXPECT_EQ(m_renderer.m_vDraws[0].rect.y, 90);
    EXPECT_EQ(Fan().GetIndicatorBottom(), 90);
}

TEST_F(FanDrawingTest, BladesTurnWithTheCombinedStrengthAndTheClockOnlyWhileTheWindBlows)
{
    SetWind(true, 0.5f);
    m_app.m_dTimeSeconds = 10.0;
    // The first frame gives the clock a starting point. Later angles are compared with this one,
    // so its own value does not matter.
    Fan().DrawInView(View(2));
    const float fStart = Fan().GetBladeAngle();
    m_app.m_dTimeSeconds = 10.25;
    Fan().DrawInView(View(2));
    // Full strength turns the blades back by 900 a second, so half strength over 0.25 seconds
    // gives 0.5 * 900 * 0.25 = 112.5.
    EXPECT_NEAR(Fan().GetBladeAngle(), fStart - 0.5f * 900.0f * 0.25f, 1.0e-3f);

    // A view holding its animation keeps the blades.
    FanView held = View(2);
    // 0.75 seconds have passed since the last frame, yet the angle has to stay at the start less
    // 112.5.
    held.nAnimationHold = 1;
    m_app.m_dTimeSeconds = 11.0;
    Fan().DrawInView(held);
    const float fHeld = Fan().GetBladeAngle();
    EXPECT_NEAR(fHeld, fStart - 112.5f, 1.0e-3f);

    // Wind off: the blades stand still, the indicator still shows.
    SetWind(false, 0.5f);
    m_renderer.m_vDraws.clear();
    m_app.m_dTimeSeconds = 12.0;
    Fan().DrawInView(View(2));
    // Compared exactly, since a blade that stands still must not go through any arithmetic.
    EXPECT_EQ(Fan().GetBladeAngle(), fHeld);
    ASSERT_EQ(m_renderer.m_vDraws.size(), 1u);
    EXPECT_TRUE(m_renderer.m_vDraws[0].bIndicator);
    EXPECT_EQ(m_renderer.m_vDraws[0].fBladeAngle, fHeld);

    // Back on, the blades move by the time since the last frame only.
    SetWind(true, 1.0f);
    m_app.m_dTimeSeconds = 12.1;
    Fan().DrawInView(View(2));
    // From 12.0 to 12.1 at full strength gives 0.1 * 900 = 90. The frame drawn with the wind off
    // must therefore still have taken the time; counted from 11.0, the blades would jump by 990.
    EXPECT_NEAR(Fan().GetBladeAngle(), fHeld - 90.0f, 1.0e-3f);
}

TEST_F(FanDrawingTest, TheFirstFrameRebuildsTheWindParameters)
{
    EXPECT_TRUE(Fan().AreParametersDirty());
    // A strength set without change handling reaches the state only through
    // a rebuild.
    Fan().FindProperty("Settings:Strength")->SetFloat(0.75);
    // The strength lies between 0 and 1, so -1 cannot come from the property, and finding 0.75
    // later proves that the frame filled the state anew.
    m_model.GetCompute().GetWindState().m_fTargetStrength = -1.0f;
    // Mode 0 shows no indicator, so the rebuild does not depend on one being drawn.
    Fan().DrawInView(View(0));
    EXPECT_FALSE(Fan().AreParametersDirty());
    EXPECT_FLOAT_EQ(m_model.GetCompute().GetWindState().m_fTargetStrength, 0.75f);
}

// The two reasons are tried one at a time: first the flag in the view, then the screenshot with an
// ordinary view. The angle still at 0 and the parameters still dirty show that such a frame is
// left before the rebuild and the animation, so the next ordinary frame has that work to do.
TEST_F(FanDrawingTest, NothingIsDrawnInScreenshotsOrWithTheOverlaySkipFlag)
{
    SetWind(true, 1.0f);
    FanView skipped = View(2);
    skipped.bSkipOverlays = true;
    m_app.m_dTimeSeconds = 5.0;
    Fan().DrawInView(skipped);
    m_app.m_bScreenshot = true;
    Fan().DrawInView(View(2));
    EXPECT_TRUE(m_renderer.m_vDraws.empty());
    EXPECT_EQ(Fan().GetBladeAngle(), 0.0f);
    EXPECT_TRUE(Fan().AreParametersDirty());
}

TEST_F(FanDrawingTest, TheNoiseTextureIsMadeOnceAtSize256AndNotForSizesOutsideFiveTo4096)
{
    // 4 and 4097 are the nearest sizes on either side of the accepted range, and the renderer must
    // not hear of them.
    Fan().CreateNoiseTexture(4);
    Fan().CreateNoiseTexture(4097);
    EXPECT_TRUE(m_renderer.m_vNoiseSizes.empty());
    // The first call finds no texture and has one made at 256. The second gets the same 7 from the
    // resources, so the list of sizes holds a single entry.
    EXPECT_EQ(Fan().GetNoiseTexture(), 7u);
    EXPECT_EQ(Fan().GetNoiseTexture(), 7u);
    EXPECT_EQ(m_renderer.m_vNoiseSizes, std::vector<int>{256});
}
