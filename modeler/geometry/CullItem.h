#pragma once

// A point-like item of the cull octree (in the Modeler, one leaf of the tree).
// The caller owns it; the octree keeps pointers and writes m_bCulled.
struct CullItem
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
    // Reach: the item enters every cell its sphere touches and meets the
    // items within this distance on every axis. Radius 0 enters no cell.
    float m_fRadius = 0.0f;
    // Output; items culled on entry take no part.
    bool m_bCulled = false;
    // Share threshold of the size test.
    float m_fRatio = 0.0f;
    // Weight in the size test.
    float m_fSize = 0.0f;
    // Never marked culled when set.
    bool m_bKeep = false;
};
