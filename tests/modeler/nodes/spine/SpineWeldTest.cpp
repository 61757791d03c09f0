// The weld of a branch onto a parent whose surface is the floor z = 0: the
// base ring lands on it, the blend set comes from it, and rays that miss
// turn welding off.

#include "SpineSurfaceFixture.h"
#include "SpineNodeMesher.h"
#include "node/NodeSkin.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpineLod.h"
#include "nodes/spine/SpineMeshSettingsReader.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    bool Welding() const { return (m_node.m_shape.m_uSpineFlags & SpineShape::kFlagWelding) != 0; }
};

TEST_F(SpineWeld, BaseRingLandsOnTheParentAndTakesItsTexture)
{
    SetInt(CSpineNode::kWeldingBlendStyle, 1); // "Force": the floor is no spine node
    SetFloat(CSpineNode::kWeldingTexturePull, 0.2f);
    Compute();
    ASSERT_TRUE(Welding());
    EXPECT_TRUE(m_node.m_mesh.m_vLods[0].m_bWelded);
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
    EXPECT_FALSE(m_node.m_mesh.m_vLods[0].m_bWelded);
    EXPECT_NEAR(0.0f, Vertex(0, 0, 0).m_afPosition[2], 1e-4f);
}

TEST_F(SpineWeld, GrowthFriendlyTestsOnlyTheWeldSamplesRing)
{
    Compute();
    ASSERT_TRUE(Welding());
    SpineLod& lod = m_node.m_mesh.m_vLods[0];
    lod.m_nWeldSamples = 0;
    SpineMeshSettings settings = ReadSpineMeshSettings(m_node);
    settings.m_bGrowthFriendlyWeld = true;
    SpineNodeMesher mesher(m_node, settings);
    mesher.m_mesher.Weld(0, 0.0f);
    EXPECT_FALSE(mesher.m_output.m_bWelding);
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

// The weld run by hand on a branch computed without welding: the rings
// exist, unwelded, up +z from z = 0 with the floor half a unit below.
class SpineWeldByHand : public SpineWeld
{
protected:
    SpineWeldByHand()
    {
        SetInt(CSpineNode::kWeldingBlendStyle, 1);
        SetFloat(CSpineNode::kWeldingTexturePull, 0.2f);
    }
    // Computes unwelded, then welds with weld samples nFrom and the
    // parent's full radius fParentRadius (-1 none).
    void WeldFrom(int32_t nFrom, float fParentRadius)
    {
        SetBool(CSpineNode::kWeldingEnabled, false);
        Compute();
        m_vBefore = Samples(0, 0);
        m_node.m_shape.m_uSpineFlags |= SpineShape::kFlagWelding;
        m_node.m_fParentRadiusAux = fParentRadius;
        m_node.m_mesh.m_fWeldDistance = 100.0f;
        SpineLod& lod = m_node.m_mesh.m_vLods[0];
        lod.m_nWeldSamples = nFrom;
        SpineNodeMesher mesher(m_node);
        mesher.m_mesher.Weld(0, 0.0f);
        // The welding the weld leaves, as the node's compute keeps it.
        if (!mesher.m_output.m_bWelding)
            m_node.m_shape.m_uSpineFlags &= static_cast<uint8_t>(~SpineShape::kFlagWelding);
    }
    std::vector<SpineVertex> m_vBefore;
};

TEST_F(SpineWeldByHand, WeldRingOneHasNoFlareRingsButThePullRunsOverAllRings)
{
    struct Case
    {
        int32_t w;
        int nFlared; // rings 1 .. nFlared move
    };
    for (const Case& c : {Case{1, 0}, Case{3, 2}})
    {
        SCOPED_TRACE(c.w);
        WeldFrom(c.w, -1.0f);
        ASSERT_TRUE(Welding());
        ASSERT_EQ(m_vBefore.size(), Samples(0, 0).size());
        const SpineLod& lod = m_node.m_mesh.m_vLods[0];
        ASSERT_EQ(c.w, lod.m_nWeldSamples);
        for (size_t k = 1; k < Samples(0, 0).size(); ++k)
        {
            // The unwelded ring sat at the spine point's height.
            const float fBefore = m_vBefore[k].m_vPosition.z;
            const float z = Vertex(0, static_cast<int>(k), 0).m_afPosition[2];
            if (static_cast<int>(k) <= c.nFlared)
                EXPECT_LT(z, fBefore - 1e-3f) << "ring " << k << " bends towards the base";
            else
                EXPECT_NEAR(fBefore, z, 1e-5f) << "ring " << k;
            EXPECT_GT(Vertex(0, static_cast<int>(k), 0).m_afBlendTexCoord[2], 0.0f) << "ring " << k;
        }
    }
}

TEST_F(SpineWeldByHand, SegmentsWeldKeepsTheFirstPointsInsideTheParent)
{
    // Weld ring 6; points 1 .. 4 lie inside the parent's full radius.
    struct Case
    {
        int s;
        size_t nRemoved;
    };
    const Case cases[] = {{0, 4}, {1, 4}, {3, 2}, {6, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.s);
        SetInt(CSpineNode::kSegmentsWeld, c.s);
        SetBool(CSpineNode::kWeldingEnabled, false);
        Compute();
        ASSERT_GE(Samples(0, 0).size(), 8u);
        const float fRadius = 0.5f * (Samples(0, 0)[4].m_fDistance + Samples(0, 0)[5].m_fDistance);
        WeldFrom(6, fRadius);
        ASSERT_TRUE(Welding());
        EXPECT_EQ(m_vBefore.size() - c.nRemoved, Samples(0, 0).size());
        // The points kept below s are the first ones, inside the radius.
        for (int i = 1; i < std::min(c.s, 5); ++i)
            EXPECT_LT(Samples(0, 0)[static_cast<size_t>(i)].m_fDistance, fRadius) << i;
        // Past them the spine goes on with the first point outside.
        const size_t nNext = static_cast<size_t>(std::max(std::min(c.s, 5), 1));
        EXPECT_GE(Samples(0, 0)[nNext].m_fDistance, fRadius - 0.5f) << nNext;
    }
}

TEST_F(SpineWeldByHand, ABaseRingOverBothForksIsNotPulled)
{
    // "Force" blends whatever the forks; the pull up the branch needs the
    // base ring on one surface (a kind of 0, or one fork only).
    struct Case
    {
        const char* pName;
        int nKind;
        bool bBySide;
        bool bPulled;
    };
    const Case cases[] = {
        {"no fork", 0, false, true},
        {"one fork", 1, false, true},
        {"both forks", 0, true, false},
    };
    for (const Case& c : cases)
    {
        m_parent.m_nFloorKind = c.nKind;
        m_parent.m_bFloorKindBySide = c.bBySide;
        WeldFrom(3, -1.0f);
        ASSERT_TRUE(Welding()) << c.pName;
        const float fWeight = Vertex(0, static_cast<int>(Samples(0, 0).size()) - 1, 0).m_afBlendTexCoord[2];
        const float fUnpulled = 1.0f; // the rings' own blend weight
        EXPECT_EQ(c.bPulled, fWeight != fUnpulled) << c.pName << ": " << fWeight;
    }
}
} // namespace
