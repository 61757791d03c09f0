#pragma once

#include "ZelProperty.h"
#include "nodes/zone/ZoneNode.h"

#include <cstddef>
#include <cstring>

// Groups of zone properties whose listing hangs on one switch, by template
// index; the node's and the generator's enable rules both read them.
namespace ZonePropertyGroups
{
// Shown and edited only while the generator's meshes are on.
inline constexpr int kMeshOnly[] = {CZoneNode::kMeshesSize,
                                    CZoneNode::kUseActualSize,
                                    CZoneNode::kIncludeInModel,
                                    CZoneNode::kMeshes,
                                    CZoneNode::kInfluenceOfForces,
                                    CZoneNode::kIterationScale,
                                    CZoneNode::kAreaInfluence,
                                    CZoneNode::kAdaptToMasks,
                                    CZoneNode::kSurfaceAdhesion,
                                    CZoneNode::kConstantSink,
                                    CZoneNode::kSlopeSink,
                                    CZoneNode::kLevelOfDetail,
                                    CZoneNode::kApplyWind,
                                    CZoneNode::kPlaceAtOrigin,
                                    CZoneNode::kAoOffset,
                                    CZoneNode::kAoContrast,
                                    CZoneNode::kAoMin,
                                    CZoneNode::kAoMax};

inline constexpr int kOcclusion[] = {CZoneNode::kAoOffset, CZoneNode::kAoContrast, CZoneNode::kAoMin,
                                     CZoneNode::kAoMax};

inline bool NameContains(const ZelProperty* pProperty, const char* pPart)
{
    return std::strstr(pProperty->GetName(), pPart) != nullptr;
}

// The property is the one find gives for one of the indices.
template <class TFind, size_t N> bool IsAmong(const ZelProperty* pProperty, const int (&indices)[N], TFind find)
{
    for (int nIndex : indices)
    {
        if (pProperty == find(nIndex))
            return true;
    }
    return false;
}
} // namespace ZonePropertyGroups
