// The whole conversion of a raw tree: the billboard material taken out (and
// the material indices behind it renumbered), the material steps of each
// merging mode, and trees without a billboard material or any material.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConversionFixture.h"
#include "convert/TreeConversion.h"

using namespace Verdaxion;
using ConversionTest::AddItem;
using ConversionTest::NamedMaterial;

namespace
{

// The material is recognised by its exact name; a later test shows that "Billboards2" is not taken
// for it.
SRawMaterial BillboardMaterial(void)
{
    SRawMaterial sMaterial = NamedMaterial("Billboards", 0xFF0000FFu);
    sMaterial.m_nID = 2;
    sMaterial.m_astrTextures[RAW_TEXTURE_DIFFUSE] = "bb.png";
    sMaterial.m_astrTextures[RAW_TEXTURE_NORMAL] = "bb_n.png";
    // This nonzero wind setting is what the first test expects to find again as
    // m_bBillboardGlobalWind.
    sMaterial.m_anRenderStates[RAW_RENDER_WIND_EFFECT] = 1;
    return sMaterial;
}

// Materials as the reader leaves them: the file's, then the blank one.
SRawTree TreeWithBillboardMaterial(void)
{
    SRawTree sRawTree;
    sRawTree.m_bLodEnabled = true;
    // The billboard material sits at index 1, in the middle, so taking it out moves leaf from 2 to
    // 1 and the blank one from 3 to 2. The IDs set below differ from the indices, so mixing the
    // two up would show.
    sRawTree.m_vMaterials = { NamedMaterial("bark", 1), BillboardMaterial(), NamedMaterial("leaf", 3),
                              NamedMaterial(RAW_BLANK_MATERIAL_NAME, 4) };
    sRawTree.m_vMaterials[0].m_nID = 1;
    sRawTree.m_vMaterials[2].m_nID = 3;
    sRawTree.m_vMaterials[3].m_nID = 0;
    // Vertex counts tell the items apart: bark 3, leaf 4, blank 5.
    AddItem(sRawTree, 0, RAW_GEOMETRY_BRANCH, 0, 3);
    AddItem(sRawTree, 0, RAW_GEOMETRY_LEAF, 2, 4);
    AddItem(sRawTree, 0, RAW_GEOMETRY_MESH, 3, 5);
    return sRawTree;
}

// The material name of the render state drawing each draw call of LOD 0, by
// the draw call's vertex count.
std::set<std::string> DrawnMaterials(const STreeData70& sTree)
{
    // A set ignores the order of the draw calls, which some merging modes change, and lets equal
    // entries collapse into one.
    std::set<std::string> setDrawn;
    for (const SDrawCall& sDrawCall : sTree.m_vLods.at(0).m_vDrawCalls)
    {
        // A draw call still holding the index -1 becomes a huge size_t here, so at() throws
        // instead of reading outside the list.
        const SRenderState& sState = sTree.m_v3dRenderStates.at(size_t(sDrawCall.m_nRenderStateIndex));
        setDrawn.insert(std::to_string(sDrawCall.NumVertices()) + " " + sState.GetName());
    }
    return setDrawn;
}

SVrt70ExporterConfig Mode(int nMergeMaterials)
{
    SVrt70ExporterConfig sConfig;
    sConfig.m_nMergeMaterials = nMergeMaterials;
    return sConfig;
}

} // namespace

// An index that was not renumbered would show in the pairs: leaf's old index 2 would then point at
// the blank material, and its 4 vertices would be listed under that name.
TEST(TreeConversion, TheBillboardMaterialIsTakenOutAndTheMaterialsBehindItKeepTheirItems)
{
    const std::set<std::string> c_setDrawn = { "3 bark", "4 leaf", "5 " + std::string(RAW_BLANK_MATERIAL_NAME) };
    for (const int nMode : { 0, 1, 4, 5, 6 })
    {
        // The conversion removes the material from the raw tree itself, so each mode needs a newly
        // built one.
        SRawTree sRawTree = TreeWithBillboardMaterial();
        STreeData70 sTree;
        sTree.m_strTreeName = "oak";
        testing::internal::CaptureStdout();
        const bool bBuilt = BuildTreeData70(sTree, sRawTree, Mode(nMode));
        EXPECT_EQ("", testing::internal::GetCapturedStdout()) << nMode;
        EXPECT_TRUE(bBuilt) << nMode;

        EXPECT_EQ(c_setDrawn, DrawnMaterials(sTree)) << "mode " << nMode;
        // One state for each remaining material; the billboard material's own state is kept apart
        // in m_sBillboardRenderState.
        EXPECT_EQ(3u, sTree.m_v3dRenderStates.size()) << nMode;
        for (const SRawMaterial& sMaterial : sRawTree.m_vMaterials)
            EXPECT_NE("Billboards", sMaterial.m_strName);
        EXPECT_EQ("bb.png", sTree.m_sBillboards.m_strDiffuseTexture);
        EXPECT_EQ("bb_n.png", sTree.m_sBillboards.m_strNormalTexture);
        EXPECT_STREQ("bb.png", sTree.m_sBillboardRenderState.GetTexture(0));
        EXPECT_TRUE(sTree.m_bBillboardGlobalWind);
    }
}

TEST(TreeConversion, ItemsOfTheBillboardMaterialAreDroppedWithAWarning)
{
    SRawTree sRawTree = TreeWithBillboardMaterial();
    // The item with 6 vertices names material 1, the billboard material, so no entry starting with
    // 6 may appear among the drawn ones.
    AddItem(sRawTree, 0, RAW_GEOMETRY_LEAF, 1, 6);
    SRawSpine sSpine;
    sSpine.m_uiMaterialIndex = 1;
    // Two spines, the first on the billboard material and the second moved to material 3. The
    // warning still counts 1, so spines are not counted as geometry items.
    sRawTree.m_aLods[0].m_vSpines = { sSpine, sSpine };
    sRawTree.m_aLods[0].m_vSpines[1].m_uiMaterialIndex = 3;
    STreeData70 sTree;
    sTree.m_strTreeName = "oak";

    testing::internal::CaptureStdout();
    const bool bBuilt = BuildTreeData70(sTree, sRawTree, Mode(1));
    EXPECT_EQ("<warning> 1 geometry item(s) of [oak] use the billboard material and are left out\n",
              testing::internal::GetCapturedStdout());
    EXPECT_TRUE(bBuilt);
    EXPECT_EQ((std::set<std::string>{ "3 bark", "4 leaf", "5 " + std::string(RAW_BLANK_MATERIAL_NAME) }),
              DrawnMaterials(sTree));
}

// False reports the missing billboard material and does not mean that the conversion stopped
// early. The checks below look for a trace of each later step in the finished tree.
TEST(TreeConversion, WithoutABillboardMaterialTheResultIsFalseAndEveryStepRuns)
{
    SRawTree sRawTree;
    sRawTree.m_bLodEnabled = true;
    sRawTree.m_vMaterials = { NamedMaterial("bark", 1), NamedMaterial("Billboards2", 2) };
    AddItem(sRawTree, 0, RAW_GEOMETRY_BRANCH, 0, 3);
    AddItem(sRawTree, 0, RAW_GEOMETRY_LEAF, 1, 4);
    // Distinctive values that are looked for again in the result: 7 in the wind parameters, 9 in
    // the extents, and the horizontal flag in the billboard render state.
    sRawTree.m_sWind.m_fGlobalHeight = 7.0f;
    sRawTree.m_afBoundsMax[2] = 9.0f;
    sRawTree.m_sBillboards.m_bHorizontal = true;
    SVrt70ExporterConfig sConfig = Mode(1);
    sConfig.m_bDepth = true;
    sConfig.m_eShadowMaps = 2;

    STreeData70 sTree;
    EXPECT_FALSE(BuildTreeData70(sTree, sRawTree, sConfig));
    EXPECT_EQ(2u, sTree.m_v3dRenderStates.size());
    EXPECT_EQ((std::set<std::string>{ "3 bark", "4 Billboards2" }), DrawnMaterials(sTree));
    EXPECT_EQ("", sTree.m_sBillboards.m_strDiffuseTexture);
    // With no cutout given, the billboards still get four vertices.
    EXPECT_EQ(4, sTree.m_sBillboards.NumCutoutVertices());
    EXPECT_EQ(7.0f, sTree.m_sWind.m_sParams.m_fGlobalHeight);
    EXPECT_EQ(9.0f, sTree.m_sExtents.m_afMax[2]);
    EXPECT_NE(0, sTree.m_v3dRenderStates[0].m_sVertexDecl.m_uiVertexSize);
    EXPECT_EQ(1, sTree.m_sBillboardRenderState.m_bBillboardRenderState);
    EXPECT_EQ(1, sTree.m_sBillboardRenderState.m_bHorizontalBillboard);
    // A material with the raw defaults stands in: WindEffect 3 sways the billboards.
    EXPECT_TRUE(sTree.m_bBillboardGlobalWind);
    EXPECT_TRUE(sTree.m_bDepthPrepass);
    EXPECT_TRUE(sTree.m_bShadowCasting);
    // Depth and shadow states are made for both materials, matching the two 3D states.
    EXPECT_EQ(2u, sTree.m_vDepthRenderStates.size());
    EXPECT_EQ(2u, sTree.m_vShadowRenderStates.size());
}

// Both items name index 0, which is already past the end of an empty material list. They have to
// be dropped before any step looks a material up.
TEST(TreeConversion, ATreeWithoutMaterialsDrawsNothingAndIsWarnedAbout)
{
    SRawTree sRawTree;
    sRawTree.m_bLodEnabled = true;
    AddItem(sRawTree, 0, RAW_GEOMETRY_BRANCH, 0, 3);
    AddItem(sRawTree, 1, RAW_GEOMETRY_LEAF, 0, 4);
    for (const int nMode : { 0, 2, 5 })
    {
        SRawTree sCopy = sRawTree;
        STreeData70 sTree;
        sTree.m_strTreeName = "bare";
        // Created inside the loop, so each mode is checked against its own messages.
        ConversionTest::CAssertRecorder cAsserts;
        testing::internal::CaptureStdout();
        const bool bBuilt = BuildTreeData70(sTree, sCopy, Mode(nMode));
        // The count covers the whole tree: one item in LOD 0 and one in LOD 1.
        EXPECT_EQ("<warning> 2 geometry item(s) of [bare] name no material and are left out\n",
                  testing::internal::GetCapturedStdout());
        EXPECT_FALSE(bBuilt);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(cAsserts.Messages().empty()) << cAsserts.Messages().front();
        EXPECT_TRUE(sTree.m_v3dRenderStates.empty());
        // The LODs remain although they draw nothing. ASSERT ends the test on a wrong count,
        // before m_vLods[0] is read.
        ASSERT_EQ(2u, sTree.m_vLods.size());
        EXPECT_TRUE(sTree.m_vLods[0].m_vDrawCalls.empty());
        EXPECT_EQ(4, sTree.m_sBillboards.NumCutoutVertices());
    }
}

TEST(TreeConversion, KindModesSplitTheMaterialsAndModeSixOrdersByTheLowestLod)
{
    SRawTree sRawTree;
    sRawTree.m_bLodEnabled = true;
    sRawTree.m_vMaterials = { NamedMaterial("a", 1), NamedMaterial("b", 2) };
    // LOD 0 draws a (branch and leaf) then b; LOD 1 draws only b.
    AddItem(sRawTree, 0, RAW_GEOMETRY_BRANCH, 0, 3);
    AddItem(sRawTree, 0, RAW_GEOMETRY_LEAF, 0, 4);
    AddItem(sRawTree, 0, RAW_GEOMETRY_LEAF, 1, 5);
    AddItem(sRawTree, 1, RAW_GEOMETRY_LEAF, 1, 6);

    struct SCase { int m_nMode; size_t m_nStates; std::vector<int> m_vLod0Vertices; };
    // In mode 1 the branch and leaf of material a share one draw call of 3 + 4 = 7 vertices. Mode
    // 5 separates the kinds, giving 3, 4 and 5. Mode 6 makes the same three states but puts b
    // first, as LOD 1 draws only b, giving 5, 3, 4.
    const SCase c_asCases[] =
    {
        { 1, 2, { 7, 5 } },
        { 5, 3, { 3, 4, 5 } },
        { 6, 3, { 5, 3, 4 } },
    };
    for (const SCase& sCase : c_asCases)
    {
        SRawTree sCopy = sRawTree;
        STreeData70 sTree;
        // The result is not checked here: without a billboard material it is false.
        BuildTreeData70(sTree, sCopy, Mode(sCase.m_nMode));
        EXPECT_EQ(sCase.m_nStates, sTree.m_v3dRenderStates.size()) << sCase.m_nMode;
        // A vector, since the order of the draw calls is what sets mode 6 apart from mode 5.
        std::vector<int> vVertices;
        for (const SDrawCall& sDrawCall : sTree.m_vLods.at(0).m_vDrawCalls)
            vVertices.push_back(sDrawCall.NumVertices());
        EXPECT_EQ(sCase.m_vLod0Vertices, vVertices) << sCase.m_nMode;
    }
}

TEST(TreeConversion, ATreeWithoutLodsAndWithoutRawLodsHasNoLod)
{
    // Without geometry no material is used, so the result is false as well.
    SRawTree sRawTree;
    sRawTree.m_bLodEnabled = false;
    sRawTree.m_vMaterials = { BillboardMaterial(), NamedMaterial("bark", 1) };
    STreeData70 sTree;
    sTree.m_strTreeName = "stub";
    ConversionTest::CAssertRecorder cAsserts;
    testing::internal::CaptureStdout();
    const bool bBuilt = BuildTreeData70(sTree, sRawTree, Mode(6));
    const std::string strConsole = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(bBuilt);
    EXPECT_TRUE(cAsserts.Messages().empty());
    EXPECT_TRUE(sTree.m_vLods.empty());
    EXPECT_FALSE(sTree.m_bLodEnabled);
    // Searches for the one warning, so other console output does not fail the test.
    EXPECT_NE(std::string::npos, strConsole.find("<warning>LOD is disabled on [stub]")) << strConsole;
}
