/*
 * Builds small generator graphs in a test model and checks what creating, replacing and deleting
 * links does to link names, nodes, undo records and pending work. The replacement tests share one
 * starting graph, Tree -> A -> B plus an unlinked C, and act on it through CreateLink or a
 * deletion. They then read the results back from the model's link list, the generators' node lists
 * and the calls recorded by the test app. Because those records build up, the setup wipes them
 * before a test body starts.
 */
#include "ModelTestFixture.h"

#include "generation/CLink.h"

namespace
{

TEST(Link, NameFollowsItsEnds)
{
    struct Case
    {
        const char* m_pSource; // null: no source
        const char* m_pTarget; // null: no target
        const char* m_pExpected;
    };
    // The arrow belongs to the source: without a source the name is the bare target name, while
    // without a target the arrow stays, as in "Trunk->".
    const Case cases[] = {
        {"Trunk", "Branches", "Trunk->Branches"},
        {nullptr, "Branches", "Branches"},
        {"Trunk", nullptr, "Trunk->"},
    };
    ModelTestApp app;
    CTreeModel model;
    for (const Case& c : cases)
    {
        // A fresh link for each case, so that an end set by the case before cannot show up where
        // this one expects null.
        CLink link(&model);
        CGenerator* pSource = nullptr;
        CGenerator* pTarget = nullptr;
        if (c.m_pSource != nullptr)
        {
            pSource = CreateGenerator(&model, model.GetNodeTemplates().Get(1));
            pSource->SetName(c.m_pSource);
        }
        if (c.m_pTarget != nullptr)
        {
            pTarget = CreateGenerator(&model, model.GetNodeTemplates().Get(1));
            pTarget->SetName(c.m_pTarget);
        }
        link.SetSource(pSource);
        link.SetTarget(pTarget);
        EXPECT_STREQ(c.m_pExpected, link.GetName());
        EXPECT_EQ(pSource, link.GetSource());
        EXPECT_EQ(pTarget, link.GetTarget());
    }
    CLink link(&model);
    // The type name and class id are compared with literals, so a change to either one fails here.
    EXPECT_STREQ("Link", link.GetTypeName());
    EXPECT_EQ((ZelGuid{{0x91F591DEu, 0x4C570154u, 0x59C83887u, 0x4F901991u}}), link.GetClassId());
    EXPECT_EQ(nullptr, link.GetSource());
    EXPECT_EQ(nullptr, link.GetTarget());
}

// Tree -> A -> B, with nodes: one A node on the root, two B nodes on it.
class LinkReplacement : public ModelTest
{
protected:
    void SetUp() override
    {
        m_pA = MakeGenerator("A");
        m_pB = MakeGenerator("B");
        m_pC = MakeGenerator("C");
        CreateLink(&m_model, m_model.GetTreeGenerator(), m_pA);
        m_pAToB = CreateLink(&m_model, m_pA, m_pB);
        m_pANode = AddNodes(m_pA, m_model.GetRootNode(), 1)[0];
        m_vBNodes = AddNodes(m_pB, m_pANode, 2);
        // This has to come after the graph is built. Creating links records undo steps and can
        // request a compute and a leaf pass, so wiping all three here means that whatever a test
        // finds later was caused by its own call.
        m_app.ClearRecords();
        m_model.GetCompute().ClearComputeRequest();
        m_model.GetRootSettings().SetLeafPassPending(false);
    }

    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    // Gets no link in the setup, so a test can use it as a new source for B.
    CGenerator* m_pC = nullptr;
    CLink* m_pAToB = nullptr;
    CNode* m_pANode = nullptr;
    std::vector<CNode*> m_vBNodes;
};

TEST_F(LinkReplacement, NewLinkIntoATargetReplacesTheOldOne)
{
    CLink* pCToB = CreateLink(&m_model, m_pC, m_pB);
    ASSERT_NE(nullptr, pCToB);
    EXPECT_STREQ("C->B", pCToB->GetName());

    const auto pushes = m_app.UndoPushes();
    ASSERT_FALSE(pushes.empty());
    // The old link is compared by address alone, since it has left the model by now. Its record
    // comes first, ahead of whatever else the replacement pushes.
    EXPECT_EQ(static_cast<ZelPropertyContainer*>(m_pAToB), pushes[0].m_pObject);
    EXPECT_EQ("link creation", pushes[0].m_strDescription);

    // Two links before and two after: Tree->A keeps its place, A->B is gone and C->B is appended
    // at the end.
    ASSERT_EQ(2u, m_model.GetLinks().size());
    EXPECT_STREQ("Tree->A", m_model.GetLinks()[0]->GetName());
    EXPECT_EQ(pCToB, m_model.GetLinks().back());
    EXPECT_TRUE(m_pB->GetNodes().empty()) << "the old link took B's nodes with it";
    EXPECT_TRUE(m_pANode->GetChildren().empty());
    EXPECT_TRUE(m_app.m_vConfirmations.empty()) << "no node edits, no question";
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(m_model.GetRootSettings().IsLeafPassPending());
}

TEST_F(LinkReplacement, DecliningTheLossOfNodeEditsChangesNothing)
{
    // One edited node out of B's two is enough to raise the question, and m_bConfirm = false
    // answers it with no.
    m_vBNodes[1]->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
    m_app.m_bConfirm = false;
    // A copy rather than a reference, so the later comparison also notices a change of order.
    const std::vector<CLink*> linksBefore = m_model.GetLinks();

    EXPECT_EQ(nullptr, CreateLink(&m_model, m_pC, m_pB));
    EXPECT_EQ((std::vector<unsigned>{1}), m_app.m_vConfirmations);
    EXPECT_EQ(linksBefore, m_model.GetLinks());
    EXPECT_EQ(m_vBNodes, m_pB->GetNodes());
    EXPECT_EQ(2u, m_pANode->GetChildren().size());
    EXPECT_TRUE(Pushed("object deletion").empty());

    // The same answer straight from the deletion.
    EXPECT_FALSE(m_model.DeleteObjects({m_pAToB}, true));
    EXPECT_EQ(linksBefore, m_model.GetLinks());
    EXPECT_EQ(m_vBNodes, m_pB->GetNodes());
    EXPECT_TRUE(Pushed("object deletion").empty());
    // The setup cleared this flag, so it also shows that neither refused attempt got as far as
    // asking for a leaf pass.
    EXPECT_FALSE(m_model.GetRootSettings().IsLeafPassPending());
}

TEST_F(LinkReplacement, EditsAreLostWithoutAQuestionWhenTheUserOptedOut)
{
    m_vBNodes[0]->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
    // If a question were asked it would be declined and CreateLink would return null. A link
    // coming back therefore proves that switching the warning off skips the question.
    m_app.m_bConfirm = false;
    m_app.m_bWarn = false;
    EXPECT_NE(nullptr, CreateLink(&m_model, m_pC, m_pB));
    EXPECT_TRUE(m_app.m_vConfirmations.empty());
    EXPECT_TRUE(m_pB->GetNodes().empty());
}

TEST_F(LinkReplacement, LinksWithoutAnEnd)
{
    // Without target: appended, no other link touched.
    CLink* pNoTarget = CreateLink(&m_model, m_pC, nullptr);
    ASSERT_NE(nullptr, pNoTarget);
    EXPECT_STREQ("C->", pNoTarget->GetName());
    // Tree->A, A->B and the new "C->". With no target there is no older link to replace, so B
    // keeps both nodes.
    EXPECT_EQ(3u, m_model.GetLinks().size());
    EXPECT_EQ(2u, m_pB->GetNodes().size());

    // Without source: still replaces the target's link.
    CLink* pNoSource = CreateLink(&m_model, nullptr, m_pB);
    ASSERT_NE(nullptr, pNoSource);
    EXPECT_STREQ("B", pNoSource->GetName());
    std::vector<CLink*> into;
    m_model.GetGraph().GetLinksTo(m_pB, into);
    // A->B was the link into B until now. The link without a source pushed it out just as a
    // complete one would, and B's nodes went too.
    EXPECT_EQ((std::vector<CLink*>{pNoSource}), into);
    EXPECT_TRUE(m_pB->GetNodes().empty());
}

TEST_F(LinkReplacement, DeletingALinkDeletesItsTargetsNodes)
{
    // C's nodes hang below B's first node, so they go with their parent although the link being
    // deleted is A->B and not B->C.
    std::vector<CNode*> cNodes = AddNodes(m_pC, m_vBNodes[0], 2);
    CreateLink(&m_model, m_pB, m_pC);
    // B's nodes and, below them, C's.
    m_pAToB->Delete();
    EXPECT_TRUE(m_pB->GetNodes().empty());
    EXPECT_TRUE(m_pC->GetNodes().empty());
    EXPECT_TRUE(m_pANode->GetChildren().empty());
    EXPECT_EQ(1u, m_pA->GetNodes().size());
}

TEST_F(LinkReplacement, AHandDrawnTargetBecomesItsSourcesOnlyOne)
{
    CGenerator* pT1 = MakeGenerator("T1");
    CGenerator* pT2 = MakeGenerator("T2");
    // The flags are set before linking because CreateLink is what hands the target role to a
    // hand-drawn generator.
    pT1->SetHandDrawnFlag(true);
    pT2->SetHandDrawnFlag(true);
    CreateLink(&m_model, m_pA, pT1);
    EXPECT_TRUE(pT1->GetLinkRoles().IsHandDrawnTarget());
    CreateLink(&m_model, m_pA, pT2);
    EXPECT_TRUE(pT2->GetLinkRoles().IsHandDrawnTarget());
    EXPECT_FALSE(pT1->GetLinkRoles().IsHandDrawnTarget());

    // The model's own switch does the same and asks the editor to redraw.
    m_app.ClearRecords();
    // Drops the redraw requests made while linking, so the count of 1 below belongs to the switch.
    m_model.GetEditTools().SetHandDrawnTarget(pT1);
    EXPECT_TRUE(pT1->GetLinkRoles().IsHandDrawnTarget());
    EXPECT_FALSE(pT2->GetLinkRoles().IsHandDrawnTarget());
    EXPECT_EQ(1, m_app.EditorRedrawRequests());
    // A generator that is not hand drawn is left as it is.
    m_model.GetEditTools().SetHandDrawnTarget(m_pB);
    // The refused call must not clear the role on its way either: T1 still holds it afterwards.
    EXPECT_FALSE(m_pB->GetLinkRoles().IsHandDrawnTarget());
    EXPECT_TRUE(pT1->GetLinkRoles().IsHandDrawnTarget());
}

} // namespace
