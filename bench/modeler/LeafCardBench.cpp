// Placement and cards of 100,000 leaves with three levels of detail, as the
// compute's level loop runs them (skeleton, then geometry), on one thread
// and on every core. The leaves hang on the root node with their generator's
// values applied. Besides leaves per second and the speed-up, the skin bytes
// written per second are set against the machine's copy rate (memcpy of as
// many bytes, measured in the same run).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#ifdef _OPENMP
#include <omp.h>
#endif

#include "BenchTreeHost.h"
#include "CopyLimit.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/NodeSkin.h"
#include "nodes/leaf/LeafNode.h"
#include "nodes/start/StartNode.h"

namespace
{

const int kLeaves = 100000;
const int kLods = 3;
const double kSkinBytesPerLeaf =
    static_cast<double>(kLods) * 4.0 * static_cast<double>(sizeof(NodeSkinVertex) + sizeof(NodeSkinVertexExtra));

int CoreCount()
{
#ifdef _OPENMP
    return omp_get_num_procs();
#else
    return 1;
#endif
}

struct LeafFixture
{
    LeafFixture()
    {
        m_model.GetRootSettings().SetLodEnabled(true);
        m_model.GetRootSettings().SetLodCount(kLods);
        CGenerator* pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
        pGenerator->SetName("Leaves");
        m_vLeaves.reserve(kLeaves);
        for (int i = 0; i < kLeaves; ++i)
        {
            CNode* pNode = AddBenchNode(pGenerator, m_model.GetRootNode(), static_cast<uint32_t>(i));
            const float fPercent = (static_cast<float>(i) + 0.5f) / static_cast<float>(kLeaves);
            pNode->SetAbsoluteStartPercent(fPercent);
            pNode->SetRelativeStartPercent(fPercent);
            pNode->SetAngleStartPercent(static_cast<float>(i) * 0.618034f);
            pGenerator->ApplyPropertiesToNode(pNode, false, true);
            m_vLeaves.push_back(static_cast<CLeafNode*>(pNode));
        }
        pGenerator->PrepareTemplateData();
    }

    // Seconds of placement and cards of every leaf on the thread count.
    double Seconds(int nThreads)
    {
        const auto start = std::chrono::steady_clock::now();
#pragma omp parallel for num_threads(nThreads) schedule(static)
        for (int i = 0; i < kLeaves; ++i)
        {
            CLeafNode* pLeaf = m_vLeaves[static_cast<size_t>(i)];
            pLeaf->ComputeSkeleton();
            pLeaf->ComputeGeometry();
        }
        (void)nThreads;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    bool AllHaveSkins() const
    {
        return std::all_of(m_vLeaves.begin(), m_vLeaves.end(), [](const CLeafNode* pLeaf) {
            return pLeaf->m_vecLods.size() == static_cast<size_t>(kLods) && pLeaf->Flags().HasSkin();
        });
    }

    BenchTreeHost m_app;
    CTreeModel m_model;
    std::vector<CLeafNode*> m_vLeaves;
};

void LeafCards(benchmark::State& state)
{
    LeafFixture fixture;
    const int nCores = CoreCount();
    fixture.Seconds(1); // the first pass makes the skins that later passes refill
    if (!fixture.AllHaveSkins())
    {
        state.SkipWithError("a leaf has no skin");
        return;
    }
    std::vector<double> vOne, vAll, vCopy;
    const double dBytes = kSkinBytesPerLeaf * kLeaves;
    for (auto _ : state)
    {
        vOne.push_back(fixture.Seconds(1));
        vAll.push_back(fixture.Seconds(nCores));
        vCopy.push_back(CopySeconds(dBytes));
    }
    std::sort(vOne.begin(), vOne.end());
    std::sort(vAll.begin(), vAll.end());
    std::sort(vCopy.begin(), vCopy.end());
    const double dOne = vOne[vOne.size() / 2];
    const double dAll = vAll[vAll.size() / 2];
    const double dCopy = vCopy[vCopy.size() / 2];
    state.counters["leaves"] = kLeaves;
    state.counters["threads"] = nCores;
    state.counters["one_thread_ms"] = dOne * 1e3;
    state.counters["all_cores_ms"] = dAll * 1e3;
    state.counters["leaves/s_one"] = kLeaves / dOne;
    state.counters["leaves/s_all"] = kLeaves / dAll;
    state.counters["speed-up"] = dOne / dAll;
    state.counters["speed-up/cores"] = dOne / dAll / nCores;
    // Skin bytes written per second on one thread against memcpy's rate.
    state.counters["skin_write/memcpy"] = dCopy / dOne;
}
BENCHMARK(LeafCards)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
