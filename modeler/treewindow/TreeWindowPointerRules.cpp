/*
 * Turns pointer positions and heads-up geometry into tool modes, gauge values and hit-test
 * answers. The functions keep no state, so results depend on the arguments alone. The two gauge
 * functions divide by the gauge's height and therefore refuse a zero or non-finite one before
 * writing their output.
 */
#include "treewindow/TreeWindowPointerRules.h"

#include <algorithm>
#include <cmath>

namespace TreeWindowPointerRules
{
int NextToolMode(int nCurrent, int nTool)
{
    return nCurrent == nTool ? 0 : nTool;
}

bool GaugePosition(float fY, float fGrab, float fBottom, float fTop, float& fValue)
{
    const float fHeight = fTop - fBottom;
    if (fHeight == 0.0f || !std::isfinite(fHeight))
        return false;
    fValue = std::clamp((fY - fGrab - fBottom) / fHeight, 0.0f, 1.0f);
    return true;
}

// On a gauge from 100 to 300 with the strength handle at 200, a gust position of 0.75 gives 0.75 -
// 0.5 = 0.25.
bool GustStrengthAt(float fGustPosition, float fStrengthHandle, float fBottom, float fTop, float& fValue)
{
    const float fHeight = fTop - fBottom;
    if (fHeight == 0.0f || !std::isfinite(fHeight))
        return false;
    fValue = std::max(fGustPosition - (fStrengthHandle - fBottom) / fHeight, kMinimumGustStrength);
    return true;
}

// The test order settles overlaps: where handles lie within reach of each other, strength wins,
// then gust strength, then frequency, then the variance strip.
WindHandle HoveredWindHandle(const WindGauge& gauge, float fX, float fY, float fWidth, bool bGusting)
{
    if (std::fabs(fY - gauge.m_fStrengthHandle) < kHandleReach && fX < fWidth - 20.0f)
        return kWindStrength;
    if (!bGusting)
        return kNoWindHandle;
    if (std::fabs(fY - gauge.m_fGustStrengthHandle) < kHandleReach && fX < fWidth - 34.0f)
        return kGustStrength;
    if (std::fabs(fY - gauge.m_fGustFrequencyHandle) < kHandleReach)
        return kGustFrequency;
    if (fY > gauge.m_fGustVarianceLow - 1.0f && fY < gauge.m_fGustVarianceHigh + 1.0f && fX > fWidth - 34.0f &&
        fX < fWidth - 19.0f)
        return kGustVariance;
    return kNoWindHandle;
}

// A 1000 by 800 widget at 0.3 gives a margin of 24 and an edge of 0.37 * 800 * 0.97, about 287.
PreviewSquare LightmapPreviewSquare(float fWidth, float fHeight, float fViewPercent)
{
    const float fSize = std::min(fWidth, fHeight);
    PreviewSquare square;
    square.m_fMargin = 0.03f * fSize;
    square.m_fEdge = (fViewPercent * 0.9f + 0.1f) * fSize * 0.97f;
    return square;
}

// The point is inside when no two edges see it on opposite sides, so either winding order works.
bool TriangleContains(const float afA[2], const float afB[2], const float afC[2], float fX, float fY)
{
    auto side = [fX, fY](const float* p, const float* q) {
        return (q[0] - p[0]) * (fY - p[1]) - (q[1] - p[1]) * (fX - p[0]);
    };
    const float f1 = side(afA, afB);
    const float f2 = side(afB, afC);
    const float f3 = side(afC, afA);
    const bool bNegative = f1 < 0.0f || f2 < 0.0f || f3 < 0.0f;
    const bool bPositive = f1 > 0.0f || f2 > 0.0f || f3 > 0.0f;
    return !(bNegative && bPositive);
}
} // namespace TreeWindowPointerRules
