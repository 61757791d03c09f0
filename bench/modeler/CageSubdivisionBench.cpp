// A cage of 10,000 control quads (one branch, a 100 x 100 grid on a wavy
// sheet) welded, relaxed, refined and turned into skins at levels 1 to 3,
// on one thread and on every core. The machine's limit is a plain memcpy of
// the bytes the skins end up holding, measured in the same run.

#include "node/NodeSkin.h"
#include "nodes/cage/CageNode.h"
#include "nodes/subdiv/SubDivNode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
constexpr int kSide = 100; // 100 x 100 = 10,000 control quads

ZelVector3 GridPoint(int i, int j)
{
    const float x = static_cast<float>(i) * 0.1f;
    const float y = static_cast<float>(j) * 0.1f;
    return ZelVector3(x, y, 0.2f * std::sin(x) * std::cos(y));
}

void FillGrid(CSubDivNode& branch)
{
    branch.m_vecPatches.clear();
    branch.m_vecPatches.reserve(kSide * kSide);
    for (int j = 0; j < kSide; ++j)
    {
        for (int i = 0; i < kSide; ++i)
        {
            SkinPatch patch;
            patch.m_bActive = 1;
            const ZelVector3 aCorners[4] = {GridPoint(i, j), GridPoint(i + 1, j), GridPoint(i + 1, j + 1),
                                            GridPoint(i, j + 1)};
            for (int k = 0; k < 4; ++k)
            {
                SkinPatchCorner& corner = patch.m_aCorners[k];
                aCorners[k].Store(corner.m_afPosition);
                corner.m_fRelaxWeight = 1.0f;
                corner.m_fBlendWeight = 1.0f;
                corner.m_afBaseTexCoord[0] = aCorners[k].x;
                corner.m_afBaseTexCoord[1] = aCorners[k].y;
            }
            branch.m_vecPatches.push_back(patch);
        }
    }
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Arguments: level, threads (0 = every core).
void BM_CageSubdivision(benchmark::State& state)
{
    const int nLevel = static_cast<int>(state.range(0));
#ifdef _OPENMP
    const int nThreads = state.range(1) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(1));
    omp_set_num_threads(nThreads);
#endif
    CSubDivNode branch;
    FillGrid(branch);
    CCageNode cage;
    cage.SetRecordValue(CCageNode::kSubdivisionLevel, ZelVariant::FromInt(nLevel), nullptr);
    cage.SetRecordFloat(CCageNode::kSubdivisionRelax, 0.25f, nullptr);
    cage.RegisterBranch(&branch);

    double dWeld = 0.0, dRelax = 0.0, dRefine = 0.0, dSkins = 0.0;
    size_t nRefinedFaces = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        cage.SortBranchesIntoTreeOrder();
        const float fLargest = cage.WeldPatches();
        dWeld += Seconds(start);
        start = std::chrono::steady_clock::now();
        cage.MoveCageVertices(fLargest);
        dRelax += Seconds(start);
        start = std::chrono::steady_clock::now();
        std::vector<float> records;
        records.reserve(cage.m_vecCageFaceVertices.size() * CageRefinement::kChannels);
        for (size_t q = 0; q < cage.m_vecCageFacePatch.size(); ++q)
        {
            for (int k = 0; k < 4; ++k)
            {
                const SkinPatchCorner& corner = cage.m_vecCageFacePatch[q]->m_aCorners[k];
                const float afRecord[CageRefinement::kChannels] = {
                    0.0f, static_cast<float>(q), k < 2 ? 1.0f : 0.0f, corner.m_afBaseTexCoord[0],
                    corner.m_afBaseTexCoord[1], 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
                records.insert(records.end(), afRecord, afRecord + CageRefinement::kChannels);
            }
        }
        CageRefinement::Refine(cage.m_vecCageVertices, cage.m_vecCageFaceVertices, records, nLevel,
                               cage.m_sRefinement);
        dRefine += Seconds(start);
        start = std::chrono::steady_clock::now();
        cage.BuildSkinsFromRefinement();
        dSkins += Seconds(start);
        nRefinedFaces = cage.m_sRefinement.m_vFaceVertices.size() / 4;
    }

    // The limit: copying the skin's bytes once.
    const NodeSkin& skin = branch.m_sBranchSkin;
    const size_t nBytes = skin.GetVertexCount() * (sizeof(NodeSkinVertex) + sizeof(NodeSkinVertexExtra)) +
                          skin.GetIndexCount() * sizeof(uint32_t);
    std::vector<unsigned char> source(nBytes, 1), target(nBytes);
    const auto copyStart = std::chrono::steady_clock::now();
    const int nCopies = 20;
    for (int i = 0; i < nCopies; ++i)
    {
        std::memcpy(target.data(), source.data(), nBytes);
        benchmark::DoNotOptimize(target.data());
    }
    const double dCopy = Seconds(copyStart) / nCopies;

    const double n = static_cast<double>(state.iterations());
    const double dTotal = (dWeld + dRelax + dRefine + dSkins) / n;
    state.counters["control_quads/s"] = kSide * kSide / dTotal;
    state.counters["refined_faces/s"] = static_cast<double>(nRefinedFaces) / dTotal;
    state.counters["weld_ms"] = 1e3 * dWeld / n;
    state.counters["relax_ms"] = 1e3 * dRelax / n;
    state.counters["refine_ms"] = 1e3 * dRefine / n;
    state.counters["skins_ms"] = 1e3 * dSkins / n;
    // How far the whole subdivision is from merely copying its result.
    state.counters["memcpy/total"] = dCopy / dTotal;
}

BENCHMARK(BM_CageSubdivision)
    ->ArgsProduct({{1, 2, 3}, {1, 0}})
    ->ArgNames({"level", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
