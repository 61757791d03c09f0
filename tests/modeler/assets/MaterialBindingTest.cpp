// What binding a material for batch drawing decides, without GL: the five
// texture units, the shader registers, the fixed-function material, culling,
// the depth range of capture shots, the colour handed back and the message.

#include "assets/CAssets.h"
#include "assets/MaterialBinding.h"
#include "assets/SColorSetAsset.h"
#include "assets/SMaterialAsset.h"

#include "ZelTextureDef.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace
{
using Units = std::array<uint32_t, 5>;
using Vec4 = std::array<float, 4>;

// Fallback names: colour, normal, detail, specular mask; the grid.
const uint32_t kColor = 11;
// Each fallback has a name of its own, so an expected list of units shows exactly which one landed
// where.
const uint32_t kNormal = 12;
const uint32_t kDetail = 13;
const uint32_t kMask = 14;
const uint32_t kGrid = 15;
// Layer i's loaded texture is named 101 + i.
const uint32_t kLayerBase = 101;

// Draw flags as the decision reads them: the first allows the material's textures, the second its
// lighting values.
const uint32_t kTextured = 0x2000u;
const uint32_t kLit = 0x8000u;
// Replaces the lighting of the colour set with neutral values even when the drawing is lit.
const uint32_t kNeutral = 0x1000u;
// Puts 1 into x of register 28, but only for lit drawing that is not neutral; otherwise x is 0.
const uint32_t kOutput = 0x40000u;

// A layer holding a texture that was never uploaded: a name and a size.
void Load(SMaterialAsset& material, int nLayer)
{
    ZelTextureDef def;
    def.uiName = kLayerBase + static_cast<uint32_t>(nLayer);
    def.uiWidth = 4;
    def.uiHeight = 4;
    const std::string strPath = "material_binding_test_layer_" + std::to_string(nLayer);
    material.LayerTexture[nLayer].HoldNew(strPath.c_str(), def);
}

// Afterwards layer i holds the texture named 101 + i, which the constants L0 to L4 below repeat.
void LoadAll(SMaterialAsset& material)
{
    for (int i = 0; i < SMaterialAsset::NUM_TEXTURE_LAYERS; ++i)
        Load(material, i);
}

// A colour set of distinct, easily told values.
SColorSetAsset MakeColorSet()
{
    SColorSetAsset c;
    c.ID = 3;
    // Colours are read with the low byte first, so this one is red 0x99, green 0x66, blue 0x33, or
    // (0.6, 0.4, 0.2, 1).
    c.Diffuse = 0xff336699u;
    c.ActualAmbient = 0xff102030u;
    // Keeps ambient apart from diffuse; when linked, ambient takes the diffuse colour.
    c.LinkedAmbient = false;
    c.LightScalar = 1.25f;
    c.DiffuseAlphaScalar = 1.75f;
    // Reaches the shader as 1 - 0.25 = 0.75.
    c.Contrast = 0.25f;
    c.UseSpecular = true;
    c.Specular = 0xff808080u;
    c.Shininess = 20.0f;
    c.UseTransmission = true;
    c.Transmission = 0xff40ff20u;
    c.TransmissionViewDependence = 0.6f;
    c.TransmissionShadowLightness = 0.4f;
    c.Culling = 0;
    return c;
}

// Works out the expected colour independently of the code under test: byte i, counted from the
// lowest, becomes component i divided by 255.
Vec4 Bytes(uint32_t uiColor)
{
    Vec4 v;
    for (int i = 0; i < 4; ++i)
        v[i] = static_cast<float>((uiColor >> (8 * i)) & 0xFFu) / 255.0f;
    return v;
}

// Holds a complete set of inputs for an ordinary lit and textured shader draw. A test changes only
// what it is about and calls Decide, which needs no GL and no library.
class MaterialBindingTest : public ::testing::Test
{
protected:
    MaterialBindingTest()
    {
        m_material.ID = 7;
        m_colorSet = MakeColorSet();
        m_inputs.m_nMaterialId = 7;
        // The inputs point at the fixture's own material and colour set, so a later change to
        // either shows in the next call of Decide without setting the pointer again.
        m_inputs.m_pMaterial = &m_material;
        m_inputs.m_pColorSet = &m_colorSet;
        m_inputs.m_fallbacks.m_uiColor = kColor;
        m_inputs.m_fallbacks.m_uiNormal = kNormal;
        m_inputs.m_fallbacks.m_uiDetail = kDetail;
        m_inputs.m_fallbacks.m_uiSpecularMask = kMask;
        m_inputs.m_fallbacks.m_uiLightmapGrid = kGrid;
        m_inputs.m_bShaders = true;
        m_inputs.m_uiDrawFlags = kTextured | kLit;
        // An ordinary mode; the unit cases use 12 for the lightmap preview.
        m_inputs.m_nRenderMode = 11;
    }

    MaterialBinding Decide() const { return MaterialBinding::Decide(m_inputs); }

    // Copies the five names into an array, so one comparison covers all units and a failure prints
    // them together.
    static Units UnitsOf(const MaterialBinding& binding)
    {
        Units units;
        for (int i = 0; i < 5; ++i)
            units[static_cast<size_t>(i)] = binding.m_auiUnits[i];
        return units;
    }

    // The four components of a register; components the binding leaves
    // alone read as -7.
    static Vec4 Register(const MaterialBinding& binding, int nRegister)
    {
        Vec4 v = {-7.0f, -7.0f, -7.0f, -7.0f};
        const MaterialBinding::RegisterWrite* pWrite = binding.FindRegister(nRegister);
        // A register that the binding does not write at all reads as -7 in every component.
        if (pWrite == nullptr)
            return v;
        // A write covers m_nCount components from m_nFirst on, and its values are indexed by
        // component, not from the start of the run. A write of z alone therefore fills only v[2]
        // from m_afValues[2].
        for (int k = pWrite->m_nFirst; k < pWrite->m_nFirst + pWrite->m_nCount; ++k)
            v[static_cast<size_t>(k)] = pWrite->m_afValues[k];
        return v;
    }

    static void ExpectVec(const Vec4& expected, const Vec4& actual, const std::string& strWhat)
    {
        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(expected[i], actual[i]) << strWhat << " component " << i;
    }

    // For the plain float arrays inside a binding, which must have at least four elements.
    static void ExpectVec(const Vec4& expected, const float* pActual, const std::string& strWhat)
    {
        ExpectVec(expected, Vec4{pActual[0], pActual[1], pActual[2], pActual[3]}, strWhat);
    }

    SMaterialAsset m_material;
    SColorSetAsset m_colorSet;
    MaterialBinding::Inputs m_inputs;
};

// --- texture units with shaders --------------------------------------------------------------------

struct UnitCase
{
    const char* m_pName;
    uint32_t m_uiFlags;
    bool m_bUntextured;
    int m_nRenderMode;
    // False sets the grid's name to 0, meaning that there is none.
    bool m_bGrid;
    bool m_bLayersLoaded;
    bool m_bLayersEnabled;
    // Loaded layers alone do not settle unit 4 under this flag; the mask layer must also name a
    // file.
    bool m_bCaptureB;
    bool m_bSpecularFile;
    bool m_bInvertGreen;
    // With everything loaded, units 0 to 4 take layers 0, 1, 3, 4 and 2, so the specular mask,
    // layer 2, comes last.
    Units m_expected;
    // -7: register 40 left alone.
    float m_fRegister40;
};

const uint32_t L0 = kLayerBase;
const uint32_t L1 = kLayerBase + 1;
const uint32_t L2 = kLayerBase + 2;
const uint32_t L3 = kLayerBase + 3;
const uint32_t L4 = kLayerBase + 4;

// An empty or disabled layer gives way to its unit's fallback, and units 1 and 3 share the normal
// one. Without texturing, unit 4 takes the detail fallback instead of the mask and register 40 is
// not written, even with green inverted. The lightmap preview replaces only unit 2, by the grid
// or, without one, by the colour fallback.
const UnitCase kUnitCases[] = {
    {"empty layers", kTextured | kLit, false, 11, true, false, true, false, false, false,
     {kColor, kNormal, kDetail, kNormal, kMask}, 1.0f},
    {"empty layers, green inverted", kTextured | kLit, false, 11, true, false, true, false, false, true,
     {kColor, kNormal, kDetail, kNormal, kMask}, -1.0f},
    {"loaded layers", kTextured | kLit, false, 11, true, true, true, false, false, false, {L0, L1, L3, L4, L2}, 1.0f},
    {"loaded but disabled layers", kTextured | kLit, false, 11, true, true, false, false, false, false,
     {kColor, kNormal, kDetail, kNormal, kMask}, 1.0f},
    {"texturing off", kLit, false, 11, true, true, true, false, false, true,
     {kColor, kNormal, kDetail, kNormal, kDetail}, -7.0f},
    {"untextured geometry", kTextured | kLit, true, 11, true, true, true, false, false, false,
     {kColor, kNormal, kDetail, kNormal, kDetail}, -7.0f},
    {"lightmap preview shows the grid", kTextured | kLit, false, 12, true, true, true, false, false, false,
     {L0, L1, kGrid, L4, L2}, 1.0f},
    {"lightmap preview without grid", kTextured | kLit, false, 12, false, true, true, false, false, false,
     {L0, L1, kColor, L4, L2}, 1.0f},
    {"capture B: a mask layer without file", kTextured | kLit, false, 11, true, true, true, true, false, false,
     {L0, L1, L3, L4, kMask}, 1.0f},
    {"capture B: a mask layer with file", kTextured | kLit, false, 11, true, true, true, true, true, false,
     {L0, L1, L3, L4, L2}, 1.0f},
};

TEST_F(MaterialBindingTest, ShaderUnitsFollowLayersTexturingModeAndCapture)
{
    for (const UnitCase& c : kUnitCases)
    {
        SCOPED_TRACE(c.m_pName);
        // Local to the row, because loaded textures, file names and flags would otherwise stay for
        // the rows that follow.
        SMaterialAsset material;
        material.ID = 7;
        if (c.m_bLayersLoaded)
            LoadAll(material);
        for (bool& bEnabled : material.LayerEnabled)
            bEnabled = c.m_bLayersEnabled;
        // Both capture rows hold a texture in layer 2; the file name is the only difference
        // between them.
        if (c.m_bSpecularFile)
            material.LayerFile[2] = "spec.png";
        material.InvertGreenChannel = c.m_bInvertGreen;
        m_inputs.m_pMaterial = &material;
        m_inputs.m_uiDrawFlags = c.m_uiFlags;
        m_inputs.m_bUntextured = c.m_bUntextured;
        m_inputs.m_nRenderMode = c.m_nRenderMode;
        m_inputs.m_fallbacks.m_uiLightmapGrid = c.m_bGrid ? kGrid : 0;
        m_inputs.m_bCaptureB = c.m_bCaptureB;

        const MaterialBinding binding = Decide();
        EXPECT_TRUE(binding.m_bShaders);
        EXPECT_EQ(c.m_expected, UnitsOf(binding));
        // Compared exactly, as the value is one of the constants 1, -1 or -7. The sign tells the
        // shader whether green is inverted.
        EXPECT_EQ(c.m_fRegister40, Register(binding, 40)[0]);
        // Only x of register 40 is ever written.
        EXPECT_EQ(-7.0f, Register(binding, 40)[1]);
        EXPECT_TRUE(binding.m_strMessage.empty());
    }
}

// --- highlights ----------------------------------------------------------------------------------------

struct HighlightCase
{
    const char* m_pName;
    bool m_bA;
    bool m_bB;
    // Changes the shader tint of highlight B; the fixed-function colour stays cyan.
    bool m_bVariant;
    bool m_bHighlighting;
    bool m_bIsolating;
    Vec4 m_tint;
    // The fixed-function result; (0, 0, 0, 1) without a highlight.
    Vec4 m_fixed;
    // Tells which set of fixed-function expectations applies to the row.
    bool m_bFixedHighlighted;
};

// The same numbers as kBlack in another role: the tint that register 35 carries when nothing is
// highlighted.
const Vec4 kNoTint = {0.0f, 0.0f, 0.0f, 1.0f};
const Vec4 kTintA = {0.3375f, 0.50625f, 0.675f, 0.5f};
const Vec4 kTintAB = {0.6f, 0.45f, 0.6f, 0.5f};
const Vec4 kTintB = {0.0f, 0.45f, 0.45f, 0.5f};
const Vec4 kTintBVariant = {0.28125f, 0.421875f, 0.46875f, 0.5f};
const Vec4 kBlack = {0.0f, 0.0f, 0.0f, 1.0f};
const Vec4 kYellow = {1.0f, 1.0f, 0.0f, 1.0f};
const Vec4 kMagenta = {1.0f, 0.0f, 1.0f, 1.0f};
const Vec4 kCyan = {0.0f, 1.0f, 1.0f, 1.0f};

// Highlight B needs only the model's highlighting, A needs isolation as well. With both set and no
// isolation, A drops out and the result is that of B alone; with isolation the pair has a colour
// of its own, not a sum of the two.
const HighlightCase kHighlightCases[] = {
    {"none asked", false, false, false, true, true, kNoTint, kBlack, false},
    {"A while isolating", true, false, false, true, true, kTintA, kYellow, true},
    {"A without isolation", true, false, false, true, false, kNoTint, kBlack, false},
    {"A with highlighting off", true, false, false, false, true, kNoTint, kBlack, false},
    {"A and B while isolating", true, true, false, true, true, kTintAB, kMagenta, true},
    {"A and B without isolation", true, true, false, true, false, kTintB, kCyan, true},
    {"B", false, true, false, true, false, kTintB, kCyan, true},
    {"B, variant", false, true, true, true, false, kTintBVariant, kCyan, true},
    {"B with highlighting off", false, true, true, false, true, kNoTint, kBlack, false},
};

TEST_F(MaterialBindingTest, HighlightsShowOnlyWithTheModelsHighlightingAndAOnlyWhileIsolating)
{
    for (const HighlightCase& c : kHighlightCases)
    {
        SCOPED_TRACE(c.m_pName);
        m_inputs.m_bHighlightA = c.m_bA;
        m_inputs.m_bHighlightB = c.m_bB;
        m_inputs.m_bHighlightVariant = c.m_bVariant;
        m_inputs.m_bModelHighlighting = c.m_bHighlighting;
        m_inputs.m_bModelIsolating = c.m_bIsolating;

        // The same inputs are decided twice, with shaders and without, because the highlight
        // travels differently: as a tint in register 35 or as the fixed-function material.
        m_inputs.m_bShaders = true;
        ExpectVec(c.m_tint, Register(Decide(), 35), "register 35");

        m_inputs.m_bShaders = false;
        const MaterialBinding fixed = Decide();
        // The colour handed back matches the highlight, or is opaque black without one.
        ExpectVec(c.m_fixed, fixed.m_afResult, "result");
        if (c.m_bFixedHighlighted)
        {
            // The highlight glows: emission carries it, the rest is black.
            ExpectVec(c.m_fixed, fixed.m_fixed.m_afColor, "colour");
            ExpectVec(c.m_fixed, fixed.m_fixed.m_afEmission, "emission");
            ExpectVec(kBlack, fixed.m_fixed.m_afAmbient, "ambient");
            ExpectVec(kBlack, fixed.m_fixed.m_afDiffuse, "diffuse");
            ExpectVec(kBlack, fixed.m_fixed.m_afSpecular, "specular");
        }
        else
        {
            // Without a highlight the colour set's diffuse is back and nothing glows.
            ExpectVec(Bytes(m_colorSet.Diffuse), fixed.m_fixed.m_afDiffuse, "diffuse");
            ExpectVec(kBlack, fixed.m_fixed.m_afEmission, "emission");
        }
    }
}

// --- lighting values with shaders ----------------------------------------------------------------

TEST_F(MaterialBindingTest, LitShaderBindingWritesTheColourSetsValues)
{
    // The output flag is added here so that x of register 28 becomes 1; it is taken away again for
    // the second decision.
    m_inputs.m_uiDrawFlags = kTextured | kLit | kOutput;
    const MaterialBinding b = Decide();
    ExpectVec(Bytes(m_colorSet.ActualAmbient), Register(b, 22), "ambient");
    ExpectVec(Bytes(m_colorSet.Diffuse), Register(b, 23), "diffuse");
    ExpectVec(Bytes(m_colorSet.Specular), Register(b, 24), "specular");
    ExpectVec(Bytes(m_colorSet.Transmission), Register(b, 25), "transmission");
    // Light scalar, shininess, 1 - contrast (1 - 0.25) and the view dependence of transmission
    // share this register.
    ExpectVec({1.25f, 20.0f, 0.75f, 0.6f}, Register(b, 26), "register 26");
    // x is the shadow lightness of transmission and z the alpha scalar. w is 1 here with culling
    // off, and -1 in the test with back culling.
    ExpectVec({0.4f, 1.0f, 1.75f, 1.0f}, Register(b, 27), "register 27");
    ExpectVec({1.0f, -7.0f, -7.0f, -7.0f}, Register(b, 28), "register 28");
    // Blending at branch intersections is on by default, weight 2.
    ExpectVec({-7.0f, -7.0f, 2.0f, -7.0f}, Register(b, 41), "register 41");
    ExpectVec({1.0f, 1.0f, 1.0f, 1.0f}, b.m_afResult, "result");
    EXPECT_EQ(MaterialBinding::kCullingOff, b.m_nCulling);
    EXPECT_FALSE(b.m_bDepthRange);

    // Two changes at once, each with its own effect: without the output flag x of register 28
    // falls to 0, and without blending the weight in register 41 does.
    m_inputs.m_uiDrawFlags = kTextured | kLit;
    m_material.BlendBranchIntersections = false;
    const MaterialBinding plain = Decide();
    EXPECT_EQ(0.0f, Register(plain, 28)[0]);
    EXPECT_EQ(0.0f, Register(plain, 41)[2]);
}

TEST_F(MaterialBindingTest, LinkedAmbientSwitchedOffSpecularAndTransmissionAndBackCulling)
{
    // ActualAmbient keeps its different value, so the ambient expected below can come only from
    // the diffuse colour.
    m_colorSet.LinkedAmbient = true;
    m_colorSet.UseSpecular = false;
    m_colorSet.UseTransmission = false;
    m_colorSet.Culling = 1;
    const MaterialBinding b = Decide();
    ExpectVec(Bytes(m_colorSet.Diffuse), Register(b, 22), "ambient follows diffuse");
    ExpectVec(kBlack, Register(b, 24), "specular");
    // Transmission that is switched off gives a dark grey, while specular that is switched off
    // gives black.
    ExpectVec({0.333f, 0.333f, 0.333f, 1.0f}, Register(b, 25), "transmission");
    EXPECT_EQ(-1.0f, Register(b, 27)[3]);
    EXPECT_EQ(MaterialBinding::kCullingBack, b.m_nCulling);
}

TEST_F(MaterialBindingTest, UntexturedGeometryHasNoSpecular)
{
    // White and still enabled in the colour set, so a black result can come only from the
    // untextured flag.
    m_colorSet.Specular = 0xffffffffu;
    m_inputs.m_bUntextured = true;
    ExpectVec(kBlack, Register(Decide(), 24), "specular");
}

TEST_F(MaterialBindingTest, NeutralLightingWithFlag0x1000OrWithoutLitDrawing)
{
    // The first value is lit drawing with the neutral flag, the second drawing that is not lit.
    // Both must end in the same registers.
    for (const uint32_t uiFlags : {kTextured | kLit | kNeutral | kOutput, kTextured | kOutput})
    {
        SCOPED_TRACE(uiFlags);
        m_inputs.m_uiDrawFlags = uiFlags;
        const MaterialBinding b = Decide();
        ExpectVec({1.0f, 1.0f, 1.0f, 1.0f}, Register(b, 22), "ambient");
        ExpectVec({1.0f, 1.0f, 1.0f, 1.0f}, Register(b, 23), "diffuse");
        ExpectVec(kBlack, Register(b, 24), "specular");
        // 0.3333, not the 0.333 of switched-off transmission. The float comparison allows only a
        // few units in the last place, so it tells the two apart.
        ExpectVec({0.3333f, 0.3333f, 0.3333f, 1.0f}, Register(b, 25), "transmission");
        // Light scalar and contrast neutral; shininess and view dependence kept.
        ExpectVec({1.0f, 20.0f, 1.0f, 0.6f}, Register(b, 26), "register 26");
        // Both flag values include the output flag, which has no effect under neutral lighting.
        EXPECT_EQ(0.0f, Register(b, 28)[0]);
    }
}

// --- capture shots ---------------------------------------------------------------------------------

struct CaptureCase
{
    const char* m_pName;
    bool m_bA;
    bool m_bB;
    bool m_bUseSpecular;
    bool m_bUseTransmission;
    Vec4 m_specular;
    Vec4 m_transmission;
    float m_fLightScalar;
    float m_fShininess;
    // Only the second capture flag sets a depth range, and only when the first is not set too.
    bool m_bDepthRange;
    // Compared only in rows that set a depth range.
    float m_fDepthFar;
};

// A keeps the transmission and turns enabled specular white with shininess 1.126; with specular
// off it is black and the shininess stays 20. B keeps the specular, raises the light scalar from
// 1.25 to 5 and turns transmission white, or black with the far depth at 0.001 when transmission
// is off.
const CaptureCase kCaptureCases[] = {
    {"A with specular", true, false, true, true, {1.0f, 1.0f, 1.0f, 1.0f}, Bytes(0xff40ff20u), 1.25f, 1.126f, false,
     1.0f},
    {"A without specular", true, false, false, true, kBlack, Bytes(0xff40ff20u), 1.25f, 20.0f, false, 1.0f},
    {"B with transmission", false, true, true, true, Bytes(0xff808080u), {1.0f, 1.0f, 1.0f, 1.0f}, 5.0f, 20.0f,
     true, 1.0f},
    {"B without transmission", false, true, true, false, Bytes(0xff808080u), kBlack, 5.0f, 20.0f, true, 0.001f},
    {"A takes precedence over B", true, true, true, true, {1.0f, 1.0f, 1.0f, 1.0f}, Bytes(0xff40ff20u), 1.25f,
     1.126f, false, 1.0f},
};

// Ambient and diffuse are black in each row, so that a capture shot shows only the term it is
// meant to record.
TEST_F(MaterialBindingTest, CaptureFlagsBlackenTheSurfaceAndBSetsTheDepthRange)
{
    for (const CaptureCase& c : kCaptureCases)
    {
        SCOPED_TRACE(c.m_pName);
        m_colorSet.UseSpecular = c.m_bUseSpecular;
        m_colorSet.UseTransmission = c.m_bUseTransmission;
        m_inputs.m_bCaptureA = c.m_bA;
        m_inputs.m_bCaptureB = c.m_bB;
        const MaterialBinding b = Decide();
        ExpectVec(kBlack, Register(b, 22), "ambient");
        ExpectVec(kBlack, Register(b, 23), "diffuse");
        ExpectVec(c.m_specular, Register(b, 24), "specular");
        ExpectVec(c.m_transmission, Register(b, 25), "transmission");
        EXPECT_FLOAT_EQ(c.m_fLightScalar, Register(b, 26)[0]);
        EXPECT_FLOAT_EQ(c.m_fShininess, Register(b, 26)[1]);
        EXPECT_EQ(c.m_bDepthRange, b.m_bDepthRange);
        if (c.m_bDepthRange)
        {
            EXPECT_FLOAT_EQ(c.m_fDepthFar, b.m_fDepthFar);
        }
    }
}

// --- colour adjustment -----------------------------------------------------------------------------

struct AdjustmentCase
{
    const char* m_pName;
    bool m_bUse;
    uint32_t m_uiFlags;
    // False means that zeros are written, not that the registers are left alone.
    bool m_bWritten;
};

const AdjustmentCase kAdjustmentCases[] = {
    {"on, textured and lit", true, kTextured | kLit, true},
    {"on under neutral lighting", true, kTextured | kLit | kNeutral, false},
    {"on without texturing", true, kLit, false},
    {"off", false, kTextured | kLit, false},
};

TEST_F(MaterialBindingTest, ColourAdjustmentOnlyWhenTexturedAndNotNeutral)
{
    // Low byte first this is (255, 128, 0), so the expected colour is (1, 128 / 255, 0). The top
    // byte is not used: w carries the amount, 0.3.
    m_material.ColorAdjustment = 0xff0080ffu;
    m_material.ColorAdjustmentAmount = 0.3f;
    m_material.ColorAdjustmentDetail = 0xff00ff00u;
    m_material.ColorAdjustmentAmountDetail = 0.8f;
    for (const AdjustmentCase& c : kAdjustmentCases)
    {
        SCOPED_TRACE(c.m_pName);
        m_material.UseColorAdjustment = c.m_bUse;
        m_inputs.m_uiDrawFlags = c.m_uiFlags;
        const MaterialBinding b = Decide();
        // Unwritten components would read as -7, so this also checks that both registers are
        // reset. Otherwise the adjustment of the material drawn before could stay in effect.
        const Vec4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
        ExpectVec(c.m_bWritten ? Vec4{1.0f, 128.0f / 255.0f, 0.0f, 0.3f} : zero, Register(b, 61), "register 61");
        ExpectVec(c.m_bWritten ? Vec4{0.0f, 1.0f, 0.0f, 0.8f} : zero, Register(b, 62), "register 62");
    }
}

// --- culling ---------------------------------------------------------------------------------------

TEST_F(MaterialBindingTest, CullingFollowsTheColourSetOnEveryPath)
{
    // 1 culls back faces and 2 front faces. The 5 stands for a value outside the known ones and
    // must behave like 0.
    const std::pair<int, int> cases[] = {{0, MaterialBinding::kCullingOff},
                                         {1, MaterialBinding::kCullingBack},
                                         {2, MaterialBinding::kCullingFront},
                                         {5, MaterialBinding::kCullingOff}};
    for (const auto& c : cases)
    {
        m_colorSet.Culling = c.first;
        for (const bool bShaders : {true, false})
        {
            // An unknown material still has a colour set, so its culling must not fall back to a
            // default.
            for (SMaterialAsset* pMaterial : {&m_material, static_cast<SMaterialAsset*>(nullptr)})
            {
                m_inputs.m_bShaders = bShaders;
                m_inputs.m_pMaterial = pMaterial;
                EXPECT_EQ(c.second, Decide().m_nCulling)
                    << "culling " << c.first << (bShaders ? " shaders" : " fixed") << (pMaterial ? "" : " unknown");
            }
        }
    }
}

// --- fixed-function drawing ------------------------------------------------------------------------

TEST_F(MaterialBindingTest, FixedFunctionTakesTheColourSetAndOnlyTheDiffuseTexture)
{
    // All layers are loaded, yet only layer 0 may show up below: fixed-function drawing uses the
    // diffuse texture and gives the other units the colour fallback.
    LoadAll(m_material);
    m_inputs.m_bShaders = false;
    const MaterialBinding b = Decide();
    EXPECT_FALSE(b.m_bShaders);
    // Registers belong to the shader path; here the values go into the fixed-function material
    // instead.
    EXPECT_EQ(0, b.m_nRegisterCount);
    EXPECT_EQ((Units{L0, kColor, kColor, kColor, kColor}), UnitsOf(b));
    ExpectVec(Bytes(m_colorSet.ActualAmbient), b.m_fixed.m_afAmbient, "ambient");
    ExpectVec(Bytes(m_colorSet.Diffuse), b.m_fixed.m_afColor, "colour");
    ExpectVec(Bytes(m_colorSet.Diffuse), b.m_fixed.m_afDiffuse, "diffuse");
    ExpectVec(Bytes(m_colorSet.Specular), b.m_fixed.m_afSpecular, "specular");
    ExpectVec(kBlack, b.m_fixed.m_afEmission, "emission");
    EXPECT_EQ(20.0f, b.m_fixed.m_fShininess);
    // Opaque black without a highlight, where the shader path hands back white.
    ExpectVec(kBlack, b.m_afResult, "result");

    // Neutral lighting whitens the current colour only; texturing off binds
    // the colour fallback on unit 0 too; no specular without UseSpecular.
    m_inputs.m_uiDrawFlags = kLit | kNeutral;
    m_colorSet.UseSpecular = false;
    const MaterialBinding neutral = Decide();
    ExpectVec({1.0f, 1.0f, 1.0f, 1.0f}, neutral.m_fixed.m_afColor, "colour");
    ExpectVec(Bytes(m_colorSet.Diffuse), neutral.m_fixed.m_afDiffuse, "diffuse");
    ExpectVec(kBlack, neutral.m_fixed.m_afSpecular, "specular");
    EXPECT_EQ((Units{kColor, kColor, kColor, kColor, kColor}), UnitsOf(neutral));
}

// --- unknown materials -----------------------------------------------------------------------------

TEST_F(MaterialBindingTest, AnUnknownMaterialWithShadersBindsGreyConstants)
{
    // A null material is what makes it unknown; the id only serves the message.
    m_inputs.m_pMaterial = nullptr;
    m_inputs.m_nMaterialId = 99;
    m_inputs.m_uiDrawFlags = kTextured | kLit | kOutput;
    const MaterialBinding b = Decide();
    // The same fallbacks as for a known material with texturing off, although the texturing flag
    // is set.
    EXPECT_EQ((Units{kColor, kNormal, kDetail, kNormal, kDetail}), UnitsOf(b));
    ExpectVec(kNoTint, Register(b, 35), "register 35");
    ExpectVec({0.5f, 0.5f, 0.5f, 1.0f}, Register(b, 22), "ambient");
    ExpectVec({0.75f, 0.75f, 0.75f, 1.0f}, Register(b, 23), "diffuse");
    ExpectVec({0.1f, 0.1f, 0.1f, 1.0f}, Register(b, 24), "specular");
    ExpectVec({0.3333f, 0.3333f, 0.3333f, 1.0f}, Register(b, 25), "transmission");
    // The colour set of the fixture, with shininess 20 and light scalar 1.25, is not used for
    // these values.
    ExpectVec({1.0f, 13.7f, 1.0f, 0.0f}, Register(b, 26), "register 26");
    ExpectVec({0.0f, 1.0f, 1.0f, -1.0f}, Register(b, 27), "register 27");
    ExpectVec({1.0f, -7.0f, -7.0f, -7.0f}, Register(b, 28), "register 28");
    ExpectVec({1.0f, -7.0f, -7.0f, -7.0f}, Register(b, 40), "register 40");
    // Here y is written as well as z, while a known material writes z alone.
    ExpectVec({-7.0f, 0.0f, 0.0f, -7.0f}, Register(b, 41), "register 41");
    ExpectVec({0.0f, 0.0f, 0.0f, 0.0f}, Register(b, 61), "register 61");
    ExpectVec({0.0f, 0.0f, 0.0f, 0.0f}, Register(b, 62), "register 62");
    EXPECT_EQ("<error>Unknown material/color id [99].\n", b.m_strMessage);

    // Neutral lighting overrides the grey too: ambient and diffuse turn white, and x of register
    // 28 goes to 0 despite the output flag.
    m_inputs.m_uiDrawFlags = kTextured | kNeutral | kLit | kOutput;
    const MaterialBinding neutral = Decide();
    ExpectVec({1.0f, 1.0f, 1.0f, 1.0f}, Register(neutral, 22), "ambient");
    ExpectVec({1.0f, 1.0f, 1.0f, 1.0f}, Register(neutral, 23), "diffuse");
    ExpectVec(kBlack, Register(neutral, 24), "specular");
    // Neutral lighting of an unknown material uses 0.333, whereas the grey constants above and a
    // known material under neutral lighting use 0.3333.
    ExpectVec({0.333f, 0.333f, 0.333f, 1.0f}, Register(neutral, 25), "transmission");
    EXPECT_EQ(0.0f, Register(neutral, 28)[0]);
}

TEST_F(MaterialBindingTest, AnUnknownMaterialWithoutShadersIsGrey)
{
    m_inputs.m_pMaterial = nullptr;
    // Negative ids are reported like positive ones; only 0 stays silent.
    m_inputs.m_nMaterialId = -4;
    m_inputs.m_bShaders = false;
    const MaterialBinding b = Decide();
    // Not the order of the shader path: unit 2 takes the colour fallback and units 3 and 4 the
    // detail and normal ones.
    EXPECT_EQ((Units{kColor, kNormal, kColor, kDetail, kNormal}), UnitsOf(b));
    ExpectVec({0.5f, 0.5f, 0.5f, 1.0f}, b.m_afResult, "result");
    ExpectVec({0.5f, 0.5f, 0.5f, 1.0f}, b.m_fixed.m_afColor, "colour");
    ExpectVec({0.5f, 0.5f, 0.5f, 1.0f}, b.m_fixed.m_afDiffuse, "diffuse");
    ExpectVec({0.25f, 0.25f, 0.25f, 1.0f}, b.m_fixed.m_afAmbient, "ambient");
    ExpectVec({0.1f, 0.1f, 0.1f, 1.0f}, b.m_fixed.m_afSpecular, "specular");
    ExpectVec(kBlack, b.m_fixed.m_afEmission, "emission");
    EXPECT_FLOAT_EQ(13.7f, b.m_fixed.m_fShininess);
    EXPECT_EQ("<error>Unknown material/color id [-4].\n", b.m_strMessage);

    m_inputs.m_bHighlightB = true;
    m_inputs.m_bModelHighlighting = true;
    // The highlight replaces the grey in the diffuse colour itself. For a known material the
    // diffuse turns black and the emission carries the highlight.
    ExpectVec(kCyan, Decide().m_fixed.m_afDiffuse, "highlighted diffuse");
}

// Id 0 stands for no material, so drawing with it is ordinary and must not fill the console on
// either path.
TEST_F(MaterialBindingTest, MaterialIdZeroBindsTheGreyMaterialSilently)
{
    m_inputs.m_pMaterial = nullptr;
    m_inputs.m_nMaterialId = 0;
    for (const bool bShaders : {true, false})
    {
        m_inputs.m_bShaders = bShaders;
        EXPECT_TRUE(Decide().m_strMessage.empty());
    }
}

// FindRegister looks a write up by its register number, so a second write to the same register
// would make the other expectations here ambiguous. The known and the unknown material build their
// lists separately and are both checked.
TEST_F(MaterialBindingTest, EveryRegisterIsWrittenOnce)
{
    for (SMaterialAsset* pMaterial : {&m_material, static_cast<SMaterialAsset*>(nullptr)})
    {
        m_inputs.m_pMaterial = pMaterial;
        const MaterialBinding b = Decide();
        for (int i = 0; i < b.m_nRegisterCount; ++i)
        {
            // Starts after i, so each pair is compared once and no entry with itself.
            for (int k = i + 1; k < b.m_nRegisterCount; ++k)
                EXPECT_NE(b.m_aRegisters[i].m_nRegister, b.m_aRegisters[k].m_nRegister);
        }
        // Strictly less, so at least one entry stays free in the fixed-size array; a new register
        // write that uses up the last one fails here.
        EXPECT_LT(b.m_nRegisterCount, MaterialBinding::kMaxRegisterWrites) << "room left for every write";
    }
}
} // namespace
