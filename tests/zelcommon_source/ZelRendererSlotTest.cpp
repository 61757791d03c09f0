/*
 * Checks that drawing without an installed renderer does no drawing but writes one error, and that
 * the error can appear again after a renderer has come and gone. The first test drives a single
 * slot directly; the second goes through the drawing calls of real objects, which reach their
 * renderers through shared access points. Both count exact console lines in the recording app, so
 * repeated calls show whether a report was held back.
 */
#include "ZelDisplayObject.h"
#include "ZelDisplayObjectRenderer.h"
#include "ZelDisplaySystem.h"
#include "ZelDisplaySystemHost.h"
#include "ZelGeometryBufferRenderer.h"
#include "ZelGrid.h"
#include "ZelGridRenderer.h"
#include "ZelImmediateModeBuffer.h"
#include "ZelLight.h"
#include "ZelLightRenderer.h"
#include "ZelRendererSlot.h"
#include "ZelViewRenderer.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
class PlainObject : public ZelDisplayObject
{
public:
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "PlainObject"; }
};

class PlainView : public ZelDisplaySystem
{
public:
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "PlainView"; }
};

struct Dummy
{
};

// Must match the slot's message to the letter, including the line end, because the tests count
// this text.
std::string Report(const char* pName)
{
    return std::string("<error> No ") + pName + " is installed: nothing is drawn.\n";
}

class ZelRendererSlotTest : public testing::Test
{
protected:
    RecordingSysApp m_app;
};
} // namespace

TEST_F(ZelRendererSlotTest, AMissingRendererIsReportedOnceUntilOneIsInstalledAgain)
{
    ZelRendererSlot<Dummy> slot("dummy renderer");
    EXPECT_EQ(slot.Get(), nullptr);
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u) << "asking without drawing reports nothing";

    EXPECT_EQ(slot.ForDrawing(), nullptr);
    EXPECT_EQ(slot.ForDrawing(), nullptr);
    EXPECT_EQ(m_app.CountConsole(Report("dummy renderer")), 1u);

    Dummy renderer;
    slot.Install(&renderer);
    EXPECT_EQ(slot.ForDrawing(), &renderer);
    // The slot holds a plain pointer to a local object, so it is told to drop it while the object
    // still exists.
    slot.Forget(&renderer);
    EXPECT_EQ(slot.ForDrawing(), nullptr);
    // The total is 2: one report from before the install and one after the renderer was forgotten.
    EXPECT_EQ(m_app.CountConsole(Report("dummy renderer")), 2u);
}

TEST_F(ZelRendererSlotTest, DrawingWithoutTheFrameworksRenderersReportsEachOnce)
{
    // The draws below must find nothing installed. A renderer left in place would be called
    // instead of reported missing, so the test stops here.
    ASSERT_EQ(ZelDisplayObjectRenderer::Get(), nullptr);
    ASSERT_EQ(ZelGridRenderer::Get(), nullptr);
    ASSERT_EQ(ZelLightRenderer::Get(), nullptr);
    ASSERT_EQ(ZelViewRenderer::Get(), nullptr);
    ASSERT_EQ(ZelGeometryBufferRenderer::Get(), nullptr);
    // Installing nothing arms every report afresh.
    ZelDisplayObjectRenderer::Install(nullptr);
    ZelGridRenderer::Install(nullptr);
    ZelLightRenderer::Install(nullptr);
    ZelViewRenderer::Install(nullptr);
    ZelGeometryBufferRenderer::Install(nullptr);

    PlainObject object;
    ZelGrid grid;
    ZelLight light;
    PlainView view;
    ZelDisplaySystemHost host(&view, ZelDisplaySystemHost::RefreshKind::ViewUpdate);
    ZelImmediateModeBuffer buffer;
    // One vertex and one index that refers to it give the indexed draw something to work on.
    buffer.Vertex3(0.0f, 0.0f, 0.0f);
    buffer.AddIndex(0);

    struct Case
    {
        const char* m_pRenderer;
        std::function<void()> m_fnDraw;
    };
    const Case aCases[] = {
        {"display-object renderer", [&] { object.Draw(0, false, nullptr); }},
        {"grid renderer", [&] { grid.DrawGrid(); }},
        {"light renderer", [&] { light.ApplyToGL(); }},
        {"view renderer", [&] { host.Paint(); }},
        {"geometry-buffer renderer", [&] { buffer.DrawIndexed(0); }},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pRenderer);
        c.m_fnDraw();
        // The second draw must stay silent, which keeps the count below at 1.
        c.m_fnDraw();
        EXPECT_EQ(m_app.CountConsole(Report(c.m_pRenderer)), 1u) << m_app.ConsoleText();
    }
}
