#pragma once

#include <algorithm>
#include <cmath>

// The four wind values a branch hands to its points: a first-level branch
// fills its weight and packed direction in slots 0 and 1; a second-level
// branch keeps its parent's two and fills slots 2 and 3.
inline void SetBranchWindData(int nWindLevel, const float* afParent, float fWeight, float fDirection, float* afOut)
{
    if (nWindLevel == 1)
    {
        afOut[0] = fWeight;
        afOut[1] = fDirection;
        afOut[2] = 0.0f;
        afOut[3] = 0.0f;
    }
    else
    {
        afOut[0] = afParent[0];
        afOut[1] = afParent[1];
        afOut[2] = fWeight;
        afOut[3] = fDirection;
    }
}

// A point's weight slot: thousandths of the branch weight scaled by the
// weight profile there (never below 0), with the fraction of the branch's
// rotation riding in the fraction.
inline float PackPointWindWeight(float fProfile, float fBranchWeight, float fRotation)
{
    const float fAbsolute = std::fabs(fRotation);
    return std::trunc(std::max(fProfile, 0.0f) * fBranchWeight * 1000.0f) + (fAbsolute - std::trunc(fAbsolute));
}
