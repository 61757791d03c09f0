/*
 * Decides whether the two leaf wind groups of a record are interchangeable. WindParamsPairsEqual
 * checks options first, then the group curves and numbers, then the oscillations, and stops at the
 * first mismatch. Curves are compared with a tolerance through WindCurvesDiffer, options and
 * single numbers exactly.
 */
#include "tree/WindComparison.h"

#include <cmath>

namespace
{
// Effect options 16-21 are the leaf options of group 1, 22-27 those of group 2.
const int kFirstLeafOption = 16;
const int kLeafOptionCount = 6;
const float kCurveTolerance = 0.001f;
} // namespace

bool WindCurvesDiffer(const float* pCurveA, const float* pCurveB)
{
    // The tolerance applies to the whole curve, not to a sample: ten differences of 0.0002 add up
    // to 0.002 and count as different.
    float fSum = 0.0f;
    for (int i = 0; i < kCompilerWindCurvePoints; ++i)
        fSum += std::fabs(pCurveA[i] - pCurveB[i]);
    return fSum > kCurveTolerance;
}

bool WindParamsPairsEqual(const SCompilerWind& wind)
{
    for (int i = 0; i < kLeafOptionCount; ++i)
    {
        // Pairs option 16 with 22, 17 with 23 and so on up to 21 with 27.
        if (wind.m_abOptions[kFirstLeafOption + i] !=
            wind.m_abOptions[kFirstLeafOption + kLeafOptionCount + i])
            return false;
    }

    const SCompilerWindLeafGroup& a = wind.m_asLeafGroups[0];
    const SCompilerWindLeafGroup& b = wind.m_asLeafGroups[1];
    if (WindCurvesDiffer(a.m_afRippleDistance, b.m_afRippleDistance) ||
        WindCurvesDiffer(a.m_afTumbleFlip, b.m_afTumbleFlip) || WindCurvesDiffer(a.m_afTumbleTwist, b.m_afTumbleTwist) ||
        WindCurvesDiffer(a.m_afTumbleDirectionAdherence, b.m_afTumbleDirectionAdherence) ||
        WindCurvesDiffer(a.m_afTwitchThrow, b.m_afTwitchThrow))
        return false;

    // Written as a negated chain of equalities so that a NaN on either side makes the groups
    // unequal.
    if (!(a.m_fTwitchSharpness == b.m_fTwitchSharpness && a.m_fRollMaxScale == b.m_fRollMaxScale &&
          a.m_fRollMinScale == b.m_fRollMinScale && a.m_fRollSpeed == b.m_fRollSpeed &&
          a.m_fRollSeparation == b.m_fRollSeparation && a.m_fLeewardScalar == b.m_fLeewardScalar))
        return false;

    const auto& osc = wind.m_aafOscillation;
    return !WindCurvesDiffer(osc[WindBlock::OSCILLATION_LEAF_RIPPLE1], osc[WindBlock::OSCILLATION_LEAF_RIPPLE2]) &&
           !WindCurvesDiffer(osc[WindBlock::OSCILLATION_LEAF_TUMBLE1], osc[WindBlock::OSCILLATION_LEAF_TUMBLE2]) &&
           !WindCurvesDiffer(osc[WindBlock::OSCILLATION_LEAF_TWITCH1], osc[WindBlock::OSCILLATION_LEAF_TWITCH2]);
}
