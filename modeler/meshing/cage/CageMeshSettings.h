#pragma once

#include "meshing/MeshCurve.h"

#include <cstdint>

// What a cage's mesh stages read of its node's properties and of the compute
// they run in, read once per subdivision by the node.
struct CageMeshSettings
{
    int32_t m_nLevel = 0;     // refinement steps; 0 makes the skins of the control mesh itself
    float m_fRelax = 0.0f;    // how far each relax step moves a vertex toward its neighbours' mean
    MeshCurve m_relaxProfile; // a vertex's relax factor over its weight / the largest weight
};
