// Frames of the 3D view on a computed tree of about 370,000 triangles, at
// 800 x 600 in one and in four viewports: frames per second, and the ratio
// of a frame to the tree model's own draw of the same batches in the same
// viewports, measured in the same run. What the frame adds (states, reset
// list, grids, labels, ruler, gizmo, splitters, the walk) should stay small
// beside the geometry: the ratio is reported against kRatioLimit.
// Click and hover picks per second in one viewport, with the ratio of a
// click pick's frame to a plain frame of the same run: the pick frustum keeps
// the colour pass to the nodes under the pointer, so a pick stays within
// kPickRatioLimit plain frames.

#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "WholeTree.h"
#include "gl/GlTestContext.h"
#include "model/CAxis.h"
#include "model/FrameView.h"
#include "model/RenderContext.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/Projection.h"
#include "view/gl/FrameStatesGl.h"
#include "view/gl/ModelerGlRenderers.h"

#include "ZelViewportOffset.h"

namespace
{
const int kWidth = 800;
const int kHeight = 600;
// A frame may cost this much more than the model's own draws.
const double kRatioLimit = 1.5;
const double kPickRatioLimit = 2.0;

struct ViewBench
{
    ViewBench()
    {
        InstallModelerGlRenderers();
        m_display.SetModel(&m_tree.m_model);
        m_display.AddDisplayObject(&m_tree.m_model);
        m_display.AddDisplayObject(m_tree.m_model.GetAxis());
        m_tree.m_app.m_pActiveDisplaySystem = &m_display;
        ZelSetViewportOffset(0, 0, kWidth, kHeight, kWidth, kHeight);
        m_display.Resize(kWidth, kHeight);
        m_display.ZoomAll(true);
    }

    void Frame()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_display.Render();
        glFinish();
    }

    ~ViewBench() { FrameStatesGl::ReleaseResetLists(m_lists); }

    // The model's draw alone in each viewport the last frame drew, with
    // that viewport's matrices and the states a frame starts it from.
    void ModelDraws()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        CViewportLayout::Viewport aViewports[CViewportLayout::SLOT_COUNT];
        const int nCount = m_display.GetViewportLayout().GetViewports(aViewports);
        for (int i = 0; i < nCount; ++i)
        {
            m_display.SetDrawingSlot(aViewports[i].m_nSlot);
            const RenderContext& view = *m_display.GetView(aViewports[i].m_nSlot);
            FrameStatesGl::SetupRenderStates(m_display.GetRenderSettings(), m_lists);
            glViewport(view.m_aiViewport[0], view.m_aiViewport[1], view.m_aiViewport[2], view.m_aiViewport[3]);
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixd(view.m_adProjection);
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixd(view.m_adModelview);
            FrameView frameView;
            if (m_display.GetFrameView(frameView))
                m_tree.m_model.GetSceneDrawing().Draw(frameView);
        }
        glFinish();
    }

    WholeTree m_tree{kLarge};
    C3dDisplaySystem m_display;
    FrameStatesGl::ResetLists m_lists;
};

// One computed tree for every benchmark of the run; null (with the error
// reported) when it did not compute.
ViewBench* SharedBench(benchmark::State& state)
{
    static std::unique_ptr<ViewBench> s_pBench;
    if (!s_pBench)
        s_pBench = std::make_unique<ViewBench>();
    if (!s_pBench->m_tree.m_bOk || s_pBench->m_tree.m_dTriangles < 200000.0)
    {
        state.SkipWithError("the tree did not compute to 200,000 triangles");
        return nullptr;
    }
    return s_pBench.get();
}

template <typename Work> double Seconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ViewFrame(benchmark::State& state)
{
    GlTestContext context(kWidth, kHeight);
    if (!context.valid())
    {
        state.SkipWithError(("no GL context: " + context.error()).c_str());
        return;
    }
    ViewBench* pBench = SharedBench(state);
    if (pBench == nullptr)
        return;
    ViewBench& bench = *pBench;
    bench.m_display.SetLayout(static_cast<int>(state.range(0)));
    // The first frames and draws build the reset list, the batches and
    // their buffers: both are warm before either is measured.
    for (int i = 0; i < 2; ++i)
    {
        bench.Frame();
        bench.ModelDraws();
    }
    // Frames and model draws alternate, so that a busy machine weighs on
    // both alike.
    double dFrames = 0.0;
    double dModels = 0.0;
    for (auto _ : state)
    {
        const double dSeconds = Seconds([&bench]() { bench.Frame(); });
        state.SetIterationTime(dSeconds);
        dFrames += dSeconds;
        dModels += Seconds([&bench]() { bench.ModelDraws(); });
    }
    const double dCount = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    const double dModel = dModels / dCount;
    const double dFrame = dFrames / dCount;
    state.counters["triangles"] = bench.m_tree.m_dTriangles;
    state.counters["fps"] = dFrame > 0.0 ? 1.0 / dFrame : 0.0;
    state.counters["model_draw_ms"] = dModel * 1000.0;
    state.counters["frame_ms"] = dFrame * 1000.0;
    state.counters["ratio_to_model_draw"] = dModel > 0.0 ? dFrame / dModel : 0.0;
    state.counters["ratio_limit"] = kRatioLimit;
    state.counters["within_limit"] = dModel > 0.0 && dFrame / dModel <= kRatioLimit ? 1.0 : 0.0;
}
// A click pick (the projection's request) or a hover pick at the window's
// centre, alternating with plain frames.
void BM_ViewPick(benchmark::State& state)
{
    GlTestContext context(kWidth, kHeight);
    if (!context.valid())
    {
        state.SkipWithError(("no GL context: " + context.error()).c_str());
        return;
    }
    ViewBench* pBench = SharedBench(state);
    if (pBench == nullptr)
        return;
    ViewBench& bench = *pBench;
    const bool bHover = state.range(0) != 0;
    C3dDisplaySystem& display = bench.m_display;
    display.SetLayout(CViewportLayout::LO_SINGLE);
    ZelMouseState pointer;
    pointer.SetPosition(kWidth / 2.0f, kHeight / 2.0f);
    pointer.SetCurrentButton(ZelMouseState::kNoButton);
    bool bIgnored = false;
    display.OnMouseMove(pointer, 0.0f, 0.0f, bIgnored);
    auto pick = [&display, &bench, bHover]() {
        CFrameRenderer::PickState& pickState = display.GetFrame().GetPickState();
        if (bHover)
            pickState.m_bHoverHandled = true;
        else
            display.GetProjection(display.GetCurrentSlot())->SetPickRequested(true);
        bench.Frame();
        pickState.m_bHoverHandled = false;
    };
    for (int i = 0; i < 2; ++i)
    {
        bench.Frame();
        pick();
    }
    double dPicks = 0.0;
    double dFrames = 0.0;
    for (auto _ : state)
    {
        const double dSeconds = Seconds(pick);
        state.SetIterationTime(dSeconds);
        dPicks += dSeconds;
        dFrames += Seconds([&bench]() { bench.Frame(); });
    }
    const double dCount = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    const double dPick = dPicks / dCount;
    const double dFrame = dFrames / dCount;
    state.counters["picks_per_second"] = dPick > 0.0 ? 1.0 / dPick : 0.0;
    state.counters["pick_ms"] = dPick * 1000.0;
    state.counters["frame_ms"] = dFrame * 1000.0;
    state.counters["ratio_to_frame"] = dFrame > 0.0 ? dPick / dFrame : 0.0;
    state.counters["ratio_limit"] = kPickRatioLimit;
    state.counters["within_limit"] = dFrame > 0.0 && dPick / dFrame <= kPickRatioLimit ? 1.0 : 0.0;
}
} // namespace

BENCHMARK(BM_ViewPick)->ArgName("hover")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK(BM_ViewFrame)
    ->Arg(CViewportLayout::LO_SINGLE)
    ->Arg(CViewportLayout::LO_FOUR)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
