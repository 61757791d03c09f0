// The small whole tree (about 25,000 triangles, the size of a peer's sample
// tree) built and computed cold, in a process of its own: nothing of the
// slab pools, the heap or the thread team is warm yet. Each round starts this
// program again with only the child case selected; the child builds the tree
// once, recomputes it once and writes the times to a file named by an
// environment variable. Cold runs from just before the program is started
// (its loading and start-up included) to the end of the tree's first
// compute; the first build of the draw batches that follows is reported on
// its own. Each round starts the child once on one thread and once on every
// core; reports the medians of three rounds, cold ÷ again (the recompute in
// the same process) and the one-thread cold time ÷ the all-core one, which
// must not fall below 1: more threads must never make a cold tree slower.
// Also the first compute ÷ again of FirstCompute's sizes, each in a fresh
// process.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "GeneratedTree.h"
#include "WholeTree.h"
#include "model/TreeModel.h"

extern char** environ;

namespace
{
const char* const kResultVariable = "VERDAXION_COLD_TREE_RESULT";
// The steady clock's reading (nanoseconds) just before the child was
// started; the clock is the system's monotonic one, shared by both processes.
const char* const kSpawnedVariable = "VERDAXION_COLD_TREE_SPAWNED";

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Runs this program with only the named case and reads the numbers it
// wrote; empty when the child failed.
std::vector<double> RunChild(const std::string& strCase)
{
    char acFile[] = "/tmp/verdaxion_cold_treeXXXXXX";
    const int nFile = mkstemp(acFile);
    if (nFile < 0)
        return {};
    close(nFile);
    std::vector<std::string> vEnvironment;
    for (char** pp = environ; *pp != nullptr; ++pp)
        vEnvironment.emplace_back(*pp);
    vEnvironment.push_back(std::string(kResultVariable) + "=" + acFile);
    std::string strProgram = "/proc/self/exe";
    std::string strFilter = "--benchmark_filter=^" + strCase + "/iterations:1$";
    char* apArgv[] = {strProgram.data(), strFilter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    vEnvironment.push_back(std::string(kSpawnedVariable) + "=" +
                           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::vector<char*> vEnv;
    for (std::string& str : vEnvironment)
        vEnv.push_back(str.data());
    vEnv.push_back(nullptr);
    pid_t nChild = 0;
    const int nError = posix_spawn(&nChild, strProgram.c_str(), &actions, nullptr, apArgv, vEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    std::vector<double> vNumbers;
    int nStatus = 0;
    if (nError == 0 && waitpid(nChild, &nStatus, 0) == nChild && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0)
    {
        std::ifstream file(acFile);
        double d = 0.0;
        while (file >> d)
            vNumbers.push_back(d);
    }
    std::remove(acFile);
    return vNumbers;
}

void WriteResult(const std::vector<double>& vNumbers)
{
    const char* pFile = std::getenv(kResultVariable);
    std::FILE* pOut = pFile != nullptr ? std::fopen(pFile, "w") : nullptr;
    if (pOut == nullptr)
        return;
    for (double d : vNumbers)
        std::fprintf(pOut, "%.9g\n", d);
    std::fclose(pOut);
}

// When the parent started this process; now when run by hand.
std::chrono::steady_clock::time_point SpawnedAt()
{
    const char* pText = std::getenv(kSpawnedVariable);
    if (pText == nullptr || *pText == '\0')
        return std::chrono::steady_clock::now();
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(std::strtoll(pText, nullptr, 10)));
}

// The child: the tree built and computed from nothing, then recomputed, on
// the argument's thread count (0: every core).
void ColdSmallTreeChild(benchmark::State& state)
{
    const int nThreads = state.range(0) > 0 ? static_cast<int>(state.range(0)) : CoreCount();
    for (auto _ : state)
    {
        const auto spawned = SpawnedAt();
        WholeTree tree(kSmall, nThreads);
        const auto drawn = std::chrono::steady_clock::now();
        const double dCold = std::chrono::duration<double>(tree.m_computed - spawned).count();
        const double dDraw = std::chrono::duration<double>(drawn - tree.m_computed).count();
        const double dAgain = tree.ComputeSeconds(nThreads);
        if (!tree.m_bOk)
        {
            state.SkipWithError("the tree did not build or compute");
            return;
        }
        WriteResult({dCold, dAgain, tree.m_dTriangles, dDraw});
    }
}

// The child: FirstCompute's tree of nTrunks trunks on one thread, first
// compute and again.
void FirstComputeChild(benchmark::State& state)
{
    for (auto _ : state)
    {
        BenchTreeHost app;
        app.m_nThreads = 1;
        app.SetMultithreading(true);
        CTreeModel model;
        BuildGeneratedTree(model, static_cast<int>(state.range(0)));
        auto start = std::chrono::steady_clock::now();
        bool bOk = model.GetCompute().Compute();
        const double dFirst = SecondsSince(start);
        model.GetCompute().InvalidateTree();
        start = std::chrono::steady_clock::now();
        bOk = model.GetCompute().Compute() && bOk;
        const double dAgain = SecondsSince(start);
        if (!bOk)
        {
            state.SkipWithError("compute failed");
            return;
        }
        WriteResult({dFirst, dAgain});
    }
}

// The child cases exist only in a child: run alone, they would be warm
// after nothing and tell nothing more than the parents.
[[maybe_unused]] const bool g_bChildCases = [] {
    if (std::getenv(kResultVariable) == nullptr)
        return false;
    benchmark::RegisterBenchmark("ColdSmallTreeChild", ColdSmallTreeChild)->Arg(1)->Arg(0)->Iterations(1);
    benchmark::RegisterBenchmark("FirstComputeChild", FirstComputeChild)
        ->Arg(28)
        ->Arg(56)
        ->Arg(112)
        ->Arg(224)
        ->Iterations(1);
    return true;
}();

void ColdSmallTree(benchmark::State& state)
{
    std::vector<double> vColdOne, vCold, vAgain, vDraw;
    double dTriangles = 0.0;
    for (auto _ : state)
    {
        for (int nRound = 0; nRound < 3; ++nRound)
        {
            const std::vector<double> vOne = RunChild("ColdSmallTreeChild/1");
            const std::vector<double> v = RunChild("ColdSmallTreeChild/0");
            if (v.size() != 4 || vOne.size() != 4)
            {
                state.SkipWithError("the child process failed");
                return;
            }
            vColdOne.push_back(vOne[0]);
            vCold.push_back(v[0]);
            vAgain.push_back(v[1]);
            dTriangles = v[2];
            vDraw.push_back(v[3]);
        }
    }
    state.counters["triangles"] = dTriangles;
    state.counters["threads"] = CoreCount();
    state.counters["cold_ms"] = Median(vCold) * 1e3;
    state.counters["cold_ms_one"] = Median(vColdOne) * 1e3;
    state.counters["one/all"] = Median(vColdOne) / Median(vCold);
    state.counters["again_ms"] = Median(vAgain) * 1e3;
    state.counters["cold/again"] = Median(vCold) / Median(vAgain);
    state.counters["first_draw_ms"] = Median(vDraw) * 1e3;
}
BENCHMARK(ColdSmallTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void FirstComputeInNewProcess(benchmark::State& state)
{
    std::vector<double> vRatio, vFirst;
    const std::string strCase = "FirstComputeChild/" + std::to_string(state.range(0));
    for (auto _ : state)
    {
        for (int nRound = 0; nRound < 3; ++nRound)
        {
            const std::vector<double> v = RunChild(strCase);
            if (v.size() != 2 || v[1] <= 0.0)
            {
                state.SkipWithError("the child process failed");
                return;
            }
            vFirst.push_back(v[0]);
            vRatio.push_back(v[0] / v[1]);
        }
    }
    state.counters["first_ms"] = Median(vFirst) * 1e3;
    state.counters["first/again"] = Median(vRatio);
}
BENCHMARK(FirstComputeInNewProcess)
    ->Arg(28)
    ->Arg(56)
    ->Arg(112)
    ->Arg(224)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
} // namespace
