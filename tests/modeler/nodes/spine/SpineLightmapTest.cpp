// The spine's lightmap phases (pieces into the layout keyed by part, 10 +
// part and 20 + part; ring re-basing of branch U; the packed layout applied
// and gathered per index entry with owners), its material usage and used
// assets, and the geometry copy of a kind.

#include "SpinePassFixture.h"

#include "node/LightmapLayout.h"
#include "node/NodePropertyRecord.h"
#include "node/UnwrapSettings.h"

#include <set>
#include <tuple>
#include <vector>

namespace
{
// The lightmap tests build skins on m_node by hand, run RemapTexCoordsForLightmap, which writes
// unwrapped coordinates into the skins' extras and registers the pieces in a layout, and then
// check that layout or what the gather makes of it.
class SpineLightmap : public SpinePassFixture
{
protected:
    // GetUnwrapSettings() refers to settings that outlive the fixture, so both ends of a test put
    // the defaults back; otherwise a branch or frond mode set in one test would carry over into
    // the next.
    SpineLightmap() { GetUnwrapSettings() = UnwrapSettings(); }
    ~SpineLightmap() override { GetUnwrapSettings() = UnwrapSettings(); }

    // A branch of two rings of three vertices and three vertices after the
    // last ring, on a two-point spine: base U per ring and V rising.
    NodeSkin& RingedBranch()
    {
        // Three triangles give nine vertices: 0 to 2 form the first ring, 3 to 5 the second, and 6
        // to 8 belong to no ring. The rings start at different U, 0.3 and 0.5, so a shift per ring
        // can be told from one shift for the whole piece.
        SpinePart& part = GiveGeometry(0, 0, 3);
        NodeSkin& skin = *part.m_pBranchSkin;
        const float afU[9] = {0.3f, 0.6f, 0.9f, 0.5f, 0.7f, 0.9f, 0.8f, 0.9f, 1.0f};
        for (uint32_t i = 0; i < 9; ++i)
        {
            skin.GetVertices()[i].m_afTexCoord[0] = afU[i];
            // Integer division makes i / 3 run 0, 1, 2, so V is 2.0, 2.25 and 2.5. The offset of 2
            // shows whether the remap brings V down to zero.
            skin.GetVertices()[i].m_afTexCoord[1] = 2.0f + 0.25f * static_cast<float>(i / 3);
        }
        part.m_vSpine.resize(2);
        part.m_vSpine[0].m_nFirstRingVertex = 0;
        part.m_vSpine[0].m_nRingVertexCount = 3;
        part.m_vSpine[1].m_nFirstRingVertex = 3;
        part.m_vSpine[1].m_nRingVertexCount = 3;
        return skin;
    }

    LightmapLayout m_layout;
};

// Mode 2 subtracts each ring's starting U: 0.5, 0.7, 0.9 become 0, 0.2, 0.4. Vertices past the
// last ring use that ring's start, so 0.8 becomes 0.3. Mode 1 shifts the whole piece by 0.3, and
// the same ring comes out as 0.2, 0.4, 0.6.
TEST_F(SpineLightmap, BranchModeTwoStartsEveryRingAtUZeroAndModeOneKeepsTheTextureU)
{
    struct Case
    {
        int m_nMode;
        float m_afU[9];
        unsigned m_uiFlag;
    };
    const Case cases[] = {{2, {0.0f, 0.3f, 0.6f, 0.0f, 0.2f, 0.4f, 0.3f, 0.4f, 0.5f}, 1},
                          {1, {0.0f, 0.3f, 0.6f, 0.2f, 0.4f, 0.6f, 0.5f, 0.6f, 0.7f}, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_nMode);
        GetUnwrapSettings().m_nBranchMode = c.m_nMode;
        NodeSkin& skin = RingedBranch();
        // Both cases share m_layout, so entries of the first must go before the second one
        // searches it.
        m_layout.Clear();
        m_node.GetLightmapPass().RemapTexCoordsForLightmap(0, 0, m_layout);
        for (uint32_t i = 0; i < 9; ++i)
        {
            EXPECT_NEAR(c.m_afU[i], skin.GetExtras()[i].m_afUnwrappedUv[0], 1e-6f) << i;
            EXPECT_NEAR(0.25f * static_cast<float>(i / 3), skin.GetExtras()[i].m_afUnwrappedUv[1], 1e-6f) << i;
        }
        // Mode 2 files the branch under its own node with flag 1, mode 1 under a null object with
        // flag 0. The other two keys are kind 0, the branch of part 0, and its material 11.
        const void* pKey = c.m_nMode == 2 ? static_cast<const void*>(&m_node) : nullptr;
        const LightmapLayoutEntry* pEntry = m_layout.Find(pKey, 0, 11);
        ASSERT_NE(nullptr, pEntry);
        EXPECT_EQ(c.m_uiFlag, pEntry->m_uiFlags);
        // The base texture coordinates stay as they were.
        EXPECT_EQ(0.7f, skin.GetVertices()[4].m_afTexCoord[0]);
        EXPECT_EQ(2.25f, skin.GetVertices()[4].m_afTexCoord[1]);
    }
}

// A forked node has three parts, each with a branch, a frond and a cap, hence nine entries. The
// kind carries the part: part 2 gives 2, 12 and 22. The second number is the material.
TEST_F(SpineLightmap, PiecesAreKeyedByPartAndKindAndDroppedPiecesStayOut)
{
    GetUnwrapSettings().m_nFrondMode = 2;
    SetBifurcated(true);
    for (int p = 0; p < 3; ++p)
    {
        GiveGeometry(0, p, 1, 1).m_pFrondSkin = Triangles(1);
        // Mesh fronds without triangles leave the strips as the piece.
        Part(0, p).m_pFrondMeshSkin = VerticesOnly(3);
    }
    m_node.GetLightmapPass().RemapTexCoordsForLightmap(0, 0, m_layout);
    std::set<std::tuple<unsigned, unsigned>> keys;
    for (size_t i = 0; i < m_layout.GetCount(); ++i)
    {
        const LightmapLayoutEntry& entry = m_layout.GetEntry(i);
        EXPECT_EQ(&m_node, entry.m_pObject);
        keys.emplace(entry.m_uiKind, entry.m_uiSub);
        if (entry.m_uiKind >= 10 && entry.m_uiKind < 20)
        {
            EXPECT_EQ(Part(0, static_cast<int>(entry.m_uiKind - 10)).m_pFrondSkin.get(), entry.m_pSkin);
        }
    }
    const std::set<std::tuple<unsigned, unsigned>> expected = {{0, 11},  {1, 11},  {2, 11},  {10, 13}, {11, 13},
                                                               {12, 13}, {20, 12}, {21, 12}, {22, 12}};
    EXPECT_EQ(expected, keys);

    // The skins still exist here; the level's drop flags alone must keep them out of the layout.
    LightmapLayout dropped;
    m_node.m_mesh.m_vLods[0].m_bNoBranch = true;
    m_node.m_mesh.m_vLods[0].m_bNoCap = true;
    m_node.m_mesh.m_vLods[0].m_bNoFronds = true;
    m_node.GetLightmapPass().RemapTexCoordsForLightmap(0, 0, dropped);
    EXPECT_EQ(0u, dropped.GetCount());
    // Selected-only skips a node whose generator is not selected.
    m_node.m_mesh.m_vLods[0].m_bNoBranch = false;
    m_node.GetLightmapPass().RemapTexCoordsForLightmap(0, 1, dropped);
    EXPECT_EQ(0u, dropped.GetCount());
    m_pGenerator->SetSelected(true);
    m_node.GetLightmapPass().RemapTexCoordsForLightmap(0, 1, dropped);
    EXPECT_EQ(3u, dropped.GetCount());
}

// The gather appends one UV pair per index entry, not per vertex. Nine branch and three frond
// entries after one earlier pair give 2 + 2 * 12 = 26 coordinates, 13 owners and 3 + 36 = 39
// position values.
TEST_F(SpineLightmap, PhaseTwoGathersPerIndexEntryAndPadsTheOwners)
{
    GetUnwrapSettings().m_nFrondMode = 2;
    NodeSkin& branch = RingedBranch();
    // One vertex used by two triangles is gathered twice.
    branch.GetIndices()[5] = 0;
    Part(0, 0).m_pFrondSkin = Triangles(1);
    m_node.GetLightmapPass().RemapTexCoordsForLightmap(0, 0, m_layout);
    // Takes the packer's role: entry 0, the branch, gets U 0 to 0.5 and entry 1, the fronds, U 0.5
    // to 1.
    for (size_t i = 0; i < m_layout.GetCount(); ++i)
    {
        LightmapPackEntry& pack = m_layout.GetEntry(i).m_sPack;
        pack.m_fU = 0.5f * static_cast<float>(i);
        pack.m_fV = 0.0f;
        pack.m_fDu = 0.5f;
        pack.m_fDv = 0.5f;
    }
    const CSpineNode other;
    // Each vector starts with one foreign item, which would expose a gather that overwrites or
    // counts from zero.
    std::vector<float> coordinates = {9.0f, 9.0f};
    std::vector<const CNode*> owners = {&other};
    std::vector<float> positions(3, 0.0f);
    SpineLightmapPass(m_node).GatherOwnUnwrappedUvs(0, 0, m_layout, coordinates, &owners, &positions, true);
    ASSERT_EQ(2u + 2u * (9u + 3u), coordinates.size());
    ASSERT_EQ(coordinates.size() / 2, owners.size());
    EXPECT_EQ(&other, owners[0]);
    for (size_t i = 1; i < owners.size(); ++i)
        EXPECT_EQ(&m_node, owners[i]);
    EXPECT_EQ(3u + 3u * 12u, positions.size());
    // Entry 5 of the branch's list names vertex 0: the first ring's start.
    EXPECT_EQ(coordinates[2 + 2 * 0], coordinates[2 + 2 * 5]);
    EXPECT_EQ(coordinates[3 + 2 * 0], coordinates[3 + 2 * 5]);
    // The branch lies in the first rectangle, the fronds in the second.
    for (size_t k = 1; k < 10; ++k)
        EXPECT_LE(coordinates[2 * k], 0.5f + 1e-6f) << k;
    // Pair 0 is the one put in beforehand, so pair k belongs to index entry k - 1: 1 to 9 are the
    // branch, 10 to 12 the fronds.
    for (size_t k = 10; k < 13; ++k)
        EXPECT_GE(coordinates[2 * k], 0.5f - 1e-6f) << k;
    EXPECT_EQ(0.7f, branch.GetVertices()[4].m_afTexCoord[0]) << "base coordinates untouched";

    // Other levels remap but gather nothing when only level 0 gathers.
    GiveGeometry(1, 0, 1);
    m_node.GetLightmapPass().RemapTexCoordsForLightmap(1, 0, m_layout);
    const size_t nBefore = coordinates.size();
    SpineLightmapPass(m_node).GatherOwnUnwrappedUvs(1, 0, m_layout, coordinates, &owners, nullptr, true);
    EXPECT_EQ(nBefore, coordinates.size());
    // With the flag off, the single triangle of level 1 adds three pairs, so 6 values. The null
    // shows that positions are optional.
    SpineLightmapPass(m_node).GatherOwnUnwrappedUvs(1, 0, m_layout, coordinates, &owners, nullptr, false);
    EXPECT_EQ(nBefore + 6u, coordinates.size());
    EXPECT_EQ(coordinates.size() / 2, owners.size());
}

// Frond material 13 reaches the atlas although no case has frond geometry. Cap material 12 needs
// cap triangles on a part in use: part 2 counts on a forked node, part 1 of an unforked one does
// not.
TEST_F(SpineLightmap, CapMaterialsGoToTheAtlasOnlyWhenLevelZeroHasACap)
{
    struct Case
    {
        const char* m_pName;
        bool m_bBifurcated;
        int m_nCapPart; // -1 none
        bool m_bCapInAtlas;
    };
    const Case cases[] = {{"main cap", false, 0, true},
                          {"no cap", false, -1, false},
                          {"fork cap", true, 2, true},
                          {"fork cap of an unforked node", false, 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        m_node.m_mesh.m_vLods.clear();
        SetBifurcated(c.m_bBifurcated);
        for (int p = 0; p < 3; ++p)
            GiveGeometry(0, p, 1, p == c.m_nCapPart ? 1 : 0);
        std::set<int> copies, atlas;
        m_node.GetAssetUsage().CollectMaterialUsage(copies, atlas);
        EXPECT_EQ(std::set<int>{11}, copies);
        EXPECT_EQ(c.m_bCapInAtlas ? (std::set<int>{12, 13}) : (std::set<int>{13}), atlas);
    }
    // Material 0 counts as none. The last case left no cap in use, so the cap material adds
    // nothing either.
    m_node.m_mesh.m_nBranchMaterial = 0;
    m_node.m_mesh.m_nFrondMaterial = 0;
    std::set<int> copies, atlas;
    m_node.GetAssetUsage().CollectMaterialUsage(copies, atlas);
    EXPECT_TRUE(copies.empty());
    EXPECT_TRUE(atlas.empty());
}

// No geometry is built here, so the type switches alone decide. Displacement 4 comes with branches
// and mesh 7 with fronds; a cap brings only its material.
TEST_F(SpineLightmap, UsedAssetsFollowTheGeometryTypes)
{
    m_node.m_mesh.m_nFrondMesh = 7;
    SetInt(CSpineNode::kDisplacementSource, 4);
    struct Case
    {
        bool m_bBranch, m_bCap, m_bFrond;
        std::set<int> m_materials, m_meshes, m_displacements;
    };
    const Case cases[] = {{true, false, false, {11}, {}, {4}},
                          {false, true, false, {12}, {}, {}},
                          {false, false, true, {13}, {7}, {}},
                          {true, true, true, {11, 12, 13}, {7}, {4}}};
    for (const Case& c : cases)
    {
        SetBool(CSpineNode::kGeometryTypesBranch, c.m_bBranch);
        SetBool(CSpineNode::kGeometryTypesCap, c.m_bCap);
        SetBool(CSpineNode::kGeometryTypesFrond, c.m_bFrond);
        std::set<int> unused, materials, meshes, displacements, masks;
        m_node.GetAssetUsage().CollectUsedAssets(unused, materials, meshes, displacements, masks);
        EXPECT_EQ(c.m_materials, materials);
        EXPECT_EQ(c.m_meshes, meshes);
        EXPECT_EQ(c.m_displacements, displacements);
        EXPECT_TRUE(unused.empty() && masks.empty());
    }
}

// Each call appends to the same vectors and offsets its indices by the vertices already there. The
// first node gives 6 vertices and the second 9, so the second node's local index 0 must come out
// as 6. The material is replaced by each call.
TEST_F(SpineLightmap, CopyingTwoNodesOneAfterTheOtherGivesOneValidTriangleList)
{
    GiveGeometry(0, 0, 2);
    CSpineNode second;
    m_parent.AddChild(&second, true);
    second.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    second.m_mesh.m_nBranchMaterial = 21;
    second.m_mesh.m_vLods.resize(1);
    second.m_mesh.m_vLods[0].m_apParts[0] = std::make_unique<SpinePart>();
    second.m_mesh.m_vLods[0].m_apParts[0]->m_pBranchSkin = Triangles(3, 5.0f);
    std::vector<NodeSkinVertex> vertices;
    std::vector<uint32_t> indices;
    int nMaterial = -1;
    ASSERT_TRUE(m_node.CreateMeshAssetGeometry(0, 0, vertices, indices, nMaterial, false));
    EXPECT_EQ(11, nMaterial);
    ASSERT_TRUE(second.CreateMeshAssetGeometry(0, 0, vertices, indices, nMaterial, false));
    EXPECT_EQ(21, nMaterial);
    ASSERT_EQ(15u, vertices.size());
    ASSERT_EQ(15u, indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        EXPECT_EQ(i, indices[i]) << "the second node's indices follow the first node's vertices";
    EXPECT_EQ(5.0f, vertices[6].m_afPosition[2]);
    // The second node is a local and dies before the fixture's parent, so it leaves the child list
    // while both still exist.
    m_parent.RemoveChild(&second, true);
}
} // namespace
