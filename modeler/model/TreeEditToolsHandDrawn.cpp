// Hand-drawn nodes: converting generators and single nodes to hand drawn,
// and drawing new nodes with the mouse (a stroke), which makes the parent's
// hand-drawn generator from the shipped hand-drawn templates when it has none.

#include "model/TreeEditTools.h"

#include "ZelFormat.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "forces/CControlPoint.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "generation/NewGeneratorSeeds.h"
#include "geometry/PolylineFitting.h"
#include "model/HandDrawnSeed.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "model/TreeViewState.h"
#include "node/CNode.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"
#include "nodes/start/StartNode.h"

#include <algorithm>
#include <set>

namespace
{
// The label is shared by the generator's undo entry and those of its nodes.
const char* const kToggleLabel = "Toggle hand drawn";
const char* const kStrokeLabel = "hand drawn node";
// A converted spine has at least this many points.
const int kMinimumConvertedPoints = 100;

// These paths are appended to the application directory as they stand, so the leading slash has to
// stay.
const char* const kSubDivBranchTemplate = "/../templates/_Hand Drawn/_SubD Branch.vtp";
const char* const kTrunkTemplate = "/../templates/_Hand Drawn/Trunk.vtp";
const char* const kSubDivTrunkTemplate = "/../templates/_Hand Drawn/__SubD Trunk.vtp";
const char* const kBranchTemplate = "/../templates/_Hand Drawn/Branch.vtp";

// The last argument tells a newly created object (true) from one that is about to change (false).
// Changed objects are pushed before the change, created ones once they have been set up.
void PushUndo(HostUndoSink& host, ZelPropertyContainer* pObject, const char* pLabel, bool bCreated)
{
    host.PushUndo(pObject, pLabel, bCreated);
}

void DeselectEverything(HostRefreshRequests& host)
{
    host.SelectAll(false);
}

void RefreshAfterConversion(CTreeModel& model)
{
    // The compute request comes first, then the view and the property bar are refreshed.
    model.RequestCompute();
    HostServices& host = model.GetHostServices();
    host.RequestViewUpdate();
    host.RefreshPropertyBar(true, true);
}

// The first child generator of the source that is hand drawn and the target
// of new strokes.
CGenerator* FindTargetBelow(const CTreeModel& model, const CGenerator* pSource)
{
    // Both flags must hold: a hand-drawn child that is not the target is passed over, and so is a
    // target that is not hand drawn. Null when no child qualifies.
    std::vector<CGenerator*> children;
    model.GetGraph().GetChildGenerators(pSource, children);
    for (CGenerator* pChild : children)
    {
        if (pChild != nullptr && pChild->IsHandDrawn() && pChild->GetLinkRoles().IsHandDrawnTarget())
            return pChild;
    }
    return nullptr;
}

// The window of this model when it is the active display system.
TreeViewState* ActiveDocumentOf(const CTreeModel& model)
{
    // Null when no window is active or when the active one shows another model; a template loaded
    // there would land in the wrong tree.
    TreeViewState* pDocument = TreeViewState::Active(model.GetHostServices());
    return pDocument != nullptr && pDocument->ShowsModel(model) ? pDocument : nullptr;
}
} // namespace

// --- converting --------------------------------------------------------------------------------------

void TreeEditTools::ToggleHandDrawn(CGenerator* pGenerator)
{
    // This converts in one direction only: a generator that is already hand drawn is left alone,
    // as is one without nodes, which has no spines to take over.
    if (pGenerator == nullptr || pGenerator->IsHandDrawn() || pGenerator->GetNodes().empty())
        return;
    PushUndo(m_model.GetHostServices(), pGenerator, kToggleLabel, false);
    // A copy: switching may touch the generator's lists.
    const std::vector<CNode*> nodes = pGenerator->GetNodes();
    // Explicitly on, so nodes that were already hand drawn return early and keep their drawn
    // points.
    for (CNode* pNode : nodes)
        SetNodeHandDrawn(pNode, true, true, true);
    // Has to come before SetHandDrawnTarget, which ignores generators that are not hand drawn.
    pGenerator->SetHandDrawn(true);
    SetHandDrawnTarget(pGenerator);
    RefreshAfterConversion(m_model);
}

// With bExplicit the node goes to the state in bOn, and nothing happens if it is there already.
// Without it bOn is ignored and the node flips. The result is 1 only when a node left hand drawing
// and LeaveHandDrawn reported true; a conversion to hand drawn returns 0 even when it succeeds.
uint8_t TreeEditTools::SetNodeHandDrawn(CNode* pNode, bool bExplicit, bool bOn, bool bKeep)
{
    if (pNode == nullptr || !pNode->GetKindTraits().m_bSupportsHandDrawn)
        return 0;
    const bool bHandDrawn = pNode->m_pHandDrawn != nullptr;
    if (bHandDrawn && bExplicit && bOn)
        return 0;
    if (!bHandDrawn && bExplicit && !bOn)
        return 0;

    NodeHandDrawnEditing& editing = pNode->GetHandDrawnEditing();
    // Sync and undo entry both come before the first change to the node, so that undo goes back to
    // the procedural or drawn state it had.
    editing.SyncBeforeHandDrawnToggle();
    PushUndo(m_model.GetHostServices(), pNode, kToggleLabel, false);

    uint8_t uiResult = 0;
    if (bHandDrawn)
    {
        uiResult = editing.LeaveHandDrawn() ? 1 : 0;
        pNode->MarkDirty();
        // With true for bAll a selected control point does not hold the removal back; the points
        // belong to a drawn curve the node has just left.
        RemoveControlPoints(pNode, true);
    }
    else
    {
        std::vector<ZelVector3> spine;
        editing.FinishHandDrawnConversion(spine);
        // Without a spine there is nothing to draw from, so the node stays procedural.
        if (spine.empty())
            return 0;
        std::vector<ZelVector3> resampled;
        // A spine of 40 points is resampled to 100, one of 250 keeps its 250. If resampling yields
        // nothing, the spine is used as it is.
        ResamplePolyline(spine, resampled, std::max(static_cast<int>(spine.size()), kMinimumConvertedPoints));
        if (resampled.empty())
            resampled = spine;

        // The position and rotation edits move into the start percents; the
        // edits go back to neutral so that they do not count twice.
        pNode->SetAbsoluteStartPercent(pNode->GetAbsoluteStartPercent() +
                                       pNode->Edits().GetEditValue(&NodeEditRecord::m_pPosition));
        pNode->SetAngleStartPercent(pNode->GetAngleStartPercent() +
                                    pNode->Edits().GetEditValue(&NodeEditRecord::m_pRotation));
        if (const NodeEditRecord* pEdits = pNode->Edits().GetNodeEdits())
        {
            // Either property may be missing from the record, so each is checked by itself.
            for (ZelProperty* pEdit : {pEdits->m_pPosition, pEdits->m_pRotation})
            {
                if (pEdit != nullptr)
                    pEdit->SetFloat(0.0f);
            }
        }

        // The procedural spine's side axis at its base, kept by the drawn one.
        ZelVector3 vReferencePoint;
        float fReferenceValue = 0.0f;
        ZelVector3 vReferenceSide;
        // Has to be read before SetHandDrawn switches the node over, while the procedural spine is
        // still the current one; the three values are handed back through SetHandDrawnTarget
        // below.
        editing.OnHandDrawnChanged(vReferencePoint, fReferenceValue, vReferenceSide);

        const float fSpacing = editing.GetHandDrawnPointSpacing();
        editing.SetHandDrawn(true, pNode->GetPosition(), pNode->m_matFrame, fSpacing, bKeep);
        editing.SetHandDrawnFrame(pNode->m_matFrame);
        editing.SetHandDrawnTarget(vReferencePoint, fReferenceValue, vReferenceSide);
        // The points go in last, after the switch, the frame and the reference values are in
        // place.
        editing.SetHandDrawnPoints(resampled, fSpacing, editing.GetHandDrawnPointStyle());
        pNode->MarkDirty();
    }
    m_model.RequestCompute();
    return uiResult;
}

void TreeEditTools::ToggleHandDrawnOnSelection()
{
    std::vector<ZelDisplayObject*> selected;
    GatherSelection(selected, true);
    for (ZelDisplayObject* pObject : selected)
    {
        // The selection may hold objects that are not nodes, and these are skipped. Nodes flip one
        // by one, so a mixed selection swaps states.
        if (auto* pNode = CNode::FromObject(pObject))
            SetNodeHandDrawn(pNode, false, false, false);
    }
    RefreshAfterConversion(m_model);
}

// --- strokes ---------------------------------------------------------------------------------------------

void TreeEditTools::SetHandDrawParent(CNode* pNode)
{
    // The watch is made on first use and calls ForgetStrokeObject when a watched object is
    // deleted, so that the two stroke pointers do not outlive their nodes.
    if (!m_pStrokeWatch)
        m_pStrokeWatch = std::make_unique<DeletionWatch>([this](ZelBase* pObject) { ForgetStrokeObject(pObject); });
    // The edited node may be the same object as the old parent; its watch is still needed by the
    // stroke, so it is kept.
    if (m_pHandDrawParent != nullptr && m_pHandDrawParent != GetEditedNode())
        m_pStrokeWatch->Unwatch(m_pHandDrawParent);
    m_pHandDrawParent = pNode;
    if (pNode != nullptr)
        m_pStrokeWatch->Watch(pNode);
}

CNode* TreeEditTools::GetHandDrawParent() const
{
    // The pointer counts only while it is being watched. Callers get null for a parent that was
    // deleted or never set.
    return m_pStrokeWatch && m_pStrokeWatch->IsWatching(m_pHandDrawParent) ? m_pHandDrawParent : nullptr;
}

CNode* TreeEditTools::GetStrokeNode() const
{
    return m_pStrokeWatch && m_pStrokeWatch->IsWatching(GetEditedNode()) ? GetEditedNode() : nullptr;
}

void TreeEditTools::ForgetStrokeObject(ZelBase* pObject)
{
    // Both pointers are compared, not one or the other, because the same node can be parent and
    // stroke node at once. The address is only compared here, not followed.
    if (pObject == m_pHandDrawParent)
        m_pHandDrawParent = nullptr;
    if (pObject == GetEditedNode())
        SetEditedNode(nullptr);
}

// On return pSource may have been moved to a cage below the given source, and bUnderCage says so.
// Objects made here are added to created, for the caller to push as undo entries. Null means that
// no generator could be made.
CGenerator* TreeEditTools::FindOrMakeHandDrawnTarget(CGenerator*& pSource, bool bSubDivParent, bool& bUnderCage,
                                                  std::vector<ZelPropertyContainer*>& created)
{
    bUnderCage = false;
    CGenerator* pTarget = FindTargetBelow(m_model, pSource);
    if (pTarget == nullptr)
    {
        // A cage below the source carries the stroke: its own children are
        // searched, and a new target hangs under it.
        std::vector<CGenerator*> children;
        m_model.GetGraph().GetChildGenerators(pSource, children);
        for (CGenerator* pChild : children)
        {
            if (pChild == nullptr || pChild->GetTemplate() == nullptr ||
                !pChild->GetTemplate()->GetKindTraits().m_bCage)
                continue;
            // The source moves even if this cage has no target yet, so that a new one is linked
            // below it. With several cages and no target among them, the last one stays the
            // source.
            pSource = pChild;
            bUnderCage = true;
            pTarget = FindTargetBelow(m_model, pChild);
            if (pTarget != nullptr)
                break;
        }
    }
    if (pTarget != nullptr)
    {
        // An existing target is about to gain a node, so its state is recorded here. It does not
        // go into created.
        PushUndo(m_model.GetHostServices(), pTarget, kStrokeLabel, false);
        return pTarget;
    }

    // Taken after the source may have moved: below a cage at level 1 the new generator gets level
    // 2.
    const int nLevel = pSource->GetLevel() + 1;
    const char* pFile = kBranchTemplate;
    // The order of these tests matters, as the first match wins: the parent's kind, then a source
    // at level 0, then the cage.
    if (bSubDivParent)
        pFile = kSubDivBranchTemplate;
    else if (pSource->GetLevel() == 0)
        pFile = kTrunkTemplate;
    else if (bUnderCage)
        pFile = kSubDivTrunkTemplate;

    // Loading does not hand back what it made, so the new generators and links are found by
    // comparing the model's lists with these copies.
    const std::set<const CGenerator*> before(m_vGenerators.begin(), m_vGenerators.end());
    const std::set<const CLink*> linksBefore(m_vLinks.begin(), m_vLinks.end());
    if (TreeViewState* pDocument = ActiveDocumentOf(m_model))
    {
        HostServices& host = m_model.GetHostServices();
        const std::string strPath = host.GetAppDirectory() + pFile;
        pDocument->LoadTemplate(strPath, true, true).Report(host);
        std::vector<CGenerator*> added;
        for (CGenerator* pGenerator : m_vGenerators)
        {
            if (before.count(pGenerator) == 0)
                added.push_back(pGenerator);
        }
        if (!added.empty())
        {
            // Levels move together so that the template's top one lands on nLevel. With levels 1
            // and 2 loaded and nLevel 3, they become 1 + 3 - 1 = 3 and 2 + 3 - 1 = 4.
            int nTop = added.front()->GetLevel();
            for (const CGenerator* pGenerator : added)
                nTop = std::min(nTop, pGenerator->GetLevel());
            for (CGenerator* pGenerator : added)
            {
                const bool bTop = pGenerator->GetLevel() == nTop;
                pGenerator->SetLevel(pGenerator->GetLevel() + nLevel - nTop);
                // The top generator becomes the target; if several share the top level, the last
                // one in the list is taken.
                if (bTop)
                    pTarget = pGenerator;
            }
            created.insert(created.end(), added.begin(), added.end());
            for (CLink* pLink : m_vLinks)
            {
                if (linksBefore.count(pLink) == 0)
                    created.push_back(pLink);
            }
        }
    }
    // Reached when no window shows this model or the template brought in no generators; a plain
    // generator from the spine template stands in.
    if (pTarget == nullptr)
    {
        pTarget = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        if (pTarget == nullptr)
            return nullptr;
        created.push_back(pTarget);
    }

    pTarget->SetLevel(nLevel);
    pTarget->SetHandDrawn(true);
    pTarget->GetLinkRoles().SetHandDrawnTarget(true);
    // A target under a cage or a cage-dependent parent keeps the name it came with.
    if (!bSubDivParent && !bUnderCage)
        pTarget->SetName(nLevel == 1 ? "Trunk" : "Branches");
    if (CLink* pLink = CreateLink(&m_model, pSource, pTarget))
        created.push_back(pLink);
    pTarget->GetLinkRoles().SetEverBeenLinked(true);
    return pTarget;
}

void TreeEditTools::BeginHandDrawnNode(float fStart, float fAngle, int nPart)
{
    // Goes through the watch, so a parent deleted since it was set ends the stroke before it
    // starts.
    CNode* pParent = GetHandDrawParent();
    if (pParent == nullptr)
        return;
    CGenerator* pSource = FindGeneratorOfNode(pParent);
    if (pSource == nullptr)
        return;
    DeselectEverything(m_model.GetHostServices());
    const bool bSubDivParent = pParent->GetKindTraits().m_bCageDependent;

    // Recorded before any child is added. The source generator is looked up first, so a node
    // without one leaves no undo entry behind.
    PushUndo(m_model.GetHostServices(), pParent, kStrokeLabel, false);
    m_model.GetHover().SetHoverObject(nullptr);

    std::vector<ZelPropertyContainer*> created;
    bool bUnderCage = false;
    CGenerator* pTarget = FindOrMakeHandDrawnTarget(pSource, bSubDivParent, bUnderCage, created);
    if (pTarget == nullptr)
        return;
    m_model.GetHostServices().UpdateGenerationEditor(0);

    // The same seed goes into the child frame and later into the node, so both work from one
    // value. nPart takes part in making it.
    const uint32_t uiSeedId = HandDrawnSeed::Make(NewGeneratorSeeds::Now(), nPart);
    m_fStrokeStart = fStart;
    m_mStrokeStartFrame.SetIdentity();
    ZelMatrix3 matSecond;
    matSecond.SetIdentity();
    float fBaseDistance = 0.0f;
    // Fills the start position and frame members, which are used again below when the node is
    // switched to hand drawn.
    pParent->ComputeChildFrame(fStart, fAngle, m_vStrokeStartPosition, m_mStrokeStartFrame, matSecond, fBaseDistance,
                               nullptr, uiSeedId, pTarget, false);

    CNode* pNode = pTarget->CreateNode();
    if (pNode == nullptr)
        return;
    // The generator and start values are set before AddNode and ApplyPropertiesToNode, which take
    // the node over from here.
    pNode->m_pGenerator = pTarget;
    pNode->SetAbsoluteStartPercent(fStart);
    pNode->SetRelativeStartPercent(fStart);
    pNode->SetAngleStartPercent(fAngle);
    // Nodes name themselves by their place; the name is offered all the same.
    pNode->SetName(ZelFormat("%s.%u", pTarget->GetName(), pTarget->GetNodeList().GetNodeCount()).c_str());
    pTarget->AddNode(pNode);

    CNode* pDisplayParent = pParent;
    // Under a cage the new node hangs from the first node of the cage generator, not from the node
    // the stroke was begun on. A cage without nodes falls back to that parent.
    if (bUnderCage && !bSubDivParent && !pSource->GetNodes().empty() && pSource->GetNodes().front() != nullptr)
        pDisplayParent = pSource->GetNodes().front();
    pDisplayParent->AddChild(pNode, true);
    pNode->m_uiSeedId = uiSeedId;
    pNode->SetInheritedSizeScalar(pDisplayParent->GetSizeScalar());
    pTarget->ApplyPropertiesToNode(pNode, false, true);

    NodeHandDrawnEditing& editing = pNode->GetHandDrawnEditing();
    const float fSpacing = editing.GetHandDrawnPointSpacing();
    editing.SetHandDrawn(true, m_vStrokeStartPosition, m_mStrokeStartFrame, fSpacing, true);
    editing.SetHandDrawnFrame(m_mStrokeStartFrame);
    SetEditedNode(pNode);
    // The watch exists by now, since GetHandDrawParent returns null without one. Watching the new
    // node is what lets GetStrokeNode return it.
    m_pStrokeWatch->Watch(pNode);
    m_model.GetHostServices().RequestViewUpdate();

    // Pushed as created, after the node is complete; the generators and links made for it follow
    // under the same label.
    PushUndo(m_model.GetHostServices(), pNode, kStrokeLabel, true);
    for (ZelPropertyContainer* pObject : created)
        PushUndo(m_model.GetHostServices(), pObject, kStrokeLabel, true);
}

void TreeEditTools::ApplyHandDrawnStroke(const std::vector<ZelVector3>& polyline)
{
    CNode* pNode = GetStrokeNode();
    // The node may have been deleted during the stroke; the polyline is then dropped.
    if (pNode == nullptr)
        return;
    NodeHandDrawnEditing& editing = pNode->GetHandDrawnEditing();
    float fSpacing = editing.GetHandDrawnPointSpacing();
    int nStyle = editing.GetHandDrawnPointStyle();
    if (m_bStrokeFitSet)
    {
        // The fit scales the node's own spacing: a fit of twice kDefaultCurveFit doubles it, and
        // the default leaves it unchanged. Until SetStrokeFit is called, the node's spacing and
        // style are used.
        fSpacing *= m_fStrokeFit / kDefaultCurveFit;
        nStyle = m_nStrokeStyle;
    }
    editing.SetHandDrawnPoints(polyline, fSpacing, nStyle);
    if (m_model.GetRootNode() != nullptr)
        m_model.GetRootNode()->MarkDirty();
}

void TreeEditTools::SetStrokeFit(float fFit, int nStyle)
{
    // The flag stays set after a stroke ends, so the fit applies to later strokes too.
    m_bStrokeFitSet = true;
    m_fStrokeFit = fFit;
    m_nStrokeStyle = nStyle;
}

void TreeEditTools::EndHandDrawnStroke()
{
    if (CNode* pNode = GetStrokeNode())
    {
        DeselectEverything(m_model.GetHostServices());
        pNode->GetHandDrawnEditing().EndHandDrawnStroke();
    }
    // Outside the check above, so that the parent is unwatched even if the stroke node is gone.
    // Unwatching needs both pointers and must come before they are cleared.
    if (m_pStrokeWatch)
    {
        m_pStrokeWatch->Unwatch(GetEditedNode());
        m_pStrokeWatch->Unwatch(m_pHandDrawParent);
    }
    m_fStrokeStart = -1.0f;
    SetEditedNode(nullptr);
    m_pHandDrawParent = nullptr;
}

// --- control points ----------------------------------------------------------------------------------------

int TreeEditTools::CountSelectedControlPoints()
{
    int nCount = 0;
    for (const CControlPoint* pPoint : m_vControlPoints)
    {
        // Selected control points of other kinds are left out. The count is also stored in the
        // selection counts, so calling this refreshes them.
        if (pPoint->IsSelected() && pPoint->GetKind() == CControlPoint::kPoint)
            ++nCount;
    }
    m_sSelectionCounts.m_nSelectedAnchorPoints = nCount;
    return nCount;
}
