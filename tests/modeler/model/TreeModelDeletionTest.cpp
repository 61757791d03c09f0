/*
 * Tests deletion in the tree model along three routes: an explicit object list, the current
 * selection, and a single node with what hangs below it. Each test starts from the same small
 * tree, deletes something, and compares the generator, link, node and child lists with what should
 * be left. Undo pushes, refreshes and removals recorded by the application and the view show the
 * side effects, so the fixture clears the records and pending requests once the tree stands.
 * Expectations still name deleted objects by pointer; those pointers are compared as addresses and
 * not read.
 */
#include "ModelTestFixture.h"

#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CLink.h"
#include "node/DeleteSubtree.h"
#include "node/HandDrawnRecord.h"
#include "nodes/start/StartNode.h"

#include <algorithm>
#include <memory>

namespace
{

// Tree -> A -> B -> C with one node of A on the root, two of B on it and one
// of C on the first B node.
class TreeModelDeletion : public ModelTest
{
protected:
    void SetUp() override
    {
        m_pA = MakeGenerator("A");
        m_pB = MakeGenerator("B");
        m_pC = MakeGenerator("C");
        // Links come before nodes, and each node is added below one that already exists, so the
        // tree has to be built from the root down.
        m_pTreeToA = CreateLink(&m_model, m_model.GetTreeGenerator(), m_pA);
        m_pAToB = CreateLink(&m_model, m_pA, m_pB);
        m_pBToC = CreateLink(&m_model, m_pB, m_pC);
        m_pANode = AddNodes(m_pA, m_model.GetRootNode(), 1)[0];
        m_vBNodes = AddNodes(m_pB, m_pANode, 2);
        m_pCNode = AddNodes(m_pC, m_vBNodes[0], 1)[0];
        // The view is attached after the tree is built, so what it records begins with the test
        // itself.
        m_app.m_pActiveDisplaySystem = &m_view;
        m_app.ClearRecords();
        // These three resets let a test read a set request or dirty flag as the work of its own
        // deletion rather than of the setup.
        m_model.GetCompute().ClearComputeRequest();
        m_model.GetRootSettings().SetLeafPassPending(false);
        m_model.GetDrawState().SetAllBatchesDirty(false);
    }

    static void Select(CNode* pNode)
    {
        // The plain bit: a node's own SetSelected selects its generator
        // outside node editing.
        pNode->ZelDisplayObject::SetSelected(true);
    }

    RecordingDisplaySystem m_view;
    // Plain pointers to objects the model holds. Once a test deletes one, its member here dangles
    // and is good only for comparing.
    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    CGenerator* m_pC = nullptr;
    CLink* m_pTreeToA = nullptr;
    CLink* m_pAToB = nullptr;
    CLink* m_pBToC = nullptr;
    CNode* m_pANode = nullptr;
    std::vector<CNode*> m_vBNodes;
    CNode* m_pCNode = nullptr;
};

TEST_F(TreeModelDeletion, AGeneratorGoesWithItsLinksEachWithAnUndoEntry)
{
    ASSERT_TRUE(m_model.DeleteObjects({m_pB}, true));
    // The order matters: both links are pushed before the generator they hang on. Generator C
    // stays in the model, although it loses its node.
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{m_pAToB, m_pBToC, m_pB}), Pushed("object deletion"));
    EXPECT_EQ((std::vector<CLink*>{m_pTreeToA}), m_model.GetLinks());
    EXPECT_EQ((std::vector<CGenerator*>{m_model.GetTreeGenerator(), m_pA, m_pC}), m_model.GetGenerators());
    EXPECT_TRUE(m_pANode->GetChildren().empty());
    EXPECT_TRUE(m_pC->GetNodes().empty()) << "C's node hung below a B node";
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(m_model.GetRootSettings().IsLeafPassPending());
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
    // The assertion guards the call to back(), which is undefined on an empty list.
    ASSERT_FALSE(m_app.PropertyBarRefreshes().empty());
    EXPECT_TRUE(m_app.PropertyBarRefreshes().back().m_bRebuild);
}

TEST_F(TreeModelDeletion, WithoutUndoTheCallerListsTheLinks)
{
    // Both links are named ahead of their generator, the same order in which the undo route pushes
    // them. Of the four generators, counting the tree's own, three are left.
    ASSERT_TRUE(m_model.DeleteObjects({m_pBToC, m_pAToB, m_pB}, false));
    EXPECT_TRUE(m_app.UndoPushes().empty());
    EXPECT_EQ((std::vector<CLink*>{m_pTreeToA}), m_model.GetLinks());
    EXPECT_EQ(3u, m_model.GetGenerators().size());
}

TEST_F(TreeModelDeletion, OnlyALinkRequestsComputeAndLeafPass)
{
    // Without the link C has no place below B, so its node goes, while both B nodes stay.
    ASSERT_TRUE(m_model.DeleteObjects({m_pBToC}, true));
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(m_model.GetRootSettings().IsLeafPassPending());
    EXPECT_TRUE(m_pC->GetNodes().empty());
    EXPECT_EQ(2u, m_pB->GetNodes().size());
}

TEST_F(TreeModelDeletion, OnlyAForceAsksTheApplicationButSetsNoModelRequest)
{
    CForceObject* pForce = CreateForceObject(&m_model);
    CCollisionObject* pCollision = CreateCollisionObject(&m_model);
    // Creating the two objects may leave records and a compute request of its own, so both are
    // cleared again before the deletion is measured.
    m_app.ClearRecords();
    m_model.GetCompute().ClearComputeRequest();

    ASSERT_TRUE(m_model.DeleteObjects({pForce}, true));
    EXPECT_TRUE(m_model.GetForces().empty());
    EXPECT_FALSE(m_model.GetCompute().IsComputeRequested());
    EXPECT_FALSE(m_model.GetRootSettings().IsLeafPassPending());
    // The recompute goes through the application, counted here, while the model's own compute and
    // leaf pass requests stay unset.
    EXPECT_EQ(1, m_app.RecomputeRequests());
    EXPECT_TRUE(m_model.GetForceRegistry().IsObjectRefreshRequested()) << "force groups must let go of the force";
    EXPECT_EQ((std::vector<ZelDisplayObject*>{pForce}), m_view.m_vRemoved);

    ASSERT_TRUE(m_model.DeleteObjects({pCollision}, false));
    EXPECT_TRUE(m_model.GetCollisionObjects().empty());
    // The view's list adds up over both deletions: the force from the first and the collision
    // object from the second.
    EXPECT_EQ(2u, m_view.m_vRemoved.size());
}

TEST_F(TreeModelDeletion, ObjectsTheModelDoesNotHoldAreSkipped)
{
    // A second model supplies a generator and a link that are valid but belong elsewhere. Its
    // counts at the end, two generators with its tree generator and one link, show that it was
    // left alone.
    CTreeModel other;
    CGenerator* pForeign = CreateGenerator(&other, other.GetNodeTemplates().Get(1));
    CLink* pForeignLink = CreateLink(&other, other.GetTreeGenerator(), pForeign);
    // This object and the two after it live on the stack, so the model must not destroy them; each
    // goes when the test's scope ends.
    CForceObject unregistered(&m_model.GetForceModel());
    CCollisionObject strayCollision(&m_model.GetForceModel());
    CPlaceholderNode strayNode("Spine");

    // The call still returns true when every entry is skipped, so the result does not tell whether
    // anything was deleted.
    ASSERT_TRUE(m_model.DeleteObjects({pForeign, pForeignLink, &unregistered, &strayCollision, &strayNode}, true));
    EXPECT_EQ(3u, m_model.GetLinks().size());
    EXPECT_EQ(4u, m_model.GetGenerators().size());
    EXPECT_EQ(2u, other.GetGenerators().size());
    EXPECT_EQ(1u, other.GetLinks().size());
    EXPECT_FALSE(unregistered.IsDeleted());
    EXPECT_TRUE(Pushed("object deletion").empty());
}

TEST_F(TreeModelDeletion, ANodeListedWithItsDescendantGoesOnce)
{
    // The descendant is destroyed with its ancestor before its own turn.
    ASSERT_TRUE(m_model.DeleteObjects({m_vBNodes[0], m_pCNode, m_vBNodes[0]}, true));
    EXPECT_EQ((std::vector<CNode*>{m_vBNodes[1]}), m_pB->GetNodes());
    EXPECT_TRUE(m_pC->GetNodes().empty());
    EXPECT_EQ(1u, m_pANode->GetChildren().size());
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{m_vBNodes[0]}), Pushed("object deletion"));
}

TEST_F(TreeModelDeletion, ADescendantListedBeforeItsAncestorGoesFirstAndAlone)
{
    // With the order turned round the C node is still alive at its turn and gets an undo entry of
    // its own before its ancestor. The repeated third entry then adds nothing.
    ASSERT_TRUE(m_model.DeleteObjects({m_pCNode, m_vBNodes[0], m_pCNode}, true));
    EXPECT_EQ((std::vector<CNode*>{m_vBNodes[1]}), m_pB->GetNodes());
    EXPECT_TRUE(m_pC->GetNodes().empty());
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{m_pCNode, m_vBNodes[0]}), Pushed("object deletion"));
}

TEST_F(TreeModelDeletion, SelectedComputedNodesAreMarkedDeletedHandDrawnOnesRemoved)
{
    CNode* pComputed = m_vBNodes[1];
    CNode* pDrawn = m_vBNodes[0];
    // Owning a record is what makes this node hand-drawn here; the other B node has none and so
    // counts as computed.
    pDrawn->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    Select(pComputed);
    Select(pDrawn);

    m_model.DeleteSelection();
    EXPECT_EQ((std::vector<CNode*>{pComputed}), m_pB->GetNodes());
    // The computed node keeps its place in the generator and below its parent and just carries the
    // deleted flag. The drawn one really goes and takes the C node with it.
    EXPECT_TRUE(pComputed->Flags().IsNodeDeleted());
    // The children are copied into a vector of the expected element type, since vectors of
    // different pointer types do not compare.
    EXPECT_EQ((std::vector<ZelDisplayObject*>{pComputed}),
              std::vector<ZelDisplayObject*>(m_pANode->GetChildren().begin(), m_pANode->GetChildren().end()));
    EXPECT_TRUE(m_pC->GetNodes().empty());
    // Visited deepest and last first: the computed node, then the drawn one
    // with its generator and its parent.
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{pComputed, pDrawn, m_pB, m_pANode}), Pushed("object deletion"));
    // At least one request is enough; the exact number is left open on purpose of the check, as
    // several steps may each ask.
    EXPECT_GE(m_app.RecomputeRequests(), 1);
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
}

TEST_F(TreeModelDeletion, TheRootNodeIsNeverDeleted)
{
    // A model without its root node would save a file that cannot be opened.
    CStartNode* pRoot = m_model.GetRootNode();
    // The root is listed first, so this also shows that skipping it does not stop the rest of the
    // list: the C node still goes.
    ASSERT_TRUE(m_model.DeleteObjects({pRoot, m_pCNode}, true));
    EXPECT_EQ(pRoot, m_model.GetRootNode());
    EXPECT_FALSE(pRoot->IsDeleted());
    EXPECT_EQ(1u, pRoot->GetChildren().size());
    EXPECT_TRUE(m_vBNodes[0]->GetChildren().empty());
}

TEST_F(TreeModelDeletion, TheTreeGeneratorSurvivesDeleteSelection)
{
    m_model.GetTreeGenerator()->SetSelected(true);
    m_pA->SetSelected(true);
    m_model.DeleteSelection();
    // A takes both of its links along, tree to A and A to B. B and C stay as generators with their
    // link, but nothing hangs below the root any more because A's node carried the rest.
    EXPECT_EQ((std::vector<CGenerator*>{m_model.GetTreeGenerator(), m_pB, m_pC}), m_model.GetGenerators());
    EXPECT_EQ((std::vector<CLink*>{m_pBToC}), m_model.GetLinks());
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{m_pTreeToA, m_pAToB, m_pA}), Pushed("object deletion"));
    EXPECT_NE(nullptr, m_model.GetRootNode());
    EXPECT_TRUE(m_model.GetRootNode()->GetChildren().empty());
    // Links leave only with their generators: a selected link stays.
    m_pBToC->SetSelected(true);
    m_model.DeleteSelection();
    EXPECT_EQ(1u, m_model.GetLinks().size());
}

TEST_F(TreeModelDeletion, SelectedForcesAndCollisionObjectsGo)
{
    CForceObject* pKept = CreateForceObject(&m_model);
    CForceObject* pGone = CreateForceObject(&m_model);
    CCollisionObject* pCollision = CreateCollisionObject(&m_model);
    // The selection is set explicitly on all three objects, so the outcome does not depend on
    // whether creating an object selects it.
    pKept->SetSelected(false);
    pGone->SetSelected(true);
    pCollision->SetSelected(true);
    m_app.ClearRecords();

    m_model.DeleteSelection();
    EXPECT_EQ((std::vector<CForceObject*>{pKept}), m_model.GetForces());
    EXPECT_TRUE(m_model.GetCollisionObjects().empty());
    const auto pushed = Pushed("object deletion");
    // The collision object, the force, then every generator and its nodes.
    ASSERT_GE(pushed.size(), 3u);
    EXPECT_EQ(static_cast<ZelPropertyContainer*>(pCollision), pushed[0]);
    EXPECT_EQ(static_cast<ZelPropertyContainer*>(pGone), pushed[1]);
    EXPECT_EQ(static_cast<ZelPropertyContainer*>(m_model.GetTreeGenerator()), pushed[2]);
    // Two deleted objects, four generators (the tree's, A, B and C) and five nodes (the root, one
    // of A, two of B, one of C) make eleven entries.
    EXPECT_EQ(2u + 4u + 5u, pushed.size()) << "4 generators and 5 nodes";
    EXPECT_FALSE(m_model.GetForceRegistry().IsObjectRefreshRequested());
}

TEST_F(TreeModelDeletion, CountNodeEditLossesLooksBelowUnselectedGenerators)
{
    m_vBNodes[0]->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
    m_vBNodes[1]->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
    m_pCNode->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
    m_pANode->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
    // A's only node is both edited and deleted, so it drops out of every count below; the two B
    // nodes and the C node remain as possible losses.
    m_pANode->Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true); // deleted nodes carry nothing to lose

    // The second argument decides whether generators below are counted. A alone gives 0, A with
    // its descendants 2 + 1 = 3, and B alone 2.
    EXPECT_EQ(0u, m_model.GetEditTools().CountNodeEditLosses({m_pA}, false));
    EXPECT_EQ(3u, m_model.GetEditTools().CountNodeEditLosses({m_pA}, true));
    EXPECT_EQ(2u, m_model.GetEditTools().CountNodeEditLosses({m_pB}, false));
    m_pC->SetSelected(true);
    EXPECT_EQ(2u, m_model.GetEditTools().CountNodeEditLosses({m_pA}, true))
        << "a selected descendant is counted by its own entry";
    // Both generators are listed here, so C's node is counted through C's own entry and not a
    // second time below B: 2 + 1 = 3.
    EXPECT_EQ(3u, m_model.GetEditTools().CountNodeEditLosses({m_pB, m_pC}, true));
    // With the application's warning switched off the count is 0, even though the edited nodes are
    // still there.
    m_app.m_bWarn = false;
    EXPECT_EQ(0u, m_model.GetEditTools().CountNodeEditLosses({m_pB}, true));
}

// --- the object manager's subtree deletion -------------------------------------------------

TEST_F(TreeModelDeletion, DeleteSubtreeRemovesTheNodeAndEverythingBelow)
{
    // Each pass builds a subtree of six nodes, one of B, three of C below it and two more below
    // the middle one. The checks require the lists to be back at the fixture's state, so the
    // second pass starts from the same tree.
    for (bool bDetachChildren : {true, false})
    {
        SCOPED_TRACE(bDetachChildren);
        CNode* pNode = AddNodes(m_pB, m_pANode, 1)[0];
        const std::vector<CNode*> below = AddNodes(m_pC, pNode, 3);
        AddNodes(m_pC, below[1], 2);
        DeleteSubtree(pNode, true, bDetachChildren, false);
        EXPECT_EQ(m_vBNodes, m_pB->GetNodes());
        EXPECT_EQ((std::vector<CNode*>{m_pCNode}), m_pC->GetNodes());
        EXPECT_EQ(2u, m_pANode->GetChildren().size());
    }
}

TEST_F(TreeModelDeletion, ANodeLeftInItsListsIsForTheCallerToRemove)
{
    CNode* pNode = m_vBNodes[0];
    // The false second argument leaves the node's own address in its generator's list. Its
    // descendants are still taken out of C, and the parent's entry is erased as well.
    DeleteSubtree(pNode, false, true, false);
    // Only the address is left; the generator drops it without reading it.
    EXPECT_TRUE(Has(m_pB->GetNodes(), pNode));
    EXPECT_TRUE(m_pC->GetNodes().empty());
    EXPECT_EQ(1u, m_pANode->GetChildren().size());
    m_pB->RemoveNode(pNode);
    EXPECT_EQ((std::vector<CNode*>{m_vBNodes[1]}), m_pB->GetNodes());
}

TEST_F(TreeModelDeletion, DeletingManySubtreesKeepsTheOrderOfTheRest)
{
    // Forty B nodes, each with C nodes added round by round (so C's list
    // interleaves the B subtrees) and one more C level below the first.
    std::vector<CNode*> bNodes = m_vBNodes;
    // cBelow[i] collects all C nodes in the subtree of bNodes[i], while cNodes repeats C's list in
    // the order of creation. Both start with the node the fixture made.
    std::vector<std::vector<CNode*>> cBelow(bNodes.size());
    cBelow[0] = {m_pCNode};
    for (CNode* pNode : AddNodes(m_pB, m_pANode, 40))
    {
        bNodes.push_back(pNode);
        cBelow.emplace_back();
    }
    std::vector<CNode*> cNodes = m_pC->GetNodes();
    for (int nRound = 0; nRound < 2; ++nRound)
    {
        // The test comes before the decrement, so the unsigned index runs from 41 down to 0
        // without wrapping. Going backwards makes C's order differ from B's.
        for (size_t i = bNodes.size(); i-- > 0;)
        {
            CNode* pNode = AddNodes(m_pC, bNodes[i], 1)[0];
            cBelow[i].push_back(pNode);
            cNodes.push_back(pNode);
        }
    }
    for (size_t i = 0; i < bNodes.size(); ++i)
    {
        // The extra node hangs below the last one added to the subtree. That makes three C nodes
        // for each B node, and four for the first.
        CNode* pNode = AddNodes(m_pC, cBelow[i].back(), 1)[0];
        cBelow[i].push_back(pNode);
        cNodes.push_back(pNode);
    }

    // Every third subtree goes, detached or not; the rest keep their order.
    std::vector<CNode*> bLeft;
    std::vector<CNode*> gone;
    for (size_t i = 0; i < bNodes.size(); ++i)
    {
        // Positions 1, 4, 7 and so on up to 40 go, which is 14 of the 42 subtrees and leaves 28.
        // As these positions alternate between odd and even, both ways of detaching children get
        // their turn.
        if (i % 3 != 1)
        {
            bLeft.push_back(bNodes[i]);
            continue;
        }
        // The addresses are noted before the subtree is destroyed; later they are compared but not
        // followed.
        gone.insert(gone.end(), cBelow[i].begin(), cBelow[i].end());
        DeleteSubtree(bNodes[i], true, i % 2 == 0, false);
    }
    std::vector<CNode*> cLeft;
    // Filtering the creation order gives the exact order expected of C's list. With 127 nodes made
    // and 14 times 3 gone, 85 are left.
    for (CNode* pNode : cNodes)
    {
        if (std::find(gone.begin(), gone.end(), pNode) == gone.end())
            cLeft.push_back(pNode);
    }
    EXPECT_EQ(bLeft, m_pB->GetNodes());
    EXPECT_EQ(bLeft, m_pB->GetVisibleNodes());
    EXPECT_EQ(cLeft, m_pC->GetNodes());
    EXPECT_EQ(cLeft, m_pC->GetVisibleNodes());
    // The counts are checked beside the lists, so a count that drifts from its list during many
    // removals is noticed.
    EXPECT_EQ(bLeft.size(), m_pB->GetNodeList().GetNodeCount());
    EXPECT_EQ(cLeft.size(), m_pC->GetNodeList().GetNodeCount());
    EXPECT_EQ(cLeft.size(), m_pC->GetNodeList().GetVisibleNodeCount());
    EXPECT_EQ(bLeft.size(), m_pANode->GetChildren().size());
}

TEST_F(TreeModelDeletion, EmptyingAGeneratorDeletesItsNodesBelowItsOwnNodesOnce)
{
    for (bool bDiscard : {true, false})
    {
        SCOPED_TRACE(bDiscard);
        // B linked below itself: a B node below the second one, and one
        // listed before the B node it hangs below.
        AddNodes(m_pB, m_vBNodes[1], 1);
        // Built by hand instead of with AddNodes, so that the node enters B's list before its
        // future parent exists. Emptying the list then meets the descendant first and must not
        // delete it again through the parent.
        CNode* pInner = m_pB->CreateNode();
        pInner->m_pGenerator = m_pB;
        m_pB->AddNode(pInner);
        CNode* pOuter = AddNodes(m_pB, m_pANode, 1)[0];
        pOuter->AddChild(pInner, true);
        AddNodes(m_pC, pInner, 2);
        if (bDiscard)
            m_pB->GetNodeList().DiscardNodes();
        else
            m_pB->GetNodeList().DeleteNodes();
        EXPECT_TRUE(m_pB->GetNodes().empty());
        EXPECT_EQ(0u, m_pB->GetNodeList().GetNodeCount());
        EXPECT_TRUE(m_pC->GetNodes().empty());
        EXPECT_EQ(0u, m_pC->GetNodeList().GetVisibleNodeCount());
        EXPECT_TRUE(m_pANode->GetChildren().empty());
        // The old pointers dangle after the emptying, so the second pass gets two fresh B nodes to
        // build on.
        m_vBNodes = AddNodes(m_pB, m_pANode, 2);
    }
}

TEST_F(TreeModelDeletion, ACallerThatDetachesErasesTheParentsEntryItself)
{
    CNode* pNode = m_vBNodes[0];
    // The last argument leaves the parent's child entry in place, so the count is still two after
    // the node is destroyed. The caller then erases the entry by address, which brings it down to
    // one.
    DeleteSubtree(pNode, true, true, true);
    EXPECT_EQ(2u, m_pANode->GetChildren().size());
    m_pANode->RemoveChild(pNode, false);
    EXPECT_EQ(1u, m_pANode->GetChildren().size());
    EXPECT_EQ((std::vector<CNode*>{m_vBNodes[1]}), m_pB->GetNodes());
}

TEST_F(TreeModelDeletion, ASelectedNodeTellsThePropertyBarAndTheView)
{
    CNode* pNode = m_vBNodes[1];
    Select(pNode);
    DeleteSubtree(pNode, true, true, false);
    // Exactly one refresh is expected for the subtree, and the assertion also guards the indexed
    // reads that follow.
    ASSERT_EQ(1u, m_app.PropertyBarRefreshes().size());
    EXPECT_TRUE(m_app.PropertyBarRefreshes()[0].m_bRebuild);
    EXPECT_FALSE(m_app.PropertyBarRefreshes()[0].m_bNow);
    EXPECT_EQ((std::vector<ZelBase*>{pNode}), m_view.m_vGone);
}

TEST_F(TreeModelDeletion, TheModelsNodeDeletionLeavesNothingForTheCallerToTrip)
{
    // The node base deletes a surplus child, then unlinks it itself.
    CNode* pNode = m_vBNodes[0];
    m_model.DeleteNode(pNode);
    // DeleteNode has already erased the parent's entry, so this call gets an address that is no
    // longer listed. It must do nothing, and the other B node stays as the one child.
    m_pANode->RemoveChild(pNode, true);
    EXPECT_EQ((std::vector<CNode*>{m_vBNodes[1]}), m_pB->GetNodes());
    EXPECT_TRUE(m_pC->GetNodes().empty());
    EXPECT_EQ(1u, m_pANode->GetChildren().size());
}

} // namespace
