// A full compute of a tree of 1,000 branches (20 trunks of 50 branches each,
// made by the generators themselves) with three levels of detail, on one
// thread and on every core: skeletons, resampling and the branch surface of
// every level. Besides triangles per second and the speed-up, the skin bytes
// written per second are set against the machine's copy rate (memcpy of as
// many bytes, measured in the same run).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#ifdef _OPENMP
#include <omp.h>
#endif

#include "BenchTreeHost.h"
#include "CopyLimit.h"
#include "CSplineProperty.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/NodeSkin.h"
#include "nodes/spine/SpineNode.h"
#include "meshing/spine/SpinePart.h"

namespace
{

const int kTrunks = 20;
const int kBranchesPerTrunk = 50;
const int kLods = 3;

int CoreCount()
{
#ifdef _OPENMP
    return omp_get_num_procs();
#else
    return 1;
#endif
}

void SetCurveValue(CGenerator* pGenerator, const char* pName, float fValue)
{
    if (auto* pProperty = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty(pName)))
    {
        pProperty->SetCurveValue(fValue);
        pProperty->SetVariance(0.0f);
        pProperty->Changed();
    }
}

struct SpineTreeFixture
{
    SpineTreeFixture()
    {
        m_model.GetRootSettings().SetLodEnabled(true);
        m_model.GetRootSettings().SetLodCount(kLods);
        m_pTrunks = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        m_pTrunks->SetName("Trunks");
        m_pBranches = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        m_pBranches->SetName("Branches");
        CreateLink(&m_model, m_model.GetTreeGenerator(), m_pTrunks);
        CreateLink(&m_model, m_pTrunks, m_pBranches);
        m_pTrunks->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
        SetCurveValue(m_pTrunks, "Generation:Absolute:Number", static_cast<float>(kTrunks));
        SetCurveValue(m_pBranches, "Generation:Frequency", static_cast<float>(kBranchesPerTrunk));
        m_pTrunks->UpdateProperties();
        m_pBranches->UpdateProperties();
    }

    // Seconds of one full compute on the thread count.
    double ComputeSeconds(int nThreads) { return TimeFullCompute(m_app, m_model, nThreads, m_bOk); }

    // Branch-surface triangles and skin bytes of every level of every node.
    void Count(double& dTriangles, double& dBytes) const
    {
        dTriangles = 0.0;
        dBytes = 0.0;
        for (const CGenerator* pGenerator : {m_pTrunks, m_pBranches})
        {
            for (const CNode* pNode : pGenerator->GetNodes())
            {
                for (const SpineLod& lod : static_cast<const CSpineNode*>(pNode)->m_mesh.m_vLods)
                {
                    for (const auto& pPart : lod.m_apParts)
                    {
                        if (!pPart || !pPart->m_pBranchSkin)
                            continue;
                        const NodeSkin& skin = *pPart->m_pBranchSkin;
                        dTriangles += skin.GetTriangleCount();
                        dBytes += static_cast<double>(skin.GetVertexCount()) *
                                      static_cast<double>(sizeof(NodeSkinVertex) + sizeof(NodeSkinVertexExtra)) +
                                  static_cast<double>(skin.GetIndexCount()) * sizeof(uint32_t);
                    }
                }
            }
        }
    }

    size_t BranchCount() const { return m_pBranches->GetNodes().size(); }

    BenchTreeHost m_app;
    CTreeModel m_model;
    CGenerator* m_pTrunks = nullptr;
    CGenerator* m_pBranches = nullptr;
    bool m_bOk = true;
};

// Each iteration computes the tree once on one thread and once on every
// core; the counters give both rates, the speed-up and the copy ratio.
void SpineSurfaces(benchmark::State& state)
{
    SpineTreeFixture fixture;
    const int nCores = CoreCount();
    fixture.ComputeSeconds(1); // the first compute makes the nodes later ones reuse
    double dTriangles = 0.0;
    double dBytes = 0.0;
    fixture.Count(dTriangles, dBytes);
    if (!fixture.m_bOk || fixture.BranchCount() < static_cast<size_t>(kTrunks * kBranchesPerTrunk) ||
        dTriangles == 0.0)
    {
        state.SkipWithError("the tree did not compute as set up");
        return;
    }
    std::vector<double> vOne, vAll, vCopy;
    for (auto _ : state)
    {
        vOne.push_back(fixture.ComputeSeconds(1));
        vAll.push_back(fixture.ComputeSeconds(nCores));
        vCopy.push_back(CopySeconds(dBytes));
    }
    std::sort(vOne.begin(), vOne.end());
    std::sort(vAll.begin(), vAll.end());
    std::sort(vCopy.begin(), vCopy.end());
    const double dOne = vOne[vOne.size() / 2];
    const double dAll = vAll[vAll.size() / 2];
    const double dCopy = vCopy[vCopy.size() / 2];
    state.counters["branches"] = static_cast<double>(fixture.BranchCount());
    state.counters["triangles"] = dTriangles;
    state.counters["threads"] = nCores;
    state.counters["one_thread_ms"] = dOne * 1e3;
    state.counters["all_cores_ms"] = dAll * 1e3;
    state.counters["triangles/s_one"] = dTriangles / dOne;
    state.counters["triangles/s_all"] = dTriangles / dAll;
    state.counters["speed-up"] = dOne / dAll;
    state.counters["speed-up/cores"] = dOne / dAll / nCores;
    // Skin bytes written per second on one thread against memcpy's rate.
    state.counters["skin_write/memcpy"] = dCopy / dOne;
}
BENCHMARK(SpineSurfaces)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
