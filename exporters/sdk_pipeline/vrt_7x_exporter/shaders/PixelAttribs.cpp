/*
 * Decides which values a 3D shader passes from its vertex to its pixel stage and assigns them to
 * float4 slots. Build first has SelectProperties mark the needed entries of m_asProperties, then
 * Pack gives these entries their places and fills m_asSlots to match. Pack works only from the
 * marked entries, so it must run again after each new selection. Readers then walk the entries
 * with FirstProperty and NextProperty, or look at the slots.
 */
#include "shaders/PixelAttribs.h"

#include "Core/CoreAssert.h"

namespace Verdaxion
{

namespace
{

void Add(CPixelPropertySet& cSet, PixelProperty eProperty)
{
    cSet.set(size_t(eProperty));
}

// Lighting model 3: deferred, the only one that does not light in the shader.
const int c_nDeferredLighting = 3;

} // namespace

// Collects the properties in a bitset, so branches may add the same one twice without harm. Passes
// other than the main one get the two properties added first and possibly BillboardTo3dFade.
CPixelPropertySet SelectPixelProperties(const SRenderState& s)
{
    CPixelPropertySet cSet;
    Add(cSet, PixelProperty::Projection);
    Add(cSet, PixelProperty::DiffuseTexCoords);

    const int nModel = s.m_nLightingModel;
    if (s.m_nRenderPass == RENDER_PASS_MAIN)
    {
        const bool bDetail = s.m_nDetailLayerMode != 0;
        if (bDetail)
            Add(cSet, PixelProperty::DetailTexCoords);

        if (nModel == c_nDeferredLighting)
        {
            Add(cSet, PixelProperty::Normal);
            Add(cSet, PixelProperty::Tangent);
        }
        else
        {
            // Model 1 lights per pixel, model 0 per vertex, and model 2 does both. Model 2
            // therefore gets the light direction here and its per-vertex colour further down.
            const bool bPerPixel = nModel == 1 || nModel == 2;
            const bool bPerVertex = nModel == 0 || nModel == 2;
            Add(cSet, bPerPixel ? PixelProperty::LightDirInTangentSpace : PixelProperty::PerVertexLightingColor);
            if (s.m_nSpecularMode != 0)
            {
                if (bPerPixel)
                    Add(cSet, PixelProperty::SpecularHalfVector);
                if (bPerVertex)
                    Add(cSet, PixelProperty::PerVertexSpecularDot);
            }
            // Model 1 has no per-vertex part, so it goes without this property.
            if (s.m_nAmbientContrastMode != 0 && nModel != 1)
                Add(cSet, PixelProperty::PerVertexAmbientContrast);
            if (s.m_nTransmissionMode != 0)
                Add(cSet, PixelProperty::TransmissionFactor);
            if (nModel == 2)
                Add(cSet, PixelProperty::PerVertexLightingColor);
            if (s.m_nFogCurve != 0)
            {
                // The scalar goes with any fog curve; the colour is passed along only for colour
                // type 1.
                Add(cSet, PixelProperty::FogScalar);
                if (s.m_nFogColorType == 1)
                    Add(cSet, PixelProperty::FogColor);
            }
        }

        if (s.m_bAmbientOcclusion && (nModel == 1 || nModel == 2 || nModel == c_nDeferredLighting))
            Add(cSet, PixelProperty::AmbientOcclusion);
        if (s.m_nHueVariationMode != 0)
            Add(cSet, PixelProperty::HueVariation);
        if (s.m_nAmbientImageLightingMode != 0)
            Add(cSet, PixelProperty::Normal);
        // The value 2 in any of these modes, or lighting model 2, also needs the fade value. Hue
        // variation mode 1 adds HueVariation alone, mode 2 adds HueVariation and
        // RenderEffectsFade.
        if (nModel == 2 || s.m_nAmbientContrastMode == 2 || s.m_nDetailLayerMode == 2 || s.m_nSpecularMode == 2 ||
            s.m_nTransmissionMode == 2 || s.m_nBranchSeamSmoothingMode == 2 || s.m_nHueVariationMode == 2 ||
            s.m_nAmbientImageLightingMode == 2)
            Add(cSet, PixelProperty::RenderEffectsFade);
        if (s.m_nBranchSeamSmoothingMode != 0)
        {
            Add(cSet, PixelProperty::BranchSeamDiffuse);
            if (bDetail)
                Add(cSet, PixelProperty::BranchSeamDetail);
        }
    }

    // Stands outside the main-pass block because other passes need the fade too; only the
    // shadow-cast pass goes without it.
    if (s.m_nRenderPass != RENDER_PASS_SHADOW_CAST &&
        ((s.m_nShaderSharingMode >= 4 && s.m_nShaderSharingMode <= 6) || s.m_bFadeToBillboard || s.m_bUsedAsGrass))
        Add(cSet, PixelProperty::BillboardTo3dFade);
    return cSet;
}

CPixelAttribs::CPixelAttribs(void) :
    m_nNumPixelParameters(0)
{
}

bool CPixelAttribs::Build(const SRenderState& sState, const SVrt70ExporterConfig& sConfig, int nPass)
{
    SelectProperties(sState, sConfig, nPass);
    Pack( );
    return true;
}

// Rewrites the whole property table but assigns no slots. nPass governs the unified set and the
// shadow properties, while the ordinary set follows the render pass stored in sState.
void CPixelAttribs::SelectProperties(const SRenderState& sState, const SVrt70ExporterConfig& sConfig, int nPass)
{
    CPixelPropertySet cSet;
    // Merge mode 5 unifies only the main pass; in other passes it uses the ordinary selection.
    if (sConfig.m_nMergeMaterials == 5 && nPass == RENDER_PASS_MAIN)
    {
        // Unified shaders: one shader per geometry kind reads the effects
        // from uniforms, so it carries everything any state of the kind may use.
        for (PixelProperty eProperty : { PixelProperty::Projection, PixelProperty::DiffuseTexCoords, PixelProperty::Normal,
                                         PixelProperty::BillboardTo3dFade, PixelProperty::RenderEffectsFade,
                                         PixelProperty::AmbientOcclusion, PixelProperty::HueVariation })
            Add(cSet, eProperty);
        if (sState.m_nLightingModel == c_nDeferredLighting)
            Add(cSet, PixelProperty::Tangent);
        else
            for (PixelProperty eProperty : { PixelProperty::FogScalar, PixelProperty::FogColor, PixelProperty::PerVertexLightingColor,
                                             PixelProperty::LightDirInTangentSpace, PixelProperty::SpecularHalfVector,
                                             PixelProperty::PerVertexSpecularDot, PixelProperty::PerVertexAmbientContrast,
                                             PixelProperty::TransmissionFactor })
                Add(cSet, eProperty);
        if (sState.m_bBranchesPresent)
        {
            Add(cSet, PixelProperty::DetailTexCoords);
            Add(cSet, PixelProperty::BranchSeamDiffuse);
            Add(cSet, PixelProperty::BranchSeamDetail);
        }
    }
    else
        cSet = SelectPixelProperties(sState);

    // Shadow properties depend on the configuration as well as the state, so they are added here
    // for unified and ordinary shaders alike.
    if (nPass == RENDER_PASS_MAIN && sConfig.m_eShadowMaps > 0 && sState.m_bReceivesShadows)
    {
        Add(cSet, PixelProperty::ShadowDepth);
        // There are four projection properties, numbered 20 to 23. Without the cap, a fifth map
        // would set bit 24, which is HueVariation.
        const int nMaps = sConfig.m_eShadowMaps < 4 ? sConfig.m_eShadowMaps : 4;
        for (int i = 0; i < nMaps; ++i)
            cSet.set(size_t(PixelProperty::ShadowMapProjection0) + i);
    }

    for (int i = 0; i < PIXEL_PROPERTY_COUNT; ++i)
    {
        // Reset first, so that an entry chosen by an earlier build does not stay present.
        m_asProperties[i] = SPixelProperty( );
        if (cSet.test(i))
        {
            m_asProperties[i].m_nProperty = i;
            m_asProperties[i].m_nNumComponents = GetPixelPropertyComponents(i);
        }
    }
}

// Returns the lowest slot that can still take nNeeded components. Asking for 4 finds only an empty
// slot; asking for 1 accepts a slot with up to three in use.
int CPixelAttribs::FirstSlotWithRoom(int nNeeded) const
{
    for (int i = 0; i < c_nMaxNumParameters; ++i)
        if (m_asSlots[i].m_nComponentsInUse + nNeeded <= 4)
            return i;
    CoreAssertFatal("a free interpolant slot", __FILE__, __LINE__);
}

// Places wide properties first and single components second, so that the singles can fill gaps.
// With Projection (4), FogScalar (1), FogColor (3), DiffuseTexCoords (2) and
// LightDirInTangentSpace (3), the wide ones take slots 0 to 3 in property order. FogScalar then
// fits behind FogColor as component 3 of slot 1, so 13 components need four slots. Projection is
// the first property and is selected in every case, which puts it in slot 0, the one with the
// position semantic.
void CPixelAttribs::Pack(void)
{
    for (SInterpolantSlot& sSlot : m_asSlots)
        sSlot = SInterpolantSlot( );
    for (SPixelProperty& sEntry : m_asProperties)
        for (int k = 0; k < 4; ++k)
            sEntry.m_anSlots[k] = sEntry.m_anSlotComponents[k] = -1;

    for (SPixelProperty& sEntry : m_asProperties)
    {
        if (!sEntry.IsPresent( ) || sEntry.m_nNumComponents < 2)
            continue;
        // Asks for four components even for a narrower property, so it starts at component 0 of a
        // slot of its own.
        const int nSlot = FirstSlotWithRoom(4);
        SInterpolantSlot& sSlot = m_asSlots[nSlot];
        // Records the real width, not 4, so the second pass can see the room that is left.
        sSlot.m_nComponentsInUse = sEntry.m_nNumComponents;
        sSlot.m_strName = InterpolantName(nSlot);
        sSlot.m_strSemantic = InterpolantSemantic(nSlot);
        for (int k = 0; k < sEntry.m_nNumComponents; ++k)
        {
            sEntry.m_anSlots[k] = nSlot;
            sEntry.m_anSlotComponents[k] = k;
        }
    }
    for (SPixelProperty& sEntry : m_asProperties)
    {
        if (!sEntry.IsPresent( ) || sEntry.m_nNumComponents != 1)
            continue;
        const int nSlot = FirstSlotWithRoom(1);
        SInterpolantSlot& sSlot = m_asSlots[nSlot];
        ++sSlot.m_nComponentsInUse;
        // Needed when the single component opens a new slot; in a shared slot this writes the same
        // name again.
        sSlot.m_strName = InterpolantName(nSlot);
        sSlot.m_strSemantic = InterpolantSemantic(nSlot);
        sEntry.m_anSlots[0] = nSlot;
        sEntry.m_anSlotComponents[0] = sSlot.m_nComponentsInUse - 1;
    }

    // Slots are taken from the lowest index up without gaps, so this count is also the index of
    // the first unused slot.
    m_nNumPixelParameters = 0;
    for (const SInterpolantSlot& sSlot : m_asSlots)
        if (sSlot.m_nComponentsInUse > 0)
            ++m_nNumPixelParameters;
}

// nIndex may equal PIXEL_PROPERTY_COUNT; the loop is then skipped and null ends the walk.
const SPixelProperty* CPixelAttribs::FirstPresentFrom(int nIndex) const
{
    for (int i = nIndex; i < PIXEL_PROPERTY_COUNT; ++i)
        if (m_asProperties[i].IsPresent( ))
            return &m_asProperties[i];
    return nullptr;
}

const SPixelProperty* CPixelAttribs::FirstProperty(void) const
{
    return FirstPresentFrom(0);
}

// The entry's position comes from pointer arithmetic on m_asProperties, so a copy of an entry or
// one from another object fails the check.
const SPixelProperty* CPixelAttribs::NextProperty(const SPixelProperty* pEntry) const
{
    const bool bOwnEntry = pEntry >= m_asProperties && pEntry < m_asProperties + PIXEL_PROPERTY_COUNT;
    CORE_ASSERT_FATAL(bOwnEntry, "pEntry - m_asProperties < PIXEL_PROPERTY_COUNT");
    return FirstPresentFrom(int(pEntry - m_asProperties) + 1);
}

// Any index in range is accepted, also one past NumSlots, which gives a slot with no components in
// use.
const SInterpolantSlot& CPixelAttribs::GetSlot(int nIndex) const
{
    CORE_ASSERT_FATAL(nIndex >= 0 && nIndex < c_nMaxNumParameters, "nIndex < c_nMaxNumParameters");
    return m_asSlots[nIndex];
}

} // namespace Verdaxion
