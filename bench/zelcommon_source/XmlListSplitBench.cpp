// A document's long list parsed side by side against the plain parse of the
// whole text, from lists far below the least one the loader splits to a
// large model file's: the split's speed over the plain parse, measured in
// the same run (above 1 it pays). A list below the least one the loader
// splits is parsed piece by piece on the calling thread, as a small
// document never wakes a team.

#include "ZelXmlListSplit.h"
#include "ZelXMLInterfaceDef.h"

#include <benchmark/benchmark.h>
#include <omp.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <string>

namespace
{
const unsigned kOptions = ZelXMLInterfaceDef::kParseOptions;
const ZelXmlListSplit::List kList{"Nodes", "Node"};

// A model file's shape: a head, then nodes of about 600 bytes of values.
std::string ListText(size_t nBytes)
{
    std::string strText = "<?xml version=\"1.0\"?>\n<Model>\n\t<Generators><Generator>g</Generator></Generators>\n"
                          "\t<Nodes>\n";
    for (int i = 0; strText.size() < nBytes; ++i)
    {
        strText += "\t\t<Node Type=\"Leaf\">\n\t\t\t<GeneratorGUID>AB49WgAAAAAYAAAA5X4AAA==</GeneratorGUID>\n"
                   "\t\t\t<ParentGUID>AB49WgAAAABzBQAA5X4AAA==</ParentGUID>\n\t\t\t<Name>Leaves_node_" +
                   std::to_string(i) +
                   "</Name>\n\t\t\t<GUID>AB49WgAAAADTBQAA5X4AAA==</GUID>\n\t\t\t<Hidden>false</Hidden>\n"
                   "\t\t\t<Extra>\n\t\t\t\t<m_bHasSkin>true</m_bHasSkin>\n\t\t\t\t<WindGroup>1</WindGroup>\n"
                   "\t\t\t\t<Positions>sqHCwK7Yg78il5BBkegZwXrgh78il5BBJFAawbqv4z8SdH9B1nDDwIa35z8RdH9B</Positions>\n"
                   "\t\t\t\t<Normals>CiUZu6/IWj/87AQ/CiUZu6/IWj/87AQ/CiUZu6/IWj/87AQ/CiUZu6/IWj/87AQ/</Normals>\n"
                   "\t\t\t</Extra>\n\t\t\t<Properties />\n\t\t</Node>\n";
    }
    return strText + "\t</Nodes>\n</Model>\n";
}

void SplitListParse(benchmark::State& state)
{
    const std::string strText = ListText(static_cast<size_t>(state.range(0)) << 10);
    // The whole team, as on an idle machine (the loader asks for the idle cores).
    const int nThreads = omp_get_max_threads();
    if (nThreads < 2)
    {
        state.SkipWithError("one thread: nothing to split among");
        return;
    }
    double dSplit = 0.0;
    double dWhole = 0.0;
    std::string strCopy;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        ZelXmlListSplit split;
        // Pieces as the loader cuts them for a list of at least its least size.
        const size_t nLeast = std::min(strText.size() / 2, ZelXmlListSplit::kLeastListBytes);
        if (!split.Parse(strText, kList, kOptions, nLeast, nThreads))
        {
            state.SkipWithError("the list did not split");
            break;
        }
        const auto splitEnd = std::chrono::steady_clock::now();
        // The plain parse as the loader runs it: in place, on its own copy
        // of the text (which the split's pieces make too).
        state.PauseTiming();
        strCopy = strText;
        state.ResumeTiming();
        const auto wholeStart = std::chrono::steady_clock::now();
        pugi::xml_document whole;
        benchmark::DoNotOptimize(whole.load_buffer_inplace(strCopy.data(), strCopy.size(), kOptions).status);
        const auto wholeEnd = std::chrono::steady_clock::now();
        dSplit += std::chrono::duration<double>(splitEnd - start).count();
        dWhole += std::chrono::duration<double>(wholeEnd - wholeStart).count();
    }
    state.counters["threads"] = nThreads;
    state.counters["list_MB"] = static_cast<double>(strText.size()) / 1e6;
    if (dSplit > 0.0)
        state.counters["split_speed/whole"] = dWhole / dSplit;
}
BENCHMARK(SplitListParse)->RangeMultiplier(2)->Range(16, 32768)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
