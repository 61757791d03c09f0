// Saving and loading a model file of about 50,000 nodes: the gzip-compressed
// XML document with every generator, link and node element, as the main
// window's Save and Open run them. Two files: a light one built by hand (a
// root, 100 trunks and 499 drawn leaves on each, never computed), and one of
// real node kinds the generators placed and computed (spines with their
// geometry, leaves), saved after its compute. The compute is not measured.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <omp.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zlib.h>

#include "BenchTreeHost.h"
#include "GeneratedTree.h"
#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "node/NodePropertyRecord.h"
#include "nodes/start/StartNode.h"

namespace
{

const int kTrunks = 100;
const int kLeavesPerTrunk = 499;
const int kGeneratedTrunks = 250; // 50,251 nodes

// A document holding the whole tree, saved once to its file; or a shipped
// sample, read as it is.
struct ModelFixture
{
    explicit ModelFixture(const std::string& strSample)
        : m_strPath(strSample)
        , m_bOwnsFile(false)
    {
        std::error_code error;
        m_nBytes = static_cast<int64_t>(std::filesystem::file_size(m_strPath, error));
        m_bSaved = !error && m_document.Load(m_strPath).Report(ZelSysApp::Instance());
        m_strXml = m_bSaved ? Inflate(m_strPath) : std::string();
        WritePlainCopy();
        for (const CGenerator* pGenerator : m_document.GetTreeModel().GetGenerators())
            m_nNodes += static_cast<int>(pGenerator->GetNodes().size());
        std::printf("model file (%s): %d nodes, %lld bytes compressed, %zu bytes of XML\n", m_strPath.c_str(),
                    m_nNodes, static_cast<long long>(m_nBytes), m_strXml.size());
    }
    explicit ModelFixture(bool bGenerated)
    {
        m_strPath = (std::filesystem::temp_directory_path() /
                     ("verdaxion_model_bench_" + std::to_string(static_cast<long>(getpid())) +
                      (bGenerated ? "_generated" : "_light") + ".vpm"))
                        .string();
        if (bGenerated)
            BuildGenerated();
        else
            BuildLight();
        m_bSaved = m_bSaved && m_document.Save(m_strPath, false);
        std::error_code error;
        m_nBytes = m_bSaved ? static_cast<int64_t>(std::filesystem::file_size(m_strPath, error)) : 0;
        m_strXml = m_bSaved ? Inflate(m_strPath) : std::string();
        WritePlainCopy();
        std::printf("model file (%s): %d nodes, %lld bytes compressed, %zu bytes of XML\n",
                    bGenerated ? "real kinds" : "light", m_nNodes, static_cast<long long>(m_nBytes), m_strXml.size());
    }
    ~ModelFixture()
    {
        std::error_code error;
        if (m_bOwnsFile)
            std::filesystem::remove(m_strPath, error);
        if (!m_strPlainPath.empty())
            std::filesystem::remove(m_strPlainPath, error);
    }

    // The same model as a file of uncompressed text, which the load reads
    // as it is: a load with no inflate.
    void WritePlainCopy()
    {
        if (m_strXml.empty())
            return;
        const std::string strPath = (std::filesystem::temp_directory_path() /
                                     ("verdaxion_model_bench_" + std::to_string(static_cast<long>(getpid())) + "_" +
                                      std::filesystem::path(m_strPath).stem().string() + "_plain.vpm"))
                                        .string();
        FILE* pFile = std::fopen(strPath.c_str(), "wb");
        if (pFile == nullptr)
            return;
        const bool bWritten = std::fwrite(m_strXml.data(), 1, m_strXml.size(), pFile) == m_strXml.size();
        if (std::fclose(pFile) == 0 && bWritten)
            m_strPlainPath = strPath;
        else
            std::remove(strPath.c_str());
    }

    void BuildLight()
    {
        CTreeModel& model = m_document.GetTreeModel();
        CGenerator* pTrunks = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pTrunks->SetName("Trunks");
        CGenerator* pLeaves = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
        pLeaves->SetName("Leaves");
        pLeaves->SetHandDrawnFlag(true);
        CreateLink(&model, model.GetTreeGenerator(), pTrunks);
        CreateLink(&model, pTrunks, pLeaves);
        for (int i = 0; i < kTrunks; ++i)
        {
            CNode* pTrunk = AddBenchNode(pTrunks, model.GetRootNode(), static_cast<uint32_t>(i));
            for (int j = 0; j < kLeavesPerTrunk; ++j)
                AddBenchNode(pLeaves, pTrunk, static_cast<uint32_t>(j));
        }
        m_nNodes = 1 + kTrunks * (1 + kLeavesPerTrunk);
    }

    void BuildGenerated()
    {
        CTreeModel& model = m_document.GetTreeModel();
        BuildGeneratedTree(model, kGeneratedTrunks);
        m_bSaved = model.GetCompute().Compute();
        m_nNodes = GeneratedTreeNodes(kGeneratedTrunks);
    }

    BenchTreeHost m_app;
    CTreeDocument m_document;
    std::string m_strPath;
    int m_nNodes = 0;
    int64_t m_nBytes = 0;
    std::string m_strXml; // the file's uncompressed text
    std::string m_strPlainPath; // that text as a file of its own; empty when it could not be written
    bool m_bSaved = true;
    bool m_bOwnsFile = true;

    static std::string Inflate(const std::string& strPath)
    {
        std::string strText;
        gzFile file = gzopen(strPath.c_str(), "rb");
        if (file == nullptr)
            return strText;
        char acChunk[65536];
        int n = 0;
        while ((n = gzread(file, acChunk, sizeof(acChunk))) > 0)
            strText.append(acChunk, static_cast<size_t>(n));
        gzclose(file);
        return strText;
    }
};

enum class FixtureKind
{
    Light,
    RealKinds,
    Broadleaf,
    Conifer
};

ModelFixture& Fixture(FixtureKind eKind)
{
    if (eKind == FixtureKind::Broadleaf)
    {
        static ModelFixture s_broadleaf(std::string(VERDAXION_SOURCE_DIR) + "/samples/broadleaf.vpm");
        return s_broadleaf;
    }
    if (eKind == FixtureKind::Conifer)
    {
        static ModelFixture s_conifer(std::string(VERDAXION_SOURCE_DIR) + "/samples/conifer.vpm");
        return s_conifer;
    }
    if (eKind == FixtureKind::RealKinds)
    {
        static ModelFixture s_generated(true);
        return s_generated;
    }
    static ModelFixture s_light(false);
    return s_light;
}

ModelFixture& Fixture(bool bGenerated = false)
{
    return Fixture(bGenerated ? FixtureKind::RealKinds : FixtureKind::Light);
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Thread CPU seconds of one plain parse, the median of five: the steadier
// measure on a shared machine.
double MedianCpuSecondsOfPlainParse(const std::string& strXml)
{
    std::vector<double> vSeconds;
    for (int nPass = 0; nPass < 5; ++nPass)
    {
        const double dStart = ThreadCpuSeconds();
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(strXml.data(), strXml.size());
        benchmark::DoNotOptimize(result.status);
        vSeconds.push_back(ThreadCpuSeconds() - dStart);
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[vSeconds.size() / 2];
}

// Wall-clock seconds of one plain pugixml parse of the fixture's XML (the
// machine's own pace for the text a load reads), the median of five. In place,
// the parse runs on a copy of the text made (and so faulted in) beforehand: the
// parser's own pace with no fresh memory for the text.
double MedianSecondsOfPlainParse(const std::string& strXml, bool bInPlace = false)
{
    std::vector<double> vSeconds;
    std::string strCopy;
    for (int nPass = 0; nPass < 5; ++nPass)
    {
        if (bInPlace)
            strCopy = strXml;
        const auto start = std::chrono::steady_clock::now();
        pugi::xml_document document;
        const pugi::xml_parse_result result = bInPlace ? document.load_buffer_inplace(strCopy.data(), strCopy.size())
                                                       : document.load_buffer(strXml.data(), strXml.size());
        benchmark::DoNotOptimize(result.status);
        vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[vSeconds.size() / 2];
}

// The counters every model file case reports: the fixture's size and what a
// pass moves per second as uncompressed XML and as file bytes.
void SetFileCounters(benchmark::State& state, const ModelFixture& fixture)
{
    const double dIterations = static_cast<double>(state.iterations());
    state.counters["nodes"] = fixture.m_nNodes;
    state.counters["file_bytes"] = static_cast<double>(fixture.m_nBytes);
    state.counters["xml_bytes"] = static_cast<double>(fixture.m_strXml.size());
    state.counters["xml_MB"] = benchmark::Counter(static_cast<double>(fixture.m_strXml.size()) * dIterations / 1e6,
                                                    benchmark::Counter::kIsRate);
    state.counters["file_MB"] =
        benchmark::Counter(static_cast<double>(fixture.m_nBytes) * dIterations / 1e6, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * fixture.m_nNodes);
}

void SaveModelFile(benchmark::State& state)
{
    ModelFixture& fixture = Fixture();
    for (auto _ : state)
    {
        if (!fixture.m_document.Save(fixture.m_strPath, false))
        {
            state.SkipWithError("save failed");
            break;
        }
    }
    SetFileCounters(state, fixture);
}
BENCHMARK(SaveModelFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Seconds of inflating the file into its text, the median of five: the part
// of a load that is no parse. Wall-clock, or with bCpu the thread's CPU time.
double MedianSecondsOfInflate(const std::string& strPath, bool bCpu = false)
{
    std::vector<double> vSeconds;
    for (int nPass = 0; nPass < 5; ++nPass)
    {
        const auto start = std::chrono::steady_clock::now();
        const double dCpu = ThreadCpuSeconds();
        const std::string strText = ModelFixture::Inflate(strPath);
        benchmark::DoNotOptimize(strText.data());
        vSeconds.push_back(bCpu ? ThreadCpuSeconds() - dCpu
                                : std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[vSeconds.size() / 2];
}

void LoadModelFile(benchmark::State& state, FixtureKind eKind)
{
    ModelFixture& fixture = Fixture(eKind);
    if (!fixture.m_bSaved)
    {
        state.SkipWithError("the model file could not be written");
        return;
    }
    CTreeDocument document;
    double dLoadSeconds = 0.0;
    double dLoadCpuSeconds = 0.0;
    double dPlainLoadSeconds = 0.0;
    double dPlainParseSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const double dCpu = ThreadCpuSeconds();
        const bool bLoaded = document.Load(fixture.m_strPath).Report(ZelSysApp::Instance());
        dLoadCpuSeconds += ThreadCpuSeconds() - dCpu;
        dLoadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!bLoaded)
        {
            state.SkipWithError("load failed");
            break;
        }
        // Inflate excluded, side by side: the same model loaded from its
        // uncompressed text, and a plain parse of that text, right after one
        // another, so a change in the machine's load meets both alike.
        if (!fixture.m_strPlainPath.empty())
        {
            state.PauseTiming();
            const auto plainStart = std::chrono::steady_clock::now();
            const bool bPlainLoaded = document.Load(fixture.m_strPlainPath).Report(ZelSysApp::Instance());
            const auto parseStart = std::chrono::steady_clock::now();
            {
                pugi::xml_document parsed;
                const pugi::xml_parse_result result =
                    parsed.load_buffer(fixture.m_strXml.data(), fixture.m_strXml.size());
                benchmark::DoNotOptimize(result.status);
            }
            const auto parseEnd = std::chrono::steady_clock::now();
            dPlainLoadSeconds += std::chrono::duration<double>(parseStart - plainStart).count();
            dPlainParseSeconds += std::chrono::duration<double>(parseEnd - parseStart).count();
            state.ResumeTiming();
            if (!bPlainLoaded)
            {
                state.SkipWithError("load of the uncompressed text failed");
                break;
            }
        }
    }
    SetFileCounters(state, fixture);
    // The goal: a load at a third of a plain parse of its text for the
    // samples, a quarter for the light fixture, inflate excluded.
    if (dPlainLoadSeconds > 0.0)
    {
        state.counters["plain_load_ms"] = dPlainLoadSeconds * 1e3 / static_cast<double>(state.iterations());
        state.counters["plain_load/parse"] = dPlainParseSeconds / dPlainLoadSeconds;
    }
    // A load's speed over a plain parse of the same text, measured in this
    // run; the goal is at least a third.
    if (state.iterations() > 0 && dLoadSeconds > 0.0)
    {
        state.counters["load/parse"] =
            MedianSecondsOfPlainParse(fixture.m_strXml) * static_cast<double>(state.iterations()) / dLoadSeconds;
        state.counters["load/parse_cpu"] = MedianCpuSecondsOfPlainParse(fixture.m_strXml) *
                                           static_cast<double>(state.iterations()) / dLoadCpuSeconds;
        // The same against a parse that writes no fresh memory for its text
        // (the plain parse above copies the text into a new block first).
        state.counters["load/parse_inplace"] =
            MedianSecondsOfPlainParse(fixture.m_strXml, true) * static_cast<double>(state.iterations()) / dLoadSeconds;
        // Inflate excluded another way: the load less an inflate timed apart
        // (noisier than the side-by-side figure above).
        const double dInflate = MedianSecondsOfInflate(fixture.m_strPath);
        const double dLoadNoInflate = dLoadSeconds / static_cast<double>(state.iterations()) - dInflate;
        state.counters["inflate_ms"] = dInflate * 1e3;
        if (dLoadNoInflate > 0.0)
            state.counters["load/parse_no_inflate"] = MedianSecondsOfPlainParse(fixture.m_strXml) / dLoadNoInflate;
        // The same in the thread's CPU time, which other processes on a
        // loaded machine disturb far less than the wall clock.
        const double dLoadCpuNoInflate = dLoadCpuSeconds / static_cast<double>(state.iterations()) -
                                         MedianSecondsOfInflate(fixture.m_strPath, true);
        if (dLoadCpuNoInflate > 0.0)
            state.counters["load/parse_cpu_no_inflate"] =
                MedianCpuSecondsOfPlainParse(fixture.m_strXml) / dLoadCpuNoInflate;
    }
}
BENCHMARK_CAPTURE(LoadModelFile, light, FixtureKind::Light)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadModelFile, real_kinds, FixtureKind::RealKinds)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LoadModelFile, broadleaf_sample, FixtureKind::Broadleaf)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(LoadModelFile, conifer_sample, FixtureKind::Conifer)->Unit(benchmark::kMillisecond)->UseRealTime();

// A sample's load on one thread and on every core in turn, in the same
// run: one ÷ all must not fall below 1, more threads must never make a load
// slower.
void LoadSampleOnThreads(benchmark::State& state, FixtureKind eKind)
{
    ModelFixture& fixture = Fixture(eKind);
    if (!fixture.m_bSaved)
    {
        state.SkipWithError("the sample could not be read");
        return;
    }
    const int nCores = omp_get_num_procs();
    const int nWere = omp_get_max_threads();
    CTreeDocument document;
    auto loadSeconds = [&](int nThreads, bool& bOk) {
        omp_set_num_threads(nThreads);
        const auto start = std::chrono::steady_clock::now();
        bOk = document.Load(fixture.m_strPath).Report(ZelSysApp::Instance()) && bOk;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    bool bOk = true;
    loadSeconds(nCores, bOk);
    std::vector<double> vOne, vAll;
    for (auto _ : state)
    {
        vOne.push_back(loadSeconds(1, bOk));
        vAll.push_back(loadSeconds(nCores, bOk));
    }
    omp_set_num_threads(nWere);
    if (!bOk)
    {
        state.SkipWithError("load failed");
        return;
    }
    std::sort(vOne.begin(), vOne.end());
    std::sort(vAll.begin(), vAll.end());
    const double dOne = vOne[vOne.size() / 2];
    const double dAll = vAll[vAll.size() / 2];
    state.counters["threads"] = nCores;
    state.counters["one_thread_ms"] = dOne * 1e3;
    state.counters["all_cores_ms"] = dAll * 1e3;
    state.counters["one/all"] = dOne / dAll;
}
BENCHMARK_CAPTURE(LoadSampleOnThreads, conifer, FixtureKind::Conifer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK_CAPTURE(LoadSampleOnThreads, broadleaf, FixtureKind::Broadleaf)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The clear a load starts with, of the light fixture's loaded tree (the
// load itself not timed). Against a plain write of as many bytes as the
// nodes' property records take, measured in the same run: the least memory
// traffic a clear that looks at every record costs.
void ClearLoadedModel(benchmark::State& state)
{
    ModelFixture& fixture = Fixture();
    if (!fixture.m_bSaved)
    {
        state.SkipWithError("the model file could not be written");
        return;
    }
    CTreeDocument document;
    size_t nRecordBytes = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const bool bLoaded = document.Load(fixture.m_strPath).Report(ZelSysApp::Instance());
        nRecordBytes = 0;
        for (const CGenerator* pGenerator : document.GetTreeModel().GetGenerators())
            for (const CNode* pNode : pGenerator->GetNodes())
                nRecordBytes += pNode->Records().size() * sizeof(NodePropertyRecord);
        state.ResumeTiming();
        if (!bLoaded)
        {
            state.SkipWithError("load failed");
            break;
        }
        document.GetTreeModel().Clear(true, false);
    }
    if (state.iterations() == 0 || nRecordBytes == 0)
        return;
    // The write goes to a buffer faulted in beforehand, as the records were.
    std::vector<unsigned char> buffer(nRecordBytes, 1);
    std::vector<double> vSeconds;
    for (int nPass = 0; nPass < 5; ++nPass)
    {
        const auto start = std::chrono::steady_clock::now();
        std::memset(buffer.data(), nPass, buffer.size());
        benchmark::ClobberMemory();
        vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    state.counters["record_MB"] = static_cast<double>(nRecordBytes) / 1e6;
    state.counters["memset_ms"] = vSeconds[vSeconds.size() / 2] * 1e3;
}
BENCHMARK(ClearLoadedModel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain parse alone: pugixml's pace on the model file's text.
void ParsePlainXml(benchmark::State& state, bool bGenerated)
{
    ModelFixture& fixture = Fixture(bGenerated);
    for (auto _ : state)
    {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(fixture.m_strXml.data(), fixture.m_strXml.size());
        benchmark::DoNotOptimize(result.status);
    }
    SetFileCounters(state, fixture);
}
BENCHMARK_CAPTURE(ParsePlainXml, light, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ParsePlainXml, real_kinds, true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
