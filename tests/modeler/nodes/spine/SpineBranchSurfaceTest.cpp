#include "SpineSurfaceFixture.h"
#include "../../VectorExpectations.h"
#include "meshing/spine/BranchIndices.h"
#include "node/NodeSkin.h"
#include "meshing/spine/SpinePart.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
void ExpectNear(const ZelVector3& actual, const ZelVector3& expected, const char* pWhat, uint32_t i)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << pWhat << " of vertex " << i;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << pWhat << " of vertex " << i;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << pWhat << " of vertex " << i;
}

// A part with rings of the given counts laid one after another, a skin
// large enough for them, and no cap.
std::unique_ptr<SpinePart> RingStack(const std::vector<int32_t>& vCounts)
{
    auto pPart = std::make_unique<SpinePart>();
    int32_t nFirst = 0;
    for (int32_t n : vCounts)
    {
        SpineVertex point;
        point.m_nFirstRingVertex = nFirst;
        point.m_nRingVertexCount = n;
        nFirst += n;
        pPart->m_vSpine.push_back(point);
    }
    pPart->m_pBranchSkin = std::make_unique<NodeSkin>();
    pPart->m_pBranchSkin->ResizeVertices(static_cast<uint32_t>(nFirst));
    return pPart;
}
} // namespace

TEST_F(SpineSurface, TwoRingsOfNineWorkedByHand)
{
    Compute();
    const std::vector<SpineVertex>& spine = Samples(0, 0);
    ASSERT_EQ(spine.size(), 2u);
    const NodeSkin& skin = Skin();
    ASSERT_EQ(skin.GetVertexCount(), 18u);
    ASSERT_EQ(skin.GetIndexCount(), 48u);
    const uint32_t auiStart[9] = {9, 0, 10, 1, 10, 0, 10, 1, 11};
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(skin.GetIndex(i), auiStart[i]) << i;
    EXPECT_EQ(skin.GetIndex(45), 8u);
    EXPECT_EQ(skin.GetIndex(46), 17u);
    EXPECT_EQ(skin.GetIndex(47), 7u);

    // The spine runs up z from the origin; its frame spans the rings. The
    // radius is flat, and so are all profiles.
    const float L = spine[1].m_fDistance;
    const float r = m_node.m_shape.m_fStartRadius;
    ASSERT_GT(L, 0.0f);
    ASSERT_GT(r, 0.0f);
    ExpectNear(spine[1].m_vPosition, ZelVector3(0.0f, 0.0f, L), "spine end", 1);
    const ZelVector3 x = ZelVector3::Load(spine[0].m_mFrame.m_af);
    const ZelVector3 y = ZelVector3::Load(spine[0].m_mFrame.m_af + 3);
    ExpectNear(Cross(x, y), ZelVector3(0.0f, 0.0f, 1.0f), "ring plane", 0);
    // U tiles: locked, sqrt(radius) rounded to whole repeats, at least 1.
    const float ub = std::max(std::floor(std::sqrt(m_node.m_growth.m_fGrowthRadius) + 0.5f), 1.0f);
    const float ud = std::max(std::floor(std::sqrt(m_node.m_shape.m_fStartRadius) + 0.5f), 1.0f);
    const float afCos[9] = {1, 0.70710678f, 0, -0.70710678f, -1, -0.70710678f, 0, 0.70710678f, 1};
    const float afSin[9] = {0, 0.70710678f, 1, 0.70710678f, 0, -0.70710678f, -1, -0.70710678f, 0};
    for (uint32_t i = 0; i < 18; ++i)
    {
        const uint32_t j = i % 9;
        const float z = i < 9 ? 0.0f : L;
        const NodeSkinVertex& vertex = skin.GetVertices()[i];
        const NodeSkinVertexExtra& extra = skin.GetExtras()[i];
        const ZelVector3 vOut = afCos[j] * x + afSin[j] * y;
        const ZelVector3 vPosition = r * vOut + ZelVector3(0.0f, 0.0f, z);
        ExpectNear(At(vertex.m_afPosition), vPosition, "position", i);
        ExpectNear(At(vertex.m_afLodPosition), vPosition, "LOD position", i);
        ExpectNear(At(vertex.m_afNormal), vOut, "normal", i);
        ExpectNear(At(vertex.m_afTangent), -afSin[j] * x + afCos[j] * y, "tangent", i);
        ExpectNear(At(vertex.m_afBinormal), ZelVector3(0.0f, 0.0f, 1.0f), "binormal", i);
        // V advances 0.075 per unit of length; the detail window is the
        // whole ring and clamps V to [0, 1].
        const float s = static_cast<float>(j) / 8.0f;
        const float v = i < 9 ? 0.0f : 0.075f * L;
        EXPECT_NEAR(vertex.m_afTexCoord[0], ub * s, 1e-5f) << i;
        EXPECT_NEAR(vertex.m_afTexCoord[1], v, 1e-6f) << i;
        EXPECT_NEAR(vertex.m_afDetailTexCoord[0], std::min(ud * s, 1.0f), 1e-5f) << i;
        EXPECT_NEAR(vertex.m_afDetailTexCoord[1], std::min(v, 1.0f), 1e-6f) << i;
        EXPECT_NEAR(extra.m_afDetailSource[0], ud * s, 1e-5f) << i;
        EXPECT_NEAR(extra.m_afDetailSource[1], v, 1e-6f) << i;
        EXPECT_FLOAT_EQ(extra.m_afBaseUSpan[0], 0.0f) << i;
        EXPECT_FLOAT_EQ(extra.m_afBaseUSpan[1], ub) << i;
        EXPECT_FLOAT_EQ(extra.m_afDetailUSpan[0], 0.0f) << i;
        EXPECT_FLOAT_EQ(extra.m_afDetailUSpan[1], 1.0f) << i;
    }
    // Every triangle faces away from the spine.
    for (uint32_t t = 0; t < skin.GetIndexCount(); t += 3)
    {
        const ZelVector3 a = At(skin.GetVertices()[skin.GetIndex(t)].m_afPosition);
        const ZelVector3 b = At(skin.GetVertices()[skin.GetIndex(t + 1)].m_afPosition);
        const ZelVector3 c = At(skin.GetVertices()[skin.GetIndex(t + 2)].m_afPosition);
        const ZelVector3 vCentre = (a + b + c) / 3.0f;
        EXPECT_GT(Dot(Cross(b - a, c - a), ZelVector3(vCentre.x, vCentre.y, 0.0f)), 0.0f) << "triangle " << t / 3;
    }
}

TEST_F(SpineSurface, CollapsedTipTakesThePreviousFrame)
{
    // The default radius profile tapers to 0 at the tip.
    SetFloatCurve(CSpineNode::kBranchRadius, m_node.Records().GetPropertyRecord(CSpineNode::kBranchRadius)->GetFloat(),
                  Curve(4));
    Compute();
    const std::vector<SpineVertex>& spine = Samples(0, 0);
    ASSERT_EQ(spine.size(), 2u);
    const NodeSkin& skin = Skin();
    ASSERT_EQ(skin.GetVertexCount(), 18u);
    for (uint32_t i = 9; i < 18; ++i)
    {
        const NodeSkinVertex& vertex = skin.GetVertices()[i];
        ExpectNear(At(vertex.m_afPosition), spine[1].m_vPosition, "tip position", i);
        ExpectNear(At(vertex.m_afNormal), ZelVector3::Load(spine[0].m_mFrame.m_af + 3), "normal", i);
        ExpectNear(At(vertex.m_afTangent), ZelVector3::Load(spine[0].m_mFrame.m_af), "tangent", i);
        ExpectNear(At(vertex.m_afBinormal), ZelVector3::Load(spine[0].m_mFrame.m_af + 6), "binormal", i);
        for (float f : vertex.m_afTexCoord)
            EXPECT_TRUE(std::isfinite(f)) << i;
    }
}

// A radial segment count whose rings no skin can hold: the level is left
// without a branch surface, with a warning, and the next sane compute brings
// it back. (The ring total used to overflow and the rings were written past
// the skin.)
TEST_F(SpineSurface, RingsNoSkinCanHoldLeaveTheLevelWithoutABranchSurface)
{
    SetInt(CSpineNode::kSegmentsRadial, 2000000000);
    Compute();
    EXPECT_FALSE(LodPart(0, 0).m_pBranchSkin);
    for (const SpineVertex& point : Samples(0, 0))
        EXPECT_EQ(0, point.m_nRingVertexCount);
    EXPECT_EQ(1u, m_app.CountConsole("too many branch segments")) << m_app.ConsoleText();

    SetInt(CSpineNode::kSegmentsRadial, 8);
    Compute();
    ASSERT_TRUE(LodPart(0, 0).m_pBranchSkin);
    EXPECT_EQ(18u, Skin().GetVertexCount());
}

// Strips band by band: (n_k - 1) + (n_k+1 - 1) triangles per band, no
// degenerate triangle, every point's first band index at its band.
TEST(SpineBranchIndices, TrianglesPerBand)
{
    struct Case
    {
        std::vector<int32_t> vCounts;
        uint32_t uiTriangles;
    };
    const Case aCases[] = {{{4, 8}, 10}, {{8, 4}, 10}, {{9, 9}, 16}, {{5, 5, 7}, 8 + 10}, {{4}, 0}};
    CSpineNode node;
    for (const Case& c : aCases)
    {
        std::unique_ptr<SpinePart> pPart = RingStack(c.vCounts);
        BranchIndices::Build(pPart->m_vSpine, false, *pPart->m_pBranchSkin, node.GetHostServices());
        const NodeSkin& skin = *pPart->m_pBranchSkin;
        EXPECT_EQ(skin.GetTriangleCount(), c.uiTriangles) << c.vCounts.size();
        uint32_t uiBand = 0;
        for (size_t k = 0; k + 1 < c.vCounts.size(); ++k)
        {
            EXPECT_EQ(pPart->m_vSpine[k].m_nFirstBandIndex, static_cast<int32_t>(uiBand));
            uiBand += 3u * static_cast<uint32_t>(c.vCounts[k] + c.vCounts[k + 1] - 2);
        }
        for (uint32_t t = 0; t < skin.GetIndexCount(); t += 3)
        {
            EXPECT_NE(skin.GetIndex(t), skin.GetIndex(t + 1));
            EXPECT_NE(skin.GetIndex(t + 1), skin.GetIndex(t + 2));
            EXPECT_NE(skin.GetIndex(t), skin.GetIndex(t + 2));
        }
    }
}

// Quads: n - 1 per band between equal rings, none between unequal ones.
TEST(SpineBranchIndices, QuadsPerEqualBand)
{
    struct Case
    {
        std::vector<int32_t> vCounts;
        uint32_t uiQuads;
    };
    const Case aCases[] = {{{5, 5}, 4}, {{5, 7}, 0}, {{7, 7, 7}, 12}, {{5, 5, 7, 7}, 4 + 6}};
    CSpineNode node;
    for (const Case& c : aCases)
    {
        std::unique_ptr<SpinePart> pPart = RingStack(c.vCounts);
        BranchIndices::BuildQuads(pPart->m_vSpine, false, *pPart->m_pBranchSkin);
        EXPECT_EQ(pPart->m_pBranchSkin->GetQuadIndexCount(), 4u * c.uiQuads) << c.vCounts.size();
    }
    std::unique_ptr<SpinePart> pPart = RingStack({5, 5});
    BranchIndices::BuildQuads(pPart->m_vSpine, false, *pPart->m_pBranchSkin);
    const uint32_t auiFirst[4] = {6, 5, 0, 1};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(pPart->m_pBranchSkin->GetQuadIndex(i), auiFirst[i]);
}
