/*
 * Evaluates a keyed curve by binary search and linear interpolation.
 */
#include "import/SSceneCurve.h"

#include <algorithm>

float SSceneCurve::Evaluate(double dSeconds) const
{
    if (IsEmpty())
        return 0.0f;
    if (dSeconds <= Times.front())
        return Values.front();
    if (dSeconds >= Times.back())
        return Values.back();
    // The early returns leave a key on both sides. Keys 10 at 0 s and 20 at 2 s give 12.5 at 0.5
    // s.
    const size_t nNext = static_cast<size_t>(std::upper_bound(Times.begin(), Times.end(), dSeconds) - Times.begin());
    const size_t nPrev = nNext - 1;
    const double dSpan = Times[nNext] - Times[nPrev];
    const double t = dSpan > 0.0 ? (dSeconds - Times[nPrev]) / dSpan : 0.0;
    return static_cast<float>(Values[nPrev] + (Values[nNext] - Values[nPrev]) * t);
}
