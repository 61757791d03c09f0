#pragma once

#include "node/NodeLightmapPass.h"

class CNode;

// The lightmap pass of a node without pieces of its own: the children's
// passes in child-list order. Node kinds with pieces build on it to reach
// their children.
class NodeChildrenLightmapPass : public NodeLightmapPass
{
public:
    explicit NodeChildrenLightmapPass(CNode& node)
        : m_node(node)
    {
    }
    NodeChildrenLightmapPass(const NodeChildrenLightmapPass&) = delete;
    NodeChildrenLightmapPass& operator=(const NodeChildrenLightmapPass&) = delete;

    void RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout) override;
    void GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                            std::vector<uint32_t>& indexTable, int nReserved, bool bFinal) override;
    void RestoreTexCoords(int nLod) override;
    void ApplyUnwrappedUvs(int nLod) override;

private:
    CNode& m_node;
};
