/*
 * Checks a plan against the parent's present children without changing either, to tell whether the
 * join would need shared work. The plan's step settles the simple cases first. For a reconciling
 * plan, each target's placements are then paired in order with the first run of children which
 * that generator made, and the first difference that calls for shared work ends the search with
 * false.
 */
#include "node/ChildPlanJoin.h"

#include "node/CNode.h"
#include "node/CNodeGenerator.h"
#include "node/ChildGenerationPlan.h"

#include <iterator>

bool JoinTouchesOnlyOwnChildren(const CNode& parent, const ChildGenerationPlan& plan)
{
    switch (plan.m_eStep)
    {
        case ChildGenerationPlan::kNothing:
            return true;
        case ChildGenerationPlan::kNoModel:
            return false;
        case ChildGenerationPlan::kDeleteAll:
            // Without children there is nothing to delete, so even this step touches nothing
            // shared.
            return parent.GetChildren().empty();
        case ChildGenerationPlan::kReconcile:
            if (plan.m_bFailed)
                return true;
            break;
    }

    const ZelDisplayObject::ChildList& children = parent.GetChildren();
    auto isOf = [](const ZelDisplayObject* pObject, const CNodeGenerator* pGenerator) {
        const CNode* pNode = CNode::FromObject(pObject);
        return pNode != nullptr && pNode->m_pGenerator == pGenerator;
    };
    for (size_t nEntry = 0; nEntry < plan.m_vTargets.size(); ++nEntry)
    {
        const CNodeGenerator* pTarget = plan.m_vTargets[nEntry];
        if (pTarget == nullptr)
            continue;
        const std::vector<ChildPlacement>& placements = plan.m_vLists[nEntry];
        // The generator's run, as the reconciliation finds it: consecutive
        // from its first child.
        auto it = children.begin();
        while (it != children.end() && !isOf(*it, pTarget))
            ++it;
        size_t nPlaced = 0;
        for (; it != children.end() && isOf(*it, pTarget); ++it, ++nPlaced)
        {
            // Placements used up while children of the run remain: stopping here leaves the
            // iterator on the first surplus child, which the check after the loop reads. With 2
            // placements and 3 children it rests on the third.
            if (nPlaced == placements.size())
                break;
            // A moved child gets the generator's properties again.
            const CNode* pChild = static_cast<const CNode*>(*it);
            if (placements[nPlaced].m_fRelativeStartPercent != pChild->GetRelativeStartPercent())
                return false;
        }
        if (nPlaced < placements.size())
            return false; // children to create
        // Surplus children are deleted, except a hand-drawn generator's.
        if (it != children.end() && isOf(*it, pTarget) && !pTarget->IsHandDrawn())
            return false;
    }
    return true;
}
