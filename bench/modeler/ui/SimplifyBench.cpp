// The simplify dialog's OK with the real shot view: four entries of a
// fixed-seed generator of 64 spines at Resolution index 5 (256 pixels). The
// shots and the apply are each measured against plain RenderShot calls of
// the same entries in the same run (the machine's limit for the pictures),
// and the files OK writes on one and on eight threads are compared.

#include <GL/glew.h>

#include <benchmark/benchmark.h>
#include <omp.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "../GeneratedTree.h"
#include "SimplifyScene.h"
#include "SingleProgressDisplayApp.h"
#include "TempSettingsStore.h"
#include "gl/GlTestContext.h"
#include "gl/ZelGlRenderers.h"
#include "imagetools/SimplifyRules.h"
#include "imagetools/SimplifyShotRenderer.h"
#include "view/gl/ModelerGlRenderers.h"

namespace
{
using Clock = std::chrono::steady_clock;

const int kResolutionIndex = 5;
const std::vector<int> kEntryNodes = {0, 21, 42, 63};

// The Modeler's one progress display; the time each step of the "Simplify"
// display starts (the last one starts the apply). The computes inside the
// display repeat the step they run in.
class SimplifyBenchHost : public SingleProgressDisplayApp
{
public:
    bool BeginProgress(const char* pTitle, int nSteps, bool bCancellable) override
    {
        const bool bOpened = SingleProgressDisplayApp::BeginProgress(pTitle, nSteps, bCancellable);
        if (bOpened && GetOpenTitle() == "Simplify")
        {
            m_vSteps.clear();
            m_nLastStep = -1;
        }
        return bOpened;
    }
    bool StepProgress(int nStep, const char*) override
    {
        if (GetOpenTitle() == "Simplify" && nStep != m_nLastStep)
        {
            m_vSteps.push_back(Clock::now());
            m_nLastStep = nStep;
        }
        return true;
    }

    std::vector<Clock::time_point> m_vSteps;

private:
    int m_nLastStep = -1;
};

CGenerator* MakeSpines(CTreeModel& model)
{
    return AddGeneratedLevel(model, model.GetTreeGenerator(), CTreeModel::kTemplateSpine, "Spines", 17, 64);
}

double SecondsBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double>(end - start).count();
}

// The entries' channels rendered straight through the view, as OK renders
// them, into a folder of their own.
double PlainShotSeconds(SimplifyScene& scene)
{
    QTemporaryDir folder;
    const std::string strBase = folder.filePath("plain").toStdString();
    CSimplifyShotView& view = scene.View();
    const auto start = Clock::now();
    for (const SimplifyShotRecord& record : scene.Dialog().GetShotRecords())
    {
        scene.Dialog().ShowSourceNode(record.m_nSourceNode, false);
        view.ApplyViewState(record.m_view);
        view.SetResolution(ShotResolutionForIndex(kResolutionIndex));
        view.RenderShot(strBase + ".tga", SimplifyShotRenderer::kDiffuse);
        view.RenderShot(strBase + "_Normal.tga", SimplifyShotRenderer::kNormal);
        view.RenderShot(strBase + "_Spec.tga", SimplifyShotRenderer::kSpecular);
        view.RenderShot(strBase + "_Spec.tga", SimplifyShotRenderer::kBackLitAlpha);
    }
    return SecondsBetween(start, Clock::now());
}

// OK on a fresh scene with the thread count; what it wrote.
std::map<std::string, std::string> FilesOfOk(SimplifyBenchHost& host, int nThreads)
{
    omp_set_num_threads(nThreads);
    SimplifyScene scene(host, MakeSpines, kEntryNodes, kResolutionIndex);
    if (!scene.IsReady())
        return {};
    scene.Dialog().SlotOK();
    return scene.Dialog().result() == 1 ? scene.WrittenFiles() : std::map<std::string, std::string>();
}

void BM_SimplifyOk(benchmark::State& state)
{
    if (!EnsureGlTestApplication())
    {
        state.SkipWithError("no GL application");
        return;
    }
    TempSettingsStore store;
    SimplifyBenchHost host;
    InstallZelGlRenderers();
    InstallModelerGlRenderers();

    const int nThreads = omp_get_max_threads();
    const std::map<std::string, std::string> one = FilesOfOk(host, 1);
    const std::map<std::string, std::string> eight = FilesOfOk(host, 8);
    omp_set_num_threads(nThreads);
    const bool bIdentical = !one.empty() && one == eight;
    // Identical empty pictures prove nothing: some diffuse shot must cover a
    // pixel (32-bit Targa, alpha last).
    size_t nCovered = 0;
    for (const auto& file : one)
    {
        const std::string& strName = file.first;
        if (strName.size() < 4 || strName.compare(strName.size() - 4, 4, ".tga") != 0 ||
            strName.find("_Normal") != std::string::npos || strName.find("_Spec") != std::string::npos)
            continue;
        for (size_t i = 18 + 3; i < file.second.size(); i += 4)
            nCovered += file.second[i] != 0 ? 1u : 0u;
    }

    double dShots = 0.0, dApply = 0.0, dPlain = 0.0;
    bool bOk = true;
    for (auto _ : state)
    {
        SimplifyScene scene(host, MakeSpines, kEntryNodes, kResolutionIndex);
        if (!scene.IsReady())
        {
            state.SkipWithError(scene.GetError().c_str());
            return;
        }
        dPlain += PlainShotSeconds(scene);
        const auto start = Clock::now();
        scene.Dialog().SlotOK();
        const auto end = Clock::now();
        state.SetIterationTime(SecondsBetween(start, end));
        bOk = bOk && scene.Dialog().result() == 1 && host.m_vSteps.size() == kEntryNodes.size() + 1;
        if (!host.m_vSteps.empty())
        {
            dShots += SecondsBetween(start, host.m_vSteps.back());
            dApply += SecondsBetween(host.m_vSteps.back(), end);
        }
    }
    if (!bOk)
        state.SkipWithError("OK did not run every step");
    const double dShotCount = static_cast<double>(kEntryNodes.size()) * static_cast<double>(state.iterations());
    state.counters["shots_per_s"] = dShots > 0.0 ? dShotCount / dShots : 0.0;
    state.counters["plain_shots_per_s"] = dPlain > 0.0 ? dShotCount / dPlain : 0.0;
    state.counters["shots_ratio_to_plain"] = dPlain > 0.0 ? dShots / dPlain : 0.0;
    state.counters["apply_ratio_to_plain"] = dPlain > 0.0 ? dApply / dPlain : 0.0;
    state.counters["1_vs_8_threads_identical"] = bIdentical ? 1.0 : 0.0;
    state.counters["covered_diffuse_pixels"] = static_cast<double>(nCovered);
    if (!bIdentical)
        state.SkipWithError("the files written on 1 and 8 threads differ");
    else if (nCovered == 0)
        state.SkipWithError("every shot OK wrote is empty");
}
} // namespace

BENCHMARK(BM_SimplifyOk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
