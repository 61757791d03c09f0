// The ambient-occlusion bake on a generated tree: the bake's own work per
// point and direction (a renderer that answers at once stands in for the
// card) against a plain pass over the same points, and the blur through the
// octree and exhaustively, each against a plain pass over the same points.
// Each also checks that one and eight threads give the same results.

#include "BenchTreeHost.h"
#include "GeneratedTree.h"
#include "model/AmbientOcclusionBlur.h"
#include "model/FrameView.h"
#include "model/OcclusionQueryRenderer.h"
#include "nodes/start/StartNode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
// Every point passes; counts the point queries.
class CountingRenderer : public OcclusionQueryRenderer
{
public:
    bool SupportsQueries() override { return true; }
    bool Begin(int) override { return true; }
    void SetCamera(const AmbientOcclusionSample&, const float*, FrameView&) override {}
    void BeginLevel() override {}
    void PushLocalMatrix(const float*) override {}
    void PopLocalMatrix() override {}
    void BeginPoints() override {}
    // Writes one result per point, so the caller's array must hold nCount entries. The fixed
    // answer of 1 leaves almost no query cost in the timed bake.
    void QueryPoints(const float*, size_t nCount, uint32_t* puiPassed) override
    {
        for (size_t i = 0; i < nCount; ++i)
            puiPassed[i] = 1;
        m_nQueries += nCount;
    }
    void EndPoints() override {}
    void End() override {}
    size_t m_nQueries = 0;
};

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The limit: one pass reading every position of the sets nPasses times.
double PlainPassSeconds(const std::vector<AmbientOcclusionPointSet>& sets, size_t nPasses)
{
    const auto start = std::chrono::steady_clock::now();
    float fSum = 0.0f;
    for (size_t n = 0; n < nPasses; ++n)
        for (const AmbientOcclusionPointSet& set : sets)
            for (float f : set.m_vPositions)
                fSum += f;
    // Keeps the sum observable; otherwise the compiler could drop the loops and the limit would
    // measure nothing.
    benchmark::DoNotOptimize(fSum);
    return Seconds(start);
}

// The setting stays in force for later parallel work until the next call. Without OpenMP this does
// nothing, and both thread cases of the blur run alike.
void SetThreads(int n)
{
#ifdef _OPENMP
    omp_set_num_threads(n);
#else
    (void)n;
#endif
}

void BM_AmbientOcclusionSamples(benchmark::State& state)
{
    BenchTreeHost host;
    CTreeModel model;
    BuildGeneratedTree(model, 4);
    bool bOk = true;
    // The tree is computed before the bake, outside its timing. The success flag is looked at only
    // at the end, after the renderer has been removed.
    TimeFullCompute(host, model, 8, bOk);
    AmbientOcclusionSettings& settings = model.GetBakeTools().GetAmbientOcclusionSettings();
    settings.m_nSamples = 16;
    settings.m_fBlur = 0.0f;
    CountingRenderer renderer;
    // The renderer is a local object registered by pointer, so it has to be uninstalled before
    // this function returns. An early return added in between would leave a dangling pointer.
    OcclusionQueryRenderer::Install(&renderer);
    double dBake = 0.0;
    for (auto _ : state)
    {
        // Reset for each bake, so the final count belongs to one bake and can be divided by the
        // time of one iteration.
        renderer.m_nQueries = 0;
        const auto start = std::chrono::steady_clock::now();
        model.GetBakeTools().ComputeAmbientOcclusion();
        dBake += Seconds(start);
    }
    const double dQueries = static_cast<double>(renderer.m_nQueries);
    std::vector<AmbientOcclusionPointSet> sets(1);
    model.GetRootNode()->GetOcclusionPass().GatherOcclusionGeometry(0, 0x2F, sets[0].m_vPositions, sets[0].m_vNormals,
                                                                    sets[0].m_vTwoSided);
    // Sixteen passes match the sample setting above, so both sides count a point once per
    // direction.
    const double dPlain = PlainPassSeconds(sets, 16);
    const double dPerIteration = dBake / static_cast<double>(state.iterations());
    state.counters["point_samples_per_s"] = dQueries / dPerIteration;
    // A rate over a rate, so higher is better and 1.0 equals the plain pass. With 100,000 points,
    // 1.6 million queries in 0.1 s make 16 million/s; sixteen plain passes in 0.01 s make 160
    // million/s, and the ratio is 0.1.
    state.counters["ratio_to_plain_pass"] = (dQueries / dPerIteration) / (static_cast<double>(sets[0].GetCount()) * 16 / dPlain);
    state.counters["points"] = static_cast<double>(sets[0].GetCount());
    OcclusionQueryRenderer::Install(nullptr);
    if (!bOk)
        state.SkipWithError("compute failed");
}

// 100,000 points on a rough 50 x 50 plot, in two levels.
std::vector<AmbientOcclusionPointSet> ScatteredPoints(ZelBox& box)
{
    // The fixed seed gives the octree and exhaustive runs the same scatter. The order of the three
    // draws for a position is up to the compiler, so points may differ between builds but not
    // between runs of one build.
    std::mt19937 random(29);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<AmbientOcclusionPointSet> sets(2);
    box.SetEmpty();
    for (int i = 0; i < 100000; ++i)
    {
        // Even indices go to the first set and odd ones to the second, 50,000 points each. A point
        // takes three floats in the positions and four in the accumulated values, and the two
        // arrays must stay in step.
        AmbientOcclusionPointSet& set = sets[static_cast<size_t>(i % 2)];
        const ZelVector3 p(50.0f * unit(random), 50.0f * unit(random), 5.0f * unit(random));
        set.m_vPositions.insert(set.m_vPositions.end(), {p.x, p.y, p.z});
        set.m_vAccumulated.insert(set.m_vAccumulated.end(), {0.0f, 0.0f, 1.0f, unit(random)});
        box.GrowToContain(p);
    }
    return sets;
}

void RunBlur(benchmark::State& state, bool bOctree)
{
    ZelBox box;
    const std::vector<AmbientOcclusionPointSet> input = ScatteredPoints(box);
    // The exhaustive sum is quadratic: it runs on a tenth of the points.
    std::vector<AmbientOcclusionPointSet> points = input;
    if (!bOctree)
        for (AmbientOcclusionPointSet& set : points)
        {
            // Both arrays shrink to the same points: 150,000 / 10 = 15,000 floats are 5,000
            // positions, and 200,000 / 10 = 20,000 floats are 5,000 accumulated entries. The box
            // is left as it was, so both forms of the blur get equal constants.
            set.m_vPositions.resize(set.m_vPositions.size() / 10);
            set.m_vAccumulated.resize(set.m_vAccumulated.size() / 10);
        }
    const CAmbientOcclusionOctree::GatherConstants constants = AmbientOcclusionBlur::MakeConstants(box, 0.01f);
    std::vector<AmbientOcclusionPointSet> results[2];
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        for (int t = 0; t < 2; ++t)
        {
            SetThreads(t == 0 ? 1 : 8);
            // The blur writes its results into the sets it is given, so each run starts from a
            // fresh copy, made before the clock starts.
            results[t] = points;
            const auto start = std::chrono::steady_clock::now();
            if (bOctree)
                AmbientOcclusionBlur::RunWithOctree(results[t], box, constants);
            else
                AmbientOcclusionBlur::RunExhaustive(results[t], constants);
            // Only the eight-thread run enters the counters. The library's own time for the
            // benchmark covers both runs and the copies.
            if (t == 1)
                dSeconds += Seconds(start);
        }
    }
    const double nPoints = static_cast<double>(points[0].GetCount() + points[1].GetCount());
    const double dPerIteration = dSeconds / static_cast<double>(state.iterations());
    state.counters["points_per_s"] = nPoints / dPerIteration;
    // The point count cancels out, leaving the plain pass's time over the blur's: 0.0001 s against
    // 0.1 s gives 0.001.
    state.counters["ratio_to_plain_pass"] = (nPoints / dPerIteration) / (nPoints / PlainPassSeconds(points, 1));
    bool bSame = true;
    // The floats are compared exactly, with no tolerance, so even a sum taken in a different order
    // on eight threads could fail the check.
    for (size_t s = 0; s < 2; ++s)
        bSame = bSame && results[0][s].m_vBlurred == results[1][s].m_vBlurred;
    state.counters["same_on_1_and_8_threads"] = bSame ? 1.0 : 0.0;
    if (!bSame)
        state.SkipWithError("1 and 8 threads differ");
}

void BM_AmbientOcclusionBlurOctree(benchmark::State& state)
{
    RunBlur(state, true);
}

void BM_AmbientOcclusionBlurExhaustive(benchmark::State& state)
{
    RunBlur(state, false);
}
} // namespace

// With one fixed iteration the library does not repeat the work to fill its minimum time. This
// benchmark sets no thread count itself; registered ahead of the blurs, it normally runs before
// they change it.
BENCHMARK(BM_AmbientOcclusionSamples)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AmbientOcclusionBlurOctree)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AmbientOcclusionBlurExhaustive)->Unit(benchmark::kMillisecond)->Iterations(1);
