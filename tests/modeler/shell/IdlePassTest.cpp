/*
 * Runs single idle passes against fake timer, host and window objects and checks the order of the
 * work and the timer restarts. A test sets requests and host state, RunPass fires the timer and
 * runs the pass, and the fakes record what was called. Host and window share one log, so its order
 * shows how their calls interleave. Served requests must not come back in a later pass, while a
 * compute held up by a progress dialog must survive.
 */
#include "shell/IdlePass.h"
#include "shell/IdleRequests.h"

#include "IdleTestDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class IdlePassTest : public ::testing::Test
{
protected:
    // The window is handed the host's log, so m_host has to be declared before m_window.
    IdlePassTest() : m_window(m_host.m_log) {}

    void RunPass()
    {
        m_timer.Fire();
        CIdlePass::Run(m_requests, m_host);
    }
    // An entry that is absent gives the log's size, so check for that before comparing two
    // positions.
    size_t IndexOf(const std::string& strEntry) const
    {
        return static_cast<size_t>(std::find(m_host.m_log.begin(), m_host.m_log.end(), strEntry) -
                                   m_host.m_log.begin());
    }

    FakeIdleTimer m_timer;
    CIdleRequests m_requests{m_timer};
    FakeIdleHost m_host;
    FakeIdleTreeWindow m_window;
};

TEST_F(IdlePassTest, AnOpenProgressDialogOnlyRearmsThePassUntilItCloses)
{
    m_host.m_pWindow = &m_window;
    m_host.m_bProgressOpen = true;
    m_requests.RequestCompute();
    for (int nPass = 0; nPass < 3; ++nPass)
        RunPass();
    EXPECT_TRUE(m_host.m_log.empty());
    // The 10 comes from the compute request, then each blocked pass restarts the timer with 500.
    EXPECT_EQ(m_timer.m_vStarts, (std::vector<int>{10, 500, 500, 500}));
    EXPECT_TRUE(m_requests.IsSet(CIdleRequests::COMPUTE));

    // No new request is made here: the compute still pending from the start is what this pass
    // serves.
    m_host.m_bProgressOpen = false;
    RunPass();
    EXPECT_EQ(m_host.Count("compute"), 1);
}

TEST_F(IdlePassTest, AComputeWithoutATreeWindowHandsAnEmptySelection)
{
    m_requests.RequestCompute();
    RunPass();
    ASSERT_EQ(m_host.m_vBarSelections.size(), 1u);
    EXPECT_TRUE(m_host.m_vBarSelections[0].empty());
    // Nothing to record or name without a window; the asset panes follow.
    EXPECT_EQ(m_host.Count("menus"), 0);
    EXPECT_EQ(m_host.Count("asset panes"), 1);
}

TEST_F(IdlePassTest, AComputeRecordsTheWindowsSelectionAfterComputing)
{
    m_host.m_pWindow = &m_window;
    m_requests.RequestCompute();
    RunPass();
    const std::vector<std::string> expected = {"leaf collision", "compute",      "bar selection", "track selection",
                                               "menus",          "toolbar",      "asset panes"};
    EXPECT_EQ(m_host.m_log, expected);
}

TEST_F(IdlePassTest, TheOpenUndoStepClosesAfterTheMenusNameIt)
{
    m_host.m_pWindow = &m_window;
    m_window.m_bUndoOpen = true;
    RunPass();
    // Without this check a missing "end undo step" would get the largest index and the order test
    // below could pass.
    ASSERT_LT(IndexOf("end undo step"), m_host.m_log.size());
    EXPECT_LT(IndexOf("menus"), IndexOf("end undo step"));
    // A held navigation button skips leaf collision.
    m_host.m_log.clear();
    m_host.m_bNavigationHeld = true;
    RunPass();
    EXPECT_EQ(m_host.Count("leaf collision"), 0);
}

// Closing the step is what marks the model modified: the tab's mark is
// updated after it, in the same pass, whether or not a compute follows.
TEST_F(IdlePassTest, TheMenusAndTheModifiedMarkFollowTheClosedStepInTheSamePass)
{
    m_host.m_pWindow = &m_window;
    m_window.m_bUndoOpen = true;
    RunPass();
    // The menus are updated twice: first while the step is open, so they can name it, then after
    // it has closed.
    const std::vector<std::string> expected = {"menus", "end undo step", "menus", "leaf collision"};
    EXPECT_EQ(m_host.m_log, expected);
}

TEST_F(IdlePassTest, AnAnimatingWindowKeepsOneMillisecondPassesExceptUnderAFileDialog)
{
    m_host.m_pWindow = &m_window;
    m_window.m_bAnimating = true;
    RunPass();
    RunPass();
    EXPECT_EQ(m_timer.m_vStarts, (std::vector<int>{1, 1}));
    // The window is still animating, yet the pass under the file dialog adds no start, so the
    // count stays at 2.
    m_host.m_bFileDialogOpen = true;
    RunPass();
    EXPECT_EQ(m_timer.m_vStarts.size(), 2u);
    m_host.m_bFileDialogOpen = false;
    m_window.m_bAnimating = false;
    RunPass();
    EXPECT_EQ(m_timer.m_vStarts.size(), 2u);
}

// The other windows animate while the user is in another window or no tree
// window is open; otherwise the active one alone does.
TEST_F(IdlePassTest, OtherWindowsAnimateOnlyWhileTheMainWindowIsNotActive)
{
    struct SCase
    {
        bool bTreeWindow;
        bool bMainWindowActive;
        int nOtherSteps;
    };
    for (const SCase& c : {SCase{true, true, 0}, SCase{true, false, 1}, SCase{false, false, 1}, SCase{false, true, 1}})
    {
        // Each case gets its own fakes, so logs and timer starts do not carry over.
        FakeIdleTimer timer;
        CIdleRequests requests{timer};
        FakeIdleHost host;
        FakeIdleTreeWindow window(host.m_log);
        host.m_pWindow = c.bTreeWindow ? &window : nullptr;
        host.m_bMainWindowActive = c.bMainWindowActive;
        host.m_bOthersAnimating = true;
        timer.Fire();
        CIdlePass::Run(requests, host);
        EXPECT_EQ(host.m_nOtherWindowSteps, c.nOtherSteps) << c.bTreeWindow << c.bMainWindowActive;
        // An animating other window keeps the passes coming.
        EXPECT_EQ(timer.m_vStarts, c.nOtherSteps != 0 ? std::vector<int>{1} : std::vector<int>{})
            << c.bTreeWindow << c.bMainWindowActive;
    }
}

TEST_F(IdlePassTest, APropertyGroupBecomesTheFilterOnce)
{
    m_requests.SetPendingPropertyGroup("Leaf Collision");
    RunPass();
    RunPass();
    EXPECT_EQ(m_host.Count("filter Leaf Collision"), 1);
    // An empty name cancels one not yet served.
    m_requests.SetPendingPropertyGroup("Wind");
    // Both calls come before the next pass, so the empty name replaces "Wind" while it is still
    // waiting.
    m_requests.SetPendingPropertyGroup("");
    RunPass();
    EXPECT_EQ(m_host.Count("filter Wind"), 0);
}

TEST_F(IdlePassTest, PropertyBarRequestsRebuildOnceAndRebuildsAccumulate)
{
    struct Case
    {
        std::vector<bool> rebuilds;
        const char* pExpected;
    };
    const Case cases[] = {{{true}, "bar rebuild"}, {{false}, "bar values"}, {{true, false}, "bar rebuild"},
                          {{false, true}, "bar rebuild"}};
    for (const Case& c : cases)
    {
        m_host.m_log.clear();
        for (const bool bRebuild : c.rebuilds)
            m_requests.RequestPropertyBarRefresh(bRebuild);
        RunPass();
        // The second pass must add nothing, or the log would hold more than the one entry
        // expected. A rebuild wins over a values refresh in either order.
        RunPass();
        EXPECT_EQ(m_host.m_log, std::vector<std::string>{c.pExpected});
    }
}
} // namespace
