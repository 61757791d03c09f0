// A fixed card-leaf fixture (three levels of detail, flipped and unflipped
// cards, card smoothing 0 and 0.5, both lighting styles, a leaf that leaves
// the last level) whose skins are compared with the result stored under
// tests/data on every run; computing the leaves on one thread or on eight
// gives the same bytes. Run with VERDAXION_REWRITE_BASELINES=1 to store the
// result anew after an intended change.

#include "LeafGeometryFixture.h"
#include "LeafSkinDump.h"

#include "TestDataFiles.h"
#include "TolerantWords.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{

using Leaf = CLeafNode;
using LeafSkinDump::Dump;

class LeafCardBaselineTest : public LeafGeometryTest
{
protected:
    void SetUp() override
    {
        LeafGeometryTest::SetUp();
        SetLods(3);
        m_parent.m_vStart = ZelVector3(0.5f, -1.0f, 2.0f);
        m_parent.m_vPerStart = ZelVector3(0.0f, 0.0f, 8.0f);
        m_parent.m_vPerAngle = ZelVector3(1.5f, 0.0f, 0.0f);
        m_parent.m_childFrame.SetIdentity();
        m_parent.m_childFrame.RotateAxis(Normalised(ZelVector3(1.0f, 2.0f, 3.0f)), 30.0f);
        m_parent.m_fRadius = 0.4f;
        m_parent.m_fRootDistance = 5.0f;
        const float afWind[4] = {0.1f, 0.2f, 0.3f, 0.4f};
        std::copy(afWind, afWind + 4, m_parent.m_afWind);
        m_pRange = Preset(3);
        m_pFalling = Preset(4);
    }

    // Leaf i of n: even seeds flip, pairs alternate card smoothing 0 and
    // 0.5, every third uses the anatomical lighting anchor and every fourth
    // leaves the last level.
    CLeafNode* MakeLeaf(int i, int n)
    {
        CLeafNode* pLeaf = AddLeaf(static_cast<uint32_t>(i));
        const float f = static_cast<float>(i);
        pLeaf->m_fAbsoluteStartPercent = (f + 0.5f) / static_cast<float>(n);
        pLeaf->m_fRelativeStartPercent = pLeaf->m_fAbsoluteStartPercent;
        pLeaf->m_fAngleStartPercent = std::fmod(f * 0.37f, 1.0f);
        Set(pLeaf, Leaf::kLeavesSize, 3.0f + 0.25f * static_cast<float>(i % 5));
        Set(pLeaf, Leaf::kCardSmoothing, (i / 2) % 2 == 0 ? 0.0f : 0.5f);
        Set(pLeaf, Leaf::kLightingRange, 0.0f, m_pRange);
        for (int k = 0; k < 4; ++k)
            Set(pLeaf, Leaf::kCardOffsetA + k, std::fmod(0.13f * f + 0.29f * static_cast<float>(k), 1.0f));
        Set(pLeaf, Leaf::kCardPivotX, 0.05f * static_cast<float>(i % 3) - 0.05f);
        if (i % 3 == 2)
            pLeaf->SetRecordValue(Leaf::kGlobalStyle, ZelVariant::FromInt(Leaf::kGlobalStyleAnatomical), nullptr);
        if (i % 4 == 3)
            Set(pLeaf, Leaf::kLodKeep, 0.25f, m_pFalling);
        return pLeaf;
    }

    std::vector<CLeafNode*> MakeLeaves(int n)
    {
        std::vector<CLeafNode*> leaves;
        for (int i = 0; i < n; ++i)
            leaves.push_back(MakeLeaf(i, n));
        return leaves;
    }

    // Placement and cards of every leaf on the thread count, then the bytes.
    static std::string ComputeAll(const std::vector<CLeafNode*>& leaves, int nThreads)
    {
        const int n = static_cast<int>(leaves.size());
#pragma omp parallel for num_threads(nThreads) schedule(dynamic, 1)
        for (int i = 0; i < n; ++i)
            Compute(leaves[static_cast<size_t>(i)]);
        (void)nThreads;
        std::string out;
        for (const CLeafNode* pLeaf : leaves)
            out += Dump(*pLeaf);
        return out;
    }

    ZelBezierSpline* m_pRange = nullptr;
    ZelBezierSpline* m_pFalling = nullptr;
};

TEST_F(LeafCardBaselineTest, SkinsPerLevelMatchTheStoredResult)
{
    const std::vector<CLeafNode*> leaves = MakeLeaves(8);
    const std::string result = ComputeAll(leaves, 1);
    // The fixture covers what it claims: flipped and unflipped cards, and a
    // leaf gone at the last level.
    ASSERT_TRUE(leaves[0]->m_uiLeafFlags & Leaf::kFlagFlipped);
    ASSERT_FALSE(leaves[1]->m_uiLeafFlags & Leaf::kFlagFlipped);
    ASSERT_TRUE(leaves[3]->m_vecLods.at(2).uFlags & LeafLod::kFlagAbsent);
    ASSERT_FALSE(leaves[3]->m_vecLods.at(1).uFlags & LeafLod::kFlagAbsent);

    ASSERT_TRUE(MatchesStoredWords(result, "leaves/card_leaf_skins.txt", 1e-6f));
}

TEST_F(LeafCardBaselineTest, OneAndEightThreadsGiveTheSameSkins)
{
    const std::vector<CLeafNode*> leaves = MakeLeaves(96);
    const std::string one = ComputeAll(leaves, 1);
    const std::string eight = ComputeAll(leaves, 8);
    ASSERT_FALSE(one.empty());
    EXPECT_TRUE(one == eight) << "the skins differ between one and eight threads";
}

} // namespace
