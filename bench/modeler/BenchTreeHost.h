#pragma once

// What the model benchmarks share: a host that hands out identifiers (and,
// when asked for a thread count, applies the compute's multithreading
// switch), hanging a node by hand below a parent, and timing a full compute.

#include "PlainSysApp.h"
#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "node/CNode.h"

#include <chrono>
#include <cstdint>

#ifdef _OPENMP
#include <omp.h>
#endif

class BenchTreeHost : public PlainSysApp
{
public:
    ZelGuid NewGuid() override
    {
        ++m_uiCounter;
        return ZelGuid{
            {0xC0DE0001u, static_cast<uint32_t>(m_uiCounter >> 32), static_cast<uint32_t>(m_uiCounter), 0xB0A7u}};
    }
    // With a thread count set, the switch runs the compute on that many
    // threads or on one; without, it leaves OpenMP as it is.
    void SetMultithreading(bool bOn) override
    {
#ifdef _OPENMP
        if (m_nThreads > 0)
            omp_set_num_threads(bOn ? m_nThreads : 1);
#else
        (void)bOn;
#endif
    }

    int m_nThreads = 0;

private:
    uint64_t m_uiCounter = 0;
};

// A node of the generator below the parent, with the seed identifier.
inline CNode* AddBenchNode(CGenerator* pGenerator, CNode* pParent, uint32_t uiSeedId)
{
    CNode* pNode = pGenerator->CreateNode();
    pNode->m_pGenerator = pGenerator;
    pNode->m_uiSeedId = uiSeedId;
    pGenerator->AddNode(pNode);
    pParent->AddChild(pNode, true);
    return pNode;
}

// Seconds of one full compute of the model on the thread count; bOk turns
// false when the compute fails.
inline double TimeFullCompute(BenchTreeHost& host, CTreeModel& model, int nThreads, bool& bOk)
{
    host.m_nThreads = nThreads;
    host.SetMultithreading(true);
    model.GetCompute().InvalidateTree();
    const auto start = std::chrono::steady_clock::now();
    bOk = model.GetCompute().Compute() && bOk;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
