#pragma once

#include "ZelMatrix3.h"

#include <cstddef>
#include <vector>

struct SpineVertex;

// Steps of regrowing a skeleton along a hand-drawn path, shared by the spine
// and the subdivision branch.

// Point i's place along a run of n points, 0 to 1 (0 for a single point).
inline float PathFraction(size_t i, size_t n)
{
    return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
}

// The turn from each path frame to the next one's; the first and last are
// the identity.
std::vector<ZelMatrix3> TurnsBetweenFrames(const std::vector<ZelMatrix3>& frames);

// The frames along the grown points: the first one's axes normalised, each
// later one pointing at the next point with its side axis carried on from
// the point before, each turned about Z by its roll (rollDegrees[i], none
// when the list is empty); the last copies the one before. Fewer than two
// points are left as they are.
void CarrySideAxes(std::vector<SpineVertex>& points, const std::vector<float>& rollDegrees);
