// End caps of spine parts: the cap on the branch surface fixture (its
// topology, positions, frames and circular UVs, the border and its band),
// when a part gets one, and Cap::Build on a hand-made end ring for the
// displacement, slope, growth scale and quads.

#include "SpineSurfaceFixture.h"

#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "nodes/spine/SpineMeshSettingsReader.h"
#include "nodes/spine/SpinePart.h"
#include "RecordingSysApp.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "ZelMasterXMLInterface.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
const float kTwoPi = 6.28318530717958647692f;

ZelVector3 At(const float* p)
{
    return ZelVector3::Load(p);
}

void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, const std::string& strWhat)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << strWhat;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << strWhat;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << strWhat;
}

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
    SetFloatCurve(CSpineNode::kBranchRadius, m_node.GetPropertyRecord(CSpineNode::kBranchRadius)->GetFloat(),
                  Curve(4));
    Compute();
    EXPECT_EQ(nullptr, CapOf(0));
    EXPECT_EQ(18u, Skin().GetVertexCount());

    // The cap-rings curve at 0 still leaves the rim and the centre.
    SetFloatCurve(CSpineNode::kBranchRadius, m_node.GetPropertyRecord(CSpineNode::kBranchRadius)->GetFloat(),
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
    ASSERT_TRUE(m_node.m_uSpineFlags & CSpineNode::kFlagBifurcated);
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

// A library whose every source answers one value.
class ConstantLibrary : public RampDisplacementLibrary
{
public:
    float SampleDisplacement(int, int, float, float) const override { return m_fValue; }
    float m_fValue = 0.5f;
};

// A model in growth mode or not.
class GrowthModel : public StandInTreeModel
{
public:
    GrowthTimeline GetGrowthTimeline() const override
    {
        GrowthTimeline timeline;
        timeline.m_bGrowth = m_bGrowth;
        return timeline;
    }
    bool m_bGrowth = false;
};

// A cap built by hand on an end ring of g + 1 vertices of radius 1 at the
// origin, facing +Z; the ring comes first in the branch skin.
class CapBuild : public ::testing::Test
{
protected:
    CapBuild()
    {
        m_model.m_pAssetLibrary = &m_library;
        m_model.m_pDrawModel = &m_draw;
        m_end.m_mFrame.SetIdentity();
        m_end.m_fRadius = 1.0f;
        m_amount.AssignFloat(1.0f, nullptr);
        m_cap.m_nRingCount = 2;
    }

    void Build(uint32_t g, float fGrowthScale = 1.0f)
    {
        m_end.m_nFirstRingVertex = 0;
        m_end.m_nRingVertexCount = static_cast<int32_t>(g + 1);
        m_branch.ResizeVertices(2 * (g + 1));
        for (uint32_t j = 0; j <= g; ++j)
        {
            NodeSkinVertex& vertex = m_branch.GetVertices()[j];
            vertex = NodeSkinVertex();
            const float a = kTwoPi * static_cast<float>(j) / static_cast<float>(g);
            ZelVector3(std::cos(a), std::sin(a), 0.0f).Store(vertex.m_afPosition);
            m_branch.GetExtras()[j] = NodeSkinVertexExtra();
        }
        m_cap.m_pSpineVertex = &m_end;
        m_cap.m_pDisplacementAmount = &m_amount;
        m_cap.Build(m_branch, ReadCapBuildInput(&m_model, 0, 0, fGrowthScale));
    }
    float Height(uint32_t i) const { return m_cap.m_sSkin.GetVertices()[i].m_afPosition[2]; }

    ConstantLibrary m_library;
    QuadsDrawModel m_draw;
    GrowthModel m_model;
    NodePropertyRecord m_amount;
    SpineVertex m_end;
    NodeSkin m_branch;
    Cap m_cap;
};

// Samples all equal to s: N is 0 up to s = 0.5 (the range starts from 0.5),
// 1 above it.
TEST_F(CapBuild, EqualSamplesGiveNoneOrFullDisplacement)
{
    struct Case
    {
        float s;
        float fHeight;
    };
    for (const Case& c : {Case{0.2f, 0.0f}, Case{0.5f, 0.0f}, Case{0.7f, 1.0f}})
    {
        SCOPED_TRACE(c.s);
        m_library.m_fValue = c.s;
        Build(8);
        for (uint32_t i = 0; i < 9; ++i)
            EXPECT_NEAR(c.fHeight, Height(i), 1e-6f) << i;
        EXPECT_NEAR(c.fHeight, m_branch.GetVertices()[3].m_afPosition[2], 1e-6f) << "welded end ring";
        EXPECT_NEAR(c.fHeight, m_branch.GetVertices()[8].m_afPosition[2], 1e-6f) << "seam duplicate";
    }
}

// The slope raises the side at the cap angle; a negative slope the other.
// Growth mode scales the displacement by the growth scale.
TEST_F(CapBuild, SlopeSidesAndGrowthScale)
{
    m_amount.AssignFloat(0.0f, nullptr);
    m_cap.m_nRingCount = 2;
    struct Case
    {
        float fSlope;
        bool bGrowth;
        float fHigh;  // vertex 0, at the cap angle
        float fLow;   // vertex 4, opposite
    };
    const Case cases[] = {
        {2.0f, false, 2.0f, 0.0f},
        {-2.0f, false, 0.0f, 2.0f},
        {2.0f, true, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fSlope);
        m_cap.m_fSlope = c.fSlope;
        m_model.m_bGrowth = c.bGrowth;
        Build(8, 0.5f);
        EXPECT_NEAR(c.fHigh, Height(0), 1e-5f);
        EXPECT_NEAR(c.fLow, Height(4), 1e-5f);
        EXPECT_NEAR(0.5f * (c.fHigh + c.fLow), Height(8), 1e-5f) << "centre";
        EXPECT_NEAR(0.5f * (c.fHigh + c.fLow), Height(2), 1e-5f) << "across";
    }
}

// Quads: g per outer band and g / 2 in the innermost; an odd g leaves the
// wedge from its last vertex to vertex 0 to the triangles.
TEST_F(CapBuild, QuadsCoverTheBandsAndPairsOfInnerWedges)
{
    m_draw.m_bQuads = true;
    struct Case
    {
        uint32_t g;
        int32_t nRings;
        uint32_t uiQuads;
    };
    for (const Case& c : {Case{8, 2, 4}, Case{7, 2, 3}, Case{8, 3, 12}})
    {
        SCOPED_TRACE(std::to_string(c.g) + " around, rings " + std::to_string(c.nRings));
        m_cap.m_nRingCount = c.nRings;
        Build(c.g);
        const NodeSkin& skin = m_cap.m_sSkin;
        ASSERT_EQ(4 * c.uiQuads, skin.GetQuadIndexCount());
        const uint32_t uiCentre = skin.GetVertexCount() - 1;
        const uint32_t uiLast = 4 * c.uiQuads - 4;
        EXPECT_EQ(uiCentre, skin.GetQuadIndex(uiLast + 3));
        const uint32_t uiRing = uiCentre - c.g;
        EXPECT_EQ(uiRing + (c.g % 2 == 0 ? 0 : c.g - 1), skin.GetQuadIndex(uiLast + 2)) << "last inner quad's end";
        EXPECT_EQ(c.g * (6 * static_cast<uint32_t>(c.nRings) - 9), skin.GetIndexCount()) << "triangles still";
    }
    m_draw.m_bQuads = false;
    Build(8);
    EXPECT_FALSE(m_cap.m_sSkin.HasQuads());
}

TEST_F(CapBuild, WithoutASpineVertexTheCapStaysEmpty)
{
    RecordingSysApp app;
    Build(8);
    ASSERT_GT(m_cap.m_sSkin.GetVertexCount(), 0u);
    m_cap.m_pSpineVertex = nullptr;
    m_cap.Build(m_branch, ReadCapBuildInput(&m_model, 0, 0, 1.0f));
    EXPECT_EQ(0u, m_cap.m_sSkin.GetVertexCount());
    EXPECT_EQ(0u, m_cap.m_sSkin.GetIndexCount());
    EXPECT_EQ(1u, app.CountConsole("<error>[INTERNAL ERROR]"));
}

TEST_F(CapBuild, TooFewRingsLeaveTheCapEmpty)
{
    Build(8);
    ASSERT_EQ(9u, m_cap.m_sSkin.GetVertexCount());
    m_cap.m_nRingCount = 1;
    Build(8);
    EXPECT_EQ(0u, m_cap.m_sSkin.GetVertexCount());
    EXPECT_EQ(0u, m_cap.m_sSkin.GetIndexCount());
    EXPECT_EQ(0.0f, m_branch.GetVertices()[0].m_afPosition[2]) << "the end ring is left alone";
}

// The occlusion records go ring by ring from the cursor on, and the cursor
// ends after the cap's last vertex.
TEST_F(CapBuild, AmbientOcclusionGoesRingByRing)
{
    m_cap.m_nRingCount = 3;
    Build(4);
    ASSERT_EQ(9u, m_cap.m_sSkin.GetVertexCount());
    std::vector<NodeSkin::AoRecord> records(12);
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = {static_cast<float>(i), 0.0f, 0.0f, 0.5f};
    size_t uiCursor = 2;
    m_cap.SetAmbientOcclusion(records, uiCursor);
    EXPECT_EQ(11u, uiCursor);
    for (uint32_t i = 0; i < 9; ++i)
    {
        EXPECT_EQ(static_cast<float>(i + 2), m_cap.m_sSkin.GetExtras()[i].m_afAmbientOcclusion[0]) << i;
        EXPECT_EQ(0.5f, m_cap.m_sSkin.GetExtras()[i].m_afAmbientOcclusion[3]) << i;
    }
}

// The cap skin goes to the file as "CapSkin" and comes back.
TEST_F(CapBuild, CapSkinRoundTrip)
{
    RecordingSysApp app;
    m_cap.m_nRingCount = 3;
    Build(6);
    ZelMasterXMLInterface xml;
    xml.New("Part");
    m_cap.WriteXml(UnownedHostServices(), true, xml, 5);
    ASSERT_TRUE(xml.ToChild("CapSkin"));
    xml.ToParent();

    Cap read;
    ASSERT_TRUE(read.ReadXml(UnownedHostServices(), xml));
    ASSERT_EQ(m_cap.m_sSkin.GetVertexCount(), read.m_sSkin.GetVertexCount());
    ASSERT_EQ(m_cap.m_sSkin.GetIndexCount(), read.m_sSkin.GetIndexCount());
    for (uint32_t i = 0; i < read.m_sSkin.GetIndexCount(); ++i)
        EXPECT_EQ(m_cap.m_sSkin.GetIndex(i), read.m_sSkin.GetIndex(i)) << i;
    for (uint32_t i = 0; i < read.m_sSkin.GetVertexCount(); ++i)
        ExpectNear(At(m_cap.m_sSkin.GetVertices()[i].m_afPosition), At(read.m_sSkin.GetVertices()[i].m_afPosition),
                   "vertex " + std::to_string(i));
    EXPECT_EQ(0u, app.CountConsole("<error>"));
}

// The displacement transform scales about the texture centre, turns
// counter-clockwise and then moves by the offsets.
TEST_F(CapBuild, DisplacementTransform)
{
    class Probe : public RampDisplacementLibrary
    {
    public:
        float SampleDisplacement(int, int, float fU, float fV) const override
        {
            m_fU = fU;
            m_fV = fV;
            return 0.5f;
        }
        mutable float m_fU = 0.0f;
        mutable float m_fV = 0.0f;
    } probe;
    m_model.m_pAssetLibrary = &probe;
    m_cap.SetDisplacementTransform(0.1f, 0.2f, 2.0f, kTwoPi / 4.0f);
    m_cap.SampleDisplacement(m_model.GetAssetLibrary(), 0, 0, 0.75f, 0.5f);
    EXPECT_NEAR(0.6f, probe.m_fU, 1e-5f);
    EXPECT_NEAR(1.2f, probe.m_fV, 1e-5f);
}
} // namespace
