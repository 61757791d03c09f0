// The texture step on the rings of a three-point spine up the z axis (radius
// 0.5, eight vertices a ring, flat curves, no displacement image: every
// sample reads 0.5): V along the spine and onto a fork, U around the ring and
// across its seam, the displacement and the weld's undisplaced first ring,
// next-level positions, and the path-length U correction.

#include "meshing/spine/BranchRings.h"
#include "meshing/spine/BranchTexCoords.h"
#include "ZelBox.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// A spine of three points at z = 1, 2, 3 whose rings are built, with its skin.
struct Fixture
{
    Fixture()
    {
        settings.m_nSegmentsStyle = 1;
        settings.m_nRadialSegments = 7;
        settings.m_fSegmentsMultiplier = 1.0f;
        settings.m_fForkRadiusScale = 0.5f;
        settings.m_afForkSideRadiusScale[0] = 0.8f;
        settings.m_afForkSideRadiusScale[1] = 1.0f;
        settings.m_baseLayer.uTile = 2.0f;
        settings.m_baseLayer.uAbsolute = true;
        settings.m_baseLayer.uOffset = 0.25f;
        settings.m_baseLayer.vTile = 4.0f;
        settings.m_detailLayer = settings.m_baseLayer;
        spine.resize(3);
        for (size_t i = 0; i < spine.size(); ++i)
        {
            spine[i].m_vPosition = ZelVector3(0.0f, 0.0f, static_cast<float>(i + 1));
            spine[i].m_mFrame.SetIdentity();
            spine[i].m_fDistance = static_cast<float>(i);
            spine[i].m_fPercent = 0.5f * static_cast<float>(i);
        }
        input.m_fStartRadius = 0.5f;
        input.m_fGrowthRadius = 0.5f;
        input.m_fSpineLength = 2.0f;
    }

    void Build()
    {
        BranchRingInput rings;
        rings.m_fStartRadius = input.m_fStartRadius;
        rings.m_fGrowthRadius = input.m_fGrowthRadius;
        rings.m_fSpineLength = input.m_fSpineLength;
        ZelBox bounds;
        bounds.SetEmpty();
        ASSERT_TRUE(BranchRings::Build(settings, rings, {}, spine, skin, bounds));
        BranchTexCoords::Build(settings, input, spine, skin);
    }

    const NodeSkinVertex& Vertex(size_t nPoint, int32_t j) const
    {
        return skin.GetVertices()[spine[nPoint].m_nFirstRingVertex + j];
    }
    float RadiusOf(size_t nPoint, int32_t j) const
    {
        return Length(ZelVector3::Load(Vertex(nPoint, j).m_afPosition) - spine[nPoint].m_vPosition);
    }

    SpineMeshSettings settings;
    BranchTexCoordInput input;
    std::vector<SpineVertex> spine;
    NodeSkin skin;
};
} // namespace

// V grows by 0.075 x tile per unit of length from the offset; a fork's V
// goes on from the spine's end, faster by 1 / (scale x side scale).
TEST(BranchTexCoords, VFollowsTheLengthAndAForkContinuesTheSpine)
{
    Fixture spine;
    spine.Build();
    const float fStep = 4.0f * 0.075f;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(fStep * static_cast<float>(i), spine.spine[i].m_fTexV, 1e-6f) << i;

    Fixture fork;
    fork.input.m_nPart = 1;
    fork.input.m_pSpineEnd = &spine.spine.back();
    fork.Build();
    const float fForkStep = fStep / (0.5f * 0.8f);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(spine.spine.back().m_fTexV + fForkStep * static_cast<float>(i), fork.spine[i].m_fTexV, 1e-5f) << i;
}

// Around a ring U climbs evenly by whole tiles, so the seam vertex, which
// sits where the first one does with the same V, closes the texture without
// a jump; the rings' U spans are recorded on every vertex.
TEST(BranchTexCoords, UClimbsWholeTilesAroundTheRingAndTheSeamMatches)
{
    Fixture f;
    f.Build();
    for (size_t i = 0; i < 3; ++i)
    {
        const int32_t n = f.spine[i].m_nRingVertexCount;
        const NodeSkinVertex& first = f.Vertex(i, 0);
        const NodeSkinVertex& seam = f.Vertex(i, n - 1);
        EXPECT_NEAR(0.25f, first.m_afTexCoord[0], 1e-6f) << i;
        EXPECT_NEAR(2.25f, seam.m_afTexCoord[0], 1e-5f) << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(first.m_afPosition[k], seam.m_afPosition[k]) << i;
        EXPECT_EQ(first.m_afTexCoord[1], seam.m_afTexCoord[1]) << i;
        EXPECT_EQ(first.m_afDetailTexCoord[1], seam.m_afDetailTexCoord[1]) << i;
        for (int32_t j = 0; j + 1 < n; ++j)
        {
            EXPECT_NEAR(2.0f / static_cast<float>(n - 1),
                        f.Vertex(i, j + 1).m_afTexCoord[0] - f.Vertex(i, j).m_afTexCoord[0], 1e-5f)
                << i << ", " << j;
            const NodeSkinVertexExtra& extra = f.skin.GetExtras()[f.spine[i].m_nFirstRingVertex + j];
            EXPECT_EQ(first.m_afTexCoord[0], extra.m_afBaseUSpan[0]);
            EXPECT_EQ(seam.m_afTexCoord[0], extra.m_afBaseUSpan[1]);
        }
    }
}

// An offset displacement of 0.5 at amount 1 pushes every ring out by half
// its radius, except a welded part's first ring, which sits on the parent;
// next-level positions follow the vertex, or the spine point when the next
// level drops the branch.
TEST(BranchTexCoords, DisplacementSparesTheWeldedRingAndNextLevelPositionsFollowTheDrop)
{
    struct Case
    {
        const char* pWhat;
        bool bWelded;
        bool bDrops;
        float afRadius[3];
    };
    const Case cases[] = {
        {"plain", false, false, {0.75f, 0.75f, 0.75f}},
        {"welded", true, false, {0.5f, 0.75f, 0.75f}},
        {"next level drops the branch", false, true, {0.75f, 0.75f, 0.75f}},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        f.settings.m_fDisplacementAmount = 1.0f;
        f.settings.m_fDisplacementOffset = 0.5f;
        f.input.m_bWelded = c.bWelded;
        f.input.m_bNextLevelDropsBranch = c.bDrops;
        f.Build();
        for (size_t i = 0; i < 3; ++i)
        {
            for (int32_t j = 0; j < f.spine[i].m_nRingVertexCount; ++j)
            {
                EXPECT_NEAR(c.afRadius[i], f.RadiusOf(i, j), 1e-5f) << c.pWhat << ", ring " << i << ", vertex " << j;
                const NodeSkinVertex& vertex = f.Vertex(i, j);
                const ZelVector3 vNext = ZelVector3::Load(vertex.m_afLodPosition);
                const ZelVector3 vExpected = c.bDrops ? f.spine[i].m_vPosition : ZelVector3::Load(vertex.m_afPosition);
                EXPECT_EQ(vExpected, vNext) << c.pWhat << ", ring " << i << ", vertex " << j;
            }
        }
    }
}

// Unevenly spaced ring vertices get U by the path walked from the first,
// between the first and the last vertex's U; the detail layer only when asked.
TEST(BranchTexCoords, URingCorrectionSpreadsUByPathLength)
{
    const float afX[4] = {0.0f, 1.0f, 3.0f, 6.0f};
    for (bool bDetail : {false, true})
    {
        NodeSkinVertex ring[4];
        NodeSkinVertexExtra extras[4];
        for (int k = 0; k < 4; ++k)
        {
            ZelVector3(afX[k], 0.0f, 0.0f).Store(ring[k].m_afPosition);
            ring[k].m_afTexCoord[0] = static_cast<float>(k) / 3.0f;
            ring[k].m_afDetailTexCoord[0] = 2.0f * static_cast<float>(k) / 3.0f;
        }
        BranchTexCoords::CorrectRingU(ring, extras, 4, bDetail);
        const float afExpected[4] = {0.0f, 1.0f / 6.0f, 0.5f, 1.0f};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(afExpected[k], ring[k].m_afTexCoord[0], 1e-6f) << k;
            const float fDetail = bDetail ? 2.0f * afExpected[k] : 2.0f * static_cast<float>(k) / 3.0f;
            EXPECT_NEAR(fDetail, ring[k].m_afDetailTexCoord[0], 1e-6f) << bDetail << ", " << k;
        }
    }
}
