#pragma once

#include <cstdint>

// What the tree model's last gathering of the selection counted; valid until
// the next gathering.
struct SelectionCounts
{
    int32_t m_nSelectedGenerators = 0;
    int32_t m_nSelectedLinks = 0;
    int32_t m_nSelectedNodes = 0;
    // Force objects of every kind, then split into mesh forces and the rest.
    int32_t m_nSelectedForces = 0;
    int32_t m_nSelectedMeshForces = 0;
    int32_t m_nSelectedOtherForces = 0;
    // All force objects, and the mesh forces among them.
    int32_t m_nForces = 0;
    int32_t m_nMeshForces = 0;
    int32_t m_nSelectedCollisionObjects = 0;
    // Control points, and the curve points among them.
    int32_t m_nSelectedControlPoints = 0;
    int32_t m_nSelectedAnchorPoints = 0;
};
