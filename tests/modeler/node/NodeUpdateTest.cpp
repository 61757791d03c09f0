#include "RecordingSysApp.h"
#include "StandInGenerator.h"
#include "StandInNode.h"
#include "StandInTreeModel.h"

#include <gtest/gtest.h>

namespace
{

// A root (generator "Trunk", level 0) with one child node of generator
// "Branch" (level 1), which has generator "Twig" linked below it.
class NodeUpdate : public ::testing::Test
{
protected:
    // Child counts are set before the updates that use them: the root's Update makes the one
    // Branch node, and that node's own Update later makes two Twig nodes.
    NodeUpdate()
    {
        m_pTrunk = m_model.AddGenerator("Trunk", 0);
        m_pBranch = m_model.AddGenerator("Branch", 1);
        m_pTwig = m_model.AddGenerator("Twig", 2);
        m_model.Link(m_pTrunk, m_pBranch);
        m_model.Link(m_pBranch, m_pTwig);
        m_pBranch->m_nChildren = 1;
        m_pBranch->m_fLengthValue = 4.0f;
        m_pTwig->m_nChildren = 2;
        m_pRoot = static_cast<StandInNode*>(m_model.MakeRoot(m_pTrunk));
        m_pRoot->Update(0);
        // The static_cast is unchecked and holds only because this model makes its nodes as
        // StandInNode; the dynamic_cast first gets from the child's listed type to CNode.
        m_pNode = static_cast<StandInNode*>(dynamic_cast<CNode*>(m_pRoot->GetChildren().front()));
    }

    // Declared before the model, so it is constructed first and destroyed last, and outlives the
    // model.
    RecordingSysApp m_app;
    StandInTreeModel m_model;
    StandInGenerator* m_pTrunk = nullptr;
    StandInGenerator* m_pBranch = nullptr;
    StandInGenerator* m_pTwig = nullptr;
    StandInNode* m_pRoot = nullptr;
    StandInNode* m_pNode = nullptr;
};

TEST_F(NodeUpdate, ComputesSkeletonGeometryAndChildrenOnceThenIsClean)
{
    m_pNode->Update(0);
    EXPECT_EQ(m_pNode->m_nSkeletonComputes, 1);
    EXPECT_EQ(m_pNode->m_nGeometryComputes, 1);
    EXPECT_EQ(m_pNode->m_nAfterComputes, 1);
    EXPECT_EQ(m_pNode->GetChildren().size(), 2u);
    EXPECT_FALSE(m_pNode->Flags().IsSkeletonDirty() || m_pNode->Flags().IsGeometryDirty() ||
                 m_pNode->Flags().AreChildrenDirty());
    EXPECT_TRUE(m_pNode->Flags().HasNodeFlag(NodeFlags::kNodeManipulatorsStale));
    EXPECT_EQ(m_pNode->m_iPlacementCount, 1) << "reset to 0 before the skeleton, then set by the kind";
    EXPECT_TRUE(m_pNode->Flags().HasSkin());

    // Clean: nothing computed, no after-compute, manipulators still stale.
    m_pNode->Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, false);
    m_pNode->Update(0);
    EXPECT_EQ(m_pNode->m_nSkeletonComputes, 1);
    EXPECT_EQ(m_pNode->m_nAfterComputes, 1);
    // The flag was cleared by hand before this update, so finding it set shows that Update raises
    // it even when it computes nothing.
    EXPECT_TRUE(m_pNode->Flags().HasNodeFlag(NodeFlags::kNodeManipulatorsStale));

    // Geometry alone: no skeleton, no children.
    m_pNode->MarkGeometryDirty();
    m_pNode->Update(0);
    EXPECT_EQ(m_pNode->m_nSkeletonComputes, 1);
    EXPECT_EQ(m_pNode->m_nGeometryComputes, 2);
    // A geometry compute alone is enough to bring on the after-compute step: the total goes from 1
    // to 2, while the clean update left it at 1.
    EXPECT_EQ(m_pNode->m_nAfterComputes, 2);
}

// Each non-zero skip value, negative ones included, still lets the computes run but holds back the
// after-compute step. The three rounds add one skeleton compute each, since the geometry-only
// update adds none, and the recompute-all update adds the fourth on a node that is already clean.
TEST_F(NodeUpdate, TheSkipFlagNeverRunsTheAfterComputeStep)
{
    const int skipValues[] = {1, -1, 2};
    for (int nSkip : skipValues)
    {
        m_pNode->MarkDirty();
        m_pNode->Update(nSkip);
        m_pNode->MarkGeometryDirty();
        m_pNode->Update(nSkip);
    }
    m_model.m_state.m_bRecomputeAll = true;
    m_pNode->Update(1);
    EXPECT_EQ(m_pNode->m_nSkeletonComputes, 4);
    EXPECT_EQ(m_pNode->m_nAfterComputes, 0);
}

// A hidden or disabled node is skipped outright, whereas a hidden generator stops its nodes only
// if it has neither descendants nor collections; either one is enough to keep them computing.
TEST_F(NodeUpdate, HiddenOrDisabledNodesAndHiddenGeneratorsAreSkipped)
{
    struct Case
    {
        const char* name;
        bool bHidden;
        bool bDisabled;
        bool bGeneratorHidden;
        bool bHasDescendants;
        bool bCollections;
        bool bComputes;
    };
    const Case cases[] = {
        {"plain", false, false, false, true, false, true},
        {"hidden", true, false, false, true, false, false},
        {"disabled", false, true, false, true, false, false},
        {"generator hidden, with descendants", false, false, true, true, false, true},
        {"generator hidden, with collections", false, false, true, false, true, true},
        {"generator hidden, neither", false, false, true, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new node for each case starts dirty with its counters at 0, so no case depends on what
        // an earlier one computed.
        StandInNode node;
        node.m_pGenerator = m_pBranch;
        node.SetHidden(c.bHidden);
        node.SetDisabled(c.bDisabled);
        m_pBranch->SetHidden(c.bGeneratorHidden);
        m_pBranch->m_bHasDescendants = c.bHasDescendants;
        m_pBranch->m_bCollections = c.bCollections;
        node.Update(0);
        // The direct call must obey the same rule as Update: it adds nothing for a skipped node,
        // and nothing for a computed one, whose skeleton is clean by now. The count therefore
        // stays at 0 or 1.
        node.ComputeSkeletonIfDirty();
        EXPECT_EQ(node.m_nSkeletonComputes, c.bComputes ? 1 : 0);
        EXPECT_EQ(node.Flags().IsSkeletonDirty(), !c.bComputes) << "skipped nodes keep their flags";
        m_pBranch->SetHidden(false);
    }
}

TEST_F(NodeUpdate, RecomputeAllComputesCleanNodesExceptCageDependentSkeletons)
{
    m_pNode->Update(0);
    m_model.m_state.m_bRecomputeAll = true;
    m_pNode->Update(0);
    EXPECT_EQ(m_pNode->m_nSkeletonComputes, 2);
    EXPECT_EQ(m_pNode->m_nGeometryComputes, 2);

    // From here recompute-all no longer reaches the skeleton through Update: its total stays at 2
    // while geometry goes on to 3.
    m_pNode->m_traits.m_bCageDependent = true;
    m_pNode->Update(0);
    EXPECT_EQ(m_pNode->m_nSkeletonComputes, 2);
    EXPECT_EQ(m_pNode->m_nGeometryComputes, 3);

    // Called directly, the skeleton compute does run for a cage-dependent node. As no geometry or
    // child step follows it here, the children are left dirty and the skin flag cleared.
    m_pNode->ComputeSkeletonIfDirty();
    EXPECT_EQ(m_pNode->m_nSkeletonComputes, 3);
    EXPECT_TRUE(m_pNode->Flags().AreChildrenDirty());
    EXPECT_FALSE(m_pNode->Flags().HasSkin());
}

// While degradation is in force, a node's children are not regenerated if the node is edited, if
// it or its generator is selected, or if its level reaches the limit. Their dirty flag then stays
// set, which is how the test tells that they were left out.
TEST_F(NodeUpdate, InteractiveDegradationSparesTheChildrenOfEditedParts)
{
    struct Case
    {
        const char* name;
        bool bDegrading;
        bool bEnabled;
        bool bSuspended;
        bool bGeneratorSelected;
        bool bNodeSelected;
        bool bEdited;
        int nLevelLimit;
        bool bGenerates;
    };
    // The node is at level 1, so a limit of 2 lets its children through and a limit of 1 does not.
    // A limit of -1 becomes 4294967295 when compared unsigned, so level 1 is below it and the
    // children are generated.
    const Case cases[] = {
        {"not degrading", false, true, false, true, true, true, 0, true},
        {"degradation disabled", true, false, false, true, false, false, 0, true},
        {"degradation suspended", true, true, true, true, false, false, 0, true},
        {"nothing selected, below the limit", true, true, false, false, false, false, 2, true},
        {"generator selected", true, true, false, true, false, false, 2, false},
        {"node selected", true, true, false, false, true, false, 2, false},
        {"node edited", true, true, false, false, false, true, 2, false},
        {"level at the limit", true, true, false, false, false, false, 1, false},
        {"negative limit compares unsigned", true, true, false, false, false, false, -1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ModelComputeState& state = m_model.m_state;
        state.m_bDegradingInteractively = c.bDegrading;
        state.m_bDegradationEnabled = c.bEnabled;
        state.m_bDegradationSuspended = c.bSuspended;
        state.m_nLevelLimit = c.nLevelLimit;
        state.m_pEditedNode = c.bEdited ? m_pNode : nullptr;
        m_pBranch->SetSelected(c.bGeneratorSelected);
        // The qualified name calls this base's SetSelected itself, with no virtual dispatch to an
        // override.
        m_pNode->ZelSandboxIcon::SetSelected(c.bNodeSelected);
        m_pNode->MarkDirty();
        m_pNode->Update(0);
        EXPECT_EQ(m_pNode->Flags().AreChildrenDirty(), !c.bGenerates);
        EXPECT_FALSE(m_pNode->Flags().IsSkeletonDirty()) << "skeleton and geometry are computed anyway";
        m_pBranch->SetSelected(false);
        m_pNode->ZelSandboxIcon::SetSelected(false);
    }
}

// A skeleton compute must pass on to children that depend on their parent, even when the children
// themselves are kept. They get dirty geometry and touched properties, but their skeletons stay
// clean.
TEST_F(NodeUpdate, SkeletonComputeMarksGeometryThatFollowsThisNode)
{
    m_pNode->Update(0);
    StandInNode* pTwig = static_cast<StandInNode*>(dynamic_cast<CNode*>(m_pNode->GetChildren().front()));
    pTwig->Update(0);
    ASSERT_FALSE(pTwig->Flags().IsGeometryDirty());

    // Spare the children's regeneration (the node is being edited), so that
    // only the dependent-geometry marking can reach the twig.
    ModelComputeState& state = m_model.m_state;
    state.m_bDegradingInteractively = true;
    state.m_bDegradationEnabled = true;
    state.m_pEditedNode = m_pNode;
    m_pNode->m_bDependsOnParent = true;
    pTwig->m_bDependsOnParent = true;
    m_pNode->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, true);
    // Only the skeleton flag was raised, on a node that was clean. The twig pointer taken earlier
    // is read after this call, so the test relies on the children being kept rather than made
    // anew.
    m_pNode->Update(1);
    EXPECT_TRUE(pTwig->Flags().IsGeometryDirty());
    EXPECT_TRUE(pTwig->Flags().HasStateFlag(NodeFlags::kStatePropertiesTouched));
    EXPECT_FALSE(pTwig->Flags().IsSkeletonDirty());
}

} // namespace
