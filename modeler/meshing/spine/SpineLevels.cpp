/*
 * Decides from a spine's branch volume and frond area, weighed against its generator's basis,
 * which levels lose their branch surface, cap or fronds and how many fronds remain. DecideAll runs
 * Decide for one level after another and stores the results in the level records. No decision
 * depends on another level's result.
 */
#include "meshing/spine/SpineLevels.h"

#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>
#include <cmath>

SpineLevelDecision SpineLevels::Decide(const SpineMeshSettings& settings, const SpineLevelInput& input)
{
    const int n = input.m_nLevel;
    // Spreads the levels evenly over 0 to 1: five levels give 0, 0.25, 0.5, 0.75 and 1. A single
    // level reads the curves at 0, which avoids dividing by zero.
    const float fLevelStep = input.m_nLevelCount > 1 ? 1.0f / static_cast<float>(input.m_nLevelCount - 1) : 0.0f;
    const float u = static_cast<float>(n) * fLevelStep;
    const int32_t nKeep = settings.m_nLodKeepOverride; // 1 keep, 2 drop
    SpineLevelDecision level;

    const float vb = settings.m_lodBranchVolumeThreshold.At(u);
    // With vb 0.2, a basis volume of 100 and a threshold of 4, the test is 80 >= 4 * volume: a
    // volume of 20 drops the branch, 21 keeps it.
    level.m_bNoBranch = input.m_bHasBasis && (1.0f - vb) * input.m_fBasisBranchVolume >=
                                                 settings.m_fLodBranchVolumeThreshold * input.m_fBranchVolume;
    if (nKeep == 1)
        level.m_bNoBranch = false;
    else if (nKeep == 2 && n > 0)
        level.m_bNoBranch = true;
    // Comes after the override on purpose: a zero growth radius drops the branch even when every
    // level is to be kept.
    if (input.m_fGrowthRadius == 0.0f)
        level.m_bNoBranch = true;
    level.m_bNoCap = level.m_bNoBranch;

    const float vf = std::max(settings.m_lodFrondAreaThreshold.At(u), 0.0f);
    level.m_bNoFronds = input.m_bHasBasis && !settings.m_bLodKeepFronds &&
                        (1.0f - vf) * input.m_fBasisFrondArea >= settings.m_fLodFrondAreaThreshold * input.m_fFrondArea;
    if (nKeep == 1)
        level.m_bNoFronds = false;
    else if (nKeep == 2 && n > 0)
        level.m_bNoFronds = true;

    // The fraction is cut off, so 10 fronds at 0.37 give 3, and anything below 1 becomes 1. The
    // upper bound is the largest float below 2^31, which keeps the cast in range.
    const float fCount = std::trunc(static_cast<float>(settings.m_nFrondCount) * settings.m_lodFrondCount.At(u));
    level.m_nFrondCount = fCount < 1.0f ? 1 : static_cast<int32_t>(std::min(fCount, 2147483520.0f));
    return level;
}

bool SpineLevels::DecideAll(const SpineMeshSettings& settings, SpineLevelInput input, std::vector<SpineLod>& lods,
                            int nParts)
{
    bool bFrondsDrop = false;
    for (size_t n = 0; n < lods.size(); ++n)
    {
        input.m_nLevel = static_cast<int>(n);
        const SpineLevelDecision decision = Decide(settings, input);
        SpineLod& lod = lods[n];
        lod.m_bNoBranch = decision.m_bNoBranch;
        lod.m_bNoCap = decision.m_bNoCap;
        lod.m_bNoFronds = decision.m_bNoFronds;
        bFrondsDrop = bFrondsDrop || decision.m_bNoFronds;
        for (int p = 0; p < nParts; ++p)
        {
            if (lod.m_apParts[p])
                lod.m_apParts[p]->m_nFrondCount = decision.m_nFrondCount;
        }
    }
    return bFrondsDrop;
}
