#pragma once

#include "node/Bone.h"
#include "meshing/Flare.h"
#include "meshing/spine/FrondLayout.h"
#include "meshing/spine/SpineVertex.h"

#include <cstdint>
#include <memory>
#include <vector>

class Cap;
class NodeSkin;

// One part of a spine node at one level of detail: the spine itself (part 0)
// or one fork of a bifurcation (parts 1 and 2), with its resampled spine and
// the skins the meshing stages build on it, and where its fronds lie.
// Owned by its SpineLod.
struct SpinePart : FrondLayout
{
    SpinePart();
    SpinePart(const SpinePart&) = delete;
    SpinePart& operator=(const SpinePart&) = delete;
    // The skins, the mesh-frond fractions and the cap first, then the rest.
    ~SpinePart();

    std::vector<SpineVertex> m_vSpine;
    std::vector<SpineVertex> m_vFullSpine;   // part 0: before growth trimming
    float m_fLength = 0.0f;                  // arc length of m_vSpine
    float m_fGrownLength = 0.0f;             // visible length
    SpineVertex m_EndVertex;                 // first sample beyond the grown length
    std::unique_ptr<NodeSkin> m_pBranchSkin; // "BranchSkin"
    std::vector<Flare> m_vFlares;
    std::unique_ptr<Cap> m_pCap;                // "CapSkin"
    std::unique_ptr<NodeSkin> m_pFrondSkin;     // "FrondSkin" / "LeafFrondSkin"
    std::unique_ptr<NodeSkin> m_pFrondMeshSkin; // "FrondMeshSkin" / "LeafMeshSkin"
    std::vector<float> m_vMeshVertexPercents;   // spine fraction per frond-mesh vertex
    std::vector<Bone> m_vBones;
};
