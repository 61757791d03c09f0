#pragma once

#include "node/NodeChildrenLightmapPass.h"

class CZoneNode;
class NodeSkin;

// A zone's part in the lightmap unwrap, before its children's: the mesh of
// the level is one piece of the layout, gathered with the branch mode when
// it carries the branch wind, else the mesh mode.
class ZoneLightmapPass : public NodeChildrenLightmapPass
{
public:
    explicit ZoneLightmapPass(CZoneNode& node);

    void RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout) override;
    void GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                            std::vector<uint32_t>& indexTable, int nReserved, bool bFinal) override;
    void RestoreTexCoords(int nLod) override;
    void ApplyUnwrappedUvs(int nLod) override;

private:
    // The level's mesh when the lightmap passes take it: selection, activity
    // and indices as they ask; else null.
    NodeSkin* LightmapSkin(int nLod, int nFlag) const;
    int GetLightmapMode() const;

    CZoneNode& m_node;
};
