#pragma once

#include "node/NodeChildrenLightmapPass.h"

class CNode;
class CSpineNode;

// A spine node's part in the lightmap unwrap. The pieces of one level are
// keyed by part: the part index for a branch skin, 10 + part for the frond
// geometry, 20 + part for a cap skin.
class SpineLightmapPass : public NodeChildrenLightmapPass
{
public:
    explicit SpineLightmapPass(CSpineNode& node);

    void RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout) override;
    // The node's own part without owners or positions, then the children.
    void GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                            std::vector<uint32_t>& indexTable, int nReserved, bool bFirstLevelOnly) override;
    // Nothing; the children are not visited.
    void RestoreTexCoords(int nLod) override;
    // The node itself: the packed layout applied to every piece, the
    // lightmap coordinates gathered per index entry (with the positions
    // when asked) and the owner list, when given, padded with the node up to
    // the coordinates' count; the children are not visited.
    void GatherOwnUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                               std::vector<const CNode*>* pOwners, std::vector<float>* pPositions,
                               bool bFirstLevelOnly);

private:
    // A selected node (or any, with nFlag 0) that takes part in the tree
    // and has the level.
    bool TakesPartInLightmap(int nLod, int nFlag) const;

    CSpineNode& m_node;
};
