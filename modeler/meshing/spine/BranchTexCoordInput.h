#pragma once

#include <cstdint>

struct SpineVertex;

// What the skeleton and the earlier stages give the texture step for one
// part of one level.
struct BranchTexCoordInput
{
    int m_nPart = 0; // 0 the spine, 1 and 2 the forks
    bool m_bGrowth = false;
    bool m_bWelded = false;               // the first ring sits on the parent: not displaced
    bool m_bNextLevelDropsBranch = false; // next-level positions fall onto the spine
    float m_fStartRadius = 0.0f;
    float m_fGrowthRadius = 0.0f;
    float m_fSpineLength = 0.0f;
    float m_fSizeScalar = 1.0f;
    float m_fGrownFraction = 1.0f;            // level 0's grown share of its spine
    const SpineVertex* m_pSpineEnd = nullptr; // a fork's V continues from the spine's last point
    int32_t m_nMaterial = 0;                  // the branch material the displacement reads
};
