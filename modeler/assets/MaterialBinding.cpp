/*
 * Decides how a draw is bound and records the outcome as data: texture units, culling, and either
 * register writes or fixed-function colours. Decide reduces the highlight inputs to two flags and
 * takes one of four paths, by whether shaders are on and whether both the material and the colour
 * set are known. The shader paths first settle all values through a chain of overrides and then
 * queue them with Write, where FindRegister can look them up. The fixed paths fill the
 * fixed-function state instead and queue no registers.
 */
#include "assets/MaterialBinding.h"

#include "assets/SColorSetAsset.h"
#include "assets/SMaterialAsset.h"

#include <cstdio>

namespace
{
const uint32_t kNeutralLighting = 0x1000u;
const uint32_t kTexturing = 0x2000u;
const uint32_t kLit = 0x8000u;
const uint32_t kLightingOutput = 0x40000u;
const int kLightmapPreviewMode = 12;

enum Register
{
    kAmbientRegister = 22,
    kDiffuseRegister = 23,
    kSpecularRegister = 24,
    kTransmissionRegister = 25,
    kLightingRegister = 26,
    kShadowRegister = 27,
    kOutputRegister = 28,
    kHighlightRegister = 35,
    kNormalMapRegister = 40,
    kBlendRegister = 41,
    kColorAdjustmentRegister = 61,
    kDetailAdjustmentRegister = 62
};

// Used by both the shader and the fixed path for an unknown material, so that they agree.
const float kUnknownShininess = 13.7f;

struct Rgba
{
    float v[4];
};

// The lowest byte becomes component 0 and the highest the alpha: 0xff000000 unpacks to opaque
// black.
Rgba Unpack(uint32_t uiColor)
{
    Rgba c;
    for (int i = 0; i < 4; ++i)
        c.v[i] = static_cast<float>((uiColor >> (8 * i)) & 0xFFu) / 255.0f;
    return c;
}

Rgba Make(float r, float g, float b, float a)
{
    return Rgba{{r, g, b, a}};
}

void Copy(const Rgba& c, float afOut[4])
{
    for (int i = 0; i < 4; ++i)
        afOut[i] = c.v[i];
}

// The layer's own texture when it is enabled and loaded, else the fallback.
uint32_t LayerOr(const SMaterialAsset& material, int nLayer, uint32_t uiFallback)
{
    const ZelTexture& texture = material.LayerTexture[nLayer];
    return material.LayerEnabled[nLayer] && texture.IsLoaded() ? texture.GetName() : uiFallback;
}

// Register 35: which highlights show.
Rgba HighlightTint(bool bA, bool bB, bool bVariant)
{
    // The case of both must come first, or the single cases would hide it. The variant matters
    // only for the second highlight alone.
    if (bA && bB)
        return Make(0.6f, 0.45f, 0.6f, 0.5f);
    if (bA)
        return Make(0.3375f, 0.50625f, 0.675f, 0.5f);
    if (bB)
        return bVariant ? Make(0.28125f, 0.421875f, 0.46875f, 0.5f) : Make(0.0f, 0.45f, 0.45f, 0.5f);
    return Make(0.0f, 0.0f, 0.0f, 1.0f);
}

// The fixed-function colour of a highlighted binding; false without one.
bool FixedHighlight(bool bA, bool bB, Rgba& color)
{
    // Yellow for the first, cyan for the second, magenta for both. Without a highlight the colour
    // is left untouched, and both callers rely on that to keep the default they passed in.
    if (bA)
    {
        color = bB ? Make(1.0f, 0.0f, 1.0f, 1.0f) : Make(1.0f, 1.0f, 0.0f, 1.0f);
        return true;
    }
    if (bB)
    {
        color = Make(0.0f, 1.0f, 1.0f, 1.0f);
        return true;
    }
    return false;
}

// Neutral lighting is either asked for or follows from a missing lit flag, so a draw with no flags
// at all is neutral.
bool IsNeutralLighting(uint32_t uiFlags)
{
    return (uiFlags & kNeutralLighting) != 0 || (uiFlags & kLit) == 0;
}

Rgba AmbientOf(const SColorSetAsset& colorSet)
{
    return Unpack(colorSet.LinkedAmbient ? colorSet.Diffuse : colorSet.ActualAmbient);
}
} // namespace

MaterialBinding MaterialBinding::Decide(const Inputs& inputs)
{
    MaterialBinding binding;
    binding.m_bShaders = inputs.m_bShaders;
    // The first highlight needs isolating as well as highlighting to be on; the second needs only
    // highlighting.
    const bool bHighlightA = inputs.m_bHighlightA && inputs.m_bModelHighlighting && inputs.m_bModelIsolating;
    const bool bHighlightB = inputs.m_bHighlightB && inputs.m_bModelHighlighting;
    // Culling depends on the colour set alone, so it is honoured even when the material is
    // missing. Without a colour set the binding keeps its default.
    if (inputs.m_pColorSet != nullptr)
    {
        switch (inputs.m_pColorSet->Culling)
        {
        case 1: binding.m_nCulling = kCullingBack; break;
        case 2: binding.m_nCulling = kCullingFront; break;
        default: binding.m_nCulling = kCullingOff; break;
        }
    }
    // Both pointers are required, because the two material paths dereference them without a
    // further check.
    const bool bKnown = inputs.m_pMaterial != nullptr && inputs.m_pColorSet != nullptr;
    if (bKnown && inputs.m_bShaders)
        binding.DecideShaderMaterial(inputs, bHighlightA, bHighlightB);
    else if (bKnown)
        binding.DecideFixedMaterial(inputs, bHighlightA, bHighlightB);
    else if (inputs.m_bShaders)
        binding.DecideShaderUnknown(inputs, bHighlightA, bHighlightB);
    else
        binding.DecideFixedUnknown(inputs, bHighlightA, bHighlightB);
    // An id of 0 counts as having no material on purpose and gives no message.
    if (!bKnown && inputs.m_nMaterialId != 0)
    {
        // The longest text, with an 11-character number, takes 49 bytes including the terminator.
        char acText[64];
        std::snprintf(acText, sizeof(acText), "<error>Unknown material/color id [%d].\n", inputs.m_nMaterialId);
        binding.m_strMessage = acText;
    }
    return binding;
}

// Returns the first write for the register, or null when the binding does not touch it. The result
// points into the binding and lives only as long as it does.
const MaterialBinding::RegisterWrite* MaterialBinding::FindRegister(int nRegister) const
{
    for (int i = 0; i < m_nRegisterCount; ++i)
    {
        if (m_aRegisters[i].m_nRegister == nRegister)
            return &m_aRegisters[i];
    }
    return nullptr;
}

// Values are stored at their component position and not from index 0: one value for component 2
// lands in m_afValues[2]. The sum of nFirst and nCount must therefore fit that array.
void MaterialBinding::Write(int nRegister, int nFirst, int nCount, const float* pValues)
{
    // A write beyond the capacity is dropped silently. A shader path queues up to 12 writes, so
    // the limit must not be below that, and a newly added register may need it raised.
    if (m_nRegisterCount >= kMaxRegisterWrites)
        return;
    RegisterWrite& write = m_aRegisters[m_nRegisterCount++];
    write.m_nRegister = nRegister;
    write.m_nFirst = nFirst;
    write.m_nCount = nCount;
    for (int i = 0; i < nCount; ++i)
        write.m_afValues[nFirst + i] = pValues[i];
}

void MaterialBinding::DecideShaderMaterial(const Inputs& inputs, bool bHighlightA, bool bHighlightB)
{
    const SMaterialAsset& material = *inputs.m_pMaterial;
    const SColorSetAsset& c = *inputs.m_pColorSet;
    const Fallbacks& f = inputs.m_fallbacks;
    const uint32_t uiFlags = inputs.m_uiDrawFlags;

    if ((uiFlags & kTexturing) != 0 && !inputs.m_bUntextured)
    {
        m_auiUnits[0] = LayerOr(material, SMaterialAsset::kDiffuse, f.m_uiColor);
        m_auiUnits[1] = LayerOr(material, SMaterialAsset::kNormal, f.m_uiNormal);
        // The lightmap preview replaces the detail texture with the grid, or with the plain colour
        // texture when there is no grid.
        if (inputs.m_nRenderMode == kLightmapPreviewMode)
            m_auiUnits[2] = f.m_uiLightmapGrid != 0 ? f.m_uiLightmapGrid : f.m_uiColor;
        else
            m_auiUnits[2] = LayerOr(material, SMaterialAsset::kDetail, f.m_uiDetail);
        m_auiUnits[3] = LayerOr(material, SMaterialAsset::kDetailNormal, f.m_uiNormal);
        // A capture shot takes the mask only from a layer that names a file.
        const bool bMaskFile = !inputs.m_bCaptureB || !material.LayerFile[SMaterialAsset::kSpecular].empty();
        m_auiUnits[4] = bMaskFile ? LayerOr(material, SMaterialAsset::kSpecular, f.m_uiSpecularMask) : f.m_uiSpecularMask;
        // Queued only on the textured path; otherwise FindRegister returns null for this register.
        Write1(kNormalMapRegister, 0, material.InvertGreenChannel ? -1.0f : 1.0f);
    }
    else
    {
        const uint32_t auiPlain[kUnitCount] = {f.m_uiColor, f.m_uiNormal, f.m_uiDetail, f.m_uiNormal, f.m_uiDetail};
        for (int i = 0; i < kUnitCount; ++i)
            m_auiUnits[i] = auiPlain[i];
    }

    Write4(kHighlightRegister, HighlightTint(bHighlightA, bHighlightB, inputs.m_bHighlightVariant).v);

    // From here on the order matters: the colour set's values come first, then its switches, then
    // neutral lighting, then the capture overrides, each replacing what came before.
    Rgba ambient = AmbientOf(c);
    Rgba diffuse = Unpack(c.Diffuse);
    Rgba specular = Unpack(inputs.m_bUntextured ? 0xff000000u : c.Specular);
    Rgba transmission = Unpack(c.Transmission);
    if (!c.UseSpecular)
        specular = Make(0.0f, 0.0f, 0.0f, 1.0f);
    if (!c.UseTransmission)
        transmission = Make(0.333f, 0.333f, 0.333f, 1.0f);
    float fLightScalar = c.LightScalar;
    float fShininess = c.Shininess;
    // A contrast of 0.25 gives 0.75. Neutral lighting sets 1, the same as no contrast.
    float fContrastTerm = 1.0f - c.Contrast;
    // Only culling mode 1 gives the negative sign; front culling and no culling both give 1.
    const float fCullingSign = c.Culling == 1 ? -1.0f : 1.0f;
    float fOutput = (uiFlags & kLightingOutput) != 0 ? 1.0f : 0.0f;

    // Shininess is not reset here, so the colour set's value is still written for a neutral draw.
    if (IsNeutralLighting(uiFlags))
    {
        ambient = diffuse = Make(1.0f, 1.0f, 1.0f, 1.0f);
        specular = Make(0.0f, 0.0f, 0.0f, 1.0f);
        transmission = Make(0.3333f, 0.3333f, 0.3333f, 1.0f);
        fLightScalar = 1.0f;
        fContrastTerm = 1.0f;
        fOutput = 0.0f;
    }

    // The captures come last so that they also override neutral lighting, and the first takes
    // precedence when both are set. Without UseSpecular the specular colour is already black, so
    // this capture then shows no highlight either.
    if (inputs.m_bCaptureA)
    {
        ambient = diffuse = Make(0.0f, 0.0f, 0.0f, 1.0f);
        if (c.UseSpecular)
        {
            fShininess = 1.126f;
            specular = Make(1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    else if (inputs.m_bCaptureB)
    {
        // Materials with transmission come out white with a far depth of 1, the others black with
        // a far depth of 0.001. The specular colour is left as the steps above set it.
        fLightScalar = 5.0f;
        ambient = diffuse = Make(0.0f, 0.0f, 0.0f, 1.0f);
        m_bDepthRange = true;
        if (c.UseTransmission)
        {
            transmission = Make(1.0f, 1.0f, 1.0f, 1.0f);
            m_fDepthFar = 1.0f;
        }
        else
        {
            transmission = Make(0.0f, 0.0f, 0.0f, 1.0f);
            m_fDepthFar = 0.001f;
        }
    }

    // Queued only once every override has been applied: FindRegister returns the first match, so
    // an early write would hide a later correction.
    Write4(kAmbientRegister, ambient.v);
    Write4(kDiffuseRegister, diffuse.v);
    Write4(kSpecularRegister, specular.v);
    Write4(kTransmissionRegister, transmission.v);
    const float afLighting[4] = {fLightScalar, fShininess, fContrastTerm, c.TransmissionViewDependence};
    Write4(kLightingRegister, afLighting);
    const float afShadow[4] = {c.TransmissionShadowLightness, 1.0f, c.DiffuseAlphaScalar, fCullingSign};
    Write4(kShadowRegister, afShadow);
    Write1(kOutputRegister, 0, fOutput);
    // Sets component 2 alone; this path records nothing for the other components of the register.
    Write1(kBlendRegister, 2, material.BlendBranchIntersections ? material.BlendWeight : 0.0f);

    // Tests the neutral flag itself and not IsNeutralLighting, so a draw that merely lacks the lit
    // flag still gets its adjustment.
    const bool bAdjust = material.UseColorAdjustment && (uiFlags & kTexturing) != 0 &&
                         (uiFlags & kNeutralLighting) == 0;
    if (bAdjust)
    {
        Rgba adjust = Unpack(material.ColorAdjustment);
        // The amount takes the place of the packed colour's alpha, which is ignored.
        adjust.v[3] = material.ColorAdjustmentAmount;
        Rgba detail = Unpack(material.ColorAdjustmentDetail);
        detail.v[3] = material.ColorAdjustmentAmountDetail;
        Write4(kColorAdjustmentRegister, adjust.v);
        Write4(kDetailAdjustmentRegister, detail.v);
    }
    else
    {
        // Zeros are written explicitly so that values of an earlier binding cannot remain in these
        // registers.
        const float afNone[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        Write4(kColorAdjustmentRegister, afNone);
        Write4(kDetailAdjustmentRegister, afNone);
    }
}

// Either asset may be null here, so only the fallbacks, flags and highlights are read.
void MaterialBinding::DecideShaderUnknown(const Inputs& inputs, bool bHighlightA, bool bHighlightB)
{
    const Fallbacks& f = inputs.m_fallbacks;
    const uint32_t auiPlain[kUnitCount] = {f.m_uiColor, f.m_uiNormal, f.m_uiDetail, f.m_uiNormal, f.m_uiDetail};
    for (int i = 0; i < kUnitCount; ++i)
        m_auiUnits[i] = auiPlain[i];
    Write4(kHighlightRegister, HighlightTint(bHighlightA, bHighlightB, inputs.m_bHighlightVariant).v);

    Rgba ambient = Make(0.5f, 0.5f, 0.5f, 1.0f);
    Rgba diffuse = Make(0.75f, 0.75f, 0.75f, 1.0f);
    Rgba specular = Make(0.1f, 0.1f, 0.1f, 1.0f);
    Rgba transmission = Make(0.3333f, 0.3333f, 0.3333f, 1.0f);
    float fOutput = (inputs.m_uiDrawFlags & kLightingOutput) != 0 ? 1.0f : 0.0f;
    // The same neutral rule as for a known material, applied to the stand-alone greys.
    if (IsNeutralLighting(inputs.m_uiDrawFlags))
    {
        ambient = diffuse = Make(1.0f, 1.0f, 1.0f, 1.0f);
        specular = Make(0.0f, 0.0f, 0.0f, 1.0f);
        transmission = Make(0.333f, 0.333f, 0.333f, 1.0f);
        fOutput = 0.0f;
    }
    Write4(kAmbientRegister, ambient.v);
    Write4(kDiffuseRegister, diffuse.v);
    Write4(kSpecularRegister, specular.v);
    Write4(kTransmissionRegister, transmission.v);
    const float afLighting[4] = {1.0f, kUnknownShininess, 1.0f, 0.0f};
    Write4(kLightingRegister, afLighting);
    // The last value is the culling sign, fixed here at what a colour set with culling mode 1
    // would give.
    const float afShadow[4] = {0.0f, 1.0f, 1.0f, -1.0f};
    Write4(kShadowRegister, afShadow);
    Write1(kOutputRegister, 0, fOutput);
    Write1(kNormalMapRegister, 0, 1.0f);
    const float afNoBlend[2] = {0.0f, 0.0f};
    Write(kBlendRegister, 1, 2, afNoBlend);
    const float afNone[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Write4(kColorAdjustmentRegister, afNone);
    Write4(kDetailAdjustmentRegister, afNone);
}

// A highlight replaces the lit colours completely: ambient, diffuse and specular go black and the
// tint goes into emission, so it shows evenly whatever the lights do.
void MaterialBinding::DecideFixedMaterial(const Inputs& inputs, bool bHighlightA, bool bHighlightB)
{
    const SMaterialAsset& material = *inputs.m_pMaterial;
    const SColorSetAsset& c = *inputs.m_pColorSet;
    const Fallbacks& f = inputs.m_fallbacks;
    const Rgba black = Make(0.0f, 0.0f, 0.0f, 1.0f);
    Rgba result = black;
    if (FixedHighlight(bHighlightA, bHighlightB, result))
    {
        Copy(result, m_fixed.m_afColor);
        Copy(black, m_fixed.m_afAmbient);
        Copy(black, m_fixed.m_afDiffuse);
        Copy(black, m_fixed.m_afSpecular);
        Copy(result, m_fixed.m_afEmission);
    }
    else
    {
        Copy(AmbientOf(c), m_fixed.m_afAmbient);
        const Rgba diffuse = Unpack(c.Diffuse);
        Copy(diffuse, m_fixed.m_afColor);
        Copy(diffuse, m_fixed.m_afDiffuse);
        Copy(c.UseSpecular ? Unpack(c.Specular) : black, m_fixed.m_afSpecular);
        // Must follow the diffuse copy above, which it overrides. Only the current colour turns
        // white; the material's diffuse and ambient stay.
        if ((inputs.m_uiDrawFlags & kNeutralLighting) != 0)
            Copy(Make(1.0f, 1.0f, 1.0f, 1.0f), m_fixed.m_afColor);
        Copy(black, m_fixed.m_afEmission);
    }
    // Holds the highlight tint, or black when there is none.
    Copy(result, m_afResult);
    m_fixed.m_fShininess = c.Shininess;
    const bool bDiffuse = material.LayerTexture[SMaterialAsset::kDiffuse].IsLoaded() && (inputs.m_uiDrawFlags & kTexturing) != 0;
    // Every unit gets the plain colour texture first, so that only unit 0 can carry a texture of
    // the material.
    for (uint32_t& uiUnit : m_auiUnits)
        uiUnit = f.m_uiColor;
    if (bDiffuse)
        m_auiUnits[0] = material.LayerTexture[SMaterialAsset::kDiffuse].GetName();
}

void MaterialBinding::DecideFixedUnknown(const Inputs& inputs, bool bHighlightA, bool bHighlightB)
{
    const Fallbacks& f = inputs.m_fallbacks;
    Rgba result = Make(0.5f, 0.5f, 0.5f, 1.0f);
    // The return value is not needed: without a highlight the result simply stays grey. With one,
    // the tint replaces colour and diffuse, while ambient, specular and emission keep their fixed
    // values.
    FixedHighlight(bHighlightA, bHighlightB, result);
    Copy(result, m_afResult);
    Copy(result, m_fixed.m_afColor);
    Copy(result, m_fixed.m_afDiffuse);
    Copy(Make(0.25f, 0.25f, 0.25f, 1.0f), m_fixed.m_afAmbient);
    Copy(Make(0.1f, 0.1f, 0.1f, 1.0f), m_fixed.m_afSpecular);
    Copy(Make(0.0f, 0.0f, 0.0f, 1.0f), m_fixed.m_afEmission);
    m_fixed.m_fShininess = kUnknownShininess;
    const uint32_t auiPlain[kUnitCount] = {f.m_uiColor, f.m_uiNormal, f.m_uiColor, f.m_uiDetail, f.m_uiNormal};
    for (int i = 0; i < kUnitCount; ++i)
        m_auiUnits[i] = auiPlain[i];
}
