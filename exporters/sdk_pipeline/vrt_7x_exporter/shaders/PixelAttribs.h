#pragma once

#include <bitset>
#include <cstdint>

#include "Core/RenderState.h"
#include "shaders/InterpolantSlot.h"
#include "shaders/PixelProperty.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

typedef std::bitset<PIXEL_PROPERTY_COUNT> CPixelPropertySet;

// The pixel properties of an ordinary (not unified) 3D shader, by the render
// state's own render pass. Binormal is never selected.
CPixelPropertySet SelectPixelProperties(const SRenderState& sState);

// Which pixel properties a 3D shader needs and how they are packed into as
// few float4 interpolants as possible: properties of two or more components
// get a slot each, single components fill the free room that is left.
// Built once per generated source file.
class CPixelAttribs
{
public:
                            CPixelAttribs(void);

    // SelectProperties, then Pack; returns true.
    bool                    Build(const SRenderState& sState, const SVrt70ExporterConfig& sConfig, int nPass);
    void                    SelectProperties(const SRenderState& sState, const SVrt70ExporterConfig& sConfig, int nPass);
    void                    Pack(void);

    // The present entries in property order; null after the last. NextProperty
    // takes an entry of this object.
    const SPixelProperty*   FirstProperty(void) const;
    const SPixelProperty*   NextProperty(const SPixelProperty* pEntry) const;
    const SPixelProperty&   GetProperty(PixelProperty eProperty) const  { return m_asProperties[int(eProperty)]; }

    int                     NumSlots(void) const                        { return m_nNumPixelParameters; }
    // Slot 0 to 15.
    const SInterpolantSlot& GetSlot(int nIndex) const;

private:
    const SPixelProperty*   FirstPresentFrom(int nIndex) const;
    int                     FirstSlotWithRoom(int nNeeded) const;

    SPixelProperty          m_asProperties[PIXEL_PROPERTY_COUNT];
    int32_t                 m_nNumPixelParameters;
    SInterpolantSlot        m_asSlots[c_nMaxNumParameters];
};

} // namespace Verdaxion
