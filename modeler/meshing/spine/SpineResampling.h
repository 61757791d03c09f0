#pragma once

#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpineResampleInput.h"
#include "meshing/spine/SpineSamples.h"

#include <cstdint>

class ZelBox;

// The resampling of a spine's skeleton into one level of detail: how many
// samples each part gets, where along the spine they fall (the segment
// length distribution with extra samples at the weld zone, the fork, a
// break, a cut and the frond ends), and the interpolated samples with their
// distances, percents, frames and frond ranges.
class SpineResampling
{
public:
    // More samples than a skin can ring (at least 4 vertices a ring, at most
    // INT32_MAX vertices) are refused.
    static const int32_t kMaxSamples = INT32_MAX / 4;

    // The samples of every part the level visits into samples; bounds takes
    // in the first level's samples. False, with every visited part left
    // without samples and the spine no longer forked, when a part would take
    // more than kMaxSamples samples (the weld zone's count is the user's;
    // the length count only sets the distribution's step).
    static bool Resample(const SpineMeshSettings& settings, const SpineResampleInput& input, SpineSamples& samples,
                         ZelBox& bounds);
};
