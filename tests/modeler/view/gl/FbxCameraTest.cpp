#include "view/ProjectionOwner.h"
#include "model/RenderContext.h"
#include "view/gl/FbxCamera.h"

#include "ZelGrid.h"
#include "ZelMasterXMLInterface.h"
#include "ZelMouseState.h"
#include "ZelViewMath.h"

#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "gl/GlTestContext.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The display system's part: a scene cell and a recorded timeline.
class TestOwner : public CProjectionOwner
{
public:
    FbxPreviewHolder* GetFbxScene() override { return &m_scene; }
    void StepTimelineFrames(int nFrames) override { m_vSteps.push_back(nFrames); }

    FbxPreviewHolder m_scene;
    std::vector<int> m_vSteps;
};

class FbxCameraTest : public testing::Test
{
protected:
    RecordingSysApp m_app;
    ZelGrid m_grid;
    RenderContext m_view;
    TestOwner m_owner;
    // The projection is handed the addresses of grid, view and owner, so they are declared before
    // it and outlive it.
    CFbxCamera m_projection{&m_grid, &m_view, &m_owner};
    ZelMouseState m_state;
};
} // namespace

TEST_F(FbxCameraTest, TheWheelStepsTheTimelineByWholeNotches)
{
    // An empty cell is no scene: the wheel does not reach the timeline.
    EXPECT_TRUE(m_projection.OnWheel(0, 0, -240, m_state, true));
    EXPECT_TRUE(m_owner.m_vSteps.empty());

    FbxPreviewCreate(m_owner.m_scene, "never_loaded.fbx");
    ASSERT_TRUE(m_owner.m_scene);
    // One notch is 120 and the rest is cut towards zero, so 119 and -119 give no step at all.
    // Shift multiplies by 5: -240 is -2 notches, hence -10 frames.
    const struct
    {
        int16_t nDelta;
        bool bShift;
        std::vector<int> steps;
    } aCases[] = {
        {-119, false, {}}, {-240, true, {-10}}, {240, false, {2}}, {120, true, {5}}, {119, true, {}},
    };
    for (const auto& c : aCases)
    {
        m_owner.m_vSteps.clear();
        m_app.m_bShiftDown = c.bShift;
        EXPECT_TRUE(m_projection.OnWheel(0, 0, c.nDelta, m_state, true));
        EXPECT_EQ(m_owner.m_vSteps, c.steps) << c.nDelta << " shift " << c.bShift;
    }
}

TEST_F(FbxCameraTest, WithoutASceneTheViewLooksAtTheOriginFromAFixedPoint)
{
    CFbxCamera ownerless(&m_grid, &m_view, nullptr);
    for (CFbxCamera* pProjection : {&m_projection, &ownerless})
    {
        // Without a scene there is no aspect to hold, which -1 stands for; a missing owner gives
        // the same result as an empty cell.
        EXPECT_FLOAT_EQ(pProjection->GetFixedAspect(), -1.0f);
        const int32_t aiViewport[4] = {0, 0, 100, 100};
        const ViewMatrices matrices = pProjection->BuildView(false, aiViewport);
        const double adEye[3] = {-30.0, -30.0, 30.0};
        const double adCentre[3] = {0.0, 0.0, 0.0};
        const double adUp[3] = {0.0, 0.0, 1.0};
        double adExpected[16];
        ZelViewMath::LookAt(adEye, adCentre, adUp, adExpected);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(matrices.m_adModelview[i], adExpected[i], 1e-9) << i;
        EXPECT_FALSE(matrices.m_bOrthographic);
    }
}

TEST_F(FbxCameraTest, TheCameraNameIsKeptButNotThroughUndo)
{
    EXPECT_EQ(m_projection.GetName(), "FbxCamera");
    EXPECT_EQ(m_projection.GetType(), 5);
    m_projection.SetCameraName("Shot 1");
    EXPECT_EQ(m_projection.GetName(), "Shot 1");
    ZelMasterXMLInterface xml;
    xml.New("View");
    m_projection.WriteXml(xml);
    EXPECT_EQ(xml.ReadString("CameraName", "-"), "Shot 1");

    CFbxCamera read(&m_grid, &m_view, &m_owner);
    m_app.m_bApplyingUndo = true;
    // ReadXml still succeeds during an undo; it passes over the name, so an undo step does not
    // change the chosen camera.
    EXPECT_TRUE(read.ReadXml(xml));
    EXPECT_EQ(read.GetCameraName(), "");
    ZelMasterXMLInterface undo;
    undo.New("View");
    m_projection.WriteXml(undo);
    EXPECT_EQ(undo.ReadString("CameraName", "-"), "-");
    m_app.m_bApplyingUndo = false;
    EXPECT_TRUE(read.ReadXml(xml));
    EXPECT_EQ(read.GetCameraName(), "Shot 1");
}

TEST_F(FbxCameraTest, ApplyLooksThroughTheSceneCameraAndPicksInsideTheLetterbox)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    InstallModelerGlRenderers();
    FbxPreviewCreate(m_owner.m_scene, TestDataPath("scenes/yup_scene.fbx").c_str());
    ASSERT_TRUE(m_owner.m_scene);
    ASSERT_TRUE(m_owner.m_scene->LoadFile()) << m_owner.m_scene->GetImportError();
    m_projection.SetCameraName("CamParent");
    m_projection.SetViewportSize(64, 64);
    EXPECT_NEAR(m_projection.GetFixedAspect(), 4.0f / 3.0f, 1e-5f);
    // A width of 64 at 4:3 gives a height of 48, which leaves bars of (64 - 48) / 2 = 8 rows.
    glViewport(0, 8, 64, 48);
    CProjection::SetLetterboxOffset(0, 8);
    m_projection.OnHover(20, 30);
    // Set to the opposite of the expected value, so the check below sees Apply clear it.
    m_view.m_bOrthographic = 1;

    m_projection.Apply(true);
    // The offset is static and shared by the projections, so it is cleared before a check can end
    // the test.
    CProjection::SetLetterboxOffset(0, 0);
    EXPECT_NEAR(m_view.m_fNear, 2.0f, 1e-6f);
    EXPECT_NEAR(m_projection.GetAspectRatio(), 4.0f / 3.0f, 1e-5f);
    EXPECT_EQ(m_view.m_bOrthographic, 0);
    double adPerspective[16];
    ZelViewMath::Perspective(m_view.m_fFieldOfView, m_projection.GetAspectRatio(), m_view.m_fNear, m_view.m_fFar,
                             adPerspective);
    double adRegion[16];
    double adPick[16];
    const int aiViewport[4] = {0, 8, 64, 48};
    // The pick region is 6 by 6 pixels around the hover point, measured in the letterboxed
    // viewport and not in the full 64 by 64 window. It is multiplied in front of the perspective,
    // so it cuts a piece out of the finished projection.
    ZelViewMath::PickMatrix(20.0, 30.0, 6.0, 6.0, aiViewport, adRegion);
    ZelViewMath::Multiply(adRegion, adPerspective, adPick);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(m_view.m_adProjection[i], adPerspective[i], 1e-5) << i;
        EXPECT_NEAR(m_view.m_adPickProjection[i], adPick[i], 1e-4) << i;
    }
}
