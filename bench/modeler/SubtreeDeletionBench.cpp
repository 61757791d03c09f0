// Deleting a subtree: every node leaves its generator's lists. One run times
// subtrees of 10,000 and 40,000 nodes; "per_node_ratio" is the time per node
// at 40,000 over that at 10,000. Near 1 the deletion is linear in the
// subtree; near 4 each node costs a pass over its generator's list. The
// second benchmark deletes the same trees as a selection of every row's
// first node (a tenth of the nodes listed), the way the Delete key does.

#include "BenchTreeHost.h"

#include "model/ObjectManager.h"
#include "node/DeleteSubtree.h"
#include "nodes/start/StartNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
struct Fixture
{
    Fixture()
    {
        m_pTop = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        m_pBelow = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        for (CGenerator* pGenerator : {m_pTop, m_pBelow})
            pGenerator->SetHandDrawnFlag(true);
        CreateLink(&m_model, m_model.GetTreeGenerator(), m_pTop);
        CreateLink(&m_model, m_pTop, m_pBelow);
    }

    // Seconds to delete one top node with nCount nodes below it, in rows of
    // ten (the lower generator lists all of them), either as one subtree or
    // as a selection of the rows' first nodes.
    double DeletionSeconds(int nCount, bool bAsSelection = false)
    {
        std::vector<ZelBase*> rows;
        CNode* pTop = AddBenchNode(m_pTop, m_model.GetRootNode(), 0);
        CNode* pRow = nullptr;
        for (int i = 0; i < nCount; ++i)
        {
            CNode* pParent = i % 10 == 0 ? pTop : pRow;
            CNode* pNode = AddBenchNode(m_pBelow, pParent, static_cast<uint32_t>(i));
            if (i % 10 == 0)
            {
                pRow = pNode;
                rows.push_back(pNode);
            }
        }
        const auto start = std::chrono::steady_clock::now();
        if (bAsSelection)
        {
            m_bOk = m_model.DeleteObjects(rows, false) && m_bOk;
            DeleteSubtree(pTop, true, true, false);
        }
        else
        {
            DeleteSubtree(pTop, true, true, false);
        }
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_bOk = m_bOk && m_pBelow->GetNodes().empty() && m_pTop->GetNodes().empty();
        return dSeconds;
    }

    BenchTreeHost m_app;
    CTreeModel m_model;
    CGenerator* m_pTop = nullptr;
    CGenerator* m_pBelow = nullptr;
    bool m_bOk = true;
};

void ReportDeletion(benchmark::State& state, bool bAsSelection)
{
    Fixture fixture;
    const int kSmall = 10000;
    const int kLarge = 40000;
    double dSmall = 1e30;
    double dLarge = 1e30;
    for (auto _ : state)
    {
        dSmall = std::min(dSmall, fixture.DeletionSeconds(kSmall, bAsSelection));
        dLarge = std::min(dLarge, fixture.DeletionSeconds(kLarge, bAsSelection));
    }
    if (!fixture.m_bOk)
    {
        state.SkipWithError("nodes left in a generator's lists");
        return;
    }
    const double dSmallPerNode = dSmall / kSmall;
    const double dLargePerNode = dLarge / kLarge;
    state.counters["ns_per_node_10k"] = dSmallPerNode * 1e9;
    state.counters["ns_per_node_40k"] = dLargePerNode * 1e9;
    state.counters["per_node_ratio"] = dLargePerNode / dSmallPerNode;
}
void DeleteSubtreeOfNodes(benchmark::State& state)
{
    ReportDeletion(state, false);
}
BENCHMARK(DeleteSubtreeOfNodes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void DeleteSelectedRows(benchmark::State& state)
{
    ReportDeletion(state, true);
}
BENCHMARK(DeleteSelectedRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
