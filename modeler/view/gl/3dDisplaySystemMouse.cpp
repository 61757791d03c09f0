// The display system's mouse: the five handlers and their routing to the
// node handles, the transform manipulator, the splitters and the projection
// under the pointer; the selection edits that follow from the mouse.

#include "view/gl/3dDisplaySystem.h"

#include "model/TreeModel.h"
#include "node/CNode.h"
#include "view/BoxSelection.h"
#include "view/DisplaySystemOwner.h"
#include "view/NodeHandleGeometry.h"
#include "view/PickResolver.h"
#include "model/RenderContext.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/Projection.h"
#include "view/gl/ViewPicking.h"
#include "view/gl/ViewTransformTool.h"

#include "HostServices.h"
#include "ZelSysApp.h"

#include <algorithm>

namespace
{
// Without a host the request is dropped silently, so the handlers below can call this
// unconditionally.
void RequestViewUpdate()
{
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestViewUpdate();
}

// Reports false when there is no host, so a move of kind 2 then never counts as navigation in
// OnMouseMove.
bool IsAltNavigation()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    return pApp != nullptr && pApp->IsAltNavigation();
}

// The handles are sized by the scene's largest side.
float LargestExtent(const ZelBox& box)
{
    // An invalid box has no usable sides, so a fixed extent of 100 keeps the handles at a workable
    // size. A valid box from (0, 0, 0) to (2, 5, 3) gives 5.
    if (!box.IsValid())
        return 100.0f;
    const ZelVector3 vSize = box.m_vMax - box.m_vMin;
    return std::max(vSize.x, std::max(vSize.y, vSize.z));
}

// Keys that make a left release keep its pick for themselves (V and F).
bool IsPickKeyDown()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    return pApp != nullptr && (pApp->IsKeyDown(86) || pApp->IsKeyDown(70));
}
} // namespace

CNodeManipulator& C3dDisplaySystem::GetNodeManipulator()
{
    return m_pPicking->GetNodeManipulator();
}

void C3dDisplaySystem::SetTransformTool(ViewTransformTool* pTool)
{
    m_pPicking->SetTransformTool(pTool);
}

// Covers the node handles and the screen drag only. A handle held in the transform tool or a
// splitter being dragged does not count here.
bool C3dDisplaySystem::IsDragging() const
{
    return m_pPicking->GetNodeManipulator().IsDragging() || m_pPicking->GetScreenDrag().HasBegun();
}

// Offers the press to one taker after another: a splitter, then for button 0 the node handles, the
// transform tool and finally the projection. Whoever takes it ends the search, so a press on a
// handle does not also reach the projection.
void C3dDisplaySystem::OnMousePress(ZelMouseState& state)
{
    m_cMouseState = state;
    m_bNavigating = false;
    ViewTransformTool* pTool = m_pPicking->GetTransformTool();
    // Any manipulation left over from an earlier press is dropped before a new one can begin.
    if (pTool != nullptr)
        pTool->Cancel();
    if (!HitTestSplitter(state, false))
    {
        // The slot under the pointer becomes current first, because the projection that receives
        // the press is looked up by the current slot.
        m_layout.SetCurrentSlot(DetermineProjection(state));
        int nX = 0;
        int nY = 0;
        ConvertMouseToProjectionCoordinates(state, nX, nY);
        CProjection& projection = *m_apProjection[m_layout.GetCurrentSlot()];
        RenderContext& view = *GetCurrentView();
        const bool bHandDrawing = m_pOwner != nullptr && m_pOwner->IsHandDrawing();
        CFrameRenderer::PickState& pick = m_pFrame->GetPickState();
        // The order inside the condition matters: the tool's BeginManipulation runs only when
        // BeginDrag has refused the press, so the two never hold a drag from the same press.
        if (state.GetCurrentButton() == 0)
        {
            // The handles see window pixels, as they were projected.
            if (m_pPicking->GetNodeManipulator().BeginDrag(view, state.GetX(), state.GetY()) ||
                (pTool != nullptr && pTool->BeginManipulation(view, state, nX, nY)))
                pick.m_bClickSelect = false;
            else
            {
                // A press that no handle took may select by click, except during hand drawing or
                // while navigation of kind 1 is on.
                pick.m_bClickSelect = !bHandDrawing && !state.IsNavigating(1);
                projection.OnLeftPress(nX, nY, state, true, bHandDrawing);
            }
        }
        else if (state.GetCurrentButton() == 1)
            projection.OnMiddlePress(nX, nY, state, true);
    }
    RequestViewUpdate();
    CaptureSnapSettings();
    RefreshManipulators();
}

// With no navigation kind active the move is a hover; otherwise it drags whatever took the press.
// The result is true when a kind is active, a hover was handled or something visible changed, and
// bIgnored is set when the move was filtered out.
bool C3dDisplaySystem::OnMouseMove(ZelMouseState& state, float fDx, float fDy, bool& bIgnored)
{
    CFrameRenderer::PickState& pick = m_pFrame->GetPickState();
    const bool bHandDrawing = m_pOwner != nullptr && m_pOwner->IsHandDrawing();
    // Outside hand drawing a stroke lasts only while kind 0 is active. This stands before the
    // filter below, so even an ignored move ends it.
    if (!state.IsNavigating(0) && !bHandDrawing)
        m_pPicking->GetStroke().Stop();
    pick.m_bHoverHandled = false;
    // Leaving here keeps m_cMouseState and the hover slot as the last accepted move left them.
    if (PickResolver::IsMoveIgnored(fDx))
    {
        bIgnored = true;
        return false;
    }
    m_cMouseState = state;
    const bool bKind0 = state.IsNavigating(0);
    const bool bKind1 = state.IsNavigating(1);
    const bool bKind2 = state.IsNavigating(2);
    // Kind 2 needs the host's alternative navigation as well. Without it a move with only kind 2
    // runs neither the hover branch nor a drag branch, yet the handler still returns true.
    m_bNavigating = bKind0 || bKind1 || (bKind2 && IsAltNavigation());
    int nX = 0;
    int nY = 0;
    ConvertMouseToProjectionCoordinates(state, nX, nY);
    bool bDefault = false;
    const int nHover = m_layout.DetermineSlot(state.GetX(), state.GetY(), bDefault);
    CNodeManipulator& nodes = m_pPicking->GetNodeManipulator();
    ViewTransformTool* pTool = m_pPicking->GetTransformTool();
    bool bChanged = false;
    if (bKind0 && m_layout.IsDraggingSplitter())
        DragSplitter(fDx, fDy);

    if (!bKind0 && !bKind1 && !bKind2)
    {
        bChanged = nodes.HoverTest(state.GetX(), state.GetY(), *GetCurrentView());
        // The tool's handles are hit-tested in window pixels, so they are rebuilt for the hovered
        // view when the pointer has entered another slot since the last move or the layout flag is
        // set.
        if (pTool != nullptr && (nHover != pick.m_nHoverSlot || m_bLayoutChanged))
            pTool->RebuildHandles(*m_apView[nHover]);
        // Hovering alone makes a viewport current. The manipulators are refreshed after the switch
        // because the tool is attached to the current view.
        if (nHover != m_layout.GetCurrentSlot())
        {
            m_layout.SetCurrentSlot(nHover);
            RefreshManipulators();
            bChanged = true;
        }
        // Node handles win over the transform tool: while one is hovered the tool is not
        // hit-tested and m_nHoverHandle keeps its value.
        if (nodes.HasHoveredHandle())
        {
            if (m_pOwner != nullptr)
                m_pOwner->SetViewCursor(CDisplaySystemOwner::CURSOR_SIZE_ALL);
        }
        else if (pTool != nullptr && pTool->HasTool())
        {
            const int nHandle = pTool->HitTest(state.GetX(), state.GetY());
            SetHandleCursor(nHandle);
            // Only a change of handle counts. Moving from handle 3 to 0 sets bChanged once; the
            // next move, still on 0, leaves it as it was.
            bChanged = bChanged || nHandle != m_nHoverHandle;
            m_nHoverHandle = nHandle;
        }
        if (m_pPicking->IsHoverTracking())
        {
            m_apProjection[m_layout.GetCurrentSlot()]->OnHover(nX, nY);
            pick.m_bHoverHandled = true;
            bChanged = true;
        }
    }
    else if (bKind0 && !bKind1 && m_pPicking->GetScreenDrag().HasBegun())
    {
        m_apProjection[m_layout.GetCurrentSlot()]->OnHover(nX, nY);
        m_pPicking->GetScreenDrag().Drag(*GetCurrentView(), state.GetX(), state.GetY());
    }
    else if (m_bNavigating && !nodes.Drag(*GetCurrentView(), state.GetX(), state.GetY(), fDx, fDy))
    {
        RenderContext& view = *GetCurrentView();
        if (pTool != nullptr && pTool->HasActiveHandle())
        {
            pTool->Drag(view, state, nX, nY, fDx, fDy);
            SetHandleCursor(pTool->GetActiveHandle());
            if (HostServices* pApp = ZelSysApp::TreeModelHost())
                pApp->RefreshPropertyBar(false, false);
        }
        else
        {
            if (pTool != nullptr)
                pTool->RebuildHandles(view);
            // When leaving the camera view is refused, neither the stroke nor the projection gets
            // the move.
            const bool bAllowed = LeaveCameraViewForNavigation();
            if (bAllowed && m_pPicking->GetStroke().IsDrawing())
                m_pPicking->GetStroke().Continue(view, state.GetX(), state.GetY());
            else if (bAllowed && !bHandDrawing)
            {
                CProjection& projection = *m_apProjection[m_layout.GetCurrentSlot()];
                projection.SetDragScale(1.0f);
                // The casts cut towards zero, so a step of 0.9 becomes 0 and one of -1.7 becomes
                // -1.
                projection.OnDrag(nX, nY, static_cast<int>(fDx), static_cast<int>(fDy), state, true, &bIgnored);
                if (m_pPicking->IsHoverTracking())
                {
                    projection.OnHover(nX, nY);
                    pick.m_bHoverHandled = true;
                    bChanged = true;
                }
            }
        }
    }
    if (m_layout.GetSplitterDrag() > CViewportLayout::DRAG_VERTICAL && !bKind0 && !bKind1)
        HitTestSplitter(state, true);
    // Stored only at the end, since the hover branch above compares the new slot with the one from
    // the previous move. The layout flag is cleared here for the same reason.
    pick.m_nHoverSlot = nHover;
    m_bLayoutChanged = false;
    // Each move of a held node handle asks the model for a new computation as well as a redraw, so
    // the result follows the pointer.
    if (nodes.IsDragging())
    {
        if (m_pModel != nullptr)
            m_pModel->RequestCompute();
        RequestViewUpdate();
    }
    return bKind0 || bKind1 || bKind2 || pick.m_bHoverHandled || bChanged;
}

// Ends whatever the press began. A finished node drag uses up the release; otherwise an active
// tool handle comes next, and only then does the projection see the button.
void C3dDisplaySystem::OnMouseRelease(ZelMouseState& state)
{
    m_cMouseState = state;
    m_bNavigating = false;
    m_layout.EndSplitterDrag();
    int nX = 0;
    int nY = 0;
    ConvertMouseToProjectionCoordinates(state, nX, nY);
    CProjection& projection = *m_apProjection[m_layout.GetCurrentSlot()];
    ViewTransformTool* pTool = m_pPicking->GetTransformTool();
    const bool bEnded = m_pPicking->GetNodeManipulator().EndDrag();
    if (!bEnded)
    {
        if (pTool != nullptr && pTool->HasActiveHandle())
        {
            // Marks the layout as changed so that the next hover move rebuilds the tool's handles.
            m_bLayoutChanged = true;
            pTool->Cancel();
            RefreshManipulators();
        }
        else if (state.GetCurrentButton() == 1)
            projection.OnMiddleRelease(nX, nY, state, true);
        else if (state.GetCurrentButton() == 0)
        {
            projection.OnLeftRelease(nX, nY, state, true);
            // A moved selection or a key's own pick keeps the click from
            // selecting.
            if (m_pPicking->GetStroke().IsDrawing() || m_pPicking->GetScreenDrag().HasMoved() || IsPickKeyDown())
                projection.SetPickRequested(false);
            // The stroke may stop only after IsDrawing has been read above, or the end of a stroke
            // would count as a selecting click. In hand drawing the stroke outlives the release.
            if (m_pOwner == nullptr || !m_pOwner->IsHandDrawing())
                m_pPicking->GetStroke().Stop();
            ZelBox box;
            // A rubber band box selects directly from the scene's objects, without waiting for the
            // pick pass requested below.
            if (projection.GetRubberBandBox(box))
            {
                SelectInBox(box);
                RefreshManipulators();
            }
        }
    }
    if (projection.IsPickRequested())
        if (HostServices* pApp = ZelSysApp::TreeModelHost())
            pApp->RequestAnotherPass();
    // The handles are cleared and attached again, so they are built from the selection as the drag
    // left it.
    if (bEnded)
    {
        m_pPicking->GetNodeManipulator().Clear();
        RefreshManipulators();
        RequestViewUpdate();
    }
    RequestViewUpdate();
    // Comes last because the click test above still needs HasMoved.
    m_pPicking->GetScreenDrag().End();
}

void C3dDisplaySystem::IsolatePickedNode()
{
    ZelDisplayObject* pPicked = m_pPicking->GetResolver().GetPicked();
    if (CNode::FromObject(pPicked) == nullptr)
        return;
    // Only the node, its ancestors and descendants stay shown.
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->SelectAll(false);
    if (m_pModel != nullptr)
        m_pModel->GetVisibility().ShowOnlyObjects({pPicked});
}

// Button 1 toggles the viewport under the pointer between maximised and normal. Button 0 acts on
// the pick result the resolver already holds, as no new pick is started here. Other buttons leave
// without a redraw.
void C3dDisplaySystem::OnMouseDoubleClick(ZelMouseState& state)
{
    m_cMouseState = state;
    m_bNavigating = false;
    if (state.GetCurrentButton() == 1)
        m_layout.ToggleMaximised(DetermineProjection(state));
    else if (state.GetCurrentButton() == 0)
    {
        const PickResolver& resolver = m_pPicking->GetResolver();
        HostServices* pApp = ZelSysApp::TreeModelHost();
        const bool bAlt = pApp != nullptr && pApp->IsAltDown();
        const bool bNode = CNode::FromObject(resolver.GetPicked()) != nullptr;
        switch (PickResolver::GetDoubleClickAction(resolver.IsPickPointValid(), bAlt, bNode))
        {
        case PickResolver::DOUBLE_FRAME_SCENE:
            ZoomAll(false);
            break;
        // Despite the enumerator's name the picked node stays shown, and it is the unrelated
        // objects that disappear.
        case PickResolver::DOUBLE_HIDE_NODE:
            IsolatePickedNode();
            break;
        case PickResolver::DOUBLE_LOOK_AT:
            LookAtPickPoint();
            break;
        }
    }
    else
        return;
    RequestViewUpdate();
}

// The wheel acts on the current slot, which earlier moves or presses have set; it is not looked up
// again here. Hand drawing, or a refusal to leave the camera view, leaves the view alone.
void C3dDisplaySystem::OnMouseWheel(ZelMouseState& state, int32_t nDelta)
{
    m_cMouseState = state;
    if (m_pOwner != nullptr && m_pOwner->IsHandDrawing())
        return;
    if (!LeaveCameraViewForNavigation())
        return;
    int nX = 0;
    int nY = 0;
    ConvertMouseToProjectionCoordinates(state, nX, nY);
    // The delta is narrowed to 16 bits, so it has to lie between -32768 and 32767 to keep its
    // value.
    m_apProjection[m_layout.GetCurrentSlot()]->OnWheel(nX, nY, static_cast<int16_t>(nDelta), state, true);
    // The view may have moved under a resting pointer, so the next hover move is made to rebuild
    // the tool's handles.
    m_bLayoutChanged = true;
    RequestViewUpdate();
}

// --- manipulators and selection -----------------------------------------------------------

void C3dDisplaySystem::RefreshManipulators()
{
    std::vector<ZelDisplayObject*> selected;
    for (ZelDisplayObject* pObject : m_vecScene)
        if (pObject != nullptr)
            pObject->CollectSelected(selected);
    if (ViewTransformTool* pTool = m_pPicking->GetTransformTool())
        pTool->Attach(*GetCurrentView(), selected);
    // The extent is set before Attach so that the handles are attached with the size of the
    // present scene.
    m_pPicking->GetNodeManipulator().SetModelExtent(LargestExtent(m_cSceneBounds));
    m_pPicking->GetNodeManipulator().Attach(selected);
}

void C3dDisplaySystem::ResetNodeManipulator()
{
    m_pPicking->GetNodeManipulator().Clear();
    RefreshManipulators();
    RequestViewUpdate();
}

// Makes both manipulators let go of their objects. RefreshManipulators is deliberately absent, as
// it would collect and attach the selected objects again.
void C3dDisplaySystem::DropManipulatorTargets()
{
    if (ViewTransformTool* pTool = m_pPicking->GetTransformTool())
        pTool->DropTargets();
    m_pPicking->GetNodeManipulator().Clear();
    m_pPicking->GetScreenDrag().End();
}

// Needs a valid pick point in the resolver; the double-click handler has IsPickPointValid weighed
// before it chooses this action.
void C3dDisplaySystem::LookAtPickPoint()
{
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->SelectAll(false);
    // The slot the pick ran in (the slot drawn last differs in layouts of
    // several viewports).
    m_apProjection[m_layout.GetCurrentSlot()]->LookAt(m_pPicking->GetResolver().GetPickPoint());
    RequestViewUpdate();
}

// Handles 7 to 10 show the rotate cursor and the rest of 1 to 17 the size cursor; anything outside
// that range means no handle. So 8 rotates, 12 sizes, and 0 or 18 gives the arrow.
void C3dDisplaySystem::SetHandleCursor(int nHandle)
{
    if (m_pOwner == nullptr)
        return;
    if (nHandle <= 0 || nHandle > 17)
        m_pOwner->SetViewCursor(CDisplaySystemOwner::CURSOR_ARROW);
    else if (nHandle >= 7 && nHandle <= 10)
        m_pOwner->SetViewCursor(CDisplaySystemOwner::CURSOR_ROTATE);
    else
        m_pOwner->SetViewCursor(CDisplaySystemOwner::CURSOR_SIZE_ALL);
}

// Holding Control adds the box's objects to the present selection; otherwise the selection is
// cleared first.
void C3dDisplaySystem::SelectInBox(const ZelBox& box)
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pApp != nullptr && !pApp->IsControlDown())
        pApp->SelectAll(false);
    BoxSelection::SelectInBox(m_vecScene, box);
    if (pApp != nullptr)
        pApp->RequestRecompute();
}

// Turns the last mouse position into a line through the scene. afOut must hold six floats: the
// near point goes to 0 to 2, the far point to 3 to 5.
void C3dDisplaySystem::ComputeForceLocation(float afOut[6])
{
    ZelVector3 vNear;
    ZelVector3 vFar;
    bool bNear = false;
    bool bFar = false;
    NodeHandleGeometry::UnprojectRay(*GetCurrentView(), m_cMouseState.GetX(), m_cMouseState.GetY(), vNear, vFar,
                                     bNear, bFar);
    // If either end fails both are replaced, so the result is never a mix: it becomes a segment of
    // length 20 along y through the origin.
    if (!bNear || !bFar)
    {
        ZelPrintf(ZelSysApp::Instance(), "<warning> Failed to compute automatic force location\n");
        vNear = ZelVector3(0.0f, -10.0f, 0.0f);
        vFar = ZelVector3(0.0f, 10.0f, 0.0f);
    }
    vNear.Store(afOut);
    vFar.Store(afOut + 3);
}

// Only prepares the pick; it is the pass requested at the end that carries it out. The mouse state
// is set first because the conversion to projection coordinates reads it.
void C3dDisplaySystem::PickAtDropPoint(const AssetDropRecord& record, int nX, int nY)
{
    m_pPicking->SetDroppedAsset(record);
    m_cMouseState.SetPosition(static_cast<float>(nX), static_cast<float>(nY));
    // The pick frustum is built around the projection's last pointer
    // position: without this it would sit where the pointer last hovered.
    int nProjectionX = 0;
    int nProjectionY = 0;
    ConvertMouseToProjectionCoordinates(m_cMouseState, nProjectionX, nProjectionY);
    m_apProjection[m_layout.GetCurrentSlot()]->OnHover(nProjectionX, nProjectionY);
    CFrameRenderer::PickState& pick = m_pFrame->GetPickState();
    bool bDefault = false;
    pick.m_nHoverSlot = m_layout.DetermineSlot(nX, nY, bDefault);
    pick.m_bDropPick = true;
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestAnotherPass();
}
