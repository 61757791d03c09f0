#pragma once

#include <vector>

// An animated float: keys at times in seconds, linear between them and held
// beyond the first and last. A curve without keys is no curve.
struct SSceneCurve
{
    std::vector<double> Times; // ascending
    std::vector<float> Values; // one per time

    bool IsEmpty() const { return Times.empty() || Values.size() != Times.size(); }
    // The value at the time; 0 for a curve without keys.
    float Evaluate(double dSeconds) const;
};
