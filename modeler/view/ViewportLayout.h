#pragma once

#include <cstdint>

// Where the viewports of a display system lie in its window and which one the
// pointer is over: the layout (one, two or four viewports), the two splitter
// fractions, the current slot and the splitter drag. Pixels have their origin
// at the lower left, y up.
class CViewportLayout
{
public:
    enum Layout
    {
        LO_SINGLE = 0,
        LO_FOUR = 1,
        // One above the other.
        LO_TWO_HORIZONTAL = 2,
        // Side by side.
        LO_TWO_VERTICAL = 3
    };

    enum Slot
    {
        PT_UPPER_LEFT = 0,
        PT_LOWER_LEFT = 1,
        PT_UPPER_RIGHT = 2,
        PT_LOWER_RIGHT = 3,
        SLOT_COUNT = 4
    };

    // What a press grabbed; up to DRAG_VERTICAL a drag is in progress.
    enum SplitterDrag
    {
        DRAG_BOTH = 0,
        DRAG_HORIZONTAL = 1,
        DRAG_VERTICAL = 2,
        DRAG_MISSED = 3,
        DRAG_IDLE = 4
    };

    // What HitTestSplitter found under the pointer.
    enum SplitterHit
    {
        HIT_NONE = 0,
        HIT_CROSSING = 1,
        HIT_VERTICAL = 2,
        HIT_HORIZONTAL = 3
    };

    struct Viewport
    {
        int m_nSlot;
        // x, y, width, height.
        int32_t m_aiRect[4];
    };

    void SetSize(uint32_t uiWidth, uint32_t uiHeight);
    uint32_t GetWidth() const { return m_uiWidth; }
    uint32_t GetHeight() const { return m_uiHeight; }

    // The viewports in drawing order; none for a multi-viewport layout in a
    // window 10 pixels or less across or high, or for an unknown layout.
    int GetViewports(Viewport aViewports[SLOT_COUNT]) const;
    // The slot under the pointer; an unknown layout sets bDefault and answers
    // PT_UPPER_RIGHT.
    int DetermineSlot(int nX, int nY, bool& bDefault) const;
    // The pointer relative to the current slot's viewport. Null when done;
    // else the message of the failure, with x and y left as they were.
    const char* ConvertToSlot(int& nX, int& nY) const;
    // The splitter under the pointer; unless bPeek, a hit starts its drag
    // state and a miss (outside LO_SINGLE) records DRAG_MISSED.
    SplitterHit HitTestSplitter(int nX, int nY, bool bPeek);
    // Moves the grabbed splitters by the pixels; both fractions stay within
    // [0.1, 0.9].
    void DragSplitter(float fDx, float fDy);
    // A release ends the drag.
    void EndSplitterDrag();
    bool IsDraggingSplitter() const { return m_eSplitterDrag <= DRAG_VERTICAL; }
    int GetSplitterDrag() const { return m_eSplitterDrag; }
    bool HasSplitterMoved() const { return m_bSplitterMoved; }
    // y of the horizontal split (the statistics overlay sits below it).
    float GetHorizontalSplitY() const;

    void SetLayout(int nLayout);
    // The middle double-click: the slot fills the window, or the previous
    // layout comes back.
    void ToggleMaximised(int nSlot);
    int GetLayout() const { return m_eLayout; }
    int GetPreviousLayout() const { return m_ePreviousLayout; }

    int GetCurrentSlot() const { return m_eCurrentSlot; }
    void SetCurrentSlot(int nSlot) { m_eCurrentSlot = nSlot; }
    int GetSingleSlot() const { return m_eSingleSlot; }
    void SetSingleSlot(int nSlot) { m_eSingleSlot = nSlot; }

    float GetSplitX() const { return m_fSplitX; }
    float GetSplitY() const { return m_fSplitY; }
    void SetSplits(float fSplitX, float fSplitY);
    int GetSplitterHalfWidth() const { return m_usSplitterHalfWidth; }

    bool HasLayoutChanged() const { return m_bLayoutChanged; }
    void SetLayoutChanged(bool bChanged) { m_bLayoutChanged = bChanged; }

    // The splitters' centre lines in pixels.
    int SplitX() const;
    int SplitY() const;

private:

    uint32_t m_uiWidth = 1;
    uint32_t m_uiHeight = 1;
    int m_eLayout = LO_SINGLE;
    int m_ePreviousLayout = LO_FOUR;
    float m_fSplitX = 0.5f;
    float m_fSplitY = 0.5f;
    uint16_t m_usSplitterHalfWidth = 2;
    int m_eSplitterDrag = DRAG_IDLE;
    bool m_bSplitterMoved = false;
    int m_eCurrentSlot = PT_UPPER_RIGHT;
    int m_eSingleSlot = PT_UPPER_RIGHT;
    bool m_bLayoutChanged = false;
};
