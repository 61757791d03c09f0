// Stopwatch over the monotonic clock.

#include "ZelTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

TEST(ZelTimer, NewTimerReadsZero)
{
    ZelTimer timer;
    EXPECT_EQ(timer.GetElapsedSeconds(), 0.0f);
    EXPECT_EQ(timer.GetElapsedMilliseconds(), 0.0f);
}

TEST(ZelTimer, MeasuresTheLastStartStopPair)
{
    ZelTimer timer;
    timer.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    timer.Stop();
    const float seconds = timer.GetElapsedSeconds();
    const float millis = timer.GetElapsedMilliseconds();
    EXPECT_GE(seconds, 0.029f);
    EXPECT_LT(seconds, 10.0f);
    EXPECT_NEAR(millis, seconds * 1000.0f, std::fabs(millis) * 1e-6f);
    // Without a new Stop the reading stays that of the pair.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(timer.GetElapsedSeconds(), seconds);

    // A second pair replaces the first.
    timer.Start();
    timer.Stop();
    EXPECT_GE(timer.GetElapsedSeconds(), 0.0f);
    EXPECT_LT(timer.GetElapsedSeconds(), seconds);
}
