#pragma once

#include "ZelGrid.h"
#include "ZelRect.h"
#include "generation/EditorPoint.h"
#include "generation_editor/DropSlot.h"

#include <functional>
#include <map>
#include <vector>

class CGenerator;
class CLink;
class CTreeModel;

// The generation editor without GL: the model shown, the view grid and its
// orientation, the grid layout of the generators by level, the glide of
// positions after a relayout and the state the drawing reads (hover, drag).
// GUI thread only.
class GenerationEditorLayout
{
public:
    // Keyed by the pointer; const pointers find entries too.
    using DraggedSet = std::map<CGenerator*, EditorPoint, std::less<>>;

    static constexpr float kSpacing = 4.0f;
    static constexpr double kAnimationSeconds = 0.2;

    GenerationEditorLayout();
    ~GenerationEditorLayout();

    GenerationEditorLayout(const GenerationEditorLayout&) = delete;
    GenerationEditorLayout& operator=(const GenerationEditorLayout&) = delete;

    // --- model ------------------------------------------------------------------------------
    // Forgets the hovered generator, lays the model out and zooms to it.
    void SetModel(CTreeModel* pModel);
    CTreeModel* GetModel() const { return m_pModel; }

    // --- layout -----------------------------------------------------------------------------
    // Rows by level in list order, centred on x = 0, 4 apart; bounds; collapsed
    // subtrees onto their generators; order values; leaf-only flags.
    void UpdateLayout();
    // Running index over the levels by target x; the tree is invalidated only
    // when a value changed.
    void UpdateOrderValues();
    // Children of the level line up in the order of their parents.
    void SortLevelByParent(int nLevel);
    // Levels from the links (child = parent + 1), list in breadth-first order.
    void ArrangeGenerators();
    // A generator has descendants when a link starts at it.
    void UpdateDescendantFlags();
    static void UpdateDescendantFlags(CTreeModel& model);
    // The link from parent to child (replacing a link into the child), with
    // its undo; null when the user kept the old link.
    CLink* LinkGenerators(CGenerator* pParent, CGenerator* pChild);
    // Graph units: min x, min y, max x, max y.
    const ZelRect& GetBounds() const { return m_bounds; }

    // --- animation --------------------------------------------------------------------------
    void RestartAnimation();
    // True while a glide runs (the idle loop keeps redrawing).
    bool Animate();
    float GetAnimationFactor() const { return m_fAnimationFactor; }

    // --- view -------------------------------------------------------------------------------
    // The grid's first view, its settings and an invisible grid.
    void InitializeView();
    ZelGrid& GetGrid() { return m_grid; }
    const ZelGrid& GetGrid() const { return m_grid; }
    // The grid's map size and a refit to its aspect.
    void Resize(int nWidth, int nHeight);
    // The view shows the whole graph.
    void ZoomAll();
    // The view grows to show every selected generator.
    void EnsureSelectionVisible();
    bool IsZoomAllPending() const { return m_bZoomAllPending; }
    void SetZoomAllPending(bool bPending) { m_bZoomAllPending = bPending; }

    // --- orientation ------------------------------------------------------------------------
    bool IsLandscape() const { return m_bLandscape; }
    void SetLandscape(bool bLandscape) { m_bLandscape = bLandscape; }
    bool IsAutoLandscape() const { return m_bAutoLandscape; }
    void SetAutoLandscape(bool bAuto) { m_bAutoLandscape = bAuto; }
    // Landscape when the widget's and the graph's aspects disagree; zooms to
    // all when that changed the orientation.
    void UpdateAutoLandscape(int nWidth, int nHeight);
    EditorPoint ToView(const EditorPoint& point) const;
    EditorPoint ToGraph(const EditorPoint& point) const;
    // The mouse position in graph units.
    EditorPoint GetMouseGraph() const;

    // --- state of the mouse interaction that the drawing reads -----------------------------------
    CGenerator* GetHoveredGenerator() const { return m_pHovered; }
    void SetHoveredGenerator(CGenerator* pGenerator) { m_pHovered = pGenerator; }
    bool IsHandCursorShown() const { return m_bHandCursorShown; }
    void SetHandCursorShown(bool bShown) { m_bHandCursorShown = bShown; }
    // Dragged generators and their offsets from the mouse.
    DraggedSet& GetDragged() { return m_dragged; }
    const DraggedSet& GetDragged() const { return m_dragged; }
    bool IsDragged(const CGenerator* pGenerator) const;
    std::vector<DropSlot>& GetDropSlots() { return m_vDropSlots; }
    const std::vector<DropSlot>& GetDropSlots() const { return m_vDropSlots; }
    // The mouse moved more than 3 pixels since the press.
    bool HasDragMoved() const { return m_bDragMoved; }
    void SetDragMoved(bool bMoved) { m_bDragMoved = bMoved; }

private:
    // With bReport the start-node message is printed.
    void UpdateOrderValues(bool bReport);
    void PlaceCollapsedSubtrees();
    void UpdateLeafOnlyFlags();

    ZelGrid m_grid;
    CTreeModel* m_pModel = nullptr; // not owned
    ZelRect m_bounds;
    bool m_bZoomAllPending = true;
    CGenerator* m_pHovered = nullptr;
    double m_dAnimationStart = 0.0;
    double m_dAnimationEnd = 0.0;
    float m_fAnimationFactor = 1.0f;
    bool m_bLandscape = false;
    bool m_bAutoLandscape = true;
    bool m_bHandCursorShown = false;
    bool m_bDragMoved = false;
    DraggedSet m_dragged;
    std::vector<DropSlot> m_vDropSlots;
};
