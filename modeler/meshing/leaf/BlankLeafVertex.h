#pragma once

#include "node/NodeSkin.h"

// The vertex a leaf's card or mesh copy starts from: every float the build
// does not write keeps the vertex defaults (zero, the unit axes for the
// frame), occlusion and the non-branch wind height included.
inline NodeSkinVertex BlankLeafVertex()
{
    NodeSkinVertex vertex;
    vertex.m_fAmbientOcclusion = 0.0f;
    vertex.m_fWindNonBranchZ = 0.0f;
    return vertex;
}
