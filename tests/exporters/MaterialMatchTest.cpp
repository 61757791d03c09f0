/*
 * Compares and blends pairs of raw materials and checks the outcome against hand-worked values.
 * The match tests are tables: a row holds two small edits and the expected answer, and a loop
 * applies the edits to two fresh neutral materials, then asks the question in both argument
 * orders. The merge tests start instead from one fixed pair, a bare and a rich material, and merge
 * copies of them in either direction. The merging and averaging functions write their result into
 * their first argument, which is why the tests hand them copies or locals.
 */
#include "materials/MaterialBlend.h"
#include "materials/MaterialMatch.h"
#include "raw/RawMaterial.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// A change made in place to one material. std::function lets plain lambdas and the capturing ones
// built by the helpers below share one table column.
typedef std::function<void(SRawMaterial&)> Edit;

// Stands for "leave this side alone". The loops call both edits unconditionally, and calling an
// empty std::function throws, so a row needs this and not a null entry.
const Edit NONE = [](SRawMaterial&) {};

// Captures by value because the returned closure runs long after the parameters are gone.
Edit State(ERawRenderStateValue eValue, int32_t nValue)
{
    return [=](SRawMaterial& s) { s.m_anRenderStates[eValue] = nValue; };
}

// Only the pointer is captured, not the characters, so strPath must outlive the edit. String
// literals do; the c_str() of a temporary string would not.
Edit Texture(ERawTextureLayer eLayer, const char* strPath)
{
    return [=](SRawMaterial& s) { s.m_astrTextures[eLayer] = strPath; };
}

// Runs first and then second, so second wins if both write the same field. The closure holds
// copies of both edits, so the arguments may be temporaries.
Edit Both(Edit first, Edit second)
{
    return [=](SRawMaterial& s) {
        first(s);
        second(s);
    };
}

// Every render state off and every texture named, so a case switches on
// only what it looks at.
SRawMaterial Plain()
{
    SRawMaterial s;
    for (int32_t& n : s.m_anRenderStates)
        n = 0;
    // One path per layer, in index order. The loop below is bounded by RAW_TEXTURE_LAYER_COUNT and
    // not by this array, so a new layer needs a new path here. The names differ from each other
    // and none is empty, so an empty texture occurs only where a case asks for it.
    const char* const PATHS[] = {"d.png", "n.png", "s.png", "dt.png", "dn.png"};
    for (int nLayer = 0; nLayer < RAW_TEXTURE_LAYER_COUNT; ++nLayer)
        s.m_astrTextures[nLayer] = PATHS[nLayer];
    return s;
}

// One row: the edits for the two materials and the answer expected from comparing them.
struct SMatchCase
{
    const char* m_strName;
    Edit        m_editA;
    Edit        m_editB;
    bool        m_bExpected;
};

TEST(MaterialMatchTest, TexturesMatchWhereTheRenderStatesUseThem)
{
    const Edit LIT = State(RAW_RENDER_LIGHTING_MODEL, 1);
    const Edit OTHER_SPECULAR = Texture(RAW_TEXTURE_SPECULAR, "other.png");
    const Edit NO_SPECULAR = Texture(RAW_TEXTURE_SPECULAR, "");
    // Rows for the third argument being false. A render state on one side is enough to make a
    // texture count: in "specular by specular" only the second material has specular on, and the
    // differing names already give false. Detail normal needs lighting and detail together, so
    // with lighting alone a different name is still a match.
    const SMatchCase STRICT[] = {
        {"equal", NONE, NONE, true},
        {"diffuse", NONE, Texture(RAW_TEXTURE_DIFFUSE, "x.png"), false},
        {"normal, unlit", NONE, Texture(RAW_TEXTURE_NORMAL, "x.png"), true},
        {"normal, lit", LIT, Texture(RAW_TEXTURE_NORMAL, "x.png"), false},
        {"specular unused", NONE, OTHER_SPECULAR, true},
        {"specular by specular", NONE, Both(OTHER_SPECULAR, State(RAW_RENDER_SPECULAR, 1)), false},
        {"specular by transmission", State(RAW_RENDER_TRANSMISSION, 1), OTHER_SPECULAR, false},
        {"one specular empty", State(RAW_RENDER_SPECULAR, 1), NO_SPECULAR, false},
        {"detail unused", NONE, Texture(RAW_TEXTURE_DETAIL, "x.png"), true},
        {"detail used", State(RAW_RENDER_DETAIL, 1), Texture(RAW_TEXTURE_DETAIL, "x.png"), false},
        {"detail normal, unlit", State(RAW_RENDER_DETAIL, 1), Texture(RAW_TEXTURE_DETAIL_NORMAL, "x.png"), true},
        {"detail normal, lit", Both(LIT, State(RAW_RENDER_DETAIL, 1)), Texture(RAW_TEXTURE_DETAIL_NORMAL, "x.png"),
         false},
        {"detail normal, lit, no detail", LIT, Texture(RAW_TEXTURE_DETAIL_NORMAL, "x.png"), true},
    };
    for (const SMatchCase& sCase : STRICT)
    {
        // Fresh materials for each row, so no edit leaks into the next one.
        SRawMaterial a = Plain(), b = Plain();
        sCase.m_editA(a);
        sCase.m_editB(b);
        EXPECT_EQ(TexturesMatch(a, b, false), sCase.m_bExpected) << sCase.m_strName;
        // The swapped call demands symmetry. Without it, a comparison that looked at the render
        // states of its first argument alone could pass part of the table.
        EXPECT_EQ(TexturesMatch(b, a, false), sCase.m_bExpected) << sCase.m_strName;
    }

    // Rows for the third argument being true. It excuses a specular texture that is empty on one
    // side, such as "s.png" against "". Two different non-empty names still fail, and an empty
    // diffuse texture is not excused.
    const SMatchCase LENIENT[] = {
        {"one specular empty", State(RAW_RENDER_SPECULAR, 1), NO_SPECULAR, true},
        {"both specular empty", Both(NO_SPECULAR, State(RAW_RENDER_TRANSMISSION, 1)), NO_SPECULAR, true},
        {"different specular", State(RAW_RENDER_SPECULAR, 1), OTHER_SPECULAR, false},
        {"diffuse", NONE, Texture(RAW_TEXTURE_DIFFUSE, ""), false},
    };
    for (const SMatchCase& sCase : LENIENT)
    {
        SRawMaterial a = Plain(), b = Plain();
        sCase.m_editA(a);
        sCase.m_editB(b);
        EXPECT_EQ(TexturesMatch(a, b, true), sCase.m_bExpected) << sCase.m_strName;
        EXPECT_EQ(TexturesMatch(b, a, true), sCase.m_bExpected) << sCase.m_strName;
    }
}

TEST(MaterialMatchTest, ValuesMatchWhereTheRenderStatesUseThem)
{
    const Edit SPECULAR = State(RAW_RENDER_SPECULAR, 1);
    const Edit CONTRAST = State(RAW_RENDER_CONTRAST, 1);
    const Edit TRANSMISSION = State(RAW_RENDER_TRANSMISSION, 1);
    const Edit NO_SHADOW = [](SRawMaterial& s) { s.m_fShadowLightness = 0.0f; };
    // Colours and scalars are left at their constructor defaults by Plain, so a row expecting
    // false works only while its edit differs from that default. Shadow lightness has a rule of
    // its own: with transmission on, differing values are accepted, but a zero is refused even
    // when both sides hold zero. Without transmission the zero does not matter.
    const SMatchCase CASES[] = {
        {"equal", NONE, NONE, true},
        {"diffuse", NONE, [](SRawMaterial& s) { s.m_uiDiffuse = 1; }, false},
        {"ambient", NONE, [](SRawMaterial& s) { s.m_uiAmbient = 1; }, false},
        {"light scalar", NONE, [](SRawMaterial& s) { s.m_fLightScalar = 3.0f; }, false},
        {"alpha scalar", NONE, [](SRawMaterial& s) { s.m_fAlphaScalar = 3.0f; }, false},
        {"specular colour unused", NONE, [](SRawMaterial& s) { s.m_uiSpecular = 1; }, true},
        {"specular colour", SPECULAR, [](SRawMaterial& s) { s.m_uiSpecular = 1; }, false},
        {"shininess", SPECULAR, [](SRawMaterial& s) { s.m_fShininess = 40.0f; }, false},
        {"contrast unused", NONE, [](SRawMaterial& s) { s.m_fContrast = 0.9f; }, true},
        {"contrast", CONTRAST, [](SRawMaterial& s) { s.m_fContrast = 0.9f; }, false},
        {"transmission colour unused", NONE, [](SRawMaterial& s) { s.m_uiTransmission = 1; }, true},
        {"transmission colour", TRANSMISSION, [](SRawMaterial& s) { s.m_uiTransmission = 1; }, false},
        {"view dependence", TRANSMISSION, [](SRawMaterial& s) { s.m_fViewDependence = 0.1f; }, false},
        {"shadow lightness may differ", TRANSMISSION, [](SRawMaterial& s) { s.m_fShadowLightness = 0.9f; }, true},
        {"shadow lightness 0 with transmission", TRANSMISSION, NO_SHADOW, false},
        {"shadow lightness 0 on both", Both(TRANSMISSION, NO_SHADOW), NO_SHADOW, false},
        {"shadow lightness 0 without transmission", NONE, NO_SHADOW, true},
    };
    for (const SMatchCase& sCase : CASES)
    {
        SRawMaterial a = Plain(), b = Plain();
        sCase.m_editA(a);
        sCase.m_editB(b);
        EXPECT_EQ(ValuesMatch(a, b), sCase.m_bExpected) << sCase.m_strName;
        EXPECT_EQ(ValuesMatch(b, a), sCase.m_bExpected) << sCase.m_strName;
    }
}

TEST(MaterialMatchTest, RenderStatesMatchPlainAndAggressive)
{
    // The same pair is judged twice, with the last argument of RenderStatesMatch false and then
    // true, so a row carries two answers.
    struct SCase
    {
        const char* m_strName;
        Edit        m_editA;
        Edit        m_editB;
        bool        m_bPlain;
        bool        m_bAggressive;
    };
    // This sets the bit, so the "opaque" row needs default flags without it. The billboard row
    // toggles its bit with XOR instead and so differs from the other side whatever the default is.
    const Edit OPAQUE = [](SRawMaterial& s) { s.m_uiFlags |= RAW_MATERIAL_OPAQUE; };
    // Aggressive matching accepts a difference when one side is 0: contrast 0 against 1 passes, 2
    // against 1 fails. It is not simply looser than plain matching: hue variation and image
    // ambient are ignored by the plain form, yet 2 against 1 fails in the aggressive one.
    const SCase CASES[] = {
        {"equal", NONE, NONE, true, true},
        {"lighting model", NONE, State(RAW_RENDER_LIGHTING_MODEL, 1), false, false},
        {"detail", NONE, State(RAW_RENDER_DETAIL, 1), false, false},
        {"lod", NONE, State(RAW_RENDER_LOD, 1), false, false},
        {"culling", NONE, [](SRawMaterial& s) { s.m_nCulling = 1; }, false, false},
        {"fade to billboard", NONE, [](SRawMaterial& s) { s.m_uiFlags ^= RAW_MATERIAL_FADE_TO_BILLBOARD; }, false,
         false},
        {"contrast off on one side", NONE, State(RAW_RENDER_CONTRAST, 1), false, true},
        {"contrast differs", State(RAW_RENDER_CONTRAST, 2), State(RAW_RENDER_CONTRAST, 1), false, false},
        {"specular off on one side", NONE, State(RAW_RENDER_SPECULAR, 1), false, true},
        {"specular differs", State(RAW_RENDER_SPECULAR, 2), State(RAW_RENDER_SPECULAR, 1), false, false},
        {"transmission off on one side", NONE, State(RAW_RENDER_TRANSMISSION, 1), false, true},
        {"hue variation off on one side", NONE, State(RAW_RENDER_HUE_VARIATION, 1), true, true},
        {"hue variation differs", State(RAW_RENDER_HUE_VARIATION, 2), State(RAW_RENDER_HUE_VARIATION, 1), true,
         false},
        {"image ambient differs", State(RAW_RENDER_IMAGE_AMBIENT, 2), State(RAW_RENDER_IMAGE_AMBIENT, 1), true,
         false},
        {"branch seam blending", NONE, State(RAW_RENDER_BRANCH_SEAM_BLENDING, 1), false, false},
        {"opaque", NONE, OPAQUE, false, true},
        {"shadow cast", NONE, State(RAW_RENDER_SHADOW_CAST, 1), true, true},
    };
    for (const SCase& sCase : CASES)
    {
        SRawMaterial a = Plain(), b = Plain();
        sCase.m_editA(a);
        sCase.m_editB(b);
        EXPECT_EQ(RenderStatesMatch(a, b, false), sCase.m_bPlain) << sCase.m_strName;
        EXPECT_EQ(RenderStatesMatch(b, a, false), sCase.m_bPlain) << sCase.m_strName;
        EXPECT_EQ(RenderStatesMatch(a, b, true), sCase.m_bAggressive) << sCase.m_strName;
        EXPECT_EQ(RenderStatesMatch(b, a, true), sCase.m_bAggressive) << sCase.m_strName;
    }
}

TEST(MaterialMatchTest, AverageColorTruncatesPerChannel)
{
    // Each byte is averaged alone: 0xFF + 0x00 = 255, and 255 / 2 truncates to 127, or 0x7F. No
    // carry may reach the neighbouring byte.
    EXPECT_EQ(AverageColor(0x00FF00FFu, 0xFF00FF00u), 0x7F7F7F7Fu);
    EXPECT_EQ(AverageColor(0xFFFFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(AverageColor(0x00000000u, 0x00000000u), 0x00000000u);
    EXPECT_EQ(AverageColor(0xFF000000u, 0xFF0000FFu), 0xFF00007Fu);
}

// A material without specular, transmission and seam blending, and one with all.
struct SMergePair
{
    // These initialisers run before the constructor body, so both sides begin with every render
    // state at 0 and the body only sets where they differ.
    SRawMaterial m_sBare = Plain();
    SRawMaterial m_sRich = Plain();

    SMergePair()
    {
        // Assigned, not ORed, so the default flags are dropped and the opaque bit is the only one
        // set.
        m_sBare.m_uiFlags = RAW_MATERIAL_OPAQUE;
        m_sBare.m_astrTextures[RAW_TEXTURE_SPECULAR] = "bare_s.png";
        m_sBare.m_uiDiffuse = 0xFF000000u;

        m_sRich.m_uiFlags = 0;
        m_sRich.m_uiDiffuse = 0xFFFFFFFFu;
        m_sRich.m_anRenderStates[RAW_RENDER_CONTRAST] = 1;
        m_sRich.m_anRenderStates[RAW_RENDER_SPECULAR] = 2;
        m_sRich.m_astrTextures[RAW_TEXTURE_SPECULAR] = "rich_s.png";
        m_sRich.m_uiSpecular = 0xFF00FF00u;
        m_sRich.m_fShininess = 40.0f;
        m_sRich.m_anRenderStates[RAW_RENDER_TRANSMISSION] = 1;
        m_sRich.m_uiTransmission = 0xFF0000FFu;
        m_sRich.m_fViewDependence = 0.25f;
        m_sRich.m_fShadowLightness = 0.75f;
        m_sRich.m_anRenderStates[RAW_RENDER_BRANCH_SEAM_BLENDING] = 1;
        m_sRich.m_fBranchBlendWeight = 3.0f;
        m_sRich.m_fBranchBlendContrast = 4.0f;
        m_sRich.m_anRenderStates[RAW_RENDER_SHADOW_CAST] = 1;
        m_sRich.m_anRenderStates[RAW_RENDER_SHADOW_RECEIVE] = 2;
        m_sRich.m_anRenderStates[RAW_RENDER_SHADOW_SMOOTH] = 1;
    }
};

TEST(MaterialMatchTest, MergeUpTakesOverWhatTheOtherHas)
{
    SMergePair sPair;
    // A copy, because the merge changes it and the untouched pair is needed again for the opposite
    // direction below.
    SRawMaterial sInto = sPair.m_sBare;
    MergeUp(sInto, sPair.m_sRich);
    EXPECT_EQ(sInto.m_anRenderStates[RAW_RENDER_SPECULAR], 2);
    EXPECT_EQ(sInto.m_astrTextures[RAW_TEXTURE_SPECULAR], "rich_s.png");
    EXPECT_EQ(sInto.m_uiSpecular, 0xFF00FF00u);
    EXPECT_EQ(sInto.m_fShininess, 40.0f);
    EXPECT_EQ(sInto.m_anRenderStates[RAW_RENDER_TRANSMISSION], 1);
    EXPECT_EQ(sInto.m_uiTransmission, 0xFF0000FFu);
    EXPECT_EQ(sInto.m_fViewDependence, 0.25f);
    EXPECT_EQ(sInto.m_fShadowLightness, 0.75f);
    EXPECT_EQ(sInto.m_anRenderStates[RAW_RENDER_BRANCH_SEAM_BLENDING], 1);
    EXPECT_EQ(sInto.m_fBranchBlendWeight, 3.0f);
    EXPECT_EQ(sInto.m_fBranchBlendContrast, 4.0f);
    EXPECT_EQ(sInto.m_anRenderStates[RAW_RENDER_CONTRAST], 0) << "contrast is not taken over";
    EXPECT_EQ(sInto.m_uiFlags & RAW_MATERIAL_OPAQUE, 0u);
    EXPECT_EQ(sInto.m_anRenderStates[RAW_RENDER_SHADOW_CAST], 1);
    EXPECT_EQ(sInto.m_anRenderStates[RAW_RENDER_SHADOW_RECEIVE], 2);
    EXPECT_EQ(sInto.m_anRenderStates[RAW_RENDER_SHADOW_SMOOTH], 1);
    // The top byte is 0xFF on both sides and stays; the other three average 0x00 and 0xFF to 0x7F.
    EXPECT_EQ(sInto.m_uiDiffuse, 0xFF7F7F7Fu);

    // What it already has stays its own (then averaged).
    SRawMaterial sRich = sPair.m_sRich;
    // Opposite direction: specular is already on here, so "bare_s.png" must not replace the rich
    // texture, and the bare side's shadow state of 0 must not lower the 2.
    MergeUp(sRich, sPair.m_sBare);
    EXPECT_EQ(sRich.m_astrTextures[RAW_TEXTURE_SPECULAR], "rich_s.png");
    EXPECT_EQ(sRich.m_anRenderStates[RAW_RENDER_SHADOW_RECEIVE], 2);
    EXPECT_EQ(sRich.m_fShininess, 40.0f) << "specular is averaged only when both have it";
}

TEST(MaterialMatchTest, MergeDownKeepsWhatBothHave)
{
    SMergePair sPair;
    SRawMaterial sInto = sPair.m_sRich;
    MergeDown(sInto, sPair.m_sBare);
    EXPECT_EQ(sInto.m_anRenderStates[RAW_RENDER_CONTRAST], 0);
    EXPECT_EQ(sInto.m_anRenderStates[RAW_RENDER_SPECULAR], 0);
    EXPECT_EQ(sInto.m_anRenderStates[RAW_RENDER_TRANSMISSION], 0);
    EXPECT_EQ(sInto.m_anRenderStates[RAW_RENDER_BRANCH_SEAM_BLENDING], 0);
    // The texture comes from the side whose specular is off. Merging the other way round, further
    // down, ends with the same name, so the result does not depend on which material is merged
    // into.
    EXPECT_EQ(sInto.m_astrTextures[RAW_TEXTURE_SPECULAR], "bare_s.png");
    EXPECT_EQ(sInto.m_anRenderStates[RAW_RENDER_SHADOW_CAST], 1) << "shadows are not merged down";
    EXPECT_EQ(sInto.m_uiFlags & RAW_MATERIAL_OPAQUE, 0u) << "the other is opaque, this one is not";
    EXPECT_EQ(sInto.m_uiDiffuse, 0xFF7F7F7Fu);

    SRawMaterial sBare = sPair.m_sBare;
    MergeDown(sBare, sPair.m_sRich);
    EXPECT_EQ(sBare.m_astrTextures[RAW_TEXTURE_SPECULAR], "bare_s.png");
    EXPECT_EQ(sBare.m_uiFlags & RAW_MATERIAL_OPAQUE, 0u);
}

TEST(MaterialMatchTest, AverageValuesMeansWhatBothUse)
{
    SRawMaterial a = Plain(), b = Plain();
    a.m_fLightScalar = 1.0f;
    b.m_fLightScalar = 2.0f;
    a.m_fAlphaScalar = 0.0f;
    b.m_fAlphaScalar = 1.0f;
    a.m_fContrast = 0.25f;
    b.m_fContrast = 0.75f;
    a.m_fShininess = 10.0f;
    b.m_fShininess = 20.0f;
    a.m_fViewDependence = 0.0f;
    b.m_fViewDependence = 1.0f;
    // Specular is on in one material only and transmission in both. Shininess therefore keeps its
    // 10, while view dependence becomes (0 + 1) / 2 = 0.5.
    a.m_anRenderStates[RAW_RENDER_SPECULAR] = 1;
    a.m_anRenderStates[RAW_RENDER_TRANSMISSION] = 1;
    b.m_anRenderStates[RAW_RENDER_TRANSMISSION] = 1;
    AverageValues(a, b);
    EXPECT_EQ(a.m_fLightScalar, 1.5f);
    EXPECT_EQ(a.m_fAlphaScalar, 0.5f);
    // Contrast is averaged although its render state is off on both sides. The inputs and means
    // here are exact in binary floating point, so EXPECT_EQ needs no tolerance.
    EXPECT_EQ(a.m_fContrast, 0.5f);
    EXPECT_EQ(a.m_fShininess, 10.0f) << "the other has no specular";
    EXPECT_EQ(a.m_fViewDependence, 0.5f);
}
} // namespace
