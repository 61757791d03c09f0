// The shot maker's channels at 2048 against a plain read-back of a
// framebuffer of the same size in the same run, and the shots' pixel
// routines in MB/s against memcpy of the same bytes, with their outputs on
// one and eight threads compared.

#include <GL/glew.h>

#include <benchmark/benchmark.h>
#include <omp.h>

#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../CopyLimit.h"
#include "RecordingSysApp.h"
#include "gl/CFramebuffer.h"
#include "gl/GlTestContext.h"
#include "gl/ZelGlRenderers.h"
#include "document/TreeDocument.h"
#include "imagetools/ScreenshotPixels.h"
#include "imagetools/ui/COpenGLShotMaker.h"
#include "view/gl/ModelerGlRenderers.h"

namespace
{
const int kShotSide = 2048;
const int kPixelSide = 2048;

// Wall-clock time, so GPU work counts only as far as the callable itself waits for it;
// ReadBackSeconds therefore finishes and reads inside its callable.
double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A plain read-back of a framebuffer of the side: clear, finish, read.
double ReadBackSeconds(int nSide)
{
    CFramebuffer target;
    // A failed creation adds 0 seconds to the caller's sum; if that sum stays 0, BM_RenderShot
    // reports a ratio of 0 instead of dividing by it.
    if (!target.Create(nSide, nSide, CFramebuffer::COLOR_RGBA8, true))
        return 0.0;
    // Four bytes per pixel, 16,777,216 for a side of 2048. The vector is allocated and zero-filled
    // before the clock starts, so neither cost enters the read-back.
    std::vector<uint8_t> vPixels(4 * static_cast<size_t>(nSide) * static_cast<size_t>(nSide));
    target.Bind();
    return Seconds([&]() {
        glViewport(0, 0, nSide, nSide);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Completes the clear before the read is issued. No finish follows glReadPixels, because a
        // read into client memory returns only once the pixels are there.
        glFinish();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, nSide, nSide, GL_BGRA, GL_UNSIGNED_BYTE, vPixels.data());
        benchmark::DoNotOptimize(vPixels.data());
    });
}

void BM_RenderShot(benchmark::State& state)
{
    GlTestContext context(64, 64);
    if (!context.valid())
    {
        state.SkipWithError(("no GL context: " + context.error()).c_str());
        return;
    }
    RecordingSysApp app;
    InstallZelGlRenderers();
    InstallModelerGlRenderers();
    CTreeDocument window;
    window.GetTreeModel().GetDrawState().SetUseShaders(false);
    // Declared after the window whose address it is given, so it is destroyed first.
    COpenGLShotMaker maker;
    maker.SetTreeWindow(&window);
    maker.SetResolution(kShotSide);
    // Removes itself and the shots in it when the function returns; each shot goes to the same
    // path.
    QTemporaryDir folder;
    const std::string strPath = folder.filePath("shot.tga").toStdString();
    const int nChannel = static_cast<int>(state.range(0));
    double dShot = 0.0, dReadBack = 0.0;
    bool bOk = true;
    for (auto _ : state)
    {
        // The back-lit channel merges into a kept specular image.
        if (nChannel == COpenGLShotMaker::kBackLit)
            bOk = maker.RenderShot(strPath, COpenGLShotMaker::kSpecular) && bOk;
        // The call stands left of bOk so that the shot still runs after an earlier failure. Only
        // this shot enters the ratio, while the benchmark's own time also covers the specular shot
        // and the read-back.
        dShot += Seconds([&]() { bOk = maker.RenderShot(strPath, nChannel) && bOk; });
        // ReadBackSeconds works on whichever context is current, so this one is selected again
        // whatever the shot left behind.
        context.makeCurrent();
        dReadBack += ReadBackSeconds(kShotSide);
    }
    if (!bOk)
        state.SkipWithError("a shot failed");
    state.counters["ratio_to_readback"] = dReadBack > 0.0 ? dShot / dReadBack : 0.0;
}
BENCHMARK(BM_RenderShot)
    ->Arg(COpenGLShotMaker::kDiffuse)
    ->Arg(COpenGLShotMaker::kNormal)
    ->Arg(COpenGLShotMaker::kSpecular)
    ->Arg(COpenGLShotMaker::kBackLit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// A disc of varied colours on a see-through ground.
std::vector<uint8_t> Disc(int nSide)
{
    std::vector<uint8_t> vImage(4 * static_cast<size_t>(nSide) * static_cast<size_t>(nSide), 0);
    for (int y = 0; y < nSide; ++y)
        for (int x = 0; x < nSide; ++x)
        {
            const double dx = x - nSide / 2.0, dy = y - nSide / 2.0;
            // Keeps a radius of a third of the side, about 683 pixels at 2048; pixels outside stay
            // zero in all four bytes, alpha included.
            if (dx * dx + dy * dy > nSide * nSide / 9.0)
                continue;
            uint8_t* p = vImage.data() + 4 * (static_cast<size_t>(y) * static_cast<size_t>(nSide) + x);
            // The colour bytes wrap modulo 256: x = 100 gives 300, stored as 44.
            p[0] = static_cast<uint8_t>(x * 3);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>(x ^ y);
            // Alpha runs from 240 to 255 and so never wraps.
            p[3] = static_cast<uint8_t>(240 + (x + y) % 16);
        }
    return vImage;
}

// Arg: 0 edge streak, 1 normal intensity, 2 back-lit merge.
void RunRoutine(int nRoutine, std::vector<uint8_t>& vImage, const std::vector<uint8_t>& vSource)
{
    // The routines edit vImage in place; only the merge reads vSource, and any number other than 0
    // or 1 selects it.
    if (nRoutine == 0)
        ScreenshotPixels::ApplyEdgeStreak(vImage.data(), kPixelSide, kPixelSide);
    else if (nRoutine == 1)
        ScreenshotPixels::AdjustNormalIntensity(vImage.data(), kPixelSide, kPixelSide, 0.4f);
    else
        ScreenshotPixels::MergeTransmissionAlpha(vImage.data(), vSource.data(), kPixelSide, kPixelSide, 10.0);
}

void BM_ShotPixels(benchmark::State& state)
{
    const int nRoutine = static_cast<int>(state.range(0));
    const std::vector<uint8_t> vSource = Disc(kPixelSide);
    const int nThreads = omp_get_max_threads();
    std::vector<uint8_t> vOne = vSource, vEight = vSource;
    omp_set_num_threads(1);
    RunRoutine(nRoutine, vOne, vSource);
    omp_set_num_threads(8);
    RunRoutine(nRoutine, vEight, vSource);
    // The timed loop below runs on the thread count found at entry, not on 1 or 8.
    omp_set_num_threads(nThreads);

    double dSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // A fresh copy per iteration, as the previous pass has overwritten its image; the pause
        // keeps the copying out of the benchmark's own time.
        std::vector<uint8_t> vImage = vSource;
        state.ResumeTiming();
        dSeconds += Seconds([&]() { RunRoutine(nRoutine, vImage, vSource); });
        benchmark::DoNotOptimize(vImage.data());
    }
    // Bytes of all iterations together, matching dSeconds, which is also a sum.
    const double dBytes = static_cast<double>(vSource.size()) * static_cast<double>(state.iterations());
    state.counters["MB_per_s"] = dSeconds > 0.0 ? dBytes / dSeconds / 1e6 : 0.0;
    state.counters["ratio_to_memcpy"] = dSeconds / CopySeconds(dBytes);
    state.counters["1_vs_8_threads_identical"] = vOne == vEight ? 1.0 : 0.0;
    // The comparison is exact, so a single differing byte marks the run as failed.
    if (vOne != vEight)
        state.SkipWithError("1 and 8 threads differ");
}
BENCHMARK(BM_ShotPixels)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace
