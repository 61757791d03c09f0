#pragma once

#include "meshing/spine/FrondInput.h"
#include "meshing/spine/SpineLevelInput.h"

#include <cstdint>
#include <vector>

struct SpineLod;
struct SpineMeshInput;
struct SpineMeshOutput;
struct SpineMeshSettings;

// The meshing of one spine node's levels of detail for one geometry compute:
// the resampling of the skeleton into every level (with the growth trimming
// and wind values), then each level's branch surface (rings, weld, thinning,
// texture coordinates, fork joins, caps and faces) and fronds, the
// next-level positions and the sink. It reads the settings and the input,
// fills the level records and keeps what changes of the node's state in the
// output (started from the input).
class SpineMesher
{
public:
    SpineMesher(const SpineMeshSettings& settings, const SpineMeshInput& input, std::vector<SpineLod>& lods,
                SpineMeshOutput& output);

    // Every level's samples; the bounds take in the first level's.
    void Resample();
    // The level decisions (levels' level value is set per level), then every
    // level's skins, the next-level positions and the sink.
    void Mesh(const SpineLevelInput& levels, float fBasisRadius);

    // --- the stages of one level (nLevel; h its level value) --------------------------------------
    // The skeleton resampled into the level's parts, then the growth
    // trimming and wind values.
    void ResampleLevel(int nLevel, float h);
    // The branch surface of a level with its caps and fork joins; a level
    // that cannot hold its rings goes without one.
    void BuildBranchSurface(int nLevel, float h);
    // The rings of part nPart in the part's branch skin, made on first use;
    // the part's flares are placed first. False when the skin cannot hold them.
    bool BuildRings(int nLevel, float h, int nPart);
    // The texture step of part nPart.
    void BuildTexCoords(int nLevel, int nPart);
    // The weld of part 0 onto the parent's surface; a ring that does not
    // reach it clears the welding and the level's weld mark.
    void Weld(int nLevel, float h);
    // The fronds of part nPart; false when their skin cannot hold them.
    bool BuildFronds(int nLevel, float h, int nPart);
    // What the frond stages take for part nPart.
    FrondInput GatherFrondInput(int nLevel, float h, int nPart) const;
    // The frond mesh bent onto the part's frond strip into the frond-mesh
    // skin; a mesh vertex that finds no place warns and clears every
    // level's fronds.
    void BuildMeshFronds(int nLevel, float h, int nPart);

    // The parts a level visits: 3 on a forked spine, else 1.
    int VisitedPartCount() const;

private:
    void ApplyGrowth(int nLevel);
    float GrowthFraction(float fPartLength) const;
    void AssignWind(int nLevel);

    const SpineMeshSettings& m_settings;
    const SpineMeshInput& m_input;
    std::vector<SpineLod>& m_lods;
    SpineMeshOutput& m_output;
    bool m_bHasBasis = false;
    float m_fBasisRadius = 0.0f;
};
