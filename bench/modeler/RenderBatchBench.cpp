// Building one render batch from many node skins: the copy of whole vertex
// records and the offsetting of their indices, as the tree model refills a
// drawing cell after a recompute. GL-free: uploads are not measured.

#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "node/NodeSkin.h"
#include "node/RenderBatch.h"

namespace
{

// uiVertices vertices in two rows, joined by a triangle strip's triangles.
std::unique_ptr<NodeSkin> MakeStripSkin(std::uint32_t uiVertices, float fShift)
{
    auto pSkin = std::make_unique<NodeSkin>();
    pSkin->ResizeVertices(uiVertices);
    for (std::uint32_t i = 0; i < uiVertices; ++i)
    {
        NodeSkinVertex& v = pSkin->GetVertices()[i];
        v.InitComplete();
        v.m_afPosition[0] = fShift + static_cast<float>(i / 2);
        v.m_afPosition[1] = static_cast<float>(i % 2);
        pSkin->GetExtras()[i] = NodeSkinVertexExtra();
    }
    const std::uint32_t uiTriangles = uiVertices - 2;
    pSkin->ResizeIndices(uiTriangles * 3);
    std::uint32_t* puiIndices = pSkin->GetIndices();
    for (std::uint32_t t = 0; t < uiTriangles; ++t)
    {
        puiIndices[3 * t] = t;
        puiIndices[3 * t + 1] = t + 1 + (t % 2);
        puiIndices[3 * t + 2] = t + 2 - (t % 2);
    }
    pSkin->SetAnchor(ZelVector3(fShift, 0.0f, 0.0f), false);
    pSkin->SetRenderInfo(false, 0.0f, 1.0f, 0.0f, 1.0f,
                         ZelBox(fShift, 0.0f, 0.0f, fShift + static_cast<float>(uiVertices / 2), 1.0f, 0.0f), false);
    return pSkin;
}

// Arguments: skin count, vertices per skin, skip preparation (0 or 1).
void BatchSkins(benchmark::State& state)
{
    const std::uint32_t uiSkins = static_cast<std::uint32_t>(state.range(0));
    const std::uint32_t uiVertices = static_cast<std::uint32_t>(state.range(1));
    const bool bSkipPreparation = state.range(2) != 0;
    std::vector<std::unique_ptr<NodeSkin>> vSkins;
    for (std::uint32_t i = 0; i < uiSkins; ++i)
        vSkins.push_back(MakeStripSkin(uiVertices, static_cast<float>(i)));

    RenderBatch batch;
    for (auto _ : state)
    {
        batch.Reset();
        for (const std::unique_ptr<NodeSkin>& pSkin : vSkins)
            batch.AddSkin(*pSkin, bSkipPreparation, false);
        benchmark::DoNotOptimize(batch.GetVertexBytes());
        benchmark::ClobberMemory();
    }
    const double dVertices = static_cast<double>(uiSkins) * uiVertices;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dVertices));
    state.counters["vertices/s"] =
        benchmark::Counter(dVertices * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["batch_MB"] = static_cast<double>(batch.GetVertexByteCount()) / 1048576.0;
}
BENCHMARK(BatchSkins)
    ->ArgNames({"skins", "vertices", "skip_prep"})
    ->Args({1000, 1000, 0})
    ->Args({1000, 1000, 1})
    ->Unit(benchmark::kMillisecond);

// Accounting only counts: the statistics path of a cell that is not drawn.
void AccountSkins(benchmark::State& state)
{
    std::vector<std::unique_ptr<NodeSkin>> vSkins;
    for (std::uint32_t i = 0; i < 1000; ++i)
        vSkins.push_back(MakeStripSkin(16, static_cast<float>(i)));
    RenderBatch batch;
    for (auto _ : state)
    {
        batch.Reset();
        for (const std::unique_ptr<NodeSkin>& pSkin : vSkins)
            batch.AccountSkin(*pSkin);
        benchmark::DoNotOptimize(batch.GetPrimitiveCount());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(AccountSkins);

} // namespace
