/*
 * Lets the user change node properties by dragging handles in the view. Attach collects the
 * handles of the selected nodes, HoverTest finds the one under the pointer, BeginDrag records
 * undo, Drag turns pointer movement into amounts that ApplyStep adds to the properties, and
 * EndDrag lets go. The hovered handle is an index into m_vHandles, and m_vPolylineCounts runs
 * parallel to that list, so whatever changes the list must keep both in step. BeginDrag depends on
 * an earlier HoverTest, which also stores the axis the drag follows.
 */
#include "view/gl/NodeManipulator.h"

#include "node/CNode.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "model/RenderContext.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <cstring>
#include <limits>

namespace
{
const char* const kUndoName = "node manipulation";

float HandleScale()
{
    // Without a host the handles keep their plain size.
    HostServices* pApp = ZelSysApp::TreeModelHost();
    return pApp != nullptr ? pApp->GetHandleScale() : 1.0f;
}

// A null name matches nothing, not even another null.
bool SameName(const char* pA, const char* pB)
{
    return pA != nullptr && pB != nullptr && std::strcmp(pA, pB) == 0;
}
} // namespace

void CNodeManipulator::Attach(const std::vector<ZelDisplayObject*>& objects)
{
    m_vHandles.clear();
    m_pActiveNode = nullptr;
    const float fScale = HandleScale();
    // Overwritten for each object, so the last one in the list decides the active node. If that
    // object is no node, no node is active and IsPickable refuses every handle.
    CNode* pLast = nullptr;
    for (ZelDisplayObject* pObject : objects)
    {
        pLast = CNode::FromObject(pObject);
        if (pLast != nullptr)
            pLast->GetManipulators().AddManipulators(m_vHandles, m_nMode, fScale, m_fModelExtent);
    }
    if (!objects.empty())
        m_pActiveNode = pLast;
    // A count of 0 gives HoverTest no segments, so a new handle cannot be hit until its screen
    // points have been counted.
    m_vPolylineCounts.assign(m_vHandles.size(), 0);
    // A re-attach with fewer handles must not leave a hovered handle past
    // the list's end.
    if (m_nHovered >= static_cast<int>(m_vHandles.size()))
    {
        m_nHovered = kNoHandle;
        m_bDragging = false;
    }
}

void CNodeManipulator::Clear()
{
    m_bDragging = false;
    m_nHovered = kNoHandle;
    m_pActiveNode = nullptr;
    m_vHandles.clear();
    m_vPolylineCounts.clear();
}

// Closes the gaps in place and keeps the order of the remaining handles. With handles of nodes A,
// A, B and the B handle hovered at index 2, removing A moves it to index 0 and the hover follows,
// so a drag on B goes on.
void CNodeManipulator::RemoveObject(const ZelDisplayObject* pObject)
{
    // A null object would otherwise match every record without a node.
    if (pObject == nullptr)
        return;
    size_t nKept = 0;
    int nHovered = kNoHandle;
    for (size_t i = 0; i < m_vHandles.size(); ++i)
    {
        if (static_cast<const ZelDisplayObject*>(m_vHandles[i].m_pNode) == pObject)
            continue;
        if (static_cast<int>(i) == m_nHovered)
            nHovered = static_cast<int>(nKept);
        m_vHandles[nKept] = m_vHandles[i];
        m_vPolylineCounts[nKept] = m_vPolylineCounts[i];
        ++nKept;
    }
    m_vHandles.resize(nKept);
    m_vPolylineCounts.resize(nKept);
    m_nHovered = nHovered;
    if (static_cast<const ZelDisplayObject*>(m_pActiveNode) == pObject)
        m_pActiveNode = nullptr;
    // The hovered handle belonged to the removed object, so there is nothing left to drag.
    if (m_nHovered == kNoHandle)
        m_bDragging = false;
    if (m_vHandles.empty())
    {
        m_bDragging = false;
        m_nHovered = kNoHandle;
        m_pActiveNode = nullptr;
    }
}

// Disabling drops the hover but leaves the dragging flag, so Drag refuses from then on while
// EndDrag still reports that a drag was under way.
void CNodeManipulator::SetEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    if (!bEnabled)
        m_nHovered = kNoHandle;
}

// Only a node that has a handle in the list can become active; for any other object, null
// included, the present one stays.
void CNodeManipulator::SetActiveNode(const ZelDisplayObject* pObject)
{
    for (const NodeManipulatorRecord& handle : m_vHandles)
        if (handle.m_pNode != nullptr && static_cast<const ZelDisplayObject*>(handle.m_pNode) == pObject)
        {
            m_pActiveNode = handle.m_pNode;
            return;
        }
}

int CNodeManipulator::GetPolylineCount(size_t nHandle) const
{
    return nHandle < m_vPolylineCounts.size() ? m_vPolylineCounts[nHandle] : 0;
}

// The index is not checked here and must be within m_vHandles. Handles of nodes that are not
// active cannot be picked, though ApplyStep may still change their properties.
bool CNodeManipulator::IsPickable(size_t nHandle) const
{
    const NodeManipulatorRecord& handle = m_vHandles[nHandle];
    return handle.m_pProperty != nullptr && handle.m_pNode != nullptr && handle.m_pNode == m_pActiveNode;
}

// Returns whether the hovered handle changed, not whether one was hit: staying on the same handle
// gives false and leaving it gives true. During a drag the hover is frozen.
bool CNodeManipulator::HoverTest(int nX, int nY, const RenderContext& view)
{
    if (m_bDragging || !m_bEnabled)
        return false;
    const ZelVector3 vDirection(view.m_vecDirection[0], view.m_vecDirection[1], view.m_vecDirection[2]);
    const float fX = static_cast<float>(nX);
    const float fY = static_cast<float>(nY);
    int nBest = kNoHandle;
    float fBest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < m_vHandles.size(); ++i)
    {
        if (!IsPickable(i))
            continue;
        const NodeManipulatorRecord& handle = m_vHandles[i];
        const int nPoints = GetPolylineCount(i);
        // n points make n - 1 segments; a count of 0 or 1 makes none.
        for (int j = 0; j + 1 < nPoints; ++j)
        {
            const float d = NodeHandleGeometry::SegmentDistanceSquared(fX, fY, handle.m_avRingScreen[j],
                                                                        handle.m_avRingScreen[j + 1]);
            // Distances stay squared on both sides, which saves the root. On a tie the segment
            // found first wins.
            if (d >= kHoverDistanceSquared || d >= fBest)
                continue;
            // Only the ring's half facing the camera picks; arrows pick from
            // both sides.
            if (handle.m_nKind != 2 && Dot(handle.m_avRingModel[j] - handle.m_vPosition, vDirection) > 0.0f)
                continue;
            fBest = d;
            nBest = static_cast<int>(i);
            // The segment under the pointer, in model space, is the line the drag will follow; at
            // a ring it is the short piece that was hit.
            m_grabbedAxis.m_vStart = handle.m_avRingModel[j];
            m_grabbedAxis.m_vEnd = handle.m_avRingModel[j + 1];
        }
    }
    const bool bChanged = nBest != m_nHovered;
    m_nHovered = nBest;
    return bChanged;
}

// Casts a ray through the pointer and returns the point of the grabbed axis nearest to it. The two
// lines rarely meet, so the nearest point stands in for an intersection.
ZelVector3 CNodeManipulator::ComputeAxisPoint(const RenderContext& view, int nX, int nY)
{
    NodeHandleGeometry::Line ray;
    bool bNear = false;
    bool bFar = false;
    NodeHandleGeometry::UnprojectRay(view, nX, nY, ray.m_vStart, ray.m_vEnd, bNear, bFar);
    if (!bNear || !bFar)
    {
        ZelPrintf(ZelSysApp::Instance(), "<warning> Failed to compute property manipulation data %d %d\n",
                  bNear ? 1 : 0, bFar ? 1 : 0);
        return ZelVector3();
    }
    ZelVector3 vOnAxis;
    ZelVector3 vOnRay;
    NodeHandleGeometry::ClosestPointsBetweenLines(m_grabbedAxis, ray, vOnAxis, vOnRay);
    return vOnAxis;
}

bool CNodeManipulator::BeginDrag(const RenderContext& view, int nX, int nY)
{
    if (!m_bEnabled)
    {
        m_bDragging = false;
        return false;
    }
    m_bDragging = m_nHovered != kNoHandle;
    if (!m_bDragging)
        return false;
    // The starting point for the first step; without it that step would be measured from the
    // previous drag.
    m_vLastAxisPoint = ComputeAxisPoint(view, nX, nY);
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        for (const NodeManipulatorRecord& handle : m_vHandles)
            pApp->PushUndo(handle.m_pNode, kUndoName, false);
    return true;
}

// True means that a drag is in progress, not that a value changed: it is also returned when there
// is no host or the input test fails.
bool CNodeManipulator::Drag(const RenderContext& view, int nX, int nY, float fMouseDx, float fMouseDy)
{
    if (!m_bDragging || m_nHovered == kNoHandle || !m_bEnabled ||
        m_vHandles[static_cast<size_t>(m_nHovered)].m_pProperty == nullptr)
        return false;
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pApp == nullptr || !pApp->IsNavigationInput(0))
        return true;
    const ZelVector3 p = ComputeAxisPoint(view, nX, nY);
    NodeHandleGeometry::DragAmounts amounts;
    if (NodeHandleGeometry::ComputeDragAmounts(m_grabbedAxis, m_vLastAxisPoint, p, fMouseDx, fMouseDy,
                                               m_vHandles[static_cast<size_t>(m_nHovered)].m_fRange,
                                               pApp->IsShiftDown(), pApp->IsAltDown(), amounts))
        ApplyStep(amounts);
    // Each step is measured from the previous point rather than from the start, since ApplyStep
    // adds to the current value. Keeping the old point would count the same movement again.
    m_vLastAxisPoint = p;
    pApp->RefreshPropertyBar(false, false);
    return true;
}

// Applies the step to the hovered handle and to each handle with the same property name on a node
// of the same type. With three such nodes attached, dragging one changes all three by the same
// kind of step.
void CNodeManipulator::ApplyStep(const NodeHandleGeometry::DragAmounts& amounts)
{
    const NodeManipulatorRecord& hovered = m_vHandles[static_cast<size_t>(m_nHovered)];
    const char* pName = hovered.m_pProperty->GetName();
    const char* pType = hovered.m_pNode != nullptr ? hovered.m_pNode->GetTypeName() : nullptr;
    for (size_t i = 0; i < m_vHandles.size(); ++i)
    {
        const NodeManipulatorRecord& handle = m_vHandles[i];
        if (handle.m_pProperty == nullptr || handle.m_pNode == nullptr)
            continue;
        if (static_cast<int>(i) != m_nHovered &&
            !(SameName(handle.m_pProperty->GetName(), pName) && SameName(handle.m_pNode->GetTypeName(), pType)))
            continue;
        CNode& node = *handle.m_pNode;
        if (node.GetKindTraits().m_bSubdivisionBranch)
            if (CNodeTreeModel* pModel = node.GetTreeModel())
                pModel->GetControlPointModel().RefreshHandDrawnGenerators(node.GetGenerator());
        // The handle's own flag picks the amount, so matching handles may take different ones in
        // the same step.
        const float fDelta = handle.m_uiActive != 0 ? amounts.m_fScreen : amounts.m_fWorld;
        if (auto* pCurve = dynamic_cast<CSplineProperty*>(handle.m_pProperty))
        {
            const float fValue = pCurve->GetCurveValue();
            pCurve->SetCurveValue(fValue + fDelta);
            // Compared after reading back, so this first notification is sent only if the property
            // really took a new value. The one after enabling the curve is sent in any case.
            if (pCurve->GetCurveValue() != fValue)
                pCurve->Changed();
            pCurve->SetCurveEnabled(true);
            pCurve->Changed();
        }
        else
        {
            handle.m_pProperty->SetFloat(handle.m_pProperty->GetFloat() + static_cast<double>(fDelta));
        }
        node.Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
    }
}

// Drops the hover as well, so a new drag needs another HoverTest first. The result tells the
// caller whether a drag was ended.
bool CNodeManipulator::EndDrag()
{
    const bool bWasDragging = m_bDragging;
    m_nHovered = kNoHandle;
    m_bDragging = false;
    return bWasDragging;
}

std::string CNodeManipulator::GetHoveredPropertyName() const
{
    // Empty during a drag, with nothing hovered, or when the property has no name.
    if (m_bDragging || m_nHovered == kNoHandle)
        return std::string();
    const ZelProperty* pProperty = m_vHandles[static_cast<size_t>(m_nHovered)].m_pProperty;
    const char* pName = pProperty != nullptr ? pProperty->GetName() : nullptr;
    return pName != nullptr ? std::string(pName) : std::string();
}

void CNodeManipulator::RefreshNode(CNode& node)
{
    node.GetManipulators().RefreshManipulators(m_vHandles, m_nMode, HandleScale(), m_fModelExtent);
}

void CNodeManipulator::Refresh()
{
    if (m_bRefreshPending)
    {
        // Once per node, in list order: a node refills all its handles.
        const CNode* pPrevious = nullptr;
        for (size_t i = 0; i < m_vHandles.size(); ++i)
        {
            CNode* pNode = m_vHandles[i].m_pNode;
            // Comparing with the previous entry is enough because Attach adds each node's handles
            // together and RemoveObject keeps the order: A, A, B refreshes A once and B once.
            if (pNode != nullptr && pNode != pPrevious)
                RefreshNode(*pNode);
            pPrevious = pNode;
        }
        m_bRefreshPending = false;
    }
    else if (m_bDragging && m_nHovered != kNoHandle)
    {
        if (CNode* pNode = m_vHandles[static_cast<size_t>(m_nHovered)].m_pNode)
            RefreshNode(*pNode);
    }
}
