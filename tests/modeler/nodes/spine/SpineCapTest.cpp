// End caps of spine parts on the branch surface fixture: their topology,
// positions, frames and circular UVs, the border and its band, and when a
// part gets one.

#include "SpineSurfaceFixture.h"
#include "../../VectorExpectations.h"

#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpinePart.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
const float kTwoPi = 6.28318530717958647692f;

// Fixture F with caps on: a flat, undisplaced cap on the end ring of nine.
class SpineEndCap : public SpineSurface
{
protected:
    SpineEndCap()
    {
        SetBool(CSpineNode::kGeometryTypesCap, true);
        SetFloat(CSpineNode::kBranchCapSlope, 0.0f);
        SetFloat(CSpineNode::kDisplacementCapAmount, 0.0f);
    }
    const Cap* CapOf(int nPart) { return LodPart(0, nPart).m_pCap.get(); }
    const NodeSkinVertex& CapVertex(uint32_t i) { return CapOf(0)->m_sSkin.GetVertices()[i]; }
    const SpineVertex& End() { return Samples(0, 0).back(); }
    // The end frame's cross-section axes X, Y and spine direction D.
    ZelVector3 Axis(int nRow) { return ZelVector3::Load(End().m_mFrame.m_af + 3 * nRow); }
    // The point at angle a and radius r around the end point, pushed by h along D.
    ZelVector3 Around(float a, float r, float h = 0.0f)
    {
        return End().m_vPosition + r * std::cos(a) * Axis(0) + r * std::sin(a) * Axis(1) + h * Axis(2);
    }
};

TEST_F(SpineEndCap, TwoRingsMakeAFanOfEightTriangles)
{
    Compute();
    ASSERT_NE(nullptr, CapOf(0));
    const NodeSkin& skin = CapOf(0)->m_sSkin;
    ASSERT_EQ(9u, skin.GetVertexCount());
    ASSERT_EQ(24u, skin.GetIndexCount());
    EXPECT_EQ(18u, Skin().GetVertexCount()) << "no border: the reserved ring is released";
    const uint32_t auiFirst[3] = {1, 8, 0};
    const uint32_t auiLast[3] = {0, 8, 7};
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(auiFirst[i], skin.GetIndex(i)) << i;
        EXPECT_EQ(auiLast[i], skin.GetIndex(21 + i)) << i;
    }
    EXPECT_FALSE(skin.HasQuads());

    // The centre on the spine's end, the rim on the welded end ring, every
    // frame facing along the spine with the texture axis as tangent.
    const ZelVector3 P = End().m_vPosition;
    ExpectNear(P, At(CapVertex(8).m_afPosition), "centre");
    for (uint32_t k = 0; k < 9; ++k)
    {
        const std::string strVertex = "vertex " + std::to_string(k);
        if (k < 8)
        {
            const float a = kTwoPi * static_cast<float>(k) / 8.0f;
            const float r = End().m_fRadius;
            ExpectNear(Around(a, r), At(CapVertex(k).m_afPosition), strVertex);
            ExpectNear(At(Vertex(0, 1, static_cast<int>(k)).m_afPosition), At(CapVertex(k).m_afPosition),
                       "weld of " + strVertex);
            EXPECT_NEAR(0.5f * (std::cos(a) + 1.0f), CapVertex(k).m_afTexCoord[0], 1e-5f) << strVertex;
            EXPECT_NEAR(0.5f * (std::sin(a) + 1.0f), CapVertex(k).m_afTexCoord[1], 1e-5f) << strVertex;
        }
        else
        {
            EXPECT_EQ(0.5f, CapVertex(k).m_afTexCoord[0]);
            EXPECT_EQ(0.5f, CapVertex(k).m_afTexCoord[1]);
        }
        EXPECT_EQ(CapVertex(k).m_afTexCoord[0], CapVertex(k).m_afDetailTexCoord[0]) << strVertex;
        EXPECT_EQ(CapVertex(k).m_afTexCoord[1], CapVertex(k).m_afDetailTexCoord[1]) << strVertex;
        ExpectNear(Axis(2), At(CapVertex(k).m_afNormal), "normal of " + strVertex);
        ExpectNear(Axis(0), At(CapVertex(k).m_afTangent), "tangent of " + strVertex);
        ExpectNear(Cross(Axis(2), Axis(0)), At(CapVertex(k).m_afBinormal), "binormal of " + strVertex);
        EXPECT_EQ(1.0f, CapVertex(k).m_afBlendTexCoord[2]) << strVertex;
    }
    EXPECT_EQ(1.0f, CapVertex(0).m_afTexCoord[0]);
    EXPECT_EQ(0.5f, CapVertex(0).m_afTexCoord[1]);
}

TEST_F(SpineEndCap, ThreeCapSegmentsMakeFourRings)
{
    SetInt(CSpineNode::kSegmentsCap, 3);
    Compute();
    ASSERT_NE(nullptr, CapOf(0));
    const NodeSkin& skin = CapOf(0)->m_sSkin;
    ASSERT_EQ(4, CapOf(0)->m_nRingCount);
    ASSERT_EQ(25u, skin.GetVertexCount());
    EXPECT_EQ(120u, skin.GetIndexCount());
    EXPECT_EQ(18u, Skin().GetVertexCount());

    // Ring r lies a third of the way further in on every spoke.
    for (uint32_t r = 0; r < 3; ++r)
    {
        for (uint32_t k = 0; k < 8; ++k)
        {
            const float t = static_cast<float>(r) / 3.0f;
            const float a = kTwoPi * static_cast<float>(k) / 8.0f;
            const float fRadius = End().m_fRadius * (1.0f - t);
            const NodeSkinVertex& vertex = CapVertex(r * 8 + k);
            const std::string strWhat = "ring " + std::to_string(r) + " vertex " + std::to_string(k);
            ExpectNear(Around(a, fRadius), At(vertex.m_afPosition), strWhat);
            EXPECT_NEAR(0.5f + 0.5f * (1.0f - t) * std::cos(a), vertex.m_afTexCoord[0], 1e-5f) << strWhat;
            EXPECT_NEAR(0.5f + 0.5f * (1.0f - t) * std::sin(a), vertex.m_afTexCoord[1], 1e-5f) << strWhat;
            ExpectNear(Axis(2), At(vertex.m_afNormal), "normal of " + strWhat);
        }
    }
    // Every index lies inside the skin, and every vertex is used.
    std::vector<int> vUses(25, 0);
    for (uint32_t i = 0; i < skin.GetIndexCount(); ++i)
    {
        ASSERT_LT(skin.GetIndex(i), 25u);
        ++vUses[skin.GetIndex(i)];
    }
    for (uint32_t i = 0; i < 25; ++i)
        EXPECT_GT(vUses[i], 0) << i;
}

// A border keeps the reserved ring: it copies the pulled-in rim, and the
// branch's index list gains the band from the end ring to it. Its normals
// are the rim's for offset 0 and the end ring's from offset 1 on.
TEST_F(SpineEndCap, BorderRingAndBand)
{
    SetFloat(CSpineNode::kBranchCapBorder, 0.5f);
    struct Case
    {
        float fOffset;
        bool bEndNormals;
    };
    for (const Case& c : {Case{0.0f, false}, Case{1.0f, true}, Case{2.5f, true}})
    {
        SCOPED_TRACE(c.fOffset);
        SetFloat(CSpineNode::kBranchCapOffset, c.fOffset);
        Compute();
        ASSERT_NE(nullptr, CapOf(0));
        ASSERT_EQ(27u, Skin().GetVertexCount());
        EXPECT_EQ(96u, Skin().GetIndexCount()) << "two bands of sixteen triangles";
        bool bUsesBorder = false;
        for (uint32_t i = 0; i < Skin().GetIndexCount(); ++i)
            bUsesBorder = bUsesBorder || Skin().GetIndex(i) >= 18u;
        EXPECT_TRUE(bUsesBorder);

        ExpectNear(Around(0.0f, 0.0f, c.fOffset), At(CapVertex(8).m_afPosition), "centre pushed by the offset");
        for (uint32_t j = 0; j <= 8; ++j)
        {
            const std::string strWhat = "border vertex " + std::to_string(j);
            const NodeSkinVertex& border = Skin().GetVertices()[18 + j];
            const NodeSkinVertex& rim = CapVertex(j % 8);
            const NodeSkinVertex& end = Skin().GetVertices()[9 + j];
            const float a = kTwoPi * static_cast<float>(j) / 8.0f;
            const float r = 0.5f * End().m_fRadius;
            ExpectNear(Around(a, r, c.fOffset), At(border.m_afPosition), strWhat);
            ExpectNear(At(rim.m_afPosition), At(border.m_afPosition), strWhat);
            ExpectNear(c.bEndNormals ? At(end.m_afNormal) : At(rim.m_afNormal), At(border.m_afNormal),
                       "normal of " + strWhat);
        }
    }
}

TEST_F(SpineEndCap, WhenAPartGetsACap)
{
    // The default taper closes the tip: nothing to cap.
    SetFloatCurve(CSpineNode::kBranchRadius, m_node.Records().GetPropertyRecord(CSpineNode::kBranchRadius)->GetFloat(),
                  Curve(4));
    Compute();
    EXPECT_EQ(nullptr, CapOf(0));
    EXPECT_EQ(18u, Skin().GetVertexCount());

    // The cap-rings curve at 0 still leaves the rim and the centre.
    SetFloatCurve(CSpineNode::kBranchRadius, m_node.Records().GetPropertyRecord(CSpineNode::kBranchRadius)->GetFloat(),
                  nullptr);
    SetFloatCurve(CSpineNode::kLodCapRings, 1.0f, FlatCurve(0.0f));
    SetInt(CSpineNode::kSegmentsCap, 5);
    Compute();
    ASSERT_NE(nullptr, CapOf(0));
    EXPECT_EQ(2, CapOf(0)->m_nRingCount);
    EXPECT_EQ(9u, CapOf(0)->m_sSkin.GetVertexCount());
}

TEST_F(SpineEndCap, AGeneratorWithoutBasisMakesNoCap)
{
    m_node.m_pGenerator = m_model.AddGenerator("Unprepared", 2);
    Compute();
    EXPECT_EQ(nullptr, CapOf(0));
    EXPECT_EQ(18u, Skin().GetVertexCount());
}

// A forked node caps its forks only; with no cap variance the second fork's
// cap takes the first one's values.
TEST_F(SpineEndCap, ForksAreCapped)
{
    SetAbsoluteSegments(10);
    SetFloat(CSpineNode::kBifurcationChance, 1.0f);
    SetFloat(CSpineNode::kBifurcationCapVariance, 0.0f);
    SetFloat(CSpineNode::kBranchCapAngle, 0.125f);
    SetFloat(CSpineNode::kBranchCapSlope, 0.3f);
    SetFloat(CSpineNode::kDisplacementCapAngle, 0.4f);
    SetFloat(CSpineNode::kDisplacementCapUOffset, 0.2f);
    Compute();
    ASSERT_TRUE(m_node.m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated);
    EXPECT_EQ(nullptr, CapOf(0));
    ASSERT_NE(nullptr, CapOf(1));
    ASSERT_NE(nullptr, CapOf(2));
    EXPECT_EQ(CapOf(1)->m_fAngle, CapOf(2)->m_fAngle);
    EXPECT_EQ(CapOf(1)->m_fSlope, CapOf(2)->m_fSlope);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(CapOf(1)->m_mDisplacementTransform[i], CapOf(2)->m_mDisplacementTransform[i]) << i;
    EXPECT_GT(CapOf(1)->m_sSkin.GetIndexCount(), 0u);

    SetFloat(CSpineNode::kBifurcationCapVariance, 1.0f);
    Compute();
    ASSERT_NE(nullptr, CapOf(2));
    EXPECT_NE(CapOf(1)->m_fAngle, CapOf(2)->m_fAngle);
}
} // namespace
