/*
 * Checks that redraw, compute and refresh requests collapse into flags plus at most one armed
 * timer, and that a single pass then serves those flags. The tests read the delays the fake timer
 * recorded, fire it by hand and run the pass against a fake host and tree window that log what
 * they are asked to do. The OpenMP tests cover the thread rule: a worker's request leaves only
 * flags, while the thread that opened the region may arm the timer.
 */
#include "shell/IdlePass.h"
#include "shell/IdleRequests.h"

#include "IdleTestDoubles.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <thread>

namespace
{
class IdleRequestsTest : public ::testing::Test
{
protected:
    // The timer fires and one pass runs.
    void RunPass()
    {
        // Firing comes first because it clears the active state; otherwise a request made after
        // the pass would find a timer still pending and would not start it.
        m_timer.Fire();
        CIdlePass::Run(m_requests, m_host);
    }

    FakeIdleTimer m_timer;
    CIdleRequests m_requests{m_timer};
    FakeIdleHost m_host;
};

TEST_F(IdleRequestsTest, ManyRequestsWithinTheDelayGiveOnePassAndOneCompute)
{
    std::vector<std::string> log;
    FakeIdleTreeWindow window(log);
    m_host.m_pWindow = &window;
    for (int i = 0; i < 10; ++i)
        m_requests.RequestCompute();
    // The first request arms the timer and the other nine find it active, hence one entry. The
    // braces matter: {10} is one element of value 10, (10) would be ten zeros.
    EXPECT_EQ(m_timer.m_vStarts, std::vector<int>{10});
    RunPass();
    EXPECT_EQ(std::count(log.begin(), log.end(), "compute"), 1);
    EXPECT_FALSE(m_requests.IsSet(CIdleRequests::COMPUTE));
    // Nothing left: the next pass computes nothing.
    RunPass();
    EXPECT_EQ(std::count(log.begin(), log.end(), "compute"), 1);
}

TEST_F(IdleRequestsTest, APendingPassKeepsItsTime)
{
    m_requests.RequestRedraw();
    // A shorter delay does not advance the pending pass.
    m_requests.RequestIdle(0.0f);
    m_requests.RequestIdle(1.9f);
    EXPECT_EQ(m_timer.m_vStarts, std::vector<int>{10});
    m_timer.Fire();
    // A delay is truncated.
    m_requests.RequestIdle(1.9f);
    // 1.9 becomes 1 ms, not 2, and starts anew because the timer was fired just before. The extra
    // parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(m_timer.m_vStarts, (std::vector<int>{10, 1}));
}

TEST_F(IdleRequestsTest, BatchModeAndClosingNeverArmTheTimer)
{
    for (const bool bBatch : {true, false})
    {
        FakeIdleTimer timer;
        CIdleRequests requests(timer);
        // The first run has batch mode without closing, the second closing without batch mode, so
        // each condition alone has to keep the timer unstarted.
        requests.SetBatchMode(bBatch);
        requests.SetClosing(!bBatch);
        requests.RequestCompute();
        requests.RequestRedraw();
        requests.RequestEditorRedraw(true);
        requests.RequestTreeWindowRefresh();
        requests.RequestMeshPaneRefresh(true);
        requests.SetPendingPropertyGroup("Leaf Collision");
        requests.RequestIdle(0.0f);
        EXPECT_TRUE(timer.m_vStarts.empty()) << bBatch;
    }
    // Batch mode has no views and no property bar to refresh.
    FakeIdleTimer timer;
    CIdleRequests requests(timer);
    requests.SetBatchMode(true);
    requests.RequestViewUpdate();
    requests.RequestPropertyBarRefresh(true);
    EXPECT_FALSE(requests.IsSet(CIdleRequests::VIEW_UPDATE | CIdleRequests::PROPERTY_BAR_REFRESH |
                                CIdleRequests::PROPERTY_BAR_REBUILD));
}

TEST_F(IdleRequestsTest, WorkerThreadsOnlySetFlagsAndOnePassServesThem)
{
    std::vector<std::string> log;
    FakeIdleTreeWindow window(log);
    m_host.m_pWindow = &window;
    const std::thread::id guiThread = std::this_thread::get_id();
    int nThreads = 0;
#pragma omp parallel num_threads(8)
    {
#pragma omp single
        // The barrier at the end of the single block makes the count complete before the requests
        // begin. It is checked after the region, as the runtime may supply fewer than eight
        // threads.
        nThreads = omp_get_num_threads();
        // Thread 0 is the GUI thread itself. A request from it would arm the timer and break the
        // check for no starts below.
        if (omp_get_thread_num() != 0)
        {
            for (int i = 0; i < 100; ++i)
            {
                m_requests.RequestCompute();
                m_requests.RequestEditorRedraw(i % 2 == 0);
                m_requests.RequestPropertyBarRefresh(i % 3 == 0);
                m_requests.RequestMeshPaneRefresh(true);
            }
        }
    }
    ASSERT_EQ(nThreads, 8);
    // No worker touched the timer, so no pass is armed yet.
    for (const std::thread::id thread : m_timer.m_vTouchThreads)
        EXPECT_EQ(thread, guiThread);
    EXPECT_TRUE(m_timer.m_vStarts.empty());
    EXPECT_TRUE(m_requests.IsSet(CIdleRequests::COMPUTE));
    EXPECT_TRUE(m_requests.IsSet(CIdleRequests::PROPERTY_BAR_REBUILD));

    // The GUI thread's next request arms it; one pass serves everything.
    m_requests.RequestRedraw();
    EXPECT_EQ(m_timer.m_vStarts, std::vector<int>{10});
    RunPass();
    // Seven workers made 700 compute requests, but these share one flag and so cost one compute.
    EXPECT_EQ(std::count(log.begin(), log.end(), "compute"), 1);
    EXPECT_EQ(m_host.Count("bar values"), 1);
    EXPECT_FALSE(m_requests.IsSet(CIdleRequests::COMPUTE | CIdleRequests::MESH_PANE_REFRESH |
                                  CIdleRequests::PROPERTY_BAR_REFRESH | CIdleRequests::VIEW_UPDATE));
}

TEST_F(IdleRequestsTest, TheMasterThreadOfAParallelRegionIsTheGuiThread)
{
#pragma omp parallel num_threads(8)
    {
        if (omp_get_thread_num() == 0)
            m_requests.RequestRedraw();
    }
    EXPECT_EQ(m_timer.m_vStarts, std::vector<int>{10});
}
} // namespace
