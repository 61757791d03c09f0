/*
 * Brings a node's children in line with the placements its linked generators compute. PlanChildren
 * collects the generators and their placement lists and records in the plan which step is due;
 * JoinChildren carries that step out on the child list. The plan carries the lists and the step
 * between them, so planning must come first, and a joined plan has to be planned again before it
 * has any effect. Existing children are reused in order, missing ones are created and surplus ones
 * deleted, except under hand-drawn generators, whose surplus children stay.
 */
#include "node/NodeChildGeneration.h"

#include "HostServices.h"
#include "node/CNode.h"
#include "node/ChildGenerationPlan.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/HandDrawnRecord.h"

#include <algorithm>
#include <iterator>

void NodeChildGeneration::GenerateChildren()
{
    ChildGenerationPlan plan;
    PlanChildren(plan);
    JoinChildren(plan);
}

void NodeChildGeneration::PlanChildren(ChildGenerationPlan& plan)
{
    plan.Reset();
    CNodeTreeModel* pModel = m_node.GetTreeModel();
    if (pModel == nullptr)
    {
        plan.m_eStep = ChildGenerationPlan::kNoModel;
        return;
    }

    pModel->GetLinkTargetsFrom(m_node.m_pGenerator, plan.m_vTargets);
    if (plan.m_vTargets.empty())
    {
        plan.m_eStep = ChildGenerationPlan::kDeleteAll;
        return;
    }

    const std::vector<CNodeGenerator*>& targets = plan.m_vTargets;
    // Only grows, so there may be more lists than targets; the loops here and in ReconcileChildren
    // go by the target count.
    if (plan.m_vLists.size() < targets.size())
        plan.m_vLists.resize(targets.size());
    // Generators get the length with the node's size divided out: length 6 at size 2 is passed as
    // 3. A size of zero gives length 0 instead of a division by zero.
    const float fSize = m_node.GetSizeScalar();
    const float fInverse = fSize != 0.0f ? 1.0f / fSize : 0.0f;
    const float fLength = m_node.GetLength() * fInverse;
    // Cleared before the loop, which only ever sets it; otherwise a failure from an earlier pass
    // would block this one.
    m_node.Flags().SetNodeFlag(NodeFlags::kNodeGenerationFailed, false);
    for (size_t i = 0; i < targets.size(); ++i)
    {
        // Every generator is asked, also after one aborted.
        if (targets[i] != nullptr && targets[i]->ComputePlacements(m_node.m_uiSeedId, plan.m_vLists[i], fLength, &m_node))
            m_node.Flags().SetNodeFlag(NodeFlags::kNodeGenerationFailed, true);
    }
    plan.m_bFailed = m_node.Flags().HasNodeFlag(NodeFlags::kNodeGenerationFailed);
    plan.m_eStep = ChildGenerationPlan::kReconcile;
}

void NodeChildGeneration::JoinChildren(ChildGenerationPlan& plan)
{
    switch (plan.m_eStep)
    {
    case ChildGenerationPlan::kNothing:
        return;
    case ChildGenerationPlan::kNoModel:
        ZelPrintf(&m_node.GetHostServices(), "<error>Failed to find generation information.  Compute halted.\n");
        break;
    case ChildGenerationPlan::kDeleteAll:
        DeleteAllChildren();
        // Clean now: a node without linked generators must not stay dirty and
        // be regenerated on every pass.
        break;
    case ChildGenerationPlan::kReconcile:
        // After a failed generator the lists may be incomplete, and reconciling with them could
        // delete children that are still wanted. The present children stay, yet the dirty flag is
        // cleared below all the same.
        if (!plan.m_bFailed)
            ReconcileChildren(m_node.GetTreeModel(), plan.m_vTargets, plan.m_vLists);
        break;
    }
    m_node.Flags().SetStateFlag(NodeFlags::kStateChildrenDirty, false);
    // Makes a second join of the same plan return at once.
    plan.m_eStep = ChildGenerationPlan::kNothing;
}

// Handles one generator at a time: finds its run of children in the copied order, matches
// placements to that run by position, then deals with what is left over. The live list changes
// during this only where surplus children are removed; additions and reordering wait until the
// end.
void NodeChildGeneration::ReconcileChildren(CNodeTreeModel* pModel, const std::vector<CNodeGenerator*>& targets,
                              std::vector<std::vector<ChildPlacement>>& lists)
{
    // Work on a copy of the child list and write the order back once: the
    // display object offers no insertion in the middle.
    std::vector<ZelDisplayObject*> order(m_node.GetChildren().begin(), m_node.GetChildren().end());
    // A display object that is not a node belongs to no generator, so it ends a run but keeps its
    // place in the order.
    auto isOf = [](ZelDisplayObject* pObject, const CNodeGenerator* pGenerator) {
        const CNode* pNode = CNode::FromObject(pObject);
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
        // For the order A A B, generator B gets cursor 2 and run end 3. A generator without
        // children keeps 0 and 0, so its first new node goes to the front.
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
                // The seed is the placement's index, for reused and new nodes alike, so a node's
                // seed follows its place in the list.
                pNode->m_uiSeedId = static_cast<uint32_t>(k);
            }
            else
            {
                // A placement may name another generator to make the node; that one then also
                // becomes the node's generator, while properties are still applied through
                // pTarget.
                CNodeGenerator* pMaker = placement.m_pGenerator != nullptr ? placement.m_pGenerator : pTarget;
                pNode = pMaker->CreateNode();
                if (pNode == nullptr)
                    continue; // the generator reported why
                pNode->m_uiSeedId = static_cast<uint32_t>(k);
                order.insert(order.begin() + static_cast<std::ptrdiff_t>(nRunEnd), pNode);
                pNode->m_pGenerator = pMaker;
                pMaker->AddNode(pNode);
                pNode->SetParent(&m_node, false);
                bCreated = true;
            }

            pNode->m_iPlacementGroup = placement.m_nGroup;
            pNode->SetDisabled(placement.m_bDisabled);
            // Must be read before the setters below store the new start, after which the two
            // values would be equal.
            const bool bChanged = bCreated || placement.m_fRelativeStartPercent != pNode->GetRelativeStartPercent();
            // Hand-drawn nodes keep their own start values; the remaining placement values still
            // apply to them.
            if (!bHandDrawnGenerator && !pNode->m_pHandDrawn)
            {
                pNode->SetRelativeStartPercent(placement.m_fRelativeStartPercent);
                pNode->SetAbsoluteStartPercent(placement.m_fAbsoluteStartPercent);
                pNode->SetAngleStartPercent(placement.m_fAngleStartPercent);
            }
            if (bChanged || placement.m_fSizeScalar != pNode->GetLocalSizeScalar())
            {
                pNode->SetLocalSizeScalar(placement.m_fSizeScalar);
                pNode->SetInheritedSizeScalar(m_node.GetSizeScalar());
            }
            pNode->SetSink(placement.m_fSink);
            // A reused node whose start is unchanged skips this and keeps the properties it has.
            if (bChanged)
                pTarget->ApplyPropertiesToNode(pNode, false, true);
            pNode->MarkDirty();

            // Past the node: a reused one moves the cursor, a new one was
            // inserted at the run's end, which moves with it.
            if (bCreated)
                ++nRunEnd;
            // Example: a run at 5 and 6 with three placements. Two reuse nodes and move the cursor
            // to 7, the run's end; the third is inserted at 7, and both cursor and end become 8,
            // leaving no surplus.
            nCursor = bCreated ? nRunEnd : nCursor + 1;
        }

        // Surplus children at the end of the run.
        std::vector<CNode*> surplus;
        for (size_t i = nCursor; i < nRunEnd; ++i)
            surplus.push_back(static_cast<CNode*>(order[i]));
        // Surplus children of a hand-drawn generator stay in the order and are only marked for
        // recomputing.
        if (bHandDrawnGenerator)
        {
            for (CNode* pNode : surplus)
                pNode->MarkDirty();
        }
        else if (!surplus.empty())
        {
            // Taken out of the copy as well, or writing the order back would add deleted nodes
            // again.
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(nCursor),
                        order.begin() + static_cast<std::ptrdiff_t>(nRunEnd));
            for (CNode* pNode : surplus)
            {
                pModel->DeleteNode(pNode);
                m_node.RemoveChild(pNode, true);
            }
        }
    }

    // The surplus nodes have already left the live list, so a pass that only deleted or reused
    // children ends here.
    const ZelDisplayObject::ChildList& current = m_node.GetChildren();
    if (std::equal(order.begin(), order.end(), current.begin(), current.end()))
        return;
    // When the live list is a prefix of the new order, nothing needs detaching: A B becoming A B C
    // adds only C.
    if (current.size() <= order.size() && std::equal(current.begin(), current.end(), order.begin()))
    {
        // Only appended: add the tail.
        for (size_t i = current.size(); i < order.size(); ++i)
            m_node.AddChild(order[i], false);
        return;
    }
    // Iterates over a copy because RemoveChild changes the live list. Detaching everything and
    // adding it again in order is how a node gets into the middle.
    std::vector<ZelDisplayObject*> old(current.begin(), current.end());
    for (ZelDisplayObject* pChild : old)
        m_node.RemoveChild(pChild, false);
    for (ZelDisplayObject* pChild : order)
        m_node.AddChild(pChild, false);
}

// Used when no generator is linked. Each child goes through the model's DeleteNode before it
// leaves the child list, the same sequence as for surplus children.
void NodeChildGeneration::DeleteAllChildren()
{
    CNodeTreeModel* pModel = m_node.GetTreeModel();
    if (pModel == nullptr)
        return; // nobody could destroy them: keep them rather than lose them
    for (CNode* pChild : m_node.GetChildNodes())
    {
        pModel->DeleteNode(pChild);
        m_node.RemoveChild(pChild, true);
    }
}
