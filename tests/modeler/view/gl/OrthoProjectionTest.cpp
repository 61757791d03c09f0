/*
 * Checks the three orthographic planes: their depth, axes, wheel zoom, drag boxes and matrices.
 * The planes work on a ZelGrid and a RenderContext given by pointer, so a test changes the grid
 * through a plane and then reads the grid back. Where the exact zoom matters, a second grid is
 * zoomed directly and the two views are compared. The recording app supplies the modifier keys,
 * held buttons and control scheme. Only the last test needs a GL context, because BuildView
 * computes the matrices without one and Apply loads them.
 */
#include "model/RenderContext.h"
#include "view/gl/XYPlane.h"
#include "view/gl/XZPlane.h"
#include "view/gl/YZPlane.h"

#include "Zel3dCamera.h"
#include "ZelGrid.h"
#include "ZelMouseState.h"
#include "ZelRect.h"

#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace
{
// An n x n pixel map over the view (0, 0)-(n, n): pixels equal world units.
void PixelsAreUnits(ZelGrid& grid, int nPixels = 100)
{
    grid.SetMapSize(nPixels, nPixels);
    grid.SetView(ZelRect(0.0f, 0.0f, static_cast<float>(nPixels), static_cast<float>(nPixels)));
}

class OrthoProjectionTest : public testing::Test
{
protected:
    // The reverse switches are set through a free function and outlast the fixture, so they are
    // put back here to keep one test from affecting the next.
    void TearDown() override { ZelSetReverseNavigation(false, false, false); }

    RecordingSysApp m_app;
    ZelGrid m_grid;
    RenderContext m_view;
    ZelMouseState m_state;
};
} // namespace

// The expected depth is four times the largest distance from the origin along the viewing axis: z
// from -2 to 5 gives 4 x 5 = 20, and x from -3 to 1 gives 4 x 3 = 12. The bounds of 9 on the other
// axes would give 36 if they were used by mistake.
TEST_F(OrthoProjectionTest, PlanesAreNamedAndDepthFollowsTheirViewingAxis)
{
    CXYPlane xy(&m_grid, &m_view);
    CXZPlane xz(&m_grid, &m_view);
    CYZPlane yz(&m_grid, &m_view);
    const struct
    {
        COrthoProjection* pPlane;
        const char* pName;
        int nType;
        ZelBox bounds;
        float fDepth;
    } aCases[] = {
        {&xy, "xy plane", 1, ZelBox(-9, -9, -2, 9, 9, 5), 20.0f},
        {&xz, "xz plane", 2, ZelBox(-9, -1, -9, 9, 1, 9), 4.0f},
        {&yz, "yz plane", 3, ZelBox(-3, -9, -9, 1, 9, 9), 12.0f},
    };
    for (const auto& c : aCases)
    {
        EXPECT_EQ(c.pPlane->GetName(), c.pName);
        EXPECT_EQ(c.pPlane->GetType(), c.nType);
        c.pPlane->SetSceneBounds(c.bounds);
        EXPECT_FLOAT_EQ(c.pPlane->GetDepth(), c.fDepth) << c.pName;
        float fNear = 0.0f;
        float fFar = 0.0f;
        // The planes share one grid, so its clip planes are read before the next plane overwrites
        // them. They lie evenly on both sides of the origin.
        m_grid.GetClipPlanes(fNear, fFar);
        EXPECT_FLOAT_EQ(fNear, -c.fDepth);
        EXPECT_FLOAT_EQ(fFar, c.fDepth);
    }
}

TEST_F(OrthoProjectionTest, EachPlaneTurnsItsAxesOntoTheScreen)
{
    const struct
    {
        std::unique_ptr<COrthoProjection> pPlane;
        int nAcross; // world axis along screen x
        int nUp;     // world axis along screen y
    } aCases[] = {
        {std::make_unique<CXYPlane>(&m_grid, &m_view), 0, 1},
        {std::make_unique<CXZPlane>(&m_grid, &m_view), 0, 2},
        {std::make_unique<CYZPlane>(&m_grid, &m_view), 1, 2},
    };
    const int32_t aiViewport[4] = {0, 0, 100, 100};
    for (const auto& c : aCases)
    {
        const ViewMatrices matrices = c.pPlane->BuildView(false, aiViewport);
        EXPECT_TRUE(matrices.m_bOrthographic);
        // Column k of the modelview is where world axis k lands in the eye.
        EXPECT_NEAR(matrices.m_adModelview[4 * c.nAcross + 0], 1.0, 1e-6) << c.pPlane->GetName();
        // The matrix is stored by columns, so element 4 * axis + row is read: row 0 is screen x
        // and row 1 screen y. For the yz plane these are elements 4 and 9.
        EXPECT_NEAR(matrices.m_adModelview[4 * c.nUp + 1], 1.0, 1e-6) << c.pPlane->GetName();
    }
}

TEST_F(OrthoProjectionTest, WheelZoomFollowsTheReverseSwitchAndTheScheme)
{
    CXYPlane plane(&m_grid, &m_view);
    const struct
    {
        bool bReverseZooming;
        bool bSchemeReverses;
        // A wheel step of 120 zooms by 60 pixels. The sign flips when exactly one of the two
        // switches is set, and both together cancel out.
        int nZoom;
    } aCases[] = {{false, false, 60}, {true, false, -60}, {true, true, 60}, {false, true, -60}};
    for (const auto& c : aCases)
    {
        // Both grids start again from the same view in each case, because the wheel event below
        // changes the shared one.
        PixelsAreUnits(m_grid, 1000);
        ZelGrid expected;
        PixelsAreUnits(expected, 1000);
        expected.ZoomByPixels(0, c.nZoom);
        // Guards the comparison below, which would also pass if neither grid had zoomed at all.
        ASSERT_NE(expected.GetView(), m_grid.GetView()) << "the zoom shows";
        ZelSetReverseNavigation(false, false, c.bReverseZooming);
        m_app.m_nControlScheme = c.bSchemeReverses ? 1 : 0;
        EXPECT_TRUE(plane.OnWheel(50, 50, 120, m_state, true));
        EXPECT_EQ(m_grid.GetView(), expected.GetView()) << c.bReverseZooming << c.bSchemeReverses;
    }
}

TEST_F(OrthoProjectionTest, ARubberBandInXZSpansXAndZAndAllOfY)
{
    CXZPlane plane(&m_grid, &m_view);
    PixelsAreUnits(m_grid);
    ZelBox box;
    EXPECT_FALSE(plane.GetRubberBandBox(box));
    EXPECT_FALSE(plane.OnLeftPress(5, 8, m_state, true, false));
    // Drag mode 2 is the rubber band, 1 the zoom box and 0 no drag.
    EXPECT_EQ(m_grid.GetDragMode(), 2);
    m_app.m_abNavigationInput[0] = true;
    // The drag runs from (5, 8) back to (2, 1), down both axes, so the corners have to be sorted:
    // x becomes 2 to 5 and z 1 to 8.
    EXPECT_TRUE(plane.OnDrag(2, 1, -3, -7, m_state, true, nullptr));
    EXPECT_FALSE(plane.OnLeftRelease(2, 1, m_state, true));
    ASSERT_TRUE(plane.GetRubberBandBox(box));
    EXPECT_FLOAT_EQ(box.m_vMin.x, 2.0f);
    EXPECT_FLOAT_EQ(box.m_vMax.x, 5.0f);
    EXPECT_FLOAT_EQ(box.m_vMin.z, 1.0f);
    EXPECT_FLOAT_EQ(box.m_vMax.z, 8.0f);
    // The plane looks along y and the band has no depth of its own, so it is unlimited on that
    // axis.
    EXPECT_EQ(box.m_vMin.y, -FLT_MAX);
    EXPECT_EQ(box.m_vMax.y, FLT_MAX);

    // A click without a drag gives no band and ends the drag mode.
    plane.OnLeftPress(5, 8, m_state, true, false);
    plane.OnLeftRelease(5, 8, m_state, true);
    EXPECT_FALSE(plane.GetRubberBandBox(box));
    EXPECT_EQ(m_grid.GetDragMode(), 0);

    // Shift starts a zoom box instead.
    m_app.m_bShiftDown = true;
    plane.OnLeftPress(5, 8, m_state, true, false);
    EXPECT_EQ(m_grid.GetDragMode(), 1);
}

TEST_F(OrthoProjectionTest, AShiftDragZoomsToItsBoxUnlessItIsNarrow)
{
    CXYPlane plane(&m_grid, &m_view);
    m_app.m_bShiftDown = true;
    m_app.m_abNavigationInput[0] = true;
    // Both boxes are 300 pixels high. The first is also 300 wide and zooms, while the second is
    // only 5 wide and must leave the view untouched.
    const struct
    {
        int nReleaseX;
        bool bZooms;
    } aCases[] = {{400, true}, {105, false}};
    for (const auto& c : aCases)
    {
        PixelsAreUnits(m_grid, 1000);
        const ZelRect before = m_grid.GetView();
        plane.OnLeftPress(100, 100, m_state, true, false);
        plane.OnDrag(c.nReleaseX, 400, c.nReleaseX - 100, 300, m_state, true, nullptr);
        plane.OnLeftRelease(c.nReleaseX, 400, m_state, true);
        if (c.bZooms)
            EXPECT_LT(m_grid.GetView().Height(), 0.5f * before.Height());
        else
            EXPECT_EQ(m_grid.GetView(), before);
        ZelBox box;
        EXPECT_FALSE(plane.GetRubberBandBox(box)) << "a zoom box selects nothing";
    }
}

TEST_F(OrthoProjectionTest, ZoomBoxScalesTheRectangleAboutItsCentre)
{
    CXZPlane plane(&m_grid, &m_view);
    PixelsAreUnits(m_grid);
    ZelGrid expected;
    PixelsAreUnits(expected);
    // The rectangle is x 0 to 2 and z 3 to 9. Doubling its half sizes of 1 and 3 about the centre
    // (1, 6) gives x -1 to 3 and z 0 to 12. The y range plays no part in this plane.
    expected.ZoomToBox(ZelRect(-1.0f, 0.0f, 3.0f, 12.0f));
    ASSERT_NE(expected.GetView(), m_grid.GetView());
    const float afAxis[3] = {0, 0, 0};
    plane.ZoomBox(ZelBox(0, -50, 3, 2, 50, 9), afAxis, afAxis, 2.0f);
    EXPECT_EQ(m_grid.GetView(), expected.GetView());
}

TEST_F(OrthoProjectionTest, ApplyLoadsAndCapturesTheBuiltMatrices)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    glViewport(0, 0, 64, 64);
    const int32_t aiViewport[4] = {0, 0, 64, 64};
    CYZPlane plane(&m_grid, &m_view);
    // The size has to match the viewport handed to BuildView, or Apply would not produce the same
    // matrices.
    plane.SetViewportSize(64, 64);
    plane.SetSceneBounds(ZelBox(-1, -1, -1, 1, 1, 1));
    // The cursor is placed before the loop, so BuildView and Apply work from the same position.
    plane.OnHover(30, 20);
    for (bool bPick : {false, true})
    {
        const ViewMatrices matrices = plane.BuildView(bPick, aiViewport);
        plane.Apply(bPick);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_NEAR(m_view.m_adProjection[i], matrices.m_adProjection[i], 1e-6) << i;
            EXPECT_NEAR(m_view.m_adModelview[i], matrices.m_adModelview[i], 1e-6) << i;
            // The pick projection is compared only on the pass that asked for picking.
            if (bPick)
            {
                EXPECT_NEAR(m_view.m_adPickProjection[i], matrices.m_adPickProjection[i], 1e-6) << i;
            }
        }
        EXPECT_EQ(m_view.m_bOrthographic, 1);
    }
}
