// The compute cycle of CNode: update, dirty marking, children generation,
// placement on the parent and the visibility tests.

#include "node/CNode.h"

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
    if (IsHidden() || HasNodeFlag(kNodeDisabled))
        return;
    if (IsGeneratorHidden() && !(m_pGenerator->HasDescendants() || m_pGenerator->AnyCollectionEnabled()))
        return;

    const ModelComputeState* pState = GetModelComputeState();
    const bool bRecomputeAll = pState != nullptr && pState->m_bRecomputeAll;
    bool bComputed = false;
    if (bRecomputeAll || IsSkeletonDirty() || IsGeometryDirty())
        PrefetchPropertyRecords(*this);

    if (IsSkeletonDirty() || (bRecomputeAll && !GetKindTraits().m_bCageDependent))
    {
        m_iPlacementCount = 0;
        bComputed = true;
        ComputeSkeleton();
        SetStateFlag(kStateSkeletonDirty, false);
        if (!IsGeometryDirty())
            MarkDependentGeometry();
        SetStateFlag(kStateHasSkin, false);
        SetStateFlag(kStateGeometryDirty, true);
        SetStateFlag(kStateChildrenDirty, true);
    }
    if (IsGeometryDirty() || bRecomputeAll)
    {
        bComputed = true;
        ComputeGeometry();
        SetStateFlag(kStateGeometryDirty, false);
    }
    if (AreChildrenDirty() && !IsSparedByDegradation())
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
            SetStateFlag(kStateChildrenDirty, false);
        }
        else if (pPlan != nullptr)
        {
            // Child lists, generator node lists and the object registry are
            // shared by all nodes of a level: the caller joins the plan.
            PlanChildren(*pPlan);
        }
        else
        {
            // Made here: the shared lists take one node at a time.
#pragma omp critical(verdaxion_node_children)
            GenerateChildren();
        }
    }
    if (bComputed && nSkipAfterCompute == 0)
        AfterCompute();
    SetNodeFlag(kNodeManipulatorsStale, true);
}

void CNode::ComputeSkeletonIfDirty()
{
    if (IsHidden() || HasNodeFlag(kNodeDisabled))
        return;
    if (IsGeneratorHidden() && !(m_pGenerator->HasDescendants() || m_pGenerator->AnyCollectionEnabled()))
        return;
    const ModelComputeState* pState = GetModelComputeState();
    if (!IsSkeletonDirty() && !(pState != nullptr && pState->m_bRecomputeAll))
        return;
    ComputeSkeleton();
    SetStateFlag(kStateSkeletonDirty, false);
    SetStateFlag(kStateHasSkin, false);
    SetStateFlag(kStateGeometryDirty, true);
    SetStateFlag(kStateChildrenDirty, true);
}

bool CNode::IsSparedByDegradation() const
{
    const ModelComputeState* pState = GetModelComputeState();
    if (pState == nullptr || !pState->IsDegrading())
        return false;
    if (IsGeneratorSelected() || IsSelected() || pState->m_pEditedNode == this)
        return true;
    return m_pGenerator != nullptr &&
           static_cast<unsigned>(m_pGenerator->GetLevel()) >= static_cast<unsigned>(pState->m_nLevelLimit);
}

// --- children ----------------------------------------------------------------------------------

void CNode::GenerateChildren()
{
    ChildGenerationPlan plan;
    PlanChildren(plan);
    JoinChildren(plan);
}

void CNode::PlanChildren(ChildGenerationPlan& plan)
{
    plan.Reset();
    CNodeTreeModel* pModel = GetTreeModel();
    if (pModel == nullptr)
    {
        plan.m_eStep = ChildGenerationPlan::kNoModel;
        return;
    }

    pModel->GetLinkTargetsFrom(m_pGenerator, plan.m_vTargets);
    if (plan.m_vTargets.empty())
    {
        plan.m_eStep = ChildGenerationPlan::kDeleteAll;
        return;
    }

    const std::vector<CNodeGenerator*>& targets = plan.m_vTargets;
    if (plan.m_vLists.size() < targets.size())
        plan.m_vLists.resize(targets.size());
    const float fSize = GetSizeScalar();
    const float fInverse = fSize != 0.0f ? 1.0f / fSize : 0.0f;
    const float fLength = GetLength() * fInverse;
    SetNodeFlag(kNodeGenerationFailed, false);
    for (size_t i = 0; i < targets.size(); ++i)
    {
        // Every generator is asked, also after one aborted.
        if (targets[i] != nullptr && targets[i]->ComputePlacements(m_uiSeedId, plan.m_vLists[i], fLength, this))
            SetNodeFlag(kNodeGenerationFailed, true);
    }
    plan.m_bFailed = HasNodeFlag(kNodeGenerationFailed);
    plan.m_eStep = ChildGenerationPlan::kReconcile;
}

void CNode::JoinChildren(ChildGenerationPlan& plan)
{
    switch (plan.m_eStep)
    {
    case ChildGenerationPlan::kNothing:
        return;
    case ChildGenerationPlan::kNoModel:
        ZelPrintf(&GetHostServices(), "<error>Failed to find generation information.  Compute halted.\n");
        break;
    case ChildGenerationPlan::kDeleteAll:
        DeleteAllChildren();
        // Clean now: a node without linked generators must not stay dirty and
        // be regenerated on every pass.
        break;
    case ChildGenerationPlan::kReconcile:
        if (!plan.m_bFailed)
            ReconcileChildren(GetTreeModel(), plan.m_vTargets, plan.m_vLists);
        break;
    }
    SetStateFlag(kStateChildrenDirty, false);
    plan.m_eStep = ChildGenerationPlan::kNothing;
}

void CNode::ReconcileChildren(CNodeTreeModel* pModel, const std::vector<CNodeGenerator*>& targets,
                              std::vector<std::vector<ChildPlacement>>& lists)
{
    // Work on a copy of the child list and write the order back once: the
    // display object offers no insertion in the middle.
    std::vector<ZelDisplayObject*> order(GetChildren().begin(), GetChildren().end());
    auto isOf = [](ZelDisplayObject* pObject, const CNodeGenerator* pGenerator) {
        const CNode* pNode = FromObject(pObject);
        return pNode != nullptr && pNode->m_pGenerator == pGenerator;
    };

    for (size_t nEntry = 0; nEntry < targets.size(); ++nEntry)
    {
        CNodeGenerator* pTarget = targets[nEntry];
        if (pTarget == nullptr)
            continue;
        const std::vector<ChildPlacement>& placements = lists[nEntry];
        const bool bHandDrawnGenerator = pTarget->IsHandDrawn();

        // The run of this generator's children: consecutive from its first
        // child, or empty at the start of the list.
        size_t nRunEnd = 0;
        size_t nCursor = 0;
        for (size_t i = 0; i < order.size(); ++i)
        {
            if (isOf(order[i], pTarget))
            {
                nCursor = i;
                nRunEnd = i;
                while (nRunEnd < order.size() && isOf(order[nRunEnd], pTarget))
                    ++nRunEnd;
                break;
            }
        }

        for (size_t k = 0; k < placements.size(); ++k)
        {
            const ChildPlacement& placement = placements[k];
            CNode* pNode = nullptr;
            bool bCreated = false;
            if (nCursor < nRunEnd)
            {
                pNode = static_cast<CNode*>(order[nCursor]);
                pNode->m_uiSeedId = static_cast<uint32_t>(k);
            }
            else
            {
                CNodeGenerator* pMaker = placement.m_pGenerator != nullptr ? placement.m_pGenerator : pTarget;
                pNode = pMaker->CreateNode();
                if (pNode == nullptr)
                    continue; // the generator reported why
                pNode->m_uiSeedId = static_cast<uint32_t>(k);
                order.insert(order.begin() + static_cast<std::ptrdiff_t>(nRunEnd), pNode);
                pNode->m_pGenerator = pMaker;
                pMaker->AddNode(pNode);
                pNode->SetParent(this, false);
                bCreated = true;
            }

            pNode->m_iPlacementGroup = placement.m_nGroup;
            pNode->SetDisabled(placement.m_bDisabled);
            const bool bChanged = bCreated || placement.m_fRelativeStartPercent != pNode->GetRelativeStartPercent();
            if (!bHandDrawnGenerator && !pNode->m_pHandDrawn)
            {
                pNode->SetRelativeStartPercent(placement.m_fRelativeStartPercent);
                pNode->SetAbsoluteStartPercent(placement.m_fAbsoluteStartPercent);
                pNode->SetAngleStartPercent(placement.m_fAngleStartPercent);
            }
            if (bChanged || placement.m_fSizeScalar != pNode->GetLocalSizeScalar())
            {
                pNode->SetLocalSizeScalar(placement.m_fSizeScalar);
                pNode->SetInheritedSizeScalar(GetSizeScalar());
            }
            pNode->SetSink(placement.m_fSink);
            if (bChanged)
                pTarget->ApplyPropertiesToNode(pNode, false, true);
            pNode->MarkDirty();

            // Past the node: a reused one moves the cursor, a new one was
            // inserted at the run's end, which moves with it.
            if (bCreated)
                ++nRunEnd;
            nCursor = bCreated ? nRunEnd : nCursor + 1;
        }

        // Surplus children at the end of the run.
        std::vector<CNode*> surplus;
        for (size_t i = nCursor; i < nRunEnd; ++i)
            surplus.push_back(static_cast<CNode*>(order[i]));
        if (bHandDrawnGenerator)
        {
            for (CNode* pNode : surplus)
                pNode->MarkDirty();
        }
        else if (!surplus.empty())
        {
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(nCursor),
                        order.begin() + static_cast<std::ptrdiff_t>(nRunEnd));
            for (CNode* pNode : surplus)
            {
                pModel->DeleteNode(pNode);
                RemoveChild(pNode, true);
            }
        }
    }

    const ChildList& current = GetChildren();
    if (std::equal(order.begin(), order.end(), current.begin(), current.end()))
        return;
    if (current.size() <= order.size() && std::equal(current.begin(), current.end(), order.begin()))
    {
        // Only appended: add the tail.
        for (size_t i = current.size(); i < order.size(); ++i)
            AddChild(order[i], false);
        return;
    }
    std::vector<ZelDisplayObject*> old(current.begin(), current.end());
    for (ZelDisplayObject* pChild : old)
        RemoveChild(pChild, false);
    for (ZelDisplayObject* pChild : order)
        AddChild(pChild, false);
}

void CNode::DeleteAllChildren()
{
    CNodeTreeModel* pModel = GetTreeModel();
    if (pModel == nullptr)
        return; // nobody could destroy them: keep them rather than lose them
    for (CNode* pChild : GetChildNodes())
    {
        pModel->DeleteNode(pChild);
        RemoveChild(pChild, true);
    }
}

// --- placement -------------------------------------------------------------------------------

bool CNode::PrepareCompute(PlacementContext* pContext, const ZelMatrix3* pExtra)
{
    bool bResult = false;
    CNode* pParent = GetParentNode();
    if (pParent == nullptr)
    {
        ZelPrintf(&GetHostServices(), "<error>Attempting to compute node with no parent\n");
    }
    else if (pParent->GetLength() > 0.0f)
    {
        const float fStart = GetEditValue(&NodeEditRecord::m_pPosition) + m_fAbsoluteStartPercent;
        m_fClampedStartPercent = std::min(std::max(fStart, 0.0f), 1.0f);
        const float fAngle = GetEditValue(&NodeEditRecord::m_pRotation) + m_fAngleStartPercent;
        if (pParent->ComputeChildFrame(m_fClampedStartPercent, fAngle, m_vecPosition, m_matFrame, m_matStartFrame,
                                       m_fPlacementScratch, pContext, m_uiSeedId, m_pGenerator, true))
        {
            OnStartResolved(m_fClampedStartPercent);
            m_fParentRadius = pParent->GetRadiusAt(m_fClampedStartPercent, m_uiSeedId, m_fParentRadiusAux);
            if (pExtra != nullptr)
            {
                m_matFrame = MultiplyFrames(*pExtra, m_matFrame);
                m_matStartFrame = MultiplyFrames(*pExtra, m_matStartFrame);
            }
            const float afOffset[3] = {GetEditValue(&NodeEditRecord::m_pX), GetEditValue(&NodeEditRecord::m_pY),
                                       GetEditValue(&NodeEditRecord::m_pZ)};
            if (afOffset[0] != 0.0f || afOffset[1] != 0.0f || afOffset[2] != 0.0f)
            {
                m_vecPosition += m_matFrame * ZelVector3::Load(afOffset);
            }
            const CNodeTreeModel* pModel = GetTreeModel();
            bResult = !(pModel != nullptr && pModel->HasPlacementLimit() && m_iPlacementCount == kPlacementCountUnset);
        }
    }
    SetStateFlag(kStateValidPosition, bResult);
    return bResult;
}

// --- dirty marking ----------------------------------------------------------------------------

void CNode::MarkDirty()
{
    SetStateFlag(kStateSkeletonDirty, true);
    SetStateFlag(kStateGeometryDirty, true);
    SetStateFlag(kStateChildrenDirty, true);
    if (CNodeTreeModel* pModel = GetTreeModel())
        pModel->RequestCompute();
}

void CNode::MarkGeometryDirty()
{
    if (IsGeometryDirty())
        return;
    SetStateFlag(kStateGeometryDirty, true);
    for (CNode* pChild : GetChildNodes())
    {
        if (!pChild->GeometryDependsOnParent())
            continue;
        pChild->SetStateFlag(kStateGeometryDirty, true);
        pChild->SetStateFlag(kStatePropertiesTouched, true);
        for (CNode* pGrandChild : pChild->GetChildNodes())
            pGrandChild->MarkDependentGeometry();
    }
    if (CNodeTreeModel* pModel = GetTreeModel())
        pModel->RequestCompute();
}

void CNode::MarkDependentGeometry()
{
    if (!GeometryDependsOnParent())
        return;
    SetStateFlag(kStateGeometryDirty, true);
    SetStateFlag(kStatePropertiesTouched, true);
    for (CNode* pChild : GetChildNodes())
        pChild->MarkDependentGeometry();
}

void CNode::MarkChildrenDirty()
{
    SetStateFlag(kStateChildrenDirty, true);
    if (GetKindTraits().m_bCageDependent)
    {
        if (CNode* pCage = GetCage())
            pCage->MarkDirty();
    }
    if (CNodeTreeModel* pModel = GetTreeModel())
        pModel->RequestCompute();
}

void CNode::RecomputeSubtree()
{
    for (CNode* pChild : GetChildNodes())
    {
        pChild->ComputeSkeleton();
        pChild->ComputeGeometry();
        pChild->RecomputeSubtree();
    }
    SetStateFlag(kStateChildrenDirty, false);
}

// --- size ---------------------------------------------------------------------------------------

void CNode::SetLocalSizeScalar(float fScalar)
{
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
    return (GetEditValue(&NodeEditRecord::m_pSize) + m_fLocalSizeScalar) * m_fInheritedSizeScalar;
}

float CNode::GetScaledSink() const
{
    return GetSizeScalar() * (GetEditValue(&NodeEditRecord::m_pSink) + GetSink());
}

void CNode::ScaleScene(float fFactor, const char* pUndoText)
{
    if (m_pNodeEdits)
    {
        GetHostServices().PushUndo(this, pUndoText, false);
        ZelProperty* apOffsets[] = {m_pNodeEdits->m_pX, m_pNodeEdits->m_pY, m_pNodeEdits->m_pZ};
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
    if (!HasStateFlag(kStateValidPosition))
        return false;
    if (HasNodeFlag(kNodeGenerationFailed) || HasStateFlag(kStateCulled) || HasNodeFlag(kNodeDeleted) ||
        HasNodeFlag(kNodeDisabled) || IsHidden() || IsGeneratorHidden())
        return false;
    for (const CNode* pAncestor = GetParentNode(); pAncestor != nullptr; pAncestor = pAncestor->GetParentNode())
    {
        if (!pAncestor->HasStateFlag(kStateValidPosition) || pAncestor->HasNodeFlag(kNodeDeleted) ||
            pAncestor->HasNodeFlag(kNodeDisabled) || pAncestor->HasNodeFlag(kNodeGenerationFailed) ||
            pAncestor->IsHidden())
            return false;
    }
    return true;
}

bool CNode::IsDrawable(bool bWithAncestors) const
{
    if (!HasStateFlag(kStateValidPosition) || !HasStateFlag(kStateHasSkin) || HasNodeFlag(kNodeDeleted) ||
        HasNodeFlag(kNodeDisabled) || IsHidden() || IsGeneratorHidden())
        return false;
    return !bWithAncestors || AreAncestorsDrawable();
}

bool CNode::IsPlaced() const
{
    return HasStateFlag(kStateValidPosition) && !HasNodeFlag(kNodeDeleted) && !HasNodeFlag(kNodeDisabled);
}

bool CNode::IsPlacedSelf() const
{
    return HasStateFlag(kStateValidPosition) && !HasNodeFlag(kNodeDeleted) && !HasNodeFlag(kNodeDisabled);
}

bool CNode::AreAncestorsDrawable() const
{
    for (const CNode* pAncestor = GetParentNode(); pAncestor != nullptr; pAncestor = pAncestor->GetParentNode())
    {
        if (!pAncestor->IsPlaced())
            return false;
    }
    return true;
}

bool CNode::IsRemoved() const
{
    return HasNodeFlag(kNodeDisabled) || HasNodeFlag(kNodeDeleted) || HasStateFlag(kStateCulled);
}
