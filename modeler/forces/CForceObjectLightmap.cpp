// CForceObject: the lightmap pass's hooks.
#include "forces/CForceObject.h"

void CForceObject::GatherLightmapParts(int nLod, int nFlag, LightmapLayout& layout)
{
    (void)nLod;
    (void)nFlag;
    (void)layout;
}

void CForceObject::GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                      std::vector<uint32_t>& indexTable, int nReserved, bool bFinal)
{
    (void)nLod;
    (void)nFlag;
    (void)layout;
    (void)coordinates;
    (void)indexTable;
    (void)nReserved;
    (void)bFinal;
}

void CForceObject::ResetLightmapScalar()
{
    ResetLightmapScale();
}
