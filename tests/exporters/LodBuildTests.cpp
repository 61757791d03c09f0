// Levels of detail and draw calls: item order and vertex offsets, one draw
// call per material or per item, skipped items, index sizes, the vertex
// streams of both passes, branch wind flags, bones and the mode-6 order.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConversionFixture.h"
#include "Core/VertexDecl.h"
#include "convert/DrawCallOrder.h"
#include "convert/LodBuild.h"

using namespace Verdaxion;
using ConversionTest::AddItem;

namespace
{

// Builds the tree's LODs from the raw tree, with one fresh render state per
// raw material.
void BuildFrom(STreeData70& sTree, const SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig)
{
    // Draw calls refer to render states by raw material index, so there must be one state for each
    // material before the build. Fresh ones also clear the presence marks of an earlier build of
    // the same tree.
    ConversionTest::SetFreshStates(sTree, sRawTree.m_vMaterials.size());
    // The tests here look at the LODs alone, so a default material is enough for the third
    // argument.
    BuildLodsAndBillboards(sTree, sRawTree, SRawMaterial(), sConfig);
}

// The LOD switch is on, so a test that fills a second raw LOD gets it built. The materials keep
// their default values, since most tests only need their number.
SRawTree TreeWithMaterials(size_t nMaterials)
{
    SRawTree sRawTree;
    sRawTree.m_bLodEnabled = true;
    sRawTree.m_vMaterials.resize(nMaterials);
    return sRawTree;
}

SVrt70ExporterConfig Mode(int nMergeMaterials)
{
    SVrt70ExporterConfig sConfig;
    sConfig.m_nMergeMaterials = nMergeMaterials;
    return sConfig;
}

} // namespace

// Vertices and indices follow different orders. The mesh's three vertices come first (0 to 2) and
// the facing leaf's four follow (3 to 6), but the leaf's indices stay in front. Its 0 1 2 0 2 3 is
// raised by 3 to 3 4 5 3 5 6, and the mesh keeps 0 1 2. An offset taken from the order of the
// index list would draw the wrong vertices.
TEST(LodBuild, FacingLeafVerticesFollowTheOthersWhileIndicesKeepTheListOrder)
{
    SRawTree sRawTree = TreeWithMaterials(1);
    AddItem(sRawTree, 0, RAW_GEOMETRY_FACING_LEAF, 0, 4);      // indices 0 1 2 0 2 3
    AddItem(sRawTree, 0, RAW_GEOMETRY_MESH, 0, 3);             // indices 0 1 2

    STreeData70 sTree;
    BuildFrom(sTree, sRawTree, Mode(1));
    ASSERT_EQ(1u, sTree.m_vLods.size());
    ASSERT_EQ(1u, sTree.m_vLods[0].m_vDrawCalls.size());
    const SDrawCall& sDrawCall = sTree.m_vLods[0].m_vDrawCalls[0];
    EXPECT_EQ(0, sDrawCall.m_nRenderStateIndex);
    EXPECT_EQ(7, sDrawCall.NumVertices());
    // Hint 4 belongs to the mesh and hint 3 to the facing leaf, so this stream shows the vertex
    // order directly.
    EXPECT_EQ((std::vector<float>{ 4, 4, 4, 3, 3, 3, 3 }), sDrawCall.m_vGeometryTypeHints);
    EXPECT_EQ((std::vector<uint32_t>{ 3, 4, 5, 3, 5, 6, 0, 1, 2 }), sDrawCall.m_vIndices);
    EXPECT_TRUE(sDrawCall.m_abGeometryKinds[GEOMETRY_KIND_FACING_LEAVES]);
    EXPECT_TRUE(sDrawCall.m_abGeometryKinds[GEOMETRY_KIND_RIGID_MESHES]);
    EXPECT_FALSE(sDrawCall.m_abGeometryKinds[GEOMETRY_KIND_BRANCHES]);
    EXPECT_FALSE(sDrawCall.m_b32BitIndices);
    // The kinds are recorded twice, on the draw call and on the render state that it uses.
    EXPECT_TRUE(sTree.m_v3dRenderStates[0].m_bFacingLeavesPresent);
    EXPECT_TRUE(sTree.m_v3dRenderStates[0].m_bRigidMeshesPresent);
    EXPECT_FALSE(sTree.m_v3dRenderStates[0].m_bLeavesPresent);
}

// Checks both levels of ordering: materials by index, and within a material the items by kind.
// Mode 0 gives each item a draw call; in modes 1 and 6 the three items of material 1 join into one
// of 3 + 5 + 4 = 12 vertices.
TEST(LodBuild, MaterialsInAscendingOrderItemsByListAndOneDrawCallPerItemInModeZero)
{
    struct SCase { int m_nMode; std::vector<int> m_vStates; std::vector<int> m_vVertexCounts; };
    const SCase c_asCases[] =
    {
        // Material 1: branch (3), cap (5), frond (4); material 0: leaf (6).
        { 0, { 0, 1, 1, 1 }, { 6, 3, 5, 4 } },
        { 1, { 0, 1 }, { 6, 12 } },
        { 6, { 0, 1 }, { 6, 12 } },
    };
    for (const SCase& sCase : c_asCases)
    {
        // Each item has its own vertex count, by which the draw calls are recognised. The items
        // are added in another order than the expected one, so the order of adding cannot pass for
        // the right result.
        SRawTree sRawTree = TreeWithMaterials(2);
        AddItem(sRawTree, 0, RAW_GEOMETRY_FROND, 1, 4);
        AddItem(sRawTree, 0, RAW_GEOMETRY_CAP, 1, 5);
        AddItem(sRawTree, 0, RAW_GEOMETRY_BRANCH, 1, 3);
        AddItem(sRawTree, 0, RAW_GEOMETRY_LEAF, 0, 6);

        STreeData70 sTree;
        BuildFrom(sTree, sRawTree, Mode(sCase.m_nMode));
        std::vector<int> vStates, vVertexCounts;
        for (const SDrawCall& sDrawCall : sTree.m_vLods[0].m_vDrawCalls)
        {
            vStates.push_back(sDrawCall.m_nRenderStateIndex);
            vVertexCounts.push_back(sDrawCall.NumVertices());
        }
        EXPECT_EQ(sCase.m_vStates, vStates) << "mode " << sCase.m_nMode;
        EXPECT_EQ(sCase.m_vVertexCounts, vVertexCounts) << "mode " << sCase.m_nMode;
    }

    // In one draw call: branch, then cap, then frond.
    SRawTree sRawTree = TreeWithMaterials(1);
    AddItem(sRawTree, 0, RAW_GEOMETRY_FROND, 0, 3);
    AddItem(sRawTree, 0, RAW_GEOMETRY_CAP, 0, 3);
    AddItem(sRawTree, 0, RAW_GEOMETRY_BRANCH, 0, 3);
    STreeData70 sTree;
    BuildFrom(sTree, sRawTree, Mode(1));
    const SDrawCall& sDrawCall = sTree.m_vLods[0].m_vDrawCalls[0];
    // Branches have hint 0, and caps and fronds both 1, so this shows only that the branch comes
    // first. That caps precede fronds is shown by the counts 5 and 4 of mode 0 above.
    EXPECT_EQ((std::vector<float>{ 0, 0, 0, 1, 1, 1, 1, 1, 1 }), sDrawCall.m_vGeometryTypeHints);
    EXPECT_TRUE(sDrawCall.m_abGeometryKinds[GEOMETRY_KIND_BRANCHES]);
    EXPECT_TRUE(sDrawCall.m_abGeometryKinds[GEOMETRY_KIND_FRONDS_AND_CAPS]);
}

// Indices count from the start of their draw call. In mode 0 the second branch has its own and
// keeps 0 1 2 0 2 3; in mode 1 it follows three vertices and becomes 3 4 5 3 5 6.
TEST(LodBuild, TwoBranchItemsMakeTwoDrawCallsInModeZeroAndOneOtherwise)
{
    for (const int nMode : { 0, 1 })
    {
        SRawTree sRawTree = TreeWithMaterials(1);
        AddItem(sRawTree, 0, RAW_GEOMETRY_BRANCH, 0, 3);
        AddItem(sRawTree, 0, RAW_GEOMETRY_BRANCH, 0, 4);
        STreeData70 sTree;
        BuildFrom(sTree, sRawTree, Mode(nMode));
        const std::vector<SDrawCall>& vDrawCalls = sTree.m_vLods[0].m_vDrawCalls;
        ASSERT_EQ(nMode == 0 ? 2u : 1u, vDrawCalls.size()) << nMode;
        for (const SDrawCall& sDrawCall : vDrawCalls)
            EXPECT_EQ(0, sDrawCall.m_nRenderStateIndex);
        const std::vector<uint32_t> vLastIndices = nMode == 0 ? std::vector<uint32_t>{ 0, 1, 2, 0, 2, 3 }
                                                              : std::vector<uint32_t>{ 0, 1, 2, 3, 4, 5, 3, 5, 6 };
        // The last draw call is the second branch alone in mode 0 and the joined one in mode 1.
        EXPECT_EQ(vLastIndices, vDrawCalls.back().m_vIndices) << nMode;
    }
}

// An item needs both vertices and indices to be drawn. Three of the four items here lack one of
// them, and only the mesh with five vertices remains.
TEST(LodBuild, ItemsWithoutIndicesOrVerticesAddNothingInEveryMode)
{
    for (const int nMode : { 0, 1, 4, 5, 6 })
    {
        SRawTree sRawTree = TreeWithMaterials(2);
        // The first two items are the only ones of material 0, so that material must end up
        // without any draw call, not with an empty one. The third shares material 1 with the mesh
        // that is drawn and must not add to its counts.
        AddItem(sRawTree, 0, RAW_GEOMETRY_BRANCH, 0, 3).m_vIndices.clear();
        AddItem(sRawTree, 0, RAW_GEOMETRY_LEAF, 0, 4).m_vVertices.clear();
        AddItem(sRawTree, 0, RAW_GEOMETRY_MESH, 1, 3).m_vIndices.clear();
        AddItem(sRawTree, 0, RAW_GEOMETRY_MESH, 1, 5);

        STreeData70 sTree;
        BuildFrom(sTree, sRawTree, Mode(nMode));
        const std::vector<SDrawCall>& vDrawCalls = sTree.m_vLods[0].m_vDrawCalls;
        ASSERT_EQ(1u, vDrawCalls.size()) << nMode;
        EXPECT_EQ(1, vDrawCalls[0].m_nRenderStateIndex);
        EXPECT_EQ(5, vDrawCalls[0].NumVertices());
        // Five vertices make a fan of three triangles, hence nine indices.
        EXPECT_EQ(9u, vDrawCalls[0].m_vIndices.size());
        // Only items that are drawn mark their kind as present.
        EXPECT_FALSE(sTree.m_v3dRenderStates[0].m_bBranchesPresent);
        EXPECT_FALSE(sTree.m_v3dRenderStates[0].m_bLeavesPresent);
    }
}

// The limit is on the largest index, not on the vertex count: 65536 vertices end at index 65535,
// which still fits 16 bits, and one vertex more needs index 65536.
TEST(LodBuild, IndicesAboveSixteenBitsMarkTheDrawCall)
{
    struct SCase { uint32_t m_nVertices; bool m_b32Bit; };
    for (const SCase& sCase : { SCase{ 65536, false }, SCase{ 65537, true } })
    {
        SRawTree sRawTree = TreeWithMaterials(1);
        AddItem(sRawTree, 0, RAW_GEOMETRY_BRANCH, 0, 3);
        VerdaxionExporter::SGeometry& sBig = AddItem(sRawTree, 0, RAW_GEOMETRY_BRANCH, 0, 3);
        // The first item supplies three vertices, so this one gets the rest. For 65537 that is
        // 65534, with a largest index of 65533. It fits 16 bits by itself and reaches 65536 only
        // once the offset of 3 is added, so the test must be made on the joined indices.
        sBig.m_vVertices.resize(sCase.m_nVertices - 3);
        sBig.m_vIndices = { 0, 1, sCase.m_nVertices - 4 };    // largest index: vertices - 1
        STreeData70 sTree;
        BuildFrom(sTree, sRawTree, Mode(1));
        const SDrawCall& sDrawCall = sTree.m_vLods[0].m_vDrawCalls[0];
        EXPECT_EQ(sCase.m_nVertices - 1, sDrawCall.m_vIndices.back());
        EXPECT_EQ(sCase.m_b32Bit, sDrawCall.m_b32BitIndices) << sCase.m_nVertices;
    }
}

namespace
{

// One vertex with every field distinct.
SRawVertex DistinctVertex(void)
{
    SRawVertex v;
    // Anchor plus offset gives 1.5, 1.75, 3.125, and anchor plus LOD offset gives 1.25, 2.5, 3.75.
    // These sums are exact in binary.
    const float c_afAnchor[3] = { 1.0f, 2.0f, 3.0f }, c_afOffset[3] = { 0.5f, -0.25f, 0.125f };
    const float c_afLodOffset[3] = { 0.25f, 0.5f, 0.75f };
    for (int i = 0; i < 3; ++i)
    {
        v.m_afAnchor[i] = c_afAnchor[i];
        v.m_afOffset[i] = c_afOffset[i];
        v.m_afLodOffset[i] = c_afLodOffset[i];
        v.m_afNormal[i] = 0.1f * float(i + 1);
        v.m_afTangent[i] = 0.2f * float(i + 1);
        // No stream case expects a 9, so a binormal that slips into another stream is noticed.
        v.m_afBinormal[i] = 9.0f;
    }
    // With the flip option off, the second coordinate is stored as one minus its value: 0.75
    // becomes 0.25, and the detail 0.125 becomes 0.875. With the option on, both stay as they are.
    // Lightmap coordinates are not turned: 0.625 stays 0.625.
    v.m_afTexcoord[0] = 0.25f;              v.m_afTexcoord[1] = 0.75f;
    v.m_afDetailTexcoord[0] = 0.5f;         v.m_afDetailTexcoord[1] = 0.125f;
    v.m_afLightmapTexcoord[0] = 0.375f;     v.m_afLightmapTexcoord[1] = 0.625f;
    // Elements 1 and 3 are packed directions and reach the stream as D12 and D50. Elements 0 and 2
    // are copied as they are.
    v.m_afWindBranch[0] = 0.5f;             v.m_afWindBranch[1] = 12.3456f;
    v.m_afWindBranch[2] = 0.25f;            v.m_afWindBranch[3] = 50.505f;
    // Which of these three values are unpacked depends on the kind: the first for fronds and caps,
    // the second and third for both leaf kinds.
    v.m_afWindNonBranch[0] = 12.3456f;      v.m_afWindNonBranch[1] = 50.505f;   v.m_afWindNonBranch[2] = 12.3456f;
    v.m_nBoneID = 7;
    v.m_fAmbientOcclusion = 0.625f;
    v.m_afBranchBlendTexCoord[0] = 0.125f;  v.m_afBranchBlendTexCoord[1] = 0.25f;  v.m_afBranchBlendTexCoord[2] = 0.5f;
    v.m_afBranchBlendDetailTexCoord[0] = 0.75f; v.m_afBranchBlendDetailTexCoord[1] = 0.875f;
    v.m_fWindFlag = 1.0f;
    return v;
}

// Run-time forms of the packed directions above: 1 + 5/16 + 8/256 and 8 + 7/16 + 7/256.
const float D12 = 1.34375f;
// The run-time form of 50.505, as D12 is that of 12.3456.
const float D50 = 8.46484375f;
// Half the length of the offset's X and Y parts, about 0.2795. The Z part of 0.125 does not enter.
const float c_fHalfXYLength = 0.5f * std::sqrt(0.5f * 0.5f + 0.25f * 0.25f);

// Each option is a bit of its own, so a case can combine several with |.
enum EOption { NONE = 0, FLIP = 1, LIGHTMAP = 2, FOREST = 4, WITH_BRANCHES = 8, WITH_FACING_LEAVES = 16 };

// One expected stream for a single vertex: the kind and options to build with, the stream to read
// and the values it must hold.
struct SStreamCase
{
    const char*         m_pName;
    ERawGeometryKind    m_eKind;
    int                 m_nOptions;     // EOption bits; WITH_* mark the state before the build
    int                 m_nProperty;
    std::vector<float>  m_vExpected;    // empty: the stream stays empty
};

// The table is built at the first call from a running test, when c_fHalfXYLength already has its
// value.
const std::vector<SStreamCase>& StreamCases(void)
{
    // Facing leaves differ from the other kinds: their position is the bare anchor, and the offset
    // goes into the card corner instead. Streams that they have no data for are filled with zeros,
    // so that each stream still has one entry per vertex. Some streams also depend on what else
    // the render state draws: a facing leaf writes LOD positions only beside branches, and other
    // kinds write neutral card values (corner 0, scalar 1, shadow 0) beside facing leaves. The
    // forest preset also brings the card corner.
    static const std::vector<SStreamCase> c_vCases =
    {
        { "position", RAW_GEOMETRY_BRANCH, NONE, VERTEX_PROPERTY_POSITION, { 1.5f, 1.75f, 3.125f } },
        { "facing position", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_POSITION, { 1, 2, 3 } },
        { "hint frond", RAW_GEOMETRY_FROND, NONE, VERTEX_PROPERTY_GEOMETRY_TYPE_HINT, { 1 } },
        { "hint cap", RAW_GEOMETRY_CAP, NONE, VERTEX_PROPERTY_GEOMETRY_TYPE_HINT, { 1 } },
        { "hint leaf", RAW_GEOMETRY_LEAF, NONE, VERTEX_PROPERTY_GEOMETRY_TYPE_HINT, { 2 } },
        { "texcoords", RAW_GEOMETRY_BRANCH, NONE, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, { 0.25f, 0.25f } },
        { "texcoords kept", RAW_GEOMETRY_BRANCH, FLIP, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, { 0.25f, 0.75f } },
        { "facing texcoords", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, { 0.25f, 0.25f } },
        { "no lightmap", RAW_GEOMETRY_BRANCH, NONE, VERTEX_PROPERTY_LIGHTMAP_TEXCOORDS, { } },
        { "lightmap", RAW_GEOMETRY_BRANCH, LIGHTMAP, VERTEX_PROPERTY_LIGHTMAP_TEXCOORDS, { 0.375f, 0.625f } },
        { "facing lightmap", RAW_GEOMETRY_FACING_LEAF, LIGHTMAP, VERTEX_PROPERTY_LIGHTMAP_TEXCOORDS, { 0.375f, 0.625f } },
        { "detail", RAW_GEOMETRY_BRANCH, NONE, VERTEX_PROPERTY_DETAIL_TEXCOORDS, { 0.5f, 0.875f } },
        { "detail kept", RAW_GEOMETRY_BRANCH, FLIP, VERTEX_PROPERTY_DETAIL_TEXCOORDS, { 0.5f, 0.125f } },
        { "facing detail", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_DETAIL_TEXCOORDS, { 0, 0 } },
        { "seam diffuse", RAW_GEOMETRY_BRANCH, NONE, VERTEX_PROPERTY_BRANCH_SEAM_DIFFUSE, { 0.125f, 0.75f, 0.5f } },
        { "facing seam diffuse", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_BRANCH_SEAM_DIFFUSE, { 0, 0, 0 } },
        { "seam detail", RAW_GEOMETRY_BRANCH, NONE, VERTEX_PROPERTY_BRANCH_SEAM_DETAIL, { 0.75f, 0.125f } },
        { "facing seam detail", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_BRANCH_SEAM_DETAIL, { 0, 0 } },
        { "normal", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_NORMAL, { 0.1f, 0.2f, 0.3f } },
        { "tangent", RAW_GEOMETRY_LEAF, NONE, VERTEX_PROPERTY_TANGENT, { 0.2f, 0.4f, 0.6f } },
        { "occlusion", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_AMBIENT_OCCLUSION, { 0.625f } },
        { "lod position", RAW_GEOMETRY_BRANCH, NONE, VERTEX_PROPERTY_LOD_POSITION, { 1.25f, 2.5f, 3.75f } },
        { "mesh lod position", RAW_GEOMETRY_MESH, NONE, VERTEX_PROPERTY_LOD_POSITION, { 1.5f, 1.75f, 3.125f } },
        { "lone facing lod position", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_LOD_POSITION, { } },
        { "facing lod position", RAW_GEOMETRY_FACING_LEAF, WITH_BRANCHES, VERTEX_PROPERTY_LOD_POSITION, { 1, 2, 3 } },
        { "wind branch", RAW_GEOMETRY_BRANCH, NONE, VERTEX_PROPERTY_WIND_BRANCH_DATA, { 0.5f, D12, 0.25f, D50 } },
        { "facing wind branch", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_WIND_BRANCH_DATA, { 0.5f, D12, 0.25f, D50 } },
        { "frond wind extra", RAW_GEOMETRY_FROND, NONE, VERTEX_PROPERTY_WIND_EXTRA_DATA, { D12, 50.505f, 12.3456f } },
        { "cap wind extra", RAW_GEOMETRY_CAP, NONE, VERTEX_PROPERTY_WIND_EXTRA_DATA, { D12, 50.505f, 12.3456f } },
        { "leaf wind extra", RAW_GEOMETRY_LEAF, NONE, VERTEX_PROPERTY_WIND_EXTRA_DATA, { 12.3456f, D50, D12 } },
        { "facing wind extra", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_WIND_EXTRA_DATA, { 12.3456f, D50, D12 } },
        { "anchor", RAW_GEOMETRY_BRANCH, NONE, VERTEX_PROPERTY_LEAF_ANCHOR_POINT, { 1, 2, 3 } },
        { "wind flag", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_WIND_FLAGS, { 1 } },
        { "no card corner", RAW_GEOMETRY_LEAF, NONE, VERTEX_PROPERTY_LEAF_CARD_CORNER, { } },
        { "forest card corner", RAW_GEOMETRY_LEAF, FOREST, VERTEX_PROPERTY_LEAF_CARD_CORNER, { 0, 0, 0 } },
        { "card corner beside facing", RAW_GEOMETRY_BRANCH, WITH_FACING_LEAVES, VERTEX_PROPERTY_LEAF_CARD_CORNER, { 0, 0, 0 } },
        { "card scalar beside facing", RAW_GEOMETRY_MESH, WITH_FACING_LEAVES, VERTEX_PROPERTY_LEAF_CARD_LOD_SCALAR, { 1 } },
        { "no card scalar", RAW_GEOMETRY_MESH, NONE, VERTEX_PROPERTY_LEAF_CARD_LOD_SCALAR, { } },
        { "card shadow beside facing", RAW_GEOMETRY_FROND, WITH_FACING_LEAVES, VERTEX_PROPERTY_LEAF_CARD_SELF_SHADOW_OFFSET, { 0 } },
        { "facing card corner", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_LEAF_CARD_CORNER, { 0.5f, -0.25f, 0.125f } },
        { "facing card scalar", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_LEAF_CARD_LOD_SCALAR, { 0.5f } },
        { "facing card shadow", RAW_GEOMETRY_FACING_LEAF, NONE, VERTEX_PROPERTY_LEAF_CARD_SELF_SHADOW_OFFSET, { c_fHalfXYLength } },
    };
    return c_vCases;
}

// The draw call of one item made of vertex sVertex (a degenerate triangle).
SDrawCall DrawCallOfVertex(const SRawVertex& sVertex, ERawGeometryKind eKind, int nOptions)
{
    SRawTree sRawTree = TreeWithMaterials(1);
    VerdaxionExporter::SGeometry& sItem = AddItem(sRawTree, 0, eKind, 0, 1);
    sItem.m_vVertices[0] = sVertex;
    // Three indices on the one vertex keep the item alive, since an item without indices would be
    // skipped and leave no draw call to return.
    sItem.m_vIndices = { 0, 0, 0 };

    SVrt70ExporterConfig sConfig = Mode(1);
    sConfig.m_bFlipTexCoords = (nOptions & FLIP) != 0;
    sConfig.m_bLightmap = (nOptions & LIGHTMAP) != 0;
    sConfig.m_bForestPreset = (nOptions & FOREST) != 0;

    STreeData70 sTree;
    ConversionTest::SetFreshStates(sTree, 1);
    // The presence marks are set after the fresh states are made and before the build, which reads
    // them to choose the streams. For the same reason BuildLods is called directly: BuildFrom
    // would make new states and lose the marks.
    sTree.m_v3dRenderStates[0].m_bBranchesPresent = (nOptions & WITH_BRANCHES) != 0;
    sTree.m_v3dRenderStates[0].m_bFacingLeavesPresent = (nOptions & WITH_FACING_LEAVES) != 0;
    sTree.m_vLods.resize(1);
    BuildLods(sTree, sRawTree, sConfig);
    // Returned by value, as the tree ends with this function. at() throws if the build made no LOD
    // or no draw call.
    return sTree.m_vLods.at(0).m_vDrawCalls.at(0);
}

} // namespace

// Builds a draw call of one vertex for each row of the table and compares one stream, so each
// failure names its row.
TEST(LodBuild, StreamValuesOfBothPasses)
{
    const SRawVertex sVertex = DistinctVertex();
    for (const SStreamCase& sCase : StreamCases())
    {
        // Kept in a variable because pStream below points into it.
        const SDrawCall sDrawCall = DrawCallOfVertex(sVertex, sCase.m_eKind, sCase.m_nOptions);
        const std::vector<float>* pStream = sDrawCall.FloatStream(sCase.m_nProperty);
        // A stream that stays empty must still be found: a null pointer fails even where no values
        // are expected.
        ASSERT_TRUE(pStream) << sCase.m_pName;
        // Stops the test on a wrong size, since the loop below indexes the expected values by the
        // stream's length.
        ASSERT_EQ(sCase.m_vExpected.size(), pStream->size()) << sCase.m_pName;
        for (size_t i = 0; i < pStream->size(); ++i)
            EXPECT_FLOAT_EQ(sCase.m_vExpected[i], (*pStream)[i]) << sCase.m_pName << " value " << i;
        // The vertex's bone ID must arrive with every kind and option, so it is checked in each
        // case.
        EXPECT_EQ(std::vector<int32_t>{ 7 }, sDrawCall.m_vBoneIDs) << sCase.m_pName;
    }
}

// The scalar is the X part of the LOD offset divided by that of the offset. A width near zero
// would give a huge value, so the scalar is then 1.
TEST(LodBuild, FacingLeafLodScalarNeedsAWidthAboveTheFloatEpsilon)
{
    struct SCase { float m_fOffsetX; float m_fLodOffsetX; float m_fScalar; };
    // The limit applies to the absolute width. Both widths of 1.0e-7 lie below 2^-23, about
    // 1.19e-7, and give 1, whereas -2 is wide enough and gives 1 / -2 = -0.5. The third row, just
    // above the limit, gives 5.0e-7 / 2.5e-7 = 2.
    const SCase c_asCases[] =
    {
        { 1.0e-7f, 5.0f, 1.0f },            // below 2^-23: no division
        { -1.0e-7f, 5.0f, 1.0f },
        { 2.5e-7f, 5.0e-7f, 2.0f },
        { -2.0f, 1.0f, -0.5f },
    };
    for (const SCase& sCase : c_asCases)
    {
        SRawVertex sVertex = DistinctVertex();
        sVertex.m_afOffset[0] = sCase.m_fOffsetX;
        sVertex.m_afLodOffset[0] = sCase.m_fLodOffsetX;
        const SDrawCall sDrawCall = DrawCallOfVertex(sVertex, RAW_GEOMETRY_FACING_LEAF, NONE);
        EXPECT_FLOAT_EQ(sCase.m_fScalar, sDrawCall.m_vLeafCardLodScalars.at(0)) << sCase.m_fOffsetX;
    }
}

// Both LODs use the same render state, and each draw call sets its wind flags anew instead of
// adding to them. In the first case LOD 0 has both levels, but LOD 1 comes last and has only level
// 1, so level 2 ends as false.
TEST(LodBuild, BranchWindFlagsAreThoseOfTheLastDrawCallOfTheState)
{
    // Branch wind X (level 1) and Z (level 2) of the vertices of LOD 0 and LOD 1.
    struct SCase { float m_afLod0[2]; float m_afLod1[2]; bool m_bLevel1; bool m_bLevel2; };
    // The third case shows this most clearly: wind in LOD 0 alone leaves both flags unset.
    const SCase c_asCases[] =
    {
        { { 1.0f, 0.5f }, { 1.0f, 0.0f }, true, false },
        { { 0.0f, 0.0f }, { 0.0f, 0.5f }, false, true },
        { { 1.0f, 0.5f }, { 0.0f, 0.0f }, false, false },
    };
    for (const SCase& sCase : c_asCases)
    {
        SRawTree sRawTree = TreeWithMaterials(1);
        const float* c_apWind[2] = { sCase.m_afLod0, sCase.m_afLod1 };
        for (size_t nLod = 0; nLod < 2; ++nLod)
        {
            VerdaxionExporter::SGeometry& sItem = AddItem(sRawTree, nLod, RAW_GEOMETRY_BRANCH, 0, 3);
            for (SRawVertex& sVertex : sItem.m_vVertices)
            {
                // Clears both values on every vertex first, so that only the ones set below can
                // raise a flag.
                sVertex.m_afWindBranch[0] = 0.0f;
                sVertex.m_afWindBranch[2] = 0.0f;
            }
            // One vertex of the item is enough.
            sItem.m_vVertices[1].m_afWindBranch[0] = c_apWind[nLod][0];
            sItem.m_vVertices[1].m_afWindBranch[2] = c_apWind[nLod][1];
        }
        STreeData70 sTree;
        BuildFrom(sTree, sRawTree, Mode(1));
        EXPECT_EQ(sCase.m_bLevel1, bool(sTree.m_v3dRenderStates[0].m_bBranchWindLevel1)) << sCase.m_afLod0[0];
        EXPECT_EQ(sCase.m_bLevel2, bool(sTree.m_v3dRenderStates[0].m_bBranchWindLevel2)) << sCase.m_afLod0[0];
    }
}

// Builds into the same tree four times. Each build must replace the LODs of the one before: the
// count goes from two to one to none.
TEST(LodBuild, LodsFollowTheLodSwitchAndCarryBonesOnlyWithBones)
{
    SRawTree sRawTree = TreeWithMaterials(1);
    AddItem(sRawTree, 0, RAW_GEOMETRY_BRANCH, 0, 3);
    // Four vertices here against three in LOD 0, so that a count tells which LOD was built.
    AddItem(sRawTree, 1, RAW_GEOMETRY_BRANCH, 0, 4);
    SRawBone sBone;
    sBone.m_nID = 3;
    sBone.m_nParentID = 1;
    sBone.m_strGenerator = "g";
    sBone.m_afStart[2] = 1.5f;
    sBone.m_afEnd[1] = 2.5f;
    sBone.m_fRadius = 0.25f;
    sBone.m_fMass = 4.0f;
    sBone.m_fMassWithChildren = 8.0f;
    sBone.m_bBreakable = true;
    // Only LOD 1 has a bone, so the checks below also show that bones stay with their own LOD.
    sRawTree.m_aLods[1].m_vBones.push_back(sBone);

    SVrt70ExporterConfig sConfig = Mode(1);
    STreeData70 sTree;
    BuildFrom(sTree, sRawTree, sConfig);
    ASSERT_EQ(2u, sTree.m_vLods.size());
    EXPECT_TRUE(sTree.m_vLods[1].m_vBones.empty());

    // The raw tree is unchanged. The switch alone decides whether its bones are copied.
    sConfig.m_bBones = true;
    BuildFrom(sTree, sRawTree, sConfig);
    ASSERT_EQ(1u, sTree.m_vLods[1].m_vBones.size());
    const SBone& sCopied = sTree.m_vLods[1].m_vBones[0];
    EXPECT_EQ(3, sCopied.m_nId);
    EXPECT_EQ(1, sCopied.m_nParentId);
    EXPECT_EQ(1.5f, sCopied.m_afStart[2]);
    EXPECT_EQ(2.5f, sCopied.m_afEnd[1]);
    EXPECT_EQ(0.25f, sCopied.m_fRadius);
    EXPECT_EQ(4.0f, sCopied.m_fMass);
    EXPECT_EQ(8.0f, sCopied.m_fMassWithChildren);
    EXPECT_TRUE(sCopied.m_bBreakable);

    // Without LODs only the first is built, and none without any raw LOD.
    sRawTree.m_bLodEnabled = false;
    // LOD 1 still exists in the raw tree, but with the LOD switch off it must not be built.
    BuildFrom(sTree, sRawTree, sConfig);
    ASSERT_EQ(1u, sTree.m_vLods.size());
    EXPECT_EQ(3, sTree.m_vLods[0].NumVertices());
    sRawTree.m_aLods.clear();
    // Made before the build so that it can catch asserts raised in it: a raw tree without LODs is
    // accepted quietly and gives an empty list.
    ConversionTest::CAssertRecorder cAsserts;
    BuildFrom(sTree, sRawTree, sConfig);
    EXPECT_TRUE(sTree.m_vLods.empty());
    EXPECT_TRUE(cAsserts.Messages().empty());
}

// The last LOD, with states 1 and 2, sets the order for all of them. LOD 0 therefore draws state 1
// first, then its two draw calls of state 2 in their old order, and at the end state 0, which the
// last LOD does not have.
TEST(DrawCallOrder, EveryLodDrawsStatesInTheOrderOfTheLowestLod)
{
    // Vertex counts tell the draw calls apart.
    auto DrawCall = [](int nState, int nVertices)
    {
        SDrawCall sDrawCall;
        sDrawCall.m_nRenderStateIndex = nState;
        // Three floats make one vertex, and NumVertices() reads the count back from this stream.
        sDrawCall.m_vPositions.assign(size_t(3 * nVertices), 0.0f);
        return sDrawCall;
    };
    STreeData70 sTree;
    sTree.m_vLods.resize(2);
    sTree.m_vLods[0].m_vDrawCalls = { DrawCall(2, 1), DrawCall(0, 2), DrawCall(1, 3), DrawCall(2, 4) };
    sTree.m_vLods[1].m_vDrawCalls = { DrawCall(1, 5), DrawCall(2, 6) };

    OrderDrawCallsByLowestLod(sTree);
    std::vector<int> vLod0, vLod1;
    // Packs state and vertex count into one number, so 24 is state 2 with four vertices, and 2 is
    // state 0 with two. This needs counts below ten.
    for (const SDrawCall& s : sTree.m_vLods[0].m_vDrawCalls)
        vLod0.push_back(s.m_nRenderStateIndex * 10 + s.NumVertices());
    for (const SDrawCall& s : sTree.m_vLods[1].m_vDrawCalls)
        vLod1.push_back(s.m_nRenderStateIndex * 10 + s.NumVertices());
    EXPECT_EQ((std::vector<int>{ 13, 21, 24, 2 }), vLod0);
    // The last LOD keeps its own order.
    EXPECT_EQ((std::vector<int>{ 15, 26 }), vLod1);
}
