#include "node/LevelTeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{

struct LoopCase
{
    int nThreads;
    int nCount;
    int nChunk;
};

// One team through loops that grow, shrink and regrow the thread count:
// every index is handed out exactly once, to a thread of the loop's count.
TEST(LevelTeam, EveryIterationRunsOnceWhateverTheThreadCountBefore)
{
    const LoopCase cases[] = {
        {8, 1000, 2}, {3, 1000, 7}, {1, 10, 2}, {8, 7, 2}, {8, 1, 2},
        {8, 0, 2},    {2, 5, 0},    {6, 4096, 1}, {8, 999, 3},
    };
    LevelTeam team;
    for (int nRepeat = 0; nRepeat < 3; ++nRepeat)
    {
        for (const LoopCase& c : cases)
        {
            std::vector<int> vCalls(static_cast<size_t>(c.nCount), 0);
            std::vector<int> vThread(static_cast<size_t>(c.nCount), -1);
            team.Run(c.nThreads, c.nCount, c.nChunk, [&](int i, int nThread) {
                ++vCalls[static_cast<size_t>(i)];
                vThread[static_cast<size_t>(i)] = nThread;
            });
            for (int i = 0; i < c.nCount; ++i)
            {
                SCOPED_TRACE(::testing::Message() << c.nThreads << " threads, " << c.nCount << " iterations, index "
                                                  << i);
                EXPECT_EQ(1, vCalls[static_cast<size_t>(i)]);
                EXPECT_GE(vThread[static_cast<size_t>(i)], 0);
                EXPECT_LT(vThread[static_cast<size_t>(i)], c.nThreads < 1 ? 1 : c.nThreads);
            }
        }
    }
}

// Inside a shared loop every thread says so and nested OpenMP regions stay
// on their thread; a loop that runs alone says it is not shared, and the
// caller's thread count comes back afterwards.
TEST(LevelTeam, SharedLoopsAreMarkedAndKeepNestedRegionsOnTheirThread)
{
    LevelTeam team;
    const int nIterations = 64;
    std::atomic<int> nUnmarked{0};
    std::atomic<int> nWideNested{0};
    team.Run(4, nIterations, 1, [&](int, int) {
        if (!LevelTeam::IsSharingLoop())
            ++nUnmarked;
#ifdef _OPENMP
        int nTeam = 0;
#pragma omp parallel
        {
#pragma omp single
            nTeam = omp_get_num_threads();
        }
        if (nTeam != 1)
            ++nWideNested;
#endif
    });
    EXPECT_EQ(0, nUnmarked.load());
    EXPECT_EQ(0, nWideNested.load());
    EXPECT_FALSE(LevelTeam::IsSharingLoop());

    int nMarkedAlone = 0;
    team.Run(1, nIterations, 1, [&](int, int) { nMarkedAlone += LevelTeam::IsSharingLoop() ? 1 : 0; });
    EXPECT_EQ(0, nMarkedAlone);

#ifdef _OPENMP
    const int nBefore = omp_get_max_threads();
    omp_set_num_threads(3);
    team.Run(4, nIterations, 1, [](int, int) {});
    EXPECT_EQ(3, omp_get_max_threads());
    omp_set_num_threads(nBefore);
#endif
}

// A loop the calling thread finishes within its time alone never wakes the
// team, yet its iterations still count as shared (nested regions keep to
// one thread); a loop still running after that time is handed on as usual.
TEST(LevelTeam, ALoopFinishedAloneInTimeStaysOnTheCallingThreadButCountsAsShared)
{
    struct AloneCase
    {
        int nCount;
        std::chrono::nanoseconds loneTime;
        bool bAllOnCaller;
    };
    const AloneCase cases[] = {
        {1000, std::chrono::hours(1), true},
        {2, std::chrono::hours(1), true},
        {1000, std::chrono::nanoseconds(0), false},
    };
    LevelTeam team;
    for (const AloneCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.nCount << " iterations, lone time " << c.loneTime.count() << " ns");
        std::vector<int> vCalls(static_cast<size_t>(c.nCount), 0);
        std::vector<int> vThread(static_cast<size_t>(c.nCount), -1);
        std::atomic<int> nUnmarked{0};
        team.Run(
            8, c.nCount, 1,
            [&](int i, int nThread) {
                ++vCalls[static_cast<size_t>(i)];
                vThread[static_cast<size_t>(i)] = nThread;
                if (!LevelTeam::IsSharingLoop())
                    ++nUnmarked;
            },
            c.loneTime);
        EXPECT_EQ(0, nUnmarked.load());
        for (int i = 0; i < c.nCount; ++i)
        {
            EXPECT_EQ(1, vCalls[static_cast<size_t>(i)]) << "index " << i;
            if (c.bAllOnCaller)
            {
                EXPECT_EQ(0, vThread[static_cast<size_t>(i)]) << "index " << i;
            }
        }
    }
}

// The iterations the calling thread runs alone foretell the loop's time: a
// loop of costly iterations that would outlast the lone time wakes the team
// after a few of them rather than once that time is over, and one that fits
// in it still runs alone.
TEST(LevelTeam, ALoopForetoldToOutlastItsLoneTimeIsHandedOnEarly)
{
    struct ForetoldCase
    {
        int nCount;
        std::chrono::milliseconds loneTime;
        bool bAllOnCaller;
    };
    // One millisecond an iteration: the first loop fits in its lone time,
    // the second would keep the caller alone for 150 of its 200 iterations.
    const ForetoldCase cases[] = {
        {20, std::chrono::milliseconds(1000), true},
        {200, std::chrono::milliseconds(150), false},
    };
    LevelTeam team;
    for (const ForetoldCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.nCount << " iterations, lone time " << c.loneTime.count() << " ms");
        std::vector<int> vThread(static_cast<size_t>(c.nCount), -1);
        team.Run(
            8, c.nCount, 1,
            [&](int i, int nThread) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                vThread[static_cast<size_t>(i)] = nThread;
            },
            c.loneTime);
        int nOnCaller = 0;
        for (int nThread : vThread)
        {
            EXPECT_GE(nThread, 0);
            nOnCaller += nThread == 0 ? 1 : 0;
        }
        if (c.bAllOnCaller)
        {
            EXPECT_EQ(c.nCount, nOnCaller);
        }
        else
        {
            EXPECT_LT(nOnCaller, c.nCount / 2);
        }
    }
}

} // namespace
