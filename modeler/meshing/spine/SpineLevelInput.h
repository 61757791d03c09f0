#pragma once

// What a spine brings to the decision of one level of detail: its own size
// against the largest size its generator can give (the basis).
struct SpineLevelInput
{
    int m_nLevel = 0; // 0 the most detailed level
    int m_nLevelCount = 1;
    bool m_bHasBasis = false; // without a basis no threshold is met
    float m_fBasisBranchVolume = 0.0f;
    float m_fBasisFrondArea = 0.0f;
    float m_fBranchVolume = 0.0f; // of this spine
    float m_fFrondArea = 0.0f;
    float m_fGrowthRadius = 0.0f; // 0: no branch surface at any level
};
