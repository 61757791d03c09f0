// The weld of a branch onto a parent whose surface is the floor z = 0: the
// base ring lands on it, the blend set comes from it, and rays that miss
// turn welding off.

#include "SpineSurfaceFixture.h"
#include "node/NodeSkin.h"
#include "nodes/SpineLod.h"
#include "nodes/SpinePart.h"

#include <cmath>

namespace
{
class SpineWeld : public SpineSurface
{
protected:
    SpineWeld()
    {
        SetAbsoluteSegments(8);
        SetBool(CSpineNode::kWeldingEnabled, true);
        SetFloat(CSpineNode::kWeldingDistance, 3.0f);
        SetInt(CSpineNode::kSegmentsWeld, 3);
        m_parent.m_bFloor = true;
        m_parent.m_fFloorZ = -0.5f;
    }
    bool Welding() const { return (m_node.m_uSpineFlags & CSpineNode::kFlagWelding) != 0; }
};

TEST_F(SpineWeld, BaseRingLandsOnTheParentAndTakesItsTexture)
{
    SetInt(CSpineNode::kWeldingBlendStyle, 1); // "Force": the floor is no spine node
    SetFloat(CSpineNode::kWeldingTexturePull, 0.2f);
    Compute();
    ASSERT_TRUE(Welding());
    EXPECT_TRUE(m_node.m_vLods[0].m_bWelded);
    const SpineVertex& base = Samples(0, 0)[0];
    ASSERT_GT(base.m_nRingVertexCount, 2);
    for (int j = 0; j < base.m_nRingVertexCount; ++j)
    {
        const NodeSkinVertex& vertex = Vertex(0, 0, j);
        EXPECT_NEAR(-0.5f, vertex.m_afPosition[2], 1e-4f) << j;
        EXPECT_NEAR(vertex.m_afPosition[0], vertex.m_afBlendTexCoord[0], 1e-4f) << j;
        EXPECT_NEAR(vertex.m_afPosition[1], vertex.m_afBlendTexCoord[1], 1e-4f) << j;
        EXPECT_EQ(0.0f, vertex.m_afBlendTexCoord[2]) << j;
        for (int k = 0; k < 2; ++k)
            EXPECT_TRUE(std::isfinite(vertex.m_afBlendDetailTexCoord[k])) << j;
    }
    // The texture pull: weights rise up the branch with the distance from the base.
    float fLast = 0.0f;
    for (size_t k = 1; k < Samples(0, 0).size(); ++k)
    {
        const float fWeight = Vertex(0, static_cast<int>(k), 0).m_afBlendTexCoord[2];
        EXPECT_GT(fWeight, fLast) << k;
        fLast = fWeight;
    }
    // The first spine point sits at the centre of its landed ring.
    EXPECT_NEAR(-0.5f, Samples(0, 0)[0].m_vPosition.z, 1e-4f);
}

TEST_F(SpineWeld, StandardBlendingOnANonSpineParentLeavesWeightsAtOne)
{
    Compute();
    ASSERT_TRUE(Welding());
    for (size_t k = 0; k < Samples(0, 0).size(); ++k)
        EXPECT_EQ(1.0f, Vertex(0, static_cast<int>(k), 0).m_afBlendTexCoord[2]) << k;
}

TEST_F(SpineWeld, RaysThatMissTurnWeldingOff)
{
    m_parent.m_bFloor = false;
    Compute();
    EXPECT_FALSE(Welding());
    EXPECT_FALSE(m_node.m_vLods[0].m_bWelded);
    EXPECT_NEAR(0.0f, Vertex(0, 0, 0).m_afPosition[2], 1e-4f);
}

TEST_F(SpineWeld, GrowthFriendlyTestsOnlyTheWeldSamplesRing)
{
    Compute();
    ASSERT_TRUE(Welding());
    SpineLod& lod = m_node.m_vLods[0];
    lod.m_nWeldSamples = 0;
    m_node.WeldBranchGrowthFriendly(lod, 0.0f);
    EXPECT_FALSE(Welding());
    EXPECT_FALSE(lod.m_bWelded);
}

TEST_F(SpineWeld, ABaseRingAcrossTheParentsSeamIsUnwrapped)
{
    // A U span of [-0.1, 0.1) around x: the ring's -x half reads low, the
    // +x half high; the low half moves up by one span.
    m_parent.m_afFloorUSpan[0] = -0.8f;
    m_parent.m_afFloorUSpan[1] = 0.8f;
    SetInt(CSpineNode::kWeldingBlendStyle, 2);
    Compute();
    ASSERT_TRUE(Welding());
    const SpineVertex& base = Samples(0, 0)[0];
    for (int j = 0; j < base.m_nRingVertexCount; ++j)
    {
        const NodeSkinVertex& vertex = Vertex(0, 0, j);
        const float x = vertex.m_afPosition[0];
        const float fExpected = x < 0.0f ? x + 1.6f : x;
        EXPECT_NEAR(fExpected, vertex.m_afBlendTexCoord[0], 1e-4f) << j;
    }
}
} // namespace
