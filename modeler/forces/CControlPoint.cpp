/*
 * Implements the points of a hand-drawn curve and their in and out handles, with m_nKind telling
 * them apart. Place and SetFrames supply the position and axes; later moves arrive in
 * OnTransformChanged, which drops placements and jitter, lets the opposite handle follow the
 * point's style and stores the offset in the node's hand-drawn editing. Selection spreads from a
 * point to its linked handles and, with Alt held, to the next point. Actions change the selection,
 * reset the position, or pass insert, grow and shrink requests to the owner model.
 */
#include "forces/CControlPoint.h"

#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "HostServices.h"
#include "forces/ControlPointRenderer.h"
#include "forces/SceneDrawPass.h"
#include "node/CNode.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "node/ForceModel.h"

#include <cmath>

namespace
{
// A handle move smaller than this share of its distance to the linked object
// is jitter, not an edit.
const float kMoveTolerance = 1e-7f;
// The tolerance of an object without links.
const float kUnlinkedTolerance = 0.001f;
// Marker half size per unit of the view's icon size; handles are smaller.
const float kMarkerScale = 0.1f;
const float kHandleMarkerScale = 0.75f;
// Handle scaling per unit of the view's wheel amount.
const float kHandleScaleStep = 0.1f;
} // namespace

CControlPoint::CControlPoint()
{
    // With identity frames an offset equals the plain difference in position until SetFrames
    // supplies real axes.
    m_matBase.SetIdentity();
    m_matCurrent.SetIdentity();
    m_matInverse.SetIdentity();
    m_pStyle = CreateProperty("Settings:Style", ZEL_TYPE_INTEGER, true);
    m_pEditGlobal = CreateProperty("Settings:Edit global properties", ZEL_TYPE_BOOLEAN, true);
    m_pSelectNext = CreateProperty("Select:Next", ZEL_TYPE_BOOLEAN, true);
    m_pSelectPrevious = CreateProperty("Select:Previous", ZEL_TYPE_BOOLEAN, true);
    m_pSelectToEnd = CreateProperty("Select:To end (Alt + click)", ZEL_TYPE_BOOLEAN, true);
    m_pGrow = CreateProperty("Select:Grow", ZEL_TYPE_BOOLEAN, true);
    m_pShrink = CreateProperty("Select:Shrink", ZEL_TYPE_BOOLEAN, true);
    m_pAddAfter = CreateProperty("Add Control Point:After", ZEL_TYPE_BOOLEAN, true);
    m_pAddBefore = CreateProperty("Add Control Point:Before", ZEL_TYPE_BOOLEAN, true);
    // Names and values pair by position, so GetStyle can be compared with the enum directly.
    m_pStyle->SetOptions({"Corner", "Linear", "Smooth"}, {kCorner, kLinear, kSmooth});
    // The scale group is created here as well, but IsPropertyEnabled refuses properties whose full
    // name contains "Scale:".
    CreateTransformProperties(true, true, true);
    for (TransformSlot eSlot : {TRANS_X, TRANS_Y, TRANS_Z, ROTATE_X, ROTATE_Y, ROTATE_Z, ROTATE_ANGLE})
    {
        if (ZelProperty* pProperty = GetTransformProperty(eSlot))
            pProperty->SetBasic(false);
    }
}

CControlPoint::~CControlPoint()
{
    // The listing model holds a pointer to this object and has to drop it before the memory goes.
    if (m_pListingModel != nullptr)
        m_pListingModel->ForgetControlPoint(this);
}

ZelGuid CControlPoint::GetClassId() const
{
    return ZelGuid{{0x5CE6FFCCu, 0x4A6D9F1Eu, 0x8F7FEEBCu, 0x2F3CA1CDu}};
}

const char* CControlPoint::GetTypeName() const
{
    return "Control Point";
}

// The neighbours serve selection: the next and previous actions and the Alt run in SetSelected.
// Either may be null, and those users test for it.
void CControlPoint::SetNeighbours(CControlPoint* pPrevious, CControlPoint* pNext)
{
    m_pPrevious = pPrevious;
    m_pNext = pNext;
}

// The links run along the curve: in handle, point, out handle. The first link leads back and the
// second leads on, so a point's first link is its in handle and its second its out handle.
// GetHandlePoint, GetOppositeHandle and the lines in DrawMarker rely on this order.
void CControlPoint::SetLinks(CControlPoint* pFirst, CControlPoint* pSecond)
{
    m_pFirstLink = pFirst;
    m_pSecondLink = pSecond;
}

CNodeTreeModel* CControlPoint::GetOwnerModel() const
{
    // An object without a node has no model, so a non-null result also proves that m_pNode is set.
    return m_pNode != nullptr ? m_pNode->GetTreeModel() : nullptr;
}

HostServices& CControlPoint::GetHostServices() const
{
    return CNodeTreeModel::HostServicesOf(GetOwnerModel());
}

// --- placement ------------------------------------------------------------------------------

void CControlPoint::Place(const ZelVector3& vCurvePoint, const ZelVector3& vPosition, const ZelVector3& vPlaced)
{
    // Three separate places: vPosition is where the object now sits, while vPlaced is its position
    // at zero offset, from which edits are measured and to which a reset returns.
    m_vCurvePoint = vCurvePoint;
    m_vPosition = vPosition;
    m_vPlaced = vPlaced;
    // Jitter right after a placement is measured from the placement.
    m_vLastPosition = vPosition;
    // Raised before SetTranslation, so that OnTransformChanged takes the resulting change for a
    // placement and does not store it as a user's edit.
    m_bPlacing = true;
    SetTranslation(vPosition);
}

void CControlPoint::SetStyle(int nStyle)
{
    m_pStyle->SetInt(nStyle);
}

int CControlPoint::GetStyle() const
{
    return m_pStyle->GetInt();
}

// Stores both frames and a ready inverse of the current one, which OnTransformChanged uses to turn
// world offsets into local ones. The result is false when the current frame cannot be inverted.
bool CControlPoint::SetFrames(const ZelMatrix3& matBase, const ZelMatrix3& matCurrent)
{
    m_matBase = matBase;
    m_matCurrent = matCurrent;
    m_matInverse = matCurrent;
    return m_matInverse.Invert();
}

void CControlPoint::ScaleHandles(float fAmount)
{
    if (m_nKind != kPoint)
        return;
    // An amount of 1 gives a factor of 1.1, so a handle 2 units from its point moves out to 2.2; a
    // negative amount draws it in.
    const float fFactor = 1.0f + kHandleScaleStep * fAmount;
    const ZelVector3 vPoint = GetTranslation();
    // The handles move through SetTranslation, so the change is handled in their own
    // OnTransformChanged like a drag.
    for (CControlPoint* pHandle : {m_pFirstLink, m_pSecondLink})
    {
        if (pHandle != nullptr)
            pHandle->SetTranslation(vPoint + (pHandle->GetTranslation() - vPoint) * fFactor);
    }
}

// --- links ----------------------------------------------------------------------------------

CControlPoint* CControlPoint::GetHandlePoint() const
{
    // An out handle follows its point on the curve, so the point is its link back; for an in
    // handle it is the link on.
    if (m_nKind == kOutHandle)
        return m_pFirstLink;
    if (m_nKind == kInHandle)
        return m_pSecondLink;
    return nullptr;
}

CControlPoint* CControlPoint::GetOppositeHandle() const
{
    const CControlPoint* pPoint = GetHandlePoint();
    if (pPoint == nullptr)
        return nullptr;
    // From the point, the way on past an out handle's side is reversed: the in handle is the
    // point's first link and the out handle its second.
    return m_nKind == kOutHandle ? pPoint->m_pFirstLink : pPoint->m_pSecondLink;
}

bool CControlPoint::IsOwnerSelected() const
{
    switch (m_nKind)
    {
    case kPoint:
        return IsSelected();
    case kOutHandle:
    case kInHandle:
    {
        const CControlPoint* pPoint = GetHandlePoint();
        return pPoint != nullptr && pPoint->IsSelected();
    }
    default:
        // Reached when the kind is none of the three known values; the object then counts as
        // unselected.
        ZelPrintf(&GetHostServices(), "<error>INTERNAL ERROR: Invalid control point style.\n");
        return false;
    }
}

// --- rules ----------------------------------------------------------------------------------

bool CControlPoint::IsActionProperty(ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return false;
    for (const ZelProperty* pAction : {m_pEditGlobal, m_pSelectNext, m_pSelectPrevious, m_pSelectToEnd, m_pGrow,
                                       m_pShrink, m_pAddAfter, m_pAddBefore})
    {
        if (pProperty == pAction)
            return true;
    }
    // The reset actions of the transform groups count as actions too, beside the ones created
    // here.
    return IsResetAction(pProperty);
}

bool CControlPoint::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return false;
    // These follow the selection of the point, so a handle offers them while its point is
    // selected. Grow, shrink and the global properties are not in the list and pass on to the test
    // below.
    for (const ZelProperty* pFollowing :
         {m_pStyle, m_pSelectNext, m_pSelectPrevious, m_pSelectToEnd, m_pAddAfter, m_pAddBefore})
    {
        if (pProperty == pFollowing)
            return IsOwnerSelected();
    }
    return pProperty->GetFullName().find("Scale:") == std::string::npos;
}

int CControlPoint::CountSelectedPoints() const
{
    CNodeTreeModel* pModel = GetOwnerModel();
    // Without a model the count is 0, which also fails the "exactly one" tests of the callers.
    return pModel != nullptr ? pModel->GetControlPointModel().CountSelectedControlPoints() : 0;
}

void CControlPoint::UpdateEditability()
{
    // A handle is not limited by the count, while a point needs to be the single selected one. "To
    // end" is not in the list below, so it is left as it is with several points selected.
    const bool bEditable = m_nKind != kPoint || CountSelectedPoints() == 1;
    for (ZelProperty* pProperty : {m_pSelectNext, m_pSelectPrevious, m_pAddAfter, m_pAddBefore})
        pProperty->SetEnabled(bEditable);
}

void CControlPoint::RefreshAfterSelection() const
{
    HostRefreshRequests& requests = GetHostServices();
    requests.RefreshPropertyBar(true, false);
    requests.RequestRecompute();
}

// --- selection ------------------------------------------------------------------------------

void CControlPoint::SetSelected(bool bSelected)
{
    // The base comes first, so that IsSelected gives the new state in the rest of the method.
    ZelDisplayObject::SetSelected(bSelected);
    if (m_nKind == kPoint)
    {
        for (CControlPoint* pHandle : {m_pFirstLink, m_pSecondLink})
        {
            if (pHandle == nullptr)
                continue;
            // The recursion ends here, because a handle is not of kind kPoint and skips this
            // block.
            pHandle->SetSelected(bSelected);
            pHandle->SetStyle(GetStyle());
        }
        HostServices& host = GetHostServices();
        // While Alt stays down each selected point selects its next one: from A in a run A, B, C
        // this reaches B and then C, where the null neighbour ends it.
        if (bSelected && m_pNext != nullptr && host.IsAltDown())
        {
            m_pNext->SetSelected(true);
            RefreshAfterSelection();
        }
    }
    // Reported on deselection only; selecting alone does not mark the node's control points as
    // changed.
    if (!IsSelected() && m_pNode != nullptr)
        m_pNode->GetHandDrawnEditing().MarkControlPointsChanged();
    UpdateEditability();
}

// --- actions --------------------------------------------------------------------------------

void CControlPoint::MarkOwnerDirty()
{
    // Needs a node. InsertAfter makes sure of it by returning early when there is no owner model.
    m_pNode->GetHandDrawnEditing().MarkDrawingDirty();
    if (!m_pNode->GetKindTraits().m_bNeedsRootRefresh)
        return;
    CNode* pRoot = m_pNode;
    // Climbs to the topmost node, since kinds with this trait need the root refreshed and not just
    // the node itself.
    while (pRoot->GetParentNode() != nullptr)
        pRoot = pRoot->GetParentNode();
    if (pRoot != m_pNode)
        pRoot->MarkDirty();
}

void CControlPoint::InsertAfter(int nIndex)
{
    CNodeTreeModel* pModel = GetOwnerModel();
    if (pModel == nullptr)
        return;
    // The index names the entry after which the new point goes, and the request is handed to the
    // model before the node is marked dirty.
    pModel->GetControlPointModel().QueueControlPointInsert(m_pNode, nIndex);
    MarkOwnerDirty();
}

void CControlPoint::DoAction(ZelProperty* pProperty)
{
    CNodeTreeModel* pModel = GetOwnerModel();
    // Counted before the branches below change the selection, since deselecting this point would
    // alter the result.
    const bool bOnePoint = CountSelectedPoints() == 1;
    if (pProperty == m_pSelectNext || pProperty == m_pSelectPrevious)
    {
        CControlPoint* pTarget = pProperty == m_pSelectNext ? m_pNext : m_pPrevious;
        if (bOnePoint && pTarget != nullptr)
        {
            // This point is released before the target is selected, so the selection moves on
            // instead of growing.
            SetSelected(false);
            if (m_nKind == kPoint)
            {
                pTarget->SetSelected(true);
                RefreshAfterSelection();
            }
        }
    }
    else if (pProperty == m_pSelectToEnd)
    {
        if (m_pNext != nullptr)
        {
            m_pNext->SetSelected(true);
            RefreshAfterSelection();
        }
    }
    else if (pProperty == m_pAddAfter)
    {
        if (bOnePoint && m_nKind == kPoint)
            InsertAfter(m_nIndex);
    }
    else if (pProperty == m_pAddBefore)
    {
        // Inserting before a point means inserting after the previous one, three entries back with
        // two handles between them. At index 6 the insert goes after index 3; index 0 has no
        // previous point.
        if (m_nKind == kPoint && m_nIndex > 2)
            InsertAfter(m_nIndex - 3);
    }
    else if (pProperty == m_pGrow || pProperty == m_pShrink)
    {
        if (pModel != nullptr)
        {
            if (pProperty == m_pGrow)
                pModel->GetControlPointModel().RequestControlPointGrow();
            else
                pModel->GetControlPointModel().RequestControlPointShrink();
        }
    }
    else if (pProperty == m_pEditGlobal)
    {
        {
            HostServices& host = GetHostServices();
            host.ShowGlobalProperties();
            host.OpenPropertyGroup("Hand Drawing");
        }
    }
    else if (pProperty != nullptr && pProperty == GetTransformProperty(TRANS_RESET))
    {
        // Back to the placed position: zero offset, not the origin.
        SetTranslation(m_vPlaced);
    }
    else
    {
        // Anything not handled above goes to the base class.
        ZelDisplayObject::DoAction(pProperty);
    }
    // The action may have changed how many points are selected, and the enabled state depends on
    // that number.
    UpdateEditability();
}

// --- edits ----------------------------------------------------------------------------------

void CControlPoint::UpdateFromProperties()
{
    ZelDisplayObject::UpdateFromProperties();
    if (m_pStyle->IsChanged() && m_nKind == kPoint && m_pNode != nullptr)
    {
        const int nStyle = GetStyle();
        m_pNode->GetHandDrawnEditing().SetControlPointStyle(m_nIndex, nStyle);
        // One handle is enough to start from, because FollowStyle moves the opposite one. The in
        // handle is preferred, and the out handle serves when there is none.
        if (CControlPoint* pHandle = m_pFirstLink != nullptr ? m_pFirstLink : m_pSecondLink)
        {
            pHandle->SetStyle(nStyle);
            // FollowStyle reads the style from the point, which already has the new value here.
            pHandle->FollowStyle();
        }
    }
    UpdateEditability();
}

void CControlPoint::OnTransformChanged(bool bFromParent)
{
    ZelDisplayObject::OnTransformChanged(bFromParent);
    // The root point of the spine never moves.
    if (m_pNode == nullptr || m_nIndex == 0)
        return;
    // Uses up the flag raised by Place, so the next change counts as an edit again.
    if (m_bPlacing)
    {
        m_bPlacing = false;
        return;
    }

    const ZelVector3 vPosition = GetTranslation();
    const CControlPoint* pLink = m_pFirstLink != nullptr ? m_pFirstLink : m_pSecondLink;
    // With a link 10 units away the tolerance is 0.000001; it grows with the distance, as does the
    // rounding error of float coordinates.
    const float fTolerance =
        pLink != nullptr ? kMoveTolerance * Distance(vPosition, pLink->GetTranslation()) : kUnlinkedTolerance;
    const ZelVector3 vStep = vPosition - m_vLastPosition;
    // The tolerance is zero when the object lies exactly on its linked one. No step could be below
    // it, so the other branch compares for equality.
    if (fTolerance != 0.0f)
    {
        // Skipped steps leave m_vLastPosition alone, so a slow drift adds up and passes once its
        // sum on one axis reaches the tolerance.
        if (std::fabs(vStep.x) < fTolerance && std::fabs(vStep.y) < fTolerance && std::fabs(vStep.z) < fTolerance)
            return;
    }
    else if (vPosition == m_vLastPosition)
    {
        return;
    }

    m_vLastPosition = vPosition;
    // Into the frame's own axes (the frame maps local to world).
    const ZelVector3 vOffset = m_matInverse * (vPosition - m_vPlaced);
    // Moving the opposite handle sets off its own OnTransformChanged, which stores that handle's
    // offset under its own index.
    FollowStyle();
    // Stored even when updates are suppressed. With identity axes, a point placed at (1, 0, 0) and
    // dragged to (1, 2, 0) stores (0, 2, 0).
    m_pNode->GetHandDrawnEditing().SetControlPointOffset(m_nIndex, vOffset);
    // Suppression skips only the dirty mark and the generator refresh.
    if (!m_bUpdatesSuppressed)
    {
        m_pNode->GetHandDrawnEditing().MarkDrawingDirty();
        CNodeTreeModel* pModel = GetOwnerModel();
        if (m_pNode->GetKindTraits().m_bNeedsRootRefresh && pModel != nullptr)
            pModel->GetControlPointModel().RefreshHandDrawnGenerators(m_pNode->GetGenerator());
    }
    // Suppression lasts for one accepted move; the early returns above do not use it up.
    m_bUpdatesSuppressed = false;
}

void CControlPoint::FollowStyle()
{
    // This move came from the opposite handle. Answering it would move that handle in turn, and
    // the two would keep driving each other.
    if (m_bMovedByStyle)
    {
        m_bMovedByStyle = false;
        return;
    }
    const CControlPoint* pPoint = GetHandlePoint();
    if (m_nKind == kPoint || pPoint == nullptr)
        return;
    const int nStyle = pPoint->GetStyle();
    // Smooth mirrors direction and length, linear only the direction; a corner leaves the opposite
    // handle where it is.
    if (nStyle == kLinear || nStyle == kSmooth)
        MoveOppositeHandle(nStyle == kSmooth);
}

void CControlPoint::MoveOppositeHandle(bool bMirror)
{
    CControlPoint* pOpposite = GetOppositeHandle();
    const CControlPoint* pPoint = GetHandlePoint();
    // Only a selected handle drives its opposite. Handles are selected together with their point,
    // so a style change on a selected point passes this test too.
    if (!IsSelected() || pOpposite == nullptr || pPoint == nullptr)
        return;
    const ZelVector3 vPoint = pPoint->GetTranslation();
    const ZelVector3 vHandle = GetTranslation();
    // Points from the handle through the point and out on the other side, which puts all three on
    // one line.
    const ZelVector3 vDirection = Normalised(vPoint - vHandle);
    // With the point at the origin, this handle at (-2, 0, 0) and the opposite at (0, 3, 0),
    // mirroring puts the opposite at (2, 0, 0); otherwise it keeps its length and goes to (3, 0,
    // 0).
    const float fLength =
        bMirror ? Distance(vHandle, vPoint) : Distance(pOpposite->GetTranslation(), vPoint);
    // Must be set before the move, because the opposite handle reads it while SetTranslation runs.
    pOpposite->m_bMovedByStyle = true;
    pOpposite->SetTranslation(vPoint + vDirection * fLength);
    // A move too small to pass on leaves the flag standing: clear it, so the
    // opposite handle's own next drag still follows the style.
    pOpposite->m_bMovedByStyle = false;
}

// --- drawing ----------------------------------------------------------------------------------

const char* const CControlPoint::kMarkerTexture = "/../app_data/ControlPoint.png";

void CControlPoint::Draw(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)pContext;
    if (!bCulled)
        DrawMarker(SceneDrawPass());
}

void CControlPoint::DrawMarker(const SceneDrawPass& pass)
{
    if (pass.m_bSkipOverlays || IsHidden())
        return;
    ControlPointRenderer* pRenderer = ControlPointRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    HostServices& host = GetHostServices();
    ControlPointRenderer::Marker marker;
    marker.m_matView = pass.m_matView;
    marker.m_vRight = pass.m_vCameraRight;
    marker.m_vUp = pass.m_vCameraUp;
    marker.m_bSimplified = pass.m_bSimplified;
    marker.m_pPaths = &host;
    // While the camera moves the quick pass keeps the depth test, so markers
    // behind the tree do not flicker over it.
    marker.m_bOnTop = !(pass.m_bSimplified && host.IsNavigationInput(0));
    // The draw offset shifts the marker and its line alike and leaves the stored position
    // untouched.
    marker.m_vCentre = GetTranslation() + m_vDrawOffset;
    // Each object draws just the line to its second link, so in handle to point and point to out
    // handle each appear once. The simplified pass leaves the lines out.
    if (!pass.m_bSimplified && m_pSecondLink != nullptr)
    {
        marker.m_bLine = true;
        marker.m_vLineEnd = m_pSecondLink->GetTranslation() + m_vDrawOffset;
    }
    // The root point at index 0 gets no square, though it may still draw its line.
    if (m_nIndex > 0)
    {
        marker.m_bQuad = true;
        const float fIconScale = host.GetHandleScale();
        // A handle scale of 1 and an icon size of 10 give a half size of 1 for a point and 0.75
        // for a handle.
        marker.m_fHalfSize = fIconScale * pass.m_fIconSize * kMarkerScale;
        if (m_nKind != kPoint)
            marker.m_fHalfSize *= kHandleMarkerScale;
        // Selection is tested first, so yellow wins over the colours that tell points from
        // handles.
        if (IsSelected())
            marker.m_color = ZelRgba(1.0f, 1.0f, 0.0f, 1.0f);
        else if (m_nKind == kPoint)
            marker.m_color = ZelRgba(0.0f, 1.0f, 0.0f, 1.0f);
        else
            marker.m_color = ZelRgba(0.75f, 1.0f, 0.75f, 1.0f);
    }
    pRenderer->DrawMarker(marker);
}
