#pragma once

// Whether the program runs without a window, and its clock: every program
// answers these.
class HostRunState
{
public:
    virtual ~HostRunState() = default;
    virtual bool IsBatchMode() = 0;
    // Seconds on a monotonic clock; only differences are meaningful.
    virtual double GetTimeSeconds() = 0;
};
