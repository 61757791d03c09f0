/*
 * Divides a window into one, two or four viewports and keeps track of the current slot, the
 * splitters and the layout to return to. Splits are stored as fractions of the window, so they
 * survive a resize; SplitX and SplitY turn them into pixels for drawing, hit tests and coordinate
 * conversion alike. Y grows upwards: the upper viewports have the larger values. A splitter drag
 * runs from HitTestSplitter, which records what was grabbed, through DragSplitter to
 * EndSplitterDrag.
 */
#include "view/ViewportLayout.h"

#include <algorithm>

namespace
{
// Multi-viewport layouts need more than this many pixels each way.
constexpr uint32_t MIN_SPLIT_SIZE = 10;
// Keeps each side of a splitter at a tenth of the window or more, before the splitter's own width
// is taken off.
constexpr float MIN_SPLIT = 0.1f;
constexpr float MAX_SPLIT = 0.9f;

void SetRect(CViewportLayout::Viewport& viewport, int nSlot, int nX, int nY, int nWidth, int nHeight)
{
    viewport.m_nSlot = nSlot;
    viewport.m_aiRect[0] = nX;
    viewport.m_aiRect[1] = nY;
    viewport.m_aiRect[2] = nWidth;
    viewport.m_aiRect[3] = nHeight;
}
} // namespace

void CViewportLayout::SetSize(uint32_t uiWidth, uint32_t uiHeight)
{
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;
}

// The split lines: the float product truncated.
int CViewportLayout::SplitX() const
{
    // A width of 801 with a split of 0.5 gives 400.5, hence pixel 400.
    return static_cast<int>(static_cast<float>(m_uiWidth) * m_fSplitX);
}

int CViewportLayout::SplitY() const
{
    return static_cast<int>(static_cast<float>(m_uiHeight) * m_fSplitY);
}

int CViewportLayout::GetViewports(Viewport aViewports[SLOT_COUNT]) const
{
    const int w = static_cast<int>(m_uiWidth);
    const int h = static_cast<int>(m_uiHeight);
    // A single viewport is filled in before the size test, so it is returned even for a tiny or
    // empty window.
    if (m_eLayout == LO_SINGLE)
    {
        SetRect(aViewports[0], m_eCurrentSlot, 0, 0, w, h);
        return 1;
    }
    // A window 10 pixels wide or high gets no viewports and the array is left untouched; 11 is the
    // smallest size that is split.
    if (m_uiWidth <= MIN_SPLIT_SIZE || m_uiHeight <= MIN_SPLIT_SIZE)
        return 0;
    const int X = SplitX();
    const int Y = SplitY();
    const int d = m_usSplitterHalfWidth;
    // The right and upper viewports start one pixel past the splitter's half width. With a width
    // of 800, X = 400 and d = 2, the right one starts at 403 and is 397 wide, and the left one
    // ends before 397.
    const int x0 = X + d + 1;
    const int y0 = Y + d + 1;
    switch (m_eLayout)
    {
    case LO_FOUR:
        // The upper right viewport comes first in every split layout, so the array order is not
        // the slot order; callers must use m_nSlot.
        SetRect(aViewports[0], PT_UPPER_RIGHT, x0, y0, w - x0, h - y0);
        SetRect(aViewports[1], PT_UPPER_LEFT, 0, y0, X - d - 1, h - y0);
        SetRect(aViewports[2], PT_LOWER_LEFT, 0, 0, X - d - 1, Y - d - 1);
        SetRect(aViewports[3], PT_LOWER_RIGHT, x0, 0, w - x0, Y - d - 1);
        return 4;
    case LO_TWO_HORIZONTAL:
        SetRect(aViewports[0], PT_UPPER_RIGHT, 0, y0, w, h - y0);
        SetRect(aViewports[1], PT_LOWER_RIGHT, 0, 0, w, Y - d - 1);
        return 2;
    case LO_TWO_VERTICAL:
        SetRect(aViewports[0], PT_UPPER_RIGHT, x0, 0, w - x0, h);
        SetRect(aViewports[1], PT_UPPER_LEFT, 0, 0, X - d - 1, h);
        return 2;
    default:
        return 0;
    }
}

int CViewportLayout::DetermineSlot(int nX, int nY, bool& bDefault) const
{
    // Set to true only when the layout is unknown and the returned slot is a mere fallback.
    bDefault = false;
    const int X = SplitX();
    const int Y = SplitY();
    switch (m_eLayout)
    {
    case LO_SINGLE:
        // The position does not matter here: the one viewport shows the slot remembered when the
        // layout became single.
        return m_eSingleSlot;
    case LO_FOUR:
        // Splitter pixels belong to a slot too: a point exactly on a split line counts as right or
        // upper.
        if (nX >= X)
            return nY >= Y ? PT_UPPER_RIGHT : PT_LOWER_RIGHT;
        return nY < Y ? PT_LOWER_LEFT : PT_UPPER_LEFT;
    case LO_TWO_HORIZONTAL:
        return nY < Y ? PT_LOWER_RIGHT : PT_UPPER_RIGHT;
    case LO_TWO_VERTICAL:
        return nX < X ? PT_UPPER_LEFT : PT_UPPER_RIGHT;
    default:
        bDefault = true;
        return PT_UPPER_RIGHT;
    }
}

const char* CViewportLayout::ConvertToSlot(int& nX, int& nY) const
{
    // These offsets equal the viewport origins x0 and y0 in GetViewports and must stay in step
    // with them. With X = 400 and a half width of 2, a window x of 450 becomes 450 - 403 = 47.
    const int o = m_usSplitterHalfWidth + 1;
    const int nOffsetX = o + SplitX();
    const int nOffsetY = o + SplitY();
    // The conversion is for the current slot, not the one under the point, so a point outside that
    // viewport can come out negative.
    const int nSlot = m_eCurrentSlot;
    switch (m_eLayout)
    {
    case LO_SINGLE:
        return nullptr;
    case LO_FOUR:
        // Null means success. A slot the layout does not show returns the message instead and
        // leaves both coordinates unchanged.
        if (nSlot < PT_UPPER_LEFT || nSlot > PT_LOWER_RIGHT)
            return "Default reached in ConvertMouseToProjectionCoordinates( ) (LO_FOUR)\n";
        // Left and lower viewports start at 0, so only the right ones shift x and only the upper
        // ones shift y.
        if (nSlot == PT_UPPER_RIGHT || nSlot == PT_LOWER_RIGHT)
            nX -= nOffsetX;
        if (nSlot == PT_UPPER_LEFT || nSlot == PT_UPPER_RIGHT)
            nY -= nOffsetY;
        return nullptr;
    case LO_TWO_HORIZONTAL:
        if (nSlot == PT_UPPER_RIGHT)
            nY -= nOffsetY;
        else if (nSlot != PT_LOWER_RIGHT)
            return "Default reached in ConvertMouseToProjectionCoordinates( ) (LO_TWO_HORIZONTAL)\n";
        return nullptr;
    case LO_TWO_VERTICAL:
        if (nSlot == PT_UPPER_RIGHT)
            nX -= nOffsetX;
        else if (nSlot != PT_UPPER_LEFT)
            return "Default reached in ConvertMouseToProjectionCoordinates( ) (LO_TWO_VERTICAL)\n";
        return nullptr;
    default:
        return "Default reached in ConvertMouseToProjectionCoordinates( )\n";
    }
}

CViewportLayout::SplitterHit CViewportLayout::HitTestSplitter(int nX, int nY, bool bPeek)
{
    if (m_eLayout == LO_SINGLE)
        return HIT_NONE;
    const int X = SplitX();
    const int Y = SplitY();
    const int d = m_usSplitterHalfWidth;
    // With X = 400 and a half width of 2, x from 398 to 402 hits.
    const bool bOnVertical = X - d <= nX && nX <= X + d;
    const bool bOnHorizontal = Y - d < nY && nY <= Y + d;
    SplitterHit eHit = HIT_NONE;
    // The crossing is tested first because a point there lies on both splitters and would
    // otherwise move just the vertical one.
    if (m_eLayout == LO_FOUR && bOnVertical && bOnHorizontal)
        eHit = HIT_CROSSING;
    else if ((m_eLayout == LO_FOUR || m_eLayout == LO_TWO_VERTICAL) && bOnVertical)
        eHit = HIT_VERTICAL;
    else if ((m_eLayout == LO_FOUR || m_eLayout == LO_TWO_HORIZONTAL) && bOnHorizontal)
        eHit = HIT_HORIZONTAL;
    // A peek reports the hit without touching the drag state, so it can be used while no button is
    // down.
    if (!bPeek)
    {
        switch (eHit)
        {
        case HIT_CROSSING:
            m_eSplitterDrag = DRAG_BOTH;
            break;
        case HIT_VERTICAL:
            m_eSplitterDrag = DRAG_VERTICAL;
            break;
        case HIT_HORIZONTAL:
            m_eSplitterDrag = DRAG_HORIZONTAL;
            break;
        case HIT_NONE:
            // A miss is recorded as a state of its own, distinct from idle, and DragSplitter then
            // moves neither split.
            m_eSplitterDrag = DRAG_MISSED;
            break;
        }
    }
    return eHit;
}

void CViewportLayout::DragSplitter(float fDx, float fDy)
{
    // Pixels become a fraction of the window: 40 pixels in a width of 800 move a split of 0.5 to
    // 0.55. The size test prevents a division by zero.
    if ((m_eSplitterDrag == DRAG_BOTH || m_eSplitterDrag == DRAG_VERTICAL) && m_uiWidth > 0)
        m_fSplitX += fDx / static_cast<float>(m_uiWidth);
    if ((m_eSplitterDrag == DRAG_BOTH || m_eSplitterDrag == DRAG_HORIZONTAL) && m_uiHeight > 0)
        m_fSplitY += fDy / static_cast<float>(m_uiHeight);
    // Clamping at every step means that movement beyond the limit is not stored up: dragging back
    // moves the splitter at once.
    SetSplits(m_fSplitX, m_fSplitY);
    m_bSplitterMoved = true;
}

void CViewportLayout::EndSplitterDrag()
{
    m_eSplitterDrag = DRAG_IDLE;
    m_bSplitterMoved = false;
}

void CViewportLayout::SetSplits(float fSplitX, float fSplitY)
{
    m_fSplitX = std::clamp(fSplitX, MIN_SPLIT, MAX_SPLIT);
    m_fSplitY = std::clamp(fSplitY, MIN_SPLIT, MAX_SPLIT);
}

float CViewportLayout::GetHorizontalSplitY() const
{
    if (m_eLayout == LO_FOUR || m_eLayout == LO_TWO_HORIZONTAL)
        return static_cast<float>(SplitY());
    // Without a horizontal splitter the middle of the window stands in, not truncated: a height of
    // 601 gives 300.5.
    return static_cast<float>(m_uiHeight) * 0.5f;
}

void CViewportLayout::SetLayout(int nLayout)
{
    // The old layout is kept for the comparison below, as the member is overwritten first.
    const int nOld = m_eLayout;
    m_ePreviousLayout = nOld;
    m_eLayout = nLayout;
    m_bLayoutChanged = true;
    // Choosing the active layout again would make the previous layout equal to it, leaving nothing
    // to switch back to, so a different one is put in its place.
    if (nLayout == nOld)
    {
        if (nLayout == LO_SINGLE)
        {
            m_ePreviousLayout = LO_FOUR;
            m_eSingleSlot = m_eCurrentSlot;
            return;
        }
        m_ePreviousLayout = LO_SINGLE;
    }
    // Going to a single viewport keeps the current slot on show; a split layout makes the upper
    // right slot current.
    if (nLayout == LO_SINGLE)
        m_eSingleSlot = m_eCurrentSlot;
    else
        m_eCurrentSlot = PT_UPPER_RIGHT;
}

void CViewportLayout::ToggleMaximised(int nSlot)
{
    // When a split layout is restored below, SetLayout replaces this slot with the upper right
    // one.
    m_eCurrentSlot = nSlot;
    if (m_eLayout == LO_SINGLE)
    {
        SetLayout(m_ePreviousLayout);
        return;
    }
    // Remembers the split layout so that the next toggle can restore it: from LO_FOUR, one call
    // shows nSlot alone and a second returns to LO_FOUR.
    m_ePreviousLayout = m_eLayout;
    m_eLayout = LO_SINGLE;
    m_eSingleSlot = nSlot;
    m_bLayoutChanged = true;
}
