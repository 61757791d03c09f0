// The raw tree file from both ends: the Compiler's writer produces it, the
// exporter's reader must get back what was written.

#include "RawTreeExchange.h"

#include "raw/RawVertexComponents.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// One source of a written geometry: a map of a LOD and a material index.
struct SSource
{
    // Index into the LOD's array of geometry maps, given as one of the SCompilerLod constants.
    int m_nMap;
    // Key within that map: the Compiler's material index, not the ID written to the file.
    int32_t m_nMaterial;
};

// What a written geometry holds: the kind, the output material ID and its
// sources in merge order.
struct SExpectedGeometry
{
    ERawGeometryKind m_eKind;
    // The ID in the file. Several source indexes may lead to the same one: in the first test both
    // 1 and 2 occur with output ID 2.
    int32_t m_nMaterialId;
    std::vector<SSource> m_vSources;
};

// The allowance is 1e-6 up to a magnitude of 1 and grows in proportion above that, because a float
// holds only about seven digits: for 120 it is 0.00012.
void ExpectNear(float fRead, float fWritten, const std::string& strWhat)
{
    // "%f" keeps six decimals.
    EXPECT_NEAR(fRead, fWritten, 1e-6f * std::max(1.0f, std::fabs(fWritten))) << strWhat;
}

class RawTreeRoundTripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fixture.m_folder.isValid());
        m_fixture.BuildFixtureTree();
        // The result is kept and not asserted here, so each test can print the reader's console
        // text when loading failed.
        m_bLoaded = WriteAndReadRawTree(m_fixture, m_tree, m_strConsole);
        // Taken once the tree is built, when the atlas has its textures; begin() on an empty map
        // could not be dereferenced. Expected() uses this rectangle for the bark's coordinates.
        m_rect = m_fixture.m_atlas.GetTextureMap().begin()->second->GetImageRect();
    }

    const SCompilerTreeRecord& Record() const { return m_fixture.m_tree.GetRecord(); }

    // The vertices of the sources as written: positions times S = 3, the
    // bark's (material 0) diffuse coordinates in its rotated rectangle.
    std::vector<SCompilerVertex> Expected(size_t nLod, const std::vector<SSource>& vSources,
                                          std::vector<uint32_t>& vIndices) const
    {
        std::vector<SCompilerVertex> vVertices;
        vIndices.clear();
        for (const SSource& source : vSources)
        {
            // at() throws when the LOD has no geometry for this material, so a wrong source in a
            // test stops it instead of comparing against nothing.
            const SCompilerGeometry& geometry = Record().m_vLods[nLod].m_amapGeometry[source.m_nMap].at(source.m_nMaterial);
            // Merged sources share one vertex list, so the indices of a later source move up by
            // the number of vertices before it. After a first source of 4 vertices, index 0 of the
            // second becomes 4.
            const uint32_t uiBase = static_cast<uint32_t>(vVertices.size());
            // The vertex is taken by value: scaling it must not change the fixture's record, from
            // which other expectations are computed.
            for (SCompilerVertex vertex : geometry.m_vVertices)
            {
                // Only these three positions are scaled here; the other members are expected back
                // as the record has them.
                vertex.m_vAnchor = vertex.m_vAnchor * 3.0f;
                vertex.m_vPosition = vertex.m_vPosition * 3.0f;
                vertex.m_vLodPosition = vertex.m_vLodPosition * 3.0f;
                if (source.m_nMaterial == 0)
                {
                    // A quarter turn inside the unit square, then the fit into the rectangle: (0,
                    // 0) turns to (1, 0) and lands at (x + width, y), while (1, 0) turns to (1, 1)
                    // and lands at (x + width, y + height).
                    const ZelVector2 turned(1.0f - vertex.m_vTexCoord.y, vertex.m_vTexCoord.x);
                    vertex.m_vTexCoord = ZelVector2(m_rect.x + turned.x * m_rect.width,
                                                    m_rect.y + turned.y * m_rect.height);
                }
                vVertices.push_back(vertex);
            }
            for (uint32_t uiIndex : geometry.m_vIndices)
                vIndices.push_back(uiIndex + uiBase);
        }
        return vVertices;
    }

    // Rebuilds the expected vertices and indices from the record and compares them member by
    // member with what the reader holds. An ASSERT in here leaves only this helper; the calling
    // test goes on.
    void ExpectGeometry(size_t nLod, const VerdaxionExporter::SGeometry& read, const SExpectedGeometry& expected)
    {
        const std::string strWhat = "LOD " + std::to_string(nLod) + " " + RawGeometryKindWord(expected.m_eKind) +
                                    " " + std::to_string(expected.m_nMaterialId);
        EXPECT_EQ(read.m_nKind, expected.m_eKind) << strWhat;
        EXPECT_EQ(read.m_nMaterialID, expected.m_nMaterialId) << strWhat;
        std::vector<uint32_t> vIndices;
        const std::vector<SCompilerVertex> vVertices = Expected(nLod, expected.m_vSources, vIndices);
        EXPECT_EQ(read.m_vIndices, vIndices) << strWhat;
        // Fatal, because the loop below reaches into the read vertices by the index of the written
        // ones.
        ASSERT_EQ(read.m_vVertices.size(), vVertices.size()) << strWhat;
        // Branches are compared over all components, other kinds only over the first 33; for
        // those, nothing is claimed about the components after that.
        const size_t nComponents =
            expected.m_eKind == RAW_GEOMETRY_BRANCH ? SCompilerVertex::kComponentCount : 33;
        const std::vector<SRawVertexComponent>& components = RawVertexComponents();
        for (size_t i = 0; i < vVertices.size(); ++i)
        {
            // Both vertices are viewed as bytes, as their layouts need not agree. On the written
            // side component k lies at byte 4 * k, which needs SCompilerVertex to be a gapless row
            // of four-byte values in the order of RawVertexComponentName. On the read side the
            // offset comes from the reader's table.
            const unsigned char* pWritten = reinterpret_cast<const unsigned char*>(&vVertices[i]);
            const unsigned char* pRead = reinterpret_cast<const unsigned char*>(&read.m_vVertices[i]);
            for (size_t k = 0; k < nComponents; ++k)
            {
                // The reader's component of the same name.
                const char* pName = RawVertexComponentName(k);
                const auto found = std::find_if(components.begin(), components.end(),
                    [pName](const SRawVertexComponent& c) { return std::strcmp(c.m_strElement, pName) == 0; });
                // Checked before use: a name the reader does not know would leave found at the end
                // of the table.
                ASSERT_NE(found, components.end()) << pName;
                if (found->m_bInteger)
                {
                    int32_t nRead = 0;
                    int32_t nWritten = 0;
                    // Copying the bytes avoids reading them through a pointer of another type.
                    // Integers must match exactly, while floats below go through the tolerance of
                    // ExpectNear.
                    std::memcpy(&nRead, pRead + found->m_nOffset, 4);
                    std::memcpy(&nWritten, pWritten + 4 * k, 4);
                    EXPECT_EQ(nRead, nWritten) << strWhat << " vertex " << i << " " << pName;
                }
                else
                {
                    float fRead = 0.0f;
                    float fWritten = 0.0f;
                    std::memcpy(&fRead, pRead + found->m_nOffset, 4);
                    std::memcpy(&fWritten, pWritten + 4 * k, 4);
                    ExpectNear(fRead, fWritten, strWhat + " vertex " + std::to_string(i) + " " + pName);
                }
            }
        }
    }

    CRawTreeWriteFixture m_fixture;
    SRawTree m_tree;
    bool m_bLoaded = false;
    std::string m_strConsole;
    SAtlasRect m_rect;
};

TEST_F(RawTreeRoundTripTest, TheReaderGetsBackTheWrittenGeometry)
{
    // Without a loaded tree the checks below would index empty lists.
    ASSERT_TRUE(m_bLoaded) << m_strConsole;
    ASSERT_EQ(m_tree.m_aLods.size(), 2u);
    EXPECT_TRUE(m_tree.m_bLodEnabled);
    ExpectNear(m_tree.m_fNear, 20.0f, "near x D");
    ExpectNear(m_tree.m_fFar, 120.0f, "far x D");

    const SRawLod& lod0 = m_tree.m_aLods[0];
    ASSERT_EQ(lod0.m_vBranches.size(), 1u);
    // Two maps with the same material merge into one geometry. The order of the sources counts,
    // since it fixes both the vertex order and the shift of the indices.
    ExpectGeometry(0, lod0.m_vBranches[0], {RAW_GEOMETRY_BRANCH, 1, {{SCompilerLod::BRANCH, 0}, {SCompilerLod::BRANCH_BLENDED, 0}}});
    ASSERT_EQ(lod0.m_vCaps.size(), 1u);
    ExpectGeometry(0, lod0.m_vCaps[0], {RAW_GEOMETRY_CAP, 1, {{SCompilerLod::CAP, 0}}});
    ASSERT_EQ(lod0.m_vFronds.size(), 1u);
    ExpectGeometry(0, lod0.m_vFronds[0], {RAW_GEOMETRY_FROND, 2, {{SCompilerLod::FROND, 1}}});
    ASSERT_EQ(lod0.m_vLeaves.size(), 2u);
    ExpectGeometry(0, lod0.m_vLeaves[0], {RAW_GEOMETRY_LEAF, 2, {{SCompilerLod::LEAF, 1}}});
    // The second leaf group gets an output material of its own, 3. In LOD 1 its source index is 1,
    // the same as the first group's, and the output is still 3, so the group decides here and not
    // the index alone.
    ExpectGeometry(0, lod0.m_vLeaves[1], {RAW_GEOMETRY_LEAF, 3, {{SCompilerLod::LEAF_GROUP2, 2}}});
    ASSERT_EQ(lod0.m_vMeshes.size(), 1u);
    ExpectGeometry(0, lod0.m_vMeshes[0], {RAW_GEOMETRY_MESH, 2, {{SCompilerLod::MESH, 2}}});
    EXPECT_TRUE(lod0.m_vFacingLeaves.empty());

    const SRawLod& lod1 = m_tree.m_aLods[1];
    ASSERT_EQ(lod1.m_vBranches.size(), 1u);
    ExpectGeometry(1, lod1.m_vBranches[0], {RAW_GEOMETRY_BRANCH, 1, {{SCompilerLod::BRANCH, 0}}});
    ASSERT_EQ(lod1.m_vFacingLeaves.size(), 2u);
    ExpectGeometry(1, lod1.m_vFacingLeaves[0], {RAW_GEOMETRY_FACING_LEAF, 2, {{SCompilerLod::FACING_LEAF, 1}}});
    ExpectGeometry(1, lod1.m_vFacingLeaves[1],
                   {RAW_GEOMETRY_FACING_LEAF, 3, {{SCompilerLod::FACING_LEAF_GROUP2, 1}}});

    // Bones of LOD 0, lengths x S.
    ASSERT_EQ(lod0.m_vBones.size(), 2u);
    EXPECT_EQ(lod0.m_vBones[1].m_nID, 1);
    EXPECT_EQ(lod0.m_vBones[1].m_nParentID, 0);
    EXPECT_TRUE(lod0.m_vBones[1].m_bBreakable);
    // With S = 3 the written end of 24 stands for 8 in the tree, and the radius of 1.5 for 0.5.
    ExpectNear(lod0.m_vBones[1].m_afEnd[2], 24.0f, "bone end");
    ExpectNear(lod0.m_vBones[1].m_fRadius, 1.5f, "bone radius");
    EXPECT_TRUE(lod1.m_vBones.empty());
}

TEST_F(RawTreeRoundTripTest, TheReaderGetsBackMaterialsWindAndBillboards)
{
    ASSERT_TRUE(m_bLoaded) << m_strConsole;

    // The file's four materials, then the reader's blank one.
    ASSERT_EQ(m_tree.m_vMaterials.size(), 5u);
    const std::vector<std::pair<int32_t, std::string>> vMaterials = {
        {1, "Atlas"}, {2, "Leaf"}, {3, "LeafTwin"}, {4, "Billboards"}};
    // Runs over the four expected entries only, so the blank material at the end is covered by the
    // size check alone.
    for (size_t i = 0; i < vMaterials.size(); ++i)
    {
        EXPECT_EQ(m_tree.m_vMaterials[i].m_nID, vMaterials[i].first);
        EXPECT_EQ(m_tree.m_vMaterials[i].m_strName, vMaterials[i].second);
    }
    const SRawMaterial& bark = m_tree.m_vMaterials[0];
    EXPECT_EQ(bark.m_astrTextures[RAW_TEXTURE_DIFFUSE], "Forest_d.tga");
    EXPECT_EQ(bark.m_astrTextures[RAW_TEXTURE_DETAIL], "moss.detail.tga");
    EXPECT_EQ(bark.m_astrTextures[RAW_TEXTURE_SPECULAR], "");
    EXPECT_EQ(bark.m_nCulling, 1);
    // One mask for both flags: the result is zero only when neither is set.
    EXPECT_EQ(bark.m_uiFlags & (RAW_MATERIAL_USE_SPECULAR | RAW_MATERIAL_USE_TRANSMISSION), 0u);
    ExpectNear(bark.m_fBranchBlendWeight, 3.0f, "blend weight");
    const SRawMaterial& leaf = m_tree.m_vMaterials[1];
    EXPECT_EQ(leaf.m_uiDiffuse, 0xff30a040u);
    EXPECT_EQ(leaf.m_strUserData, "leafy");
    ExpectNear(leaf.m_fShininess, 0.5f, "shininess (64 - 1) / 126");
    EXPECT_EQ(leaf.m_uiFlags & RAW_MATERIAL_WIND_LEAF_GROUP2, 0u);
    // The twin differs from "Leaf" in this flag, which carries the second leaf group through the
    // file.
    EXPECT_NE(m_tree.m_vMaterials[2].m_uiFlags & RAW_MATERIAL_WIND_LEAF_GROUP2, 0u);
    EXPECT_EQ(leaf.m_anRenderStates[RAW_RENDER_WIND_EFFECT], 3);
    EXPECT_EQ(leaf.m_anRenderStates[RAW_RENDER_BRANCH_SEAM_BLENDING], 0);
    EXPECT_EQ(m_tree.m_vMaterials[3].m_astrTextures[RAW_TEXTURE_NORMAL], "Forest_Billboards_n.tga");

    // Tree-wide values.
    ExpectNear(m_tree.m_afBoundsMin[2], 0.0f, "bounds");
    // The scale again: 4 * 3 = 12 across and 12 * 3 = 36 in height.
    ExpectNear(m_tree.m_afBoundsMax[0], 12.0f, "bounds x S");
    ExpectNear(m_tree.m_afBoundsMax[2], 36.0f, "bounds x S");
    EXPECT_EQ(m_tree.m_astrUserData[0], "oak");
    // Holds characters that XML has to escape, so it comes back unchanged only if writer and
    // reader agree on the escaping.
    EXPECT_EQ(m_tree.m_astrUserData[3], "a<b & \"c\"");
    ASSERT_EQ(m_tree.m_vCollisionObjects.size(), 2u);
    EXPECT_EQ(m_tree.m_vCollisionObjects[1].m_nKind, RAW_COLLISION_CAPSULE);
    ExpectNear(m_tree.m_vCollisionObjects[1].m_afPosition2[2], 21.0f, "capsule end x S");
    EXPECT_EQ(m_tree.m_vCollisionObjects[0].m_strUserData, "trunk");

    // Wind.
    const SCompilerWind& wind = Record().m_sWind;
    ExpectNear(m_tree.m_sWind.m_fStrengthResponse, 5.0f, "wind");
    ExpectNear(m_tree.m_sWind.m_fGlobalHeight, 30.0f, "wind height x S");
    for (int i = 0; i < SCompilerWind::kCurvePoints; ++i)
    {
        // Oscillation samples are expected as they stand, whereas the distance curve holds lengths
        // and is multiplied by 3.
        ExpectNear(m_tree.m_sWind.m_aafOscillation[WindBlock::OSCILLATION_FROND_RIPPLE][i],
                   wind.m_aafOscillation[WindBlock::OSCILLATION_FROND_RIPPLE][i], "frond ripple");
        ExpectNear(m_tree.m_sWind.m_afGlobalDistance[i], wind.m_afGlobalDistance[i] * 3.0f, "distance x S");
        ExpectNear(m_tree.m_sWind.m_asBranchLevels[1].m_afWhip[i], 1.0f, "whip");
    }
    // Divided by the scale where lengths are multiplied: 0.3 / 3 = 0.1 here and 0.6 / 3 = 0.2 for
    // the roll separation. The roll speed is checked without a factor.
    ExpectNear(m_tree.m_sWind.m_fBranchRollingRipple, 0.1f, "rolling ripple / S");
    ExpectNear(m_tree.m_sWind.m_asLeafGroups[1].m_fRollSeparation, 0.2f, "roll separation / S");
    ExpectNear(m_tree.m_sWind.m_asLeafGroups[1].m_fRollSpeed, 0.6f, "roll speed");
    ExpectNear(m_tree.m_sWind.m_afBranchWindAnchor[2], 3.0f, "wind anchor x S");
    ExpectNear(m_tree.m_sWind.m_fModelerStrength, 0.3f, "strength");

    // Billboards, coordinates on the 512 x 256 billboard page.
    const SRawBillboards& billboards = m_tree.m_sBillboards;
    EXPECT_EQ(billboards.m_nMaterialID, 4);
    ExpectNear(m_tree.m_fBillboardStart, 140.0f, "billboard start x D");
    ASSERT_EQ(billboards.m_vVertical.size(), 2u);
    // Worked out with S = 3: the width is 2 * 3.5 * 3 = 21, the height 10.5 * 3 = 31.5 and the
    // base 0.5 * 3 = 1.5.
    ExpectNear(billboards.m_fWidth, 21.0f, "2 x radius x S");
    ExpectNear(billboards.m_fHeight, 31.5f, "height x S");
    ExpectNear(billboards.m_fBase, 1.5f, "base x S");
    EXPECT_FALSE(billboards.m_vVertical[0].m_bRotated);
    EXPECT_TRUE(billboards.m_vVertical[1].m_bRotated);
    const std::vector<CSettingsAtlasTexture*>& images = m_fixture.m_tree.GetBillboardImages();
    for (size_t nImage = 0; nImage < 2; ++nImage)
    {
        // The corners come in pixels and are divided by the page size to give coordinates. Image
        // and corner indexes are used alike on both sides, so a changed order of either fails
        // here.
        const std::array<ZelVector2, 4> corners = images[nImage]->GetPixelCorners(true);
        for (int nCorner = 0; nCorner < 4; ++nCorner)
        {
            ExpectNear(billboards.m_vVertical[nImage].m_afTexcoords[nCorner][0], corners[nCorner].x / 512.0f, "u");
            ExpectNear(billboards.m_vVertical[nImage].m_afTexcoords[nCorner][1], corners[nCorner].y / 256.0f, "v");
        }
    }
    EXPECT_TRUE(billboards.m_bHorizontal);
    // The base plus a quarter of the height, then the scale: (0.5 + 2.625) * 3 = 9.375.
    ExpectNear(billboards.m_fHorizontalZ, (0.5f + 10.5f * 0.25f) * 3.0f, "horizontal z");
    ASSERT_EQ(billboards.m_vCutoutVertices.size(), 4u);
    ExpectNear(billboards.m_vCutoutVertices[3].m_fX, 0.05f, "cutout x");
    ExpectNear(billboards.m_vCutoutVertices[3].m_fY, 1.0f, "cutout y");
    // Two triangles over four vertices, sharing the edge from 0 to 2.
    EXPECT_EQ(billboards.m_vCutoutIndices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
}
} // namespace
