/*
 * Computes how far one flare lifts the surface at a given angle and distance. The angles are first
 * unwrapped so their difference is the short way round, then the ridge's falloff across and its
 * fade along are multiplied, each shaped by a curve that counts as 1 when its record is null.
 */
#include "meshing/FlareProfile.h"

#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kPi = 3.1415927f;
const float kTwoPi = 6.2831855f;

float CurveFactor(HostConsole& console, const NodePropertyRecord* pRecord, float t)
{
    return pRecord != nullptr ? pRecord->EvaluateProfile(console, t) : 1.0f;
}
} // namespace

void UnwrapAngles(float& fA, float& fB)
{
    if (!(std::fabs(fA - fB) > kPi))
        return;
    // Whole turns off the larger one first, then the smaller one lifted.
    float& fLarger = fA > fB ? fA : fB;
    const float fSmaller = fA > fB ? fB : fA;
    // For 0.5 and 13.5 the remainder of 13 is about 0.434, so the larger becomes 0.934.
    fLarger = fSmaller + std::fmod(fLarger - fSmaller, kTwoPi);
    for (int nStep = 0; nStep < 4 && std::fabs(fA - fB) > kPi; ++nStep)
    {
        if (fA < fB)
            fA += kTwoPi;
        else
            fB += kTwoPi;
    }
}

float EvaluateScaledCurveProperty(HostConsole& console, const SkinFlare& flare, float a, float d,
                                  const NodePropertyRecord* pAcross, const NodePropertyRecord* pAlong, float fPinch,
                                  float fTwist)
{
    float fAngle = a + kTwoPi * fTwist;
    float fCentre = flare.m_fAngle;
    UnwrapAngles(fAngle, fCentre);
    const float fDelta = std::fabs(fAngle - fCentre);
    // Also turns away a half width of 0 and an extent of 0, both of which are divisors below.
    if (!(fDelta < flare.m_fHalfWidth) || flare.m_fExtent == 0.0f)
        return 0.0f;
    const float h = 1.0f - d / flare.m_fExtent;
    if (!(h > 0.0f))
        return 0.0f;
    const float u = fDelta / flare.m_fHalfWidth;
    const float k = CurveFactor(console, pAcross, u);
    const float e = CurveFactor(console, pAlong, std::min(std::max(d / flare.m_fExtent, 0.0f), 1.0f)) * h;
    // With u = 0.25, h = 0.5, both curves 1, pinch 0.1 and amount 0.4 this gives 0.65 * 0.4 * 0.5
    // = 0.13. Near the rim the pinch can outweigh the ridge and make the result negative.
    return ((1.0f - u) * k - fPinch) * flare.m_fAmount * e;
}
