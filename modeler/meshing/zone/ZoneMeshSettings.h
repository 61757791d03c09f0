#pragma once

#include "meshing/MeshCurve.h"

// What a zone's mesh copy reads of its node's properties and of the compute
// it runs in, read once per skin build by the node.
struct ZoneMeshSettings
{
    bool m_bApplyWind = false;      // the mesh carries the branch wind and draws with the branches
    bool m_bQuads = false;          // the model draws the mesh's kind (branches or leaves) as quads
    bool m_bActualSize = false;     // the mesh keeps the size it was loaded at
    float m_fSize = 0.0f;           // else its size
    float m_fSizeScalar = 1.0f;     // the tree's size scalar
    MeshCurve m_levelOfDetail;      // over the level fraction
};
