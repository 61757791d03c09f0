#pragma once

#include "node/NodeChildrenLightmapPass.h"

class CNode;
class CSubDivNode;

// A subdivision branch's part in the lightmap unwrap: the branch skin is
// piece 0 and the cap skin piece 1, each keyed by its material. The node
// takes part on level 0 only (the skins the cage refined); the children
// are visited whether or not it takes part.
class SubDivLightmapPass : public NodeChildrenLightmapPass
{
public:
    explicit SubDivLightmapPass(CSubDivNode& node);

    // Both skins back up their coordinates and enter the layout, the branch
    // skin untwisted when it gets an entry of its own; then the children.
    void RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout) override;
    // The node's own part (below), then the children.
    void GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                            std::vector<uint32_t>& indexTable, int nReserved, bool bFinal) override;
    void RestoreTexCoords(int nLod) override;
    void ApplyUnwrappedUvs(int nLod) override;
    // The node itself, where it takes part: the packed layout into both
    // skins (the branch skin along its "Lightmap:Scale" curve), their
    // coordinates per index entry into the list (with the positions when
    // asked) and the owner list, when given, padded with the node up to
    // one entry per coordinate pair; the children are not visited.
    void GatherOwnUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                               std::vector<const CNode*>* pOwners, std::vector<float>* pPositions);

private:
    // Level 0, active, and selected when the flag asks for it.
    bool TakesPartInLightmap(int nLod, int nFlag) const;
    // The base twist, turned for even seeds with "Flip twist".
    float GetLightmapTwist() const;

    CSubDivNode& m_node;
};
