// Mapping, snapping and the view operations of the viewport grid.

#include "ZelGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Compares edge by edge, so a failure names the edge that is off. With fTol at 0 the check turns
// exact, which suits views that must be stored untouched; the default of 1e-4 leaves room for
// float rounding in fitted views.
void ExpectRect(const ZelRect& r, float fLeft, float fBottom, float fRight, float fTop, float fTol = 1e-4f)
{
    EXPECT_NEAR(r.left, fLeft, fTol);
    EXPECT_NEAR(r.bottom, fBottom, fTol);
    EXPECT_NEAR(r.right, fRight, fTol);
    EXPECT_NEAR(r.top, fTop, fTol);
}

// Reads back what the last PixelToWorld stored in the grid; that call returns nothing the tests
// use, so the two belong together. The grid must have converted a pixel before this is called.
void ExpectMouse(const ZelGrid& grid, float fX, float fY)
{
    float x = 0;
    float y = 0;
    grid.GetMousePosition(x, y);
    EXPECT_NEAR(x, fX, 1e-5f);
    EXPECT_NEAR(y, fY, 1e-5f);
}
}

// The position is the view's lower edge plus the pixel's share of the map times the view's extent.
// Pixel y grows upwards here: y 75 of 100 in a view from -50 to 50 gives 25.
TEST(ZelGrid, PixelsMapThroughTheViewOnceTheMapHasASize)
{
    ZelGrid grid;
    grid.PixelToWorld(0, 0);
    ExpectMouse(grid, -50, -50);
    // Without a full size every pixel lands on the bottom-left corner.
    grid.PixelToWorld(37, 12);
    ExpectMouse(grid, -50, -50);
    // A width alone is not enough. With the height still 0 the conversion falls back to the
    // corner, just as with no size at all.
    grid.SetMapSize(100, 0);
    grid.PixelToWorld(37, 12);
    ExpectMouse(grid, -50, -50);

    struct Case
    {
        int nMapW, nMapH;
        ZelRect view;
        int px, py;
        float fX, fY;
    };
    // The last row separates the two axes: 10 + 50 / 200 * 20 = 15 across and 20 + 50 / 100 * 10 =
    // 25 up. A mix-up of width and height, or a dropped view offset, would show there.
    const Case cases[] = {
        {100, 100, ZelRect(-50, -50, 50, 50), 50, 50, 0, 0},
        {100, 100, ZelRect(-50, -50, 50, 50), 0, 0, -50, -50},
        {100, 100, ZelRect(-50, -50, 50, 50), 100, 100, 50, 50},
        {100, 100, ZelRect(-50, -50, 50, 50), 25, 75, -25, 25},
        {200, 100, ZelRect(-50, -50, 50, 50), 100, 25, 0, -25},
        {200, 100, ZelRect(10, 20, 30, 30), 50, 50, 15, 25},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        // The grid is shared by the cases, so map size and view are both replaced before the pixel
        // is converted.
        grid.SetMapSize(c.nMapW, c.nMapH);
        grid.SetView(c.view);
        grid.PixelToWorld(c.px, c.py);
        ExpectMouse(grid, c.fX, c.fY);
    }
}

// With a step of 0.5, 0.74 is 1.48 steps and goes to 1, giving 0.5, while -0.75 is -1.5 steps and
// goes to -2, giving -1. Rounding halves towards positive infinity would give -0.5 instead, so the
// negative inputs are what pin the rule down.
TEST(ZelGrid, SnappingRoundsHalvesAwayFromZeroByDensityTimesUnits)
{
    struct Case
    {
        float fMouseX, fMouseY;
        bool bSnap;
        bool bRaw;
        int nSpacing;
        float fX, fY;
    };
    // The last two rows reach the same unsnapped result by different routes: the caller asks for
    // the raw position, or snapping is switched off.
    const Case cases[] = {
        {0.74f, -0.75f, true, false, 1, 0.5f, -1.0f},
        {0.25f, -0.25f, true, false, 1, 0.5f, -0.5f},
        {0.24f, -0.24f, true, false, 1, 0.0f, 0.0f},
        // The spacing widens the grid lines, not the snap step.
        {0.74f, -0.75f, true, false, 4, 0.5f, -1.0f},
        {0.74f, -0.75f, true, true, 1, 0.74f, -0.75f},
        {0.74f, -0.75f, false, false, 1, 0.74f, -0.75f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fMouseX << "," << c.fMouseY << " snap " << c.bSnap << " raw " << c.bRaw);
        ZelGrid grid;
        grid.SetSpacing(c.nSpacing);
        grid.SetTransSnap(c.bSnap, 0.5f);
        // No map size is set, so pixel (0, 0) lands on the bottom-left corner of the view. Putting
        // that corner at the wanted position feeds exact values in without any scaling.
        grid.SetView(ZelRect(c.fMouseX, c.fMouseY, c.fMouseX + 1, c.fMouseY + 1));
        grid.PixelToWorld(0, 0);
        // The 99s match no expected value, so an output left unwritten fails the comparison.
        float afOut[2] = {99, 99};
        grid.GetSnappedMouse(afOut, c.bRaw);
        EXPECT_FLOAT_EQ(afOut[0], c.fX);
        EXPECT_FLOAT_EQ(afOut[1], c.fY);
    }
}

// Snapping divides by the step, and a step of 0 would turn the position into infinity or NaN. The
// grid has to hand back the unsnapped position even though snapping is on and raw output was not
// asked for.
TEST(ZelGrid, ASnapStepOfZeroLeavesTheMouseAlone)
{
    ZelGrid grid;
    grid.SetTransSnap(true, 0.0f);
    grid.SetView(ZelRect(0.3f, 0.7f, 1, 1));
    grid.PixelToWorld(0, 0);
    float afOut[2] = {};
    grid.GetSnappedMouse(afOut, false);
    EXPECT_FLOAT_EQ(afOut[0], 0.3f);
    EXPECT_FLOAT_EQ(afOut[1], 0.7f);
}

// The line distance is density times spacing here, and it has to be brought up to date by
// whichever setter changes a factor. The test therefore reads it again after each kind of change.
TEST(ZelGrid, DensitySettersKeepTheGridLineDistance)
{
    ZelGrid grid;
    EXPECT_FLOAT_EQ(grid.GetGridDensity(), 1.0f);
    grid.SetDensity(2.0f);
    grid.SetSpacing(3);
    EXPECT_FLOAT_EQ(grid.GetGridDensity(), 6.0f);
    // The units scale multiplies the density, and the factors accumulate.
    grid.SetUnitsScale(0.5f);
    EXPECT_FLOAT_EQ(grid.GetDensity(), 1.0f);
    EXPECT_FLOAT_EQ(grid.GetGridDensity(), 3.0f);
    // The density has now been halved twice, 2 to 1 to 0.5, while GetUnitsScale still answers the
    // last factor, 0.5, and not the product 0.25. The scale can therefore not be used to work back
    // to the first density.
    grid.SetUnitsScale(0.5f);
    EXPECT_FLOAT_EQ(grid.GetDensity(), 0.5f);
    EXPECT_FLOAT_EQ(grid.GetUnitsScale(), 0.5f);
    EXPECT_FLOAT_EQ(grid.GetGridDensity(), 1.5f);
    // The translation snap step is the density.
    grid.SetTransSnap(true, 0.25f);
    bool bOn = false;
    float fStep = 0;
    grid.GetTransSnap(bOn, fStep);
    EXPECT_TRUE(bOn);
    EXPECT_FLOAT_EQ(fStep, 0.25f);
    EXPECT_FLOAT_EQ(grid.GetGridDensity(), 0.75f);
}

TEST(ZelGrid, LimitedAssignmentWidensToTheThresholdOrRefuses)
{
    ZelGrid grid;
    grid.SetZoomThreshold(2.0f);

    ZelRect narrow(5, 5, 5.5f, 6);
    // The argument is changed as well as the view; the caller gets the widened rectangle back in
    // it.
    EXPECT_TRUE(grid.AssignViewLimited(narrow));
    ExpectRect(narrow, 4.248f, 4.498f, 6.252f, 6.502f);
    // No map size: the aspect fit that follows leaves it as it is.
    ExpectRect(grid.GetView(), 4.248f, 4.498f, 6.252f, 6.502f);

    const ZelRect before = grid.GetView();
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    // In turn: no width, left and right swapped, bottom and top swapped, and a NaN edge. Ordered
    // comparisons with NaN are false, so a check written as "refuse if right is below left" would
    // let the last one through.
    const ZelRect refused[] = {ZelRect(5, 5, 5, 6), ZelRect(6, 5, 5, 6), ZelRect(5, 6, 6, 5), ZelRect(fNan, 0, 5, 5)};
    // Each entry is copied because AssignViewLimited writes to its argument and the array is
    // const.
    for (ZelRect rect : refused)
    {
        EXPECT_FALSE(grid.AssignViewLimited(rect));
        EXPECT_EQ(grid.GetView(), before);
    }

    // SetView stores anything unchecked.
    grid.SetView(ZelRect(5, 5, 5.5f, 6));
    ExpectRect(grid.GetView(), 5, 5, 5.5f, 6, 0);
    grid.SetView(ZelRect(5, 5, 5, 6));
    ExpectRect(grid.GetView(), 5, 5, 5, 6, 0);
}

// Aspect means map height over width, 0.5 here. The second rectangle is 10 by 5.5, which does not
// match it either, yet both sides exceed the threshold and it is stored as given.
TEST(ZelGrid, OnlyAWidenedViewIsFittedToTheMapAspect)
{
    ZelGrid grid;
    grid.SetMapSize(200, 100);
    grid.SetZoomThreshold(2.0f);
    ZelRect narrow(5, 5, 5.5f, 6);
    ASSERT_TRUE(grid.AssignViewLimited(narrow));
    // 2.004 high at aspect 0.5 needs 4.008 across.
    ExpectRect(grid.GetView(), 3.246f, 4.498f, 7.254f, 6.502f);

    ZelRect wide(0, 0, 10, 5.5f);
    ASSERT_TRUE(grid.AssignViewLimited(wide));
    ExpectRect(grid.GetView(), 0, 0, 10, 5.5f, 0);
}

// A pan shifts the view against the pixel motion: 10 of 100 pixels in a view 100 wide moves it 10
// to the left. A zoom grows with dy and shrinks with dx, by the same share of each extent on every
// side, so 10 of 100 pixels adds 20 left and right of a view 200 wide and 10 above and below its
// height of 100.
TEST(ZelGrid, PanAndZoomFollowThePixels)
{
    struct Case
    {
        const char* pWhat;
        int nMapW, nMapH;
        ZelRect view;
        bool bZoom;
        int dx, dy;
        ZelRect expected;
    };
    // In the refused zoom the edges would have to pass each other, so the view stays at its old
    // value and is not clamped to a smallest size.
    const Case cases[] = {
        {"pan", 100, 100, ZelRect(-50, -50, 50, 50), false, 10, -20, ZelRect(-60, -30, 40, 70)},
        {"pan wide map", 200, 100, ZelRect(0, 0, 20, 10), false, 20, 10, ZelRect(-2, -1, 18, 9)},
        {"zoom out", 100, 100, ZelRect(-50, -50, 50, 50), true, 0, 10, ZelRect(-60, -60, 60, 60)},
        {"zoom in", 100, 100, ZelRect(-50, -50, 50, 50), true, 10, 0, ZelRect(-40, -40, 40, 40)},
        {"zoom wide map", 200, 100, ZelRect(-100, -50, 100, 50), true, 0, 10, ZelRect(-120, -60, 120, 60)},
        // Zooming through zero size is refused.
        {"zoom too far", 100, 100, ZelRect(-1, -1, 1, 1), true, 0, -100, ZelRect(-1, -1, 1, 1)},
        // Without a map size nothing moves.
        {"pan unsized", 0, 0, ZelRect(-1, -1, 1, 1), false, 5, 5, ZelRect(-1, -1, 1, 1)},
        {"zoom unsized", 0, 0, ZelRect(-1, -1, 1, 1), true, 5, 5, ZelRect(-1, -1, 1, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        ZelGrid grid;
        grid.SetMapSize(c.nMapW, c.nMapH);
        grid.SetView(c.view);
        if (c.bZoom)
            grid.ZoomByPixels(c.dx, c.dy);
        else
            grid.PanByPixels(c.dx, c.dy);
        ExpectRect(grid.GetView(), c.expected.left, c.expected.bottom, c.expected.right, c.expected.top);
    }
}

// ZoomToBox starts afresh: the stacked views are dropped, and the view it replaces stays available
// only through GetViewBeforeZoom.
TEST(ZelGrid, ZoomToBoxFramesWithATenPixelMarginAndClearsTheStack)
{
    ZelGrid grid;
    grid.SetMapSize(200, 100);
    grid.SetView(ZelRect(-100, -50, 100, 50));
    // Puts one entry on the stack, so the 0 at the end shows a real clearing.
    grid.PushZoom(ZelRect(0, 0, 50, 25), 0, 0);
    ASSERT_EQ(grid.GetZoomStackSize(), 1u);

    // Taken after the push, since the view to be remembered is the pushed one and not the one set
    // at the start.
    const ZelRect before = grid.GetView();
    grid.ZoomToBox(ZelRect(0, 0, 10, 10));
    // Margin 10 / 200 * 10 = 0.5, then widened to aspect 0.5 about x = 5.
    ExpectRect(grid.GetView(), -6, -0.5f, 16, 10.5f);
    ExpectRect(grid.GetZoomTarget(), -6, -0.5f, 16, 10.5f);
    EXPECT_EQ(grid.GetViewBeforeZoom(), before);
    EXPECT_EQ(grid.GetZoomStackSize(), 0u);
}

// The margin is ten pixels here too: 10 / 100 * 10 = 1 on each side, so the box 0 to 10 becomes -1
// to 11. In the second push the padding of 20 comes on top of it vertically, giving -21 to 31.
TEST(ZelGrid, PushZoomKeepsTheStackAndPadsVertically)
{
    ZelGrid grid;
    grid.SetMapSize(100, 100);
    const ZelRect start(-50, -50, 50, 50);
    grid.SetView(start);

    grid.PushZoom(ZelRect(0, 0, 10, 10), 0, 1);  // one factor zero: no padding
    ExpectRect(grid.GetView(), -1, -1, 11, 11);
    const ZelRect first = grid.GetView();
    // Padding (100 * 1 / 2 - 10) / 2 = 20, then squared about x = 5.
    grid.PushZoom(ZelRect(0, 0, 10, 10), 1, 2);
    ExpectRect(grid.GetView(), -21, -21, 31, 31);
    EXPECT_EQ(grid.GetZoomStackSize(), 2u);

    // Views come back last in, first out, and exactly as they were stored. Popping an empty stack
    // answers false and leaves the view alone, so callers may pop without asking for the size
    // first.
    EXPECT_TRUE(grid.PopZoom());
    EXPECT_EQ(grid.GetView(), first);
    EXPECT_TRUE(grid.PopZoom());
    EXPECT_EQ(grid.GetView(), start);
    EXPECT_FALSE(grid.PopZoom());
    EXPECT_EQ(grid.GetView(), start);
}

// Fitting only ever grows the side that is too short: 10 by 10 at aspect 0.5 becomes 20 across,
// and the stacked 4 by 1 becomes 2 high about y = 0.5.
TEST(ZelGrid, FitToAspectGrowsTheViewAndTheStackedViews)
{
    ZelGrid grid;
    grid.SetMapSize(200, 100);
    grid.SetView(ZelRect(0, 0, 4, 1));
    grid.BeginDrag(0, 0, ZelGrid::DRAG_ZOOM_BOX);  // stacks (0, 0, 4, 1)
    grid.SetView(ZelRect(0, 0, 10, 10));
    grid.FitToAspect();
    ExpectRect(grid.GetView(), -5, 0, 15, 10);

    // A click-sized zoom box brings the stacked view back, fitted too.
    grid.EndDrag(nullptr);
    ExpectRect(grid.GetView(), 0, -0.5f, 4, 1.5f);

    const float fNan = std::numeric_limits<float>::quiet_NaN();
    // A NaN edge makes the extent meaningless. The fit has to leave such a view as it is, or the
    // NaN would spread to the right edge as well.
    grid.SetView(ZelRect(fNan, 0, 1, 1));
    grid.FitToAspect();
    EXPECT_TRUE(std::isnan(grid.GetView().left));
    EXPECT_EQ(grid.GetView().right, 1.0f);
}

// Unlike FitToAspect, this may also shrink the view: at aspect 0.5 a height of 10 needs 20 across,
// so 30 is cut to 20 about x = 15. A view without height gives no width to derive, hence false and
// no change.
TEST(ZelGrid, FitWidthToAspectKeepsTheHeight)
{
    struct Case
    {
        int nMapW, nMapH;
        ZelRect view;
        bool bValid;
        ZelRect expected;
    };
    const Case cases[] = {
        {200, 100, ZelRect(0, 0, 10, 10), true, ZelRect(-5, 0, 15, 10)},
        {200, 100, ZelRect(0, 0, 30, 10), true, ZelRect(5, 0, 25, 10)},
        // A map without width or height counts as square.
        {0, 0, ZelRect(0, 0, 30, 10), true, ZelRect(10, 0, 20, 10)},
        {100, 0, ZelRect(0, 0, 30, 10), true, ZelRect(10, 0, 20, 10)},
        {100, 100, ZelRect(0, 5, 10, 5), false, ZelRect(0, 5, 10, 5)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nMapW << "x" << c.nMapH);
        ZelGrid grid;
        grid.SetMapSize(c.nMapW, c.nMapH);
        grid.SetView(c.view);
        EXPECT_EQ(grid.FitWidthToAspect(), c.bValid);
        ExpectRect(grid.GetView(), c.expected.left, c.expected.bottom, c.expected.right, c.expected.top);
    }
}

// A 100-pixel map over 100 world units makes one pixel one unit, so pixel p lies at p - 50. Each
// test gets its own grid from the framework.
class ZelGridDrag : public testing::Test
{
protected:
    void SetUp() override
    {
        m_grid.SetMapSize(100, 100);
        m_grid.SetView(ZelRect(-50, -50, 50, 50));
    }

    ZelGrid m_grid;
};

// Only the width decides between click and box; this one is 70 pixels high and still counts as a
// click. The stack must return to the one entry it had, which shows that just the view pushed by
// BeginDrag was taken off.
TEST_F(ZelGridDrag, AZoomBoxUnderTenPixelsRestoresTheViewAndTheStack)
{
    m_grid.PushZoom(ZelRect(-20, -20, 20, 20), 0, 0);
    const ZelRect before = m_grid.GetView();
    ASSERT_EQ(m_grid.GetZoomStackSize(), 1u);

    m_grid.BeginDrag(10, 10, ZelGrid::DRAG_ZOOM_BOX);
    EXPECT_EQ(m_grid.GetZoomStackSize(), 2u);
    m_grid.SetDragPosition(19, 80);  // 9 pixels across, however high
    m_grid.EndDrag(nullptr);

    EXPECT_EQ(m_grid.GetView(), before);
    EXPECT_EQ(m_grid.GetZoomStackSize(), 1u);
    EXPECT_EQ(m_grid.GetDragMode(), ZelGrid::DRAG_NONE);
}

// Exactly ten pixels across is enough. The box is 10 by 20 units, so the width is doubled to match
// the square map, and unlike ZoomToBox no margin is added.
TEST_F(ZelGridDrag, AWiderZoomBoxZoomsToItAtTheMapAspect)
{
    const ZelRect before = m_grid.GetView();
    m_grid.BeginDrag(10, 10, ZelGrid::DRAG_ZOOM_BOX);
    m_grid.SetDragPosition(20, 30);
    m_grid.EndDrag(nullptr);

    // Pixels 10..20 x 10..30 are (-40, -40, -30, -20), squared about x = -35.
    ExpectRect(m_grid.GetView(), -45, -40, -25, -20);
    EXPECT_EQ(m_grid.GetZoomTarget(), m_grid.GetView());
    EXPECT_EQ(m_grid.GetViewBeforeZoom(), before);
    EXPECT_EQ(m_grid.GetDragMode(), ZelGrid::DRAG_NONE);
    // The view pushed when the drag began is the way back.
    EXPECT_TRUE(m_grid.PopZoom());
    EXPECT_EQ(m_grid.GetView(), before);
}

// The drag runs left and up, yet the rectangle comes back with its edges in order. A selection
// drag also leaves view and stack alone, where a zoom box would have pushed a view.
TEST_F(ZelGridDrag, ASelectionBoxGivesItsWorldRectangleAndTheCrossingFlag)
{
    m_grid.SetMapSize(200, 100);
    m_grid.SetView(ZelRect(0, 0, 200, 100));  // one world unit per pixel
    m_grid.BeginDrag(100, 50, ZelGrid::DRAG_SELECTION_BOX);
    m_grid.SetDragPosition(40, 80);
    ZelRect out;
    EXPECT_TRUE(m_grid.EndDrag(&out));
    ExpectRect(out, 40, 50, 100, 80);
    EXPECT_EQ(m_grid.GetDragMode(), ZelGrid::DRAG_NONE);
    EXPECT_EQ(m_grid.GetView(), ZelRect(0, 0, 200, 100));
    EXPECT_EQ(m_grid.GetZoomStackSize(), 0u);

    struct Case
    {
        int ax, ay, cx, cy;
        bool bCrossing;
    };
    // The flag is false just for the drag that goes right and down; a single reversed direction is
    // enough to set it.
    const Case cases[] = {
        {10, 50, 40, 20, false},  // rightwards and downwards
        {10, 20, 40, 50, true},   // upwards
        {40, 50, 10, 20, true},   // leftwards
        {10, 50, 10, 20, true},   // no x motion counts as leftwards
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay << " -> " << c.cx << "," << c.cy);
        m_grid.BeginDrag(c.ax, c.ay, ZelGrid::DRAG_SELECTION_BOX);
        m_grid.SetDragPosition(c.cx, c.cy);
        EXPECT_EQ(m_grid.EndDrag(nullptr), c.bCrossing);
    }
}

// The drag goes right and down, so the answer is false. The output rectangle stays untouched and
// the mode stays 3, since EndDrag resets it only for the two box modes tested above.
TEST_F(ZelGridDrag, OtherModesOnlyAnswerTheCrossingFlag)
{
    const ZelRect before = m_grid.GetView();
    m_grid.BeginDrag(10, 10, 3);
    m_grid.SetDragPosition(60, 5);
    ZelRect out(1, 2, 3, 4);
    EXPECT_FALSE(m_grid.EndDrag(&out));
    EXPECT_EQ(out, ZelRect(1, 2, 3, 4));
    EXPECT_EQ(m_grid.GetDragMode(), 3);
    EXPECT_EQ(m_grid.GetView(), before);
}
