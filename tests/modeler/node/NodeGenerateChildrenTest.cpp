/*
 * Generates children for a root node, often several times over, and checks which nodes are kept,
 * created or deleted. A test links generators below the root's generator, sets how many children
 * each should place, calls GenerateChildren and then reads the child list. Nodes are compared by
 * pointer, so a reused child can be told from a new one with the same values. The generators'
 * counters and the model's deletion list show the side effects.
 */
#include "RecordingSysApp.h"
#include "StandInGenerator.h"
#include "StandInNode.h"
#include "StandInTreeModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A root of generator "Trunk" with two generators linked below it, A and B.
class NodeGenerateChildren : public ::testing::Test
{
protected:
    // No link exists yet, so a test has to call Link for each generator it wants asked. The root's
    // length of 10 is the value from which the generators' length is worked out.
    NodeGenerateChildren()
    {
        m_pTrunk = m_model.AddGenerator("Trunk", 0);
        m_pA = m_model.AddGenerator("A", 1);
        m_pB = m_model.AddGenerator("B", 1);
        m_pRoot = m_model.MakeRoot(m_pTrunk);
        static_cast<StandInNode*>(m_pRoot)->m_fLength = 10.0f;
    }

    // Returns a snapshot, so nodes taken before a generation can be compared with the list after
    // it. A child that is not a CNode would appear as null, which Runs would then dereference.
    std::vector<CNode*> Children() const
    {
        std::vector<CNode*> children;
        for (ZelDisplayObject* pChild : m_pRoot->GetChildren())
            children.push_back(dynamic_cast<CNode*>(pChild));
        return children;
    }

    // The generator of each child, in child-list order.
    std::vector<CNodeGenerator*> Runs() const
    {
        std::vector<CNodeGenerator*> runs;
        for (CNode* pChild : Children())
            runs.push_back(pChild->m_pGenerator);
        return runs;
    }

    // Seed ids number the children inside their own run, so they start again at 0 where the next
    // generator's run begins.
    static std::vector<uint32_t> SeedIds(const std::vector<CNode*>& nodes)
    {
        std::vector<uint32_t> ids;
        for (CNode* pNode : nodes)
            ids.push_back(pNode->m_uiSeedId);
        return ids;
    }

    // Declared before the model, so it is constructed first and destroyed last and outlives the
    // model.
    RecordingSysApp m_app;
    StandInTreeModel m_model;
    StandInGenerator* m_pTrunk = nullptr;
    StandInGenerator* m_pA = nullptr;
    StandInGenerator* m_pB = nullptr;
    CNode* m_pRoot = nullptr;
};

TEST_F(NodeGenerateChildren, EachGeneratorGetsOneRunAndANewRunGoesFirst)
{
    m_model.Link(m_pTrunk, m_pA);
    m_pA->m_nChildren = 3;
    m_pRoot->ChildGeneration().GenerateChildren();
    ASSERT_EQ(Runs(), (std::vector<CNodeGenerator*>{m_pA, m_pA, m_pA}));
    const std::vector<CNode*> aChildren = Children();

    // B had no children yet: its run goes before A's.
    m_model.Link(m_pTrunk, m_pB);
    m_pB->m_nChildren = 2;
    m_pRoot->MarkChildrenDirty();
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_EQ(Runs(), (std::vector<CNodeGenerator*>{m_pB, m_pB, m_pA, m_pA, m_pA}));
    const std::vector<CNode*> children = Children();
    // The first two entries are B's, so the rest from index 2 must be the very three nodes A had
    // before.
    EXPECT_EQ(std::vector<CNode*>(children.begin() + 2, children.end()), aChildren) << "A's children are reused";
    EXPECT_EQ(SeedIds(children), (std::vector<uint32_t>{0, 1, 0, 1, 2}));
    EXPECT_FALSE(m_pRoot->Flags().AreChildrenDirty());

    // Growing a run inserts at its end, not at the end of the list.
    m_pB->m_nChildren = 4;
    // The children were just found clean and are not marked again: GenerateChildren does its work
    // whatever the dirty flag says. B grows from 2 to 4, so its new nodes go to indices 2 and 3,
    // in front of A's.
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_EQ(Runs(), (std::vector<CNodeGenerator*>{m_pB, m_pB, m_pB, m_pB, m_pA, m_pA, m_pA}));
    EXPECT_EQ(SeedIds(Children()), (std::vector<uint32_t>{0, 1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(m_pB->GetNodes().size(), 4u);
    for (CNode* pChild : Children())
        EXPECT_EQ(pChild->GetParent(), m_pRoot);
}

TEST_F(NodeGenerateChildren, SurplusChildrenAreDeletedFromTheEndOfTheRun)
{
    // B is linked first and A second, and A's run ends up in front: the run of the generator
    // linked last leads the list.
    m_model.Link(m_pTrunk, m_pB);
    m_model.Link(m_pTrunk, m_pA);
    m_pA->m_nChildren = 3;
    m_pB->m_nChildren = 2;
    m_pRoot->ChildGeneration().GenerateChildren();
    const std::vector<CNode*> before = Children(); // A A A B B: B's run was made last
    ASSERT_EQ(Runs(), (std::vector<CNodeGenerator*>{m_pA, m_pA, m_pA, m_pB, m_pB}));

    // A shrinks from 3 to 1, so indices 1 and 2 go. B's nodes at 3 and 4 move up but stay the same
    // objects, as a deletion must not cross into the next run.
    m_pA->m_nChildren = 1;
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_EQ(Children(), (std::vector<CNode*>{before[0], before[3], before[4]}));
    EXPECT_EQ(m_model.m_vDeleted, (std::vector<CNode*>{before[1], before[2]}));
    // A deleted node is detached and flagged but not yet freed, which is why the old pointers can
    // still be read here.
    for (CNode* pGone : {before[1], before[2]})
    {
        EXPECT_TRUE(pGone->IsDeleted());
        EXPECT_EQ(pGone->GetParent(), nullptr);
    }
    EXPECT_EQ(m_pA->GetNodes(), (std::vector<CNode*>{before[0]}));
}

TEST_F(NodeGenerateChildren, SurplusChildrenOfAHandDrawnGeneratorAreKeptAndMarked)
{
    m_model.Link(m_pTrunk, m_pA);
    m_pA->m_nChildren = 3;
    m_pRoot->ChildGeneration().GenerateChildren();
    const std::vector<CNode*> before = Children();
    for (CNode* pChild : before)
    {
        // With the state flags cleared first, a dirty skeleton found later must come from the next
        // generation.
        pChild->Flags().SetStateFlag(0xFF, false);
        pChild->SetRelativeStartPercent(0.125f); // moved by the user: kept by a hand-drawn generator
    }

    m_pA->m_bHandDrawn = true;
    // Two of the three children are now surplus. They stay because the generator is hand-drawn,
    // and they are marked dirty like the one still asked for.
    m_pA->m_nChildren = 1;
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_EQ(Children(), before);
    EXPECT_TRUE(m_model.m_vDeleted.empty());
    for (CNode* pChild : before)
        EXPECT_TRUE(pChild->Flags().IsSkeletonDirty());
    for (CNode* pChild : before)
        EXPECT_EQ(pChild->GetRelativeStartPercent(), 0.125f) << "start percents are not overwritten";
}

TEST_F(NodeGenerateChildren, HandDrawnNodesKeepTheirStartPercents)
{
    m_model.Link(m_pTrunk, m_pA);
    m_pA->m_nChildren = 2;
    m_pRoot->ChildGeneration().GenerateChildren();
    CNode* pDrawn = Children()[1];
    // The mark sits on this one node while its generator stays an ordinary one. Both children then
    // get the same 0.9, so a difference after the next generation comes from the mark.
    pDrawn->GetHandDrawnEditing().SetHandDrawn(true, ZelVector3(), ZelMatrix3(), 1.0f, false);
    pDrawn->SetAbsoluteStartPercent(0.9f);
    CNode* pOther = Children()[0];
    pOther->SetAbsoluteStartPercent(0.9f);

    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_EQ(pDrawn->GetAbsoluteStartPercent(), 0.9f);
    EXPECT_FLOAT_EQ(pOther->GetAbsoluteStartPercent(), 1.0f / 3.0f);
}

TEST_F(NodeGenerateChildren, AnAbortedComputeKeepsTheChildren)
{
    m_model.Link(m_pTrunk, m_pA);
    m_model.Link(m_pTrunk, m_pB);
    m_pA->m_nChildren = 2;
    m_pB->m_nChildren = 2;
    m_pRoot->ChildGeneration().GenerateChildren();
    const std::vector<CNode*> before = Children();

    m_pA->m_bAbort = true;
    // Both generators now ask for no children. If the results were applied, all four nodes would
    // be deleted, so an unchanged list proves that they were dropped as a whole, B's part
    // included.
    m_pA->m_nChildren = 0;
    m_pB->m_nChildren = 0;
    const int nBCalls = m_pB->m_nPlacementCalls;
    m_pRoot->MarkChildrenDirty();
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_EQ(Children(), before);
    EXPECT_TRUE(m_model.m_vDeleted.empty());
    EXPECT_TRUE(m_pRoot->Flags().HasGenerationFailed());
    // The dirty flag is cleared even on failure; the failure is kept in a flag of its own.
    EXPECT_FALSE(m_pRoot->Flags().AreChildrenDirty());
    EXPECT_EQ(m_pB->m_nPlacementCalls, nBCalls + 1) << "every generator is still asked";

    // The next successful generation clears the failure.
    m_pA->m_bAbort = false;
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_FALSE(m_pRoot->Flags().HasGenerationFailed());
    EXPECT_TRUE(Children().empty());
}

TEST_F(NodeGenerateChildren, WithoutLinksEveryChildIsDeletedAndTheNodeIsClean)
{
    m_model.Link(m_pTrunk, m_pA);
    m_pA->m_nChildren = 2;
    m_pRoot->ChildGeneration().GenerateChildren();
    CNode* pChild = Children()[0];
    m_pA->m_nChildren = 1;
    pChild->ChildGeneration().GenerateChildren(); // A's nodes carry no links: nothing happens
    EXPECT_TRUE(pChild->GetChildren().empty());
    EXPECT_FALSE(pChild->Flags().AreChildrenDirty());

    const std::vector<CNode*> before = Children();
    m_model.m_vLinks.clear();
    m_pRoot->MarkChildrenDirty();
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_TRUE(Children().empty());
    // With no linked generator left, no run claims the two nodes, and they go in child-list order.
    EXPECT_EQ(m_model.m_vDeleted, before);
    EXPECT_FALSE(m_pRoot->Flags().AreChildrenDirty());
}

TEST_F(NodeGenerateChildren, DeletingAChildDestroysItsSubtree)
{
    m_model.Link(m_pTrunk, m_pA);
    m_model.Link(m_pA, m_pB);
    m_pA->m_nChildren = 1;
    m_pB->m_nChildren = 3;
    m_pRoot->ChildGeneration().GenerateChildren();
    CNode* pChild = Children()[0];
    static_cast<StandInNode*>(pChild)->m_fLength = 1.0f;
    pChild->ChildGeneration().GenerateChildren();
    // These pointers may dangle once the subtree is destroyed. After that the test hands them to
    // Owns and does not dereference them itself.
    std::vector<CNode*> grandChildren;
    for (ZelDisplayObject* pGrandChild : pChild->GetChildren())
        grandChildren.push_back(dynamic_cast<CNode*>(pGrandChild));
    ASSERT_EQ(grandChildren.size(), 3u);

    m_pA->m_nChildren = 0;
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_TRUE(Children().empty());
    EXPECT_TRUE(m_model.Owns(pChild)) << "the deleted node itself stays with the model";
    for (CNode* pGrandChild : grandChildren)
        EXPECT_FALSE(m_model.Owns(pGrandChild));
    // Destroying the grandchildren also has to take them off their generator's list, or B would be
    // left with pointers to freed nodes.
    EXPECT_TRUE(m_pB->GetNodes().empty());
}

TEST_F(NodeGenerateChildren, OnlyNewOrMovedChildrenReceiveTheGeneratorsValues)
{
    m_model.Link(m_pTrunk, m_pA);
    m_pA->m_nChildren = 2;
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_EQ(m_pA->m_nApplyCalls, 2);
    std::vector<CNode*> children = Children();
    children[0]->Edits().CreateCommonEditProperties();

    // Same placements: reused, marked dirty, values not pushed again.
    for (CNode* pChild : children)
        pChild->Flags().SetStateFlag(0xFF, false);
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_EQ(m_pA->m_nApplyCalls, 2);
    EXPECT_EQ(Children(), children);
    EXPECT_NE(children[0]->Edits().GetNodeEdits(), nullptr) << "reused children keep their edits";
    for (CNode* pChild : children)
        EXPECT_TRUE(pChild->Flags().IsSkeletonDirty());

    // A different relative start counts as a move.
    m_pA->m_fSpacing = 0.01f;
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_EQ(m_pA->m_nApplyCalls, 4);
}

TEST_F(NodeGenerateChildren, PlacementFieldsReachTheChild)
{
    m_model.Link(m_pTrunk, m_pA);
    // What the hook appends decides how many children appear, here one. Its floats are exact in
    // binary, so the checks below can compare without a tolerance.
    m_pA->m_fnPlace = [this](uint32_t, std::vector<ChildPlacement>& placements) {
        ChildPlacement placement;
        placement.m_fAbsoluteStartPercent = 0.25f;
        placement.m_fRelativeStartPercent = 0.5f;
        placement.m_fAngleStartPercent = 0.75f;
        placement.m_fSizeScalar = 0.5f;
        placement.m_pGenerator = m_pA;
        placement.m_bDisabled = true;
        placement.m_fSink = 0.125f;
        placement.m_nGroup = 7;
        placements.push_back(placement);
    };
    m_pRoot->SetLocalSizeScalar(4.0f);
    m_pRoot->ChildGeneration().GenerateChildren();
    ASSERT_EQ(Children().size(), 1u);
    CNode* pChild = Children()[0];
    EXPECT_EQ(pChild->GetAbsoluteStartPercent(), 0.25f);
    EXPECT_EQ(pChild->GetRelativeStartPercent(), 0.5f);
    EXPECT_EQ(pChild->GetAngleStartPercent(), 0.75f);
    EXPECT_EQ(pChild->GetLocalSizeScalar(), 0.5f);
    // The full scalar is the child's own 0.5 times the parent's 4, which is 2.
    EXPECT_EQ(pChild->GetSizeScalar(), 2.0f);
    EXPECT_TRUE(pChild->IsDisabled());
    EXPECT_EQ(pChild->GetSink(), 0.125f);
    EXPECT_EQ(pChild->m_iPlacementGroup, 7);
    EXPECT_EQ(pChild->m_pGenerator, m_pA);
}

TEST_F(NodeGenerateChildren, TheLengthIsDividedByTheSizeScalar)
{
    m_model.Link(m_pTrunk, m_pA);
    m_pRoot->SetLocalSizeScalar(4.0f);
    m_pRoot->ChildGeneration().GenerateChildren();
    // A scalar of 0 must not be divided by: the generator is handed length 0 instead. The first
    // call gave 10 / 4 = 2.5.
    m_pRoot->SetLocalSizeScalar(0.0f);
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_EQ(m_pA->m_vLengths, (std::vector<float>{2.5f, 0.0f}));
}

TEST_F(NodeGenerateChildren, FailuresWithoutModelOrNodes)
{
    // A generator without model: message, children clean, nothing else.
    StandInGenerator* pLost = m_model.AddGenerator("Lost", 0);
    pLost->m_pModel = nullptr;
    // This node lives on the stack and is not handed to the model. Its generator has no model, so
    // there is nowhere to look up links.
    StandInNode orphan;
    orphan.m_pGenerator = pLost;
    orphan.ChildGeneration().GenerateChildren();
    EXPECT_EQ(m_app.CountConsole("<error>Failed to find generation information.  Compute halted.\n"), 1u);
    EXPECT_FALSE(orphan.Flags().AreChildrenDirty());

    // A generator that cannot make nodes: placements are skipped.
    m_model.Link(m_pTrunk, m_pA);
    m_pA->m_nChildren = 2;
    m_pA->m_bRefuseNodes = true;
    m_pRoot->ChildGeneration().GenerateChildren();
    EXPECT_TRUE(Children().empty());
    // The message is written for each placement, so two placements give two messages.
    EXPECT_EQ(m_app.CountConsole("<error>Attempting to create nodes from an invalid generator A\n"), 2u);
}

} // namespace
