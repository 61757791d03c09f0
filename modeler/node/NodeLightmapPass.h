#pragma once

#include <cstdint>
#include <vector>

class LightmapLayout;

// A node's part in the lightmap unwrap of one level: its pieces enter the
// layout (their coordinates backed up first), the packed layout comes back
// into the pieces and their coordinates are gathered, and afterwards the
// pieces take the packed or their backed-up coordinates. The gathering
// order of the subtree is the order of the unwrapped list.
class NodeLightmapPass
{
public:
    virtual ~NodeLightmapPass() = default;

    // nFlag 1: only selected nodes (or nodes of selected generators).
    virtual void RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout) = 0;
    // bFinal: coordinates are gathered on level 0 only.
    virtual void GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                    std::vector<uint32_t>& indexTable, int nReserved, bool bFinal) = 0;
    virtual void RestoreTexCoords(int nLod) = 0;
    virtual void ApplyUnwrappedUvs(int nLod) = 0;
};
