// The unwrapped coordinates a subdivision branch gathers for the lightmap.

#include "SubDivTestTree.h"

#include "node/LightmapLayout.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// A branch on a cage whose refined unit square (four quads, 24 indices)
// is its branch skin.
class SubDivLightmapUvs : public SubDivTestTree
{
protected:
    // One square patch goes onto the branch, the branch is registered with its cage, and only then
    // does the cage subdivide, since the refinement works from the registered branches. At level 1
    // the square becomes four quads of two triangles each, so 4 * 2 * 3 = 24 indices.
    void SetUp() override
    {
        SubDivTestTree::SetUp();
        m_pCage = AddCage();
        m_pCage->SetRecordValue(CCageNode::kSubdivisionLevel, ZelVariant::FromInt(1), nullptr);
        m_pBranch = AddBranch(m_pCage);
        SkinPatch patch;
        patch.m_bActive = 1;
        patch.m_bBody = 1;
        const float afSquare[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (int k = 0; k < 4; ++k)
        {
            for (int i = 0; i < 3; ++i)
                patch.m_aCorners[k].m_afPosition[i] = afSquare[k][i];
            patch.m_aCorners[k].m_fRelaxWeight = 1.0f;
            patch.m_aCorners[k].m_fBlendWeight = 1.0f;
        }
        m_pBranch->m_vecPatches.push_back(patch);
        m_pCage->RegisterBranch(m_pBranch);
        m_pCage->Subdivide(false);
        // Nothing here computes positions, so the flag is set by hand on the branch and on both
        // nodes above it. Without it on the branch nothing is gathered, as the second test shows.
        for (CNode* pNode : {static_cast<CNode*>(m_model.GetRootNode()), static_cast<CNode*>(m_pCage),
                             static_cast<CNode*>(m_pBranch)})
            pNode->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    }

    CCageNode* m_pCage = nullptr;
    CSubDivNode* m_pBranch = nullptr;
    LightmapLayout m_layout;
};

TEST_F(SubDivLightmapUvs, OnePairAndOneOwnerPerIndexAtLevelZeroOnly)
{
    // The table below counts on this index total, so a wrong skin stops the test here.
    ASSERT_EQ(24u, m_pBranch->m_sBranchSkin.GetIndexCount());
    struct Case
    {
        const char* pName;
        int nLod, nFlag;
        bool bSelected;
        size_t nPairs;
    };
    const Case cases[] = {
        {"level 0", 0, 0, false, 24},
        {"another level", 1, 0, false, 0},
        {"selection asked, not selected", 0, 1, false, 0},
        {"selection asked, selected", 0, 1, true, 24},
    };
    const CNode* pOther = m_pCage;
    for (const Case& c : cases)
    {
        m_pBranch->SetSelected(c.bSelected);
        std::vector<float> coordinates;
        std::vector<const CNode*> owners(1, pOther);
        std::vector<float> positions;
        SubDivLightmapPass(*m_pBranch)
            .GatherOwnUnwrappedUvs(c.nLod, c.nFlag, m_layout, coordinates, &owners, &positions);
        EXPECT_EQ(2 * c.nPairs, coordinates.size()) << c.pName;
        EXPECT_EQ(3 * c.nPairs, positions.size()) << c.pName;
        // The owner list grows to the number of pairs, and the entry already there counts towards
        // it: with 24 pairs it ends at 24 rather than 25, with none it keeps its 1.
        ASSERT_EQ(std::max<size_t>(c.nPairs, 1), owners.size()) << c.pName;
        EXPECT_EQ(pOther, owners[0]) << c.pName << ": entries already there stay";
        if (c.nPairs > 1)
        {
            EXPECT_EQ(m_pBranch, owners.back()) << c.pName;
        }
    }
}

TEST_F(SubDivLightmapUvs, AnInactiveBranchGathersNothing)
{
    // Only the branch loses the flag. The root and the cage keep theirs, so the branch's own state
    // decides.
    m_pBranch->Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
    std::vector<float> coordinates;
    SubDivLightmapPass(*m_pBranch).GatherOwnUnwrappedUvs(0, 0, m_layout, coordinates, nullptr, nullptr);
    EXPECT_TRUE(coordinates.empty());
}
} // namespace
