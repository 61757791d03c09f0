/*
 * Tests a skin: its vertices with their extras, its triangle or quad indices, and the state used
 * to draw them. The tests fill it with numbers that name their own vertex and slot, call one group
 * of methods, and compare storage, counts, console lines or the data handed on for drawing. Much
 * of it is about order and lifetime: storage grows and starts clean, counts are cut after filling,
 * and ambient occlusion and texture coordinates are saved before they are overwritten and brought
 * back later.
 */
#include "node/NodeSkin.h"
#include "node/SubDivFace.h"
#include "node/SubDivPoint.h"

#include "RecordingHostServices.h"
#include "RecordingSysApp.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "ZelImmediateModeBuffer.h"
#include "ZelImmediateModeBufferDef.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A skin of n vertices whose every float differs by vertex and slot, with
// extras likewise, and the given triangle indices.
void FillSkin(NodeSkin& skin, std::uint32_t n, const std::vector<std::uint32_t>& vIndices)
{
    // Float k of vertex i is 100 * i + k, so an expected 118 further down means vertex 1, float
    // 18. A vertex has 35 floats, fewer than 100, so no two slots share a value.
    ASSERT_TRUE(skin.ResizeVertices(n));
    for (std::uint32_t i = 0; i < n; ++i)
    {
        float* p = skin.GetVertices()[i].Floats();
        for (int k = 0; k < NodeSkinVertex::kNumFloats; ++k)
            p[k] = static_cast<float>(i) * 100.0f + static_cast<float>(k);
        NodeSkinVertexExtra& e = skin.GetExtras()[i];
        e = NodeSkinVertexExtra();
        e.m_afAmbientOcclusion[3] = 0.25f * static_cast<float>(i);
        e.m_afUnwrappedUv[0] = 0.5f + static_cast<float>(i);
        e.m_afUnwrappedUv[1] = 0.75f + static_cast<float>(i);
        e.m_nBoneId = static_cast<std::int32_t>(i) + 7;
    }
    ASSERT_TRUE(skin.ResizeIndices(static_cast<std::uint32_t>(vIndices.size())));
    if (!vIndices.empty())
        std::memcpy(skin.GetIndices(), vIndices.data(), 4 * vIndices.size());
}

std::vector<std::uint32_t> Indices(const NodeSkin& skin)
{
    return std::vector<std::uint32_t>(skin.GetIndices(), skin.GetIndices() + skin.GetIndexCount());
}

class NodeSkinTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_app.IsInstalled()); }
    RecordingSysApp m_app;
};
} // namespace

TEST_F(NodeSkinTest, NewSkinIsEmpty)
{
    NodeSkin skin;
    // Bit 4 is set in a new skin; SetAnchor and SetRenderInfo add their bits to it.
    EXPECT_EQ(skin.GetFlags(), 16);
    EXPECT_EQ(skin.GetFlags2(), 0);
    EXPECT_EQ(skin.GetVertices(), nullptr);
    EXPECT_EQ(skin.GetIndices(), nullptr);
    EXPECT_FALSE(skin.HasQuads());
    EXPECT_FALSE(skin.HasPlaneCache());
    EXPECT_EQ(skin.GetVertexCount(), 0u);
    EXPECT_EQ(skin.GetPrimitiveCount(), 0u);
    EXPECT_EQ(skin.GetBounds(), ZelBox());
    EXPECT_FALSE(skin.GetBounds().IsValid());
    EXPECT_EQ(skin.GetAoMinimum(), 0.0f);
    EXPECT_EQ(skin.GetAoMaximum(), 1.0f);
    // These defaults do not leave shading neutral: a factor of 0.3 becomes (0.3 + 1 - 0.5) * 1 +
    // 0.5 = 1.3 and is cut to the maximum of 1. The neutral offset is 0, as the "identity" case of
    // the render batch test shows.
    EXPECT_EQ(skin.GetAoOffset(), 1.0f);
    EXPECT_EQ(skin.GetAoScale(), 1.0f);
    EXPECT_TRUE(skin.GetPendingAmbientOcclusion().empty());
}

TEST_F(NodeSkinTest, VertexAndExtraDefaults)
{
    // float index -> default; 3 and 31 are unset by the plain default.
    struct Slot
    {
        int m_nFloat;
        // Here -1 is no default but the mark of an unset slot, which the loop skips because its
        // value is indeterminate.
        float m_fDefault;
        float m_fComplete;
    };
    const Slot aSlots[] = {{0, 0, 0},  {2, 0, 0},  {3, -1, 1},  {4, 0, 0},  {8, 1, 1},   {9, 0, 0},  {11, 0, 0},
                           {12, 1, 1}, {13, 0, 0}, {20, 0, 0},  {22, 0, 0}, {23, 0, 1},  {27, 0, 0}, {30, 0, 0},
                           {31, -1, 1}, {32, 0, 0}, {33, 0, 0}, {34, 1, 1}};
    NodeSkinVertex plain;
    NodeSkinVertex complete;
    // Every byte is made non-zero first, so a listed slot that InitComplete left out would show.
    std::memset(static_cast<void*>(&complete), 0x7F, sizeof(complete));
    complete.InitComplete();
    for (const Slot& s : aSlots)
    {
        if (s.m_fDefault >= 0.0f)
        {
            EXPECT_EQ(plain.Floats()[s.m_nFloat], s.m_fDefault) << "float " << s.m_nFloat;
        }
        EXPECT_EQ(complete.Floats()[s.m_nFloat], s.m_fComplete) << "float " << s.m_nFloat;
    }

    NodeSkinVertexExtra extra;
    const float afAo[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(std::memcmp(extra.m_afAmbientOcclusion, afAo, sizeof(afAo)), 0);
    EXPECT_EQ(extra.m_nBoneId, 0);
    EXPECT_EQ(extra.m_afBaseUSpan[0], 0.0f);
    EXPECT_EQ(extra.m_afUnwrappedUv[1], 0.0f);

    extra.m_nBoneId = 5;
    extra.m_afGrowthVelocity[2] = 3.0f;
    extra.m_afUnwrappedUv[0] = 0.25f;
    extra.m_afUnwrappedUv[1] = 0.5f;
    extra.ResetKeepingUnwrappedUv();
    // Not the constructor's values: the reset gives (0, 0, 1, 1) where a new record has (1, 0, 0,
    // 1). The two must not be merged into one default.
    const float afReset[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_EQ(std::memcmp(extra.m_afAmbientOcclusion, afReset, sizeof(afReset)), 0);
    EXPECT_EQ(extra.m_nBoneId, 0);
    EXPECT_EQ(extra.m_afGrowthVelocity[2], 0.0f);
    EXPECT_EQ(extra.m_afUnwrappedUv[0], 0.25f);
    EXPECT_EQ(extra.m_afUnwrappedUv[1], 0.5f);

    SubDivFace face;
    EXPECT_EQ(face.m_anVertices[3], -1);
    EXPECT_TRUE(face.m_bFlag);
    EXPECT_EQ(face.m_afWeights[0], 1.0f);
    SubDivPoint point;
    point.InitDefault();
    for (int i = 0; i < SubDivPoint::kNumValues; ++i)
        EXPECT_EQ(point.m_afValues[i], (i == 8 || i == 13 || i == 20) ? 1.0f : 0.0f) << i;
}

TEST_F(NodeSkinTest, StorageOnlyGrows)
{
    NodeSkin skin;
    ASSERT_TRUE(skin.ResizeVertices(10));
    // Kept to show that shrinking does not move the block. Once the skin grows to 20 this pointer
    // may no longer be used.
    NodeSkinVertex* pBlock = skin.GetVertices();
    // Extras follow the vertices in the same block.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(skin.GetExtras()), reinterpret_cast<unsigned char*>(pBlock) + 10 * 140);
    ASSERT_TRUE(skin.ResizeVertices(4));
    EXPECT_EQ(skin.GetVertices(), pBlock);
    EXPECT_EQ(skin.GetVertexCount(), 4u);
    EXPECT_EQ(skin.GetVertexCapacity(), 10u);
    ASSERT_TRUE(skin.ResizeVertices(20));
    EXPECT_EQ(skin.GetVertexCapacity(), 20u);

    skin.ClearVertices(false);
    EXPECT_EQ(skin.GetVertexCount(), 0u);
    EXPECT_EQ(skin.GetVertexCapacity(), 20u);
    skin.ClearVertices(true);
    EXPECT_EQ(skin.GetVertices(), nullptr);
    EXPECT_EQ(skin.GetVertexCapacity(), 0u);

    FillSkin(skin, 3, {0, 1, 2});
    skin.Reset();
    EXPECT_EQ(skin.GetVertexCount(), 0u);
    EXPECT_EQ(skin.GetIndexCount(), 0u);
    EXPECT_NE(skin.GetVertices(), nullptr) << "Reset keeps memory";
    skin.GetPendingAmbientOcclusion().resize(3);
    skin.FreeAll();
    EXPECT_EQ(skin.GetVertices(), nullptr);
    EXPECT_EQ(skin.GetIndices(), nullptr);
    EXPECT_TRUE(skin.GetPendingAmbientOcclusion().empty());
}

TEST_F(NodeSkinTest, NewStorageStartsZeroed)
{
    // Writers that keep the unwrapped coordinates (the cage's hand-over)
    // read them from new storage: they must not be whatever the heap held.
    NodeSkin skin;
    // The first size tests a fresh skin. The second exceeds the capacity of 6, so a new block is
    // needed while the old one holds filled vertices.
    for (std::uint32_t n : {6u, 40u})
    {
        if (n == 40u)
            FillSkin(skin, 3, {0, 1, 2}); // dirty storage, then a larger block
        ASSERT_TRUE(skin.ResizeVertices(n));
        ASSERT_GE(skin.GetVertexCapacity(), n);
        for (std::uint32_t i = 0; i < n; ++i)
        {
            EXPECT_EQ(0.0f, skin.GetExtras()[i].m_afUnwrappedUv[0]) << n << " vertex " << i;
            EXPECT_EQ(0.0f, skin.GetExtras()[i].m_afUnwrappedUv[1]) << n << " vertex " << i;
            EXPECT_EQ(0.0f, skin.GetVertices()[i].Floats()[0]) << n << " vertex " << i;
        }
    }
}

TEST_F(NodeSkinTest, SetQuadsMakesTwoTrianglesPerQuad)
{
    // A quad (a, b, c, d) becomes (a, b, c) and (a, c, d), both starting at its first corner: 4,
    // 5, 6, 7 gives 4, 5, 6 and 4, 6, 7.
    const std::vector<std::uint32_t> vQuads = {0, 1, 2, 3, 4, 5, 6, 7};
    const std::vector<std::uint32_t> vTriangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    for (bool bKeep : {false, true})
    {
        SCOPED_TRACE(bKeep);
        NodeSkin skin;
        skin.SetQuads(vQuads.data(), 8, bKeep);
        EXPECT_EQ(Indices(skin), vTriangles);
        EXPECT_EQ(skin.HasQuads(), bKeep);
        EXPECT_EQ(skin.GetQuadIndexCount(), bKeep ? 8u : 0u);
        // Counts what would be drawn: the two quads when they are kept, else the four triangles.
        EXPECT_EQ(skin.GetPrimitiveCount(), bKeep ? 2u : 4u);
        EXPECT_EQ(skin.GetTriangleCount(), 4u);
    }

    // The skin's own quad list may be handed back in; a partial quad is ignored.
    NodeSkin skin;
    skin.SetQuads(vQuads.data(), 8, true);
    // The input is the list that SetQuads itself replaces, so it has to be read before that
    // storage is changed. Of 7 indices 7 / 4 = 1 quad is taken and the last three are left.
    skin.SetQuads(skin.GetQuadIndices(), 7, true);
    EXPECT_EQ(skin.GetQuadIndexCount(), 4u);
    EXPECT_EQ(Indices(skin), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(NodeSkinTest, CountsOnlyShrinkThroughTheirSetters)
{
    NodeSkin skin;
    FillSkin(skin, 10, {0, 1, 2});
    // Raising the count is refused and the skin stays at 10, since an eleventh vertex was not
    // filled. The error given to UnownedHostServices ends up with the registered application.
    skin.SetVertexCount(UnownedHostServices(), 11);
    EXPECT_EQ(skin.GetVertexCount(), 10u);
    EXPECT_EQ(m_app.ConsoleLines(),
              std::vector<std::string>{"<error>[INTERNAL ERROR] Actual vertices used greater than number computed.\n"});
    skin.SetVertexCount(UnownedHostServices(), 6);
    EXPECT_EQ(skin.GetVertexCount(), 6u);
    skin.DropVertices(2);
    EXPECT_EQ(skin.GetVertexCount(), 4u);
    // Dropping more than there are stops at 0; an unsigned 4 - 5 would wrap to a huge count.
    skin.DropVertices(5);
    EXPECT_EQ(skin.GetVertexCount(), 0u);

    // An index count past the stored list is cut to it, not read past it.
    m_app.ClearRecords();
    skin.SetIndexCount(UnownedHostServices(), 300);
    EXPECT_EQ(skin.GetIndexCount(), 3u);
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);
    // An index position past the count reads as 0.
    EXPECT_EQ(skin.GetIndex(5), 0u);
}

TEST_F(NodeSkinTest, StripBuildingAlternatesWindingAndSkipsDegenerates)
{
    struct Case
    {
        const char* m_pName;
        std::vector<std::uint32_t> m_vStrip;
        std::vector<std::uint32_t> m_vTriangles;
    };
    // Each new index closes a triangle with the two before it, and every second one is turned
    // round to keep the winding: 1, 2, 3 is written as 3, 2, 1. In the degenerate strip 1, 2, 2
    // and 2, 2, 3 are skipped but counted, so 2, 3, 4 is the fourth in line and comes out as 4, 3,
    // 2.
    const Case aCases[] = {
        {"plain strip", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 2, 1, 2, 3, 4}},
        // The repeated 2 writes nothing twice but still flips the parity twice.
        {"degenerate", {0, 1, 2, 2, 3, 4}, {0, 1, 2, 4, 3, 2}},
        {"too short", {0, 1}, {}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        NodeSkin skin;
        skin.ResizeIndices(3); // smaller than needed: the list grows, keeping what is written
        // Has to come before the first index: it sets the parity bit on which the winding of the
        // strip depends.
        skin.BeginStrip();
        // Moves on by 3 for each triangle written. It is also the final count, which has to be set
        // afterwards because the list may be longer than what the strip filled; for a strip of two
        // indices it stays 0.
        std::uint32_t uiWrite = 0;
        for (std::uint32_t t : c.m_vStrip)
            skin.AddStripIndex(t, uiWrite);
        skin.SetIndexCount(UnownedHostServices(), uiWrite);
        EXPECT_EQ(Indices(skin), c.m_vTriangles);
    }
}

TEST_F(NodeSkinTest, AssignmentCopiesGeometryButNotDrawingState)
{
    NodeSkin source;
    FillSkin(source, 4, {0, 1, 2, 0, 2, 3});
    const std::uint32_t auQuads[4] = {0, 1, 2, 3};
    source.SetQuads(auQuads, 4, true);
    source.SetAnchor(ZelVector3(1.0f, 2.0f, 3.0f), true);
    source.SetRenderInfo(true, 0.5f, 2.0f, 0.1f, 0.9f, ZelBox(0, 0, 0, 1, 1, 1), true);
    source.SetFlags(static_cast<std::uint8_t>(source.GetFlags() | 0x0B));
    source.SetFlags2(NodeSkin::kFlag2VertexAnchors);
    source.GetPendingAmbientOcclusion().assign(4, NodeSkin::AoRecord{0.0f, 0.0f, 0.0f, 0.5f});
    source.BuildPlaneCache();

    NodeSkin copy(source);
    ASSERT_EQ(copy.GetVertexCount(), 4u);
    // The copy has its own block, so changing one skin does not reach the other.
    EXPECT_NE(copy.GetVertices(), source.GetVertices());
    EXPECT_EQ(std::memcmp(copy.GetVertices(), source.GetVertices(), 4 * sizeof(NodeSkinVertex)), 0);
    EXPECT_EQ(std::memcmp(copy.GetExtras(), source.GetExtras(), 4 * sizeof(NodeSkinVertexExtra)), 0);
    EXPECT_EQ(Indices(copy), Indices(source));
    EXPECT_EQ(copy.GetQuadIndexCount(), 4u);
    EXPECT_EQ(copy.GetFlags(), (source.GetFlags() & 0x3F)) << "bits 6 and 7 stay with the skin";
    EXPECT_EQ(copy.GetFlags2(), NodeSkin::kFlag2VertexAnchors);
    EXPECT_EQ(copy.GetAnchor().y, 2.0f);
    EXPECT_EQ(copy.GetPendingAmbientOcclusion().size(), 4u);
    ASSERT_TRUE(copy.HasPlaneCache());
    EXPECT_EQ(copy.GetPlaneCache()->size(), 2u);
    EXPECT_FALSE(copy.GetBounds().IsValid()) << "bounds are not copied";
    EXPECT_EQ(copy.GetAoScale(), 1.0f) << "shading parameters are not copied";

    // Assigning an empty skin releases everything the copy held.
    copy.BackupTexCoords();
    // Assignment replaces everything, down to the backup of texture coordinates, so nothing sized
    // for the old vertices stays behind.
    copy = NodeSkin();
    EXPECT_EQ(copy.GetVertices(), nullptr);
    EXPECT_EQ(copy.GetIndices(), nullptr);
    EXPECT_FALSE(copy.HasQuads());
    EXPECT_FALSE(copy.HasPlaneCache());
    EXPECT_FALSE(copy.HasTexCoordBackup());

    NodeSkin& self = source;
    // Self-assignment must leave the skin whole: releasing the target first would free the data
    // still to be copied.
    source = self;
    EXPECT_EQ(source.GetVertexCount(), 4u);
}

TEST_F(NodeSkinTest, CopyToRenderBatchShadesAndAnchors)
{
    struct Case
    {
        const char* m_pName;
        float m_fFactor, m_fOffset, m_fScale, m_fMin, m_fMax;
        bool m_bNoShading;
        float m_fExpected;
    };
    // The factor goes through (factor + offset - 0.5) * scale + 0.5 and is then held between
    // minimum and maximum. The clamped cases give 2.0, cut to 0.8, and -1.5, raised to 0.2.
    // Without shading the result is 1 whatever the factor.
    const Case aCases[] = {
        {"identity", 0.3f, 0.0f, 1.0f, 0.0f, 1.0f, false, 0.3f},
        {"offset and scale", 0.5f, 0.25f, 2.0f, 0.0f, 10.0f, false, 1.0f}, // (0.5+0.25-0.5)*2+0.5
        {"clamped high", 1.0f, 1.0f, 1.0f, 0.0f, 0.8f, false, 0.8f},
        {"clamped low", 0.0f, 0.0f, 4.0f, 0.2f, 1.0f, false, 0.2f},
        {"no shading", 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, true, 1.0f},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        NodeSkin skin;
        FillSkin(skin, 2, {0, 1, 1});
        // The factor is read from the fourth occlusion value of the extras, not from the vertex,
        // where FillSkin put 103.
        skin.GetExtras()[1].m_afAmbientOcclusion[3] = c.m_fFactor;
        skin.SetAnchor(ZelVector3(10.0f, 20.0f, 30.0f), false);
        skin.SetRenderInfo(c.m_bNoShading, c.m_fOffset, c.m_fScale, c.m_fMin, c.m_fMax, ZelBox(), false);
        std::vector<NodeSkinVertex> vOut(2);
        ZelBox box;
        skin.CopyToRenderBatch(vOut.data(), box, false, false);
        EXPECT_FLOAT_EQ(vOut[1].m_fAmbientOcclusion, c.m_fExpected);
        EXPECT_FLOAT_EQ(skin.GetVertices()[1].m_fAmbientOcclusion, c.m_fExpected) << "prepared in place";
        // Without the vertex anchor flag the skin's anchor is written into each vertex, over the
        // 129 that was there.
        EXPECT_EQ(vOut[1].m_afAnchor[1], 20.0f);
        EXPECT_EQ(vOut[1].m_afPosition[0], 100.0f);
        EXPECT_FALSE(box.IsValid()) << "no valid bounds, no growth";
    }

    // Per-frame shading switch, relative output, unwrapped coordinates, bounds.
    NodeSkin skin;
    FillSkin(skin, 2, {0, 1, 1});
    skin.SetFlags2(NodeSkin::kFlag2VertexAnchors);
    // Switches shading off although SetRenderInfo below leaves it on; the factor of 0.25 would
    // otherwise come out unchanged.
    skin.SetFlags(static_cast<std::uint8_t>(skin.GetFlags() | NodeSkin::kFlagNoShadingThisPass));
    skin.SetAnchor(ZelVector3(10.0f, 20.0f, 30.0f), true);
    skin.SetRenderInfo(false, 0.0f, 1.0f, 0.0f, 1.0f, ZelBox(-1, -1, -1, 1, 2, 3), true);
    std::vector<NodeSkinVertex> vOut(2);
    ZelBox box(0, 0, 0, 5, 1, 1);
    skin.CopyToRenderBatch(vOut.data(), box, false, true);
    EXPECT_EQ(vOut[1].m_fAmbientOcclusion, 1.0f);
    EXPECT_EQ(vOut[1].m_afAnchor[0], 128.0f) << "own anchors kept";
    EXPECT_EQ(vOut[1].m_afPosition[0], 100.0f - 10.0f);
    EXPECT_EQ(vOut[1].m_afLodPosition[0], 118.0f) << "the LOD position is not moved";
    // The last argument puts the unwrapped coordinates in place of the detail ones: 0.5 + 1 and
    // 0.75 + 1 instead of 114 and 115.
    EXPECT_EQ(vOut[1].m_afDetailTexCoord[0], 1.5f);
    EXPECT_EQ(vOut[1].m_afDetailTexCoord[1], 1.75f);
    EXPECT_EQ(skin.GetVertices()[1].m_afPosition[0], 100.0f) << "the skin keeps its own positions";
    EXPECT_EQ(box, ZelBox(-1, -1, -1, 5, 2, 3));

    // Skipping preparation leaves the skin's vertices alone.
    skin.GetVertices()[0].m_fAmbientOcclusion = 42.0f;
    // The third argument takes the vertices as they are, so 42 is passed on; prepared again it
    // would become 1.
    skin.CopyToRenderBatch(vOut.data(), box, true, false);
    EXPECT_EQ(vOut[0].m_fAmbientOcclusion, 42.0f);
}

TEST_F(NodeSkinTest, CopyVerticesOutAddsTheAnchorToPositionsOnly)
{
    NodeSkin skin;
    FillSkin(skin, 3, {0, 1, 2});
    skin.SetAnchor(ZelVector3(1.0f, 2.0f, 3.0f), true);
    std::vector<NodeSkinVertex> vVertices;
    std::vector<std::uint32_t> vIndices;
    EXPECT_EQ(skin.CopyVerticesOut(vVertices, vIndices), 3u);
    ASSERT_EQ(vVertices.size(), 3u);
    // This is 200 + 2 for float 2 of vertex 2, plus the anchor's 3; the level-of-detail position
    // keeps its 200 + 20.
    EXPECT_EQ(vVertices[2].m_afPosition[2], 205.0f);
    EXPECT_EQ(vVertices[2].m_afLodPosition[2], 220.0f);
    EXPECT_EQ(vIndices, (std::vector<std::uint32_t>{0, 1, 2}));

    std::vector<NodeSkinVertex*> vPointers;
    EXPECT_EQ(skin.GetVertexPointers(vPointers, vIndices), 3u);
    ASSERT_EQ(vPointers.size(), 3u);
    // These point into the skin's own block, so they hold only until that block is replaced or
    // freed.
    EXPECT_EQ(vPointers[1], &skin.GetVertices()[1]);

    // An empty skin leaves the caller's lists untouched.
    NodeSkin empty;
    vIndices = {9};
    empty.CopyVerticesOut(vVertices, vIndices);
    empty.GetVertexPointers(vPointers, vIndices);
    EXPECT_EQ(vIndices, std::vector<std::uint32_t>{9});
    EXPECT_EQ(vVertices.size(), 3u);
}

// A skin stored relative to its anchor reaches drawing placed at the anchor
// (position and level-of-detail position), by the render batch and by the
// immediate buffer alike, so the fixed-function path and the programs draw
// it in the same place.
TEST_F(NodeSkinTest, PositionsStoredRelativeToTheAnchorReachDrawingPlacedAtIt)
{
    NodeSkin skin;
    FillSkin(skin, 2, {0, 1, 1});
    skin.SetAnchor(ZelVector3(1.0f, 2.0f, 3.0f), true);
    std::vector<NodeSkinVertex> vOut(2);
    ZelBox box;
    skin.CopyToRenderBatch(vOut.data(), box, false, false);
    ZelImmediateModeBuffer buffer;
    skin.AddToBuffer(&buffer);
    const ZelImmediateModeBufferDef& def = buffer.GetImmediateDef();
    // Coordinates take four floats per vertex; texture layer 4, which carries the level-of-detail
    // position, takes three.
    ASSERT_EQ(def.m_vCoords.size(), 8u);
    ASSERT_EQ(def.m_avTexCoords[4].size(), 6u);
    for (int c = 0; c < 3; ++c)
    {
        // The anchor is (1, 2, 3), so x of vertex 1 is expected at 100 + 0 + 1 = 101 and its
        // level-of-detail x at 119.
        const float fAnchor = static_cast<float>(c + 1);
        EXPECT_EQ(vOut[1].m_afPosition[c], 100.0f + static_cast<float>(c) + fAnchor) << "component " << c;
        EXPECT_EQ(vOut[1].m_afLodPosition[c], 118.0f + static_cast<float>(c) + fAnchor) << "component " << c;
        EXPECT_EQ(vOut[1].m_afAnchor[c], fAnchor);
        EXPECT_EQ(def.m_vCoords[4 + c], vOut[1].m_afPosition[c]) << "component " << c;
        EXPECT_EQ(def.m_avTexCoords[4][3 + c], vOut[1].m_afLodPosition[c]) << "component " << c;
    }
    EXPECT_EQ(skin.GetVertices()[1].m_afPosition[0], 100.0f) << "the skin keeps its own positions";
}

TEST_F(NodeSkinTest, AddToBufferStagesEveryAttributeAfterTheBuffersVertices)
{
    ZelImmediateModeBuffer buffer;
    // Vertices already in the buffer shift the skin's indices by 2: the triangle 0, 2, 3 is staged
    // as 2, 4, 5.
    buffer.Vertex3(0.0f, 0.0f, 0.0f);
    buffer.Vertex3(0.0f, 0.0f, 0.0f);

    NodeSkin skin;
    FillSkin(skin, 4, {0, 1, 2, 0, 2, 3});
    skin.SetAnchor(ZelVector3(1.0f, 2.0f, 3.0f), false);
    skin.AddToBuffer(&buffer);
    const ZelImmediateModeBufferDef& def = buffer.GetImmediateDef();
    EXPECT_EQ(buffer.GetVertexCount(), 6);
    EXPECT_EQ(buffer.GetDef().m_vIndices, (std::vector<std::uint32_t>{2, 3, 4, 2, 4, 5}));
    // Vertex 1 of the skin is staged vertex 3.
    EXPECT_EQ(def.m_vCoords[3 * 4 + 0], 100.0f);
    EXPECT_EQ(def.m_vCoords[3 * 4 + 3], 1.0f);
    ASSERT_EQ(def.m_vColors.size(), 4u) << "colour starts with the skin's first vertex";
    EXPECT_EQ(def.m_vColors[0], 0xFFFFFFFFu);
    // Normals, too, begin with the skin's first vertex, so vertex 1 is at 1 * 3 here but at 3 * 4
    // among the coordinates, which the two earlier vertices have as well.
    EXPECT_EQ(def.m_vNormals[1 * 3 + 2], 134.0f);
    struct Layer
    {
        int m_nLayer;
        std::vector<float> m_vVertex1;
    };
    // Expected values for vertex 1, whose float k is 100 + k. Layer 7 is put together from the
    // skin's anchor and float 31; the values 128 to 130 in the vertex itself are passed over.
    const Layer aLayers[] = {
        {0, {104, 105, 106, 107}}, {1, {108, 109, 110}}, {2, {111, 112, 113}},      {3, {114, 115, 116, 117}},
        {4, {118, 119, 120}},      {5, {121, 122, 123}}, {6, {124, 125, 126, 127}}, {7, {1, 2, 3, 131}},
    };
    for (const Layer& l : aLayers)
    {
        const std::size_t nSize = l.m_vVertex1.size();
        EXPECT_EQ(buffer.GetDef().m_anMaxTexCoordSize[l.m_nLayer], static_cast<int>(nSize));
        ASSERT_EQ(def.m_avTexCoords[l.m_nLayer].size(), 4 * nSize) << "layer " << l.m_nLayer;
        const std::vector<float> v(def.m_avTexCoords[l.m_nLayer].begin() + nSize,
                                   def.m_avTexCoords[l.m_nLayer].begin() + 2 * nSize);
        EXPECT_EQ(v, l.m_vVertex1) << "layer " << l.m_nLayer;
    }

    // Drawing relative to the anchor moves positions; quads replace triangles.
    ZelImmediateModeBuffer quads;
    const std::uint32_t auQuad[4] = {0, 1, 2, 3};
    skin.SetQuads(auQuad, 4, true);
    skin.SetRenderInfo(false, 1, 1, 0, 1, ZelBox(), true);
    skin.AddToBuffer(&quads);
    // Kept quads go in as they are; this buffer was empty, so nothing is added to the indices.
    EXPECT_EQ(quads.GetDef().m_vIndices, (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(quads.GetImmediateDef().m_vCoords[4], 99.0f);

    // Nothing from an empty skin or into no buffer.
    ZelImmediateModeBuffer untouched;
    NodeSkin().AddToBuffer(&untouched);
    skin.AddToBuffer(nullptr);
    EXPECT_EQ(untouched.GetVertexCount(), 0);
}

TEST_F(NodeSkinTest, ApplyAmbientOcclusion)
{
    const NodeSkin::AoRecord pending = {0.1f, 0.2f, 0.3f, 0.4f};
    const NodeSkin::AoRecord unoccluded = {0.0f, 0.0f, 0.0f, 1.0f};
    // The constructor's default, which differs from the unoccluded record in its first value. That
    // is how the test tells extras left alone from extras that were reset.
    const NodeSkin::AoRecord untouched = {1.0f, 0.0f, 0.0f, 1.0f};
    struct Case
    {
        const char* m_pName;
        std::size_t m_nPending;
        bool m_bReset, m_bDiscard;
        NodeSkin::AoRecord m_expected;
        bool m_bPendingKept;
    };
    // A list is used only if it has one record per vertex. If its length is wrong, the vertices
    // become unoccluded and the list stays unless a reset is asked for. With no list, the extras
    // change only on a reset. A list that was used is dropped by the discard argument.
    const Case aCases[] = {
        {"matching list", 3, false, false, pending, true},
        {"matching list, discard", 3, false, true, pending, false},
        {"length differs", 2, false, false, unoccluded, true},
        {"length differs, reset", 2, true, false, unoccluded, false},
        {"no list", 0, false, false, untouched, false},
        {"no list, reset", 0, true, false, unoccluded, false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        NodeSkin skin;
        FillSkin(skin, 3, {0, 1, 2});
        for (std::uint32_t i = 0; i < 3; ++i)
            skin.GetExtras()[i] = NodeSkinVertexExtra();
        skin.GetPendingAmbientOcclusion().assign(c.m_nPending, pending);
        skin.ApplyAmbientOcclusion(c.m_bReset, c.m_bDiscard, false);
        for (std::uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(std::memcmp(skin.GetExtras()[i].m_afAmbientOcclusion, c.m_expected.data(), 16), 0) << i;
        EXPECT_EQ(skin.GetPendingAmbientOcclusion().empty(), !c.m_bPendingKept);
    }
    // Even the discard is ignored without vertices, so a list filled before the vertices exist is
    // still there when they come.
    NodeSkin empty;
    empty.GetPendingAmbientOcclusion().assign(1, pending);
    empty.ApplyAmbientOcclusion(true, true, false);
    EXPECT_EQ(empty.GetPendingAmbientOcclusion().size(), 1u) << "no storage, nothing happens";
}

// A skin that keeps its occlusion is baked as the bake does it (rebuilt with
// saved occlusion dropped, then values written straight into its extras),
// then rebuilt the way a compute does: resized and refilled, which
// overwrites the occlusion, possibly with another shape. The bake comes back
// only for the same shape and only while nothing drops it; values written
// into a skin that never held occlusion (no bake's rebuild, no saved list)
// are not kept: such a skin does no keeping work at all.
TEST_F(NodeSkinTest, ABakeSurvivesARebuildOfTheSameShapeOnly)
{
    const NodeSkin::AoRecord baked = {0.1f, 0.2f, 0.3f, 0.4f};
    const NodeSkin::AoRecord unoccluded = {0.0f, 0.0f, 0.0f, 1.0f};
    struct Case
    {
        const char* m_pName;
        std::uint32_t m_nRebuiltCount;
        int m_nChangedFloat; // of vertex 1, -1 for none
        bool m_bReset, m_bDiscard, m_bKeep;
        bool m_bBakeBack;
        bool m_bBakeRebuild = true; // the first rebuild drops saved occlusion, as a bake's does
    };
    // Positions (float 1) and normals (float 33) decide whether a bake still fits; texture
    // coordinates (float 4) do not, so changing them leaves the bake valid. Dropping saved
    // occlusion and turning keeping off each prevent its return even for an unchanged shape.
    const Case aCases[] = {
        {"same shape", 3, -1, true, false, true, true},
        {"same shape, no reset", 3, -1, false, false, true, true},
        {"a position moved", 3, 1, true, false, true, false},
        {"a normal turned", 3, 33, true, false, true, false},
        {"a texture coordinate changed", 3, 4, true, false, true, true},
        {"another vertex count", 4, -1, true, false, true, false},
        {"saved occlusion dropped", 3, -1, true, true, true, false},
        {"not kept", 3, -1, true, false, false, false},
        {"written after no bake's rebuild", 3, -1, true, false, true, false, false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        NodeSkin skin;
        FillSkin(skin, 3, {0, 1, 2});
        // Has to come before the baked values are written. With discard and keep both set, the
        // skin counts as one that holds occlusion; the last case leaves discard out, and the
        // values written next are then not kept.
        skin.ApplyAmbientOcclusion(true, c.m_bBakeRebuild, c.m_bKeep);
        for (std::uint32_t i = 0; i < 3; ++i)
            std::copy(baked.begin(), baked.end(), skin.GetExtras()[i].m_afAmbientOcclusion);

        // The refill overwrites the baked values, and they were written straight into the extras
        // without telling the skin. The resize that opens FillSkin is therefore the skin's first
        // chance to save them.
        FillSkin(skin, c.m_nRebuiltCount, {0, 1, 2});
        if (c.m_nChangedFloat >= 0)
            skin.GetVertices()[1].Floats()[c.m_nChangedFloat] += 0.5f;
        skin.ApplyAmbientOcclusion(c.m_bReset, c.m_bDiscard, c.m_bKeep);
        for (std::uint32_t i = 0; i < c.m_nRebuiltCount; ++i)
        {
            const float* pAo = skin.GetExtras()[i].m_afAmbientOcclusion;
            const NodeSkin::AoRecord expected = c.m_bBakeBack ? baked
                                                : c.m_bReset ? unoccluded
                                                             : NodeSkin::AoRecord{0.0f, 0.0f, 0.0f, 0.25f * static_cast<float>(i)};
            EXPECT_EQ(std::memcmp(pAo, expected.data(), 16), 0) << i << ": " << pAo[0] << " " << pAo[3];
        }
    }

    // A second bake between two rebuilds is the one kept, and a saved list
    // read meanwhile goes before it.
    NodeSkin skin;
    FillSkin(skin, 3, {0, 1, 2});
    skin.ApplyAmbientOcclusion(true, true, true);
    const NodeSkin::AoRecord second = {0.5f, 0.6f, 0.7f, 0.8f};
    // Two bakes without a rebuild between them; the later values are the ones that must come back.
    for (const NodeSkin::AoRecord& bake : {baked, second})
    {
        for (std::uint32_t i = 0; i < 3; ++i)
            std::copy(bake.begin(), bake.end(), skin.GetExtras()[i].m_afAmbientOcclusion);
        skin.ApplyAmbientOcclusion(false, false, true);
    }
    FillSkin(skin, 3, {0, 1, 2});
    skin.ApplyAmbientOcclusion(true, false, true);
    EXPECT_EQ(std::memcmp(skin.GetExtras()[2].m_afAmbientOcclusion, second.data(), 16), 0);
    const NodeSkin::AoRecord saved = {0.9f, 0.9f, 0.9f, 0.9f};
    skin.GetPendingAmbientOcclusion().assign(3, saved);
    FillSkin(skin, 3, {0, 1, 2});
    skin.ApplyAmbientOcclusion(true, false, true);
    EXPECT_EQ(std::memcmp(skin.GetExtras()[2].m_afAmbientOcclusion, saved.data(), 16), 0);
    // A copy keeps what the skin would keep.
    for (std::uint32_t i = 0; i < 3; ++i)
        std::copy(second.begin(), second.end(), skin.GetExtras()[i].m_afAmbientOcclusion);
    // Taken while the new values stand only in the extras, before any rebuild. The copy is then
    // rebuilt on its own, so it must have taken over the means to bring them back as well as the
    // values.
    NodeSkin copy(skin);
    FillSkin(copy, 3, {0, 1, 2});
    copy.ApplyAmbientOcclusion(true, false, true);
    EXPECT_EQ(std::memcmp(copy.GetExtras()[0].m_afAmbientOcclusion, second.data(), 16), 0);
}

TEST_F(NodeSkinTest, TexCoordBackupAndLightmapCoordinates)
{
    NodeSkin skin;
    // Index 2 appears twice and 1 not at all, which shows that gathering goes by corner and not by
    // vertex.
    FillSkin(skin, 3, {2, 0, 2});
    skin.BackupTexCoords();
    ASSERT_TRUE(skin.HasTexCoordBackup());
    // The backup also sets the unwrapped coordinates to the texture coordinates: 200 + 4 in place
    // of the 2.5 from FillSkin.
    EXPECT_EQ(skin.GetExtras()[2].m_afUnwrappedUv[0], 204.0f);

    std::vector<float> vUvs;
    std::vector<float> vPositions;
    skin.GatherUnwrappedUvs(vUvs, &vPositions);
    // Two values per corner, in index order: vertex 2, vertex 0, vertex 2 again.
    EXPECT_EQ(vUvs, (std::vector<float>{204, 205, 4, 5, 204, 205}));
    EXPECT_EQ(vPositions.size(), 9u);
    EXPECT_EQ(vPositions[3], 0.0f);

    // The lightmap pass writes its coordinates and applies them ...
    skin.GetExtras()[1].m_afUnwrappedUv[0] = 0.5f;
    // Copies in the other direction, so 0.5 replaces 104 in the vertex until the restore.
    skin.ApplyUnwrappedUvs();
    EXPECT_EQ(skin.GetVertices()[1].m_afTexCoord[0], 0.5f);
    // ... and the restore brings both sets back.
    skin.RestoreTexCoords();
    EXPECT_FALSE(skin.HasTexCoordBackup());
    EXPECT_EQ(skin.GetVertices()[1].m_afTexCoord[0], 104.0f);
    // The unwrapped set returns to its state just after the backup, not to the 1.5 it had before.
    EXPECT_EQ(skin.GetExtras()[1].m_afUnwrappedUv[0], 104.0f);

    // A skin that shrank after the backup restores what it still has.
    skin.BackupTexCoords();
    // Coordinates of three vertices were saved but one vertex is left, so the restore has to go by
    // the smaller number.
    skin.SetVertexCount(UnownedHostServices(), 1);
    skin.RestoreTexCoords();
    EXPECT_FALSE(skin.HasTexCoordBackup());
}

TEST_F(NodeSkinTest, FlagSettersAndBoneIds)
{
    NodeSkin skin;
    FillSkin(skin, 2, {0, 1, 1});
    skin.SetAnchor(ZelVector3(1, 2, 3), true);
    // SetAnchor adds 32 for positions stored relative to the anchor; SetRenderInfo below adds 64
    // and 128 for its two switches.
    EXPECT_EQ(skin.GetFlags(), 16 | 32);
    skin.SetRenderInfo(true, 0.5f, 2.0f, 0.25f, 0.75f, ZelBox(0, 0, 0, 1, 1, 1), true);
    EXPECT_EQ(skin.GetFlags(), 16 | 32 | 64 | 128);
    EXPECT_EQ(skin.GetAoOffset(), 0.5f);
    EXPECT_EQ(skin.GetAoScale(), 2.0f);
    EXPECT_EQ(skin.GetAoMinimum(), 0.25f);
    EXPECT_EQ(skin.GetAoMaximum(), 0.75f);
    EXPECT_EQ(skin.GetBounds(), ZelBox(0, 0, 0, 1, 1, 1));
    // Passing false has to clear the bits set by an earlier call, not merely refrain from setting
    // them.
    skin.SetRenderInfo(false, 0, 1, 0, 1, ZelBox(), false);
    skin.SetAnchor(ZelVector3(), false);
    EXPECT_EQ(skin.GetFlags(), 16);
    skin.SetBoneId(-4);
    EXPECT_EQ(skin.GetExtras()[1].m_nBoneId, -4);
    skin.BeginStrip();
    EXPECT_EQ(skin.GetFlags() & NodeSkin::kFlagStripParity, NodeSkin::kFlagStripParity);
}

TEST_F(NodeSkinTest, PlaneCacheHoldsPlaneNormalAndEdges)
{
    NodeSkin skin;
    ASSERT_TRUE(skin.ResizeVertices(3));
    // The edges from the first corner are (2, 0, 0) and (0, 4, 0). Their cross product (0, 0, 8)
    // scaled to length 1 gives the normal (0, 0, 1); the plane's last value is minus the dot
    // product of normal and corner, so -2 for z = 2.
    const float aafPositions[3][3] = {{1, 1, 2}, {3, 1, 2}, {1, 5, 2}};
    for (int i = 0; i < 3; ++i)
    {
        skin.GetVertices()[i] = NodeSkinVertex();
        std::memcpy(skin.GetVertices()[i].m_afPosition, aafPositions[i], 12);
    }
    // The repeated corner makes the second triangle (0, 2, 2), whose cross product has length 0.
    // Dividing by that would give NaN, so its normal has to stay zero.
    const std::uint32_t auQuad[4] = {0, 1, 2, 2};
    skin.SetQuads(auQuad, 4, false);
    skin.BuildPlaneCache();
    ASSERT_EQ(skin.GetPlaneCache()->size(), 2u);
    const NodeSkin::TrianglePlane& p = (*skin.GetPlaneCache())[0];
    EXPECT_EQ(p.m_afNormal[2], 1.0f);
    EXPECT_EQ(p.m_afPlane[3], -2.0f);
    EXPECT_EQ(p.m_afEdge1[0], 2.0f);
    EXPECT_EQ(p.m_afEdge2[1], 4.0f);
    // A degenerate triangle keeps a zero normal.
    EXPECT_EQ((*skin.GetPlaneCache())[1].m_afNormal[2], 0.0f);
}

TEST_F(NodeSkinTest, NewStorageStartsWithDefaultExtras)
{
    // A refresh that keeps the lightmap coordinates of its extras must not
    // keep the garbage of a block it just got.
    NodeSkin skin;
    // Growing from 3 to 10 takes a new block, and even the first three extras start over, without
    // the 0.5 written in the first round. Growth does not carry contents across: whoever needs the
    // old values must copy them first.
    for (std::uint32_t n : {3u, 10u})
    {
        ASSERT_TRUE(skin.ResizeVertices(n));
        const NodeSkinVertexExtra defaults;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            EXPECT_EQ(0, std::memcmp(&defaults, &skin.GetExtras()[i], sizeof(defaults))) << n << " " << i;
            skin.GetExtras()[i].m_afUnwrappedUv[0] = 0.5f;
        }
    }
}

TEST_F(NodeSkinTest, InternalFaultsGoToTheConsoleHandedInNotToTheApplication)
{
    // The skin's owner decides where its faults are told: a node hands in its
    // model's host, which need not be the registered application.
    struct Case
    {
        const char* pName;
        std::function<void(NodeSkin&, HostConsole&)> fnAct;
        const char* pLine;
    };
    // The skin used for each case has 3 vertices, 3 indices and no plane cache, so counts of 4 and
    // 9 are too large, and a default ZelBox is not valid.
    const Case aCases[] = {
        {"vertex count past the count in use", [](NodeSkin& skin, HostConsole& c) { skin.SetVertexCount(c, 4); },
         "<error>[INTERNAL ERROR] Actual vertices used greater than number computed.\n"},
        {"index count past the stored list", [](NodeSkin& skin, HostConsole& c) { skin.SetIndexCount(c, 9); },
         "<error>[INTERNAL ERROR] Index count 9 exceeds the 3 stored indices.\n"},
        {"octree over an empty box", [](NodeSkin& skin, HostConsole& c) { skin.BuildOctree(c, ZelBox()); },
         "<error>[INTERNAL ERROR] Octree asked over an empty or infinite box.\n"},
        {"closest point without a plane cache",
         [](NodeSkin& skin, HostConsole& c) {
             ZelVector3 vClosest;
             float fDistance = 0.0f;
             skin.FindClosestPoint(c, ZelVector3(0, 0, 0), vClosest, fDistance);
         },
         "<error>[INTERNAL ERROR] Closest point asked of a skin without a current plane cache.\n"},
    };
    for (const Case& c : aCases)
    {
        NodeSkin skin;
        FillSkin(skin, 3, {0, 1, 2});
        RecordingHostServices console;
        m_app.ClearRecords();
        c.fnAct(skin, console);
        EXPECT_EQ(console.m_vLines, std::vector<std::string>{c.pLine}) << c.pName;
        EXPECT_TRUE(m_app.ConsoleLines().empty()) << c.pName;
    }
}
