/*
 * Checks a view that looks through a camera of the scene and does not own one. The camera is
 * handed over with SetCamera or found from an index in a file, and BuildView turns its local
 * matrix and properties into matrices. An index that was read is only pending until the next
 * BuildView looks it up in the application's camera list. The remaining tests cover a view without
 * a camera, frozen cameras and a camera object that goes away.
 */
#include "view/3dCamera.h"
#include "view/DemoCamera.h"
#include "model/RenderContext.h"
#include "view/gl/Camera.h"

#include "ZelGrid.h"
#include "ZelMasterXMLInterface.h"
#include "ZelMatrix4.h"
#include "ZelMouseState.h"
#include "ZelProperty.h"
#include "ZelViewMath.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

namespace
{
class SceneCameraViewTest : public testing::Test
{
protected:
    float FieldOfView() { return static_cast<float>(m_camera.Property(C3dCamera::PROP_FIELD_OF_VIEW)->GetFloat()); }

    RecordingSysApp m_app;
    ZelGrid m_grid;
    RenderContext m_view;
    // Holds pointers to the grid and the render context above it, so it has to stay below them.
    CCamera m_projection{&m_grid, &m_view};
    C3dCamera m_camera;
    ZelMouseState m_state;
    const int32_t m_aiViewport[4] = {0, 0, 200, 100};
};
} // namespace

TEST_F(SceneCameraViewTest, AnOrthographicCameraSpansTheFieldOfViewTimesTwoHundredths)
{
    m_camera.Property(C3dCamera::PROP_PROJECTION_TYPE)->SetInt(1);
    m_camera.UpdateProperties();
    ZelMatrix4 placed;
    placed.m_af[12] = 3.0f;
    placed.m_af[0] = 2.0f; // a scaled camera: the view drops the scale
    m_camera.SetLocalMatrix(placed);
    m_projection.SetCamera(&m_camera);
    m_projection.SetViewportSize(200, 100);
    m_view.m_fNear = 1.0f;
    m_view.m_fFar = 50.0f;

    const ViewMatrices matrices = m_projection.BuildView(false, m_aiViewport);
    double adExpected[16];
    // Half the height is 45 * 0.02 = 0.9, and half the width is that times the aspect ratio 200 /
    // 100, so 1.8.
    ZelViewMath::Ortho(-1.8, 1.8, -0.9, 0.9, 1.0, 50.0, adExpected);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(matrices.m_adProjection[i], adExpected[i], 1e-6) << i;
    EXPECT_TRUE(matrices.m_bOrthographic);
    // With the scale of 2 kept, the inverse would give 0.5 here and -1.5 for the translation;
    // without it they are 1 and -3.
    EXPECT_NEAR(matrices.m_adModelview[0], 1.0, 1e-6);
    EXPECT_NEAR(matrices.m_adModelview[12], -3.0, 1e-5);

    m_camera.Property(C3dCamera::PROP_PROJECTION_TYPE)->SetInt(0);
    m_camera.UpdateProperties();
    EXPECT_FALSE(m_projection.BuildView(false, m_aiViewport).m_bOrthographic);
}

TEST_F(SceneCameraViewTest, WithoutACameraTheViewIsNamedSoAndStill)
{
    EXPECT_EQ(m_projection.GetName(), "No camera specified");
    EXPECT_EQ(m_projection.GetType(), 4);
    EXPECT_FALSE(m_projection.Animate());
    const ViewMatrices matrices = m_projection.BuildView(false, m_aiViewport);
    EXPECT_FALSE(matrices.m_bOrthographic);
    // Indices divisible by 5 are the diagonal of a 4 by 4 matrix, so this expects the identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrices.m_adModelview[i], (i % 5 == 0) ? 1.0 : 0.0) << i;
    EXPECT_TRUE(m_projection.OnWheel(0, 0, 120, m_state, true));

    CDemoCamera demo(7);
    m_projection.SetCamera(&demo);
    EXPECT_EQ(m_projection.GetName(), "Demo camera");
    EXPECT_TRUE(m_projection.Animate());
    // Forgetting an object other than the current camera changes nothing; only the camera in use
    // is dropped.
    m_projection.ForgetObject(&m_camera);
    EXPECT_EQ(m_projection.GetCamera(), &demo);
    m_projection.ForgetObject(&demo);
    EXPECT_EQ(m_projection.GetCamera(), nullptr);
}

TEST_F(SceneCameraViewTest, OnlyANormalCameraIsNavigated)
{
    m_camera.Property(C3dCamera::PROP_ZOOM_MODE)->SetInt(1);
    m_projection.SetCamera(&m_camera);
    const struct
    {
        int nFrozen;
        float fFieldOfView;
    } aCases[] = {{1, 45.0f}, {2, 45.0f}, {0, 49.8f}};
    for (const auto& c : aCases)
    {
        m_camera.Property(C3dCamera::PROP_FROZEN)->SetInt(c.nFrozen);
        // Set again each round, so a change made in one case does not carry over to the next.
        m_camera.Property(C3dCamera::PROP_FIELD_OF_VIEW)->SetFloat(45.0);
        // The wheel event is reported as handled even when the frozen camera ignores it; only the
        // field of view tells the cases apart.
        EXPECT_TRUE(m_projection.OnWheel(0, 0, 120, m_state, true));
        EXPECT_NEAR(FieldOfView(), c.fFieldOfView, 1e-4f) << c.nFrozen;
    }
}

TEST_F(SceneCameraViewTest, TheCameraIndexIsWrittenAndResolvedAgainstTheSceneCameras)
{
    C3dCamera second;
    // The camera comes second in the list, so the index to be written is 1 and not a default of 0.
    m_app.m_vSceneCameras = {&second, &m_camera};
    m_projection.SetCamera(&m_camera);
    ZelMasterXMLInterface xml;
    xml.New("View");
    m_projection.WriteXml(xml);
    EXPECT_EQ(xml.ReadInt("Camera_Index", -5), 1);

    CCamera read(&m_grid, &m_view);
    ASSERT_TRUE(read.ReadXml(xml));
    EXPECT_EQ(read.GetCamera(), nullptr) << "resolved at the next view";
    read.BuildView(false, m_aiViewport);
    EXPECT_EQ(read.GetCamera(), &m_camera);
    EXPECT_EQ(read.GetPendingCameraIndex(), -1);

    // Missing, -1 or outside the list: refused, the camera stays.
    for (int nIndex : {-1, 2, 40})
    {
        ZelMasterXMLInterface bad;
        bad.New("View");
        bad.WriteInt("Camera_Index", nIndex);
        EXPECT_FALSE(read.ReadXml(bad)) << nIndex;
        EXPECT_EQ(read.GetCamera(), &m_camera) << nIndex;
        EXPECT_EQ(read.GetPendingCameraIndex(), -1) << nIndex;
    }
    m_app.m_vSceneCameras.clear();
    ZelMasterXMLInterface outside;
    outside.New("View");
    m_projection.WriteXml(outside);
    // The fallback of -5 tells a written -1 apart from a missing element.
    EXPECT_EQ(outside.ReadInt("Camera_Index", -5), -1) << "a camera not in the list";
}
