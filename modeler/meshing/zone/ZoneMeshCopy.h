#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"
#include "meshing/zone/ZoneMeshSettings.h"

#include <vector>

class NodeSkin;
struct SMeshAsset;
struct SMeshLod;

// A zone's skin at one level: a copy of one of its mesh asset's levels,
// sized and turned into the zone's frame (a collection stays in model
// space), with the parent's wind.
class ZoneMeshCopy
{
public:
    // What one zone's copy takes besides its node's settings.
    struct Input
    {
        ZelMatrix3 m_mFrame;  // axes X, Y, Z
        ZelVector3 m_vCentre; // the zone's centre, the anchor
        float m_afWind[4] = {};
        bool m_bCollection = false; // the mesh is a collection, stored in model space
    };

    // The mesh level a model level shows for a level-of-detail curve value:
    // 0 (the finest) for 1 and above, 1 or 2 down to 0, -1 (none) below 0.
    static int LevelFor(float fValue);
    // The copy of the mesh level into the skin. The sized mesh's lowest and
    // highest z go to the height range when one is given. False, with the
    // height range untouched, when the level's lists do not fit together or
    // the skin cannot hold them; the skin is then the caller's to empty.
    static bool Build(const ZoneMeshSettings& settings, const Input& input, const SMeshLod& level, NodeSkin& skin,
                      float* pfMinHeight, float* pfMaxHeight);
    // One skin per model level: level t of n reads the level-of-detail curve
    // at t / (n - 1) (0 for one level) and copies the mesh level LevelFor
    // answers, or the next finer one with vertices; a level that shows none,
    // or whose copy is refused, gets an empty skin. Occlusion a skin holds
    // (read from a file or left by a bake) goes back in while it fits the
    // vertices. The first level's copy gives the height range.
    static void BuildLevels(const ZoneMeshSettings& settings, const Input& input, const SMeshAsset& mesh,
                            std::vector<NodeSkin>& skins, float& fMinHeight, float& fMaxHeight);
};
