/*
 * Turns the fields of a render state into short shader file names, so that states which agree in
 * the fields a stage depends on share one file. A name has a body and a render pass suffix. The
 * body is the geometry kind in unified mode, a fixed word for billboards, and otherwise field
 * values packed into one number and written in base 36. Vertex names can also depend on wind,
 * pixel names do not. The results depend on the arguments alone, so calls need no order, but a
 * changed weight or suffix renames shader files.
 */
#include "shaders/ShaderNaming.h"

#include "convert/WindOption.h"

namespace Verdaxion
{

namespace
{

bool IsUnifiedMode(const SRenderState& sState)
{
    return sState.m_nShaderSharingMode >= 4 && sState.m_nShaderSharingMode <= 6;
}

// Field values are taken as they are; unsigned arithmetic keeps odd values of
// a loaded state from overflowing.
uint32_t Term(int32_t nValue, uint32_t uiWeight)
{
    return uint32_t(nValue) * uiWeight;
}

// A nonzero flag counts once whatever its value, so a flag stored as 255 cannot spill into the
// higher digits of the code.
uint32_t Term(unsigned char bFlag, uint32_t uiWeight)
{
    return bFlag ? uiWeight : 0u;
}

// Packs the fields as digits of a mixed-radix number: each weight is the one before times the
// number of values that field may take, so 4 lighting models and 3 contrast modes put the third
// field at 12. Codes stay distinct only while fields keep to these ranges; a field that gains a
// value needs all later weights raised. In range, the sum stays below 59719680. Lighting 1,
// contrast 2 and received shadows give 1 + 8 + 933120 = 933129, "k009" in base 36.
uint32_t VertexStateCode(const SRenderState& s)
{
    return Term(s.m_nLightingModel, 1) + Term(s.m_nAmbientContrastMode, 4) +
        Term(s.m_bDiffuseAlphaMaskIsOpaque, 12) + Term(s.m_nDetailLayerMode, 24) +
        Term(s.m_nSpecularMode, 72) + Term(s.m_nTransmissionMode, 216) +
        Term(s.m_nBranchSeamSmoothingMode != 0, 648) + Term(s.m_nLodMethod, 1296) +
        Term(s.m_bFadeToBillboard, 2592) + Term(s.m_bUsedAsGrass, 5184) +
        Term(s.m_nAmbientImageLightingMode, 10368) + Term(s.m_nHueVariationMode, 31104) +
        Term(s.m_nFogCurve, 93312) + Term(s.m_nFogColorType, 466560) +
        Term(s.m_bReceivesShadows, 933120) + Term(s.m_bBranchesPresent, 1866240) +
        Term(s.m_bFrondsPresent, 3732480) + Term(s.m_bLeavesPresent, 7464960) +
        Term(s.m_bFacingLeavesPresent, 14929920) + Term(s.m_bRigidMeshesPresent, 29859840);
}

// Leaves out the LOD method and the geometry flags, so states that differ only in those share a
// pixel shader. The weights after the seam smoothing term therefore differ from the vertex ones:
// lighting 1, contrast 2 and received shadows give 1 + 8 + 466560 = 466569, "a009" in base 36.
uint32_t PixelStateCode(const SRenderState& s)
{
    return Term(s.m_nLightingModel, 1) + Term(s.m_nAmbientContrastMode, 4) +
        Term(s.m_bDiffuseAlphaMaskIsOpaque, 12) + Term(s.m_nDetailLayerMode, 24) +
        Term(s.m_nSpecularMode, 72) + Term(s.m_nTransmissionMode, 216) +
        Term(s.m_nBranchSeamSmoothingMode != 0, 648) + Term(s.m_bFadeToBillboard, 1296) +
        Term(s.m_bUsedAsGrass, 2592) + Term(s.m_nAmbientImageLightingMode, 5184) +
        Term(s.m_nHueVariationMode, 15552) + Term(s.m_nFogCurve, 46656) +
        Term(s.m_nFogColorType, 233280) + Term(s.m_bReceivesShadows, 466560);
}

void AppendPassSuffix(CShaderName& strName, const SRenderState& sState, int nNumShadowMaps)
{
    switch (sState.m_nRenderPass)
    {
    case RENDER_PASS_MAIN:
        // This branch ends before the shadow-map count is looked at, so the count never splits
        // lighting model 3 into several names.
        if (sState.m_nLightingModel == 3)
        {
            strName += "_deferred";
            break;
        }
        // With 3 shadow maps a state that receives shadows ends in "_s3_forward"; one that
        // receives none ends in "_forward" for every map count.
        if (!sState.m_bBillboardRenderState && nNumShadowMaps > 0 && sState.m_bReceivesShadows)
        {
            CShaderName strShadows;
            strShadows.Format("_s%d", nNumShadowMaps);
            strName += strShadows;
        }
        strName += "_forward";
        break;
    case RENDER_PASS_DEPTH_PREPASS:
        strName += "_zpass";
        break;
    case RENDER_PASS_SHADOW_CAST:
        strName += "_shadow";
        break;
    default:
        break;
    }
}

// Adds the weight of every option in [nFirst, nLast] that is set; the weight
// doubles for every option looked at.
void AddOptionBits(const SWind& sWind, int nFirst, int nLast, uint32_t& uiBits, uint32_t& uiWeight)
{
    for (int i = nFirst; i <= nLast; ++i)
    {
        if (sWind.m_abOptions[i])
            uiBits += uiWeight;
        uiWeight *= 2;
    }
}

} // namespace

const char* GetGeometryKindName(const SRenderState& sState)
{
    if (sState.m_bBillboardRenderState)
        return "billboard";
    if (sState.m_bUsedAsGrass)
        return "grass";
    if (sState.m_bBranchesPresent)
        return "branches";
    if (sState.m_bFrondsPresent)
        return "fronds_and_caps";
    if (sState.m_bLeavesPresent)
        return "leaves";
    if (sState.m_bFacingLeavesPresent)
        return "facing_leaves";
    return "rigid_meshes";
}

CShaderName ToBase36(uint32_t uiValue)
{
    static const char c_szDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // The largest 32-bit value takes seven digits in base 36, which leaves the eighth place for
    // the terminator.
    char szReversed[8];
    int nLength = 0;
    do
    {
        szReversed[nLength++] = c_szDigits[uiValue % 36];
        uiValue /= 36;
    } while (uiValue != 0);

    char szText[8];
    for (int i = 0; i < nLength; ++i)
        szText[i] = szReversed[nLength - 1 - i];
    szText[nLength] = '\0';
    return CShaderName(szText);
}

bool UsesBranchWind(const SRenderState& sState)
{
    switch (sState.m_nWindLodMode)
    {
    case 2: case 3: case 5: case 6: case 7: case 8: case 9:
        return true;
    default:
        return false;
    }
}

// Each mode here is also one of UsesBranchWind, so in the wind code leaf and frond bits always
// come after the branch bits.
bool UsesFullWind(const SRenderState& sState)
{
    switch (sState.m_nWindLodMode)
    {
    case 3: case 6: case 8: case 9:
        return true;
    default:
        return false;
    }
}

// The weight moves on for unset options too, so an option keeps its place within its group. Which
// groups take part depends on the wind LOD and the geometry flags; the LOD leads this code and the
// flags are part of VertexStateCode, so equal bits from different groups still give different
// names. At wind LOD 1 with both global options and branch level 1 set, the bits are 1 + 2 + 4 = 7
// and the code is "17".
CShaderName GetWindShaderCode(const SRenderState& sState, const SWind& sWind)
{
    if (sState.m_nWindLodMode == 0)
        return CShaderName( );

    uint32_t uiBits = (sWind.m_abOptions[GLOBAL_WIND] ? 1u : 0u) + (sWind.m_abOptions[GLOBAL_PRESERVE_SHAPE] ? 2u : 0u);
    uint32_t uiWeight = 4;
    if (UsesBranchWind(sState))
        AddOptionBits(sWind, BRANCH_SIMPLE_1, BRANCH_OSC_COMPLEX_2, uiBits, uiWeight);
    if (UsesFullWind(sState) && (sState.m_bLeavesPresent || sState.m_bFacingLeavesPresent))
        AddOptionBits(sWind, LEAF_RIPPLE_VERTEX_NORMAL_1, LEAF_OCCLUSION_2, uiBits, uiWeight);
    if (UsesFullWind(sState) && sState.m_bFrondsPresent)
        AddOptionBits(sWind, FROND_RIPPLE_ONE_SIDED, FROND_RIPPLE_ADJUST_LIGHTING, uiBits, uiWeight);
    if (sState.m_bBranchWindLevel1)
        uiBits += uiWeight;
    if (sState.m_bBranchWindLevel2)
        uiBits += 2 * uiWeight;

    CShaderName strCode;
    strCode.Format("%d%s", sState.m_nWindLodMode, ToBase36(uiBits).c_str( ));
    return strCode;
}

CShaderName GetVertexShaderName(const SRenderState& sState, const SWind& sWind, int nNumShadowMaps)
{
    CShaderName strName;
    if (IsUnifiedMode(sState))
        strName = GetGeometryKindName(sState);
    else if (sState.m_bBillboardRenderState)
    {
        strName = "billboard";
        if (sState.m_bHorizontalBillboard)
            strName += "_horz";
        if (sState.m_nWindLodMode != 0)
            strName += "_wind";
    }
    else
    {
        strName = "s";
        strName += ToBase36(VertexStateCode(sState));
        strName += "_w";
        strName += GetWindShaderCode(sState, sWind);
    }
    AppendPassSuffix(strName, sState, nNumShadowMaps);
    return strName;
}

// Takes no wind record and ignores the horizontal flag, so billboards that differ only in those
// have separate vertex names but one pixel name.
CShaderName GetPixelShaderName(const SRenderState& sState, int nNumShadowMaps)
{
    CShaderName strName;
    if (IsUnifiedMode(sState))
        strName = GetGeometryKindName(sState);
    else if (sState.m_bBillboardRenderState)
        strName = "billboard";
    else
    {
        strName = "s";
        strName += ToBase36(PixelStateCode(sState));
    }
    AppendPassSuffix(strName, sState, nNumShadowMaps);
    return strName;
}

} // namespace Verdaxion
