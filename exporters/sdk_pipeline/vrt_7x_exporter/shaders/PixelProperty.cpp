/*
 * Holds the name and component count of each pixel property in one table, and turns packed
 * component positions into swizzle text. The lookups take plain integers and check the range, so
 * the "not present" number PIXEL_PROPERTY_COUNT gives "" and 0.
 */
#include "shaders/PixelProperty.h"

namespace Verdaxion
{

namespace
{

struct SPixelPropertyRow
{
    const char* m_pName;
    int         m_nComponents;
};

// Rows are found by enum value, so they must stay in the order of PixelProperty. A new property
// needs its row at the same position and a higher PIXEL_PROPERTY_COUNT.
const SPixelPropertyRow c_asPixelProperties[PIXEL_PROPERTY_COUNT] =
{
    { "Projection", 4 }, { "FogScalar", 1 }, { "FogColor", 3 }, { "DiffuseTexCoords", 2 },
    { "DetailTexCoords", 2 }, { "PerVertexLightingColor", 3 }, { "LightDirInTangentSpace", 3 },
    { "Normal", 3 }, { "Binormal", 3 }, { "Tangent", 3 }, { "SpecularHalfVector", 3 },
    { "PerVertexSpecularDot", 1 }, { "PerVertexAmbientContrast", 1 }, { "BillboardTo3dFade", 1 },
    { "TransmissionFactor", 1 }, { "RenderEffectsFade", 1 }, { "AmbientOcclusion", 1 },
    { "BranchSeamDiffuse", 3 }, { "BranchSeamDetail", 2 }, { "ShadowDepth", 1 },
    { "ShadowMapProjection0", 4 }, { "ShadowMapProjection1", 4 }, { "ShadowMapProjection2", 4 },
    { "ShadowMapProjection3", 4 }, { "HueVariation", 3 },
};

bool InTable(int nProperty)
{
    return nProperty >= 0 && nProperty < PIXEL_PROPERTY_COUNT;
}

} // namespace

const char* GetPixelPropertyName(int nProperty)
{
    return InTable(nProperty) ? c_asPixelProperties[nProperty].m_pName : "";
}

int GetPixelPropertyComponents(int nProperty)
{
    return InTable(nProperty) ? c_asPixelProperties[nProperty].m_nComponents : 0;
}

// Unused places hold -1 and are skipped: { 0, 1, -1, -1 } gives "xy", { 3, -1, -1, -1 } gives "w".
std::string SPixelProperty::Swizzle(void) const
{
    static const char c_achLetters[] = "xyzw";
    std::string strSwizzle;
    for (int nComponent : m_anSlotComponents)
        if (nComponent >= 0 && nComponent < 4)
            strSwizzle += c_achLetters[nComponent];
    return strSwizzle;
}

} // namespace Verdaxion
