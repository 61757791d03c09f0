// The generation editor's layout and draw of 1,000 generators (a tree of
// fan-out 10) in a GL context, in frames per second and against the
// machine's own limit measured in the same run: a plain pass over the
// generator list reading what the layout reads. Needs a display with GLX:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a bench/modeler_gl_bench

#include "GeneratorFan.h"
#include "ZelQtImage.h"
#include "PlainSysApp.h"
#include "ZelViewRenderer.h"
#include "generation/CGenerator.h"
#include "generation_editor/GenerationEditorLayout.h"
#include "generation_editor/gl/GenerationEditorRenderer.h"
#include "gl/GlTestContext.h"
#include "gl/ZelGlRenderers.h"
#include "model/TreeModel.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
// The pictures and the font come from the source tree's app_data.
class DrawBenchHost : public PlainSysApp
{
public:
    ZelGuid NewGuid() override { return ZelGuid{{0xD8A3u, 0u, ++m_uiCounter, 0xB0A7u}}; }
    std::string GetAppDirectory() override { return VERDAXION_SOURCE_DIR "/bin"; }
    bool LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                   unsigned char*& pPixels) override
    {
        return ZelQtLoadImage(pPath, bPadRows, nWidth, nHeight, nChannels, pPixels);
    }

private:
    uint32_t m_uiCounter = 0;
};

double PlainPassSeconds(const std::vector<CGenerator*>& generators, int nPasses)
{
    const auto start = std::chrono::steady_clock::now();
    float fSum = 0.0f;
    for (int n = 0; n < nPasses; ++n)
    {
        for (const CGenerator* pGenerator : generators)
            fSum += pGenerator->GetEditorState().GetEditorTarget().x + static_cast<float>(pGenerator->GetLevel());
    }
    benchmark::DoNotOptimize(fSum);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GenerationEditorLayoutAndDraw(benchmark::State& state)
{
    // One application object for the whole program (the view benchmark's too).
    EnsureGlTestApplication();

    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    QOpenGLContext context;
    context.setFormat(format);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface))
    {
        state.SkipWithError("no GL context (run under a display with GLX)");
        return;
    }
    DrawBenchHost host;
    InstallZelGlRenderers();
    std::string strError;
    if (ZelViewRenderer* pRenderer = ZelViewRenderer::ForDrawing())
        pRenderer->InitializeExtensions(strError);

    CTreeModel model;
    BuildGeneratorFan(model, 1000);
    GenerationEditorLayout layout;
    layout.Resize(400, 600);
    layout.SetModel(&model);
    GenerationEditorRenderer renderer;
    renderer.InitializeGL(host.GetAppDirectory());
    const GenerationEditorRenderer::Palette palette{ZelRgba(0.9f, 0.9f, 0.9f, 1.0f), ZelRgba(0.45f, 0.45f, 0.45f, 1.0f)};

    // The first frame loads the icons and compiles the driver's state.
    renderer.Draw(layout, palette, 400, 600);
    glFinish();

    int nFrames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        layout.UpdateLayout();
        renderer.Draw(layout, palette, 400, 600);
        glFinish();
        ++nFrames;
    }
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double dPlainSeconds = PlainPassSeconds(model.GetGenerators(), nFrames);
    state.counters["frames_per_s"] = nFrames / dSeconds;
    state.counters["x_plain_pass"] = dPlainSeconds > 0.0 ? dSeconds / dPlainSeconds : 0.0;
    state.counters["gl_error"] = static_cast<double>(glGetError());
    context.doneCurrent();
}
BENCHMARK(BM_GenerationEditorLayoutAndDraw)->Unit(benchmark::kMillisecond);
} // namespace
