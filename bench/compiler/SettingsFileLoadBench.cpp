// A small settings file (a new document's, about 4 KB) loaded as the
// Compiler opens one, against the least a load can do with the same file:
// read its bytes and parse them plainly, in the same iteration, so a change
// in the machine's load meets both alike. Reports the load's pace over that
// limit: a load does more (every setting is looked up and set), but a fixed
// cost per file (a buffer sized for large files, a thread team woken for a
// few elements) shows at once.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "settings/CSettingsDocument.h"

namespace
{
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct SmallSettingsFile
{
    SmallSettingsFile()
    {
        m_strPath = (std::filesystem::temp_directory_path() /
                     ("verdaxion_settings_bench_" + std::to_string(static_cast<long>(getpid())) + ".vqs"))
                        .string();
        CSettingsDocument document;
        document.New();
        m_bSaved = document.SaveFile(m_strPath).IsSuccess();
    }
    ~SmallSettingsFile() { std::remove(m_strPath.c_str()); }

    std::string m_strPath;
    bool m_bSaved = false;
};

void LoadSmallSettingsFile(benchmark::State& state)
{
    const SmallSettingsFile file;
    if (!file.m_bSaved)
    {
        state.SkipWithError("the settings file could not be written");
        return;
    }
    CSettingsDocument document;
    double dLoad = 0.0;
    double dParse = 0.0;
    size_t nBytes = 0;
    for (auto _ : state)
    {
        const auto loadStart = std::chrono::steady_clock::now();
        const bool bLoaded = document.LoadFile(file.m_strPath).IsSuccess();
        dLoad += SecondsSince(loadStart);
        if (!bLoaded)
        {
            state.SkipWithError("load failed");
            break;
        }
        const auto parseStart = std::chrono::steady_clock::now();
        {
            std::ifstream in(file.m_strPath, std::ios::binary);
            std::string strText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            pugi::xml_document parsed;
            benchmark::DoNotOptimize(parsed.load_buffer_inplace(strText.data(), strText.size()).status);
            nBytes = strText.size();
        }
        dParse += SecondsSince(parseStart);
    }
    state.counters["file_bytes"] = static_cast<double>(nBytes);
    if (dLoad > 0.0 && state.iterations() > 0)
    {
        state.counters["load_us"] = dLoad * 1e6 / static_cast<double>(state.iterations());
        // The load's pace over the plain read and parse (1.0: as fast).
        state.counters["load/limit"] = dParse / dLoad;
    }
}
BENCHMARK(LoadSmallSettingsFile)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
