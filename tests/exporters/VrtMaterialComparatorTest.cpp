/*
 * Checks the order in which the shared comparator's Less puts raw materials. A table holds one row
 * per compared key, first key first, each with an edit that makes a low material differ in that
 * key and the side expected to win. The first test walks this table, tries each key alone and then
 * sets it against all the keys after it, so the row order is part of what is tested. The other
 * tests build their own materials, to pin down how texture names compare and which fields must not
 * count at all.
 */
#include "raw/RawMaterial.h"
#include "materials/VrtMaterialComparator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Changes one material in place, so the same case can be applied to either side of a comparison.
typedef std::function<void(SRawMaterial&)> Edit;

struct SKeyCase
{
    // Only a label for failure messages. "Contrast value" is the float and "Contrast" the render
    // state, two separate keys.
    const char* m_strKey;
    Edit        m_edit;
    // A set flag bit orders first; every other key makes the edited one later.
    bool        m_bEditedFirst;
};

// ORs the bit in, so flags set earlier survive. The walk over later keys needs this: with Diffuse
// as the deciding key, the loser collects all six flags one after another.
void SetFlag(SRawMaterial& s, uint32_t uiFlag)
{
    s.m_uiFlags |= uiFlag;
}

// One case per key, in the comparator's order; each edit makes the key differ.
const std::vector<SKeyCase>& KeyCases()
{
    // A new key needs its row at the place where the comparator looks at it, or the precedence
    // check fails. An edit may touch its own key only, because many edits are combined on one
    // material. The values lie above those of LowMaterial. 0xFFFFFFFF also shows that colours
    // compare unsigned: read as a signed 32-bit number it would be -1 and order before 0.
    static const std::vector<SKeyCase> CASES = {
        {"Diffuse", [](SRawMaterial& s) { s.m_uiDiffuse = 0xFFFFFFFFu; }, false},
        {"Ambient", [](SRawMaterial& s) { s.m_uiAmbient = 0xFFFFFFFFu; }, false},
        {"Specular colour", [](SRawMaterial& s) { s.m_uiSpecular = 0xFFFFFFFFu; }, false},
        {"Transmission colour", [](SRawMaterial& s) { s.m_uiTransmission = 0xFFFFFFFFu; }, false},
        {"Shininess", [](SRawMaterial& s) { s.m_fShininess = 9.0f; }, false},
        {"LightScalar", [](SRawMaterial& s) { s.m_fLightScalar = 9.0f; }, false},
        {"AlphaScalar", [](SRawMaterial& s) { s.m_fAlphaScalar = 9.0f; }, false},
        {"Contrast value", [](SRawMaterial& s) { s.m_fContrast = 9.0f; }, false},
        {"ViewDependence", [](SRawMaterial& s) { s.m_fViewDependence = 9.0f; }, false},
        {"ShadowLightness", [](SRawMaterial& s) { s.m_fShadowLightness = 9.0f; }, false},
        {"Culling", [](SRawMaterial& s) { s.m_nCulling = 9; }, false},
        {"BranchBlendWeight", [](SRawMaterial& s) { s.m_fBranchBlendWeight = 9.0f; }, false},
        {"BranchBlendContrast", [](SRawMaterial& s) { s.m_fBranchBlendContrast = 9.0f; }, false},
        {"Diffuse texture", [](SRawMaterial& s) { s.m_astrTextures[RAW_TEXTURE_DIFFUSE] = "z"; }, false},
        {"Normal texture", [](SRawMaterial& s) { s.m_astrTextures[RAW_TEXTURE_NORMAL] = "z"; }, false},
        {"Specular texture", [](SRawMaterial& s) { s.m_astrTextures[RAW_TEXTURE_SPECULAR] = "z"; }, false},
        {"Detail texture", [](SRawMaterial& s) { s.m_astrTextures[RAW_TEXTURE_DETAIL] = "z"; }, false},
        {"DetailNormal texture", [](SRawMaterial& s) { s.m_astrTextures[RAW_TEXTURE_DETAIL_NORMAL] = "z"; }, false},
        {"LightingModel", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_LIGHTING_MODEL] = 9; }, false},
        {"Contrast", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_CONTRAST] = 9; }, false},
        {"Specular", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_SPECULAR] = 9; }, false},
        {"Transmission", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_TRANSMISSION] = 9; }, false},
        {"Detail", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_DETAIL] = 9; }, false},
        {"Lod", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_LOD] = 9; }, false},
        {"WindEffect", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_WIND_EFFECT] = 9; }, false},
        {"ShadowCast", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_SHADOW_CAST] = 9; }, false},
        {"ShadowReceive", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_SHADOW_RECEIVE] = 9; }, false},
        {"ShadowSmooth", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_SHADOW_SMOOTH] = 9; }, false},
        {"BranchSeamBlending", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_BRANCH_SEAM_BLENDING] = 9; },
         false},
        {"HueVariation", [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_HUE_VARIATION] = 9; }, false},
        {"Opaque", [](SRawMaterial& s) { SetFlag(s, RAW_MATERIAL_OPAQUE); }, true},
        {"UseSpecular", [](SRawMaterial& s) { SetFlag(s, RAW_MATERIAL_USE_SPECULAR); }, true},
        {"UseTransmission", [](SRawMaterial& s) { SetFlag(s, RAW_MATERIAL_USE_TRANSMISSION); }, true},
        {"UseBranchSeamBlending", [](SRawMaterial& s) { SetFlag(s, RAW_MATERIAL_USE_BRANCH_SEAM_BLENDING); }, true},
        {"FadeToBillboard", [](SRawMaterial& s) { SetFlag(s, RAW_MATERIAL_FADE_TO_BILLBOARD); }, true},
        {"WindLeafGroup2", [](SRawMaterial& s) { SetFlag(s, RAW_MATERIAL_WIND_LEAF_GROUP2); }, true},
    };
    return CASES;
}

// Every key low: colours, numbers and texts at their least, flags clear.
SRawMaterial LowMaterial()
{
    // The texture names are not assigned below; they stay as the constructor leaves them.
    SRawMaterial s;
    s.m_uiDiffuse = s.m_uiAmbient = s.m_uiSpecular = s.m_uiTransmission = 0;
    s.m_fShininess = s.m_fLightScalar = s.m_fAlphaScalar = s.m_fContrast = 0.0f;
    s.m_fViewDependence = s.m_fShadowLightness = s.m_fBranchBlendWeight = s.m_fBranchBlendContrast = 0.0f;
    for (int32_t& n : s.m_anRenderStates)
        n = 0;
    // A flag already set here would turn its edit into a no-op, and the two materials would
    // compare equal.
    s.m_uiFlags = 0;
    return s;
}

// Each row gets two rounds: the key alone, then the key against all later ones. Both rounds ask
// Less in both directions, so a comparator that calls the two materials equal fails as well.
TEST(VrtMaterialComparatorTest, EveryKeyDecidesInItsOrder)
{
    const CVrtMaterialComparator& cLess = g_cVrtMaterialComparator;
    const std::vector<SKeyCase>& vCases = KeyCases();
    for (size_t i = 0; i < vCases.size(); ++i)
    {
        SCOPED_TRACE(vCases[i].m_strKey);
        SRawMaterial sEdited = LowMaterial();
        vCases[i].m_edit(sEdited);
        const SRawMaterial sLow = LowMaterial();
        // For Diffuse the edited material has the larger value, so this is false and the reverse
        // is true; for Opaque it is the other way round.
        EXPECT_EQ(cLess.Less(sEdited, sLow), vCases[i].m_bEditedFirst);
        EXPECT_EQ(cLess.Less(sLow, sEdited), !vCases[i].m_bEditedFirst);

        // An earlier key outweighs every later one: the material that wins
        // on key i still wins with all later keys set against it.
        SRawMaterial sWinner = LowMaterial();
        SRawMaterial sLoser = LowMaterial();
        // An edited number or text orders later, so that edit goes to the loser; a set flag orders
        // first, so that one goes to the winner.
        vCases[i].m_edit(vCases[i].m_bEditedFirst ? sWinner : sLoser);
        // Later edits go to the opposite sides. With Shininess deciding, the loser has 9 there and
        // all the flags, while the winner has 9 in the later numbers and "z" in the textures; 0
        // against 9 in Shininess must still settle it. For the last row the loop does nothing.
        for (size_t j = i + 1; j < vCases.size(); ++j)
            vCases[j].m_edit(vCases[j].m_bEditedFirst ? sLoser : sWinner);
        EXPECT_TRUE(cLess.Less(sWinner, sLoser));
        EXPECT_FALSE(cLess.Less(sLoser, sWinner));
    }
}

TEST(VrtMaterialComparatorTest, TexturesCompareBytewiseAndPrefixFirst)
{
    SRawMaterial a = LowMaterial(), b = LowMaterial();
    // "bark" is the whole beginning of "bark_n", so the shorter name has to come first.
    a.m_astrTextures[RAW_TEXTURE_NORMAL] = "bark";
    b.m_astrTextures[RAW_TEXTURE_NORMAL] = "bark_n";
    EXPECT_TRUE(g_cVrtMaterialComparator.Less(a, b));
    // The byte 0xE9 is 233 unsigned but -23 as a signed char, while 'z' is 122. Only an unsigned
    // comparison puts "z" first.
    a.m_astrTextures[RAW_TEXTURE_NORMAL] = "\xE9";
    b.m_astrTextures[RAW_TEXTURE_NORMAL] = "z";
    EXPECT_TRUE(g_cVrtMaterialComparator.Less(b, a)) << "bytes compare unsigned";
}

TEST(VrtMaterialComparatorTest, IgnoredFieldsLeaveMaterialsEqual)
{
    // The colour fields here are not the compared ones: m_uiDiffuseColor is ignored, m_uiDiffuse
    // is the first key. The flag edits show that the flags cannot be compared as one whole number,
    // since these bits must make no difference.
    const std::vector<Edit> IGNORED = {
        [](SRawMaterial& s) { s.m_nID = 77; },
        [](SRawMaterial& s) { s.m_strName = "other"; },
        [](SRawMaterial& s) { s.m_strUserData = "data"; },
        [](SRawMaterial& s) { s.m_uiDiffuseColor = 5; },
        [](SRawMaterial& s) { s.m_fDiffuseAmount = 5.0f; },
        [](SRawMaterial& s) { s.m_uiDetailColor = 5; },
        [](SRawMaterial& s) { s.m_fDetailAmount = 5.0f; },
        [](SRawMaterial& s) { s.m_astrAlphaTextures[RAW_TEXTURE_DIFFUSE] = "alpha"; },
        [](SRawMaterial& s) { s.m_anRenderStates[RAW_RENDER_IMAGE_AMBIENT] = 9; },
        [](SRawMaterial& s) { SetFlag(s, RAW_MATERIAL_FLIP_NORMAL_GREEN); },
        [](SRawMaterial& s) { SetFlag(s, RAW_MATERIAL_USED_BY_FIRST_LOD | RAW_MATERIAL_USED_BY_MESH); },
    };
    for (size_t i = 0; i < IGNORED.size(); ++i)
    {
        // Default materials will do here, because the two sides only have to be alike before the
        // edit.
        SRawMaterial sEdited;
        IGNORED[i](sEdited);
        const SRawMaterial sPlain;
        // Two materials are equal in this order when neither is less than the other, so both
        // directions must be false. The index is printed because these edits have no label.
        EXPECT_FALSE(g_cVrtMaterialComparator.Less(sEdited, sPlain)) << i;
        EXPECT_FALSE(g_cVrtMaterialComparator.Less(sPlain, sEdited)) << i;
    }
}
} // namespace
