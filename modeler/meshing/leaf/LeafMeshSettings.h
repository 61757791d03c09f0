#pragma once

#include "meshing/MeshCurve.h"

#include <cstdint>

// What a leaf's mesh stages read of its node's properties and of the compute
// they run in, read once per geometry compute by the node. A record the node
// lacks reads as 0 (curves as 1), as the node itself reads it.
struct LeafMeshSettings
{
    // --- cards ---------------------------------------------------------------------------------
    float m_fCardJitter = 0.0f;      // of the width
    float m_afCornerOffsets[4] = {}; // each corner's share of the jitter; B also keys the random values
    float m_fCardSmoothing = 0.0f;   // quarter turns of the corner frames
    float m_fWindScalar = 0.0f;
    MeshCurve m_windScalar; // over a mesh vertex's radius
    float m_fAoDimming = 0.0f;
    MeshCurve m_aoDimming;              // over a mesh vertex's radius
    MeshCurve m_lightingRange;          // over a normal's height, remapped to 0..1
    bool m_bQuadLeaves = false;         // the model draws leaves as quads
    bool m_bDropSavedOcclusion = false; // the model drops saved ambient occlusion

    // --- meshes --------------------------------------------------------------------------------
    float m_fMeshJitter = 0.0f;  // of the width
    MeshCurve m_meshJitter;      // over a mesh vertex's radius
    float m_fLodMeshIndex = 0.0f;
    MeshCurve m_lodMeshIndex;      // over the level fraction
    bool m_bLowestLodMesh = false; // a degraded interaction asks for the coarsest mesh level
    float m_fSeasonVisibility = 0.0f;
    MeshCurve m_seasonVisibility; // over the season position
    bool m_bSeasonScalesIn = false;  // while the visibility rises the leaf scales in (else pops in)
    bool m_bSeasonScalesOut = false; // while it falls the leaf scales out (else pops out)
    MeshCurve m_seasonChange; // over a vertex's share of the change

    // --- lighting ------------------------------------------------------------------------------
    float m_fLocalSmoothing = 0.0f;     // lean away from the leaf's start
    float m_fGlobalSmoothing = 0.0f;    // lean away from the lighting anchor
    bool m_bPerVertexSmoothing = false; // the leans aim from each vertex, not from the anchor
    float m_fPuffiness = 0.0f;          // lean out from the mesh's centre

    // --- levels of detail ----------------------------------------------------------------------
    float m_fSizeRank = 1.0f;    // 0 the generator's largest leaf, 1 its smallest
    int32_t m_nKeepOverride = 0; // 1 always kept, 2 gone at the last level
    float m_fLodPositionInfluence = 0.0f;
    float m_fLodSizeInfluence = 0.0f;
    float m_fLodFuzziness = 0.0f;
    float m_fLodKeep = 0.0f;
    MeshCurve m_lodKeep; // over the leaf's place, and over the level fraction
    float m_fCollapsePoint = 0.0f;
    float m_fCollapseLine = 0.0f;
    float m_fLodSizeScale = 0.0f;
    float m_afGrowScale[3] = {}; // x, y, z
    float m_fGrowPoint = 0.0f;
};
