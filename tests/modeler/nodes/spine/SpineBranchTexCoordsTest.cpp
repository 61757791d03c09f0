#include "SpineSurfaceFixture.h"
#include "SpineNodeMesher.h"
#include "../../VectorExpectations.h"

#include "node/NodePropertyRecord.h"
#include "nodes/spine/SpineMeshSettingsReader.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// u_k spread from u_0 to u_n-1 by the path length around the positions.
std::vector<float> ByPathLength(const std::vector<ZelVector3>& vPositions, float u0, float uLast)
{
    std::vector<float> vLengths(vPositions.size(), 0.0f);
    for (size_t k = 1; k < vPositions.size(); ++k)
        vLengths[k] = vLengths[k - 1] + Distance(vPositions[k - 1], vPositions[k]);
    std::vector<float> vU;
    for (size_t k = 0; k < vPositions.size(); ++k)
        vU.push_back(u0 + (uLast - u0) * vLengths[k] / vLengths.back());
    vU.back() = uLast;
    return vU;
}

const int kStyleVRelative = 2; // U absolute
const int kClampBoth = 0;
const int kClampNeither = 3;
} // namespace

TEST_F(SpineSurface, ULockRoundsTheTileToWholeRepeats)
{
    struct Case
    {
        bool bLock;
        float fTile;
        float fExpected; // the seam vertex's U: one whole tile
    };
    const Case cases[] = {{true, 2.5f, 3.0f}, {true, 2.4f, 2.0f}, {true, 0.3f, 1.0f}, {false, 0.3f, 0.3f},
                          {false, 0.0f, 1.0f}};
    SetInt(CSpineNode::kTexBaseStyle, kStyleVRelative);
    SetInt(CSpineNode::kTexDetailStyle, kStyleVRelative);
    SetInt(CSpineNode::kTexDetailClampStyle, kClampNeither);
    for (const Case& c : cases)
    {
        SetBool(CSpineNode::kTexBaseULock, c.bLock);
        SetBool(CSpineNode::kTexDetailULock, c.bLock);
        SetFloat(CSpineNode::kTexBaseStyle + 1, c.fTile);
        SetFloat(CSpineNode::kTexDetailStyle + 1, c.fTile);
        Compute();
        for (int nPoint = 0; nPoint < 2; ++nPoint)
        {
            EXPECT_FLOAT_EQ(0.0f, Vertex(0, nPoint, 0).m_afTexCoord[0]) << c.fTile;
            EXPECT_NEAR(c.fExpected / 2.0f, Vertex(0, nPoint, 4).m_afTexCoord[0], 1e-6f) << c.fTile;
            EXPECT_FLOAT_EQ(c.fExpected, Vertex(0, nPoint, 8).m_afTexCoord[0]) << c.fTile;
            EXPECT_FLOAT_EQ(c.fExpected, Vertex(0, nPoint, 8).m_afDetailTexCoord[0]) << c.fTile;
        }
    }
}

// The first ring squashed to an ellipse by hand, then the texture step again:
// None spreads U by angle, Early by the path around the ring as it stands,
// Late by the path around the displaced ring.
TEST_F(SpineSurface, UCorrectionSpreadsUByPathLength)
{
    struct Case
    {
        const char* pName;
        int nCorrection;
        float fAmount;
    };
    const Case cases[] = {{"None", 0, 0.0f},  {"Early", 1, 0.0f}, {"Late", 2, 0.0f},
                          {"None, displaced", 0, 1.0f}, {"Early, displaced", 1, 1.0f}, {"Late, displaced", 2, 1.0f}};
    SetInt(CSpineNode::kTexDetailClampStyle, kClampNeither);
    for (const Case& c : cases)
    {
        SetInt(CSpineNode::kTexBaseUCorrection, c.nCorrection);
        SetFloat(CSpineNode::kDisplacementAmount, 0.0f);
        Compute();
        std::vector<ZelVector3> vBefore;
        for (int j = 0; j < 9; ++j)
        {
            NodeSkinVertex& vertex = const_cast<NodeSkinVertex&>(Vertex(0, 0, j));
            vertex.m_afPosition[0] *= 2.0f;
            vBefore.push_back(At(vertex.m_afPosition));
        }
        SetFloat(CSpineNode::kDisplacementAmount, c.fAmount);
        SpineNodeMesher(m_node).m_mesher.BuildTexCoords(0, 0);

        std::vector<ZelVector3> vAfter;
        for (int j = 0; j < 9; ++j)
            vAfter.push_back(At(Vertex(0, 0, j).m_afPosition));
        if (c.fAmount != 0.0f)
        {
            ASSERT_GT(Distance(vBefore[4], vAfter[4]), 1e-3f) << c.pName << ": the ring is displaced";
        }
        const float ub = Vertex(0, 0, 8).m_afTexCoord[0];
        const float ud = Vertex(0, 0, 8).m_afDetailTexCoord[0];
        std::vector<float> vShare(9);
        for (int j = 0; j < 9; ++j)
            vShare[static_cast<size_t>(j)] = static_cast<float>(j) / 8.0f;
        if (c.nCorrection != 0)
            vShare = ByPathLength(c.nCorrection == 1 ? vBefore : vAfter, 0.0f, 1.0f);
        for (int j = 0; j < 9; ++j)
        {
            const float fShare = vShare[static_cast<size_t>(j)];
            EXPECT_NEAR(ub * fShare, Vertex(0, 0, j).m_afTexCoord[0], 1e-5f) << c.pName << ", vertex " << j;
            EXPECT_NEAR(ud * fShare, Vertex(0, 0, j).m_afDetailTexCoord[0], 1e-5f) << c.pName << ", vertex " << j;
            EXPECT_EQ(Vertex(0, 0, j).m_afDetailTexCoord[0], Extra(0, 0, j).m_afDetailSource[0])
                << c.pName << ", vertex " << j;
        }
    }
}

// The detail image placed once around the ring: window w = 360 / 4 degrees
// from the offset x 90 (reduced below 360, 0 when negative, moved back when
// it would pass 360), mapped onto [left, right]; V into [bottom, top].
TEST_F(SpineSurface, DetailClampWindow)
{
    struct Case
    {
        float fOffset;
        float o; // window start in degrees
    };
    const Case cases[] = {{5.0f, 90.0f}, {-1.0f, 0.0f}, {1.0f, 90.0f}, {3.5f, 270.0f}};
    SetInt(CSpineNode::kTexDetailStyle, kStyleVRelative);
    SetFloat(CSpineNode::kTexDetailStyle + 1, 4.0f);
    SetFloat(CSpineNode::kTexDetailStyle + 2, 2.0f);
    SetFloat(CSpineNode::kTexDetailStyle + 4, 0.5f); // V starts at -0.5
    SetInt(CSpineNode::kTexDetailClampStyle, kClampBoth);
    SetFloat(CSpineNode::kTexDetailClampLeft, 0.25f);
    SetFloat(CSpineNode::kTexDetailClampRight, 0.75f);
    SetFloat(CSpineNode::kTexDetailClampBottom, 0.2f);
    SetFloat(CSpineNode::kTexDetailClampTop, 0.8f);
    SetInt(CSpineNode::kTexBaseUCorrection, 0);
    for (const Case& c : cases)
    {
        SetFloat(CSpineNode::kTexDetailStyle + 3, c.fOffset);
        Compute();
        const float fLength = Samples(0, 0)[1].m_fDistance;
        const float afV[2] = {-0.5f, -0.5f + fLength * 0.075f * 2.0f};
        for (int nPoint = 0; nPoint < 2; ++nPoint)
        {
            for (int j = 0; j < 9; ++j)
            {
                const float A = 45.0f * static_cast<float>(j);
                const float fUnclamped = (A - c.o) / 90.0f * 0.5f + 0.25f;
                const float fClamped = (std::min(std::max(A, c.o), c.o + 90.0f) - c.o) / 90.0f * 0.5f + 0.25f;
                const NodeSkinVertex& vertex = Vertex(0, nPoint, j);
                const NodeSkinVertexExtra& extra = Extra(0, nPoint, j);
                EXPECT_NEAR(fClamped, vertex.m_afDetailTexCoord[0], 1e-5f) << c.fOffset << ", vertex " << j;
                EXPECT_NEAR(fUnclamped, extra.m_afDetailSource[0], 1e-5f) << c.fOffset << ", vertex " << j;
                const float V = afV[nPoint];
                EXPECT_NEAR(0.6f * V + 0.2f, extra.m_afDetailSource[1], 1e-5f) << c.fOffset << ", ring " << nPoint;
                EXPECT_NEAR(0.6f * std::min(std::max(V, 0.0f), 1.0f) + 0.2f, vertex.m_afDetailTexCoord[1], 1e-5f)
                    << c.fOffset << ", ring " << nPoint;
            }
        }
    }
}

// Quads ask for odd rings of at least 5 (an even number of faces); each band
// between equal rings gives n - 1 quads beside its triangles.
TEST_F(SpineSurface, QuadsMakeOddRings)
{
    struct Case
    {
        int nRadial;
        bool bQuads;
        int32_t nRing;
    };
    const Case cases[] = {{3, false, 4}, {3, true, 5}, {5, false, 6}, {5, true, 7}, {8, false, 9}, {8, true, 9}};
    QuadsDrawModel draw;
    m_model.m_pDrawModel = &draw;
    for (const Case& c : cases)
    {
        draw.m_bQuads = c.bQuads;
        SetInt(CSpineNode::kSegmentsRadial, c.nRadial);
        Compute();
        for (const SpineVertex& point : Samples(0, 0))
            EXPECT_EQ(c.nRing, point.m_nRingVertexCount) << c.nRadial << (c.bQuads ? " with quads" : "");
        EXPECT_EQ(static_cast<uint32_t>(2 * (c.nRing - 1)), Skin().GetTriangleCount()) << c.nRadial;
        EXPECT_EQ(c.bQuads ? static_cast<uint32_t>(4 * (c.nRing - 1)) : 0u, Skin().GetQuadIndexCount()) << c.nRadial;
    }
}

// A bifurcated node: part 0's rings are odd, each fork's first two rings
// take part 0's last count, and the forks' V continues from part 0's end,
// advancing faster by 1 / (radius scale x side scale).
TEST_F(SpineSurface, ForksContinueTheTrunksRingsAndV)
{
    SetAbsoluteSegments(10);
    SetFloat(CSpineNode::kBifurcationChance, 1.0f);
    SetInt(CSpineNode::kSegmentsRadial, 7); // 8 around, made odd
    Compute();
    ASSERT_TRUE(m_node.m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated);
    const std::vector<SpineVertex>& main = Samples(0, 0);
    for (const SpineVertex& point : main)
        EXPECT_EQ(9, point.m_nRingVertexCount);
    EXPECT_EQ(9, main.back().m_nRingVertexCount);

    const float fScale = m_node.Records().GetPropertyRecord(CSpineNode::kBifurcationRadiusScale)->GetFloat();
    const int anSide[2] = {CSpineNode::kBifurcationLeftRadiusScale, CSpineNode::kBifurcationRightRadiusScale};
    const float fTile = m_node.Records().GetPropertyRecord(CSpineNode::kTexBaseStyle + 2)->GetFloat();
    for (int p = 1; p <= 2; ++p)
    {
        const std::vector<SpineVertex>& fork = Samples(0, p);
        ASSERT_GE(fork.size(), 3u) << p;
        EXPECT_EQ(9, fork[0].m_nRingVertexCount) << p;
        EXPECT_EQ(9, fork[1].m_nRingVertexCount) << p;
        EXPECT_EQ(main.back().m_fTexV, fork[0].m_fTexV) << p;
        EXPECT_EQ(main.back().m_fDetailTexV, fork[0].m_fDetailTexV) << p;
        const float f = 1.0f / (fScale * m_node.Records().GetPropertyRecord(anSide[p - 1])->GetFloat());
        for (size_t i = 1; i < fork.size(); ++i)
        {
            const float g = fork[i].m_fDistance - fork[i - 1].m_fDistance;
            EXPECT_NEAR(g * fTile * 0.075f * f, fork[i].m_fTexV - fork[i - 1].m_fTexV, 1e-5f) << p << ", " << i;
            EXPECT_NEAR(g * 0.075f, fork[i].m_fDetailTexV - fork[i - 1].m_fDetailTexV, 1e-5f) << p << ", " << i;
            EXPECT_EQ(fork[i].m_fTexV, Vertex(p, static_cast<int>(i), 0).m_afTexCoord[1]) << p << ", " << i;
        }
    }
}

// Jaggedness moves ring vertices along the spine from the third point on,
// at most half the step to a neighbour, and base V follows the move.
TEST_F(SpineSurface, JaggednessSparesTheFirstTwoPoints)
{
    SetAbsoluteSegments(5);
    SetFloat(CSpineNode::kDisplacementJaggedness, 1.0f);
    Compute();
    const std::vector<SpineVertex>& spine = Samples(0, 0);
    ASSERT_EQ(6u, spine.size());
    for (size_t i = 0; i < spine.size(); ++i)
    {
        const SpineVertex& point = spine[i];
        float fLargest = 0.0f;
        for (int j = 0; j < point.m_nRingVertexCount; ++j)
        {
            const NodeSkinVertex& vertex = Vertex(0, static_cast<int>(i), j);
            const float X = vertex.m_afPosition[2] - point.m_vPosition.z;
            fLargest = std::max(fLargest, std::fabs(X));
            EXPECT_NEAR(point.m_fTexV + X * 0.075f, vertex.m_afTexCoord[1], 1e-5f) << i << ", " << j;
        }
        if (i < 2)
            EXPECT_EQ(0.0f, fLargest) << "point " << i;
        else
        {
            EXPECT_GT(fLargest, 0.01f) << "point " << i;
            EXPECT_LE(fLargest, 0.5f * (point.m_fDistance - spine[i - 1].m_fDistance) + 1e-5f) << "point " << i;
        }
    }
}

// With the weld flag the first ring keeps the positions the rings gave it;
// without it, it is displaced like the others.
TEST_F(SpineSurface, AWeldedPartsFirstRingIsNotDisplaced)
{
    SetFloat(CSpineNode::kDisplacementAmount, 1.0f);
    SetFloat(CSpineNode::kDisplacementJaggedness, 1.0f);
    Compute();
    for (bool bWelded : {false, true})
    {
        SpineNodeMesher(m_node).m_mesher.BuildRings(0, 0.0f, 0);
        std::vector<ZelVector3> vRings;
        for (int nPoint = 0; nPoint < 2; ++nPoint)
        {
            for (int j = 0; j < 9; ++j)
                vRings.push_back(At(Vertex(0, nPoint, j).m_afPosition));
        }
        if (bWelded)
            m_node.m_shape.m_uSpineFlags |= SpineShape::kFlagWelding;
        SpineNodeMesher(m_node).m_mesher.BuildTexCoords(0, 0);
        m_node.m_shape.m_uSpineFlags &= static_cast<uint8_t>(~SpineShape::kFlagWelding);
        float afMoved[2] = {0.0f, 0.0f};
        for (int nPoint = 0; nPoint < 2; ++nPoint)
        {
            for (int j = 0; j < 9; ++j)
                afMoved[nPoint] = std::max(
                    afMoved[nPoint], Distance(vRings[static_cast<size_t>(9 * nPoint + j)], At(Vertex(0, nPoint, j).m_afPosition)));
        }
        // (The seam vertex takes vertex 0's position, a rounding away.)
        if (bWelded)
            EXPECT_LT(afMoved[0], 1e-6f);
        else
            EXPECT_GT(afMoved[0], 0.01f);
        EXPECT_GT(afMoved[1], 0.01f) << (bWelded ? "welded" : "not welded");
    }
}

// The default taper's tip: every ring vertex on the spine point, displaced
// or not, with finite texture coordinates.
TEST_F(SpineSurface, ATipOnItsSpinePointIsNotDisplaced)
{
    SetFloatCurve(CSpineNode::kBranchRadius, m_node.Records().GetPropertyRecord(CSpineNode::kBranchRadius)->GetFloat(),
                  Curve(4));
    SetFloat(CSpineNode::kDisplacementAmount, 1.0f);
    SetFloat(CSpineNode::kDisplacementOffset, 0.5f);
    Compute();
    const SpineVertex& tip = Samples(0, 0)[1];
    for (int j = 0; j < 9; ++j)
    {
        const NodeSkinVertex& vertex = Vertex(0, 1, j);
        EXPECT_EQ(tip.m_vPosition, At(vertex.m_afPosition)) << j;
        for (float f : vertex.m_afNormal)
            EXPECT_TRUE(std::isfinite(f)) << j;
        for (float f : vertex.m_afTexCoord)
            EXPECT_TRUE(std::isfinite(f)) << j;
    }
}
