/*
 * Renders whole frames through C3dDisplaySystem and checks what reaches the objects, the lights
 * and the GL state. Drawn objects and a light renderer record their calls, so tests count draws
 * and read the culling flag, detail or projection of a given draw by index. Records add up over
 * the frames of a test, which changes render settings between frames to switch culling, error
 * checks, tracing or lights. One test calls the viewport setup directly and reads pixels back.
 */
#include "view/DisplaySystemOwner.h"
#include "view/FrameGeometry.h"
#include "model/RenderContext.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/FrameStatesGl.h"
#include "view/gl/Projection.h"
#include "view/gl/ViewReaders.h"

#include "ZelDisplayObject.h"
#include "ZelLight.h"
#include "ZelLightRenderer.h"
#include "ZelLightView.h"
#include "ZelViewportOffset.h"

#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class OwnerStandIn : public CDisplaySystemOwner
{
public:
    FbxPreviewHolder* GetFbxScene() override { return nullptr; }
    void StepTimelineFrames(int) override {}
    void ReportError(const char* pText) override { m_vErrors.emplace_back(pText); }
    void ReportWarning(const char*) override {}
    void SetViewCursor(Cursor) override {}
    bool IsOverlayShown() const override { return true; }
    bool IsHandDrawing() const override { return false; }
    bool IsFocusModeArmed() const override { return false; }

    std::vector<std::string> m_vErrors;
};

// A scene object with a box about its place that records its draws; it can
// leave a GL error behind.
class DrawnObject : public ZelDisplayObject
{
public:
    DrawnObject(const char* pName, const ZelBox& box)
    {
        SetName(pName);
        SetBounds(box);
    }
    ZelGuid GetClassId() const override { return ZelGuid{{7, 7, 7, 7}}; }
    const char* GetTypeName() const override { return "Drawn"; }
    void Draw(int nDetail, bool bCulled, RenderContext*) override
    {
        // Each call adds one entry to each of the three lists, so the same index in them means the
        // same draw. A culled object is still called, with bCulled set.
        m_vCulled.push_back(bCulled);
        m_vDetails.push_back(nDetail);
        // Element 0 is the horizontal scale of the matrix GL holds at this moment, which shows
        // what projection the draw really goes through.
        GLfloat afProjection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, afProjection);
        m_vProjectionScales.push_back(afProjection[0]);
        // 0xFFFF is no GL capability, so glEnable sets GL_INVALID_ENUM (0x500) and changes nothing
        // else.
        if (m_bLeaveError)
            glEnable(0xFFFFu);
    }

    std::vector<bool> m_vCulled;
    std::vector<int> m_vDetails;
    // Element 0 of the projection loaded at each draw.
    std::vector<float> m_vProjectionScales;
    bool m_bLeaveError = false;
};

// Keeps the view each light draw was handed.
class RecordingLightRenderer : public ZelLightRenderer
{
public:
    void LoadResources(ZelLightResources&, const std::string&) override {}
    void FreeResources(ZelLightResources&) override {}
    void ApplyToGL(const ZelLightGlSettings&) override {}
    // The view is stored by value, so the record does not depend on how long the caller keeps it.
    void Draw(ZelLight&, const ZelLightView& view, bool) override { m_vViews.push_back(view); }
    void DrawGizmo(ZelLight&, const ZelLightView&) override {}

    std::vector<ZelLightView> m_vViews;
};

class FrameRendererTest : public testing::Test
{
protected:
    FrameRendererTest()
    {
        m_display.SetOwner(&m_owner);
        // The views frame the near object; the far one joins afterwards.
        m_display.AddDisplayObject(&m_near);
        // Zooming with only the near object in the scene sets the cameras on it; with the far one
        // already added the framing would take in both, and the far one would no longer lie
        // outside.
        m_display.ZoomAll(true);
        m_display.AddDisplayObject(&m_far);
    }
    // The viewport offset outlives the fixture and would otherwise carry over into the next test.
    ~FrameRendererTest() override { ZelSetViewportOffset(0, 0, 0, 0, 0, 0); }

    void Render(int nWidth, int nHeight)
    {
        ZelSetViewportOffset(0, 0, nWidth, nHeight, nWidth, nHeight);
        m_display.Resize(nWidth, nHeight);
        m_display.Render();
    }

    RecordingSysApp m_app;
    OwnerStandIn m_owner;
    C3dDisplaySystem m_display;
    DrawnObject m_near{"near", ZelBox(-1, -1, 0, 1, 1, 2)};
    // About 100000 away from the near box on each axis, so it lies outside the views framed on
    // that box.
    DrawnObject m_far{"far", ZelBox(1.0e5f, 1.0e5f, 1.0e5f, 1.0e5f + 1, 1.0e5f + 1, 1.0e5f + 1)};
};
} // namespace

TEST(FrameStatesGl, FixedAspectTwoInASquareDarkensTheBarsAboveAndBelow)
{
    GlTestContext context(400, 400);
    REQUIRE_GL_CONTEXT(context);
    ZelSetViewportOffset(0, 0, 400, 400, 400, 400);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const float afBackground[4] = {0.4f, 0.6f, 0.8f, 1.0f};
    // An aspect of 2 on 400 columns gives 400 / 2 = 200 rows, centred with (400 - 200) / 2 = 100
    // rows above and below.
    FrameStatesGl::SetViewportRect(FrameGeometry::Rect{0, 0, 400, 400}, 2.0f, afBackground);
    int nX = -1;
    int nY = -1;
    CProjection::GetLetterboxOffset(nX, nY);
    CProjection::SetLetterboxOffset(0, 0);
    ZelSetViewportOffset(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(nX, 0);
    EXPECT_EQ(nY, 100);
    GLint aiViewport[4];
    glGetIntegerv(GL_VIEWPORT, aiViewport);
    EXPECT_EQ(aiViewport[1], 100);
    EXPECT_EQ(aiViewport[3], 200);
    // RGBA, red in the high byte; 0.85 of 0.4, 0.6, 0.8 is 87, 130, 173.
    const unsigned uiBar = (87u << 24) | (130u << 16) | (173u << 8) | 0xFFu;
    // 0.4, 0.6 and 0.8 of 255 are 102, 153 and 204: the inside keeps the full background colour.
    const unsigned uiInside = (102u << 24) | (153u << 16) | (204u << 8) | 0xFFu;
    // Rows 99 and 300 are the bar rows next to the picture, which covers 100 to 299. One step of
    // difference is allowed for rounding, and alpha is not compared.
    for (int y : {0, 50, 99, 300, 399})
    {
        const unsigned uiPixel = context.readPixel(200, y);
        for (int nShift : {24, 16, 8})
            EXPECT_NEAR(static_cast<int>((uiPixel >> nShift) & 0xFFu), static_cast<int>((uiBar >> nShift) & 0xFFu), 1)
                << "row " << y;
    }
    for (int y : {100, 200, 299})
    {
        const unsigned uiPixel = context.readPixel(200, y);
        for (int nShift : {24, 16, 8})
            EXPECT_NEAR(static_cast<int>((uiPixel >> nShift) & 0xFFu),
                        static_cast<int>((uiInside >> nShift) & 0xFFu), 1)
                << "row " << y;
    }
}

TEST_F(FrameRendererTest, ObjectsOutsideTheViewAreDrawnAsCulledUnlessCullingIsOff)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    // Screen size detail is switched on so the near object gets a measured value; without it the
    // full detail constant is passed, as the second frame shows for the far object.
    m_display.GetRenderSettings().m_bScreenSizeLod = true;
    Render(64, 64);
    ASSERT_EQ(m_near.m_vCulled.size(), 1u);
    ASSERT_EQ(m_far.m_vCulled.size(), 1u);
    EXPECT_FALSE(m_near.m_vCulled[0]);
    EXPECT_TRUE(m_far.m_vCulled[0]);
    // The near object is measured on screen: a size between none and the cap.
    EXPECT_GT(m_near.m_vDetails[0], 0);
    EXPECT_LT(m_near.m_vDetails[0], 1000000);

    m_display.GetRenderSettings().m_bFrustumCulling = false;
    m_display.GetRenderSettings().m_bScreenSizeLod = false;
    Render(64, 64);
    EXPECT_FALSE(m_far.m_vCulled[1]);
    EXPECT_EQ(m_far.m_vDetails[1], static_cast<int>(SceneTraversal::kFullDetail));
}

TEST_F(FrameRendererTest, GlErrorsAreReportedPerObjectOnlyWhileTheCheckIsOn)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    m_far.m_bLeaveError = true;
    Render(64, 64);
    // GL keeps an error until it is read. The loop empties it, so the error of the unchecked frame
    // is not blamed on an object later.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    EXPECT_TRUE(m_owner.m_vErrors.empty()) << "no GL sync per object unless asked";

    m_display.GetRenderSettings().m_bCheckGlErrors = true;
    // The process's first check is nobody's: one frame takes it.
    m_far.m_bLeaveError = false;
    Render(64, 64);
    m_owner.m_vErrors.clear();
    m_far.m_bLeaveError = true;
    Render(64, 64);
    ASSERT_EQ(m_owner.m_vErrors.size(), 1u);
    EXPECT_NE(m_owner.m_vErrors[0].find("OpenGL error 0x500"), std::string::npos) << m_owner.m_vErrors[0];
    EXPECT_NE(m_owner.m_vErrors[0].find("detected after rendering [far]"), std::string::npos);
}

TEST_F(FrameRendererTest, OnlyTheCurrentViewportTracesAndTinyFourViewLayoutsDrawNothing)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    m_display.SetLayout(CViewportLayout::LO_FOUR);
    m_display.GetRenderSettings().m_bPrintSceneGraph = true;
    Render(64, 64);
    // Four viewports draw the object once each, but the trace is printed by the current one alone.
    EXPECT_EQ(m_near.m_vCulled.size(), 4u);
    EXPECT_EQ(m_app.CountConsole("----Scene graph begin----"), 1u);
    EXPECT_EQ(m_app.CountConsole("<t+>near"), 1u);

    Render(64, 10);
    EXPECT_EQ(m_near.m_vCulled.size(), 4u) << "a window 10 pixels high shows no viewport";
    m_display.SetLayout(CViewportLayout::LO_SINGLE);
    Render(64, 10);
    EXPECT_EQ(m_near.m_vCulled.size(), 5u);
}

TEST_F(FrameRendererTest, TheDepthPassDrawsFromTheUpperRightSlotWithoutCulling)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    m_display.SetLayout(CViewportLayout::LO_FOUR);
    Render(64, 64);
    // The caller's (the light's) projection, not the viewport camera's.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The horizontal scale of this projection is 2 / (4 - (-4)) = 0.25, the value looked for in
    // the draw and in the context.
    glOrtho(-4.0, 4.0, -4.0, 4.0, 1.0, 40.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_display.RenderDepthPass(32);
    // The four views took entries 0 to 3, so entry 4 belongs to the depth pass.
    ASSERT_EQ(m_far.m_vCulled.size(), 5u);
    EXPECT_FALSE(m_far.m_vCulled[4]);
    EXPECT_FLOAT_EQ(m_far.m_vProjectionScales[4], 0.25f) << "drawn through the loaded projection";
    EXPECT_FLOAT_EQ(m_display.GetView(CViewportLayout::PT_UPPER_RIGHT)->m_matProjection.m_af[0], 0.25f)
        << "the pass's context holds the view it drew";
    EXPECT_EQ(m_display.GetDrawingSlot(), CViewportLayout::PT_UPPER_RIGHT);
    GLint aiViewport[4];
    glGetIntegerv(GL_VIEWPORT, aiViewport);
    EXPECT_EQ(aiViewport[2], 32);
    EXPECT_EQ(aiViewport[3], 32);
    // The flag has to be off again after the pass; left on, it would mark the next normal frame as
    // a depth pass.
    EXPECT_FALSE(m_display.GetRenderSettings().m_bDepthPass);
}

TEST_F(FrameRendererTest, LightsAreDrawnOnlyWhenShownEachWithItsViewportsView)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    RecordingLightRenderer renderer;
    ZelLightRenderer::Install(&renderer);
    ViewReaders::Install();
    ZelLight light;
    m_display.AddDisplayObject(&light);
    m_display.SetLayout(CViewportLayout::LO_FOUR);
    Render(64, 64);
    EXPECT_TRUE(renderer.m_vViews.empty()) << "lights are hidden unless shown";

    m_display.GetRenderSettings().m_bPickLights = true;
    Render(64, 64);
    CViewportLayout::Viewport aViewports[CViewportLayout::SLOT_COUNT];
    ASSERT_EQ(m_display.GetViewportLayout().GetViewports(aViewports), 4);
    ASSERT_EQ(renderer.m_vViews.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        // The plane views and the perspective view each hand their own.
        const RenderContext& view = *m_display.GetView(aViewports[i].m_nSlot);
        // Lights are recorded in the order of GetViewports, so entry i is compared with the
        // context of the slot in aViewports[i].
        const ZelLightView& drawn = renderer.m_vViews[static_cast<size_t>(i)];
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(drawn.anViewport[k], view.m_aiViewport[k]) << "viewport " << i;
        EXPECT_FLOAT_EQ(drawn.fFarClip, view.m_fFar);
        EXPECT_FLOAT_EQ(drawn.vRight.x, view.m_vecRight[0]);
        EXPECT_FLOAT_EQ(drawn.vViewDirection.z, view.m_vecDirection[2]);
    }
    EXPECT_NE(renderer.m_vViews[0].vViewDirection.z, renderer.m_vViews[1].vViewDirection.z)
        << "the top view and the front view look along different axes";
    // The light and the renderer are locals of this test: the display system and the installed
    // renderer pointer have to let go of them before they are destroyed.
    m_display.RemoveDisplayObject(&light);
    ZelLightRenderer::Install(nullptr);
}
