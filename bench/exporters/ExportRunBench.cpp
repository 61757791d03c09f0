// The whole export of one generated raw tree of 1,000,000 vertices: loading,
// coordinate conversion, material preparation, conversion into the run-time
// record and writing the .vrt file, as VRT_7x_Exporter runs it on the
// Compiler's command line. Once with the geometry inline in the XML, once in
// the _LOD0.bin file beside it. Reported: input and output MB/s, vertices/s,
// and the run's pace over a plain read of the same input bytes and over a
// plain pugixml parse of the XML, both measured in this run (the machine's
// own limits for getting those bytes at all, and for reading them as XML).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "run/ExportRun.h"
#include "run/ExporterCommandLine.h"
#include "ExporterUtilities.h"
#include "RawTreeFixture.h"
#include "run/Vrt70Exporter.h"

namespace
{

const uint32_t kVerticesPerItem = 4000;
const uint32_t kBranchItems = 200;  // 800,000 branch vertices
const uint32_t kLeafItems = 50;     // 200,000 leaf vertices
const uint32_t kVertices = (kBranchItems + kLeafItems) * kVerticesPerItem;

// A strip of quads wound round a cylinder: plausible positions, unit normals
// and tangents, texture coordinates in [0, 1].
VerdaxionExporter::SGeometry MakeItem(ERawGeometryKind eKind, int32_t nMaterialID, uint32_t uiItem)
{
    VerdaxionExporter::SGeometry geometry;
    geometry.m_nKind = eKind;
    geometry.m_nMaterialID = nMaterialID;
    geometry.m_strGenerator = "Generator";
    geometry.m_strNode = "Node" + std::to_string(uiItem);
    geometry.m_vVertices.resize(kVerticesPerItem);
    const uint32_t uiRing = 16;
    for (uint32_t uiVertex = 0; uiVertex < kVerticesPerItem; ++uiVertex)
    {
        SRawVertex& v = geometry.m_vVertices[uiVertex];
        const float fAngle = 6.2831853f * float(uiVertex % uiRing) / float(uiRing);
        const float fHeight = float(uiVertex / uiRing) * 0.05f;
        v.m_afAnchor[0] = float(uiItem % 20);
        v.m_afAnchor[1] = float(uiItem / 20);
        v.m_afOffset[0] = 0.1f * std::cos(fAngle);
        v.m_afOffset[1] = 0.1f * std::sin(fAngle);
        v.m_afOffset[2] = fHeight;
        v.m_afNormal[0] = std::cos(fAngle);
        v.m_afNormal[1] = std::sin(fAngle);
        v.m_afTangent[2] = 1.0f;
        v.m_afBinormal[0] = -std::sin(fAngle);
        v.m_afBinormal[1] = std::cos(fAngle);
        v.m_afTexcoord[0] = float(uiVertex % uiRing) / float(uiRing);
        v.m_afTexcoord[1] = std::fmod(fHeight, 1.0f);
        v.m_afDetailTexcoord[0] = v.m_afTexcoord[0];
        v.m_afDetailTexcoord[1] = v.m_afTexcoord[1];
        v.m_afLightmapTexcoord[0] = v.m_afTexcoord[0] * 0.5f;
        v.m_afLightmapTexcoord[1] = v.m_afTexcoord[1] * 0.5f;
    }
    for (uint32_t uiVertex = 0; uiVertex + uiRing + 1 < kVerticesPerItem; ++uiVertex)
        geometry.m_vIndices.insert(geometry.m_vIndices.end(), {uiVertex, uiVertex + 1, uiVertex + uiRing,
                                                               uiVertex + 1, uiVertex + uiRing + 1, uiVertex + uiRing});
    return geometry;
}

const char* const kMaterials = "<Materials Count=\"3\">"
                               "<Material ID=\"1\" Name=\"Bark\"/><Material ID=\"3\" Name=\"Leaf\"/>"
                               "<Material ID=\"2\" Name=\"Billboards\"/></Materials>";

// The two forms of the tree, written once into a temporary folder.
struct ExportFixture
{
    ExportFixture()
    {
        std::vector<VerdaxionExporter::SGeometry> vItems;
        for (uint32_t uiItem = 0; uiItem < kBranchItems + kLeafItems; ++uiItem)
            vItems.push_back(MakeItem(uiItem < kBranchItems ? RAW_GEOMETRY_BRANCH : RAW_GEOMETRY_LEAF,
                                      uiItem < kBranchItems ? 1 : 3, uiItem));

        m_strInline = m_folder.Path("inline.xml");
        m_bReady = WriteTextFile(m_strInline, RawTreeXml(std::string(kMaterials) +
                                                          "<Lods Count=\"1\" LodEnabled=\"true\">" +
                                                          RawLodXml(0, vItems) + "</Lods>"));

        m_strBinary = m_folder.Path("binary.xml");
        CRawLodFileBuilder builder;
        for (const VerdaxionExporter::SGeometry& item : vItems)
            builder.Block(item);
        m_bReady = m_bReady &&
                   WriteTextFile(m_strBinary, RawTreeXml(std::string(kMaterials) +
                                                          "<Lods Count=\"1\" LodEnabled=\"true\">" +
                                                          RawLodXml(0, {}) + "</Lods>")) &&
                   m_folder.WriteLod("binary", 0, builder);
        std::printf("raw tree: %u vertices; inline XML %lld bytes; XML %lld + _LOD0.bin %lld bytes\n", kVertices,
                    static_cast<long long>(FileBytes(m_strInline)), static_cast<long long>(FileBytes(m_strBinary)),
                    static_cast<long long>(FileBytes(m_folder.Path("binary_LOD0.bin"))));
    }

    static int64_t FileBytes(const std::string& strPath)
    {
        std::ifstream file(strPath, std::ios::binary | std::ios::ate);
        return file ? static_cast<int64_t>(file.tellg()) : 0;
    }

    CRawTreeFolder m_folder;
    std::string m_strInline;
    std::string m_strBinary;
    bool m_bReady = false;
};

ExportFixture& Fixture()
{
    static ExportFixture s_fixture;
    return s_fixture;
}

// Standard output goes to /dev/null while it lives: the run's report lines.
class QuietStdout
{
public:
    QuietStdout()
    {
        std::fflush(stdout);
        m_nSaved = dup(STDOUT_FILENO);
        const int nNull = open("/dev/null", O_WRONLY);
        if (nNull >= 0)
        {
            dup2(nNull, STDOUT_FILENO);
            close(nNull);
        }
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        if (m_nSaved >= 0)
        {
            dup2(m_nSaved, STDOUT_FILENO);
            close(m_nSaved);
        }
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int m_nSaved = -1;
};

// Page faults of this process so far: taking fresh memory a page at a time is
// most of an export's cost on some machines.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Seconds of a plain read of the files into memory, the median of three.
double MedianSecondsOfPlainRead(const std::vector<std::string>& vPaths)
{
    std::vector<double> vSeconds;
    std::vector<char> vBuffer;
    for (int nPass = 0; nPass < 3; ++nPass)
    {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& strPath : vPaths)
        {
            std::ifstream file(strPath, std::ios::binary | std::ios::ate);
            vBuffer.resize(static_cast<size_t>(file.tellg()));
            file.seekg(0);
            file.read(vBuffer.data(), static_cast<std::streamsize>(vBuffer.size()));
            benchmark::DoNotOptimize(vBuffer.data());
        }
        vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[1];
}

// Seconds of a plain pugixml parse of the file's text, already in memory,
// the median of three.
double MedianSecondsOfPlainParse(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary | std::ios::ate);
    std::vector<char> vText(static_cast<size_t>(file.tellg()));
    file.seekg(0);
    file.read(vText.data(), static_cast<std::streamsize>(vText.size()));
    std::vector<double> vSeconds;
    for (int nPass = 0; nPass < 3; ++nPass)
    {
        const auto start = std::chrono::steady_clock::now();
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(vText.data(), vText.size());
        benchmark::DoNotOptimize(result.status);
        vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[1];
}

void ExportWhole(benchmark::State& state, bool bInline)
{
    ExportFixture& fixture = Fixture();
    if (!fixture.m_bReady)
    {
        state.SkipWithError("the raw tree files could not be written");
        return;
    }
    const std::string strXml = bInline ? fixture.m_strInline : fixture.m_strBinary;
    std::vector<std::string> vInputs = {strXml};
    if (!bInline)
        vInputs.push_back(fixture.m_folder.Path("binary_LOD0.bin"));
    int64_t nInputBytes = 0;
    for (const std::string& strPath : vInputs)
        nInputBytes += ExportFixture::FileBytes(strPath);
    const std::string strVrt = fixture.m_folder.Path(bInline ? "inline.vrt" : "binary.vrt");
    // The Compiler's switches, on one thread.
    const char* apArgs[] = {"VRT_7x_Exporter", "-coordsys", "1", "-report", "0", "-wind", "-forcefullfloats",
                            "-merge_materials", "6", "-lightmap", strXml.c_str()};

    double dSeconds = 0.0;
    long nFaults = 0;
    for (auto _ : state)
    {
        CVrt70Exporter exporter;
        ParseExporterCommandLine(exporter, static_cast<int>(sizeof(apArgs) / sizeof(apArgs[0])), apArgs);
        const auto start = std::chrono::steady_clock::now();
        const long nFaultsBefore = MinorFaults();
        bool bDone = false;
        {
            QuietStdout quiet;
            bDone = RunExport(exporter);
        }
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        nFaults += MinorFaults() - nFaultsBefore;
        if (!bDone)
        {
            state.SkipWithError("the export failed");
            return;
        }
    }
    const double dIterations = static_cast<double>(state.iterations());
    const double dOutputBytes = static_cast<double>(ExportFixture::FileBytes(strVrt));
    state.counters["vertices"] = kVertices;
    state.counters["faults/export"] = static_cast<double>(nFaults) / dIterations;
    state.counters["in_MB/s"] =
        benchmark::Counter(static_cast<double>(nInputBytes) * dIterations / 1e6, benchmark::Counter::kIsRate);
    state.counters["out_MB/s"] = benchmark::Counter(dOutputBytes * dIterations / 1e6, benchmark::Counter::kIsRate);
    state.counters["vertices/s"] =
        benchmark::Counter(static_cast<double>(kVertices) * dIterations, benchmark::Counter::kIsRate);
    // The export's pace against a plain read of its input, both measured here.
    if (dSeconds > 0.0)
    {
        state.counters["read/export"] = MedianSecondsOfPlainRead(vInputs) * dIterations / dSeconds;
        // The goal for the inline form: at least a quarter of the parse's pace.
        state.counters["parse/export"] = MedianSecondsOfPlainParse(strXml) * dIterations / dSeconds;
    }
}

void ExportInlineXml(benchmark::State& state)
{
    ExportWhole(state, true);
}
BENCHMARK(ExportInlineXml)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ExportLodBinaryFile(benchmark::State& state)
{
    ExportWhole(state, false);
}
BENCHMARK(ExportLodBinaryFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
