#pragma once

#include "node/NodeChildrenLightmapPass.h"

class CLeafNode;
class NodeSkin;

// A leaf's part in the lightmap unwrap, before its children's: each level's
// skin is one piece, with the "FacingLeaves" or "NonFacingLeaves" unwrap
// mode.
class LeafLightmapPass : public NodeChildrenLightmapPass
{
public:
    explicit LeafLightmapPass(CLeafNode& node);

    void RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout) override;
    // Also fills the index table up to the UV count with the index of the
    // leaf's first gathered UV.
    void GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                            std::vector<uint32_t>& indexTable, int nReserved, bool bFinal) override;
    void RestoreTexCoords(int nLod) override;
    void ApplyUnwrappedUvs(int nLod) override;

private:
    // The level's skin when it takes part (selected when nFlag asks for it,
    // active, present, with triangles); null otherwise.
    NodeSkin* LightmapSkin(int nLod, int nFlag) const;
    int GetLightmapMode() const;

    CLeafNode& m_node;
};
