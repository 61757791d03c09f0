/*
 * Decides in three steps where each spine part ends, without keeping state between calls. A
 * collision on the main spine settles the result at once, before any random draw; otherwise the
 * break spot is placed on the main spine or its forks, and last the forks' own collisions are
 * merged in. Percentages run from 0 at a part's first point to 1 at its last.
 */
#include "nodes/spine/SpineBreakChoice.h"

#include "node/RandomStream.h"

#include <algorithm>

namespace
{
float StopPercent(const SpineBreakInput& input, int p)
{
    // Stop 4 of 9 points gives 4 / 8 = 0.5. A part of one point or none yields 1, which avoids
    // dividing by zero.
    const int32_t nCount = input.anCount[p];
    return nCount > 1 ? static_cast<float>(input.anStop[p]) / static_cast<float>(nCount - 1) : 1.0f;
}

void BreakAt(SpineBreak& broken, float fPercent)
{
    broken.m_fBreakPercent = fPercent;
    broken.m_bBroken = true;
}
} // namespace

SpineBreakResult ChooseSpineBreaks(const SpineBreakInput& input)
{
    const int kPartCount = SpineBreakInput::kPartCount;
    SpineBreakResult result;
    result.bBifurcated = input.bBifurcated;
    SpineBreak* aBreaks = result.aBreaks;

    // A stop exactly at the fork point drops the fork, so the next test treats it as a stop on the
    // main spine.
    if (input.anStop[0] == input.nBifurcationIndex)
        result.bBifurcated = false;
    if (input.anStop[0] != -1 && (!result.bBifurcated || input.anStop[0] < input.nBifurcationIndex))
    {
        // Stopped on the main spine: it breaks after the collision.
        BreakAt(aBreaks[0], StopPercent(input, 0));
        result.bBifurcated = false;
        return result;
    }

    RandomStream breakStream(input.uiSeed);
    bool bBreaks = false;
    if (input.nBrokenEdit == 0)
        bBreaks = input.fChance > breakStream.Next();
    else
        bBreaks = input.nBrokenEdit == 1;

    if (bBreaks)
    {
        float fSpot = input.fSpot;
        // Never inside the parent.
        if (input.fParentRadius > 0.0f && input.fSpineLength > 0.0f && input.fParentRadius / input.fSpineLength > fSpot)
            fSpot = input.fParentRadius / input.fSpineLength;
        if (fSpot > 0.0f)
        {
            if (!result.bBifurcated)
            {
                // With 11 points and a spot of 0.35, 10 * 0.35 truncates to 3; a fork at point 4
                // is then cut off.
                BreakAt(aBreaks[0], fSpot);
            }
            else if (static_cast<int32_t>(static_cast<float>(input.anCount[0] - 1) * fSpot) < input.nBifurcationIndex)
            {
                result.bBifurcated = false;
                BreakAt(aBreaks[0], fSpot);
            }
            else
            {
                const int32_t nStyle = input.nForkStyle;
                auto breakFork = [&](int p) {
                    const float u = input.afForkSpot[p - 1] + fSpot;
                    if (!(u > 0.0f))
                        return;
                    // The fork's break cannot fall before the fork itself, and one that reaches 1
                    // counts as unbroken.
                    aBreaks[p].m_fBreakPercent = std::min(std::max(u, input.fBifurcationPercent), 1.0f);
                    aBreaks[p].m_bBroken = aBreaks[p].m_fBreakPercent < 1.0f;
                };
                if (nStyle == 1 || nStyle == 3 || (nStyle == 0 && input.fDrawLeft < 0.5f))
                    breakFork(1);
                // In style 0 the right fork is also tried whenever the left one did not break.
                if (nStyle == 2 || nStyle == 3 || (nStyle == 0 && (input.fDrawRight < 0.5f || !aBreaks[1].m_bBroken)))
                    breakFork(2);
            }
        }
    }

    if (!result.bBifurcated || aBreaks[0].m_bBroken)
        return result;
    // A stopped fork breaks after its collision unless it already breaks earlier.
    for (int p = 1; p < kPartCount; ++p)
    {
        if (input.anStop[p] == -1)
            continue;
        const float fPercent = StopPercent(input, p);
        // An unbroken fork's percentage is overwritten, whatever breakFork left in it.
        if (!(aBreaks[p].m_bBroken && aBreaks[p].m_fBreakPercent < fPercent))
            aBreaks[p].m_fBreakPercent = fPercent;
        aBreaks[p].m_bBroken = true;
    }
    return result;
}
