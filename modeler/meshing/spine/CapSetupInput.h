#pragma once

#include <cstdint>

// What the skeleton gives the cap decision of one part of one level.
struct CapSetupInput
{
    int m_nPart = 0;        // 0 the spine, 1 and 2 the forks
    float m_fLevel = 0.0f;  // 0 the most detailed level, 1 the last
    bool m_bForked = false; // the spine bifurcates: only the forks are capped
    float m_fStartRadius = 0.0f;
    float m_fSizeScalar = 1.0f;
    bool m_bHasBasis = false;      // the level-of-detail basis is there; else no cap
    float m_fBasisRadius = 0.0f;   // the basis's radius: small ends go at coarse levels
    float m_fTextureLength = 0.0f; // the spine's length up to the cap
};
