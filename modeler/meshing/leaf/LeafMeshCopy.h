#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"
#include "meshing/leaf/LeafMeshSettings.h"

#include <cstdint>

class NodeSkin;
struct SMeshAsset;

// A mesh leaf's skin at one level: a copy of one of the mesh asset's levels,
// scaled, mirrored for a flipped leaf and turned by the leaf's orientation,
// with per-vertex jitter, wind, season and growth values. Positions are
// relative to the leaf's anchor.
class LeafMeshCopy
{
public:
    // What one leaf's copy takes besides its node's settings.
    struct Input
    {
        ZelMatrix3 m_mOrientation; // maps mesh space to world space
        float m_fScale = 0.0f;     // of the mesh; the width with the season's scale
        float m_fWidth = 0.0f;
        bool m_bFlipped = false; // mirrored across the mesh's x = 0 and wound the other way
        float m_afWind[4] = {};
        // The season: its position and the leaf's change timing.
        bool m_bSeason = false;
        float m_fSeasonPosition = 0.0f;
        float m_fSeasonChange = 0.0f;
        float m_fSeasonStart = 0.0f;
        // The growth animation: vertices move out from the anchor at the speed
        // while the leaf grows, else all by the motion.
        bool m_bGrowing = false;
        float m_fGrowthSpeed = 0.0f;
        ZelVector3 m_vGrowthMotion;
    };

    // The mesh level that level fraction t takes: the mesh index curve picks
    // it (the coarsest while the settings ask for it); empty levels fall back
    // to finer ones.
    static int PickLevel(const LeafMeshSettings& settings, const SMeshAsset& mesh, float t);
    // The season's say on the copy, the visibility curve read at its offset
    // plus the season position: while the curve rises (or stays level) a leaf
    // that scales in takes the curve's value as a factor of its scale and
    // shows from 0.001 up, one that pops in shows from 1/2 up; while it falls
    // the same for scaling or popping out. A leaf whose start, change and life
    // (fLife) lie before the season position is gone. False when the leaf
    // does not show.
    static bool ApplySeason(const LeafMeshSettings& settings, float fLife, Input& input);
    // The copy of mesh level nLevel into the skin; vPositionSum takes in
    // every vertex's position. False, with nothing written, when the skin
    // cannot hold the level.
    static bool Build(const LeafMeshSettings& settings, const Input& input, const SMeshAsset& mesh, int nLevel,
                      NodeSkin& skin, ZelVector3& vPositionSum);
};
