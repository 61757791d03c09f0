/*
 * Checks a prediction against what then happens: JoinTouchesOnlyOwnChildren answers from a node
 * and its plan, and JoinChildren is run afterwards to see whether that answer held. Each case
 * starts from a fresh model with three generated children, applies its change, plans, asks, and
 * joins. Apply calls, node counts and the model's deleted list reveal work outside the root's own
 * children. The question has to come before the join, because the join changes the state that the
 * answer is about.
 */
#include "RecordingSysApp.h"
#include "StandInGenerator.h"
#include "StandInNode.h"
#include "StandInTreeModel.h"

#include "node/ChildGenerationPlan.h"
#include "node/ChildPlanJoin.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

// A root of generator "Trunk" whose three children of generator A exist;
// each case changes the generators, plans the root's children again and
// asks whether the join touches only the root's own children. The join
// then shows whether it did: a join that may run beside others must create
// no node, delete none and apply no generator's properties.
struct PlanCase
{
    const char* pName;
    std::function<void(StandInTreeModel&, StandInGenerator& a, StandInGenerator& b)> fnChange;
    bool bPlanned; // false: the root is not planned again (an empty plan)
    bool bOwnOnly;
};

// The generator places its children at these relative starts (three
// children evenly spaced sit at 0.25, 0.5 and 0.75).
void PlaceAt(StandInGenerator& generator, std::vector<float> starts)
{
    // The starts are captured by value because the parameter is gone once PlaceAt returns. The
    // generator is captured by reference, so it must outlive the stored function, and its child
    // size is read when the placement runs.
    generator.m_fnPlace = [&generator, starts](uint32_t, std::vector<ChildPlacement>& placements) {
        for (float fStart : starts)
        {
            ChildPlacement placement;
            placement.m_fRelativeStartPercent = fStart;
            placement.m_fAbsoluteStartPercent = fStart;
            placement.m_fSizeScalar = generator.m_fChildSize;
            placement.m_pGenerator = &generator;
            placements.push_back(placement);
        }
    };
}

TEST(ChildPlanJoin, OnlyPlansThatReuseTheParentsChildrenAsTheyAreJoinAlongsideOthers)
{
    const PlanCase cases[] = {
        {"the same children", [](StandInTreeModel&, StandInGenerator&, StandInGenerator&) {}, true, true},
        {"nothing planned", [](StandInTreeModel&, StandInGenerator&, StandInGenerator&) {}, false, true},
        {"a child more",
         [](StandInTreeModel&, StandInGenerator& a, StandInGenerator&) {
             // The first three starts match the existing children, so only 0.9 calls for a new
             // node.
             PlaceAt(a, {0.25f, 0.5f, 0.75f, 0.9f});
         },
         true, false},
        {"a child fewer",
         [](StandInTreeModel&, StandInGenerator& a, StandInGenerator&) {
             PlaceAt(a, {0.25f, 0.5f});
         },
         true, false},
        {"a child fewer of a hand-drawn generator",
         [](StandInTreeModel&, StandInGenerator& a, StandInGenerator&) {
             PlaceAt(a, {0.25f, 0.5f});
             // Same two starts as the case above, but with this flag the surplus third child is
             // expected to stay, so the join deletes nothing.
             a.m_bHandDrawn = true;
         },
         true, true},
        {"the children moved", [](StandInTreeModel&, StandInGenerator& a, StandInGenerator&) { a.m_fSpacing = 0.05f; },
         true, false},
        {"the children resized",
         [](StandInTreeModel&, StandInGenerator& a, StandInGenerator&) { a.m_fChildSize = 0.5f; }, true, true},
        {"the generator aborted", [](StandInTreeModel&, StandInGenerator& a, StandInGenerator&) { a.m_bAbort = true; },
         true, true},
        {"the link removed",
         [](StandInTreeModel& model, StandInGenerator&, StandInGenerator&) { model.m_vLinks.clear(); }, true, false},
        {"a second generator linked",
         [](StandInTreeModel& model, StandInGenerator&, StandInGenerator& b) {
             b.m_nChildren = 2;
             model.Link(model.m_vLinks.front().first, &b);
         },
         true, false},
        {"a second generator linked without children",
         [](StandInTreeModel& model, StandInGenerator&, StandInGenerator& b) {
             model.Link(model.m_vLinks.front().first, &b);
         },
         true, true},
    };
    for (const PlanCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Declared before the model and so destroyed after it, which keeps the application alive
        // while the model is torn down.
        RecordingSysApp app;
        StandInTreeModel model;
        StandInGenerator* pTrunk = model.AddGenerator("Trunk", 0);
        StandInGenerator* pA = model.AddGenerator("A", 1);
        StandInGenerator* pB = model.AddGenerator("B", 1);
        model.Link(pTrunk, pA);
        pA->m_nChildren = 3;
        CNode* pRoot = model.MakeRoot(pTrunk);
        static_cast<StandInNode*>(pRoot)->m_fLength = 10.0f;
        pRoot->ChildGeneration().GenerateChildren();
        // A fatal assertion returns from the whole test, so a failure here also skips the
        // remaining cases.
        ASSERT_EQ(pRoot->GetChildren().size(), 3u);

        c.fnChange(model, *pA, *pB);
        ChildGenerationPlan plan;
        if (c.bPlanned)
            pRoot->ChildGeneration().PlanChildren(plan);
        EXPECT_EQ(JoinTouchesOnlyOwnChildren(*pRoot, plan), c.bOwnOnly);

        // The baseline is taken after the change and the planning, so only what the join itself
        // does is counted.
        const int nApplyCalls = pA->m_nApplyCalls + pB->m_nApplyCalls;
        const size_t nNodes = pA->GetNodes().size() + pB->GetNodes().size();
        pRoot->ChildGeneration().JoinChildren(plan);
        // The summed node count would miss one node created and another deleted, so the deleted
        // list is checked as well.
        const bool bTouchedShared = pA->m_nApplyCalls + pB->m_nApplyCalls != nApplyCalls ||
                                    pA->GetNodes().size() + pB->GetNodes().size() != nNodes ||
                                    !model.m_vDeleted.empty();
        EXPECT_EQ(bTouchedShared, !c.bOwnOnly);
    }
}

TEST(ChildPlanJoin, AChildlessNodeWithoutLinksJoinsAlone)
{
    RecordingSysApp app;
    StandInTreeModel model;
    CNode* pRoot = model.MakeRoot(model.AddGenerator("Trunk", 0));
    ChildGenerationPlan plan;
    pRoot->ChildGeneration().PlanChildren(plan);
    // Without links the plan is to delete all children, the step that would reach beyond the root
    // if it had some. With no children there is nothing to delete, so the answer is still true.
    ASSERT_EQ(plan.m_eStep, ChildGenerationPlan::kDeleteAll);
    EXPECT_TRUE(JoinTouchesOnlyOwnChildren(*pRoot, plan));
}

} // namespace
