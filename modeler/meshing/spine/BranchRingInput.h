#pragma once

#include "ZelVector3.h"

#include <cstdint>

// What the skeleton gives the ring stage for one part of one level.
struct BranchRingInput
{
    int m_nPart = 0;        // 0 the spine, 1 and 2 the forks
    float m_fLevel = 0.0f;  // 0 the most detailed level, 1 the last
    bool m_bForked = false; // the spine bifurcates
    bool m_bGrowth = false; // radii follow the grown length
    float m_fStartRadius = 0.0f;
    float m_fGrowthRadius = 0.0f; // the fully grown start radius
    float m_fSizeScalar = 1.0f;
    float m_fSpineLength = 0.0f;
    float m_fForkRadiusJitter = 0.0f; // of this fork
    float m_fGrownLength = 0.0f;      // of this part
    int32_t m_nForkRingCount = 0;     // a fork's first two rings: the spine's last ring count
};
