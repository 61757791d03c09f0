// Building one render batch from many node skins: the copy of whole vertex
// records and the offsetting of their indices, as the tree model refills a
// drawing cell after a recompute. GL-free: uploads are not measured.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "HostServices.h"
#include "UnownedHostServices.h"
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

// Wall-clock seconds of one plain memcpy of every skin's vertices and indices
// into a warm buffer of the batch's size: the machine's copy bandwidth over the
// same bytes the batch moves. The median of five passes.
double MedianSecondsOfMemcpy(const std::vector<std::unique_ptr<NodeSkin>>& vSkins)
{
    std::size_t nVertexBytes = 0, nIndexBytes = 0;
    for (const std::unique_ptr<NodeSkin>& pSkin : vSkins)
    {
        nVertexBytes += static_cast<std::size_t>(pSkin->GetVertexCount()) * sizeof(NodeSkinVertex);
        nIndexBytes += static_cast<std::size_t>(pSkin->GetIndexCount()) * sizeof(std::uint32_t);
    }
    std::vector<unsigned char> vVertexOut(nVertexBytes, 1), vIndexOut(nIndexBytes, 1);
    std::vector<double> vSeconds;
    for (int nPass = 0; nPass < 5; ++nPass)
    {
        const auto start = std::chrono::steady_clock::now();
        unsigned char* pVertexOut = vVertexOut.data();
        unsigned char* pIndexOut = vIndexOut.data();
        for (const std::unique_ptr<NodeSkin>& pSkin : vSkins)
        {
            const std::size_t nVertices = static_cast<std::size_t>(pSkin->GetVertexCount()) * sizeof(NodeSkinVertex);
            const std::size_t nIndices = static_cast<std::size_t>(pSkin->GetIndexCount()) * sizeof(std::uint32_t);
            std::memcpy(pVertexOut, pSkin->GetVertices(), nVertices);
            std::memcpy(pIndexOut, pSkin->GetIndices(), nIndices);
            pVertexOut += nVertices;
            pIndexOut += nIndices;
        }
        benchmark::DoNotOptimize(vVertexOut.data());
        benchmark::DoNotOptimize(vIndexOut.data());
        benchmark::ClobberMemory();
        vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[vSeconds.size() / 2];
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
    double dRefillSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        batch.Reset();
        for (const std::unique_ptr<NodeSkin>& pSkin : vSkins)
            batch.AddSkin(UnownedHostServices(), *pSkin, bSkipPreparation, false);
        benchmark::DoNotOptimize(batch.GetVertexBytes());
        benchmark::ClobberMemory();
        dRefillSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double dVertices = static_cast<double>(uiSkins) * uiVertices;
    const double dBytes = static_cast<double>(batch.GetVertexByteCount()) +
                          static_cast<double>(batch.GetIndexCount()) * sizeof(std::uint32_t);
    const double dRefillRate = dBytes * static_cast<double>(state.iterations()) / dRefillSeconds;
    const double dMemcpyRate = dBytes / MedianSecondsOfMemcpy(vSkins);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dVertices));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(dBytes));
    state.counters["vertices/s"] =
        benchmark::Counter(dVertices * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["batch_MB"] = static_cast<double>(batch.GetVertexByteCount()) / 1048576.0;
    state.counters["refill_GB/s"] = dRefillRate / 1e9;
    state.counters["memcpy_GB/s"] = dMemcpyRate / 1e9;
    // The goal is at least a third of memcpy's bandwidth over the same bytes.
    state.counters["refill/memcpy"] = dRefillRate / dMemcpyRate;
}
BENCHMARK(BatchSkins)
    ->ArgNames({"skins", "vertices", "skip_prep"})
    ->Args({1000, 1000, 0})
    ->Args({1000, 1000, 1})
    ->MinTime(2.0) // enough refills that the first fill's page faults do not dominate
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
