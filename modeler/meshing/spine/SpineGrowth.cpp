/*
 * Cuts a growing spine at its grown length and gives the remaining samples their velocities. The
 * tip is interpolated first, because the velocities use its new position and the frond range is
 * limited to the shortened list. A fully grown spine skips all of that and only takes the offset.
 */
#include "meshing/spine/SpineGrowth.h"

#include <cstdint>
#include <vector>

namespace
{
// A sample index limited to the last index, compared as unsigned so that an
// unset -1 also becomes the last index.
int32_t LimitIndex(int32_t nIndex, size_t nCount)
{
    const uint32_t uiLast = static_cast<uint32_t>(nCount - 1);
    return static_cast<uint32_t>(nIndex) > uiLast ? static_cast<int32_t>(uiLast) : nIndex;
}
} // namespace

void SpineGrowth::Trim(const SpineGrowthInput& input, SpineSamples::Part& part, SpineVertex& end)
{
    std::vector<SpineVertex>& spine = part.m_vSpine;
    const float g = input.m_fFraction;
    // Written as a negation so that a NaN fraction counts as fully grown.
    if (!(g < 1.0f))
    {
        for (SpineVertex& sample : spine)
            sample.m_vGrowthVelocity = input.m_vOffset;
        return;
    }

    part.m_fGrownLength = g * part.m_fLength;
    const float fGrown = part.m_fGrownLength;
    // The new tip: the first sample that reaches the grown length moves
    // back onto it, the rest go.
    for (size_t i = 1; i < spine.size(); ++i)
    {
        if (!(spine[i].m_fDistance >= fGrown))
            continue;
        // Copied before the sample is overwritten, since the interpolation below still needs its
        // old values. Between distances 4 and 6 a grown length of 5 gives t = 0.5.
        end = spine[i];
        const SpineVertex& before = spine[i - 1];
        const float fSpan = end.m_fDistance - before.m_fDistance;
        const float t = fSpan != 0.0f ? (fGrown - before.m_fDistance) / fSpan : 0.0f;
        SpineVertex& tip = spine[i];
        tip.m_vPosition = Lerp(before.m_vPosition, end.m_vPosition, t);
        tip.m_fDistance = before.m_fDistance + (end.m_fDistance - before.m_fDistance) * t;
        tip.m_fPercent = before.m_fPercent + (end.m_fPercent - before.m_fPercent) * t;
        for (int e = 0; e < 9; ++e)
            tip.m_mFrame.m_af[e] = before.m_mFrame.m_af[e] + (end.m_mFrame.m_af[e] - before.m_mFrame.m_af[e]) * t;
        // Blending the frame entry by entry leaves its axes neither unit length nor square to each
        // other.
        tip.m_mFrame.Orthonormalize();
        tip.m_fGrowthScale = t;
        spine.resize(i + 1);
        break;
    }

    for (size_t j = 0; j < spine.size(); ++j)
    {
        ZelVector3 vVelocity;
        // The first sample has no step behind it and takes only the offset. Further along, speed
        // rises with distance, reaching its full value at the tip.
        if (j > 0 && fGrown > 0.0f)
        {
            ZelVector3 vStep = spine[j].m_vPosition - spine[j - 1].m_vPosition;
            if (LengthSquared(vStep) != 0.0f)
                vStep = Normalised(vStep);
            vVelocity = vStep * (input.m_fSpeed * (spine[j].m_fDistance / fGrown) * input.m_fSlope * input.m_fRate);
        }
        spine[j].m_vGrowthVelocity = vVelocity + input.m_vOffset;
        if (spine[j].m_fDistance > fGrown)
            break;
    }

    if (!spine.empty())
    {
        // Indices beyond the cut would read past the list; with 4 samples left, an end of 9
        // becomes 3. The distances and lengths are then taken again from the limited range.
        part.m_nFrondEnd = LimitIndex(part.m_nFrondEnd, spine.size());
        part.m_nFrondStart = LimitIndex(part.m_nFrondStart, spine.size());
        part.m_fFrondStartDistance = spine[static_cast<size_t>(part.m_nFrondStart)].m_fDistance;
        part.m_fFrondLength = spine[static_cast<size_t>(part.m_nFrondEnd)].m_fDistance - part.m_fFrondStartDistance;
        part.m_fFrondLength2 = part.m_fFrondLength;
    }
}
