#pragma once

#include "ZelRect.h"
#include "generation/EditorPoint.h"

#include <climits>

class CGenerator;
class GenerationEditorLayout;

// What the generation editor does with the mouse, without GL: hit tests,
// click and band selection, hovering, and dragging a generator with its
// subtree to another place, another level or under another generator. The
// mouse position is the layout grid's; the modifiers are the application's.
// GUI thread only.
class GenerationEditorInteraction
{
public:
    // The cursor the widget shows after a hover update.
    enum class Cursor
    {
        kArrow,
        kPoint,
        kGrab,
        kForbidden
    };

    explicit GenerationEditorInteraction(GenerationEditorLayout& layout);

    GenerationEditorInteraction(const GenerationEditorInteraction&) = delete;
    GenerationEditorInteraction& operator=(const GenerationEditorInteraction&) = delete;

    // --- selection ----------------------------------------------------------------------------
    // Selects (or with Ctrl or Shift and no right button toggles) the first
    // shown generator within 1 unit of the mouse; null when there is none.
    CGenerator* HitTestGenerators(bool bRightHeld);
    // Selects the first link whose curve's chord passes within 5 pixels of
    // the mouse or whose midpoint is within 0.2.
    bool HitTestLinks();
    // Clears first (unless Ctrl or Shift), then a generator or a link under
    // the mouse; true when a generator ended up selected and nothing is dragged.
    // With the space bar held a hand-drawn generator becomes its siblings' target.
    bool SelectAt(bool bClear, bool bRightHeld);
    // The band in view units, grown by 0.7: the generators strictly inside,
    // or when there are none the links whose midpoints are.
    void SelectInBox(const ZelRect& viewBox);

    // --- hover ---------------------------------------------------------------------------------
    // Hovered generator, hand cursor and section icon from the mouse; true
    // when one of the three changed.
    bool UpdateHover();
    Cursor GetCursor() const { return m_eCursor; }
    bool IsIconHovered() const { return m_bIconHovered; }
    // The level row under the mouse (2 units to either side); rebuilds the
    // drop slots while dragging. True when it changed.
    bool UpdateLevelUnderMouse();
    int GetLevelUnderMouse() const { return m_nLevelUnderMouse; }
    void SetLevelUnderMouse(int nLevel) { m_nLevelUnderMouse = nLevel; }
    // 0 forces, 1 mesh forces, 2 collision objects; -1 when the mouse is
    // over none of the three icons.
    int SectionIconAt(const EditorPoint& graph) const;

    // --- dragging generators ------------------------------------------------------------------
    // Arms a drag when a left press is on a shown generator other than the Tree generator.
    void CheckPressOnGenerator();
    bool IsPressedOnGenerator() const { return m_bPressedOnGenerator; }
    CGenerator* GetPressedGenerator() const { return m_pPressedGenerator; }
    // The pressed generator and its subtree follow the mouse (graph units).
    void BeginGeneratorDrag(const EditorPoint& mouse);
    // The free places of the level under the mouse, none at or above the
    // dragged root's parent.
    void BuildDropSlots();
    // Into a free place (level and order), onto a generator (link) or home.
    void DropGenerators(const EditorPoint& mouse);
    void ClearDrag();
    bool IsDragging() const;

    // --- collapse ------------------------------------------------------------------------------
    void ToggleCollapse(CGenerator* pGenerator);

private:
    // The lowest level the dragged root may go to.
    int LowestDropLevel() const;
    void DropIntoSlot(int nIndex, const EditorPoint& mouse);
    bool DropOntoHovered(const EditorPoint& mouse);
    void SendHome(const EditorPoint& mouse);

    GenerationEditorLayout& m_layout;
    bool m_bPressedOnGenerator = false;
    CGenerator* m_pPressedGenerator = nullptr;
    int m_nDraggedRootLevel = INT_MAX;
    int m_nLevelUnderMouse = 0;
    bool m_bIconHovered = false;
    Cursor m_eCursor = Cursor::kArrow;
};
