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
// The iterations run alone foretell the loop's time: a loop of costly
// iterations that would outlast the lone time wakes the team after a few of
// them rather than once that time is over, and one that fits still runs alone.
TEST(LevelTeam, ALoopFinishedAloneInTimeStaysOnTheCallingThreadButCountsAsShared)
{
    enum class Where
    {
        AllOnCaller,
        Anywhere,
        MostlyOnHelpers
    };
    struct AloneCase
    {
        int nCount;
        std::chrono::nanoseconds loneTime;
        std::chrono::milliseconds iterationTime;
        Where where;
    };
    const std::chrono::milliseconds cheap(0);
    const std::chrono::milliseconds costly(1);
    const AloneCase cases[] = {
        {1000, std::chrono::hours(1), cheap, Where::AllOnCaller},
        {2, std::chrono::hours(1), cheap, Where::AllOnCaller},
        {1000, std::chrono::nanoseconds(0), cheap, Where::Anywhere},
        {20, std::chrono::seconds(1), costly, Where::AllOnCaller},
        // Alone until its lone time it would keep 150 of its 200 iterations.
        {200, std::chrono::milliseconds(150), costly, Where::MostlyOnHelpers},
    };
    LevelTeam team;
    for (const AloneCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.nCount << " iterations of " << c.iterationTime.count()
                                          << " ms, lone time " << c.loneTime.count() << " ns");
        std::vector<int> vCalls(static_cast<size_t>(c.nCount), 0);
        std::vector<int> vThread(static_cast<size_t>(c.nCount), -1);
        std::atomic<int> nUnmarked{0};
        team.Run(
            8, c.nCount, 1,
            [&](int i, int nThread) {
                if (c.iterationTime > cheap)
                    std::this_thread::sleep_for(c.iterationTime);
                ++vCalls[static_cast<size_t>(i)];
                vThread[static_cast<size_t>(i)] = nThread;
                if (!LevelTeam::IsSharingLoop())
                    ++nUnmarked;
            },
            c.loneTime);
        EXPECT_EQ(0, nUnmarked.load());
        int nOnCaller = 0;
        for (int i = 0; i < c.nCount; ++i)
        {
            EXPECT_EQ(1, vCalls[static_cast<size_t>(i)]) << "index " << i;
            nOnCaller += vThread[static_cast<size_t>(i)] == 0 ? 1 : 0;
        }
        if (c.where == Where::AllOnCaller)
        {
            EXPECT_EQ(c.nCount, nOnCaller);
        }
        else if (c.where == Where::MostlyOnHelpers)
        {
            EXPECT_LT(nOnCaller, c.nCount / 2);
        }
    }
}

} // namespace
