// The whole tree window's frame (properties, shader constants, the view's
// frame and the heads-up display) against the plain view frame of the same
// window in the same run, in the shaded and the realistic mode.

#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"
#include "treewindow/ui/CTreeWindow.h"
#include "view/gl/ModelerGlRenderers.h"

#include "ZelViewportOffset.h"
#include "gl/ZelGlRenderers.h"

namespace
{
const int kWidth = 800;
const int kHeight = 600;
// The window's own work over the view frame may cost this much.
const double kRatioLimit = 1.5;

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TreeWindowFrame(benchmark::State& state)
{
    GlTestContext context(kWidth, kHeight);
    if (!context.valid())
    {
        state.SkipWithError(("no GL context: " + context.error()).c_str());
        return;
    }
    RecordingSysApp app;
    // The application folder's neighbours: app_data and the preview shaders.
    app.m_strAppDirectory = std::string(VERDAXION_BINARY_DIR) + "/bin";
    InstallZelGlRenderers();
    InstallModelerGlRenderers();
    auto pWindow = std::make_unique<CTreeWindow>();
    pWindow->InitializeGL();
    pWindow->LoadDisplayResources();
    ZelSetViewportOffset(0, 0, kWidth, kHeight, kWidth, kHeight);
    pWindow->Resize(kWidth, kHeight);
    pWindow->GetTreeModel().GetDrawState().SetRenderMode(static_cast<int>(state.range(0)));
    const auto windowFrame = [&pWindow]() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pWindow->Draw();
    };
    const auto viewFrame = [&pWindow]() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pWindow->GetDisplaySystem().Render();
    };
    for (int i = 0; i < 3; ++i)
        Seconds(windowFrame);
    double dWindow = 0.0;
    double dView = 0.0;
    for (auto _ : state)
    {
        const double dSeconds = Seconds(windowFrame);
        state.SetIterationTime(dSeconds);
        dWindow += dSeconds;
        dView += Seconds(viewFrame);
    }
    const double dCount = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["window_frame_ms"] = dWindow / dCount * 1000.0;
    state.counters["view_frame_ms"] = dView / dCount * 1000.0;
    state.counters["ratio_to_view_frame"] = dView > 0.0 ? dWindow / dView : 0.0;
    state.counters["ratio_limit"] = kRatioLimit;
    state.counters["within_limit"] = dView > 0.0 && dWindow / dView <= kRatioLimit ? 1.0 : 0.0;
    pWindow->ReleaseGLResources();
}
} // namespace

BENCHMARK(BM_TreeWindowFrame)->ArgName("mode")->Arg(4)->Arg(11)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
