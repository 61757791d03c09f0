// Leaf spreading, leaf culling (classic passes and octree) and proxy
// culling over a crown of stand-in leaves or proxies at a fixed density, at
// 2,500 and 10,000 items. The machine's limit is measured in the same run:
// a plain pass that asks every item for its sphere and hands it its result
// once, the least any pass over the items must do. "plain/pass" is that
// pass's time over the whole pass's: near-linear passes keep it at both
// sizes, a quadratic one would lose a factor of four.

#include "../../tests/modeler/model/LeafStandIns.h"
#include "BenchTreeHost.h"

#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace
{
// Items per unit volume: each leaf overlaps about ten others when spread,
// one in five has a neighbour close enough to cull.
constexpr double kDensity = 10000.0 / (4.0 / 3.0 * 3.14159265 * 64.0);

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Crown
{
public:
    explicit Crown(int nItems)
    {
        m_pLeaves = CreateGenerator(&m_model, &m_leafTemplate);
        m_pProxies = CreateGenerator(&m_model, &m_proxyTemplate);
        const float fRadius = static_cast<float>(std::cbrt(nItems / kDensity / (4.0 / 3.0 * 3.14159265)));
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::uniform_real_distribution<float> size(0.15f, 0.25f);
        for (int i = 0; i < nItems; ++i)
        {
            ZelVector3 v;
            do
            {
                v = ZelVector3(unit(rng), unit(rng), unit(rng));
            } while (LengthSquared(v) > 1.0f);
            v = v * fRadius;
            auto* pLeaf = AddStandIn<StandInLeaf>(m_pLeaves, m_model.GetRootNode());
            pLeaf->Grow(v.x, v.y, v.z, size(rng));
            m_vLeaves.push_back(pLeaf);
            auto* pProxy = AddStandIn<StandInProxy>(m_pProxies, m_model.GetRootNode());
            pProxy->m_vecPosition = v;
            pProxy->m_fRadius = size(rng);
            pProxy->m_fWeight = size(rng);
            m_vProxies.push_back(pProxy);
        }
    }

    // The least a pass over the leaves does: every sphere read, every leaf
    // handed a result. Best of a few runs.
    double PlainLeafPass()
    {
        double dBest = 1e30;
        for (int nRun = 0; nRun < 10; ++nRun)
        {
            const auto start = std::chrono::steady_clock::now();
            for (StandInLeaf* pLeaf : m_vLeaves)
            {
                float afSphere[4];
                pLeaf->GetLeafExtent(true, false, afSphere);
                afSphere[3] *= pLeaf->GetSpreadWeight();
                pLeaf->BeginSpread(afSphere);
                pLeaf->ResetCullState(false);
            }
            dBest = std::min(dBest, Seconds(start));
        }
        return dBest;
    }

    double PlainProxyPass()
    {
        double dBest = 1e30;
        for (int nRun = 0; nRun < 10; ++nRun)
        {
            const auto start = std::chrono::steady_clock::now();
            float fSum = 0.0f;
            for (StandInProxy* pProxy : m_vProxies)
            {
                fSum += pProxy->GetProxyCullValue() + pProxy->GetProxyCullLimit() + pProxy->GetPosition().x;
                pProxy->ResetCullState(false);
            }
            benchmark::DoNotOptimize(fSum);
            dBest = std::min(dBest, Seconds(start));
        }
        return dBest;
    }

    size_t CountCulledLeaves() const
    {
        return static_cast<size_t>(
            std::count_if(m_vLeaves.begin(), m_vLeaves.end(), [](const StandInLeaf* p) { return p->IsCulled(); }));
    }

    BenchTreeHost m_app;
    StandInLeaf m_leafTemplate;
    StandInProxy m_proxyTemplate;
    CTreeModel m_model;
    CGenerator* m_pLeaves = nullptr;
    CGenerator* m_pProxies = nullptr;
    std::vector<StandInLeaf*> m_vLeaves;
    std::vector<StandInProxy*> m_vProxies;
};

void Report(benchmark::State& state, double dPass, double dPlain, double dItems)
{
    const double dEach = dPass / static_cast<double>(state.iterations());
    state.counters["items/s"] = dItems / dEach;
    state.counters["plain/pass"] = dPlain / dEach;
}

void BM_SpreadLeaves(benchmark::State& state)
{
    Crown crown(static_cast<int>(state.range(0)));
    double dPass = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        crown.m_model.GetLeafPasses().SpreadLeaves();
        dPass += Seconds(start);
    }
    Report(state, dPass, crown.PlainLeafPass(), static_cast<double>(crown.m_vLeaves.size()));
}
BENCHMARK(BM_SpreadLeaves)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

// Argument 1: the style (0 classic passes, 1 octree).
void BM_CullLeaves(benchmark::State& state)
{
    Crown crown(static_cast<int>(state.range(0)));
    crown.m_model.GetRootSettings().SetLeafCollisionStyle(static_cast<int>(state.range(1)));
    double dPass = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        crown.m_model.GetLeafPasses().CullLeaves();
        dPass += Seconds(start);
    }
    state.counters["culled"] = static_cast<double>(crown.CountCulledLeaves());
    Report(state, dPass, crown.PlainLeafPass(), static_cast<double>(crown.m_vLeaves.size()));
}
BENCHMARK(BM_CullLeaves)->ArgsProduct({{2500, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_CullProxies(benchmark::State& state)
{
    Crown crown(static_cast<int>(state.range(0)));
    double dPass = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        crown.m_model.GetLeafPasses().CullProxies();
        dPass += Seconds(start);
    }
    Report(state, dPass, crown.PlainProxyPass(), static_cast<double>(crown.m_vProxies.size()));
}
BENCHMARK(BM_CullProxies)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
