#include "geometry/LightmapLayoutPacker.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "node/LightmapLayout.h"
#include "node/LightmapParts.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
const float kSettings[4] = {0.1f, 0.2f, 0.3f, 0.4f};

// A w x h quad in the xy plane (two triangles) whose unwrapped coordinates
// span [u0, u0 + du] x [v0, v0 + dv]; a fifth vertex, named by no index,
// sits far outside that range.
void MakeQuad(NodeSkin& skin, float w, float h, float u0, float v0, float du, float dv)
{
    skin.ResizeVertices(5);
    skin.SetVertexCount(UnownedHostServices(), 5);
    const float afCorner[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    for (int i = 0; i < 5; ++i)
    {
        NodeSkinVertex& vertex = skin.GetVertices()[i];
        vertex.m_afPosition[0] = afCorner[i][0] * w;
        vertex.m_afPosition[1] = afCorner[i][1] * h;
        vertex.m_afPosition[2] = 0.0f;
        skin.GetExtras()[i].m_afUnwrappedUv[0] = u0 + afCorner[i][0] * du;
        skin.GetExtras()[i].m_afUnwrappedUv[1] = v0 + afCorner[i][1] * dv;
    }
    skin.GetExtras()[4].m_afUnwrappedUv[0] = -100.0f;
    const std::uint32_t auiIndices[6] = {0, 1, 2, 0, 2, 3};
    skin.ResizeIndices(6);
    skin.SetIndexCount(UnownedHostServices(), 6);
    for (int i = 0; i < 6; ++i)
        skin.GetIndices()[i] = auiIndices[i];
}

const float* Uv(const NodeSkin& skin, int i)
{
    return skin.GetExtras()[i].m_afUnwrappedUv;
}
} // namespace

TEST(LightmapPartsTest, GatherMovesCoordinatesToZeroAndKeysEntriesByMode)
{
    int nObjectA = 0, nObjectB = 0;
    NodeSkin a, b;
    MakeQuad(a, 2.0f, 3.0f, 5.0f, 7.0f, 1.0f, 2.0f);
    MakeQuad(b, 1.0f, 1.0f, -1.0f, 0.5f, 4.0f, 0.5f);
    LightmapLayout layout;

    GatherLightmapPart(2, layout, &nObjectA, &a, 1, 9, kSettings, 1, 0.5f);
    ASSERT_EQ(layout.GetCount(), 1u);
    const LightmapLayoutEntry& entry = layout.GetEntry(0);
    EXPECT_FLOAT_EQ(entry.m_fArea, 6.0f);
    EXPECT_FLOAT_EQ(entry.m_fScalar, 0.5f);
    EXPECT_FLOAT_EQ(entry.m_afSettings[3], 0.4f);
    EXPECT_EQ(entry.m_pSkin, &a);
    EXPECT_FLOAT_EQ(entry.m_afMinUv[0], 0.0f);
    EXPECT_FLOAT_EQ(entry.m_afMinUv[1], 0.0f);
    EXPECT_FLOAT_EQ(entry.m_afMaxUv[0], 1.0f);
    EXPECT_FLOAT_EQ(entry.m_afMaxUv[1], 2.0f);
    // Every vertex moves, the unindexed one too.
    EXPECT_FLOAT_EQ(Uv(a, 2)[0], 1.0f);
    EXPECT_FLOAT_EQ(Uv(a, 4)[0], -105.0f);

    // Gathering the piece again changes neither bounds nor area.
    GatherLightmapPart(2, layout, &nObjectA, &a, 1, 9, kSettings, 1, 0.5f);
    EXPECT_EQ(layout.GetCount(), 1u);
    EXPECT_FLOAT_EQ(entry.m_fArea, 6.0f);
    EXPECT_FLOAT_EQ(entry.m_afMaxUv[1], 2.0f);

    // Mode 2: another object is another entry. Mode 1: one entry per sub
    // index, whatever object and kind. Mode 0: nothing.
    GatherLightmapPart(2, layout, &nObjectB, &b, 1, 9, kSettings, 0, 1.0f);
    EXPECT_EQ(layout.GetCount(), 2u);
    GatherLightmapPart(1, layout, &nObjectA, &a, 3, 4, kSettings, 0, 1.0f);
    GatherLightmapPart(1, layout, &nObjectB, &b, 5, 4, kSettings, 0, 1.0f);
    ASSERT_EQ(layout.GetCount(), 3u);
    EXPECT_NE(layout.Find(nullptr, 0, 4), nullptr);
    EXPECT_FLOAT_EQ(layout.Find(nullptr, 0, 4)->m_afMaxUv[0], 4.0f); // widened by b
    EXPECT_FLOAT_EQ(layout.Find(nullptr, 0, 4)->m_fArea, 6.0f);      // the first skin's
    GatherLightmapPart(0, layout, &nObjectB, &b, 7, 7, kSettings, 0, 1.0f);
    EXPECT_EQ(layout.GetCount(), 3u);
}

TEST(LightmapPartsTest, GatherWithoutIndicesKeepsTheCoordinates)
{
    NodeSkin skin;
    MakeQuad(skin, 1.0f, 1.0f, 3.0f, 3.0f, 1.0f, 1.0f);
    skin.SetIndexCount(UnownedHostServices(), 0);
    LightmapLayout layout;
    GatherLightmapPart(2, layout, &skin, &skin, 0, 0, kSettings, 0, 1.0f);
    EXPECT_FLOAT_EQ(Uv(skin, 0)[0], 3.0f);
    EXPECT_FLOAT_EQ(layout.GetEntry(0).m_fArea, 0.0f);
}

TEST(LightmapPartsTest, ApplyMapsIntoTheRectangle)
{
    struct Case
    {
        float du, dv;
        bool bSwapped;
        float afExpected[2]; // vertex 2 (the far corner)
        float afExpectedFirst[2]; // vertex 0
    };
    // Rectangle at (0.25, 0.5) of extent (0.5, 0.25). A piece of zero width
    // or height maps to the rectangle's corner in that direction, no NaN.
    const Case cases[] = {
        {2.0f, 4.0f, false, {0.75f, 0.75f}, {0.25f, 0.5f}},
        {0.0f, 4.0f, false, {0.25f, 0.75f}, {0.25f, 0.5f}},
        {2.0f, 0.0f, false, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {0.0f, 0.0f, false, {0.25f, 0.5f}, {0.25f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        NodeSkin skin;
        MakeQuad(skin, 1.0f, 1.0f, 1.0f, 1.0f, c.du, c.dv);
        LightmapLayout layout;
        GatherLightmapPart(2, layout, &skin, &skin, 0, 0, kSettings, 0, 1.0f);
        LightmapLayoutEntry& entry = layout.GetEntry(0);
        entry.m_sPack.m_fU = 0.25f;
        entry.m_sPack.m_fV = 0.5f;
        entry.m_sPack.m_fDu = 0.5f;
        entry.m_sPack.m_fDv = 0.25f;
        entry.m_bSwapped = c.bSwapped;
        ApplyLightmapLayout(UnownedHostServices(), 2, layout, &skin, &skin, 0, 0, nullptr);
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_FLOAT_EQ(Uv(skin, 2)[k], c.afExpected[k]) << c.du << " " << c.dv << " " << k;
            EXPECT_FLOAT_EQ(Uv(skin, 0)[k], c.afExpectedFirst[k]) << c.du << " " << c.dv << " " << k;
        }
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(std::isfinite(Uv(skin, i)[0]) && std::isfinite(Uv(skin, i)[1]));
    }

    // Swapped: a piece twice as wide as high has its u along the atlas v.
    NodeSkin skin;
    MakeQuad(skin, 1.0f, 1.0f, 0.0f, 0.0f, 2.0f, 1.0f);
    LightmapLayout layout;
    GatherLightmapPart(2, layout, &skin, &skin, 0, 0, kSettings, 0, 1.0f);
    LightmapLayoutEntry& entry = layout.GetEntry(0);
    entry.m_sPack.m_fDu = 1.0f;
    entry.m_sPack.m_fDv = 1.0f;
    entry.m_bSwapped = true;
    skin.GetExtras()[1].m_afUnwrappedUv[1] = 0.5f; // (2, 0.5): u 1, v 0.5 before the swap
    ApplyLightmapLayout(UnownedHostServices(), 2, layout, &skin, &skin, 0, 0, nullptr);
    EXPECT_FLOAT_EQ(Uv(skin, 1)[0], 0.5f);
    EXPECT_FLOAT_EQ(Uv(skin, 1)[1], 1.0f);
}

// Two fixture pieces gathered, packed at 64 x 64 and applied: their
// coordinates must stay what they were when this baseline was taken.
TEST(LightmapPartsTest, BaselineTwoSkinsPackedAt64)
{
    NodeSkin a, b;
    MakeQuad(a, 2.0f, 1.0f, 0.0f, 0.0f, 2.0f, 1.0f);
    MakeQuad(b, 1.0f, 1.0f, 3.0f, 3.0f, 1.0f, 1.0f);
    LightmapLayout layout;
    GatherLightmapPart(2, layout, &a, &a, 0, 1, kSettings, 0, 1.0f);
    GatherLightmapPart(2, layout, &b, &b, 0, 1, kSettings, 0, 1.0f);
    ASSERT_EQ(layout.GetCount(), 2u);
    for (std::size_t i = 0; i < layout.GetCount(); ++i)
    {
        LightmapLayoutEntry& entry = layout.GetEntry(i);
        entry.m_sPack.m_fWidth = (entry.m_afMaxUv[0] - entry.m_afMinUv[0]) * 16.0f;
        entry.m_sPack.m_fHeight = (entry.m_afMaxUv[1] - entry.m_afMinUv[1]) * 16.0f;
    }
    float afSize[2] = {64.0f, 64.0f};
    ASSERT_TRUE(LightmapLayoutPacker::ComputeLightmapLayout(layout.GetPackEntries(), afSize));
    EXPECT_FLOAT_EQ(afSize[0], 64.0f);
    ApplyLightmapLayout(UnownedHostServices(), 2, layout, &a, &a, 0, 1, nullptr);
    ApplyLightmapLayout(UnownedHostServices(), 2, layout, &b, &b, 0, 1, nullptr);

    // The wider piece takes the corner; the square one sits above it.
    const float afBaselineA[4][2] = {
        {0.0015625f, 0.0015625f}, {0.9515625f, 0.0015625f}, {0.9515625f, 0.4046875f}, {0.0015625f, 0.4046875f}};
    const float afBaselineB[4][2] = {
        {0.0015625f, 0.4234375f}, {0.4046875f, 0.4234375f}, {0.4046875f, 0.8265625f}, {0.0015625f, 0.8265625f}};
    for (int i = 0; i < 4; ++i)
    {
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_FLOAT_EQ(Uv(a, i)[k], afBaselineA[i][k]) << i << " " << k;
            EXPECT_FLOAT_EQ(Uv(b, i)[k], afBaselineB[i][k]) << i << " " << k;
        }
    }
}
