/*
 * Finds the object under the pointer while a viewport is drawn and turns it into a hover, a
 * selection, an asset drop, a hand-drawn stroke or a screen drag. For one viewport,
 * BeginViewportPick comes first, PickByColor runs before the scene is drawn, and
 * ResolveViewportPick follows the scene, weighing the depth pick against the node found by colour.
 * The frame renderer's PickState says which kind of pick is wanted, and m_bPickInViewport ties the
 * steps to one viewport. The class is also the resolver's host and carries out the selection
 * changes it decides on.
 */
#include "view/gl/ViewPicking.h"

#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "model/TreeViewState.h"
#include "node/CNode.h"
#include "shaders/CShaderManager.h"
#include "view/DisplaySystemOwner.h"
#include "view/FrameGeometry.h"
#include "view/FrustumCull.h"
#include "view/NodeHandleGeometry.h"
#include "model/RenderContext.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/Projection.h"
#include "view/gl/ViewTransformTool.h"
#include "wind/CFan.h"

#include "ZelLight.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "ZelViewMath.h"
#include "ZelViewportOffset.h"
#include "gl/ZelPick.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace
{
// Nodes are drawn whole in the colour pick: no level of detail.
const int kColorPickDetail = 10000000;
const int kColorRegister = 64;

// Only nodes that outline themselves under the mouse become hot.
ZelDisplayObject* HoverTarget(ZelDisplayObject* pObject)
{
    // Objects that are not nodes pass through unchanged; only a node whose traits rule out
    // hovering becomes null.
    const CNode* pNode = CNode::FromObject(pObject);
    return pNode != nullptr && !pNode->GetKindTraits().m_bHoverable ? nullptr : pObject;
}
} // namespace

CViewPicking::CViewPicking(C3dDisplaySystem& display) : m_display(display), m_resolver(*this)
{
    m_droppedAsset.m_nRow = -1;
    m_droppedAsset.m_nAssetId = -1;
}

CViewPicking::~CViewPicking() = default;

// Must run before the object is destroyed, since the pick state and the helpers here hold plain
// pointers to it.
void CViewPicking::Forget(const ZelDisplayObject* pObject)
{
    m_nodeManipulator.RemoveObject(pObject);
    m_screenDrag.Forget(pObject);
    m_resolver.Forget(pObject);
    if (m_pColorPickedNode == pObject)
        m_pColorPickedNode = nullptr;
    // Entries are nulled rather than erased, because a node's place in the list is the ID its
    // colour encodes; erasing would shift all later ones.
    std::replace(m_vPickList.begin(), m_vPickList.end(), const_cast<ZelDisplayObject*>(pObject),
                 static_cast<ZelDisplayObject*>(nullptr));
}

// Gathers the modifier keys and pick flags of this moment for the resolver. Without a host the
// keys keep the defaults of Click.
PickResolver::Click CViewPicking::ReadClick() const
{
    PickResolver::Click click;
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pApp != nullptr)
    {
        click.m_bControl = pApp->IsControlDown();
        click.m_bShift = pApp->IsShiftDown();
        click.m_bAlt = pApp->IsAltDown();
    }
    click.m_bPickRequested = m_display.GetProjection(m_display.GetCurrentSlot())->IsPickRequested();
    click.m_bDropPick = m_display.GetFrame().GetPickState().m_bDropPick;
    const CDisplaySystemOwner* pOwner = m_display.GetOwner();
    click.m_bFocusArmed = pOwner != nullptr && pOwner->IsFocusModeArmed();
    return click;
}

// --- the frame's pick steps ----------------------------------------------------------------

void CViewPicking::BeginViewportPick(RenderContext& context, bool bCurrent)
{
    (void)bCurrent;
    CFrameRenderer::PickState& pick = m_display.GetFrame().GetPickState();
    m_bPickInViewport = false;
    // A hover counts as an own pick, so the early return below comes down to a pick that is
    // pending while none of these three flags is set.
    const bool bOwnPick = pick.m_bHoverHandled || pick.m_bClickSelect || pick.m_bDropPick;
    // A click pick taken in an earlier viewport stays with it.
    if ((pick.m_bPickPending || pick.m_bHoverHandled) && !bOwnPick)
        return;
    const int nSlot = m_display.GetDrawingSlot();
    const CProjection& projection = *m_display.GetProjection(m_display.GetCurrentSlot());
    // Only the slot recorded as hovered takes the pick; any other slot that gets this far falls
    // through and clears the pending flag.
    if (nSlot == pick.m_nHoverSlot && (projection.IsPickRequested() || bOwnPick))
    {
        context.m_bPicking = 1;
        m_bPickInViewport = true;
        pick.m_bPickPending = true;
        const ZelMouseState& mouse = m_display.GetMouseState();
        ZelBeginPick(mouse.GetX(), mouse.GetY());
        // PickByColor reads its pixel here, so this position has to be stored before it runs.
        ZelToViewportCoords(mouse.GetX(), mouse.GetY(), m_aiPickPixel[0], m_aiPickPixel[1]);
        // The old selection is cleared before the resolver selects anything, as clearing
        // afterwards would wipe out the new choice.
        if (PickResolver::ClearsSelectionFirst(ReadClick()))
            if (HostServices* pApp = ZelSysApp::TreeModelHost())
                pApp->SelectAll(false);
        return;
    }
    pick.m_bPickPending = false;
    context.m_bPicking = 0;
}

// Walks the tree parents first, and the resulting order defines the colour IDs. Culling leaves out
// only the object itself: its children are still visited, as they are tested by their own bounds.
// A hidden object ends the descent. Objects without valid bounds are kept, and a null pCull keeps
// everything drawable.
void CViewPicking::CollectPickNodes(std::vector<ZelDisplayObject*>& list, ZelDisplayObject& object,
                                    const CFrustumCull* pCull)
{
    const CNode* pNode = CNode::FromObject(&object);
    bool bInside = true;
    if (pCull != nullptr && object.GetBounds().IsValid())
    {
        ZelBox box = object.GetBounds();
        // Only the object's own matrix is applied, just as in DrawForColorPick, so the test and
        // the drawing place it alike.
        box.Transform(object.GetLocalMatrix());
        float afCentre[3];
        float fRadius = 0.0f;
        FrameGeometry::ComputeBoundingSphere(box, afCentre, fRadius);
        bInside = !pCull->IsCulled(afCentre, fRadius);
    }
    if (pNode != nullptr && pNode->IsDrawable(true) && bInside)
        list.push_back(&object);
    if (object.IsHidden())
        return;
    for (ZelDisplayObject* pChild : object.GetChildren())
        if (pChild != nullptr)
            CollectPickNodes(list, *pChild, pCull);
}

// Draws one object in a flat colour that encodes its list index, lowest byte in red. Index 1000
// becomes red 232, green 3, blue 0, and PickByColor gets back 232 + 3 * 256 = 1000. The matrix
// stack is left as it was found.
void CViewPicking::DrawForColorPick(ZelDisplayObject& object, uint32_t uiIndex, RenderContext& view)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const ZelMatrix4 local = object.GetLocalMatrix();
    glMultMatrixf(local.Data());
    const C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    const bool bLight = dynamic_cast<const ZelLight*>(&object) != nullptr;
    CTreeModel* pModel = m_display.GetModel();
    const bool bFan = pModel != nullptr && pModel->GetFan() != nullptr &&
                      static_cast<const ZelDisplayObject*>(pModel->GetFan()) == &object;
    // A skipped light or fan still uses up its index, so the IDs of the others do not move.
    if ((settings.m_bPickLights || !bLight) && !bFan)
    {
        const unsigned char aubColor[4] = {static_cast<unsigned char>(uiIndex & 0xFFu),
                                           static_cast<unsigned char>((uiIndex >> 8) & 0xFFu),
                                           static_cast<unsigned char>((uiIndex >> 16) & 0xFFu),
                                           static_cast<unsigned char>((uiIndex >> 24) & 0xFFu)};
        // The ID goes both into a shader constant and into the GL colour, to reach drawing with
        // and without shaders. glColor3ubv takes only the first three bytes, which are also the
        // ones read back.
        if (pModel != nullptr)
            for (int i = 0; i < 4; ++i)
                pModel->GetBatches().GetShaderManager().SetConstantComponent(kColorRegister, i,
                                                                static_cast<float>(aubColor[i]) / 255.0f);
        glColor3ubv(aubColor);
        object.Draw(kColorPickDetail, false, &view);
        // A texture left bound by this object could tint the next one's ID colour.
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glPopMatrix();
    if (settings.m_bCheckGlErrors)
    {
        // glGetError also returns errors recorded earlier, so the named object is not necessarily
        // the one that caused it.
        const GLenum eError = glGetError();
        if (eError != GL_NO_ERROR)
        {
            const char* pText = reinterpret_cast<const char*>(gluErrorString(eError));
            ZelPrintf(ZelSysApp::Instance(), "OpenGL error [%s] detected after rendering [%s] for picking\n",
                      pText != nullptr ? pText : "?", object.GetName());
        }
    }
}

// Draws the nodes in their ID colours and reads back the one pixel under the pointer. Click
// selections and drops skip this and rest on the depth pick alone. A true result means the colour
// and depth buffers were overwritten, so the scene has to be drawn after it.
bool CViewPicking::PickByColor(RenderContext& context)
{
    const CFrameRenderer::PickState& pick = m_display.GetFrame().GetPickState();
    if (!pick.m_bPickPending || pick.m_bClickSelect || pick.m_bDropPick || !m_bPickInViewport)
        return false;
    // White stands for no node: it decodes to 16777215, which lies past the end of any list
    // shorter than that. The pixel buffer below starts out white for the same reason.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_pColorPickedNode = nullptr;
    m_vPickList.clear();
    // The pick volume keeps the list to the nodes near the pointer.
    CFrustumCull cull;
    const bool bCull = m_display.GetRenderSettings().m_bPickCulling;
    if (bCull)
        cull.SetFromMatrices(context.m_adModelview, context.m_adPickProjection);
    CTreeModel* pModel = m_display.GetModel();
    if (pModel != nullptr)
        CollectPickNodes(m_vPickList, *pModel, bCull ? &cull : nullptr);
    for (size_t i = 0; i < m_vPickList.size(); ++i)
        DrawForColorPick(*m_vPickList[i], static_cast<uint32_t>(i), context);
    const ZelMouseState& mouse = m_display.GetMouseState();
    ZelBeginPick(mouse.GetX(), mouse.GetY());
    unsigned char aubPixel[4] = {255, 255, 255, 255};
    // The index is rebuilt from exact byte values, so anything that alters the drawn colours, such
    // as blending or lighting, would yield a wrong node.
    glReadPixels(m_aiPickPixel[0], m_aiPickPixel[1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, aubPixel);
    glReadPixels(m_aiPickPixel[0], m_aiPickPixel[1], 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &m_fColorPickedDepth);
    const uint32_t uiIndex = static_cast<uint32_t>(aubPixel[0]) | (static_cast<uint32_t>(aubPixel[1]) << 8) |
                             (static_cast<uint32_t>(aubPixel[2]) << 16);
    m_pColorPickedNode = uiIndex < m_vPickList.size() ? m_vPickList[uiIndex] : nullptr;
    // The scene draws over the ID colours next; the depth pick starts again.
    glClear(GL_DEPTH_BUFFER_BIT);
    ZelBeginPick(mouse.GetX(), mouse.GetY());
    return true;
}

// Acts once for the viewport that began the pick, since the flag is cleared straight away. Hand
// drawing comes first unless focus mode is armed, then an asset drop, then hover and click.
void CViewPicking::ResolveViewportPick(RenderContext& context)
{
    CFrameRenderer::PickState& pick = m_display.GetFrame().GetPickState();
    if (!m_bPickInViewport)
        return;
    m_bPickInViewport = false;
    context.m_bPicking = 0;
    PickResolver::Candidates candidates;
    candidates.m_pDepthObject = ZelGetPickedObject();
    candidates.m_fDepth = ZelGetPickedDepth();
    candidates.m_pColorNode = m_pColorPickedNode;
    candidates.m_fColorDepth = m_fColorPickedDepth;
    // Click and drop picks skip the colour pass, so a node left here would turn up as a stale
    // candidate in the next one.
    m_pColorPickedNode = nullptr;
    CTreeModel* pModel = m_display.GetModel();
    const CDisplaySystemOwner* pOwner = m_display.GetOwner();
    if (pOwner != nullptr && pOwner->IsHandDrawing() && !pOwner->IsFocusModeArmed())
    {
        ResolveHandDrawing(candidates, pick.m_bHoverHandled);
        return;
    }
    if (pick.m_bDropPick && pModel != nullptr)
    {
        // Cleared before handling, so one drop is applied only once.
        pick.m_bDropPick = false;
        ZelDisplayObject* pTarget = nullptr;
        float fDepth = 1.0f;
        PickResolver::Choose(candidates, pTarget, fDepth);
        // A drop on nothing goes to the hovered generator.
        if (pTarget == nullptr)
            pTarget = dynamic_cast<CGenerator*>(m_display.GetHotObject());
        pModel->GetEditTools().HandleAssetDrop(m_droppedAsset, pTarget);
        // A colour set changes the materials the panes show.
        if (m_droppedAsset.m_nKind == AssetDropRecord::kColorSet)
            if (HostServices* pApp = ZelSysApp::TreeModelHost())
                pApp->RequestAssetPaneRefresh();
        return;
    }
    ZelDisplayObject* pPicked = m_resolver.Resolve(candidates, ReadClick(), pick.m_bPickPending);
    if (pick.m_bHoverHandled)
    {
        // The display and the model each keep a hover object, and both must be given the same one.
        // A pick on nothing clears them.
        m_display.SetHotObject(HoverTarget(pPicked));
        if (pModel != nullptr)
            pModel->GetHover().SetHoverObject(HoverTarget(pPicked));
    }
    // Takes the unfiltered pick, so a node that cannot become hot can still be dragged.
    if (pick.m_bClickSelect)
        StartScreenDrag(pPicked);
}

void CViewPicking::ResolveHandDrawing(const PickResolver::Candidates& candidates, bool bHover)
{
    CTreeModel* pModel = m_display.GetModel();
    ZelDisplayObject* pPicked = nullptr;
    float fDepth = 1.0f;
    PickResolver::Choose(candidates, pPicked, fDepth);
    if (bHover)
    {
        // While a stroke is under way no object is shown as hovered, and no second stroke can
        // start.
        if (m_stroke.IsDrawing())
        {
            if (pModel != nullptr)
                pModel->GetHover().SetHoverObject(nullptr);
            return;
        }
        m_display.SetHotObject(HoverTarget(pPicked));
        if (pModel != nullptr)
            pModel->GetHover().SetHoverObject(HoverTarget(pPicked));
    }
    if (m_stroke.IsDrawing() || !m_display.GetMouseState().IsButtonDown(0))
        return;
    m_strokeModel.SetModel(pModel);
    float afPoint[3];
    // A stroke needs both a picked surface and a depth that converts back to a point in the scene;
    // otherwise the press does nothing.
    if (pPicked == nullptr || !UnprojectPointer(fDepth, afPoint))
        return;
    m_stroke.Start(CNode::FromObject(pPicked), ZelVector3::Load(afPoint), *m_display.GetCurrentView());
}

void CViewPicking::DrawManipulators(RenderContext& context, bool bCurrent)
{
    if (m_pTransformTool != nullptr)
        m_pTransformTool->Draw(context, bCurrent);
    m_nodeManipulator.Draw(context, bCurrent);
}

// --- screen-space drag -------------------------------------------------------------------------

void CViewPicking::StartScreenDrag(ZelDisplayObject* pObject)
{
    // Picking nothing ends the drag in progress, as does picking something that may not be
    // dragged.
    if (pObject == nullptr)
    {
        m_screenDrag.End();
        return;
    }
    // Forces and collision objects must already be selected, and mesh forces are ruled out. Lights
    // and fans never start a drag; everything else does, selected or not.
    bool bStarts = true;
    if (const auto* pForce = dynamic_cast<const CForceObject*>(pObject))
        bStarts = pForce->IsSelected() && pForce->GetForceType() != CForceObject::kMeshForce;
    else if (const auto* pCollision = dynamic_cast<const CCollisionObject*>(pObject))
        bStarts = pCollision->IsSelected();
    else if (dynamic_cast<const ZelLight*>(pObject) != nullptr || dynamic_cast<const CFan*>(pObject) != nullptr)
        bStarts = false;
    if (!bStarts)
    {
        m_screenDrag.End();
        return;
    }
    // The picked object comes first, and the model then adds the selected ones that can move along
    // with it.
    std::vector<ZelDisplayObject*> objects = {pObject};
    if (CTreeModel* pModel = m_display.GetModel())
        pModel->GetEditTools().CollectSelectedManipulables(objects, pObject);
    const RenderContext& view = *m_display.GetCurrentView();
    const ZelMouseState& mouse = m_display.GetMouseState();
    // The depth comes from the resolver, so Resolve must have run for this same click.
    m_screenDrag.Begin(view, mouse.GetX(), mouse.GetY(), m_resolver.GetPickedDepth(), objects);
}

// --- PickResolverHost --------------------------------------------------------------------------

PickResolverHost::PickKind CViewPicking::GetPickKind(ZelDisplayObject& object)
{
    // Lights and fans are tested first, and whatever matches none of the tests counts as a
    // surface.
    if (dynamic_cast<const ZelLight*>(&object) != nullptr || dynamic_cast<const CFan*>(&object) != nullptr)
        return PICK_ROTATES;
    if (dynamic_cast<const CForceObject*>(&object) != nullptr)
        return PICK_FORCE;
    return PICK_SURFACE;
}

void CViewPicking::SetActiveNode(ZelDisplayObject& object)
{
    m_nodeManipulator.SetActiveNode(&object);
}

// None of the rules deselects other objects; BeginViewportPick has already cleared the selection
// when the click calls for it.
void CViewPicking::Select(ZelDisplayObject& object, SelectRule eRule)
{
    if (eRule == SELECT_SUBTREE)
        object.SetSelectedRecursive(true);
    else if (eRule == SELECT_TOGGLE)
        object.ToggleSelected();
    else
        object.SetSelected(true);
}

void CViewPicking::SwitchToRotateTool()
{
    if (m_pTransformTool != nullptr)
        m_pTransformTool->SwitchToRotateTool();
}

// Converts the pointer position and a window depth, where by default 0 is the near plane and 1 the
// far one, into a scene point using the current view's matrices. On failure it returns false and
// leaves afPoint untouched.
bool CViewPicking::UnprojectPointer(float fDepth, float afPoint[3])
{
    const RenderContext& view = *m_display.GetCurrentView();
    const ZelMouseState& mouse = m_display.GetMouseState();
    const double adWindow[3] = {static_cast<double>(mouse.GetX()), static_cast<double>(mouse.GetY()),
                                static_cast<double>(fDepth)};
    double adPoint[3] = {0.0, 0.0, 0.0};
    const int aiViewport[4] = {view.m_aiViewport[0], view.m_aiViewport[1], view.m_aiViewport[2],
                               view.m_aiViewport[3]};
    if (!ZelViewMath::UnProject(adWindow, view.m_adModelview, view.m_adProjection, aiViewport, adPoint))
        return false;
    for (int i = 0; i < 3; ++i)
        afPoint[i] = static_cast<float>(adPoint[i]);
    return true;
}

void CViewPicking::GetTranslation(ZelDisplayObject& object, float afPoint[3])
{
    object.GetTranslation().Store(afPoint);
}
