#pragma once

#include "ZelVector3.h"

#include <cstdint>

// One bone of a LOD. The model file numbers bones from 1; the record holds
// the file values minus 1, so -1 is "none" (a root's parent).
struct SCompilerBone
{
    int32_t m_nId = -1;
    int32_t m_nParentId = -1;
    // The material index of the branch skin of the same geometry part.
    int32_t m_nMaterialIndex = 0;
    ZelVector3 m_vStart;
    ZelVector3 m_vEnd;
    float m_fRadius = 0.0f;
    float m_fMass = 0.0f;
    float m_fMassWithChildren = 0.0f;
    bool m_bBreakable = false;
};
