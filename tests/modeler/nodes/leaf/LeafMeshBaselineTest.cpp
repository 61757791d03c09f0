// A fixed mesh-leaf fixture (a small mesh of three levels, the three
// orientation styles, flipped and unflipped leaves, jitter, puffiness and
// per-vertex lighting, the season on) whose skins are compared with the
// result stored under tests/data on every run; computing the leaves on one
// thread or on eight gives the same bytes. Run with
// VERDAXION_REWRITE_BASELINES=1 to store the result anew after an intended
// change.

#include "LeafMeshFixture.h"
#include "LeafSkinDump.h"

#include "TestDataFiles.h"
#include "TolerantWords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Leaf = CLeafNode;

class LeafMeshBaselineTest : public LeafMeshTest
{
protected:
    void SetUp() override
    {
        LeafMeshTest::SetUp();
        SetLods(3);
        m_parent.m_vStart = ZelVector3(0.5f, -1.0f, 2.0f);
        m_parent.m_vPerStart = ZelVector3(0.0f, 0.0f, 8.0f);
        m_parent.m_vPerAngle = ZelVector3(1.5f, 0.0f, 0.0f);
        m_parent.m_childFrame.SetIdentity();
        m_parent.m_childFrame.RotateAxis(Normalised(ZelVector3(1.0f, 2.0f, 3.0f)), 30.0f);
        m_parent.m_fRootDistance = 5.0f;
        const float afWind[4] = {0.1f, 0.2f, 0.3f, 0.4f};
        std::copy(afWind, afWind + 4, m_parent.m_afWind);
        m_pRange = Preset(3);
        SetSeason(true, 0.5f);
    }

    // Leaf i of n: orientation style i mod 3, even seeds flip, the mesh
    // index falls along the levels, every other leaf jitters, every fourth
    // is puffy and lit per vertex.
    CLeafNode* MakeLeaf(int i, int n)
    {
        CLeafNode* pLeaf = AddLeaf(static_cast<uint32_t>(i));
        pLeaf->Records().SetSecondaryValue(Leaf::kLeavesType, ZelVariant::FromInt(kMesh));
        const float f = static_cast<float>(i);
        pLeaf->m_fAbsoluteStartPercent = (f + 0.5f) / static_cast<float>(n);
        pLeaf->m_fRelativeStartPercent = pLeaf->m_fAbsoluteStartPercent;
        pLeaf->m_fAngleStartPercent = std::fmod(f * 0.37f, 1.0f);
        SetOption(pLeaf, Leaf::kOrientation, i % 3);
        SetBool(pLeaf, Leaf::kLeavesFlip, true);
        Set(pLeaf, Leaf::kLeavesSize, 3.0f + 0.25f * static_cast<float>(i % 5));
        Set(pLeaf, Leaf::kLightingRange, 0.0f, m_pRange);
        Set(pLeaf, Leaf::kLodMeshIndex, 1.0f, Preset(4));
        Set(pLeaf, Leaf::kMeshesUpRotation, 0.1f * static_cast<float>(i % 4));
        Set(pLeaf, Leaf::kMeshesOutRotation, 0.05f * f);
        Set(pLeaf, Leaf::kCardOffsetA, std::fmod(0.13f * f + 0.29f, 1.0f));
        Set(pLeaf, Leaf::kCardOffsetB, std::fmod(0.31f * f + 0.07f, 1.0f));
        Set(pLeaf, Leaf::kSeasonLifeDuration, 2.0f);
        Set(pLeaf, Leaf::kSeasonVisibility, 1.0f);
        if (i % 2 == 1)
            Set(pLeaf, Leaf::kMeshesJitter, 0.2f, m_pRange);
        if (i % 4 == 3)
        {
            Set(pLeaf, Leaf::kPuffiness, 0.5f);
            SetBool(pLeaf, Leaf::kPerVertexSmoothing, true);
        }
        return pLeaf;
    }

    std::vector<CLeafNode*> MakeLeaves(int n)
    {
        std::vector<CLeafNode*> leaves;
        for (int i = 0; i < n; ++i)
            leaves.push_back(MakeLeaf(i, n));
        return leaves;
    }

    static std::string ComputeAll(const std::vector<CLeafNode*>& leaves, int nThreads)
    {
        const int n = static_cast<int>(leaves.size());
#pragma omp parallel for num_threads(nThreads) schedule(dynamic, 1)
        for (int i = 0; i < n; ++i)
            Compute(leaves[static_cast<size_t>(i)]);
        (void)nThreads;
        std::string out;
        for (const CLeafNode* pLeaf : leaves)
            out += LeafSkinDump::Dump(*pLeaf);
        return out;
    }

    ZelBezierSpline* m_pRange = nullptr;
};

TEST_F(LeafMeshBaselineTest, SkinsPerLevelMatchTheStoredResult)
{
    const std::vector<CLeafNode*> leaves = MakeLeaves(8);
    const std::string result = ComputeAll(leaves, 1);
    // The fixture covers what it claims: flipped and unflipped leaves, a
    // facing one, and levels built from different mesh levels.
    ASSERT_TRUE(leaves[0]->m_uiLeafFlags & Leaf::kFlagFlipped);
    ASSERT_FALSE(leaves[1]->m_uiLeafFlags & Leaf::kFlagFlipped);
    ASSERT_TRUE(leaves[2]->m_uiLeafFlags & Leaf::kFlagFacing);
    ASSERT_TRUE(leaves[0]->m_vecLods.at(0).pSkin && leaves[0]->m_vecLods.at(2).pSkin);
    ASSERT_NE(leaves[0]->m_vecLods[0].pSkin->GetVertexCount(), leaves[0]->m_vecLods[2].pSkin->GetVertexCount());

    ASSERT_TRUE(MatchesStoredWords(result, "leaves/mesh_leaf_skins.txt", 1e-6f));
}

TEST_F(LeafMeshBaselineTest, OneAndEightThreadsGiveTheSameSkins)
{
    const std::vector<CLeafNode*> leaves = MakeLeaves(96);
    const std::string one = ComputeAll(leaves, 1);
    const std::string eight = ComputeAll(leaves, 8);
    ASSERT_FALSE(one.empty());
    EXPECT_TRUE(one == eight) << "the skins differ between one and eight threads";
}

} // namespace
