/*
 * Exercises the perspective view through its own interface: building the matrices, passing mouse
 * events on to the camera, copying and pasting the camera, and reading and writing it as XML. The
 * fixture holds one view together with the grid and render context it points to, and the tests
 * compare camera matrices before and after each operation. Settings come first, since BuildView
 * reads the viewport size, hover position, near and far planes and camera properties as they stand
 * when it is called. Console messages, view update requests and the undo flag are observed through
 * the recording application object.
 */
#include "view/3dCamera.h"
#include "view/Navigation.h"
#include "model/RenderContext.h"
#include "view/gl/PerspView.h"

#include "ZelGrid.h"
#include "ZelMasterXMLInterface.h"
#include "ZelMatrix4.h"
#include "ZelMouseState.h"
#include "ZelProperty.h"
#include "ZelViewMath.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Turns the out-parameter of GetMatrix into a return value, so that a comparison fits in one
// expression.
ZelMatrix4 MatrixOf(ZelTransform& object)
{
    ZelMatrix4 matrix;
    object.GetMatrix(matrix);
    return matrix;
}

// Translation sits in elements 12 to 14 of the column-major array. The turn about z makes a lost
// or swapped rotation show up in the comparison as well.
ZelMatrix4 Placed(float x, float y, float z, float fTurn)
{
    ZelMatrix4 matrix;
    matrix.m_af[12] = x;
    matrix.m_af[13] = y;
    matrix.m_af[14] = z;
    matrix.RotateAxis(ZelVector3(0, 0, 1), fTurn);
    return matrix;
}

void ExpectMatrix(const ZelMatrix4& actual, const ZelMatrix4& expected, const char* pWhat)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m_af[i], expected.m_af[i], 1e-4f) << pWhat << " element " << i;
}

class PerspectiveTest : public testing::Test
{
protected:
    C3dCamera& Camera() { return *m_perspective.Get3dCamera(); }

    RecordingSysApp m_app;
    ZelGrid m_grid;
    RenderContext m_view;
    // Takes the addresses of m_grid and m_view, so it has to be declared after them: members are
    // constructed in this order and destroyed in reverse.
    CPerspective m_perspective{&m_grid, &m_view};
    ZelMouseState m_state;
};
} // namespace

TEST_F(PerspectiveTest, OwnsANamedCameraAndBuildsItsView)
{
    EXPECT_EQ(m_perspective.GetName(), "perspective");
    EXPECT_EQ(m_perspective.GetType(), 0);
    ASSERT_EQ(m_perspective.GetCamera(), m_perspective.Get3dCamera());
    EXPECT_STREQ(Camera().GetName(), "Perspective Camera");

    m_perspective.SetViewportSize(200, 100);
    Camera().SetMatrix(Placed(1, 2, 3, 30));
    Camera().Property(C3dCamera::PROP_FIELD_OF_VIEW)->SetFloat(60.0);
    m_view.m_fNear = 0.5f;
    m_view.m_fFar = 500.0f;
    // The hover position becomes the centre of the pick region: 10 + 100 = 110 and 20 + 50 = 70
    // once the viewport origin is added. As 50 is half the height of 100, counting y from the top
    // or from the bottom gives the same 70.
    m_perspective.OnHover(100, 50);
    const int32_t aiViewport[4] = {10, 20, 200, 100};
    const ViewMatrices matrices = m_perspective.BuildView(true, aiViewport);

    double adPerspective[16];
    // The aspect ratio of 2.0 is the viewport size, 200 / 100.
    ZelViewMath::Perspective(60.0, 2.0, 0.5, 500.0, adPerspective);
    const int aiView[4] = {10, 20, 200, 100};
    double adRegion[16];
    double adPick[16];
    ZelViewMath::PickMatrix(110.0, 70.0, 6.0, 6.0, aiView, adRegion);
    // The pick region goes on the left of the product, so it narrows the finished projection to 6
    // by 6 pixels around the hover point.
    ZelViewMath::Multiply(adRegion, adPerspective, adPick);
    ZelMatrix4 view = Placed(1, 2, 3, 30);
    // The modelview is the inverse of the camera's placement. It is held in floats here, hence the
    // wider tolerance than for the projection.
    view.Invert();
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(matrices.m_adProjection[i], adPerspective[i], 1e-9) << i;
        EXPECT_NEAR(matrices.m_adPickProjection[i], adPick[i], 1e-6) << i;
        EXPECT_NEAR(matrices.m_adModelview[i], view.m_af[i], 1e-5) << i;
    }
    EXPECT_FALSE(matrices.m_bOrthographic);
    // Building the view also stores the camera's field of view in the render context.
    EXPECT_FLOAT_EQ(m_view.m_fFieldOfView, 60.0f);
}

TEST_F(PerspectiveTest, MouseEventsReachTheCameraWithTheDragScale)
{
    Camera().Property(C3dCamera::PROP_ZOOM_MODE)->SetInt(1);
    m_perspective.SetDragScale(0.5f);
    m_app.m_abNavigationInput[0] = true;
    m_app.m_abNavigationInput[1] = true;
    EXPECT_TRUE(m_perspective.OnLeftPress(5, 5, m_state, true, false));
    EXPECT_TRUE(m_perspective.OnDrag(5, 9, 0, 4, m_state, true, nullptr));
    // Four pixels of vertical drag at scale 0.5 add 2 degrees to the initial 45.
    EXPECT_FLOAT_EQ(static_cast<float>(Camera().Property(C3dCamera::PROP_FIELD_OF_VIEW)->GetFloat()), 47.0f);
    EXPECT_TRUE(m_perspective.OnWheel(5, 9, 120, m_state, true));
    // A wheel step of 120 adds 4.8 degrees, 47 + 4.8 = 51.8. The drag scale of 0.5 does not shrink
    // it.
    EXPECT_NEAR(Camera().Property(C3dCamera::PROP_FIELD_OF_VIEW)->GetFloat(), 51.8, 1e-4);
    EXPECT_TRUE(m_perspective.OnLeftRelease(5, 9, m_state, true));
    EXPECT_TRUE(m_perspective.OnMiddlePress(5, 9, m_state, true));
    EXPECT_TRUE(m_perspective.OnMiddleRelease(5, 9, m_state, true));
}

TEST_F(PerspectiveTest, CopyPasteIsProgramWideAndResetNeedsAFile)
{
    EXPECT_TRUE(m_perspective.CanCopyCamera());
    EXPECT_FALSE(m_perspective.CanResetCamera());
    Camera().SetMatrix(Placed(4, 5, 6, 45));
    const float afPivot[3] = {1, 1, 1};
    Camera().GetNavigation()->SetPivot(afPivot);
    m_perspective.CopyCamera();

    // A second view with its own render context: it can paste only if the copied camera is kept
    // outside the view that copied it.
    RenderContext otherView;
    CPerspective other(&m_grid, &otherView);
    EXPECT_TRUE(other.CanPasteCamera());
    const int nUpdates = m_app.ViewUpdateRequests();
    other.PasteCamera();
    ExpectMatrix(MatrixOf(*other.Get3dCamera()), Placed(4, 5, 6, 45), "pasted");
    EXPECT_FLOAT_EQ(other.Get3dCamera()->GetNavigation()->GetPivot()[0], 1.0f);
    // Pasting asks for exactly one view update, counted from just before the call.
    EXPECT_EQ(m_app.ViewUpdateRequests(), nUpdates + 1);

    // A file gives the home view; reset returns to it.
    ZelMasterXMLInterface xml;
    xml.New("View");
    m_perspective.WriteXml(xml);
    ASSERT_TRUE(other.ReadXml(xml));
    EXPECT_TRUE(other.CanResetCamera());
    // Moves the camera away from what the file held, so that the reset has something to restore.
    other.Get3dCamera()->SetMatrix(Placed(0, 0, 9, 0));
    other.ResetCamera();
    ExpectMatrix(MatrixOf(*other.Get3dCamera()), Placed(4, 5, 6, 45), "reset");
}

TEST_F(PerspectiveTest, FilesWithoutOrWithABrokenCameraKeepTheCamera)
{
    Camera().SetMatrix(Placed(4, 5, 6, 45));
    ZelMasterXMLInterface none;
    none.New("View");
    // Empties the console record, so the count below covers this one read.
    m_app.ClearRecords();
    // A missing camera element is reported on the console, yet the read as a whole succeeds and no
    // home view is set.
    EXPECT_TRUE(m_perspective.ReadXml(none));
    EXPECT_EQ(m_app.CountConsole("<error>Scene Graph Renderer:  Failed to find child node 'Camera'\n"), 1u);
    EXPECT_FALSE(m_perspective.CanResetCamera());

    ZelMasterXMLInterface broken;
    broken.New("View");
    broken.AddChild("Camera");
    broken.AddChild("Special_Camera_Attributes");
    // A navigation type of 9 is not accepted: one message appears, and both the matrix and the
    // navigation type 0 stay as they were.
    broken.WriteInt("Navigation_type", 9);
    broken.ToTop();
    m_app.ClearRecords();
    EXPECT_TRUE(m_perspective.ReadXml(broken));
    EXPECT_EQ(m_app.CountConsole("Default reached in C3dCamera::Calculate( )\n"), 1u);
    EXPECT_FALSE(m_perspective.CanResetCamera());
    ExpectMatrix(MatrixOf(Camera()), Placed(4, 5, 6, 45), "kept");
    EXPECT_EQ(Camera().GetNavigation()->GetType(), 0);
}

TEST_F(PerspectiveTest, UndoNeverMovesTheView)
{
    Camera().SetMatrix(Placed(4, 5, 6, 45));
    ZelMasterXMLInterface saved;
    saved.New("View");
    // Written before the undo flag is set, so this document holds a full camera that the later
    // read could apply.
    m_perspective.WriteXml(saved);

    m_app.m_bApplyingUndo = true;
    ZelMasterXMLInterface undo;
    undo.New("View");
    m_perspective.WriteXml(undo);
    EXPECT_FALSE(undo.ToChild("Camera")) << "the base elements only";

    // Differs from the saved placement, so a read that did apply the camera would be noticed.
    Camera().SetMatrix(Placed(0, 0, 0, 0));
    EXPECT_TRUE(m_perspective.ReadXml(saved));
    ExpectMatrix(MatrixOf(Camera()), Placed(0, 0, 0, 0), "unchanged under undo");
    // The skipped camera does not become a home view either.
    EXPECT_FALSE(m_perspective.CanResetCamera());
    m_app.m_bApplyingUndo = false;
}
