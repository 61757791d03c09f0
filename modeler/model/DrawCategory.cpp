#include "model/DrawCategory.h"

namespace
{
const std::uint32_t kShowBits[DrawCategory::kCount] = {
    0x4u,   0x4u,   0x4u,  0x4u,   // branches, subdivision branches, both caps
    0x8u,                          // fronds
    0x1u,   0x2u,   0x1u,  0x2u,   // leaf cards and leaf meshes of forms 1 and 2
    0x10u,                         // no producer
    0x80u,  0x100u, 0x20u,         // hints, normals, bones
    0x200u, 0x200u,                // zones, translucent volumes
    0x400u,                        // proxies
    0x2u,                          // no producer
};
} // namespace

std::uint32_t DrawCategory::ShowBit(int nCategory)
{
    return nCategory >= 0 && nCategory < kCount ? kShowBits[nCategory] : 0u;
}

DrawCategory::State DrawCategory::BatchState(int nCategory)
{
    State state;
    switch (nCategory)
    {
    case 0:
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case kProxy:
        state.m_bPolygonOffset = true;
        state.m_fOffsetFactor = 1.0f;
        state.m_fOffsetUnits = 2.0f;
        break;
    case kZone:
        state.m_bPolygonOffset = true;
        state.m_fOffsetFactor = 2.0f;
        state.m_fOffsetUnits = 4.0f;
        state.m_bZoneBlend = true;
        break;
    case kTranslucent:
        state.m_bTranslucentBlend = true;
        break;
    default:
        break;
    }
    return state;
}
