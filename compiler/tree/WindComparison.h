#pragma once

#include "tree/SCompilerWind.h"

// Whether two wind curves of ten samples differ: the sum of the absolute
// differences exceeds 0.001.
bool WindCurvesDiffer(const float* pCurveA, const float* pCurveB);

// Whether the two leaf wind groups of the record are set up alike, so their
// geometry can share one group: the six leaf options of group 1 equal those
// of group 2, the five curves of leaf group 0 match those of leaf group 1
// and its six numbers are exactly equal (a NaN never is), and the ripple,
// tumble and twitch oscillations of the two groups match.
bool WindParamsPairsEqual(const SCompilerWind& wind);
