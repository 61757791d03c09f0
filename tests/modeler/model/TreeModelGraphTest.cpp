/*
 * Exercises the graph queries of the tree model: children, parents, descendants, ancestors and
 * links of a generator, all over one small graph that the fixture builds. A test starts from that
 * graph, adds edges where it needs another shape, and compares the returned vector with an exact
 * expected list. The walks are checked for their order, for naming a generator once where paths
 * meet, for ending on cycles and for not growing with the number of paths. The last tests look at
 * link targets and at the order in which selected nodes are collected.
 */
#include "ModelTestFixture.h"

#include "generation/CLink.h"
#include "nodes/start/StartNode.h"

#include <algorithm>
#include <string>

namespace
{

// Tree -> A, A -> B, A -> C, C -> D; E stands alone.
class TreeModelGraph : public ModelTest
{
protected:
    void SetUp() override
    {
        m_pTree = m_model.GetTreeGenerator();
        m_pA = MakeGenerator("A");
        m_pB = MakeGenerator("B");
        m_pC = MakeGenerator("C");
        m_pD = MakeGenerator("D");
        m_pE = MakeGenerator("E");
        // The order of these calls matters: A->B is made before A->C, and the expected lists below
        // name B ahead of C.
        CreateLink(&m_model, m_pTree, m_pA);
        CreateLink(&m_model, m_pA, m_pB);
        CreateLink(&m_model, m_pA, m_pC);
        CreateLink(&m_model, m_pC, m_pD);
    }

    // A raw extra edge, as a file or a declined replacement could leave.
    CLink* AddRawLink(CGenerator* pSource, CGenerator* pTarget)
    {
        auto* pLink = new CLink(&m_model);
        pLink->SetSource(pSource);
        pLink->SetTarget(pTarget);
        // Both ends are set before the link is appended. The model takes over the pointer; nothing
        // here deletes it.
        m_model.AppendLink(pLink);
        return pLink;
    }

    using Generators = std::vector<CGenerator*>;
    CGenerator* m_pTree = nullptr;
    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    CGenerator* m_pC = nullptr;
    CGenerator* m_pD = nullptr;
    CGenerator* m_pE = nullptr;
};

TEST_F(TreeModelGraph, QueriesFollowTheLinksInOrder)
{
    Generators result;
    m_model.GetGraph().GetChildGenerators(m_pA, result);
    EXPECT_EQ((Generators{m_pB, m_pC}), result);
    result.clear();
    m_model.GetParentGenerators(m_pD, result);
    EXPECT_EQ((Generators{m_pC}), result);
    result.clear();
    m_model.GetDescendantGenerators(m_pTree, result);
    EXPECT_EQ((Generators{m_pA, m_pB, m_pC, m_pD}), result);
    result.clear();
    // Nearest first: D's parent C, then A, then the tree generator.
    m_model.GetGraph().GetAncestorGenerators(m_pD, result);
    EXPECT_EQ((Generators{m_pC, m_pA, m_pTree}), result);

    // The queries append and never clear.
    result = {m_pE};
    m_model.GetGraph().GetChildGenerators(m_pC, result);
    EXPECT_EQ((Generators{m_pE, m_pD}), result);

    // Both queries write into the same vector without a clear between them. E has no links at all
    // and the tree generator has none coming in, so neither may add anything.
    result.clear();
    m_model.GetDescendantGenerators(m_pE, result);
    m_model.GetGraph().GetAncestorGenerators(m_pTree, result);
    EXPECT_TRUE(result.empty());

    std::vector<CLink*> links;
    m_model.GetGraph().GetLinksFrom(m_pA, links);
    ASSERT_EQ(2u, links.size());
    // The links were never given a name here; it reads as source, arrow, target.
    EXPECT_STREQ("A->B", links[0]->GetName());
    EXPECT_STREQ("A->C", links[1]->GetName());
    links.clear();
    m_model.GetGraph().GetLinksTo(m_pC, links);
    ASSERT_EQ(1u, links.size());
    EXPECT_STREQ("A->C", links[0]->GetName());

    EXPECT_TRUE(m_model.HasIncomingLink(m_pD));
    EXPECT_FALSE(m_model.HasIncomingLink(m_pTree));
    EXPECT_FALSE(m_model.HasIncomingLink(m_pE));
}

TEST_F(TreeModelGraph, ChildrenComeBeforeGrandchildren)
{
    // E hangs below B, so A's subtree has two branches of equal depth. A walk that finished B
    // before naming C would give B, E, C, D instead.
    CreateLink(&m_model, m_pB, m_pE);
    Generators result;
    m_model.GetDescendantGenerators(m_pA, result);
    // A's children first, then B's subtree, then C's.
    EXPECT_EQ((Generators{m_pB, m_pC, m_pE, m_pD}), result);
}

TEST_F(TreeModelGraph, MeetingPathsListEachGeneratorOnceAndCyclesEnd)
{
    // D reached through C and through B: listed once, where first reached.
    AddRawLink(m_pB, m_pD);
    Generators result;
    m_model.GetDescendantGenerators(m_pA, result);
    EXPECT_EQ((Generators{m_pB, m_pC, m_pD}), result);
    result.clear();
    // C->D is older than the extra B->D, so C is listed before B. A is a parent of both and still
    // appears once.
    m_model.GetGraph().GetAncestorGenerators(m_pD, result);
    EXPECT_EQ((Generators{m_pC, m_pB, m_pA, m_pTree}), result);

    // A cycle D -> A ends, and leads back to the start once.
    AddRawLink(m_pD, m_pA);
    result.clear();
    m_model.GetDescendantGenerators(m_pA, result);
    // The start is not counted as seen when the walk begins, which is why A itself closes the list
    // once D leads back to it.
    EXPECT_EQ((Generators{m_pB, m_pC, m_pD, m_pA}), result);
    result.clear();
    m_model.GetGraph().GetAncestorGenerators(m_pA, result);
    // A now has two parents, the tree generator by the older link and D by the new one. D then
    // brings in C and B, and those lead back to A.
    EXPECT_EQ((Generators{m_pTree, m_pD, m_pC, m_pB, m_pA}), result);
}

TEST_F(TreeModelGraph, ChainedDiamondsAreWalkedOncePerGenerator)
{
    // E -> (L, R) -> M, then M -> (L, R) -> M' and so on: 2^12 paths lead
    // from E to the last M, which a walk of every path would list that often.
    const int kDiamonds = 12;
    // Collects every generator of the ladder, E included: 1 + 12 x 3 = 37 entries.
    Generators chain{m_pE};
    CGenerator* pTop = m_pE;
    for (int i = 0; i < kDiamonds; ++i)
    {
        CGenerator* pLeft = MakeGenerator(("L" + std::to_string(i)).c_str());
        CGenerator* pRight = MakeGenerator(("R" + std::to_string(i)).c_str());
        CGenerator* pMeet = MakeGenerator(("M" + std::to_string(i)).c_str());
        AddRawLink(pTop, pLeft);
        AddRawLink(pTop, pRight);
        AddRawLink(pLeft, pMeet);
        AddRawLink(pRight, pMeet);
        chain.insert(chain.end(), {pLeft, pRight, pMeet});
        // The meeting point becomes the top of the next diamond, so after the loop pTop is the
        // last M.
        pTop = pMeet;
    }
    struct Case
    {
        const char* m_strQuery;
        CGenerator* m_pStart;
        bool m_bDownward;
    };
    for (const Case& c : {Case{"descendants of the top", m_pE, true}, Case{"ancestors of the bottom", pTop, false}})
    {
        SCOPED_TRACE(c.m_strQuery);
        Generators result;
        if (c.m_bDownward)
            m_model.GetDescendantGenerators(c.m_pStart, result);
        else
            m_model.GetGraph().GetAncestorGenerators(c.m_pStart, result);
        // 37 entries without the start make 36. The start is missing because this graph has no
        // cycle leading back to it.
        ASSERT_EQ(result.size(), chain.size() - 1);
        Generators expected(chain.begin(), chain.end());
        // E is the first entry of the chain and the last M its final one, so the search finds
        // either start and the erase gets a valid position.
        expected.erase(std::find(expected.begin(), expected.end(), c.m_pStart));
        Generators sorted = result;
        // Only membership is compared here, so both sides are sorted by address. Sorting keeps
        // duplicates, and a generator listed twice would still show.
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }
}

TEST_F(TreeModelGraph, TreeGeneratorIsFoundByItsTemplateKind)
{
    EXPECT_EQ(m_pTree, m_model.GetTreeGenerator());
    std::vector<CNodeGenerator*> targets;
    m_model.GetLinkTargetsFrom(m_pA, targets);
    EXPECT_EQ((std::vector<CNodeGenerator*>{m_pB, m_pC}), targets);
}

TEST_F(TreeModelGraph, CollectSelectedNodesVisitsParentsBeforeChildren)
{
    const std::vector<CNode*> trunks = AddNodes(m_pA, m_model.GetRootNode(), 2);
    const std::vector<CNode*> branches = AddNodes(m_pB, trunks[0], 2);
    // Plain selection bits: a node's own SetSelected would select its
    // generator outside node editing.
    trunks[0]->ZelDisplayObject::SetSelected(true);
    branches[1]->ZelDisplayObject::SetSelected(true);
    trunks[1]->ZelDisplayObject::SetSelected(true);

    std::vector<ZelDisplayObject*> selected;
    m_model.GetEditTools().CollectSelectedNodes(&m_model, selected);
    // trunks[0] is followed by its own branch before trunks[1] comes, where a walk level by level
    // would put both trunks first. The unselected branches[0] is left out.
    EXPECT_EQ((std::vector<ZelDisplayObject*>{trunks[0], branches[1], trunks[1]}), selected);
    EXPECT_FALSE(m_model.GetEditTools().SelectionHasCage());
    EXPECT_FALSE(m_model.GetEditTools().SelectionHasSubDiv());
}

} // namespace
