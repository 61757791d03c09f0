/*
 * Turns the numeric fields of a render state and its vertex declaration into readable console
 * text. Small lookup functions map stored numbers to names, and the two print functions place
 * those names in fixed line formats. The declaration is first built as a string by
 * FormatVertexDeclaration, which can also be used without printing. Nothing here changes the state
 * or the declaration.
 */
#include "materials/RenderStateReports.h"

#include "run/ExporterConsole.h"

namespace Verdaxion
{

namespace
{

const char* const c_pUnknown = "unknown";
const char* const c_pEmptyTexture = "-(empty)-";

// Texture slots of a render state, as the report names them.
enum ETextureSlot
{
    // These numbers are passed to GetTexture, so they must follow the order in which the render
    // state stores its maps.
    TEXTURE_DIFFUSE = 0,
    TEXTURE_NORMAL = 1,
    TEXTURE_DETAIL = 2,
    TEXTURE_DETAIL_NORMAL = 3,
    TEXTURE_SPECULAR_MASK = 4
};

// N is deduced from the table, so the range check follows when a name is added or removed.
// Negative values and those from N upward give "unknown" instead of reading outside the array.
template <int N>
const char* NameOf(const char* const (&apNames)[N], int nValue)
{
    return nValue >= 0 && nValue < N ? apNames[nValue] : c_pUnknown;
}

const char* EffectStateName(int nValue)
{
    // The position in the table is the stored value: 2 prints as "off -> on", 3 as "unknown". The
    // other tables work the same way, so their order must match the stored numbers.
    static const char* const c_apNames[] = { "off", "on", "off -> on" };
    return NameOf(c_apNames, nValue);
}

const char* LightingModeName(int nValue)
{
    static const char* const c_apNames[] = { "per-vertex", "per-pixel", "per-vertex -> per-pixel", "deferred" };
    return NameOf(c_apNames, nValue);
}

const char* FaceCullingName(int nValue)
{
    static const char* const c_apNames[] = { "none", "cull back-facing triangles", "cull front-facing triangles" };
    return NameOf(c_apNames, nValue);
}

const char* FogModeName(int nValue)
{
    static const char* const c_apNames[] = { "disabled", "linear", "exp", "exp2", "user-defined" };
    return NameOf(c_apNames, nValue);
}

const char* WindLodName(int nValue)
{
    // Values 0 to 3 name a single level and 4 to 9 a transition between two: 6 prints as "disabled
    // -> full", 10 as "unknown".
    static const char* const c_apNames[] =
    {
        "disabled", "global", "branch", "full", "disabled -> global", "disabled -> branch", "disabled -> full",
        "global -> branch", "global -> full", "branch -> full"
    };
    return NameOf(c_apNames, nValue);
}

const char* FormatName(int nValue)
{
    static const char* const c_apNames[] = { "32-bit floats", "16-bit floats", "byte" };
    return NameOf(c_apNames, nValue);
}

const char* ComponentName(int nValue)
{
    static const char* const c_apNames[] = { "x", "y", "z", "w" };
    return NameOf(c_apNames, nValue);
}

const char* YesNo(bool bValue)
{
    return bValue ? "yes" : "no";
}

const char* OnOff(bool bValue)
{
    return bValue ? "on" : "off";
}

const char* TextureName(const SRenderState& sState, int nSlot)
{
    // The null test must precede the look at the first character. Both a null and an empty name
    // become the placeholder, so the result can go straight to %s.
    const char* pName = sState.GetTexture(nSlot);
    return pName != nullptr && pName[0] != '\0' ? pName : c_pEmptyTexture;
}

double D(float fValue)
{
    // The %f and %g formats expect a double.
    return static_cast<double>(fValue);
}

} // namespace

void PrintRenderStateReport(const SRenderState& s)
{
    PrintConsoleLine("<t+>");
    PrintConsoleLine("Ambient contrast mode: %s, color (%.3f %.3f %.3f), contrast factor: %g, ambient occlusion: %s\n",
                     EffectStateName(s.m_nAmbientContrastMode), D(s.m_afAmbientColor[0]), D(s.m_afAmbientColor[1]),
                     D(s.m_afAmbientColor[2]), D(s.m_fAmbientContrastFactor), OnOff(s.m_bAmbientOcclusion != 0));
    PrintConsoleLine("Lighting mode: %s, map: [ %s ], normal map: [ %s ], color (%.3f %.3f %.3f), color scalar: %.3f, "
                     "alpha scalar: %g, opaque map: %s\n",
                     LightingModeName(s.m_nLightingModel), TextureName(s, TEXTURE_DIFFUSE),
                     TextureName(s, TEXTURE_NORMAL), D(s.m_afDiffuseColor[0]), D(s.m_afDiffuseColor[1]),
                     D(s.m_afDiffuseColor[2]), D(s.m_fDiffuseScalar), D(s.m_fAlphaScalar),
                     YesNo(s.m_bDiffuseAlphaMaskIsOpaque != 0));
    // The detail layer's modes share the lighting modes' names.
    PrintConsoleLine("Detail mode: %s, map: [ %s ], normal map: [ %s ]\n", LightingModeName(s.m_nDetailLayerMode),
                     TextureName(s, TEXTURE_DETAIL), TextureName(s, TEXTURE_DETAIL_NORMAL));
    // The seam line appears only for states that have branches.
    if (s.m_bBranchesPresent != 0)
    {
        // Read directly because TextureName would return its placeholder for a missing map and so
        // never look empty. Seam detail is reported only when smoothing is on and a detail normal
        // map exists.
        const char* pDetailNormal = s.GetTexture(TEXTURE_DETAIL_NORMAL);
        const bool bDetail = s.m_nBranchSeamSmoothingMode != 0 && pDetailNormal != nullptr && pDetailNormal[0] != '\0';
        PrintConsoleLine("Branch seam blend: %s, detail: %s\n", EffectStateName(s.m_nBranchSeamSmoothingMode),
                         YesNo(bDetail));
    }
    PrintConsoleLine("Specular mode: %s, color (%.3f %.3f %.3f), shininess: %.3f, mask: [ %s ]\n",
                     EffectStateName(s.m_nSpecularMode), D(s.m_afSpecularColor[0]), D(s.m_afSpecularColor[1]),
                     D(s.m_afSpecularColor[2]), D(s.m_fShininess), TextureName(s, TEXTURE_SPECULAR_MASK));
    // The transmission line shows the specular mask, which also masks transmission.
    PrintConsoleLine("Transmission mode: %s, color (%.3f %.3f %.3f), shadow brightness: %.3f, view dependency: %.3f, "
                     "mask: %s\n",
                     EffectStateName(s.m_nTransmissionMode), D(s.m_afTransmissionColor[0]),
                     D(s.m_afTransmissionColor[1]), D(s.m_afTransmissionColor[2]),
                     D(s.m_fTransmissionShadowBrightness), D(s.m_fTransmissionViewDependency),
                     TextureName(s, TEXTURE_SPECULAR_MASK));
    // The LOD method has no name table: any non-zero value prints as "smooth", never as "unknown".
    PrintConsoleLine("LOD method: %s, fade to billboard: %s\n", s.m_nLodMethod != 0 ? "smooth" : "pop",
                     YesNo(s.m_bFadeToBillboard != 0));
    PrintConsoleLine("Face culling: %s, grass mode: %s, blending: %s\n", FaceCullingName(s.m_nFaceCulling),
                     OnOff(s.m_bUsedAsGrass != 0), OnOff(s.m_bBlending != 0));
    // The fog curve can print as "unknown", but every colour type other than 0 prints as
    // "dynamic".
    PrintConsoleLine("Fog mode: %s, color type: %s\n", FogModeName(s.m_nFogCurve),
                     s.m_nFogColorType == 0 ? "constant" : "dynamic");
    PrintConsoleLine("Receives shadows: %s, casts shadows: %s\n", YesNo(s.m_bReceivesShadows != 0),
                     YesNo(s.m_bCastsShadows != 0));
    PrintConsoleLine("Wind LOD mode: %s\n", WindLodName(s.m_nWindLodMode));
    PrintConsoleLine("<t->");
}

// Appends without clearing, so text already in the string is kept. A declaration whose attributes
// are all unused adds nothing.
void FormatVertexDeclaration(const SVertexDecl& sDecl, std::string& strText)
{
    for (int nAttrib = 0; nAttrib < VERTEX_ATTRIB_COUNT; ++nAttrib)
    {
        const SVertexAttribDesc& sAttrib = sDecl.m_asAttribs[nAttrib];
        // The first nSlots slots are the ones printed, which relies on used slots being packed at
        // the front.
        const int nSlots = sAttrib.NumComponents( );
        if (nSlots == 0)
            continue;
        strText += FormatText("  ATTR%d [ ", nAttrib);
        // Three slots with components 0, 1 and 2 at offsets 0, 4 and 8 on attribute 0 in format 0
        // give "  ATTR0 [ code.x(0) code.y(4) code.z(8) ] (32-bit floats)", where each code comes
        // from the slot's property.
        for (int nSlot = 0; nSlot < nSlots; ++nSlot)
            strText += FormatText("%s.%s(%d) ", GetVertexPropertyInfo(sAttrib.m_auiProperties[nSlot]).m_pCode,
                                  ComponentName(sAttrib.m_auiComponents[nSlot]), int(sAttrib.m_auiOffsets[nSlot]));
        strText += FormatText("] (%s)\n", FormatName(sAttrib.m_uiFormat));
    }
}

void PrintVertexDeclarationReport(const SVertexDecl& sDecl)
{
    std::string strText;
    FormatVertexDeclaration(sDecl, strText);
    // The text goes in as an argument, not as the format, so a percent sign in it would print as
    // it stands.
    PrintConsoleLine("<t+>%s\n<t->", strText.c_str( ));
}

} // namespace Verdaxion
