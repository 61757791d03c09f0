/*
 * Tests how a window is divided into up to four viewports, how pointer positions map to them, and
 * how the split bars are hit and dragged. Layout, current slot, split fractions and drag state all
 * live in one CViewportLayout, so the order of calls matters: SetCurrentSlot comes before
 * ConvertToSlot, and HitTestSplitter before DragSplitter. Most tests start from an 800 x 600
 * window split in the middle, which puts the bars at x = 400 and y = 300. Rectangles are x, y,
 * width, height, with y counted upwards.
 */
#include "view/ViewportLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
using Rect = std::array<int32_t, 4>;

struct Placed
{
    int m_nSlot;
    Rect m_rect;
};

CViewportLayout LayoutOf(int nLayout, uint32_t uiWidth = 800, uint32_t uiHeight = 600)
{
    CViewportLayout layout;
    layout.SetSize(uiWidth, uiHeight);
    // A new layout already shows a single viewport, so that case is left in its initial state.
    if (nLayout != CViewportLayout::LO_SINGLE)
        layout.SetLayout(nLayout);
    return layout;
}

std::vector<Placed> ViewportsOf(const CViewportLayout& layout)
{
    CViewportLayout::Viewport aViewports[CViewportLayout::SLOT_COUNT];
    // Only the first nCount entries are read; the array has room for every slot, whichever layout
    // is active.
    const int nCount = layout.GetViewports(aViewports);
    std::vector<Placed> placed;
    for (int i = 0; i < nCount; ++i)
    {
        const int32_t* r = aViewports[i].m_aiRect;
        placed.push_back({aViewports[i].m_nSlot, {r[0], r[1], r[2], r[3]}});
    }
    return placed;
}
} // namespace

TEST(ViewportLayoutTest, RectanglesOfTheFourLayoutsInDrawingOrder)
{
    using L = CViewportLayout;
    const struct
    {
        int m_nLayout;
        std::vector<Placed> m_expected;
    } aCases[] = {
        {L::LO_SINGLE, {{L::PT_UPPER_RIGHT, {0, 0, 800, 600}}}},
        {L::LO_FOUR,
         {{L::PT_UPPER_RIGHT, {403, 303, 397, 297}},
          {L::PT_UPPER_LEFT, {0, 303, 397, 297}},
          {L::PT_LOWER_LEFT, {0, 0, 397, 297}},
          {L::PT_LOWER_RIGHT, {403, 0, 397, 297}}}},
        {L::LO_TWO_HORIZONTAL, {{L::PT_UPPER_RIGHT, {0, 303, 800, 297}}, {L::PT_LOWER_RIGHT, {0, 0, 800, 297}}}},
        {L::LO_TWO_VERTICAL, {{L::PT_UPPER_RIGHT, {403, 0, 397, 600}}, {L::PT_UPPER_LEFT, {0, 0, 397, 600}}}},
    };
    for (const auto& c : aCases)
    {
        const std::vector<Placed> actual = ViewportsOf(LayoutOf(c.m_nLayout));
        // Fatal on purpose: with differing counts the loop below could index past the end of the
        // expected list.
        ASSERT_EQ(actual.size(), c.m_expected.size()) << "layout " << c.m_nLayout;
        for (size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_EQ(actual[i].m_nSlot, c.m_expected[i].m_nSlot) << "layout " << c.m_nLayout << " #" << i;
            EXPECT_EQ(actual[i].m_rect, c.m_expected[i].m_rect) << "layout " << c.m_nLayout << " #" << i;
        }
    }
}

TEST(ViewportLayoutTest, NarrowWindowsDrawNoSplitViewports)
{
    // A side of 10 pixels is too small for these split layouts and 11 is enough, while a single
    // viewport is drawn at 10 x 10 as well.
    EXPECT_TRUE(ViewportsOf(LayoutOf(CViewportLayout::LO_FOUR, 10, 500)).empty());
    EXPECT_TRUE(ViewportsOf(LayoutOf(CViewportLayout::LO_TWO_HORIZONTAL, 500, 10)).empty());
    EXPECT_EQ(ViewportsOf(LayoutOf(CViewportLayout::LO_FOUR, 11, 11)).size(), 4u);
    EXPECT_EQ(ViewportsOf(LayoutOf(CViewportLayout::LO_SINGLE, 10, 10)).size(), 1u);
}

TEST(ViewportLayoutTest, PointerOnTheSplitLinesBelongsToTheSlotOnItsSide)
{
    CViewportLayout layout = LayoutOf(CViewportLayout::LO_FOUR);
    // Starts as true so that the false expected below must have been written by DetermineSlot.
    bool bDefault = true;
    EXPECT_EQ(layout.DetermineSlot(400, 300, bDefault), CViewportLayout::PT_UPPER_RIGHT);
    EXPECT_FALSE(bDefault);
    layout.SetCurrentSlot(CViewportLayout::PT_UPPER_RIGHT);
    int x = 400;
    int y = 300;
    // Null means success. The pixel belongs to the upper right slot, whose viewport begins only at
    // 403 and 303, so the local position is 400 - 403 = -3 and 300 - 303 = -3.
    EXPECT_EQ(layout.ConvertToSlot(x, y), nullptr);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, -3);

    EXPECT_EQ(layout.DetermineSlot(399, 299, bDefault), CViewportLayout::PT_LOWER_LEFT);
    layout.SetCurrentSlot(CViewportLayout::PT_LOWER_LEFT);
    x = 399;
    y = 299;
    // The lower left viewport begins at 0, so nothing is subtracted, and 399 lies past its width
    // of 397.
    EXPECT_EQ(layout.ConvertToSlot(x, y), nullptr);
    EXPECT_EQ(x, 399);
    EXPECT_EQ(y, 299);

    EXPECT_EQ(layout.DetermineSlot(10, 500, bDefault), CViewportLayout::PT_UPPER_LEFT);
    EXPECT_EQ(layout.DetermineSlot(700, 10, bDefault), CViewportLayout::PT_LOWER_RIGHT);
}

TEST(ViewportLayoutTest, SlotsTheLayoutDoesNotShowAndUnknownLayoutsAreReported)
{
    CViewportLayout layout = LayoutOf(CViewportLayout::LO_TWO_HORIZONTAL);
    // The stacked layout shows only the two right-hand slots, so converting for the upper left one
    // returns a message and leaves x and y alone.
    layout.SetCurrentSlot(CViewportLayout::PT_UPPER_LEFT);
    int x = 5;
    int y = 6;
    const char* pError = layout.ConvertToSlot(x, y);
    ASSERT_NE(pError, nullptr);
    EXPECT_STREQ(pError, "Default reached in ConvertMouseToProjectionCoordinates( ) (LO_TWO_HORIZONTAL)\n");
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);

    // SetLayout takes the unknown number as it is. Pointer lookups then fall back to the upper
    // right slot and report that through the flag, and nothing is drawn.
    layout.SetLayout(7);
    bool bDefault = false;
    EXPECT_EQ(layout.DetermineSlot(1, 1, bDefault), CViewportLayout::PT_UPPER_RIGHT);
    EXPECT_TRUE(bDefault);
    EXPECT_STREQ(layout.ConvertToSlot(x, y), "Default reached in ConvertMouseToProjectionCoordinates( )\n");
    EXPECT_TRUE(ViewportsOf(layout).empty());
}

TEST(ViewportLayoutTest, SplitterHitsSetTheDragStateUnlessPeeking)
{
    using L = CViewportLayout;
    const struct
    {
        int m_nLayout;
        int m_nX;
        int m_nY;
        L::SplitterHit m_eHit;
        int m_eDrag;
    } aCases[] = {
        {L::LO_FOUR, 400, 300, L::HIT_CROSSING, L::DRAG_BOTH},
        {L::LO_FOUR, 398, 100, L::HIT_VERTICAL, L::DRAG_VERTICAL},
        {L::LO_FOUR, 100, 302, L::HIT_HORIZONTAL, L::DRAG_HORIZONTAL},
        // The horizontal bar's lower bound is open.
        {L::LO_FOUR, 100, 298, L::HIT_NONE, L::DRAG_MISSED},
        {L::LO_TWO_HORIZONTAL, 400, 300, L::HIT_HORIZONTAL, L::DRAG_HORIZONTAL},
        {L::LO_TWO_VERTICAL, 400, 300, L::HIT_VERTICAL, L::DRAG_VERTICAL},
        {L::LO_TWO_VERTICAL, 100, 300, L::HIT_NONE, L::DRAG_MISSED},
        {L::LO_SINGLE, 400, 300, L::HIT_NONE, L::DRAG_IDLE},
    };
    for (const auto& c : aCases)
    {
        // A new layout for each case, so the drag state left by the previous hit test cannot carry
        // over.
        CViewportLayout layout = LayoutOf(c.m_nLayout);
        // With the last argument true the call only looks: it returns the hit but leaves the drag
        // state idle.
        EXPECT_EQ(layout.HitTestSplitter(c.m_nX, c.m_nY, true), c.m_eHit) << c.m_nLayout << " " << c.m_nX;
        EXPECT_EQ(layout.GetSplitterDrag(), L::DRAG_IDLE);
        EXPECT_EQ(layout.HitTestSplitter(c.m_nX, c.m_nY, false), c.m_eHit);
        // A click beside the bars is recorded as missed, which is distinct from idle. A single
        // viewport has no bars and stays idle.
        EXPECT_EQ(layout.GetSplitterDrag(), c.m_eDrag) << c.m_nLayout << " " << c.m_nX << ", " << c.m_nY;
    }
}

TEST(ViewportLayoutTest, SplitterDragsStayWithinTheWindow)
{
    CViewportLayout layout = LayoutOf(CViewportLayout::LO_FOUR);
    layout.HitTestSplitter(400, 300, false);
    // Pixel distances become fractions of the window: 80 / 800 adds 0.1 to x and -60 / 600 takes
    // 0.1 from y.
    layout.DragSplitter(80.0f, -60.0f);
    EXPECT_FLOAT_EQ(layout.GetSplitX(), 0.6f);
    EXPECT_FLOAT_EQ(layout.GetSplitY(), 0.4f);
    EXPECT_TRUE(layout.HasSplitterMoved());
    layout.DragSplitter(5000.0f, -5000.0f);
    // The fractions are held between 0.1 and 0.9, so no drag can push a bar to the window's edge.
    EXPECT_FLOAT_EQ(layout.GetSplitX(), 0.9f);
    EXPECT_FLOAT_EQ(layout.GetSplitY(), 0.1f);

    layout.EndSplitterDrag();
    EXPECT_FALSE(layout.IsDraggingSplitter());
    EXPECT_FALSE(layout.HasSplitterMoved());
    // The vertical bar alone moves only across.
    layout.HitTestSplitter(720, 500, false);
    layout.DragSplitter(-5000.0f, 5000.0f);
    EXPECT_FLOAT_EQ(layout.GetSplitX(), 0.1f);
    EXPECT_FLOAT_EQ(layout.GetSplitY(), 0.1f);
}

TEST(ViewportLayoutTest, LayoutChangesRememberTheLayoutToReturnTo)
{
    CViewportLayout layout;
    layout.SetCurrentSlot(CViewportLayout::PT_LOWER_LEFT);
    layout.SetLayout(CViewportLayout::LO_SINGLE);
    layout.SetLayout(CViewportLayout::LO_SINGLE);
    // Selecting the layout already in use does not overwrite the one to return to; otherwise this
    // would be LO_SINGLE.
    EXPECT_EQ(layout.GetPreviousLayout(), CViewportLayout::LO_FOUR);
    // The single viewport takes over the slot that was current when the layout was chosen.
    EXPECT_EQ(layout.GetSingleSlot(), CViewportLayout::PT_LOWER_LEFT);
    EXPECT_TRUE(layout.HasLayoutChanged());

    layout.SetLayout(CViewportLayout::LO_FOUR);
    // Switching to a split layout makes the upper right slot current again.
    EXPECT_EQ(layout.GetCurrentSlot(), CViewportLayout::PT_UPPER_RIGHT);
    layout.SetLayout(CViewportLayout::LO_FOUR);
    EXPECT_EQ(layout.GetPreviousLayout(), CViewportLayout::LO_SINGLE);
    layout.SetCurrentSlot(CViewportLayout::PT_LOWER_RIGHT);
    layout.SetLayout(CViewportLayout::LO_TWO_VERTICAL);
    EXPECT_EQ(layout.GetCurrentSlot(), CViewportLayout::PT_UPPER_RIGHT);

    // The middle double-click maximises the slot and comes back.
    layout.ToggleMaximised(CViewportLayout::PT_UPPER_LEFT);
    EXPECT_EQ(layout.GetLayout(), CViewportLayout::LO_SINGLE);
    EXPECT_EQ(layout.GetSingleSlot(), CViewportLayout::PT_UPPER_LEFT);
    EXPECT_EQ(layout.GetPreviousLayout(), CViewportLayout::LO_TWO_VERTICAL);
    layout.ToggleMaximised(CViewportLayout::PT_UPPER_LEFT);
    EXPECT_EQ(layout.GetLayout(), CViewportLayout::LO_TWO_VERTICAL);
}

TEST(ViewportLayoutTest, HorizontalSplitYFollowsTheLayout)
{
    CViewportLayout layout = LayoutOf(CViewportLayout::LO_FOUR, 800, 601);
    layout.SetSplits(0.3f, 0.3f);
    // 601 * 0.3 = 180.3 is cut to a whole pixel here.
    EXPECT_FLOAT_EQ(layout.GetHorizontalSplitY(), 180.0f);
    layout.SetLayout(CViewportLayout::LO_TWO_VERTICAL);
    // Without a horizontal bar the result is half the height, 601 / 2, unrounded and independent
    // of the 0.3 split.
    EXPECT_FLOAT_EQ(layout.GetHorizontalSplitY(), 300.5f);
}
