// The per-kind material split of -merge_materials 4, 5 and 6: which items
// share a copy, the copies' usage marks, the mode-4 values and the test of
// equality for sharing.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConversionFixture.h"
#include "materials/KindMaterials.h"
#include "materials/MaterialUsage.h"

using namespace Verdaxion;
using ConversionTest::AddItem;

namespace
{

// Bits 8 to 13 of the flags. Masking with them leaves out bits such as the first-LOD and specular
// ones, which the first test checks on their own.
const uint32_t c_uiKindMarks = 0x3F00u;

// A default configuration apart from the merge mode and the wind switch, so a failing case can be
// blamed on one of these two.
SVrt70ExporterConfig Mode(int nMergeMaterials, bool bWind = false)
{
    SVrt70ExporterConfig sConfig;
    sConfig.m_nMergeMaterials = nMergeMaterials;
    sConfig.m_bWind = bWind;
    return sConfig;
}

// Looks in LOD 0 only. at() throws when the kind has no such item, so a wrong item number ends the
// test with an exception instead of reading past the list.
uint32_t IndexOf(const SRawTree& sRawTree, ERawGeometryKind eKind, size_t nItem)
{
    return sRawTree.m_aLods[0].GeometryList(eKind)->at(nItem).m_uiMaterialIndex;
}

} // namespace

// Runs the same seven items through the split twice, first as a normal tree and then as grass. The
// grass row reads as follows: the first branch makes copy 0, whose marks 0x3C00 are 0x400 + 0x800
// + 0x1000 + 0x2000, without the branch mark 0x100. The second branch therefore finds no copy to
// share and makes copy 1, while frond, cap, both leaf kinds and mesh find their mark on copy 0.
TEST(KindMaterials, ItemsShareCopiesOfTheirKindAndAGrassTreeSharesAcrossKinds)
{
    struct SCase
    {
        bool                    m_bGrass;
        std::vector<uint32_t>   m_vIndices;     // branch, branch, frond, cap, leaf, facing leaf, mesh
        std::vector<uint32_t>   m_vMarks;       // of each copy
    };
    // In the first row frond and cap both get index 1, whose only mark is 0x1000. Five copies thus
    // serve seven items.
    const SCase c_asCases[] =
    {
        { false, { 0, 0, 1, 1, 2, 3, 4 }, { 0x100, 0x1000, 0x400, 0x800, 0x2000 } },
        // No grass copy carries the branch mark: each branch item gets its own.
        { true, { 0, 1, 0, 0, 0, 0, 0 }, { 0x3C00, 0x3C00 } },
    };
    for (const SCase& sCase : c_asCases)
    {
        SRawTree sRawTree;
        sRawTree.m_bUsedAsGrass = sCase.m_bGrass;
        sRawTree.m_vMaterials = { ConversionTest::NamedMaterial("bark", 1), ConversionTest::NamedMaterial("same", 2) };
        // An ID unlike either list index keeps the two apart: the split rewrites an item's index
        // but must leave its ID alone.
        sRawTree.m_vMaterials[1].m_nID = 9;
        const ERawGeometryKind c_aeKinds[] = { RAW_GEOMETRY_BRANCH, RAW_GEOMETRY_BRANCH, RAW_GEOMETRY_FROND,
                                               RAW_GEOMETRY_CAP, RAW_GEOMETRY_LEAF, RAW_GEOMETRY_FACING_LEAF,
                                               RAW_GEOMETRY_MESH };
        // Every item uses material 1, so "bark" has no user and must not appear among the copies.
        for (const ERawGeometryKind eKind : c_aeKinds)
            AddItem(sRawTree, 0, eKind, 1, 3).m_nMaterialID = 9;
        // The usage marks are set on the source materials before the split, while the items still
        // point to them.
        FlagMaterialUsage(sRawTree);

        SplitMaterialsByKind(sRawTree, Mode(5));
        std::vector<uint32_t> vIndices;
        vIndices.push_back(IndexOf(sRawTree, RAW_GEOMETRY_BRANCH, 0));
        vIndices.push_back(IndexOf(sRawTree, RAW_GEOMETRY_BRANCH, 1));
        // The two branches share one list and were read as items 0 and 1. Each later kind has a
        // single item, hence item 0 of its own list.
        for (size_t k = 2; k < 7; ++k)
            vIndices.push_back(IndexOf(sRawTree, c_aeKinds[k], 0));
        EXPECT_EQ(sCase.m_vIndices, vIndices) << "grass " << sCase.m_bGrass;

        std::vector<uint32_t> vMarks;
        // After the split the tree's material list holds the copies alone, in the order in which
        // they were made, so position k here is the index k that items carry.
        for (const SRawMaterial& sCopy : sRawTree.m_vMaterials)
        {
            vMarks.push_back(sCopy.m_uiFlags & c_uiKindMarks);
            EXPECT_EQ("same", sCopy.m_strName);
            EXPECT_TRUE(sCopy.m_uiFlags & RAW_MATERIAL_USED_BY_FIRST_LOD);
            EXPECT_TRUE(sCopy.m_uiFlags & RAW_MATERIAL_USE_SPECULAR);
        }
        EXPECT_EQ(sCase.m_vMarks, vMarks) << "grass " << sCase.m_bGrass;
        // The unused material is gone; IDs stay as the file gave them.
        EXPECT_EQ(9, sRawTree.m_aLods[0].m_vLeaves[0].m_nMaterialID);
    }
}

// Copies are numbered by first use, not by source index: the first leaf uses material 1, so "b"
// becomes copy 0 and "a" copy 1. The leaf of LOD 1 has the kind and material of the first one and
// takes copy 0 again, which leaves two copies for three items.
TEST(KindMaterials, ItemsOfOtherLodsAndDifferentMaterialsGetTheirOwnCopies)
{
    SRawTree sRawTree;
    sRawTree.m_vMaterials = { ConversionTest::NamedMaterial("a", 1), ConversionTest::NamedMaterial("b", 2) };
    // The texture is what keeps the two apart. A different name or ID alone does not stop sharing,
    // as the equality table below shows.
    sRawTree.m_vMaterials[1].m_astrTextures[RAW_TEXTURE_DIFFUSE] = "b.png";
    AddItem(sRawTree, 0, RAW_GEOMETRY_LEAF, 1, 3);
    AddItem(sRawTree, 0, RAW_GEOMETRY_LEAF, 0, 3);
    AddItem(sRawTree, 1, RAW_GEOMETRY_LEAF, 1, 3);
    FlagMaterialUsage(sRawTree);

    SplitMaterialsByKind(sRawTree, Mode(6));
    ASSERT_EQ(2u, sRawTree.m_vMaterials.size());
    EXPECT_EQ("b", sRawTree.m_vMaterials[0].m_strName);
    EXPECT_EQ("a", sRawTree.m_vMaterials[1].m_strName);
    EXPECT_EQ(1u, sRawTree.m_aLods[0].m_vLeaves[1].m_uiMaterialIndex);
    EXPECT_EQ(0u, sRawTree.m_aLods[1].m_vLeaves[0].m_uiMaterialIndex);
}

// Checks which values mode 4 overrides for each kind, and that mode 5 overrides none of them.
TEST(KindMaterials, ModeFourGivesCopiesTheSharedShaderValues)
{
    struct SCase
    {
        ERawGeometryKind    m_eKind;
        bool                m_bWind;
        int                 m_nCulling;
        int                 m_nWindEffect, m_nTransmission, m_nDetail, m_nSeamBlending;
    };
    // Only the branch rows expect culling, detail and seam blending of 1, and only the two leaf
    // kinds expect transmission. The wind effect is 3 in the rows with wind, else 0.
    const SCase c_asCases[] =
    {
        { RAW_GEOMETRY_BRANCH, false, 1, 0, 0, 1, 1 },
        { RAW_GEOMETRY_BRANCH, true, 1, 3, 0, 1, 1 },
        { RAW_GEOMETRY_LEAF, true, 0, 3, 1, 0, 0 },
        { RAW_GEOMETRY_FACING_LEAF, false, 0, 0, 1, 0, 0 },
        { RAW_GEOMETRY_FROND, false, 0, 0, 0, 0, 0 },
        { RAW_GEOMETRY_MESH, false, 0, 0, 0, 0, 0 },
    };
    for (const SCase& sCase : c_asCases)
    {
        SRawMaterial sMaterial = ConversionTest::NamedMaterial("m", 1);
        // The value 2 occurs nowhere among the expected overrides (0, 1 and 3), so a 2 found in
        // the copy proves that the value was left alone.
        sMaterial.m_nCulling = 2;
        for (int& nValue : sMaterial.m_anRenderStates)
            nValue = 2;
        std::vector<SRawMaterial> vNew;
        // The result is an index into vNew. The list starts empty, so the new copy must be number
        // 0.
        ASSERT_EQ(0u, FindOrAddKindMaterial(sMaterial, vNew, sCase.m_eKind, false, Mode(4, sCase.m_bWind)));
        const SRawMaterial& sCopy = vNew.at(0);
        const int32_t* pRender = sCopy.m_anRenderStates;
        const std::string strCase = std::to_string(sCase.m_eKind) + (sCase.m_bWind ? " wind" : "");
        EXPECT_EQ(sCase.m_nCulling, sCopy.m_nCulling) << strCase;
        EXPECT_EQ(1, pRender[RAW_RENDER_CONTRAST]) << strCase;
        EXPECT_EQ(1, pRender[RAW_RENDER_SPECULAR]) << strCase;
        EXPECT_EQ(1, pRender[RAW_RENDER_LOD]) << strCase;
        EXPECT_EQ(sCase.m_nWindEffect, pRender[RAW_RENDER_WIND_EFFECT]) << strCase;
        EXPECT_EQ(sCase.m_nTransmission, pRender[RAW_RENDER_TRANSMISSION]) << strCase;
        EXPECT_EQ(sCase.m_nDetail, pRender[RAW_RENDER_DETAIL]) << strCase;
        EXPECT_EQ(sCase.m_nSeamBlending, pRender[RAW_RENDER_BRANCH_SEAM_BLENDING]) << strCase;
        // Values the shared shaders do not fix stay the material's.
        EXPECT_EQ(2, pRender[RAW_RENDER_LIGHTING_MODEL]) << strCase;
        EXPECT_EQ(2, pRender[RAW_RENDER_HUE_VARIATION]) << strCase;

        // Under mode 5 the copy keeps every value.
        std::vector<SRawMaterial> vShared;
        // A separate list keeps the mode-4 copy out of this search.
        FindOrAddKindMaterial(sMaterial, vShared, sCase.m_eKind, false, Mode(5, sCase.m_bWind));
        EXPECT_EQ(2, vShared.at(0).m_nCulling);
        EXPECT_EQ(2, vShared.at(0).m_anRenderStates[RAW_RENDER_CONTRAST]);
    }
}

TEST(KindMaterials, ModeFourComparesWithTheMaterialNotWithItsOverriddenCopy)
{
    // A leaf material with the raw defaults differs from its mode-4 copy
    // (detail and seam blending 1, WindEffect 3): every item gets a copy.
    const SRawMaterial sDefaults = ConversionTest::NamedMaterial("leaf", 1);
    std::vector<SRawMaterial> vNew;
    EXPECT_EQ(0u, FindOrAddKindMaterial(sDefaults, vNew, RAW_GEOMETRY_LEAF, false, Mode(4)));
    // The search compares the source material with copy 0, whose detail went from 1 to 0. They
    // differ, so the same material is added a second time.
    EXPECT_EQ(1u, FindOrAddKindMaterial(sDefaults, vNew, RAW_GEOMETRY_LEAF, false, Mode(4)));

    // One whose own values already are the copy's shares it.
    SRawMaterial sPrepared = sDefaults;
    sPrepared.m_anRenderStates[RAW_RENDER_DETAIL] = 0;
    sPrepared.m_anRenderStates[RAW_RENDER_BRANCH_SEAM_BLENDING] = 0;
    sPrepared.m_anRenderStates[RAW_RENDER_WIND_EFFECT] = 0;
    // Drops the two copies made above, so that index 0 can only mean the prepared material's own
    // copy.
    vNew.clear();
    EXPECT_EQ(0u, FindOrAddKindMaterial(sPrepared, vNew, RAW_GEOMETRY_LEAF, false, Mode(4)));
    EXPECT_EQ(0u, FindOrAddKindMaterial(sPrepared, vNew, RAW_GEOMETRY_LEAF, false, Mode(4)));
    EXPECT_EQ(1u, vNew.size());
}

// Each row changes one copy of the base material and says whether the pair may still share. The
// fade flag counts in mode 5 but not in mode 6, and the wind effect counts only with wind.
TEST(KindMaterials, EqualityForSharing)
{
    struct SCase
    {
        const char* m_pName;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void        (*m_pChange)(SRawMaterial&);
        int         m_nMode;
        bool        m_bWind;
        bool        m_bEqual;
    };
    // A new row must set a value that differs from the base material's. A change without effect
    // would let a row that expects equality pass for nothing.
    const SCase c_asCases[] =
    {
        { "name and id", [](SRawMaterial& s) { s.m_strName = "other"; s.m_nID = 4; }, 6, false, true },
        { "hue and shadows", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_HUE_VARIATION] = 2;
                                                   s.m_anRenderStates[RAW_RENDER_SHADOW_CAST] = 0; }, 6, false, true },
        { "texture", [](SRawMaterial& s) { s.m_astrTextures[RAW_TEXTURE_DIFFUSE] = "x.png"; }, 6, false, true },
        { "opaque", [](SRawMaterial& s) { s.m_uiFlags |= RAW_MATERIAL_OPAQUE; }, 6, false, true },
        { "ambient", [](SRawMaterial& s) { s.m_uiAmbient = 0; }, 6, false, false },
        { "shadow lightness", [](SRawMaterial& s) { s.m_fShadowLightness = 0.25f; }, 6, false, false },
        { "culling", [](SRawMaterial& s) { s.m_nCulling = 1; }, 6, false, false },
        { "blend contrast", [](SRawMaterial& s) { s.m_fBranchBlendContrast = 0.5f; }, 6, false, false },
        { "lod", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_LOD] = 0; }, 6, false, false },
        { "seam blending", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_BRANCH_SEAM_BLENDING] = 0; }, 6, false, false },
        { "fade, mode 6", [](SRawMaterial& s) { s.m_uiFlags |= RAW_MATERIAL_FADE_TO_BILLBOARD; }, 6, false, true },
        { "fade, mode 5", [](SRawMaterial& s) { s.m_uiFlags |= RAW_MATERIAL_FADE_TO_BILLBOARD; }, 5, false, false },
        { "wind effect", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_WIND_EFFECT] = 1; }, 6, false, true },
        { "wind effect, -wind", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_WIND_EFFECT] = 1; }, 6, true, false },
    };
    const SRawMaterial sBase = ConversionTest::NamedMaterial("base", 5);
    for (const SCase& sCase : c_asCases)
    {
        // Starts again from the base in each round, so changes do not add up from row to row.
        SRawMaterial sOther = sBase;
        sCase.m_pChange(sOther);
        EXPECT_EQ(sCase.m_bEqual, MaterialsEqualForSharing(sBase, sOther, Mode(sCase.m_nMode, sCase.m_bWind)))
            << sCase.m_pName;
        // The same pair in reverse order: the answer must not depend on which material is asked
        // about.
        EXPECT_EQ(sCase.m_bEqual, MaterialsEqualForSharing(sOther, sBase, Mode(sCase.m_nMode, sCase.m_bWind)))
            << sCase.m_pName;
    }
}

// The copy made first has a specular map. The plain material has none and still shares copy 0,
// whereas a different diffuse texture leads to copy 1.
TEST(KindMaterials, DifferentTexturesKeepCopiesApartButAMissingSpecularMapMatchesAny)
{
    SRawMaterial sPlain = ConversionTest::NamedMaterial("plain", 1);
    SRawMaterial sSpecular = sPlain;
    sSpecular.m_astrTextures[RAW_TEXTURE_SPECULAR] = "s.png";
    SRawMaterial sOtherDiffuse = sPlain;
    sOtherDiffuse.m_astrTextures[RAW_TEXTURE_DIFFUSE] = "d.png";

    std::vector<SRawMaterial> vNew;
    EXPECT_EQ(0u, FindOrAddKindMaterial(sSpecular, vNew, RAW_GEOMETRY_LEAF, false, Mode(5)));
    EXPECT_EQ(0u, FindOrAddKindMaterial(sPlain, vNew, RAW_GEOMETRY_LEAF, false, Mode(5)));
    EXPECT_EQ(1u, FindOrAddKindMaterial(sOtherDiffuse, vNew, RAW_GEOMETRY_LEAF, false, Mode(5)));
}
