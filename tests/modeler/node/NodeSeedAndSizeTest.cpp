#include "RecordingSysApp.h"
#include "StandInGenerator.h"
#include "StandInNode.h"
#include "StandInTreeModel.h"
#include "ZelProperty.h"
#include "node/NodeEditRecord.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace
{

class NodeSeedAndSize : public ::testing::Test
{
protected:
    // A chain of nodes, each the only child of the one before; chain[0] is
    // the deepest node (the one asked), the last one the root.
    std::vector<CNode*> MakeChain(size_t nLength, const std::vector<uint32_t>& seedIds)
    {
        std::vector<CNode*> chain(nLength);
        CNode* pParent = nullptr;
        for (size_t i = nLength; i-- > 0;)
        {
            CNode* pNode = m_model.Adopt(std::make_unique<StandInNode>());
            pNode->m_uiSeedId = seedIds[i];
            if (pParent != nullptr)
                pNode->SetParent(pParent, true);
            chain[i] = pNode;
            pParent = pNode;
        }
        return chain;
    }

    RecordingSysApp m_app;
    StandInTreeModel m_model;
};

TEST_F(NodeSeedAndSize, PathSeedWeightsDivideByThreeDownToOne)
{
    // With every seed id 0 each level adds its weight once; the difference
    // between chains of n and n-1 levels is the weight of the topmost level.
    const uint32_t expected[] = {100000, 33333, 11111, 3703, 1234, 411, 137, 45, 15, 5, 1, 1, 1};
    uint32_t uiPrevious = 0;
    for (size_t nLevels = 1; nLevels <= std::size(expected); ++nLevels)
    {
        std::vector<CNode*> chain = MakeChain(nLevels, std::vector<uint32_t>(nLevels, 0));
        const uint32_t uiSeed = chain[0]->GetPathSeed();
        EXPECT_EQ(uiSeed - uiPrevious, expected[nLevels - 1]) << "level " << nLevels;
        uiPrevious = uiSeed;
    }
}

TEST_F(NodeSeedAndSize, PathSeedCountsSeedIdsAndStopsAtTheFirstNonNode)
{
    // A root-level node: 100000 x (seed id + 1), whatever display object
    // holds it.
    StandInGenerator* pHolder = m_model.AddGenerator("Holder", 0);
    CNode* pRoot = m_model.Adopt(std::make_unique<StandInNode>());
    pRoot->m_uiSeedId = 4;
    pRoot->SetParent(pHolder, true);
    EXPECT_EQ(pRoot->GetPathSeed(), 500000u);

    std::vector<CNode*> chain = MakeChain(3, {2, 1, 6});
    EXPECT_EQ(chain[0]->GetPathSeed(), 3u * 100000u + 2u * 33333u + 7u * 11111u);
}

TEST_F(NodeSeedAndSize, PathSeedWrapsIn32Bits)
{
    std::vector<CNode*> chain = MakeChain(1, {50000});
    EXPECT_EQ(chain[0]->GetPathSeed(), static_cast<uint32_t>(50001ull * 100000ull));
}

TEST_F(NodeSeedAndSize, NodeSeedTakesTheNextGlobalDrawTimes1024)
{
    RandomStream expected = g_rsGlobal;
    StandInNode first;
    StandInNode second;
    EXPECT_EQ(first.m_iNodeSeed, static_cast<int32_t>(expected.Next() * 1024.0f));
    EXPECT_EQ(second.m_iNodeSeed, static_cast<int32_t>(expected.Next() * 1024.0f));
    EXPECT_EQ(g_rsGlobal.GetIndex(), expected.GetIndex());
}

TEST_F(NodeSeedAndSize, SizeScalarAddsTheSizeEditToTheLocalScalar)
{
    StandInNode node;
    node.SetLocalSizeScalar(1.0f);
    node.SetInheritedSizeScalar(2.0f);
    EXPECT_FLOAT_EQ(node.GetSizeScalar(), 2.0f); // no edit properties: the edit is ignored

    node.Edits().CreateCommonEditProperties()->m_pSize->SetFloat(0.5);
    EXPECT_FLOAT_EQ(node.GetSizeScalar(), 3.0f);

    node.SetSink(0.25f);
    node.Edits().GetNodeEdits()->m_pSink->SetFloat(0.75);
    EXPECT_FLOAT_EQ(node.GetScaledSink(), 3.0f);
}

TEST_F(NodeSeedAndSize, SizeChangesReachEveryDescendantOnce)
{
    std::vector<CNode*> chain = MakeChain(3, {0, 0, 0});
    CNode* pRoot = chain[2];
    CNode* pLeaf = chain[0];
    for (CNode* pNode : chain)
        pNode->Flags().SetStateFlag(0xFF, false);

    pRoot->SetLocalSizeScalar(2.0f);
    EXPECT_FLOAT_EQ(chain[1]->GetSizeScalar(), 2.0f);
    EXPECT_FLOAT_EQ(pLeaf->GetSizeScalar(), 2.0f);
    EXPECT_TRUE(pLeaf->Flags().IsSkeletonDirty());

    // The same inherited value again neither marks nor propagates.
    for (CNode* pNode : chain)
        pNode->Flags().SetStateFlag(0xFF, false);
    chain[1]->SetInheritedSizeScalar(2.0f);
    EXPECT_FALSE(chain[1]->Flags().IsSkeletonDirty());
    EXPECT_FALSE(pLeaf->Flags().IsSkeletonDirty());

    chain[1]->SetLocalSizeScalar(0.5f);
    EXPECT_FLOAT_EQ(pLeaf->GetSizeScalar(), 1.0f);
}

} // namespace
