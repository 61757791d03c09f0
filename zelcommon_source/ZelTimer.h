#pragma once

#include <cstdint>

// High-resolution stopwatch over the monotonic clock. Elapsed values describe
// the last Start-Stop pair.
class ZelTimer
{
public:
    ZelTimer();

    void Start();
    void Stop();
    float GetElapsedSeconds() const;
    float GetElapsedMilliseconds() const;

private:
    double ElapsedSeconds() const;

    int64_t m_nFrequency; // ticks per second
    int64_t m_nStart;
    int64_t m_nStop;
};
