// Cap::Build on a hand-made end ring: the displacement, slope, growth scale,
// quads, ambient occlusion and the cap skin's file block.

#include "../../VectorExpectations.h"
#include "../../RecordingConsole.h"
#include "RecordingSysApp.h"
#include "UnownedHostServices.h"
#include "ZelMasterXMLInterface.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/CapBuildInput.h"
#include "meshing/spine/SpineVertex.h"
#include "../../StubAssetLibrary.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const float kTwoPi = 6.28318530717958647692f;

// A library whose every displacement source answers one value.
class ConstantLibrary : public StubAssetLibrary
{
public:
    float SampleDisplacement(int, int, float, float) const override { return m_fValue; }

    float m_fValue = 0.5f;
};

// A cap built by hand on an end ring of g + 1 vertices of radius 1 at the
// origin, facing +Z; the ring comes first in the branch skin.
class CapBuild : public ::testing::Test
{
protected:
    CapBuild()
    {
        m_end.m_mFrame.SetIdentity();
        m_end.m_fRadius = 1.0f;
        m_amount.AssignFloat(1.0f, nullptr);
        m_cap.m_nRingCount = 2;
    }

    // What the model gives the build: the library, growth mode and quads.
    CapBuildInput Input(float fGrowthScale)
    {
        CapBuildInput input;
        input.m_pConsole = &m_console;
        input.m_pAssets = m_pAssets;
        input.m_bGrowth = m_bGrowth;
        input.m_fGrowthScale = fGrowthScale;
        input.m_bQuads = m_bQuads;
        return input;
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
        m_cap.Build(m_branch, Input(fGrowthScale));
    }
    float Height(uint32_t i) const { return m_cap.m_sSkin.GetVertices()[i].m_afPosition[2]; }

    ConstantLibrary m_library;
    const AssetLibrary* m_pAssets = &m_library;
    bool m_bGrowth = false;
    bool m_bQuads = false;
    RecordingConsole m_console;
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
        float fHigh; // vertex 0, at the cap angle
        float fLow;  // vertex 4, opposite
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
        m_bGrowth = c.bGrowth;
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
    m_bQuads = true;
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
    m_bQuads = false;
    Build(8);
    EXPECT_FALSE(m_cap.m_sSkin.HasQuads());
}

TEST_F(CapBuild, WithoutASpineVertexTheCapStaysEmpty)
{
    Build(8);
    ASSERT_GT(m_cap.m_sSkin.GetVertexCount(), 0u);
    m_cap.m_pSpineVertex = nullptr;
    m_cap.Build(m_branch, Input(1.0f));
    EXPECT_EQ(0u, m_cap.m_sSkin.GetVertexCount());
    EXPECT_EQ(0u, m_cap.m_sSkin.GetIndexCount());
    EXPECT_EQ(1u, m_console.Count("<error>[INTERNAL ERROR]"));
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
    class Probe : public ConstantLibrary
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
    m_cap.SetDisplacementTransform(0.1f, 0.2f, 2.0f, kTwoPi / 4.0f);
    m_cap.SampleDisplacement(&probe, 0, 0, 0.75f, 0.5f);
    EXPECT_NEAR(0.6f, probe.m_fU, 1e-5f);
    EXPECT_NEAR(1.2f, probe.m_fV, 1e-5f);
}
} // namespace
