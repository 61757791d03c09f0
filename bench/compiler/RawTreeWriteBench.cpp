// Writing the raw tree file of a tree of 500,000 vertices (200,000 branch
// vertices of 38 components, 300,000 leaf and mesh vertices of 33) with one
// thread and with all of them. Reports vertices per second and, as the
// machine's own limit measured in the same run, the ratio against formatting
// the same values with "%f " straight into one buffer per component (as many
// threads, components in parallel) and writing those bytes to a file: 1.0
// would mean that everything around the number text costs nothing.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <omp.h>

#include "ZelProperty.h"
#include "raw/RawTreeFile.h"
#include "raw/RawVertexComponents.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsDocument.h"
#include "settings/CSettingsTree.h"

namespace
{
const size_t kBranchVertices = 200000;
const size_t kLeafVertices = 200000;
const size_t kMeshVertices = 100000;
const size_t kVertices = kBranchVertices + kLeafVertices + kMeshVertices;

SCompilerGeometry MakeGeometry(size_t nVertices, float fSeed)
{
    SCompilerGeometry geometry;
    geometry.m_vVertices.resize(nVertices);
    for (size_t i = 0; i < nVertices; ++i)
    {
        float* pComponents = reinterpret_cast<float*>(&geometry.m_vVertices[i]);
        for (size_t k = 0; k < SCompilerVertex::kComponentCount; ++k)
            pComponents[k] = fSeed + static_cast<float>((i * 37 + k * 11) % 1000) * 0.0137f - 5.0f;
        geometry.m_vVertices[i].m_nBoneIndex = static_cast<int32_t>(i % 40);
    }
    for (uint32_t i = 0; i + 2 < nVertices; i += 3)
        geometry.m_vIndices.insert(geometry.m_vIndices.end(), {i, i + 1, i + 2});
    return geometry;
}

struct SBenchTree
{
    SBenchTree()
    {
        tree.SetName("Bench");
        atlas.SetName("Atlas");
        tree.SetOwningAtlas(&atlas);
        (void)tree.GetPropertyByNumber(CSettingsTree::SIZE_SCALAR)->GetFloat();
        SCompilerTreeRecord& record = tree.GetRecord();
        record.m_vColorSets.resize(1);
        record.m_vMaterials.resize(3);
        for (size_t i = 0; i < record.m_vMaterials.size(); ++i)
        {
            record.m_vMaterials[i].m_strName = "Material " + std::to_string(i);
            record.m_vMaterials[i].m_astrLayerFiles[0] = "/maps/m" + std::to_string(i) + ".png";
        }
        SCompilerLod lod;
        lod.m_vBoundsMin = ZelVector3(-1.0f, -1.0f, 0.0f);
        lod.m_vBoundsMax = ZelVector3(1.0f, 1.0f, 10.0f);
        lod.m_amapGeometry[SCompilerLod::BRANCH][0] = MakeGeometry(kBranchVertices, 0.0f);
        lod.m_amapGeometry[SCompilerLod::LEAF][1] = MakeGeometry(kLeafVertices, 1.0f);
        lod.m_amapGeometry[SCompilerLod::MESH][2] = MakeGeometry(kMeshVertices, 2.0f);
        record.m_vLods.push_back(std::move(lod));
        document.New();
    }

    CSettingsDocument document;
    CSettingsAtlas atlas;
    CSettingsTree tree;
};

// Seconds to format every component of every vertex the file holds with
// "%f " into one buffer per component and write the buffers, median of 3.
double MedianSecondsOfPlainFormat(const SBenchTree& bench, const std::string& strPath)
{
    const SCompilerLod& lod = bench.tree.GetRecord().m_vLods.front();
    struct SColumn
    {
        const std::vector<SCompilerVertex>* m_pVertices;
        size_t m_nComponent;
    };
    std::vector<SColumn> vColumns;
    for (int nMap : {SCompilerLod::BRANCH, SCompilerLod::LEAF, SCompilerLod::MESH})
    {
        const size_t nComponents = nMap == SCompilerLod::BRANCH ? 38 : 33;
        for (const auto& entry : lod.m_amapGeometry[nMap])
            for (size_t k = 0; k < nComponents; ++k)
                vColumns.push_back({&entry.second.m_vVertices, k});
    }
    std::vector<std::string> vTexts(vColumns.size());
    std::vector<double> vSeconds;
    for (int nPass = 0; nPass < 3; ++nPass)
    {
        const auto start = std::chrono::steady_clock::now();
#pragma omp parallel for schedule(static)
        for (int c = 0; c < static_cast<int>(vColumns.size()); ++c)
        {
            const SColumn& column = vColumns[static_cast<size_t>(c)];
            std::string& strText = vTexts[static_cast<size_t>(c)];
            strText.assign(column.m_pVertices->size() * 14, ' ');
            char* pOut = strText.data();
            char* const pEnd = pOut + strText.size();
            for (const SCompilerVertex& vertex : *column.m_pVertices)
            {
                float fValue = 0.0f;
                std::memcpy(&fValue, reinterpret_cast<const char*>(&vertex) + 4 * column.m_nComponent, 4);
                pOut = std::to_chars(pOut, pEnd, static_cast<double>(fValue), std::chars_format::fixed, 6).ptr;
                *pOut++ = ' ';
            }
            strText.resize(static_cast<size_t>(pOut - strText.data()));
        }
        if (FILE* pFile = std::fopen(strPath.c_str(), "wb"))
        {
            for (const std::string& strText : vTexts)
                std::fwrite(strText.data(), 1, strText.size(), pFile);
            std::fclose(pFile);
        }
        vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[vSeconds.size() / 2];
}

void RawTreeWrite(benchmark::State& state)
{
    QTemporaryDir folder;
    if (!folder.isValid())
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const int nPrevious = omp_get_max_threads();
    const int nThreads = state.range(0) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(0));
    omp_set_num_threads(nThreads);
    static SBenchTree s_bench;
    const std::string strFolder = folder.path().toStdString() + "/";

    double dSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        WriteRawTree(s_bench.tree, strFolder, s_bench.document);
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["threads"] = nThreads;
    state.counters["vertices/s"] =
        benchmark::Counter(static_cast<double>(kVertices) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    if (state.iterations() > 0 && dSeconds > 0.0)
        state.counters["vs_plain_format"] = MedianSecondsOfPlainFormat(s_bench, strFolder + "plain.txt") *
                                            static_cast<double>(state.iterations()) / dSeconds;
    omp_set_num_threads(nPrevious);
}
// 1 thread, then all of the machine's processors.
BENCHMARK(RawTreeWrite)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The vertex components of one geometry formatted on one thread and on all
// of them, side by side, at sizes from a leaf card's to a trunk's: where
// one ÷ all passes 1 is the size from which the threads pay off.
void FormatVertexComponents(benchmark::State& state)
{
    const SCompilerGeometry geometry = MakeGeometry(static_cast<size_t>(state.range(0)), 0.5f);
    const int nPrevious = omp_get_max_threads();
    const int nAll = omp_get_num_procs();
    std::vector<std::string> vTexts;
    std::vector<double> vOne, vAll;
    for (auto _ : state)
    {
        for (const int nThreads : {1, nAll})
        {
            omp_set_num_threads(nThreads);
            const auto start = std::chrono::steady_clock::now();
            FormatVertexComponentLists(geometry.m_vVertices, kRawBranchComponentCount, vTexts);
            const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            (nThreads == 1 ? vOne : vAll).push_back(dSeconds);
        }
        benchmark::DoNotOptimize(vTexts.data());
    }
    omp_set_num_threads(nPrevious);
    std::sort(vOne.begin(), vOne.end());
    std::sort(vAll.begin(), vAll.end());
    const double dOne = vOne[vOne.size() / 2];
    const double dAll = vAll[vAll.size() / 2];
    state.counters["values"] = static_cast<double>(state.range(0)) * kRawBranchComponentCount;
    state.counters["one_thread_us"] = dOne * 1e6;
    state.counters["all_threads_us"] = dAll * 1e6;
    state.counters["one/all"] = dOne / dAll;
}
BENCHMARK(FormatVertexComponents)->RangeMultiplier(4)->Range(16, 65536)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
