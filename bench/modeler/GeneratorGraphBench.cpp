// The generation graph's reach queries (the generators below or above one),
// which selecting descendants, collapsing in the generation editor and the
// wind wizard ask. The graph has 49 generators below the Tree generator, ten
// times a sample's, in a chain of 16 diamonds: each generator splits into two
// that meet again in one (a file or a declined link replacement can leave a
// generator with two parents). Walking every path would cost 2^16 visits for
// the chain's end; each generator once costs about a hundred.

#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kDiamonds = 16;

struct DiamondChain
{
    DiamondChain()
    {
        CGenerator* pTop = MakeSpine();
        CreateLink(&m_model, m_model.GetTreeGenerator(), pTop);
        m_pTop = pTop;
        for (int i = 0; i < kDiamonds; ++i)
        {
            CGenerator* apSides[2] = {MakeSpine(), MakeSpine()};
            CGenerator* pMeet = MakeSpine();
            for (CGenerator* pSide : apSides)
            {
                AddLink(pTop, pSide);
                AddLink(pSide, pMeet);
            }
            pTop = pMeet;
        }
        m_pBottom = pTop;
    }
    CGenerator* MakeSpine()
    {
        return CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    }
    // A raw edge: the link rules allow a generator one parent.
    void AddLink(CGenerator* pSource, CGenerator* pTarget)
    {
        auto* pLink = new CLink(&m_model);
        pLink->SetSource(pSource);
        pLink->SetTarget(pTarget);
        m_model.AppendLink(pLink);
    }

    CTreeModel m_model;
    CGenerator* m_pTop = nullptr;
    CGenerator* m_pBottom = nullptr;
};

void DescendantsOfADiamondChain(benchmark::State& state)
{
    DiamondChain chain;
    std::vector<CGenerator*> reached;
    for (auto _ : state)
    {
        reached.clear();
        chain.m_model.GetDescendantGenerators(chain.m_pTop, reached);
        benchmark::DoNotOptimize(reached.data());
    }
    state.counters["listed"] = static_cast<double>(reached.size());
}
BENCHMARK(DescendantsOfADiamondChain)->Unit(benchmark::kMicrosecond);

void AncestorsOfADiamondChain(benchmark::State& state)
{
    DiamondChain chain;
    std::vector<CGenerator*> reached;
    for (auto _ : state)
    {
        reached.clear();
        chain.m_model.GetGraph().GetAncestorGenerators(chain.m_pBottom, reached);
        benchmark::DoNotOptimize(reached.data());
    }
    state.counters["listed"] = static_cast<double>(reached.size());
}
BENCHMARK(AncestorsOfADiamondChain)->Unit(benchmark::kMicrosecond);

} // namespace
