// Moving the view over a computed tree only redraws it: no navigation asks
// the model to compute.

#include "model/TreeModel.h"
#include "model/RenderContext.h"

#include "ZelMouseState.h"

#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"
#include "view/ModelViewFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace
{
// The current button names the one an event is about and bDown says whether it is held, so a
// release passes the same button with false. Wheel events pass kNoButton.
ZelMouseState MouseAt(int nX, int nY, int nButton, bool bDown)
{
    ZelMouseState state;
    state.SetPosition(static_cast<float>(nX), static_cast<float>(nY));
    state.SetCurrentButton(nButton);
    state.SetButton(nButton, bDown);
    return state;
}

// The model, display and recording app come from ModelView, so all steps of the test act on one
// display and one computed tree.
class NavigationComputeTest : public testing::Test, protected ModelView<RecordingSysApp>
{
protected:
    void Render() { ModelView::Render(128); }

    // A press, three moves with the buttons held and a release.
    void Drag(int nButton, int nX, int nY, int nDx, int nDy)
    {
        // The held button is told to the app as well as to the mouse state. It is set before the
        // press and cleared before the release, so the app's answer agrees with the event being
        // handled.
        m_app.m_abNavigationInput[nButton] = true;
        ZelMouseState press = MouseAt(nX, nY, nButton, true);
        m_display.OnMousePress(press);
        for (int i = 1; i <= 3; ++i)
        {
            // Positions add up from the press point while the deltas passed below are per move:
            // the orbit goes from (64, 64) to (70, 66), (76, 68) and (82, 70).
            ZelMouseState move = MouseAt(nX + i * nDx, nY + i * nDy, nButton, true);
            bool bIgnored = false;
            m_display.OnMouseMove(move, static_cast<float>(nDx), static_cast<float>(nDy), bIgnored);
            Render();
        }
        m_app.m_abNavigationInput[nButton] = false;
        ZelMouseState release = MouseAt(nX + 3 * nDx, nY + 3 * nDy, nButton, false);
        m_display.OnMouseRelease(release);
        Render();
    }
};

TEST_F(NavigationComputeTest, OrbitPanDollyWheelSplittersAndLayoutsComputeNothing)
{
    GlTestContext context(128, 128);
    REQUIRE_GL_CONTEXT(context);
    // Compute first and drop the pending request, so that a request found later can only come from
    // a navigation step. The first Render runs before ClearRecords for the same reason.
    m_model.GetCompute().Compute();
    m_model.GetCompute().ClearComputeRequest();
    Render();
    m_app.ClearRecords();

    // bMoves marks the steps after which the upper right view must differ. The others are checked
    // only for asking no compute.
    struct Step
    {
        const char* pName;
        bool bMoves;
        std::function<void()> fnRun;
    };
    const Step aSteps[] = {
        {"orbit", true, [this]() { Drag(0, 64, 64, 6, 2); }},
        {"pan", true, [this]() { Drag(1, 64, 64, -4, 5); }},
        {"dolly", false, [this]() {
             m_app.m_bAltDown = true;
             Drag(2, 64, 64, 0, 7);
             m_app.m_bAltDown = false;
         }},
        {"wheel", true, [this]() {
             ZelMouseState wheel = MouseAt(64, 64, ZelMouseState::kNoButton, false);
             m_display.OnMouseWheel(wheel, 120);
             // The two turns must not cancel out: 120 - 240 leaves -120, so the view ends
             // somewhere other than where it began.
             m_display.OnMouseWheel(wheel, -240);
             Render();
         }},
        {"field of view", false, [this]() {
             m_app.m_bControlDown = true;
             ZelMouseState wheel = MouseAt(64, 64, ZelMouseState::kNoButton, false);
             m_display.OnMouseWheel(wheel, 120);
             m_app.m_bControlDown = false;
             Render();
         }},
        {"layouts", false, [this]() {
             m_display.SetLayout(CViewportLayout::LO_FOUR);
             Render();
             ZelMouseState maximise = MouseAt(100, 100, 1, false);
             m_display.OnMouseDoubleClick(maximise);
             Render();
             m_display.OnMouseDoubleClick(maximise);
             Render();
         }},
        {"splitters", false, [this]() { Drag(0, 64, 64, 3, -3); }},
    };
    for (const Step& step : aSteps)
    {
        // A copy, because the step changes the display's view in place and a reference would
        // compare the view with itself.
        const RenderContext before = *m_display.GetView(CViewportLayout::PT_UPPER_RIGHT);
        step.fnRun();
        const RenderContext& after = *m_display.GetView(CViewportLayout::PT_UPPER_RIGHT);
        if (step.bMoves)
        {
            EXPECT_FALSE(std::equal(before.m_adModelview, before.m_adModelview + 16, after.m_adModelview) &&
                         std::equal(before.m_adProjection, before.m_adProjection + 16, after.m_adProjection))
                << step.pName << ": the view moved";
        }
        EXPECT_FALSE(m_model.GetCompute().IsComputeRequested()) << step.pName;
        EXPECT_EQ(m_app.RecomputeRequests(), 0) << step.pName;
    }
    // The second double click undid the first one's change of layout, and the splitter drag kept
    // the four views.
    EXPECT_EQ(m_display.GetLayout(), CViewportLayout::LO_FOUR);
}
} // namespace
