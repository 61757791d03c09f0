/*
 * Checks what freshly made tree records hold and how they copy and compare. Two helpers turn a
 * vertex or a float into raw 32-bit words, so that the vertex test can check a value and its place
 * in memory together. The other tests read the defaults of levels of detail, effects, colours,
 * wind, materials and the whole record. Where copying or equality matters, they alter one object
 * and look at the other. The tests share no state, so their order does not matter.
 */
#include "tree/SCompilerTreeRecord.h"
#include "tree/SEffectLod.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The 38 components of a vertex as the raw tree writer reads them: four
// bytes each, in order.
std::vector<uint32_t> ComponentBits(const SCompilerVertex& vertex)
{
    // The copy below is as long as the vertex, not the vector, so both sizes must agree: 38
    // components of four bytes make 152 bytes. A component added to the vertex needs
    // kComponentCount raised with it.
    std::vector<uint32_t> bits(SCompilerVertex::kComponentCount);
    std::memcpy(bits.data(), &vertex, sizeof(vertex));
    return bits;
}

uint32_t FloatBits(float fValue)
{
    // Copying the bytes reads the float's pattern without breaking the aliasing rules. Comparing
    // patterns is stricter than ==, since it tells -0.0f from 0.0f.
    uint32_t uiBits = 0;
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));
    return uiBits;
}

TEST(CompilerTreeRecord, ADefaultVertexIsZeroExceptOcclusionBoneAndBlendW)
{
    const std::vector<uint32_t> bits = ComponentBits(SCompilerVertex());
    for (size_t i = 0; i < bits.size(); ++i)
    {
        // The bone index is an integer among floats. Its default of -1 is the word 0xffffffff,
        // which read as a float is a NaN and would not equal even itself, so the comparison is
        // made on bits.
        uint32_t uiExpected = 0;
        if (i == 31 || i == 35) // ambient occlusion, third blend coordinate
            uiExpected = FloatBits(1.0f);
        else if (i == 32) // bone index
            uiExpected = static_cast<uint32_t>(-1);
        EXPECT_EQ(bits[i], uiExpected) << "component " << i;
    }

    // The first loop cannot notice two zero fields that changed places. Here each value equals the
    // component index it must land on: 30.0f written to m_vWindExtra.z has to turn up in word 30.
    SCompilerVertex vertex;
    vertex.m_vLodPosition.x = 6.0f;
    vertex.m_vWindExtra.z = 30.0f;
    vertex.m_vBlendDetailTexCoord.y = 37.0f;
    const std::vector<uint32_t> placed = ComponentBits(vertex);
    EXPECT_EQ(placed[6], FloatBits(6.0f));
    EXPECT_EQ(placed[30], FloatBits(30.0f));
    EXPECT_EQ(placed[37], FloatBits(37.0f));
}

TEST(CompilerTreeRecord, ANewLodHasInvertedBoundsAndNineEmptyMapsInOrder)
{
    const SCompilerLod lod;
    EXPECT_FALSE(lod.m_bHasGeometry);
    EXPECT_TRUE(lod.m_vBones.empty());
    EXPECT_EQ(lod.m_fRadius, 0.0f);
    // Inverted bounds let the first point replace both ends: min(FLT_MAX, 5) and max(-FLT_MAX, 5)
    // are both 5. Bounds starting at zero would pull the origin into the box.
    for (float fMin : {lod.m_vBoundsMin.x, lod.m_vBoundsMin.y, lod.m_vBoundsMin.z})
        EXPECT_EQ(fMin, FLT_MAX);
    for (float fMax : {lod.m_vBoundsMax.x, lod.m_vBoundsMax.y, lod.m_vBoundsMax.z})
        EXPECT_EQ(fMax, -FLT_MAX);

    // Names repeat, so a name does not identify a map: 0 and 1 are both Branch, 4 and 5 both Leaf,
    // 6 and 7 both FacingLeaf.
    const std::vector<std::string> expected = {"Branch", "Branch",     "Frond",      "Cap", "Leaf",
                                               "Leaf",   "FacingLeaf", "FacingLeaf", "Mesh"};
    // A wrong count must stop the test here, because the loop uses each map number as an index
    // into the expected names.
    ASSERT_EQ(static_cast<size_t>(SCompilerLod::GEOMETRY_MAP_COUNT), expected.size());
    for (int nMap = 0; nMap < SCompilerLod::GEOMETRY_MAP_COUNT; ++nMap)
    {
        EXPECT_EQ(SCompilerLod::GeometryKindName(nMap), expected[static_cast<size_t>(nMap)]) << nMap;
        EXPECT_TRUE(lod.m_amapGeometry[nMap].empty());
    }
    // A number outside the range gives an empty string and not a null pointer; EXPECT_STREQ tells
    // the two apart.
    EXPECT_STREQ(SCompilerLod::GeometryKindName(SCompilerLod::GEOMETRY_MAP_COUNT), "");
    EXPECT_STREQ(SCompilerLod::GeometryKindName(-1), "");

    // A copy is deep.
    SCompilerLod source;
    // Indexing with 3 creates the entry. The copy is taken before the source is cleared, so its
    // three indices survive only if it owns them.
    source.m_amapGeometry[SCompilerLod::MESH][3].m_vIndices = {0, 1, 2};
    SCompilerLod copy = source;
    source.m_amapGeometry[SCompilerLod::MESH][3].m_vIndices.clear();
    EXPECT_EQ(copy.m_amapGeometry[SCompilerLod::MESH][3].m_vIndices.size(), 3u);
}

TEST(CompilerTreeRecord, EffectLodDefaultsAndTheLowerLodDefault)
{
    const SEffectLod first = SEffectLod::Default();
    const SEffectLod lower = SEffectLod::LowerLodDefault();
    const std::vector<std::string> names = {"Lighting",   "Contrast",      "Specular",     "Transmission",
                                            "Detail",     "Lod",           "ShadowCast",   "ShadowReceive",
                                            "ShadowSmooth", "FaceCulling", "BranchSeamSmoothing", "HueVariation"};
    ASSERT_EQ(static_cast<size_t>(SEffectLod::EFFECT_COUNT), names.size());
    for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
    {
        EXPECT_EQ(SEffectLod::EffectName(nEffect), names[static_cast<size_t>(nEffect)]);
        EXPECT_EQ(first.m_anEffects[nEffect], 1) << names[static_cast<size_t>(nEffect)];
        // Four of the twelve effects are off in the lower default, and the other eight stay at 1.
        const bool bOffBelowTheFirstLod = nEffect == SEffectLod::LIGHTING || nEffect == SEffectLod::TRANSMISSION ||
                                          nEffect == SEffectLod::BRANCH_SEAM_SMOOTHING ||
                                          nEffect == SEffectLod::HUE_VARIATION;
        EXPECT_EQ(lower.m_anEffects[nEffect], bOffBelowTheFirstLod ? 0 : 1) << names[static_cast<size_t>(nEffect)];
    }
    EXPECT_EQ(first.m_nWindLod, 3);
    EXPECT_EQ(lower.m_nWindLod, 3);
    EXPECT_NE(first, lower);
    EXPECT_STREQ(SEffectLod::EffectName(SEffectLod::EFFECT_COUNT), "");
}

TEST(CompilerTreeRecord, ColorSetDefaultsAndEquality)
{
    const SCompilerColorSet colorSet;
    // The three low bytes of each colour are equal, so these values do not show which channel
    // comes first.
    EXPECT_EQ(colorSet.m_uiAmbient, 0xff4c4c4cu);
    EXPECT_EQ(colorSet.m_uiDiffuse, 0xffffffffu);
    EXPECT_EQ(colorSet.m_uiSpecular, 0xff191919u);
    EXPECT_EQ(colorSet.m_uiTransmission, 0xffffffffu);
    // 13.6 has no exact binary form, hence the tolerant comparison; the scalars below are exact in
    // binary and are compared with ==.
    EXPECT_FLOAT_EQ(colorSet.m_fShininess, 13.6f);
    EXPECT_EQ(colorSet.m_fLightScalar, 1.0f);
    EXPECT_EQ(colorSet.m_fDiffuseAlphaScalar, 1.5f);
    EXPECT_EQ(colorSet.m_fContrast, 0.25f);
    EXPECT_EQ(colorSet.m_fTransmissionViewDependence, 0.75f);
    EXPECT_EQ(colorSet.m_fTransmissionShadowLightness, 0.5f);
    EXPECT_EQ(colorSet.m_nCulling, 0);
    EXPECT_TRUE(colorSet.m_bUseSpecular);
    EXPECT_TRUE(colorSet.m_bUseTransmission);

    // Every field takes part in the comparison.
    std::vector<SCompilerColorSet> changed(13, colorSet);
    // Each copy differs from the default in one field, so a field left out of the comparison fails
    // under its own number. A new field needs a line here and a larger count than 13.
    changed[0].m_uiAmbient = 0;
    changed[1].m_uiDiffuse = 0;
    changed[2].m_uiSpecular = 0;
    changed[3].m_uiTransmission = 0;
    changed[4].m_fShininess = 0.0f;
    changed[5].m_fLightScalar = 0.0f;
    changed[6].m_fDiffuseAlphaScalar = 0.0f;
    changed[7].m_fContrast = 0.0f;
    changed[8].m_fTransmissionViewDependence = 0.0f;
    changed[9].m_fTransmissionShadowLightness = 0.0f;
    changed[10].m_nCulling = 1;
    changed[11].m_bUseSpecular = false;
    changed[12].m_bUseTransmission = false;
    for (size_t i = 0; i < changed.size(); ++i)
        EXPECT_NE(changed[i], colorSet) << "field " << i;
    EXPECT_EQ(SCompilerColorSet(), colorSet);
}

TEST(CompilerTreeRecord, TheDefaultWindIsZeroExceptStrengthAndDirection)
{
    SCompilerWind wind;
    EXPECT_FLOAT_EQ(wind.m_fModelerStrength, 0.3f);
    EXPECT_EQ(wind.m_afModelerDirection[0], 1.0f);
    EXPECT_EQ(wind.m_afModelerDirection[1], 0.0f);
    EXPECT_EQ(wind.m_afModelerDirection[2], 0.0f);

    // Every other byte is zero (the record holds four-byte fields and 32
    // flags, so it has no padding).
    wind.m_fModelerStrength = 0.0f;
    wind.m_afModelerDirection[0] = 0.0f;
    // With the nonzero defaults cleared, the byte comparison also covers fields that no line here
    // names. A new field with a nonzero default therefore fails the test until it is cleared
    // above.
    std::vector<unsigned char> zeros(sizeof(SCompilerWind), 0);
    EXPECT_EQ(std::memcmp(&wind, zeros.data(), sizeof(SCompilerWind)), 0);
}

TEST(CompilerTreeRecord, MaterialsAndANewRecord)
{
    const std::vector<std::string> layers = {"Diffuse", "Normal", "Specular", "Detail", "DetailNormal"};
    // The layer number indexes the list of names, so a new layer needs its name added there in the
    // same position.
    for (int nLayer = 0; nLayer < SCompilerMaterial::LAYER_COUNT; ++nLayer)
        EXPECT_EQ(SCompilerMaterial::LayerName(nLayer), layers[static_cast<size_t>(nLayer)]);

    SCompilerMaterial material;
    EXPECT_EQ(material.m_uiFlags, 0u);
    EXPECT_EQ(material.m_nId, -1);
    material.SetFlag(SCompilerMaterial::kFlagUsed, true);
    material.SetFlag(SCompilerMaterial::kFlagBlendBranchIntersections, true);
    EXPECT_EQ(material.m_uiFlags, 0x24u) << "used is bit 2, blending bit 5";
    // Clearing one flag must leave the other alone: 0x24 without bit 2 is 0x20.
    material.SetFlag(SCompilerMaterial::kFlagUsed, false);
    EXPECT_FALSE(material.HasFlag(SCompilerMaterial::kFlagUsed));
    EXPECT_TRUE(material.HasFlag(SCompilerMaterial::kFlagBlendBranchIntersections));

    material.m_vEffectLods.assign(2, SEffectLod::Default());
    SCompilerMaterial copy = material;
    material.m_vEffectLods[1].m_nWindLod = 0;
    EXPECT_EQ(copy.m_vEffectLods[1].m_nWindLod, 3) << "a copy owns its records";

    const SCompilerTreeRecord record;
    EXPECT_FALSE(record.m_bLodEnabled);
    EXPECT_EQ(record.m_fLodNear, 0.0f);
    EXPECT_EQ(record.m_fBillboardEnd, 0.0f);
    EXPECT_TRUE(record.m_vLods.empty());
    EXPECT_TRUE(record.m_vMaterials.empty());
    EXPECT_TRUE(record.m_mapMaterialIndexById.empty());
    // The record's wind comes up with the wind's own defaults, not with zeros.
    EXPECT_FLOAT_EQ(record.m_sWind.m_fModelerStrength, 0.3f);
}

} // namespace
