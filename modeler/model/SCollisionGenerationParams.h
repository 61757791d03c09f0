#pragma once

// The values of the collision-primitive generation dialog, kept by the tree
// model and saved with it.
struct SCollisionGenerationParams
{
    bool m_bClearExisting = true;         // delete the existing collision objects first
    bool m_bCapsules = true;              // capsules around the largest branches
    int m_nBranchCapsules = 3;            // capsules wanted
    float m_fEncompassPercentage = 0.75f; // fraction of a branch's length a capsule covers (0..1)
    bool m_bSpheres = true;
    bool m_bSphereLeaves = true;          // spheres around leaves and frond meshes
    bool m_bSphereForces = true;          // spheres around mesh forces
    bool m_bSphereZones = true;           // spheres around zones
    int m_nLeafSpheres = 3;               // spheres wanted
    float m_fLeafEncompassPercentage = 0.5f; // kept fraction and radius scale of the spheres (0..1)
};
