#pragma once

#include "meshing/spine/SpineLod.h"

#include <cstdint>
#include <vector>

// What a spine node's last meshing left: the level-of-detail records, the
// figures the levels were decided by, the wind values and the materials the
// skins were built with. Read by drawing, export, passes and children.
struct SpineMeshState
{
    // Frees every level's skins and bones, then drops the levels.
    void FreeLevels();

    std::vector<SpineLod> m_vLods;
    float m_fWeldDistance = 0.0f;
    float m_afWindData[4] = {};
    int32_t m_nWindLevel = 0;
    float m_fBranchVolume = 0.0f;
    float m_fFrondArea = 0.0f;
    int32_t m_nBranchMaterial = 0;
    int32_t m_nCapMaterial = 0;
    int32_t m_nFrondMaterial = 0;
    int32_t m_nFrondMesh = 0;
};
