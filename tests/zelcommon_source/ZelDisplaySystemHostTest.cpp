// The calling order a hosting widget follows: creation, GL initialisation,
// paints of up to five passes and the mouse event translation.

#include "ZelDisplaySystem.h"
#include "ZelDisplaySystemHost.h"
#include "ZelMouseState.h"
#include "ZelViewRenderer.h"
#include "ZelViewportOffset.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

std::string Text(std::ostringstream& s)
{
    return s.str();
}

// The renderer and the view append to the same log, so comparing one vector also checks the order
// of calls across the two objects.
class RecordingViewRenderer : public ZelViewRenderer
{
public:
    explicit RecordingViewRenderer(Log& log) : m_log(log) {}

    bool InitializeExtensions(std::string& strError) override
    {
        m_log.push_back("extensions");
        // Counts down the planned failures. With m_nFailures at 1 the first call fails and fills
        // strError, and the second succeeds. The log line is written before this check, so failed
        // attempts show up too.
        if (m_nFailures > 0)
        {
            --m_nFailures;
            strError = "no GL";
            return false;
        }
        return true;
    }
    // Logs "viewport ..." and, when the frame is cleared, "clear ...".
    void StartFrame(const FrameStart& frame) override
    {
        std::ostringstream s;
        s << "viewport " << frame.m_nX << " " << frame.m_nY << " " << frame.m_nWidth << " " << frame.m_nHeight;
        m_log.push_back(Text(s));
        if (!frame.m_bClear)
            return;
        const ZelRgba& color = frame.m_clearColor;
        std::ostringstream c;
        c << "clear " << color.r << " " << color.g << " " << color.b << " " << color.a << " 0x" << std::hex
          << frame.m_uiClearMask;
        m_log.push_back(Text(c));
    }

    int m_nFailures = 0;

private:
    Log& m_log;
};

class TestView : public ZelDisplaySystem
{
public:
    explicit TestView(Log& log) : m_log(log) {}

    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "TestView"; }

    void OnHostCreated() override { m_log.push_back("created"); }
    void InitializeGL() override { m_log.push_back("initializeGL"); }
    void LoadDisplayResources() override { m_log.push_back("loadResources"); }
    void Resize(int32_t nWidth, int32_t nHeight) override
    {
        // The base call keeps the stored size up to date; the override only adds the log line.
        ZelDisplaySystem::Resize(nWidth, nHeight);
        std::ostringstream s;
        s << "resize " << nWidth << " " << nHeight;
        m_log.push_back(Text(s));
    }
    void Draw() override
    {
        ++m_nDraws;
        // The outputs start at -1, so a query that left one of them unwritten would show in the
        // log instead of passing for a zero offset.
        int x = -1, y = -1, w = -1, h = -1, fw = -1, fh = -1;
        ZelGetViewportOffset(x, y, w, h);
        ZelGetViewportFullSize(fw, fh);
        std::ostringstream s;
        s << "draw offset " << x << " " << y << " " << w << " " << h << " full " << fw << " " << fh;
        m_log.push_back(Text(s));
    }
    // Meant to be asked after a draw, when m_nDraws already counts that draw. With m_nExtraPasses
    // at 1, the first draw gives 1 <= 1 and asks for another, and the second gives 2 <= 1 and
    // stops.
    bool NeedsAnotherPass() const override { return m_nDraws <= m_nExtraPasses; }
    bool SkipsFrameClear() const override { return m_bSkipClear; }
    ZelRgba GetBackgroundColor() const override { return ZelRgba(0.25f, 0.5f, 0.75f, 1.0f); }
    uint32_t GetClearMask() const override { return 0x4100u; }

    void OnMousePress(ZelMouseState& state) override { Mouse("press", state); }
    void OnMouseRelease(ZelMouseState& state) override { Mouse("release", state); }
    void OnMouseDoubleClick(ZelMouseState& state) override { Mouse("double", state); }
    void OnMouseWheel(ZelMouseState& state, int32_t nDelta) override
    {
        std::ostringstream s;
        s << "wheel " << nDelta << " button " << state.GetCurrentButton();
        m_log.push_back(Text(s));
    }
    bool OnMouseMove(ZelMouseState& state, float fDx, float fDy, bool& bResync) override
    {
        float fX = 0, fY = 0;
        state.GetPosition(fX, fY);
        std::ostringstream s;
        s << "move " << fDx << " " << fDy << " at " << fX << " " << fY;
        m_log.push_back(Text(s));
        // Both answers come from fields the test sets: bResync tells the host to take a new base
        // position, the return value says that the view changed and needs a refresh.
        bResync = m_bResync;
        return m_bChanges;
    }

    // Keeps counting across paints, so a test that paints again with extra passes has to set it
    // back to 0 first.
    int m_nDraws = 0;
    int m_nExtraPasses = 0;
    bool m_bSkipClear = false;
    bool m_bResync = false;
    bool m_bChanges = false;

private:
    void Mouse(const char* pWhat, ZelMouseState& state)
    {
        float fX = 0, fY = 0;
        state.GetPosition(fX, fY);
        std::ostringstream s;
        // The three flags print as digits in index order, left, middle, right: "001" means that
        // only the right button is down.
        s << pWhat << " " << state.GetCurrentButton() << " at " << fX << " " << fY << " buttons "
          << state.IsButtonDown(0) << state.IsButtonDown(1) << state.IsButtonDown(2);
        m_log.push_back(Text(s));
    }

    Log& m_log;
};

class ZelDisplaySystemHostTest : public testing::Test
{
protected:
    void SetUp() override { ZelViewRenderer::Install(&m_renderer); }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture and the viewport offset is
        // global, so both are reset before the next test can see them.
        ZelViewRenderer::Install(nullptr);
        ZelSetViewportOffset(0, 0, 0, 0, 0, 0);
    }

    size_t CountBailOuts(int nPasses) const
    {
        return m_app.CountConsole("<error>INTERNAL ERROR:  Draw bailed out after " + std::to_string(nPasses) +
                                  " attemps\n");
    }

    // Declaration order matters here: m_renderer and m_view keep references to m_log, and m_host
    // takes the address of m_view, so each must be built after what it uses and destroyed before
    // it.
    RecordingSysApp m_app;
    Log m_log;
    RecordingViewRenderer m_renderer{m_log};
    TestView m_view{m_log};
    ZelDisplaySystemHost m_host{&m_view, ZelDisplaySystemHost::RefreshKind::EditorRedraw};
};
}

TEST_F(ZelDisplaySystemHostTest, AViewThatAlwaysWantsAnotherPassIsDrawnFiveTimes)
{
    m_host.Resize(64, 32);
    // Far above the limit, so the view still asks for more after the fifth draw. Paint then gives
    // up, returns the number of passes made and prints one message.
    m_view.m_nExtraPasses = 1000;
    EXPECT_EQ(m_host.Paint(), 5);
    EXPECT_EQ(m_view.m_nDraws, 5);
    EXPECT_EQ(CountBailOuts(5), 1u);
    EXPECT_EQ(m_app.ConsoleCallCount(), 1u);
}

TEST_F(ZelDisplaySystemHostTest, PassesFollowTheViewUpToFive)
{
    struct Case
    {
        int nExtraPasses;
        int nDraws;
        bool bBailOut;
    };
    // The last two cases both draw five times. With 4 extra passes the fifth draw gives 5 <= 4, so
    // the view is satisfied and nothing is printed; with 5 it gives 5 <= 5, so the limit cuts it
    // off and the message appears.
    const Case cases[] = {{0, 1, false}, {1, 2, false}, {3, 4, false}, {4, 5, false}, {5, 5, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nExtraPasses);
        m_app.ClearRecords();
        m_view.m_nDraws = 0;
        m_view.m_nExtraPasses = c.nExtraPasses;
        EXPECT_EQ(m_host.Paint(), c.nDraws);
        EXPECT_EQ(m_view.m_nDraws, c.nDraws);
        EXPECT_EQ(CountBailOuts(5), c.bBailOut ? 1u : 0u);
    }
}

TEST_F(ZelDisplaySystemHostTest, EveryPassSetsTheViewportClearsThenDraws)
{
    m_host.Resize(64, 32);
    m_log.clear();
    // One extra pass gives the same three lines twice: the viewport and the clear are repeated for
    // each pass, not done once per paint.
    m_view.m_nExtraPasses = 1;
    m_host.Paint();
    const Log expected = {
        "viewport 0 0 64 32", "clear 0.25 0.5 0.75 1 0x4100", "draw offset 0 0 64 32 full 64 32",
        "viewport 0 0 64 32", "clear 0.25 0.5 0.75 1 0x4100", "draw offset 0 0 64 32 full 64 32",
    };
    EXPECT_EQ(m_log, expected);

    m_log.clear();
    m_view.m_nDraws = 0;
    m_view.m_nExtraPasses = 0;
    // Skipping the clear removes only the clear line; the viewport is still set before the draw.
    m_view.m_bSkipClear = true;
    m_host.Paint();
    EXPECT_EQ(m_log, (Log{"viewport 0 0 64 32", "draw offset 0 0 64 32 full 64 32"}));
}

TEST_F(ZelDisplaySystemHostTest, WithoutARendererPaintsOnlyDraw)
{
    // The offset and full size are still set for the view when no renderer is installed; only the
    // renderer's own calls are missing.
    ZelViewRenderer::Install(nullptr);
    m_host.Resize(10, 10);
    m_log.clear();
    EXPECT_EQ(m_host.Paint(), 1);
    EXPECT_EQ(m_log, (Log{"draw offset 0 0 10 10 full 10 10"}));
}

// The loaded state is shared by all hosts, not kept in each one. A successful InitializeGL earlier
// in the same process would take "extensions" out of the first log, and the other tests here do
// not call it.
TEST_F(ZelDisplaySystemHostTest, ExtensionsLoadOncePerProcessAndAFailureIsRetried)
{
    m_renderer.m_nFailures = 1;
    m_host.OnCreated();
    m_host.InitializeGL();
    // A failed load does not stop the sequence: the view is still initialised and its resources
    // loaded. The renderer's error text ends up in the console message.
    EXPECT_EQ(m_log, (Log{"created", "extensions", "initializeGL", "loadResources"}));
    EXPECT_EQ(m_app.CountConsole("<error> GLEW initialization failed: no GL\n"), 1u);

    // The next context tries again; once loaded, the loader is left alone.
    Log other;
    TestView second(other);
    ZelDisplaySystemHost secondHost(&second, ZelDisplaySystemHost::RefreshKind::ViewUpdate);
    // The renderer still writes to m_log although the second view has its own log. The
    // "extensions" entry below therefore comes from secondHost, and the two lines after it from
    // m_host, which no longer loads anything.
    m_log.clear();
    secondHost.InitializeGL();
    m_host.InitializeGL();
    EXPECT_EQ(m_log, (Log{"extensions", "initializeGL", "loadResources"}));
    EXPECT_EQ(other, (Log{"initializeGL", "loadResources"}));
    EXPECT_EQ(m_app.CountConsole("GLEW"), 1u);
}

TEST_F(ZelDisplaySystemHostTest, ButtonsThatChangedArePressedOrReleasedInIndexOrder)
{
    m_host.Resize(200, 100);
    m_log.clear();
    using H = ZelDisplaySystemHost;
    // Each call passes the full set of buttons now held, not the one that changed, and the host
    // compares it with the previous set. The second call adds left and middle to right, so only 0
    // and 1 are pressed.
    m_host.OnPressOrRelease(10, 30, H::kRight);
    m_host.OnPressOrRelease(12, 30, H::kLeft | H::kRight | H::kMiddle);
    m_host.OnPressOrRelease(14, 40, H::kMiddle);
    // Position and button flags are updated as a whole before the first callback, which is why
    // "press 0" already reports all three buttons down.
    const Log expected = {
        // The y axis is flipped: 100 - 30.
        "press 2 at 10 70 buttons 001",
        "press 0 at 12 70 buttons 111",
        "press 1 at 12 70 buttons 111",
        "release 0 at 14 60 buttons 010",
        "release 2 at 14 60 buttons 010",
    };
    EXPECT_EQ(m_log, expected);
    // The current button stays at the last one reported, here the release of the right button.
    EXPECT_EQ(m_host.GetMouseState().GetCurrentButton(), 2);
}

TEST_F(ZelDisplaySystemHostTest, MovesReportTheChangeAndRebaseWhenAsked)
{
    m_host.Resize(200, 100);
    m_log.clear();
    m_host.OnPressOrRelease(10, 30, ZelDisplaySystemHost::kLeft);
    // The deltas are measured on the flipped axis: x goes from 10 to 13, and y from 100 - 30 = 70
    // to 100 - 26 = 74, giving "move 3 4".
    m_host.OnMove(13, 26, ZelDisplaySystemHost::kLeft);
    m_host.OnMove(13, 26, ZelDisplaySystemHost::kLeft);  // no motion: no call
    // The resync answer given for the move to 15 makes the next move only set the base position.
    // The jump to (100, 50) is not reported, and the step to 101 is measured from 100.
    m_view.m_bResync = true;
    m_host.OnMove(15, 26, ZelDisplaySystemHost::kLeft);
    m_view.m_bResync = false;
    // The view moved the cursor to (100, 50): that jump is not motion.
    m_host.OnMove(100, 50, ZelDisplaySystemHost::kLeft);
    m_host.OnMove(101, 50, ZelDisplaySystemHost::kLeft);
    // A button that comes up during a move is released before the move.
    m_host.OnMove(103, 50, 0);
    const Log expected = {
        "press 0 at 10 70 buttons 100",
        "move 3 4 at 13 74",
        "move 2 0 at 15 74",
        "move 1 0 at 101 50",
        "release 0 at 103 50 buttons 000",
        "move 2 0 at 103 50",
    };
    EXPECT_EQ(m_log, expected);
    EXPECT_EQ(m_app.EditorRedrawRequests(), 0);
}

TEST_F(ZelDisplaySystemHostTest, AMoveThatChangedTheViewAsksTheRightRefresh)
{
    m_host.Resize(200, 100);
    m_view.m_bChanges = true;
    // The first move a host receives only sets the base position. The view is called for the
    // second one alone, so there is one request and not two.
    m_host.OnMove(1, 1, 0);
    m_host.OnMove(2, 1, 0);
    EXPECT_EQ(m_app.EditorRedrawRequests(), 1);
    EXPECT_EQ(m_app.ViewUpdateRequests(), 0);

    Log other;
    TestView tree(other);
    tree.m_bChanges = true;
    ZelDisplaySystemHost treeHost(&tree, ZelDisplaySystemHost::RefreshKind::ViewUpdate);
    treeHost.OnMove(1, 1, 0);
    treeHost.OnMove(1, 3, 0);
    EXPECT_EQ(m_app.ViewUpdateRequests(), 1);
    // Both hosts report to the same application object, so an unchanged count shows that the
    // second host asked only for a view update.
    EXPECT_EQ(m_app.EditorRedrawRequests(), 1);
}

TEST_F(ZelDisplaySystemHostTest, DoubleClicksAndWheelsSetTheCurrentButton)
{
    m_host.Resize(200, 100);
    m_log.clear();
    struct Case
    {
        ZelDisplaySystemHost::Button eButton;
        int nCurrent;
    };
    // The indices are not consecutive: Other maps to 4, not 3.
    const Case cases[] = {{ZelDisplaySystemHost::Button::Left, 0},
                          {ZelDisplaySystemHost::Button::Middle, 1},
                          {ZelDisplaySystemHost::Button::Right, 2},
                          {ZelDisplaySystemHost::Button::Other, 4}};
    for (const Case& c : cases)
    {
        m_log.clear();
        // The held buttons and the clicked button are separate arguments. The flags stay at "100"
        // in each case while the current button follows eButton, and no press is reported
        // alongside the double click.
        m_host.OnDoubleClick(5, 25, ZelDisplaySystemHost::kLeft, c.eButton);
        EXPECT_EQ(m_log, (Log{"double " + std::to_string(c.nCurrent) + " at 5 75 buttons 100"}));
    }
    m_log.clear();
    m_host.OnWheel(-120);
    // The wheel replaces the 4 left by the last double click with 1, the middle button, and hands
    // the delta on unchanged.
    EXPECT_EQ(m_log, (Log{"wheel -120 button 1"}));
}
