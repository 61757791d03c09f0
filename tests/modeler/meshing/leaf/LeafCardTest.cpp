// A leaf card on the ground plane (normal up, tangent x, binormal y): what
// the quad holds whatever the options (counts, winding, texture rect), where
// the pivot and jitter put the corners, and what card smoothing does to the
// corner normals at its extremes.

#include "meshing/leaf/LeafCard.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{
const float kTolerance = 1e-5f;

LeafCard::Input MakeInput()
{
    LeafCard::Input input;
    input.m_fWidth = 2.0f;
    input.m_fHeight = 4.0f;
    input.m_vNormal = ZelVector3(0.0f, 0.0f, 1.0f);
    input.m_vTangent = ZelVector3(1.0f, 0.0f, 0.0f);
    input.m_vBinormal = ZelVector3(0.0f, 1.0f, 0.0f);
    input.m_vOut = ZelVector3(0.0f, 0.0f, 1.0f);
    return input;
}

ZelVector3 Position(const NodeSkin& skin, uint32_t k)
{
    return ZelVector3::Load(skin.GetVertices()[k].m_afPosition);
}

ZelVector3 Normal(const NodeSkin& skin, uint32_t k)
{
    return ZelVector3::Load(skin.GetVertices()[k].m_afNormal);
}
} // namespace

TEST(LeafCard, EveryCardIsTwoTrianglesFacingItsNormalOverTheWholeTexture)
{
    struct Case
    {
        const char* pWhat;
        bool bFlipped;
        bool bQuads;
        float fSmoothing;
    };
    const Case cases[] = {
        {"plain", false, false, 0.0f},
        {"flipped", true, false, 0.0f},
        {"drawn as quads", false, true, 0.0f},
        {"smoothed and flipped", true, true, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        LeafMeshSettings settings;
        settings.m_bQuadLeaves = c.bQuads;
        settings.m_fCardSmoothing = c.fSmoothing;
        LeafCard::Input input = MakeInput();
        input.m_bFlipped = c.bFlipped;
        NodeSkin skin;
        ASSERT_TRUE(LeafCard::Build(settings, input, skin));
        ASSERT_EQ(4u, skin.GetVertexCount());
        ASSERT_EQ(6u, skin.GetIndexCount());
        EXPECT_EQ(c.bQuads ? 4u : 0u, skin.GetQuadIndexCount());
        EXPECT_EQ(c.bQuads, skin.HasQuads());

        // Both triangles wind counter-clockwise seen from the card's front.
        for (uint32_t t = 0; t < 2; ++t)
        {
            const uint32_t* pTriangle = skin.GetIndices() + 3 * t;
            const ZelVector3 vFace = Cross(Position(skin, pTriangle[1]) - Position(skin, pTriangle[0]),
                                           Position(skin, pTriangle[2]) - Position(skin, pTriangle[0]));
            EXPECT_GT(vFace.z, 0.0f) << "triangle " << t;
        }
        // The corners take the four corners of the texture, each once; the
        // flip mirrors the texture across, not the corners.
        int nCornerMask = 0;
        for (uint32_t k = 0; k < 4; ++k)
        {
            const NodeSkinVertex& vertex = skin.GetVertices()[k];
            const float u = vertex.m_afTexCoord[0];
            const float v = vertex.m_afTexCoord[1];
            EXPECT_TRUE(u == 0.0f || u == 1.0f) << u;
            EXPECT_TRUE(v == 0.0f || v == 1.0f) << v;
            nCornerMask |= 1 << (static_cast<int>(u) * 2 + static_cast<int>(v));
            const bool bRight = vertex.m_afPosition[0] > 0.0f;
            EXPECT_EQ(bRight != c.bFlipped, u == 1.0f) << "corner " << k;
            EXPECT_EQ(vertex.m_afPosition[1] > 0.0f, v == 1.0f) << "corner " << k;
        }
        EXPECT_EQ(0xF, nCornerMask);
    }
}

TEST(LeafCard, ThePivotAndTheJitterPlaceTheCorners)
{
    struct Case
    {
        float fPivotX;
        float fPivotY;
        float fJitter;
    };
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.25f, 0.0f, 0.5f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pivot " << c.fPivotX << ", " << c.fPivotY << " jitter " << c.fJitter);
        LeafMeshSettings settings;
        settings.m_fCardJitter = c.fJitter;
        const float afOffsets[4] = {1.0f, -1.0f, 0.5f, 0.0f};
        std::copy(afOffsets, afOffsets + 4, settings.m_afCornerOffsets);
        LeafCard::Input input = MakeInput();
        input.m_fPivotX = c.fPivotX;
        input.m_fPivotY = c.fPivotY;
        NodeSkin skin;
        ASSERT_TRUE(LeafCard::Build(settings, input, skin));
        ZelVector3 vCentre;
        for (uint32_t k = 0; k < 4; ++k)
        {
            vCentre += 0.25f * Position(skin, k);
            // Corner k rises by its offset's share of the jitter, a share of the width.
            EXPECT_NEAR(afOffsets[k] * c.fJitter * input.m_fWidth, Position(skin, k).z, kTolerance) << k;
            EXPECT_NEAR(input.m_fWidth, 2.0f * std::fabs(Position(skin, k).x + c.fPivotX * input.m_fWidth), kTolerance);
        }
        // The pivot is where the anchor sits on the card.
        EXPECT_NEAR(-c.fPivotX * input.m_fWidth, vCentre.x, kTolerance);
        EXPECT_NEAR(-c.fPivotY * input.m_fHeight, vCentre.y, kTolerance);
    }
}

TEST(LeafCard, SmoothingLeansOppositeCornersOppositeWays)
{
    // Without a range curve the remap lifts every normal to half up: a level
    // normal ends at 45 degrees, the card's own normal stays up.
    for (float fSmoothing : {0.0f, 1.0f})
    {
        SCOPED_TRACE(testing::Message() << "smoothing " << fSmoothing);
        LeafMeshSettings settings;
        settings.m_fCardSmoothing = fSmoothing;
        NodeSkin skin;
        ASSERT_TRUE(LeafCard::Build(settings, MakeInput(), skin));
        for (uint32_t k = 0; k < 4; ++k)
        {
            const ZelVector3 vNormal = Normal(skin, k);
            EXPECT_NEAR(1.0f, Length(vNormal), kTolerance);
            EXPECT_NEAR(fSmoothing == 0.0f ? 1.0f : std::sqrt(0.5f), vNormal.z, kTolerance) << k;
        }
        for (uint32_t k = 0; k < 2; ++k)
        {
            const ZelVector3 vSum = Normal(skin, k) + Normal(skin, k + 2);
            EXPECT_NEAR(0.0f, vSum.x, kTolerance) << k;
            EXPECT_NEAR(0.0f, vSum.y, kTolerance) << k;
        }
    }
}
