// What the viewport grid hands its renderer: projection, axes, grid lines,
// points, crosses and the drag overlay.

#include "ZelGrid.h"
#include "ZelGridRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Keeps a copy of every drawing it receives, so a test can examine them after the grid's call has
// returned.
class RecordingGridRenderer : public ZelGridRenderer
{
public:
    void DrawGrid(const GridDrawing& drawing) override { m_vGrids.push_back(drawing); }
    void DrawOverlay(const OverlayDrawing& drawing) override { m_vOverlays.push_back(drawing); }

    std::vector<GridDrawing> m_vGrids;
    std::vector<OverlayDrawing> m_vOverlays;
};

// x positions of the vertical lines (x0 == x1) and y positions of the
// horizontal ones (y0 == y1), in drawing order.
void SplitLines(const std::vector<float>& v, std::vector<float>& vXs, std::vector<float>& vYs)
{
    // Each line takes four floats, x0 y0 x1 y1. The i + 3 bound keeps the reads inside the vector
    // if its size is not a multiple of four.
    for (size_t i = 0; i + 3 < v.size(); i += 4)
    {
        if (v[i] == v[i + 2])
            vXs.push_back(v[i]);
        else if (v[i + 1] == v[i + 3])
            vYs.push_back(v[i + 1]);
    }
}

class ZelGridDrawing : public testing::Test
{
protected:
    void SetUp() override { ZelGridRenderer::Install(&m_renderer); }
    // The renderer is a member of the fixture, so it must be uninstalled before the fixture is
    // destroyed.
    void TearDown() override { ZelGridRenderer::Install(nullptr); }

    // Valid only after at least one grid drawing has been recorded, because back() on an empty
    // vector is undefined.
    const ZelGridRenderer::GridDrawing& Last() const { return m_renderer.m_vGrids.back(); }

    RecordingGridRenderer m_renderer;
    ZelGrid m_grid;
};
}

TEST_F(ZelGridDrawing, PlanarGridLoadsItsProjectionAndPlacesTheLines)
{
    m_grid.SetMapSize(100, 100);
    m_grid.SetView(ZelRect(-3.5f, -3.5f, 3.5f, 3.5f));
    m_grid.SetClipPlanes(-7, 9);
    m_grid.SetGridColor(ZelRgba(0.1f, 0.2f, 0.3f, 0.4f));
    m_grid.DrawGrid();
    ASSERT_EQ(m_renderer.m_vGrids.size(), 1u);
    const ZelGridRenderer::GridDrawing& d = Last();
    EXPECT_TRUE(d.m_bPlanar);
    // The order is left, right, bottom, top and then the two clip planes, while ZelRect takes
    // left, bottom, right, top. The symmetric view would not reveal a swap of x and y, but it does
    // fix the signs.
    const float afOrtho[6] = {-3.5f, 3.5f, -3.5f, 3.5f, -7, 9};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.m_afOrtho[i], afOrtho[i]);
    EXPECT_EQ(d.m_color.b, 0.3f);
    EXPECT_EQ(d.m_color.a, 0.4f);

    // Two lines of four floats: the x axis first, from the left edge to the right, then the y axis
    // from bottom to top.
    const std::vector<float> vAxes = {-3.5f, 0, 3.5f, 0, 0, -3.5f, 0, 3.5f};
    EXPECT_EQ(d.m_vAxisLines, vAxes);
    std::vector<float> vXs;
    std::vector<float> vYs;
    SplitLines(d.m_vGridLines, vXs, vYs);
    const std::vector<float> vExpected = {-3, -2, -1, 0, 1, 2, 3};
    EXPECT_EQ(vXs, vExpected);
    EXPECT_EQ(vYs, vExpected);
    EXPECT_TRUE(d.m_vPoints.empty());
}

TEST_F(ZelGridDrawing, LinesStartAfterTheLowerEdgeAndStopAtTheUpperEdge)
{
    struct Case
    {
        float fLow, fHigh, fSpacing;
        std::vector<float> vLines;
    };
    // A line exactly on the upper edge is drawn. On the lower edge it depends on the sign: -4 with
    // spacing 2 starts at -4, but 2 with spacing 1 starts at 3. Off a line, 2.5 with spacing 2
    // starts at the next multiple, 4.
    const std::vector<Case> cases = {
        {-3.5f, 3.5f, 1, {-3, -2, -1, 0, 1, 2, 3}},
        {2, 6, 1, {3, 4, 5, 6}},  // a non-negative edge on a line starts one on
        {-4, 4, 2, {-4, -2, 0, 2, 4}},
        {2.5f, 6.5f, 2, {4, 6}},
        {-7, -2.5f, 2, {-6, -4}},
    };
    m_grid.SetMapSize(100, 100);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fLow << ".." << c.fHigh << " by " << c.fSpacing);
        m_grid.SetDensity(c.fSpacing);
        m_grid.SetView(ZelRect(c.fLow, c.fLow, c.fHigh, c.fHigh));
        m_grid.DrawGridInView();
        std::vector<float> vXs;
        std::vector<float> vYs;
        SplitLines(Last().m_vGridLines, vXs, vYs);
        EXPECT_EQ(vXs, c.vLines);
        EXPECT_EQ(vYs, c.vLines);
    }
}

TEST_F(ZelGridDrawing, PlanarGridLinesNeedMoreThanFourPixelsBetweenThem)
{
    struct Case
    {
        int nMapWidth;
        int nSpacing;
        bool bLines;
    };
    // The view is 400 wide: 4 world units per pixel on a 100-pixel map.
    const Case cases[] = {{100, 17, true}, {100, 16, false}, {100, 1, false}, {0, 17, false}};
    // Spacing 17 is 17 / 4 = 4.25 pixels and passes, while 16 is exactly 4 and does not, so the
    // limit is strict. A map of width 0 has no pixel scale and gets no lines either.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "map " << c.nMapWidth << " spacing " << c.nSpacing);
        m_grid.SetMapSize(c.nMapWidth, 100);
        m_grid.SetView(ZelRect(-200, -200, 200, 200));
        m_grid.SetSpacing(c.nSpacing);
        m_grid.DrawGrid();
        EXPECT_EQ(!Last().m_vGridLines.empty(), c.bLines);
        EXPECT_EQ(Last().m_vAxisLines.size(), 8u);  // the axes regardless
    }
}

TEST_F(ZelGridDrawing, PointsAndCrossesSitAtEveryCrossing)
{
    m_grid.SetMapSize(100, 100);
    m_grid.SetView(ZelRect(0.5f, 0.5f, 3.5f, 2.5f));  // lines at x 1..3, y 1..2
    m_grid.SetGridType(ZelGrid::GRID_POINTS);
    m_grid.DrawGrid();
    // The points run column by column: x = 1 with y = 1 and 2, then x = 2, then x = 3.
    const std::vector<float> vPoints = {1, 1, 1, 2, 2, 1, 2, 2, 3, 1, 3, 2};
    EXPECT_EQ(Last().m_vPoints, vPoints);
    EXPECT_TRUE(Last().m_vGridLines.empty());

    m_grid.SetDensity(2.0f);
    m_grid.SetView(ZelRect(1, 1, 3.5f, 3));  // one crossing, at (2, 2)
    m_grid.SetGridType(ZelGrid::GRID_CROSSES);
    m_grid.DrawGrid();
    // A cross is stored as two grid lines, the horizontal one first, each reaching 0.2 to both
    // sides of (2, 2). The ends are computed, so they are compared with a float tolerance rather
    // than exactly.
    const std::vector<float> vCross = {1.8f, 2, 2.2f, 2, 2, 1.8f, 2, 2.2f};
    ASSERT_EQ(Last().m_vGridLines.size(), vCross.size());
    for (size_t i = 0; i < vCross.size(); ++i)
        EXPECT_FLOAT_EQ(Last().m_vGridLines[i], vCross[i]);
    EXPECT_TRUE(Last().m_vPoints.empty());
}

TEST_F(ZelGridDrawing, AxesAppearOnlyWhereTheyCrossTheView)
{
    m_grid.SetMapSize(100, 100);
    // The x axis (y = 0) crosses this view; the y axis (x = 0) does not.
    m_grid.SetView(ZelRect(1, -5, 9, 5));
    m_grid.DrawGrid();
    // The axis is cut to the view, running from its left edge at 1 to its right edge at 9.
    const std::vector<float> vXAxis = {1, 0, 9, 0};
    EXPECT_EQ(Last().m_vAxisLines, vXAxis);
    // Inside a caller's projection the axes need the origin in view.
    m_grid.DrawGridInView();
    EXPECT_FALSE(Last().m_bPlanar);
    // The origin is outside x 1..9, so both axes are dropped here, even the x axis that DrawGrid
    // has just drawn for the same view.
    EXPECT_TRUE(Last().m_vAxisLines.empty());
    EXPECT_FALSE(Last().m_vGridLines.empty());

    m_grid.SetView(ZelRect(-5, 1, 5, 9));
    m_grid.DrawGrid();
    const std::vector<float> vYAxis = {0, 1, 0, 9};
    EXPECT_EQ(Last().m_vAxisLines, vYAxis);
}

TEST_F(ZelGridDrawing, NothingIsDrawnWhenRenderingIsOffOrTheSpacingIsNotPositive)
{
    m_grid.SetMapSize(100, 100);
    m_grid.SetView(ZelRect(-5, -5, 5, 5));
    m_grid.SetRenderingEnabled(false);
    // With rendering off a drawing is still handed over, with its projection filled in and its
    // line lists empty.
    m_grid.DrawGrid();
    // The projection is still loaded for the view's own drawing.
    EXPECT_EQ(Last().m_afOrtho[1], 5.0f);
    EXPECT_TRUE(Last().m_vAxisLines.empty());
    EXPECT_TRUE(Last().m_vGridLines.empty());
    m_grid.DrawGridInView();
    EXPECT_TRUE(Last().m_vAxisLines.empty());
    EXPECT_TRUE(Last().m_vGridLines.empty());

    m_grid.SetRenderingEnabled(true);
    // A step of zero or less would never reach the upper edge, so it has to be refused for each
    // grid type and in both drawing calls. The axes do not depend on the spacing and stay.
    for (float fDensity : {0.0f, -1.0f})
    {
        m_grid.SetDensity(fDensity);
        for (int nType : {ZelGrid::GRID_LINES, ZelGrid::GRID_POINTS, ZelGrid::GRID_CROSSES})
        {
            m_grid.SetGridType(nType);
            m_grid.DrawGrid();
            EXPECT_TRUE(Last().m_vGridLines.empty());
            EXPECT_TRUE(Last().m_vPoints.empty());
            m_grid.DrawGridInView();
            EXPECT_TRUE(Last().m_vGridLines.empty());
            EXPECT_TRUE(Last().m_vPoints.empty());
            EXPECT_FALSE(Last().m_vAxisLines.empty());
        }
    }
}

TEST_F(ZelGridDrawing, DenseOrFarAwayGridsStayBounded)
{
    // Ten million lines would be a solid fill: none are built.
    m_grid.SetView(ZelRect(-1e7f, -1e7f, 1e7f, 1e7f));
    m_grid.SetGridType(ZelGrid::GRID_POINTS);
    m_grid.DrawGridInView();
    EXPECT_TRUE(Last().m_vPoints.empty());
    // The limit applies to the grid only; both axes still arrive as two lines of four floats.
    EXPECT_EQ(Last().m_vAxisLines.size(), 8u);

    // Far from the origin a unit step is below float resolution; the lines
    // are still counted by index and the drawing ends.
    m_grid.SetGridType(ZelGrid::GRID_LINES);
    // Near 3e8 neighbouring floats are 32 apart, so adding 1 to a running position would leave it
    // unchanged and never reach the edge. Counting by index still gives 64 lines in each
    // direction, 128 in all.
    m_grid.SetView(ZelRect(3e8f, 0, 3e8f + 64, 64));
    m_grid.DrawGridInView();
    EXPECT_EQ(Last().m_vGridLines.size(), 128u * 4u);
}

TEST_F(ZelGridDrawing, DragOverlayByMode)
{
    m_grid.SetMapSize(200, 100);
    m_grid.DrawDragOverlay(false);
    EXPECT_TRUE(m_renderer.m_vOverlays.empty());  // no drag

    struct Case
    {
        int nMode;
        int ax, ay, cx, cy;
        bool bStippleSetting;
        size_t nOutlines;
        ZelRgba last;
        bool bStipple;
    };
    const ZelRgba red(1, 0, 0, 1), yellow(1, 1, 0, 1), white(1, 1, 1, 1);
    // Only a selection box can be stippled, and only with the setting on and a drag that goes left
    // or up. From (10, 50) to (40, 20) it goes right and down, so the line is solid; from (40, 50)
    // to (10, 20) it goes left, so it is stippled.
    const Case cases[] = {
        {ZelGrid::DRAG_ZOOM_BOX, 10, 50, 40, 20, true, 1, red, false},
        {ZelGrid::DRAG_ZOOM_BOX, 40, 20, 10, 50, true, 1, red, false},
        {ZelGrid::DRAG_SELECTION_BOX, 10, 50, 40, 20, true, 2, yellow, false},
        {ZelGrid::DRAG_SELECTION_BOX, 40, 50, 10, 20, true, 2, yellow, true},  // leftwards
        {ZelGrid::DRAG_SELECTION_BOX, 10, 20, 40, 50, true, 2, yellow, true},  // upwards
        {ZelGrid::DRAG_SELECTION_BOX, 40, 50, 10, 20, false, 2, yellow, false},
        {3, 40, 50, 10, 20, true, 1, white, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.nMode << " " << c.ax << "," << c.ay << " -> " << c.cx << ","
                                        << c.cy);
        m_renderer.m_vOverlays.clear();
        m_grid.SetCrossingStipple(c.bStippleSetting);
        m_grid.BeginDrag(c.ax, c.ay, c.nMode);
        m_grid.SetDragPosition(c.cx, c.cy);
        m_grid.DrawDragOverlay(false);
        ASSERT_EQ(m_renderer.m_vOverlays.size(), 1u);
        const ZelGridRenderer::OverlayDrawing& o = m_renderer.m_vOverlays[0];
        EXPECT_EQ(o.m_nMapWidth, 200);
        EXPECT_EQ(o.m_nMapHeight, 100);
        EXPECT_FALSE(o.m_bPicking);
        // The corners keep the order start, then current position, and are not sorted into minimum
        // and maximum.
        const float afCorners[4] = {float(c.ax), float(c.ay), float(c.cx), float(c.cy)};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(o.m_afCorners[i], afCorners[i]);
        ASSERT_EQ(o.m_vOutlines.size(), c.nOutlines);
        if (c.nOutlines == 2)
        {
            // A selection box has a wide, half-transparent outline first, so the thin yellow line
            // after it is drawn on top.
            EXPECT_EQ(o.m_vOutlines[0].m_fWidth, 2.0f);
            EXPECT_EQ(o.m_vOutlines[0].m_color.r, 0.0f);
            EXPECT_EQ(o.m_vOutlines[0].m_color.a, 0.5f);
            EXPECT_FALSE(o.m_vOutlines[0].m_bStipple);
        }
        // The last outline carries the mode's own colour. For modes with a single outline it is
        // also the first.
        const auto& last = o.m_vOutlines.back();
        EXPECT_EQ(last.m_fWidth, 1.0f);
        EXPECT_EQ(last.m_color.r, c.last.r);
        EXPECT_EQ(last.m_color.g, c.last.g);
        EXPECT_EQ(last.m_color.b, c.last.b);
        EXPECT_EQ(last.m_bStipple, c.bStipple);
        m_grid.SetDragMode(ZelGrid::DRAG_NONE);
    }
}

TEST_F(ZelGridDrawing, PickingOverlaySetsOnlyTheColourIndex)
{
    m_grid.SetMapSize(200, 100);
    m_grid.BeginDrag(10, 10, ZelGrid::DRAG_SELECTION_BOX);
    m_grid.SetDragPosition(50, 60);
    m_grid.DrawDragOverlay(true);
    ASSERT_EQ(m_renderer.m_vOverlays.size(), 1u);
    EXPECT_TRUE(m_renderer.m_vOverlays[0].m_bPicking);
    // Picking hands over a colour index in place of outlines, so the list of outlines stays empty.
    EXPECT_EQ(m_renderer.m_vOverlays[0].m_nColorIndex, 2);
    EXPECT_TRUE(m_renderer.m_vOverlays[0].m_vOutlines.empty());

    // Without a map there is no pixel space to draw in.
    m_grid.SetMapSize(0, 0);
    m_grid.DrawDragOverlay(false);
    // The drag is still active, so the count staying at 1 is due to the empty map size alone.
    EXPECT_EQ(m_renderer.m_vOverlays.size(), 1u);
}

// Does not use the fixture, whose SetUp would install a renderer.
TEST(ZelGridWithoutRenderer, DrawingDoesNothing)
{
    ZelGridRenderer::Install(nullptr);
    ZelGrid grid;
    grid.SetMapSize(10, 10);
    grid.BeginDrag(1, 1, ZelGrid::DRAG_ZOOM_BOX);
    grid.DrawGrid();
    grid.DrawGridInView();
    grid.DrawDragOverlay(false);
    EXPECT_EQ(ZelGridRenderer::Get(), nullptr);
    EXPECT_EQ(grid.GetDragMode(), ZelGrid::DRAG_ZOOM_BOX) << "drawing leaves the drag alone";

    // The missing renderer was the only thing in the way: the same calls
    // reach one once it is installed.
    RecordingGridRenderer renderer;
    ZelGridRenderer::Install(&renderer);
    grid.DrawGrid();
    grid.DrawGridInView();
    grid.DrawDragOverlay(false);
    // The renderer is a local object, so it is uninstalled before it goes out of scope.
    ZelGridRenderer::Install(nullptr);
    // DrawGrid and DrawGridInView each hand over one drawing. The earlier calls made without a
    // renderer were not kept for later.
    EXPECT_EQ(renderer.m_vGrids.size(), 2u);
    EXPECT_EQ(renderer.m_vOverlays.size(), 1u);
}
