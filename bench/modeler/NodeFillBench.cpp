// Filling nodes' property records from their generator, as a model file's
// load does once per node and a seed edit does for every node: trunks on the
// root and leaves on each trunk (the model file benchmark's light tree), each
// node filled whole on one thread. Reported per node and per record, against
// memcpy of the records' bytes measured in the same run (on the wall clock).

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchTreeHost.h"
#include "CopyLimit.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "node/NodePropertyRecord.h"
#include "nodes/start/StartNode.h"

namespace
{

const int kFillTrunks = 100;
const int kFillLeavesPerTrunk = 499;

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct FillFixture
{
    FillFixture()
    {
        CGenerator* pTrunks = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pTrunks->SetName("Trunks");
        CGenerator* pLeaves = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
        pLeaves->SetName("Leaves");
        CreateLink(&m_model, m_model.GetTreeGenerator(), pTrunks);
        CreateLink(&m_model, pTrunks, pLeaves);
        for (int i = 0; i < kFillTrunks; ++i)
        {
            CNode* pTrunk = AddBenchNode(pTrunks, m_model.GetRootNode(), static_cast<uint32_t>(i));
            m_vNodes.push_back(pTrunk);
            for (int j = 0; j < kFillLeavesPerTrunk; ++j)
            {
                CNode* pLeaf = AddBenchNode(pLeaves, pTrunk, static_cast<uint32_t>(j));
                pLeaf->SetRelativeStartPercent((static_cast<float>(j) + 0.5f) / kFillLeavesPerTrunk);
                m_vNodes.push_back(pLeaf);
            }
        }
        for (const CNode* pNode : m_vNodes)
            m_nRecords += pNode->Records().size();
    }

    // Thread CPU seconds of one fill of every node: the steadier measure
    // on a shared machine.
    double Seconds()
    {
        const double dStart = ThreadCpuSeconds();
        for (CNode* pNode : m_vNodes)
            pNode->m_pGenerator->ApplyPropertiesToNode(pNode, false, true);
        return ThreadCpuSeconds() - dStart;
    }

    BenchTreeHost m_app;
    CTreeModel m_model;
    std::vector<CNode*> m_vNodes;
    size_t m_nRecords = 0;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void NodeFill(benchmark::State& state)
{
    FillFixture fixture;
    fixture.Seconds(); // the first fill makes the curves' profiles
    const double dBytes = static_cast<double>(fixture.m_nRecords) * sizeof(NodePropertyRecord);
    std::vector<double> vFill, vCopy;
    for (auto _ : state)
    {
        vFill.push_back(fixture.Seconds());
        vCopy.push_back(CopySeconds(dBytes));
    }
    const double dFill = Median(vFill);
    const double dNodes = static_cast<double>(fixture.m_vNodes.size());
    state.counters["nodes"] = dNodes;
    state.counters["records"] = static_cast<double>(fixture.m_nRecords);
    state.counters["ns/node"] = dFill * 1e9 / dNodes;
    state.counters["ns/record"] = dFill * 1e9 / static_cast<double>(fixture.m_nRecords);
    state.counters["memcpy_ns/node"] = Median(vCopy) * 1e9 / dNodes;
    state.counters["fill/memcpy"] = dFill / Median(vCopy);
}
BENCHMARK(NodeFill)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace
