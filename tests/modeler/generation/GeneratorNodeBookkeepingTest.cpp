/*
 * Checks the lists a generator keeps of its nodes: adding, removing, hiding, sorting and
 * discarding them, also from several threads, and what hangs on those lists, such as the
 * remembered selection and the count text. The fixture links a parent generator with one node to a
 * child generator whose nodes hang below that node. A node is therefore known in two places, the
 * generator's list and its parent's children, and taking it out by hand means handling both before
 * it is deleted.
 */
#include "GenerationTestDoubles.h"

#include "generation/CGenerator.h"
#include "node/NodePropertyRecord.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Nodes are selected one by one only while the model edits nodes.
class EditingModel : public TestGenerationModel
{
public:
    bool IsNodeEditingMode() const override { return m_bEditing; }
    bool m_bEditing = false;
};

// A parent generator with one node, linked to a child generator whose nodes
// hang below that node.
class GeneratorNodeBookkeeping : public ::testing::Test
{
protected:
    // The comma expression for m_template fills the kind with its one property before the template
    // is constructed from it, and both generators are then built from that template.
    GeneratorNodeBookkeeping()
        : m_pKind(std::make_shared<StandInKind>()), m_template((UseOneProperty(m_pKind), m_pKind)),
          m_parentGenerator(&m_model, &m_template), m_generator(&m_model, &m_template)
    {
        m_model.m_mapLinks[&m_parentGenerator] = {&m_generator};
        m_pParent = MakeNode(m_parentGenerator);
        // The first update takes in the starting values.
        m_parentGenerator.UpdateProperties();
        m_generator.UpdateProperties();
    }

    // The lower nodes go first. Destroying them also empties the child list of m_pParent, which
    // must still exist at that point.
    ~GeneratorNodeBookkeeping() override
    {
        m_generator.GetNodeList().DestroyNodes();
        m_parentGenerator.GetNodeList().DestroyNodes();
    }

    // Static because it runs inside the initializer list, when most members do not exist yet.
    static std::shared_ptr<StandInKind> UseOneProperty(const std::shared_ptr<StandInKind>& pKind)
    {
        pKind->m_vRecords = {PlainRecord("Test:A", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.5f))};
        pKind->OrderAsTemplate();
        return pKind;
    }

    // CreateNode alone does not list the node; AddNode does that. Tests that need unlisted nodes
    // call CreateNode directly.
    CNode* MakeNode(CGenerator& generator)
    {
        CNode* pNode = generator.CreateNode();
        pNode->m_pGenerator = &generator;
        generator.AddNode(pNode);
        return pNode;
    }

    std::vector<CNode*> MakeChildren(int nCount)
    {
        std::vector<CNode*> nodes;
        for (int i = 0; i < nCount; ++i)
        {
            CNode* pNode = MakeNode(m_generator);
            m_pParent->AddChild(pNode, true);
            nodes.push_back(pNode);
        }
        return nodes;
    }

    // Compares the reported counts with the real list sizes. Called after each kind of change,
    // since the counts can be asked for without touching the lists.
    void ExpectCountsMatch(const CGenerator& generator)
    {
        EXPECT_EQ(generator.GetNodeList().GetNodeCount(), generator.GetNodes().size());
        EXPECT_EQ(generator.GetNodeList().GetVisibleNodeCount(), generator.GetVisibleNodes().size());
    }

    CurveHost m_host;
    EditingModel m_model;
    std::shared_ptr<StandInKind> m_pKind;
    StandInNode m_template;
    CGenerator m_parentGenerator;
    CGenerator m_generator;
    CNode* m_pParent = nullptr;
};

TEST_F(GeneratorNodeBookkeeping, HandDrawnGeneratorKeepsItsNodesAndPlacesNothing)
{
    StandInNode parent(m_pKind);
    parent.m_fLength = 10.0f;
    std::vector<ChildPlacement> placements;
    ASSERT_NE(m_generator.GetOwnProperties().m_pGenerationSeedProperty, nullptr);

    m_generator.SetHandDrawnFlag(true);
    MakeChildren(2);
    EXPECT_FALSE(m_generator.ComputePlacements(0, placements, 10.0f, &parent));
    EXPECT_TRUE(placements.empty());
    EXPECT_EQ(m_generator.GetNodeList().GetNodeCount(), 2u);

    // Hand drawing is switched off again, so the refusal below comes from the kind placing its
    // children itself.
    m_pKind->m_traits.m_bPlacesChildrenItself = true;
    m_generator.SetHandDrawnFlag(false);
    EXPECT_FALSE(m_generator.ComputePlacements(0, placements, 10.0f, &parent));
    EXPECT_TRUE(placements.empty());
}

TEST_F(GeneratorNodeBookkeeping, CountsFollowTheListsThroughEveryOperation)
{
    std::vector<CNode*> nodes = MakeChildren(4);
    ExpectCountsMatch(m_generator);
    EXPECT_EQ(m_generator.GetNodeList().GetNodeCount(), 4u);

    // Removal keeps the order of the others; a stranger changes nothing.
    m_generator.RemoveNode(nodes[1]);
    EXPECT_EQ((std::vector<CNode*>{nodes[0], nodes[2], nodes[3]}), m_generator.GetNodes());
    EXPECT_EQ((std::vector<CNode*>{nodes[0], nodes[2], nodes[3]}), m_generator.GetVisibleNodes());
    StandInNode stranger(m_pKind);
    // Removing a node that was never added is allowed and leaves lists and counts as they were.
    m_generator.RemoveNode(&stranger);
    EXPECT_EQ(m_generator.GetNodeList().GetNodeCount(), 3u);
    ExpectCountsMatch(m_generator);
    // RemoveNode takes the node out of the generator's lists but leaves it in the tree and alive.
    // It has to be detached from its parent before the delete, or the parent would keep a dangling
    // pointer.
    m_pParent->RemoveChild(nodes[1], true);
    delete nodes[1];

    // Hidden nodes stay listed and leave only the visible list at a rebuild.
    nodes[2]->SetHidden(true);
    // Hiding a node does not touch the visible list, so the count is still 3 until the list is
    // rebuilt.
    EXPECT_EQ(m_generator.GetNodeList().GetVisibleNodeCount(), 3u);
    m_generator.GetNodeList().RebuildVisibleNodeList();
    EXPECT_EQ((std::vector<CNode*>{nodes[0], nodes[3]}), m_generator.GetVisibleNodes());
    EXPECT_EQ(m_generator.GetNodeList().GetNodeCount(), 3u);
    ExpectCountsMatch(m_generator);

    m_generator.HideAllNodes();
    m_generator.GetNodeList().RebuildVisibleNodeList();
    EXPECT_EQ(m_generator.GetNodeList().GetVisibleNodeCount(), 0u);
    m_generator.ShowAllNodes();
    m_generator.GetNodeList().RebuildVisibleNodeList();
    // Showing all nodes also brings back nodes[2], which had been hidden on its own before
    // HideAllNodes.
    EXPECT_EQ(m_generator.GetNodeList().GetVisibleNodeCount(), 3u);
    ExpectCountsMatch(m_generator);

    m_generator.GetNodeList().DiscardNodes();
    EXPECT_EQ(m_generator.GetNodeList().GetNodeCount(), 0u);
    ExpectCountsMatch(m_generator);
}

TEST_F(GeneratorNodeBookkeeping, SortingPutsBothListsInTreeOrderAndKeepsTiesInListOrder)
{
    // Tree order of the nodes as listed, and the list expected after the sort.
    struct Case
    {
        // orders[i] is given to nodes[i], and expected lists indices into nodes. With {5, 5, 1, 5}
        // node 2 comes first, and nodes 0, 1 and 3 follow in the order they were listed.
        std::vector<uint32_t> orders;
        std::vector<size_t> expected;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 3}}, // already in order
        {{3, 2, 1, 0}, {3, 2, 1, 0}}, // reversed
        {{0, 1, 3, 2}, {0, 1, 3, 2}}, // only the last two swapped
        {{1, 0, 2, 3}, {1, 0, 2, 3}}, // only the first two swapped
        {{5, 5, 1, 5}, {2, 0, 1, 3}}, // ties keep the order they were listed in
    };
    const std::vector<CNode*> nodes = MakeChildren(4);
    for (const Case& c : cases)
    {
        // The case before left the lists sorted. Removing and adding all nodes restores the order
        // of creation, on which the result for ties depends.
        for (CNode* pNode : nodes)
            m_generator.RemoveNode(pNode);
        for (CNode* pNode : nodes)
            m_generator.AddNode(pNode);
        for (size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->m_uiTreeOrder = c.orders[i];
        m_generator.GetNodeList().SortNodesByTreeOrder();
        std::vector<CNode*> expected;
        for (size_t i : c.expected)
            expected.push_back(nodes[i]);
        EXPECT_EQ(expected, m_generator.GetNodes()) << c.orders[0] << c.orders[1] << c.orders[2] << c.orders[3];
        EXPECT_EQ(expected, m_generator.GetVisibleNodes()) << c.orders[0] << c.orders[1] << c.orders[2] << c.orders[3];
    }
}

TEST_F(GeneratorNodeBookkeeping, ParallelAddingAndRemovingKeepTheListsWhole)
{
    const int kCount = 256;
    std::vector<CNode*> nodes(kCount);
    // Created on one thread, so that the parallel loop exercises AddNode alone.
    for (int i = 0; i < kCount; ++i)
        nodes[static_cast<size_t>(i)] = m_generator.CreateNode();
#pragma omp parallel for
    for (int i = 0; i < kCount; ++i)
        m_generator.AddNode(nodes[static_cast<size_t>(i)]);
    EXPECT_EQ(m_generator.GetNodeList().GetNodeCount(), static_cast<uint32_t>(kCount));
    ExpectCountsMatch(m_generator);

#pragma omp parallel for
    // Takes out the even indices, which leaves 128 nodes. The order in the lists depends on the
    // threads, so what follows checks counts and membership, not positions.
    for (int i = 0; i < kCount; i += 2)
        m_generator.RemoveNode(nodes[static_cast<size_t>(i)]);
    EXPECT_EQ(m_generator.GetNodeList().GetNodeCount(), static_cast<uint32_t>(kCount / 2));
    ExpectCountsMatch(m_generator);
    for (int i = 0; i < kCount; ++i)
    {
        const bool bListed = std::find(m_generator.GetNodes().begin(), m_generator.GetNodes().end(),
                                       nodes[static_cast<size_t>(i)]) != m_generator.GetNodes().end();
        EXPECT_EQ(bListed, i % 2 == 1) << i;
        // A node no longer in a list would not be reached by the fixture's destructor, so it is
        // deleted here.
        if (!bListed)
            delete nodes[static_cast<size_t>(i)];
    }

    // Parallel reports keep the smallest value with its node.
#pragma omp parallel for
    for (int i = 0; i < kCount; ++i)
        m_generator.UpdateClosestNode(nodes[1], 1.0f + static_cast<float>(i) / kCount);
    // The value 1 comes from i = 0 alone, the others being larger in steps of 1/256. These steps
    // are exact in float, so a comparison without tolerance works. nodes[1] has an odd index and
    // is still listed.
    EXPECT_EQ(m_generator.GetClosestNodeTracker().GetClosestValue(), 1.0f);
    EXPECT_EQ(m_generator.GetClosestNodeTracker().GetClosestNode(), nodes[1]);
}

// A large generator ends its nodes' records on a team before the deletes:
// records owning texts, second values and edit links are freed once (the
// sanitizers see a leak or a second free otherwise) and the parent's child
// list is emptied, on one thread as on several.
TEST_F(GeneratorNodeBookkeeping, DestroyingManyNodesFreesEveryRecordOnOneThreadOrMany)
{
    // The thread count set below stays in force for later parallel regions, so the default is kept
    // and put back at the end.
    const int nDefaultThreads = omp_get_max_threads();
    for (int nThreads : {1, 4})
    {
        omp_set_num_threads(nThreads);
        for (CNode* pNode : MakeChildren(300))
        {
            NodePropertyRecord* pRecord = pNode->Records().GetPropertyRecord(0);
            ASSERT_NE(pRecord, nullptr);
            // The long texts force heap storage inside the record, and the edit link is handed
            // over with its ownership, so the record has three things to free.
            pRecord->Assign(ZelVariant("a text long enough to live on the heap"), nullptr);
            pRecord->SetSecondaryValue(ZelVariant("another text long enough to live on the heap"));
            pRecord->SetEditLink(std::make_unique<NodeEditLink>());
        }
        m_generator.GetNodeList().DestroyNodes();
        EXPECT_EQ(m_generator.GetNodeList().GetNodeCount(), 0u);
        EXPECT_TRUE(m_pParent->GetChildren().empty()) << nThreads;
    }
    omp_set_num_threads(nDefaultThreads);
}

TEST_F(GeneratorNodeBookkeeping, RememberedSelectionWrapsByTheNodeCount)
{
    std::vector<CNode*> nodes = MakeChildren(5);
    // Outside node editing mode nodes are not selected one by one, and the selection steps below
    // depend on that.
    m_model.m_bEditing = true;
    nodes[1]->SetSelected(true);
    nodes[4]->SetSelected(true);
    m_generator.GetNodeSelection().SelectGeneratorForNodes();
    EXPECT_TRUE(m_generator.IsSelected());
    EXPECT_EQ((std::vector<uint32_t>{1, 4}), m_generator.GetNodeSelection().GetRememberedNodes());

    // The recompute left three nodes: index 4 wraps to 1, and 1 stays 1.
    for (int i = 3; i < 5; ++i)
    {
        m_generator.RemoveNode(nodes[static_cast<size_t>(i)]);
        m_pParent->RemoveChild(nodes[static_cast<size_t>(i)], true);
        delete nodes[static_cast<size_t>(i)];
    }
    // Deselects the remaining nodes, so that a node found selected later was selected by the
    // restore.
    for (int i = 0; i < 3; ++i)
        nodes[static_cast<size_t>(i)]->SetSelected(false);
    std::vector<CNode*> collected;
    m_generator.GetNodeSelection().CollectRememberedNodes(collected);
    // 4 modulo 3 and 1 modulo 3 are both 1. The duplicate is kept: one entry is collected for each
    // remembered index.
    EXPECT_EQ((std::vector<CNode*>{nodes[1], nodes[1]}), collected);
    m_generator.GetNodeSelection().RestoreNodeSelection();
    EXPECT_FALSE(m_generator.IsSelected());
    EXPECT_FALSE(nodes[0]->IsSelected());
    EXPECT_TRUE(nodes[1]->IsSelected());
    EXPECT_FALSE(nodes[2]->IsSelected());

    // Without nodes the restore only deselects the generator.
    m_generator.SetSelected(true);
    // With a node count of 0 there is nothing to wrap by, as a modulo by zero is undefined, so the
    // collected list has to stay empty although two indices are remembered.
    m_generator.GetNodeList().DiscardNodes();
    collected.clear();
    m_generator.GetNodeSelection().CollectRememberedNodes(collected);
    EXPECT_TRUE(collected.empty());
    m_generator.GetNodeSelection().RestoreNodeSelection();
    EXPECT_FALSE(m_generator.IsSelected());

    // No selected node: the generator is deselected and the memory kept.
    m_generator.SetSelected(true);
    m_generator.GetNodeSelection().SelectGeneratorForNodes();
    EXPECT_FALSE(m_generator.IsSelected());
    EXPECT_EQ((std::vector<uint32_t>{1, 4}), m_generator.GetNodeSelection().GetRememberedNodes());
}

TEST_F(GeneratorNodeBookkeeping, NewGenerationSeedDiscardsTheNodesExceptDuringUndo)
{
    struct Case
    {
        const char* pLabel;
        bool bUndo;
        bool bNewValue;
        bool bDiscarded;
    };
    const Case cases[] = {
        {"edit", false, true, true},
        {"undo restoring a seed", true, true, false},
        {"same value stored again", false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLabel);
        std::vector<CNode*> nodes = MakeChildren(3);
        // Cleared after the children are made, so that a mark found later comes from the discard.
        m_pParent->Flags().SetStateFlag(NodeFlags::kStateChildrenDirty, false);
        m_host.m_bApplyingUndo = c.bUndo;
        ZelProperty* pSeed = m_generator.GetOwnProperties().m_pGenerationSeedProperty;
        // The cases share one seed property and build on each other. The undo case must take in
        // its new value without discarding, or the last case, which stores the same value again,
        // would still find a change.
        pSeed->SetInt(c.bNewValue ? pSeed->GetInt() + 17 : pSeed->GetInt());
        m_generator.UpdateProperties();
        m_host.m_bApplyingUndo = false;

        EXPECT_EQ(m_generator.GetNodeList().GetNodeCount(), c.bDiscarded ? 0u : 3u);
        ExpectCountsMatch(m_generator);
        EXPECT_EQ(m_pParent->GetChildren().size(), c.bDiscarded ? 0u : 3u);
        if (c.bDiscarded)
        {
            EXPECT_TRUE(m_pParent->Flags().AreChildrenDirty()) << "the parent makes the children again";
        }
        // Two of the cases keep their nodes. Discarding them here also empties the parent's child
        // list, so the next case starts from zero and can expect exactly 3.
        m_generator.GetNodeList().DiscardNodes();
    }
}
} // namespace

TEST_F(GeneratorNodeBookkeeping, NodeCountTextGroupsThousands)
{
    EXPECT_EQ(m_generator.GetNodeList().GetNodeCountText(), "0");
    // 999 is the largest count without a separator. Another 1235 nodes make 2234, which needs one.
    MakeChildren(999);
    EXPECT_EQ(m_generator.GetNodeList().GetNodeCountText(), "999");
    MakeChildren(1235);
    EXPECT_EQ(m_generator.GetNodeList().GetNodeCountText(), "2,234");
}
