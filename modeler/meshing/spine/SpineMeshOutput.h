#pragma once

#include "ZelBox.h"
#include "meshing/spine/SpineBreak.h"

#include <cstdint>

// What a spine's meshing leaves for its node to keep: the box of every
// level's skins and the state the stages change (the mesher starts it from
// the input and each stage reads it as the earlier ones left it).
struct SpineMeshOutput
{
    ZelBox m_bounds;
    bool m_bForked = false;  // cleared when a fork is left too short to mesh
    bool m_bWelding = false; // cleared when no ring reaches the parent
    SpineBreak m_aBreaks[3];
    float m_fStartRadius = 0.0f;       // scaled by the growth trimming
    bool m_bStartRadiusScaled = false; // the growth trimming scaled it
    float m_fGrowthFactor = 0.0f;
    float m_fGrowthRadiusFactor = 1.0f;
    float m_afWindData[4] = {};
    int32_t m_nWindLevel = 0;
    int32_t m_nFrondMesh = 0;
    bool m_bHasSkin = false;
    bool m_bFirstLevelBranch = false; // level 0 built its branch surface
};
