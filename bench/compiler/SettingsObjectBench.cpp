// Writing and reading settings objects as a settings file holds them: 2000
// Compile objects (34 "Property" elements each) in sibling elements of one
// name, standing in for the trees of a large document, which the document
// walks element by element. Both are compared with a plain pugixml parse of
// the same text, measured in the same run: the machine's own pace for it.

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <zlib.h>

#include "ZelMasterXMLInterface.h"
#include "settings/CSettingsCompile.h"

namespace
{

const int kObjects = 2000;

struct SettingsFixture
{
    SettingsFixture()
    {
        for (int i = 0; i < kObjects; ++i)
            m_vObjects.push_back(std::make_unique<CSettingsCompile>());
        Write(m_xml);
        m_strText = Text(m_xml);
    }

    void Write(ZelMasterXMLInterface& xml)
    {
        xml.New("VerdaxionCompiler");
        for (const auto& pObject : m_vObjects)
            pObject->WriteXml(xml);
    }

    static std::string Text(const ZelMasterXMLInterface& xml)
    {
        int nCount = 0;
        std::unique_ptr<unsigned char[]> pBytes(xml.SaveToBuffer(nCount));
        if (!pBytes || nCount < 4)
            return std::string();
        const uLong uSize = (uLong(pBytes[0]) << 24) | (uLong(pBytes[1]) << 16) | (uLong(pBytes[2]) << 8) | uLong(pBytes[3]);
        std::string strText(uSize, '\0');
        uLongf uOutSize = uSize;
        if (uncompress(reinterpret_cast<Bytef*>(strText.data()), &uOutSize, pBytes.get() + 4,
                       static_cast<uLong>(nCount - 4)) != Z_OK)
            return std::string();
        return strText;
    }

    std::vector<std::unique_ptr<CSettingsCompile>> m_vObjects;
    ZelMasterXMLInterface m_xml;
    std::string m_strText;
};

SettingsFixture& Fixture()
{
    static SettingsFixture s_fixture;
    return s_fixture;
}

double MedianSecondsOfPlainParse(const std::string& strText)
{
    std::vector<double> vSeconds;
    for (int nPass = 0; nPass < 5; ++nPass)
    {
        const auto start = std::chrono::steady_clock::now();
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(strText.data(), strText.size()).status);
        vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[vSeconds.size() / 2];
}

void SetCounters(benchmark::State& state, const SettingsFixture& fixture)
{
    state.counters["xml_MB"] =
        benchmark::Counter(static_cast<double>(fixture.m_strText.size()) * static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * kObjects * CSettingsCompile::PROPERTY_COUNT);
}

void WriteSettingsObjects(benchmark::State& state)
{
    SettingsFixture& fixture = Fixture();
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        ZelMasterXMLInterface xml;
        fixture.Write(xml);
        benchmark::DoNotOptimize(xml.IsOpen());
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    SetCounters(state, fixture);
    // Building the elements against parsing their text; the goal is at least a third.
    if (state.iterations() > 0 && dSeconds > 0.0)
        state.counters["write/parse"] =
            MedianSecondsOfPlainParse(fixture.m_strText) * static_cast<double>(state.iterations()) / dSeconds;
}
BENCHMARK(WriteSettingsObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadSettingsObjects(benchmark::State& state)
{
    SettingsFixture& fixture = Fixture();
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        fixture.m_xml.ToTop();
        if (!fixture.m_xml.ToFirstChild())
        {
            state.SkipWithError("no object elements");
            break;
        }
        for (const auto& pObject : fixture.m_vObjects)
        {
            pObject->ReadProperties(fixture.m_xml);
            fixture.m_xml.ToNextSibling();
        }
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    SetCounters(state, fixture);
    // Reading the properties of a parsed document against parsing it; the
    // goal is at least a half.
    if (state.iterations() > 0 && dSeconds > 0.0)
        state.counters["read/parse"] =
            MedianSecondsOfPlainParse(fixture.m_strText) * static_cast<double>(state.iterations()) / dSeconds;
}
BENCHMARK(ReadSettingsObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
