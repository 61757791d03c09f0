// The tree window's frame in a real view widget: the GL state and shader
// registers each frame leaves, the grid, sequence and screenshot-assist
// passes, the light drag and the heads-up display's safe frame and overlay.
#include "TreeWindowFixture.h"

#include "../../../generation/FixedSeedClock.h"

#include "TestBitmapFont.h"
#include "view/ViewTestWindow.h"

#include "EditorUiFixture.h"
#include "ScreenshotBaseline.h"

#include "nodes/start/StartNode.h"
#include "treewindow/TreeWindowFrameRules.h"
#include "view/PickResolver.h"
#include "view/TransformTool.h"
#include "view/gl/ModelerGlRenderers.h"
#include "view/gl/TransformManipulator.h"
#include "view/gl/ViewPicking.h"
#include "wind/CFan.h"

#include "ZelLight.h"
#include "ZelMatrix4.h"
#include "gl/ZelGlRenderers.h"
#include "gl/ZelTextureText.h"

#include <QImage>

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace
{
// Tall enough for the wind gauges beside the light corner.
const int kWidth = 520;
const int kHeight = 440;

void LoadTestFont()
{
    // Every printable glyph a filled square: text shows as solid blocks.
    TestBitmapFont font(8, 8, 12);
    for (unsigned c = 32; c < 128; ++c)
    {
        TestGlyph& glyph = font.Glyph(static_cast<unsigned char>(c));
        glyph.uiTop = 8;
        glyph.uiRight = 8;
        glyph.uiPresent = 1;
        glyph.fAdvance = 0.6f;
    }
    std::fill(font.Bitmap().begin(), font.Bitmap().end(), static_cast<unsigned char>(255));
    const std::vector<unsigned char> bytes = font.Bytes();
    ZelTextureText::LoadFont(bytes.data(), bytes.size());
}

class TreeWindowFrameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        const char* pData = std::getenv("VERDAXION_TEST_DATA");
        m_app.m_strAppDirectory = std::string(pData != nullptr ? pData : ".") + "/..";
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
        m_pWindow = new CTreeWindow(); // owned by the view widget
        m_pWindow->GetWindowProperty(kTwShowGrid)->SetBool(false);
        m_pHost = std::make_unique<ViewTestWindow>(m_pWindow, ZelDisplaySystemHost::RefreshKind::ViewUpdate, kWidth,
                                                   kHeight);
        m_pHost->Grab();
        LoadTestFont();
    }
    void TearDown() override { m_pHost.reset(); }

    // One frame drawn straight, with the widget's context current.
    void DrawFrame()
    {
        m_pHost->GetGLWidget()->makeCurrent();
        m_pWindow->Draw();
        m_pHost->GetGLWidget()->doneCurrent();
    }

    // The plain, shaded and realistic modes against their stored pictures.
    // The timing line at the bottom (times and the machine's processor
    // count) is left out of the picture.
    void ExpectHudBaselines(const std::string& strPrefix)
    {
        for (int nMode : {0, 4, 11})
        {
            Model().GetDrawState().SetRenderMode(nMode);
            m_pHost->Grab();
            const QImage image = m_pHost->Grab();
            const std::string strName = strPrefix + std::to_string(nMode);
            if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
                image.save(QString(pFolder) + "/" + strName.c_str() + ".png");
            ExpectMatchesBaseline(image.copy(0, 0, kWidth, kHeight - 20), "treewindow", strName.c_str());
        }
    }
    // Wind on, three detail levels, a dark background.
    void ShowWindAndDetailLevels()
    {
        m_pWindow->GetWindowProperty(kTwBackgroundColor)->SetColor(0xFF302820u);
        CFan* pFan = Model().GetFan();
        ASSERT_NE(pFan, nullptr);
        ZelProperty* pWind = pFan->FindProperty("Settings:Enabled");
        ASSERT_NE(pWind, nullptr);
        pWind->SetBool(true);
        Model().GetRootSettings().SetLodEnabled(true);
        Model().GetRootSettings().SetLodCount(3);
        Model().GetRootSettings().SetLodDistances(0.0f, 100.0f);
    }
    C3dDisplaySystem::RenderSettings& Settings() { return m_pWindow->GetDisplaySystem().GetRenderSettings(); }
    CTreeModel& Model() { return m_pWindow->GetTreeModel(); }

    TreeWindowHostApp m_app;
    TempSettingsStore m_store;
    CTreeWindow* m_pWindow = nullptr;
    std::unique_ptr<ViewTestWindow> m_pHost;
};

TEST_F(TreeWindowFrameTest, TransparencySetsTheDisplaySystemsStatesAndWireframeGoesOff)
{
    const struct
    {
        int nStyle;
        bool bAlphaTest, bBlending;
    } aCases[] = {{0, true, false}, {1, true, false}, {2, false, true},
                  {3, true, true},  {4, false, false}, {9, true, false}};
    for (const auto& c : aCases)
    {
        m_pWindow->GetWindowProperty(kTwTransparency)->SetInt(c.nStyle);
        Settings().m_bWireframe = true;
        DrawFrame();
        EXPECT_EQ(Settings().m_bAlphaTest, c.bAlphaTest) << c.nStyle;
        EXPECT_EQ(Settings().m_bBlending, c.bBlending) << c.nStyle;
        EXPECT_FALSE(Settings().m_bWireframe) << c.nStyle;
        EXPECT_EQ(Model().GetDrawState().GetTransparencyStyle(), c.nStyle);
    }
}

TEST_F(TreeWindowFrameTest, FlatModesHideTheGridForTheFrameOnly)
{
    m_pWindow->GetWindowProperty(kTwShowGrid)->SetBool(true);
    for (int nMode : {0, 1, 6, 7, 11})
    {
        Model().GetDrawState().SetRenderMode(nMode);
        DrawFrame();
        EXPECT_TRUE(m_pWindow->GetDisplaySystem().GetGrids().IsShown()) << nMode;
    }
}

TEST_F(TreeWindowFrameTest, ASequenceRenderDrawsNothingAndMovesNoFlag)
{
    DrawFrame();
    DrawFrame();
    m_pWindow->GetFrameRequests().SetSequenceRendering(true);
    m_pWindow->GetFrameRequests().RequestAnotherPass();
    m_pWindow->GetHud().AddHudMessage("kept");
    const bool bBefore = m_pWindow->NeedsAnotherPass();
    DrawFrame();
    EXPECT_EQ(m_pWindow->NeedsAnotherPass(), bBefore);
    EXPECT_EQ(m_pWindow->GetHud().GetHudMessages().size(), 1u);
    m_pWindow->GetFrameRequests().SetSequenceRendering(false);
    DrawFrame();
    EXPECT_TRUE(m_pWindow->NeedsAnotherPass()) << "the request waited for a drawn frame";
    EXPECT_TRUE(m_pWindow->GetHud().GetHudMessages().empty()) << "one-frame warnings are gone after a frame";
}

TEST_F(TreeWindowFrameTest, SwitchingScreenshotAssistOnAsksForOneMorePass)
{
    for (int i = 0; i < 3; ++i)
        DrawFrame();
    ASSERT_FALSE(m_pWindow->NeedsAnotherPass());
    m_pWindow->GetWindowProperty(kTwAssistEnabled)->SetBool(true);
    DrawFrame();
    EXPECT_TRUE(m_pWindow->NeedsAnotherPass());
    DrawFrame();
    DrawFrame();
    EXPECT_FALSE(m_pWindow->NeedsAnotherPass()) << "leaving it on reloads nothing";
}

TEST_F(TreeWindowFrameTest, ShadowAndFogRegistersAfterAFrame)
{
    m_pWindow->GetWindowProperty(kTwShadowBias)->SetFloat(0.001);
    Model().GetDrawState().SetRenderMode(4);
    for (int i = 0; i < 3; ++i)
        DrawFrame();
    const CShaderManager& manager = Model().GetBatches().GetShaderManager();
    if (Model().GetBatches().AreShadersInUse())
    {
        const float* pShadow = manager.GetConstant(37);
        EXPECT_FLOAT_EQ(pShadow[0], 0.001f);
        EXPECT_FLOAT_EQ(pShadow[1], 1.0f / 1024.0f);
        EXPECT_EQ(pShadow[2], 0.0f);
        EXPECT_EQ(pShadow[3], 0.0f);
    }
    const float* pFog = manager.GetConstant(65);
    EXPECT_EQ(pFog[0], 0.0f);
    EXPECT_EQ(pFog[1], 0.0f);
    EXPECT_EQ(pFog[2], 1.0f);
}

TEST_F(TreeWindowFrameTest, ShiftDoublesTheLightsTurnNotItsTilt)
{
    ZelLight* pLight = Model().GetLight();
    ASSERT_NE(pLight, nullptr);
    const auto heading = [pLight]() {
        ZelMatrix4 world;
        pLight->GetMatrix(world);
        const ZelVector3 v = world.TransformPoint(ZelVector3(0.0f, 0.0f, -1.0f)) - world.TransformPoint(ZelVector3());
        return std::atan2(v.y, v.x) * 57.29578f;
    };
    const auto turned = [&heading](const std::function<void()>& drag) {
        const float fBefore = heading();
        drag();
        float fDelta = heading() - fBefore;
        while (fDelta > 180.0f)
            fDelta -= 360.0f;
        while (fDelta < -180.0f)
            fDelta += 360.0f;
        return fDelta;
    };
    const float fPlain = turned([this]() { m_pWindow->GetPointer().TurnByDrag(false, 10.0f, 3.0f); });
    m_app.m_bShiftDown = true;
    const float fShift = turned([this]() { m_pWindow->GetPointer().TurnByDrag(false, 10.0f, 3.0f); });
    EXPECT_NEAR(std::fabs(fPlain), 10.0f, 0.05f);
    EXPECT_NEAR(fShift, 2.0f * fPlain, 0.05f);
    // A vertical drag tilts: the heading about Z stays.
    EXPECT_NEAR(turned([this]() { m_pWindow->GetPointer().TurnByDrag(false, 1.0f, 8.0f); }), 0.0f, 0.05f);
}

TEST_F(TreeWindowFrameTest, SafeFrameAndOverlayInTheHud)
{
    m_pWindow->GetWindowProperty(kTwSafeFrameShow)->SetBool(true);
    m_pWindow->GetWindowProperty(kTwSafeFrameWidth)->SetFloat(1024.0);
    m_pWindow->GetWindowProperty(kTwSafeFrameHeight)->SetFloat(1024.0);
    m_pWindow->GetWindowProperty(kTwBackgroundColor)->SetColor(0xFF000000u);
    const QImage withOverlay = m_pHost->Grab();
    if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
        withOverlay.save(QString(pFolder) + "/tree_window_hud.png");
    // A square frame: as wide as the view is tall, centred, the full height.
    const int nLeft = (kWidth - kHeight) / 2;
    const QColor left = withOverlay.pixelColor(nLeft, kHeight / 2);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.green(), 60);
    EXPECT_GT(withOverlay.pixelColor(nLeft + kHeight - 1, kHeight / 2).red(), 200);
    EXPECT_LT(withOverlay.pixelColor(kWidth / 2, kHeight / 2).red(), 60);
    // The statistics heading sits at the top left in the overlay.
    const auto brightTop = [](const QImage& image) {
        int nBright = 0;
        // Right of the safe frame's left edge; white, unlike the frame.
        for (int y = 25; y < 45; ++y)
            for (int x = 45; x < 140; ++x)
                nBright += image.pixelColor(x, y).green() > 150 ? 1 : 0;
        return nBright;
    };
    EXPECT_GT(brightTop(withOverlay), 50);

    m_pWindow->GetDisplayToggles().ToggleOverlay();
    EXPECT_FALSE(m_pWindow->IsOverlayShown());
    const QImage withoutOverlay = m_pHost->Grab();
    if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
        withoutOverlay.save(QString(pFolder) + "/tree_window_hud_off.png");
    EXPECT_EQ(brightTop(withoutOverlay), 0) << "no statistics without the overlay";
    EXPECT_GT(withoutOverlay.pixelColor(nLeft, kHeight / 2).red(), 200) << "the safe frame stays";
}

// The overlay over the default tree with wind and three detail levels, in
// the plain, shaded and realistic modes. The timing line at the bottom
// (times and the machine's processor count) is left out of the picture.
TEST_F(TreeWindowFrameTest, HudBaselinesWithStatisticsSliderAndWindGauges)
{
    ShowWindAndDetailLevels();
    ExpectHudBaselines("hud_mode_");
}

// The same overlay over a computed fixture tree, whose rows count its
// triangles. New generators take their seeds from a fixed clock, so the tree
// and its counts are the same in every run.
TEST_F(TreeWindowFrameTest, HudBaselinesOfAFixtureTreeWithStatisticsSliderAndWindGauges)
{
    const FixedSeedClock clock(1262304000u);
    ShowWindAndDetailLevels();
    AddFixtureTrunk(Model());
    m_pWindow->AddDisplayObject(&Model());
    m_pWindow->ZoomExtents(0);
    ExpectHudBaselines("hud_tree_mode_");
}

// A pick on an object that turns switches the transform tool to rotating;
// the frame after it writes the tool back into the window's tool property
// once, and the property's next update keeps the rotating tool.
TEST_F(TreeWindowFrameTest, AToolSwitchedByAPickIsWrittenBackIntoTheToolPropertyAfterTheFrame)
{
    ZelProperty* pMode = m_pWindow->GetWindowProperty(kTwManipulatorMode);
    pMode->SetInt(1);
    DrawFrame();
    C3dDisplaySystem& display = m_pWindow->GetDisplaySystem();
    ASSERT_EQ(display.GetTransformManipulator().GetToolFlags(), TransformTool::FlagsFromMode(1));

    display.GetTransformManipulator().SetToolFlags(TransformTool::kRotate);
    display.GetPicking().GetResolver().SetToolChanged(true);
    DrawFrame();
    EXPECT_EQ(pMode->GetInt(), 2);
    EXPECT_FALSE(display.GetPicking().GetResolver().HasToolChanged());

    DrawFrame();
    EXPECT_EQ(display.GetTransformManipulator().GetToolFlags(), TransformTool::kRotate);
    EXPECT_EQ(pMode->GetInt(), 2);
}

// A computed fixture tree in the window's scene, as the tree window maker
// adds it, counts its triangles after a frame.
TEST_F(TreeWindowFrameTest, AFixtureTreeInTheWindowsSceneCountsItsTriangles)
{
    AddFixtureTrunk(Model());
    m_pWindow->AddDisplayObject(&Model());
    DrawFrame();
    EXPECT_GT(Model().GetSceneDrawing().GetDrawStatistics().m_uiTriangles, 0u);
}

// What the overlay drew is what the pointer hits: the slider and the wind
// column answer from the frame that drew them, and a column a frame left
// out (level of detail or wind switched off) is hit no more.
TEST_F(TreeWindowFrameTest, TheHudWritesThePointerStateAndAColumnNotDrawnIsNotHit)
{
    ZelProperty* pWind = Model().GetFan()->FindProperty("Settings:Enabled");
    pWind->SetBool(true);
    Model().GetRootSettings().SetLodEnabled(true);
    Model().GetRootSettings().SetLodCount(3);
    DrawFrame();
    DrawFrame();
    const TreeWindowPointerState& p = m_pWindow->GetPointerState();
    ASSERT_TRUE(p.m_bWindShown);
    ASSERT_GT(p.m_fLodSliderTop - p.m_fLodSliderBottom, TreeWindowFrameRules::kMinimumColumnHeight);
    const auto Hit = [this](float fX, float fY, bool bSlider) {
        ZelMouseState state;
        state.SetPosition(fX, fY);
        return bSlider ? m_pWindow->GetPointer().IsOverLodSlider(state)
                       : m_pWindow->GetPointer().IsOverWindControls(state);
    };
    const float fSliderMiddle = 0.5f * (p.m_fLodSliderTop + p.m_fLodSliderBottom);
    const float fWindMiddle = 0.5f * (p.m_wind.m_fTop + p.m_wind.m_fBottom);
    EXPECT_LT(p.m_wind.m_fBottom, p.m_wind.m_fStrengthHandle + 0.001f);
    EXPECT_TRUE(Hit(20.0f, fSliderMiddle, true));
    EXPECT_TRUE(Hit(kWidth - 30.0f, fWindMiddle, false));
    EXPECT_FALSE(Hit(kWidth / 2.0f, fWindMiddle, false));

    pWind->SetBool(false);
    Model().GetRootSettings().SetLodEnabled(false);
    DrawFrame();
    EXPECT_FALSE(Hit(20.0f, fSliderMiddle, true));
    EXPECT_FALSE(Hit(kWidth - 30.0f, fWindMiddle, false));
}

// Near/far style: the handle sits at the camera's distance on a scale
// from the near distance (top) to the billboard end (5 pixels).
TEST_F(TreeWindowFrameTest, InDistanceModeTheHandleFollowsTheCameraDistance)
{
    Model().GetRootSettings().SetLodEnabled(true);
    Model().GetRootSettings().SetLodCount(3);
    Model().GetRootSettings().SetLodPreviewStyle(2);
    Model().GetRootSettings().SetLodDistances(0.0f, 1.0e6f);
    DrawFrame();
    const float fDistance = Model().GetLevelOfDetail().GetCameraDistance();
    ASSERT_GT(fDistance, 0.0f);
    // The levels end well before the billboards start.
    Model().GetRootSettings().SetLodDistances(0.0f, 0.2f * fDistance);
    const TreeWindowPointerState& p = m_pWindow->GetPointerState();
    const struct
    {
        float fBillboardEnd;
        float fExpectedFraction; // of the way from 5 pixels to the top
    } aCases[] = {{fDistance, 0.0f}, {2.0f * fDistance, 0.5f}, {4.0f * fDistance, 0.75f}};
    for (const auto& c : aCases)
    {
        Model().GetRootSettings().SetBillboardRange(0.5f * c.fBillboardEnd, c.fBillboardEnd);
        DrawFrame();
        ASSERT_GT(p.m_fLodSliderTop, 45.0f);
        EXPECT_NEAR((p.m_fLodSliderHandle - 5.0f) / (p.m_fLodSliderTop - 5.0f), c.fExpectedFraction, 0.01f)
            << c.fBillboardEnd;
    }
}

// The heading follows the root generator's degradation switch: highlighted
// at the left edge while it is on, plain and centred at 90 otherwise.
TEST_F(TreeWindowFrameTest, TheDegradationHeadingIsHighlightedAtTheLeft)
{
    m_pWindow->GetWindowProperty(kTwBackgroundColor)->SetColor(0xFF000000u);
    CStartNode* pRoot = Model().GetRootNode();
    ASSERT_NE(pRoot, nullptr);
    const auto Count = [](const QImage& image, int nX0, int nX1, bool bYellow) {
        int n = 0;
        for (int y = 25; y < 40; ++y)
            for (int x = nX0; x < nX1; ++x)
            {
                const QColor c = image.pixelColor(x, y);
                const bool bBright = c.red() > 150 && c.green() > 150;
                n += bBright && (bYellow == (c.blue() < c.red() - 40)) ? 1 : 0;
            }
        return n;
    };
    for (bool bDegradation : {true, false})
    {
        pRoot->SetDegradation(bDegradation);
        ASSERT_EQ(pRoot->ReadDegradationSettings().m_bEnabled, bDegradation);
        const QImage image = m_pHost->Grab();
        if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
            image.save(QString(pFolder) + (bDegradation ? "/hud_degradation_on.png" : "/hud_degradation_off.png"));
        // The highlighted heading starts at x 5; the plain one is centred
        // at 90 and, shorter, leaves the first pixels dark.
        EXPECT_EQ(Count(image, 5, 12, true) > 20, bDegradation);
        EXPECT_EQ(Count(image, 60, 120, false) > 50, !bDegradation);
    }
}

// The lightmap layout of a computed tree: every triangle has its node and
// generator; the triangles of a selected generator turn cyan.
TEST_F(TreeWindowFrameTest, LightmapTrianglesKnowTheirOwnerAndShowItsSelection)
{
    m_pWindow->GetWindowProperty(kTwBackgroundColor)->SetColor(0xFF000000u);
    CGenerator* pTrunk = AddFixtureTrunk(Model());
    Model().GetDrawState().SetRenderMode(TreeWindowFrameRules::kRenderModeLightmapDensity);
    Model().GetBakeTools().EnsureLightmapUVs(false);
    const std::vector<float>& uvs = Model().GetBakeTools().GetUnwrappedCoordinates();
    const std::vector<LightmapTriangleOwner>& owners = Model().GetBakeTools().GetUnwrappedOwners();
    ASSERT_FALSE(uvs.empty());
    ASSERT_EQ(owners.size(), uvs.size() / 6);
    for (const LightmapTriangleOwner& owner : owners)
    {
        ASSERT_NE(owner.m_pObject, nullptr);
        EXPECT_EQ(owner.m_pGenerator, pTrunk);
    }
    const auto Cyan = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                n += c.red() < 60 && c.green() > 200 && c.blue() > 200 ? 1 : 0;
            }
        return n;
    };
    Model().GetEditTools().SelectAll(false);
    const QImage plain = m_pHost->Grab();
    pTrunk->SetSelected(true);
    const QImage selected = m_pHost->Grab();
    if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
        selected.save(QString(pFolder) + "/hud_lightmap_selected.png");
    EXPECT_EQ(Cyan(plain), 0);
    EXPECT_GT(Cyan(selected), 20);
}
} // namespace
