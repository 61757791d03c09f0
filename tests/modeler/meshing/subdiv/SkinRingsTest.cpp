// The rings of a subdivision branch's control skin around a straight skin
// spine along z (rings at z = 0, 5 and 10, base radius 2), without assets:
// ring sizes, the vertices' places and texture coordinates, displacement
// and squeeze, and the base ring handed over by a parent.

#include "meshing/subdiv/SkinRings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const float kTwoPi = 6.2831855f;

// Fields are offsets into the point's flat float array, so a vector field is the three floats from
// its offset on.
ZelVector3 Load(const SubDivPoint& point, int nField)
{
    return ZelVector3::Load(point.m_afValues + nField);
}

class SkinRingsTest : public ::testing::Test
{
protected:
    SkinRingsTest()
    {
        for (size_t j = 0; j < 3; ++j)
        {
            SpineVertex& point = m_spine[j];
            point.m_vPosition = ZelVector3(0.0f, 0.0f, 5.0f * static_cast<float>(j));
            point.m_mFrame.SetIdentity();
            point.m_fDistance = 5.0f * static_cast<float>(j);
            point.m_fPercent = 0.5f * static_cast<float>(j);
            // The rings get 1000, 2000 and 3000, so a vertex that took its wind from the wrong
            // ring would show.
            point.m_afWind[0] = 1000.0f * static_cast<float>(j + 1);
        }
        m_settings.m_nRadialSegments = 4;
        m_settings.m_baseLayer.uTile = 2.0f; // relative: floor(2 sqrt(2) + 0.5) = 3 repeats
        m_settings.m_detailLayer.uTile = 2.0f;
        // An absolute U tile is the repeat count itself, 2 here, while the relative base layer is
        // scaled by the branch's size and rounded. The absolute V in the next line makes the
        // detail V equal to the fraction along the spine.
        m_settings.m_detailLayer.uAbsolute = true;
        m_settings.m_detailLayer.vAbsolute = true;
        m_settings.m_fRelaxScale = 0.5f;
    }

    void Build()
    {
        const SkinRingsInput input{m_settings, m_baseRing, m_flares, 2.0f, m_bAttachFailed, m_bHandDrawn};
        // The lists are filled in place, but the tile counts, junction and bounds are plain values
        // in the struct and have to be copied back. The junction goes in with its old value, so a
        // build that doesn't set it hands the same one back.
        SkinRings rings{m_vertices, m_seams, m_baseDisplacement, 0.0f, 0.0f, m_junction, ZelBox()};
        BuildSkinRings(input, m_spine, rings);
        m_fUTileCount = rings.fUTileCount;
        m_fDetailUTileCount = rings.fDetailUTileCount;
        m_junction = rings.junction;
        m_bounds = rings.bounds;
    }
    // The ring size is known only after Build has written it to the spine. Ring 0 stands for the
    // others, as they share one size.
    size_t K() const { return static_cast<size_t>(m_spine[0].m_nRingVertexCount); }
    // Vertex i of ring j (the seam vertex for i = K).
    const SubDivPoint& Vertex(size_t j, size_t i) const { return i < K() ? m_vertices[j * K() + i] : m_seams[j]; }

    std::vector<SpineVertex> m_spine = std::vector<SpineVertex>(3);
    SubDivMeshSettings m_settings;
    std::vector<SubDivPoint> m_baseRing;
    std::vector<SkinFlare> m_flares;
    bool m_bAttachFailed = false;
    bool m_bHandDrawn = false;
    std::vector<SubDivPoint> m_vertices;
    std::vector<SubDivPoint> m_seams;
    std::vector<ZelVector3> m_baseDisplacement = std::vector<ZelVector3>(2); // stale
    float m_fUTileCount = 0.0f;
    float m_fDetailUTileCount = 0.0f;
    // A value no build here produces, so that a junction left alone can be told from one computed
    // as 0.
    JunctionTexCoords m_junction{-5.0f, -5.0f};
    ZelBox m_bounds;
};

// A square base ring of half-diagonal 3 at z = -1.
std::vector<SubDivPoint> SquareBaseRing()
{
    // Wider than ring 0 with its radius of 2, and one unit below it, so there is a real junction
    // to cover. Fields other than the position keep their defaults.
    std::vector<SubDivPoint> ring(4);
    for (size_t i = 0; i < 4; ++i)
    {
        ring[i].InitDefault();
        const float a = kTwoPi * static_cast<float>(i) / 4.0f;
        ZelVector3(3.0f * std::cos(a), 3.0f * std::sin(a), -1.0f).Store(ring[i].m_afValues + SubDivPoint::kPosition);
    }
    return ring;
}
} // namespace

TEST_F(SkinRingsTest, TheRingSizeIsEvenOrTheBaseRings)
{
    struct Case
    {
        const char* pName;
        int32_t nRadial;
        bool bAttachFailed;
        size_t nBaseRing;
        size_t K;
    };
    // Without a base ring the count is rounded up to an even number of at least 2: 5 gives 6, and
    // -3 gives 2. A refused attachment falls back to 4 whatever the setting, here 8. A base ring
    // overrides the setting with its own size, even an odd 7, because the junction joins the two
    // rings vertex by vertex.
    const Case cases[] = {
        {"even", 4, false, 0, 4},      {"odd rounds up", 5, false, 0, 6}, {"one", 1, false, 0, 2},
        {"negative", -3, false, 0, 2}, {"refused", 8, true, 0, 4},        {"base ring", 4, false, 7, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_settings.m_nRadialSegments = c.nRadial;
        m_bAttachFailed = c.bAttachFailed;
        m_baseRing.assign(c.nBaseRing, SubDivPoint());
        for (SubDivPoint& point : m_baseRing)
            point.InitDefault();
        Build();
        ASSERT_EQ(c.K, K());
        // The cases share one fixture, so the exact count also shows that the previous build's
        // vertices were dropped. Seam vertices are kept in their own list, one per ring, and don't
        // count towards K.
        EXPECT_EQ(3 * c.K, m_vertices.size());
        EXPECT_EQ(3u, m_seams.size());
        for (size_t j = 0; j < 3; ++j)
        {
            EXPECT_EQ(static_cast<int32_t>(j * c.K), m_spine[j].m_nFirstRingVertex);
            EXPECT_EQ(static_cast<int32_t>(c.K), m_spine[j].m_nRingVertexCount);
        }
    }
}

TEST_F(SkinRingsTest, VerticesCircleTheSpineWithTheirTextureCoordinates)
{
    Build();
    ASSERT_EQ(4u, K());
    EXPECT_EQ(3.0f, m_fUTileCount);
    EXPECT_EQ(2.0f, m_fDetailUTileCount);
    EXPECT_TRUE(m_baseDisplacement.empty()) << "no base ring, no base-ring displacement";
    EXPECT_EQ(-5.0f, m_junction.fBaseV) << "no base ring, no junction";
    // The four vertices of a ring sit on the axes at distance 2, and the rings run from z = 0 to
    // 10, so the box is exactly their extent.
    EXPECT_EQ(ZelVector3(-2.0f, -2.0f, 0.0f), m_bounds.m_vMin);
    EXPECT_EQ(ZelVector3(2.0f, 2.0f, 10.0f), m_bounds.m_vMax);
    for (size_t j = 0; j < 3; ++j)
    {
        const SpineVertex& point = m_spine[j];
        EXPECT_EQ(2.0f, point.m_fRadius);
        EXPECT_EQ(2.0f, point.m_fFullRadius);
        // With these settings the base V grows by 0.075 per unit of length: 0, 0.375 and 0.75 on
        // the three rings.
        EXPECT_FLOAT_EQ(0.075f * point.m_fDistance, point.m_fTexV);
        EXPECT_EQ(point.m_fPercent, point.m_fDetailTexV);
        // Index 4 is the seam vertex. It lies on vertex 0 but carries the full U, 3 on the base
        // layer and 2 on the detail layer. Without it the last face would run from U 2.25 back to
        // 0 and squash the whole texture into a quarter of the ring.
        for (size_t i = 0; i <= 4; ++i)
        {
            SCOPED_TRACE("ring " + std::to_string(j) + " vertex " + std::to_string(i));
            const SubDivPoint& vertex = Vertex(j, i);
            const float N = static_cast<float>(i) / 4.0f;
            const ZelVector3 vRadial(std::cos(N * kTwoPi), std::sin(N * kTwoPi), 0.0f);
            EXPECT_NEAR(0.0f, Distance(vRadial, Load(vertex, SubDivPoint::kRadial)), 1e-6f);
            EXPECT_NEAR(0.0f, Distance(point.m_vPosition + vRadial * 2.0f, Load(vertex, SubDivPoint::kPosition)),
                        1e-5f);
            EXPECT_FLOAT_EQ(N * 3.0f, vertex.m_afValues[SubDivPoint::kBaseTexCoord]);
            EXPECT_EQ(point.m_fTexV, vertex.m_afValues[SubDivPoint::kBaseTexCoord + 1]);
            EXPECT_FLOAT_EQ(N * 2.0f, vertex.m_afValues[SubDivPoint::kDetailTexCoord]);
            EXPECT_EQ(point.m_fPercent, vertex.m_afValues[SubDivPoint::kDetailTexCoord + 1]);
            EXPECT_EQ(point.m_afWind[0], vertex.m_afValues[SubDivPoint::kWind]);
            EXPECT_EQ(ZelVector3(), Load(vertex, SubDivPoint::kDisplacement));
            // The radius of 2 and the relax scale of 0.5 cancel out, which leaves sqrt(t): 0 at
            // the base, about 0.71 in the middle and 1 at the tip.
            EXPECT_FLOAT_EQ(std::sqrt(point.m_fPercent), vertex.m_afValues[SubDivPoint::kRelaxWeight])
                << "r x sqrt(t) x relax scale";
        }
    }
}

TEST_F(SkinRingsTest, MapDisplacementAndSqueezeMoveTheVertices)
{
    struct Case
    {
        const char* pName;
        float fAmount;
        float fOffset;
        float fSqueeze;
        float fDampening;
        float fRadius;       // of ring 1 in x and y
        float fDisplacement; // along the radial
    };
    // An amount without an offset moves nothing. With the offset, 0.25 x 2 x radius 2 gives 1,
    // stored in the displacement field while the position keeps its radius of 2. Squeeze scales
    // the position itself, and on this upright spine the dampening weakens it: 2 x (1 - 0.5 x (1 -
    // 0.5)) = 1.5 at half dampening, and the full 2 at dampening 1.
    const Case cases[] = {
        {"neutral map", 2.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f},
        {"offset map", 2.0f, 0.25f, 0.0f, 0.0f, 2.0f, 1.0f}, // 0.25 x 2 x r
        {"squeezed", 0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f},
        {"upright, fully dampened", 0.0f, 0.0f, 0.5f, 1.0f, 2.0f, 0.0f},
        {"upright, half dampened", 0.0f, 0.0f, 0.5f, 0.5f, 1.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_settings.m_fDisplacementAmount = c.fAmount;
        m_settings.m_fDisplacementOffset = c.fOffset;
        m_settings.m_fSqueeze = c.fSqueeze;
        m_settings.m_fSqueezeDampening = c.fDampening;
        Build();
        for (size_t i = 0; i < 4; ++i)
        {
            const SubDivPoint& vertex = Vertex(1, i);
            // The radial stays a unit vector under squeeze, so multiplying it by the expected
            // radius gives the vertex's place around the ring's centre at z = 5.
            const ZelVector3 vRadial = Load(vertex, SubDivPoint::kRadial);
            EXPECT_NEAR(
                0.0f,
                Distance(ZelVector3(0.0f, 0.0f, 5.0f) + vRadial * c.fRadius, Load(vertex, SubDivPoint::kPosition)),
                1e-5f)
                << i;
            EXPECT_NEAR(0.0f, Distance(vRadial * c.fDisplacement, Load(vertex, SubDivPoint::kDisplacement)), 1e-6f)
                << i;
        }
    }
}

TEST_F(SkinRingsTest, ABaseRingSetsTheJunctionAndItsOwnDisplacement)
{
    m_baseRing = SquareBaseRing();
    m_settings.m_fTextureDensity = 0.5f;
    m_settings.m_fDisplacementAmount = 2.0f;
    m_settings.m_fDisplacementOffset = 0.25f;
    Build();
    ASSERT_EQ(4u, K());
    // This has to follow Build: the function reads the radius, distance and V of the spine's first
    // rings, and the radius and V are written by the build.
    const JunctionTexCoords expected = ComputeJunctionTexCoords(m_spine, m_baseRing, 0.5f, m_settings.m_detailLayer);
    EXPECT_EQ(expected.fBaseV, m_junction.fBaseV);
    EXPECT_EQ(expected.fDetailV, m_junction.fDetailV);
    EXPECT_LT(m_junction.fBaseV, 0.0f) << "below ring 0's V";
    // The list starts with two stale entries, so four shows that it was replaced, with one entry
    // per base-ring vertex.
    ASSERT_EQ(4u, m_baseDisplacement.size());
    for (size_t i = 0; i < 4; ++i)
    {
        // 0.25 x 2 x ring 0's radius along ring 0's radials; relaxed by r
        // alone.
        EXPECT_NEAR(0.0f, Distance(Load(Vertex(0, i), SubDivPoint::kRadial) * 1.0f, m_baseDisplacement[i]), 1e-6f);
        EXPECT_EQ(2.0f * 0.5f, Vertex(2, i).m_afValues[SubDivPoint::kRelaxWeight]);
    }

    // A drawn branch on a base ring turns its rings a quarter.
    m_bHandDrawn = true;
    Build();
    EXPECT_NEAR(0.0f, Distance(ZelVector3(0.0f, 2.0f, 0.0f), Load(Vertex(0, 0), SubDivPoint::kPosition)), 1e-5f);
}
