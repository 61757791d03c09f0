#pragma once

// A wind property curve sampled ahead for the simulation: ten values at
// x = i / 9, read at the combined wind strength by linear interpolation.
struct WindCurve
{
    static const int kSampleCount = 10;

    float m_afSamples[kSampleCount] = {};
};
