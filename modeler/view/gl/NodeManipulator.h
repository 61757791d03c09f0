#pragma once

#include "node/NodeManipulatorRecord.h"
#include "view/NodeHandleGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

class CNode;
class RenderContext;
class ZelDisplayObject;

// The handles with which the view edits node properties directly: rings,
// arrows and lines that the selected nodes publish, each bound to one numeric
// property. Only the active node's (the last selected node's) handles are
// shown and picked; dragging one changes its property, and the same-named
// property of every other selected node of the same type, by the distance
// dragged. The display system owns one, fills it from the selection, offers
// it every press and move first and draws it over the scene.
class CNodeManipulator
{
public:
    static const int kNoHandle = -1;
    // Hover distance to a handle's screen polyline, squared (5 pixels).
    static constexpr float kHoverDistanceSquared = 25.0f;

    CNodeManipulator() = default;

    // The handles of the nodes in the list (in list order); the last object
    // becomes the active node when it is a node. The hovered handle and a
    // running drag survive a re-attach that keeps them.
    void Attach(const std::vector<ZelDisplayObject*>& objects);
    void Clear();
    // The object leaves the scene: its handles go.
    void RemoveObject(const ZelDisplayObject* pObject);
    // Off hides all handles and lets go of the hovered one.
    void SetEnabled(bool bEnabled);
    bool IsEnabled() const { return m_bEnabled; }
    // The tree's handle mode and the model's largest side, which size the
    // handles the nodes publish.
    void SetHandleMode(int nMode) { m_nMode = nMode; }
    void SetModelExtent(float fExtent) { m_fModelExtent = fExtent; }
    // After a compute: every handle is refilled at the next draw.
    void RequestRefresh() { m_bRefreshPending = true; }

    // Window pixel (x, y): the handle of the active node under the pointer;
    // true when the hovered handle changed.
    bool HoverTest(int nX, int nY, const RenderContext& view);
    // The point of the grabbed axis nearest to the pointer's ray; the origin
    // (with a warning) when the pointer cannot be unprojected.
    ZelVector3 ComputeAxisPoint(const RenderContext& view, int nX, int nY);
    // A press: true when a handle is grabbed (an undo step per handle).
    bool BeginDrag(const RenderContext& view, int nX, int nY);
    // A move with the button held: true while a drag runs.
    bool Drag(const RenderContext& view, int nX, int nY, float fMouseDx, float fMouseDy);
    // The release: true when a drag was running.
    bool EndDrag();
    // Disc, outline and normal passes of the active node's handles; in the
    // active viewport the handles' pick polylines are filled.
    void Draw(const RenderContext& view, bool bActiveViewport);

    // The hovered handle's property name; empty while dragging or with
    // nothing hovered.
    std::string GetHoveredPropertyName() const;
    bool IsDragging() const { return m_bDragging; }
    bool HasHoveredHandle() const { return m_nHovered != kNoHandle; }
    int GetHoveredHandle() const { return m_nHovered; }
    CNode* GetActiveNode() const { return m_pActiveNode; }
    // The picked node takes the handles' focus when it published handles.
    void SetActiveNode(const ZelDisplayObject* pObject);
    const std::vector<NodeManipulatorRecord>& GetHandles() const { return m_vHandles; }
    // Points of a handle's pick polylines filled by the last draw.
    int GetPolylineCount(size_t nHandle) const;

private:
    void Refresh();
    void RefreshNode(CNode& node);
    void ApplyStep(const NodeHandleGeometry::DragAmounts& amounts);
    bool IsPickable(size_t nHandle) const;
    // GL: the passes (NodeManipulatorGl.cpp).
    void DrawHandle(size_t nHandle, const RenderContext& view, bool bActiveViewport, bool bOutline);
    void DrawRing(size_t nHandle, const RenderContext& view, bool bActiveViewport);
    void DrawArrow(size_t nHandle, const RenderContext& view, bool bActiveViewport, bool bOutline);
    void DrawDisc(const NodeManipulatorRecord& handle, const RenderContext& view);

    std::vector<NodeManipulatorRecord> m_vHandles;
    // Points of each handle's pick polylines (30 for a ring, 2 for an arrow,
    // 0 until drawn in the active viewport).
    std::vector<uint8_t> m_vPolylineCounts;
    int m_nHovered = kNoHandle;
    bool m_bDragging = false;
    bool m_bRefreshPending = false;
    ZelVector3 m_vLastAxisPoint;
    NodeHandleGeometry::Line m_grabbedAxis;
    CNode* m_pActiveNode = nullptr;
    bool m_bEnabled = true;
    bool m_bOutlinePass = false;
    int m_nMode = 1;
    float m_fModelExtent = 100.0f;
};
