#pragma once

#include <cstdint>
#include <string>

namespace Verdaxion
{

// The values a 3D shader's vertex stage hands to its pixel stage. The names
// appear verbatim in generated identifiers and, upper-cased, in macros.
enum class PixelProperty : int32_t
{
    Projection = 0,
    FogScalar,
    FogColor,
    DiffuseTexCoords,
    DetailTexCoords,
    PerVertexLightingColor,
    LightDirInTangentSpace,
    Normal,
    Binormal,
    Tangent,
    SpecularHalfVector,
    PerVertexSpecularDot,
    PerVertexAmbientContrast,
    BillboardTo3dFade,
    TransmissionFactor,
    RenderEffectsFade,
    AmbientOcclusion,
    BranchSeamDiffuse,
    BranchSeamDetail,
    ShadowDepth,
    ShadowMapProjection0,
    ShadowMapProjection1,
    ShadowMapProjection2,
    ShadowMapProjection3,
    HueVariation
};

const int PIXEL_PROPERTY_COUNT = 25;

// "Projection", ... "HueVariation"; "" outside the table.
const char* GetPixelPropertyName(int nProperty);
// 1 to 4; 0 outside the table.
int         GetPixelPropertyComponents(int nProperty);

// Where the components of one pixel property travel: slot and component
// within the slot of each of up to four components.
struct SPixelProperty
{
    int32_t     m_nProperty = PIXEL_PROPERTY_COUNT;     // PIXEL_PROPERTY_COUNT while not present
    int32_t     m_nNumComponents = -1;                  // -1 while not present
    int32_t     m_anSlots[4] = { -1, -1, -1, -1 };
    int32_t     m_anSlotComponents[4] = { -1, -1, -1, -1 };

    bool        IsPresent(void) const       { return m_nProperty != PIXEL_PROPERTY_COUNT; }
    // "x", "y", "z" or "w" per component by its place in its slot, e.g. "xy" or "z".
    std::string Swizzle(void) const;
};

} // namespace Verdaxion
