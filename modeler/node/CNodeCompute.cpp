// The compute cycle of CNode: update, dirty marking, children generation,
// placement on the parent and the visibility tests.

#include "node/CNode.h"
#include "node/FrameMatrix.h"

#include "ZelProperty.h"
#include "HostServices.h"
#include "node/ChildGenerationPlan.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/HandDrawnRecord.h"
#include "node/ModelComputeState.h"
#include "node/NodeEditRecord.h"
#include "node/CachePrefetch.h"

#include <algorithm>
#include <iterator>

// --- update ----------------------------------------------------------------------------------

void CNode::Update(int nSkipAfterCompute, ChildGenerationPlan* pPlan)
{
    // Hidden or disabled nodes leave with their dirty marks intact, so the pending work is picked
    // up by the first Update after they are shown or enabled again.
    if (IsHidden() || Flags().HasNodeFlag(NodeFlags::kNodeDisabled))
        return;
    // A hidden generator does not stop the node while that generator has descendants or an enabled
    // collection; what is built on the node may still need its skeleton.
    if (IsGeneratorHidden() && !(m_pGenerator->HasDescendants() || m_pGenerator->AnyCollectionEnabled()))
        return;

    const ModelComputeState* pState = GetModelComputeState();
    const bool bRecomputeAll = pState != nullptr && pState->m_bRecomputeAll;
    bool bComputed = false;
    if (bRecomputeAll || Flags().IsSkeletonDirty() || Flags().IsGeometryDirty())
        PrefetchPropertyRecords(*this);

    // A full recompute leaves out the skeleton of cage-dependent kinds unless it is marked dirty
    // itself. The geometry step below makes no such exception.
    if (Flags().IsSkeletonDirty() || (bRecomputeAll && !GetKindTraits().m_bCageDependent))
    {
        m_iPlacementCount = 0;
        bComputed = true;
        ComputeSkeleton();
        Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
        // This test must come before the geometry mark is set a few lines down, or it would always
        // find the node dirty and dependent geometry would not be marked.
        if (!Flags().IsGeometryDirty())
            MarkDependentGeometry();
        Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
        // A new skeleton invalidates what was built on it. Setting both marks here makes the
        // geometry and children steps below run in this same call.
        Flags().SetStateFlag(NodeFlags::kStateGeometryDirty, true);
        Flags().SetStateFlag(NodeFlags::kStateChildrenDirty, true);
    }
    if (Flags().IsGeometryDirty() || bRecomputeAll)
    {
        bComputed = true;
        ComputeGeometry();
        Flags().SetStateFlag(NodeFlags::kStateGeometryDirty, false);
    }
    // A node held back by degradation keeps its children mark, so its children are generated by a
    // later Update once degradation no longer applies to it.
    if (Flags().AreChildrenDirty() && !IsSparedByDegradation())
    {
        // A childless node whose generator links to none has nothing to put
        // in the shared lists (GenerateChildren would only clear its mark):
        // the outermost level of a tree leaves without queueing for them.
        CNodeTreeModel* pModel = GetTreeModel();
        std::vector<CNodeGenerator*> targets;
        const bool bChildless = pModel != nullptr && GetChildren().empty();
        if (bChildless)
            pModel->GetLinkTargetsFrom(m_pGenerator, targets);
        if (bChildless && targets.empty())
        {
            Flags().SetStateFlag(NodeFlags::kStateChildrenDirty, false);
        }
        else if (pPlan != nullptr)
        {
            // Child lists, generator node lists and the object registry are
            // shared by all nodes of a level: the caller joins the plan.
            m_childGeneration.PlanChildren(*pPlan);
        }
        else
        {
            // Made here: the shared lists take one node at a time.
#pragma omp critical(verdaxion_node_children)
            m_childGeneration.GenerateChildren();
        }
    }
    // Runs when the skeleton or the geometry was computed in this call; generating children alone
    // does not trigger it. Any nonzero argument suppresses it.
    if (bComputed && nSkipAfterCompute == 0)
        AfterCompute();
    Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, true);
}

// Does the skeleton part of Update alone, under the same hidden and disabled tests. Geometry and
// children are left marked, so an Update must follow to finish the node.
void CNode::ComputeSkeletonIfDirty()
{
    if (IsHidden() || Flags().HasNodeFlag(NodeFlags::kNodeDisabled))
        return;
    if (IsGeneratorHidden() && !(m_pGenerator->HasDescendants() || m_pGenerator->AnyCollectionEnabled()))
        return;
    const ModelComputeState* pState = GetModelComputeState();
    if (!Flags().IsSkeletonDirty() && !(pState != nullptr && pState->m_bRecomputeAll))
        return;
    ComputeSkeleton();
    Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
    Flags().SetStateFlag(NodeFlags::kStateGeometryDirty, true);
    Flags().SetStateFlag(NodeFlags::kStateChildrenDirty, true);
}

// Tells whether children generation is held back for now. Outside degradation the answer is no.
// During it, the node being edited, selected nodes and nodes of a selected generator are held back
// whatever their level.
bool CNode::IsSparedByDegradation() const
{
    const ModelComputeState* pState = GetModelComputeState();
    if (pState == nullptr || !pState->IsDegrading())
        return false;
    if (IsGeneratorSelected() || IsSelected() || pState->m_pEditedNode == this)
        return true;
    // The unsigned comparison makes a negative limit mean no limit: -1 becomes the largest
    // unsigned value, which an ordinary level such as 3 does not reach. With a limit of 2, levels
    // 2 and 3 are held back while 0 and 1 are not.
    return m_pGenerator != nullptr &&
           static_cast<unsigned>(m_pGenerator->GetLevel()) >= static_cast<unsigned>(pState->m_nLevelLimit);
}

// --- placement -------------------------------------------------------------------------------

bool CNode::PrepareCompute(PlacementContext* pContext, const ZelMatrix3* pExtra)
{
    // Stays false on each path that finds no place: no parent, a parent without length, or a
    // parent that yields no frame. The flag written at the end then takes the node out of the
    // visibility tests.
    bool bResult = false;
    CNode* pParent = GetParentNode();
    if (pParent == nullptr)
    {
        ZelPrintf(&GetHostServices(), "<error>Attempting to compute node with no parent\n");
    }
    else if (pParent->GetLength() > 0.0f)
    {
        // Edits are added to the generated value, so an edit of 0 changes nothing. The sum is
        // clamped to the parent's extent: a start of 0.9 with an edit of 0.25 gives 1.15 and is
        // placed at 1.0. The angle below is not clamped.
        const float fStart = Edits().GetEditValue(&NodeEditRecord::m_pPosition) + m_fAbsoluteStartPercent;
        m_fClampedStartPercent = std::min(std::max(fStart, 0.0f), 1.0f);
        const float fAngle = Edits().GetEditValue(&NodeEditRecord::m_pRotation) + m_fAngleStartPercent;
        if (pParent->ComputeChildFrame(m_fClampedStartPercent, fAngle, m_vecPosition, m_matFrame, m_matStartFrame,
                                       m_fPlacementScratch, pContext, m_uiSeedId, m_pGenerator, true))
        {
            OnStartResolved(m_fClampedStartPercent);
            m_fParentRadius = pParent->GetRadiusAt(m_fClampedStartPercent, m_uiSeedId, m_fParentRadiusAux);
            if (pExtra != nullptr)
            {
                // Both frames take the extra transform before the offset is applied, so the X, Y
                // and Z edits are read in the transformed frame. The position found on the parent
                // is itself not transformed.
                m_matFrame = MultiplyFrames(*pExtra, m_matFrame);
                m_matStartFrame = MultiplyFrames(*pExtra, m_matStartFrame);
            }
            const float afOffset[3] = {Edits().GetEditValue(&NodeEditRecord::m_pX),
                                       Edits().GetEditValue(&NodeEditRecord::m_pY),
                                       Edits().GetEditValue(&NodeEditRecord::m_pZ)};
            if (afOffset[0] != 0.0f || afOffset[1] != 0.0f || afOffset[2] != 0.0f)
            {
                // The offset is given in the node's own frame, so it turns along with the node
                // when the parent or the rotation edit changes.
                m_vecPosition += m_matFrame * ZelVector3::Load(afOffset);
            }
            const CNodeTreeModel* pModel = GetTreeModel();
            // When the model limits placement, a node whose count is still unset is refused even
            // though its frame was found. Update sets the count to 0 before computing the
            // skeleton, which lifts this refusal.
            bResult = !(pModel != nullptr && pModel->HasPlacementLimit() && m_iPlacementCount == kPlacementCountUnset);
        }
    }
    Flags().SetStateFlag(NodeFlags::kStateValidPosition, bResult);
    return bResult;
}

// --- dirty marking ----------------------------------------------------------------------------

void CNode::MarkDirty()
{
    // Marks this node alone. Descendants are not visited here; the compute that is requested
    // reaches them through the children mark or their own marks.
    Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, true);
    Flags().SetStateFlag(NodeFlags::kStateGeometryDirty, true);
    Flags().SetStateFlag(NodeFlags::kStateChildrenDirty, true);
    if (CNodeTreeModel* pModel = GetTreeModel())
        pModel->RequestCompute();
}

void CNode::MarkGeometryDirty()
{
    // An already dirty node returns without walking its children or requesting a compute; whoever
    // set the mark is relied on for both.
    if (Flags().IsGeometryDirty())
        return;
    Flags().SetStateFlag(NodeFlags::kStateGeometryDirty, true);
    for (CNode* pChild : GetChildNodes())
    {
        // A child whose geometry stands on its own ends the walk down its branch. In a chain A, B,
        // C where B depends on its parent and C does not, marking A reaches B but leaves C and
        // everything below it alone.
        if (!pChild->GeometryDependsOnParent())
            continue;
        pChild->Flags().SetStateFlag(NodeFlags::kStateGeometryDirty, true);
        pChild->Flags().SetStateFlag(NodeFlags::kStatePropertiesTouched, true);
        for (CNode* pGrandChild : pChild->GetChildNodes())
            pGrandChild->MarkDependentGeometry();
    }
    if (CNodeTreeModel* pModel = GetTreeModel())
        pModel->RequestCompute();
}

// The recursive part of geometry marking. It requests no compute, so a caller outside the compute
// cycle has to do that, as MarkGeometryDirty does.
void CNode::MarkDependentGeometry()
{
    if (!GeometryDependsOnParent())
        return;
    Flags().SetStateFlag(NodeFlags::kStateGeometryDirty, true);
    Flags().SetStateFlag(NodeFlags::kStatePropertiesTouched, true);
    for (CNode* pChild : GetChildNodes())
        pChild->MarkDependentGeometry();
}

void CNode::MarkChildrenDirty()
{
    Flags().SetStateFlag(NodeFlags::kStateChildrenDirty, true);
    // For cage-dependent kinds the cage has to be rebuilt as well, so it is marked dirty as a
    // whole and not just for its children.
    if (GetKindTraits().m_bCageDependent)
    {
        if (CNode* pCage = GetCage())
            pCage->MarkDirty();
    }
    if (CNodeTreeModel* pModel = GetTreeModel())
        pModel->RequestCompute();
}

// Recomputes the descendants at once, whatever their dirty or hidden state. This node is not
// computed itself and should be up to date first, since each level is computed before the one
// below it.
void CNode::RecomputeSubtree()
{
    for (CNode* pChild : GetChildNodes())
    {
        pChild->ComputeSkeleton();
        pChild->ComputeGeometry();
        pChild->RecomputeSubtree();
    }
    Flags().SetStateFlag(NodeFlags::kStateChildrenDirty, false);
}

// --- size ---------------------------------------------------------------------------------------

void CNode::SetLocalSizeScalar(float fScalar)
{
    // Stored before the total is read, so the value handed to the children already contains the
    // new scalar.
    m_fLocalSizeScalar = fScalar;
    const float fSize = GetSizeScalar();
    MarkDirty();
    for (CNode* pChild : GetChildNodes())
        pChild->SetInheritedSizeScalar(fSize);
}

float CNode::GetLocalSizeScalar() const
{
    return m_fLocalSizeScalar;
}

void CNode::SetInheritedSizeScalar(float fScalar)
{
    // An unchanged factor ends the walk here, sparing the whole branch a recompute. The comparison
    // is exact, so the slightest difference passes on.
    if (fScalar == m_fInheritedSizeScalar)
        return;
    m_fInheritedSizeScalar = fScalar;
    PropagateSizeScalar(GetSizeScalar());
}

void CNode::PropagateSizeScalar(float fSize)
{
    MarkDirty();
    for (CNode* pChild : GetChildNodes())
        pChild->SetInheritedSizeScalar(fSize);
}

float CNode::GetSizeScalar() const
{
    // The edit adds to the local scalar and the inherited one multiplies the sum. An edit of 0.25,
    // a local scalar of 1.0 and an inherited 2.0 give 2.5, which the children then receive as
    // their inherited factor, so sizes compound down the tree.
    return (Edits().GetEditValue(&NodeEditRecord::m_pSize) + m_fLocalSizeScalar) * m_fInheritedSizeScalar;
}

float CNode::GetScaledSink() const
{
    // The edit joins the sink before scaling, so it grows with the node: (0.1 + 0.3) at size 2.5
    // gives 1.0.
    return GetSizeScalar() * (Edits().GetEditValue(&NodeEditRecord::m_pSink) + GetSink());
}

void CNode::ScaleScene(float fFactor, const char* pUndoText)
{
    // Nodes without edits have no offsets to scale and push no undo, but their children are still
    // visited.
    if (Edits().GetNodeEdits())
    {
        // The undo state has to be recorded before the offsets change, or it would hold the scaled
        // values.
        GetHostServices().PushUndo(this, pUndoText, false);
        ZelProperty* apOffsets[] = {Edits().GetNodeEdits()->m_pX, Edits().GetNodeEdits()->m_pY,
                                    Edits().GetNodeEdits()->m_pZ};
        for (ZelProperty* pProperty : apOffsets)
        {
            if (pProperty != nullptr)
                pProperty->SetFloat(pProperty->GetFloat() * fFactor);
        }
    }
    for (CNode* pChild : GetChildNodes())
        pChild->ScaleScene(fFactor, pUndoText);
}

// --- visibility ---------------------------------------------------------------------------------

bool CNode::IsActiveInTree() const
{
    if (!Flags().HasStateFlag(NodeFlags::kStateValidPosition))
        return false;
    if (Flags().HasNodeFlag(NodeFlags::kNodeGenerationFailed) || Flags().HasStateFlag(NodeFlags::kStateCulled) ||
        Flags().HasNodeFlag(NodeFlags::kNodeDeleted) || Flags().HasNodeFlag(NodeFlags::kNodeDisabled) || IsHidden() ||
        IsGeneratorHidden())
        return false;
    // Ancestors are tested less strictly than the node: a culled ancestor, or one whose generator
    // is hidden, does not make its descendants inactive. The root is tested too and needs a valid
    // position.
    for (const CNode* pAncestor = GetParentNode(); pAncestor != nullptr; pAncestor = pAncestor->GetParentNode())
    {
        if (!pAncestor->Flags().HasStateFlag(NodeFlags::kStateValidPosition) ||
            pAncestor->Flags().HasNodeFlag(NodeFlags::kNodeDeleted) ||
            pAncestor->Flags().HasNodeFlag(NodeFlags::kNodeDisabled) ||
            pAncestor->Flags().HasNodeFlag(NodeFlags::kNodeGenerationFailed) || pAncestor->IsHidden())
            return false;
    }
    return true;
}

// Unlike IsActiveInTree this asks for a skin and ignores culling and failed generation. Update
// clears the skin flag with each new skeleton, so a node is not drawable until the flag is set
// again.
bool CNode::IsDrawable(bool bWithAncestors) const
{
    if (!Flags().HasStateFlag(NodeFlags::kStateValidPosition) || !Flags().HasStateFlag(NodeFlags::kStateHasSkin) ||
        Flags().HasNodeFlag(NodeFlags::kNodeDeleted) || Flags().HasNodeFlag(NodeFlags::kNodeDisabled) || IsHidden() ||
        IsGeneratorHidden())
        return false;
    return !bWithAncestors || AreAncestorsDrawable();
}

bool CNode::IsPlaced() const
{
    return Flags().HasStateFlag(NodeFlags::kStateValidPosition) && !Flags().HasNodeFlag(NodeFlags::kNodeDeleted) &&
           !Flags().HasNodeFlag(NodeFlags::kNodeDisabled);
}

bool CNode::IsPlacedSelf() const
{
    return Flags().HasStateFlag(NodeFlags::kStateValidPosition) && !Flags().HasNodeFlag(NodeFlags::kNodeDeleted) &&
           !Flags().HasNodeFlag(NodeFlags::kNodeDisabled);
}

bool CNode::AreAncestorsDrawable() const
{
    for (const CNode* pAncestor = GetParentNode(); pAncestor != nullptr; pAncestor = pAncestor->GetParentNode())
    {
        // Being placed is enough for an ancestor. A hidden parent, or one without a skin, does not
        // stop its children from being drawn.
        if (!pAncestor->IsPlaced())
            return false;
    }
    return true;
}

// Culling counts as removal here, but a missing valid position does not.
bool CNode::IsRemoved() const
{
    return Flags().HasNodeFlag(NodeFlags::kNodeDisabled) || Flags().HasNodeFlag(NodeFlags::kNodeDeleted) ||
           Flags().HasStateFlag(NodeFlags::kStateCulled);
}
