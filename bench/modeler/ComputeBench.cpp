// A full compute of a tree of about 10,500 nodes on one thread and on every
// core, as the model runs it after an edit that invalidates the whole tree:
// the level walk, every node's update and the generators' bookkeeping. The
// tree is hung by hand below the root (20 trunks, 25 branches on each, 20
// leaves on each branch) with generators of the model's own node kinds.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#ifdef _OPENMP
#include <omp.h>
#endif

#include "BenchTreeHost.h"
#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"

namespace
{

const int kTrunks = 20;
const int kBranchesPerTrunk = 25;
const int kLeavesPerBranch = 20;

int CoreCount()
{
#ifdef _OPENMP
    return omp_get_num_procs();
#else
    return 1;
#endif
}

struct TreeFixture
{
    TreeFixture()
    {
        CGenerator* pTrunks = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pTrunks->SetName("Trunks");
        CGenerator* pBranches = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pBranches->SetName("Branches");
        CGenerator* pLeaves = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
        pLeaves->SetName("Leaves");
        for (CGenerator* pGenerator : {pTrunks, pBranches, pLeaves})
            pGenerator->SetHandDrawnFlag(true);
        CreateLink(&m_model, m_model.GetTreeGenerator(), pTrunks);
        CreateLink(&m_model, pTrunks, pBranches);
        CreateLink(&m_model, pBranches, pLeaves);
        for (int i = 0; i < kTrunks; ++i)
        {
            CNode* pTrunk = AddBenchNode(pTrunks, m_model.GetRootNode(), static_cast<uint32_t>(i));
            for (int j = 0; j < kBranchesPerTrunk; ++j)
            {
                CNode* pBranch = AddBenchNode(pBranches, pTrunk, static_cast<uint32_t>(j));
                for (int k = 0; k < kLeavesPerBranch; ++k)
                    AddBenchNode(pLeaves, pBranch, static_cast<uint32_t>(k));
            }
        }
    }

    // Nodes in the tree now, root included.
    int CountNodes() const
    {
        int n = 0;
        std::vector<const CNode*> stack = {m_model.GetRootNode()};
        while (!stack.empty())
        {
            const CNode* pNode = stack.back();
            stack.pop_back();
            ++n;
            for (const ZelDisplayObject* pChild : pNode->GetChildren())
            {
                if (const auto* pChildNode = dynamic_cast<const CNode*>(pChild))
                    stack.push_back(pChildNode);
            }
        }
        return n;
    }

    // Seconds of one full compute on the thread count.
    double ComputeSeconds(int nThreads) { return TimeFullCompute(m_app, m_model, nThreads, m_bOk); }

    BenchTreeHost m_app;
    CTreeModel m_model;
    bool m_bOk = true;
};

// Each iteration computes the tree once on one thread and once on every
// core; the counters give both times, the speed-up and the nodes per second.
void ComputeTree(benchmark::State& state)
{
    TreeFixture fixture;
    const int nCores = CoreCount();
    fixture.ComputeSeconds(1); // the first compute settles what later ones keep
    std::vector<double> vOne, vAll;
    for (auto _ : state)
    {
        vOne.push_back(fixture.ComputeSeconds(1));
        vAll.push_back(fixture.ComputeSeconds(nCores));
    }
    if (!fixture.m_bOk)
    {
        state.SkipWithError("compute failed");
        return;
    }
    std::sort(vOne.begin(), vOne.end());
    std::sort(vAll.begin(), vAll.end());
    const double dOne = vOne[vOne.size() / 2];
    const double dAll = vAll[vAll.size() / 2];
    const double dNodes = static_cast<double>(fixture.CountNodes());
    state.counters["nodes"] = dNodes;
    state.counters["threads"] = nCores;
    state.counters["one_thread_ms"] = dOne * 1e3;
    state.counters["all_cores_ms"] = dAll * 1e3;
    state.counters["nodes/s_one"] = dNodes / dOne;
    state.counters["nodes/s_all"] = dNodes / dAll;
    state.counters["speed-up"] = dOne / dAll;
}
BENCHMARK(ComputeTree)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
