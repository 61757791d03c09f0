/*
 * Stores two steady clock readings and divides their difference by the tick rate; before any
 * reading the result is 0.
 */
#include "ZelTimer.h"

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

int64_t Now()
{
    return static_cast<int64_t>(Clock::now().time_since_epoch().count());
}
} // namespace

ZelTimer::ZelTimer()
    : m_nFrequency(static_cast<int64_t>(Clock::period::den / Clock::period::num))
    , m_nStart(0)
    , m_nStop(0)
{
}

void ZelTimer::Start()
{
    m_nStart = Now();
}

void ZelTimer::Stop()
{
    m_nStop = Now();
}

double ZelTimer::ElapsedSeconds() const
{
    // With 1000000000 ticks per second, a difference of 2500000 ticks gives 0.0025 seconds, or 2.5
    // milliseconds.
    return static_cast<double>(m_nStop - m_nStart) / static_cast<double>(m_nFrequency);
}

float ZelTimer::GetElapsedSeconds() const
{
    return static_cast<float>(ElapsedSeconds());
}

float ZelTimer::GetElapsedMilliseconds() const
{
    return static_cast<float>(ElapsedSeconds() * 1000.0);
}
