// Mesh-force collisions and collection meshes as the compute runs them.
//
// Obstruct: every growth step of a batch tests a mesh of 20,000 triangles,
// on 1 and on 8 threads. Its limit, measured in the same run on the same
// threads, is the two octree queries Obstruct cannot do without for a step
// (gathering the ray's hits and the closest point to the step's end);
// "of_limit" is that rate over Obstruct's: near 1 Obstruct costs what its
// queries cost.
//
// Collection: 1,000 skins of 200 triangles each gathered into one collection
// mesh (reset, one AddGeometryToCollection per skin, then the one
// FinishCollectionMeshes that brings it to unit size). Its limit is a plain
// copy of the same vertex and index bytes into a growing buffer, which any
// gathering must do at least; "of_limit" is the gathering rate over that.
// Each is timed once per iteration.

#include "BenchTreeHost.h"
#include "RippledFloor.h"

#include "HostServices.h"
#include "UnownedHostServices.h"
#include "ZelProperty.h"
#include "assets/CAssets.h"
#include "forces/CForceObject.h"
#include "geometry/OctreeRayHit.h"
#include "model/TreeModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
const int kSteps = 1 << 14;
const int kGrid = 100; // 2 x 100 x 100 = 20,000 triangles
const float kStep = 1.0f;
const float kClearance = 0.5f;

void SetThreads(int nThreads)
{
#ifdef _OPENMP
    omp_set_num_threads(nThreads);
#else
    (void)nThreads;
#endif
}

// Seconds of the fastest of nRuns runs of the loop.
template <typename Loop>
double BestSeconds(Loop loop, int nRuns = 5)
{
    double dBest = 1e30;
    for (int r = 0; r < nRuns; ++r)
    {
        const auto start = std::chrono::steady_clock::now();
        loop();
        dBest = std::min(dBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return dBest;
}

struct ObstructFixture
{
    BenchTreeHost m_app;
    CTreeModel m_model;
    CForceObject* m_pForce = nullptr;
    std::vector<ZelVector3> m_vPositions;
    std::vector<ZelVector3> m_vDirections;
    std::vector<ZelVector3> m_vOut;
    std::vector<int> m_vResults;

    ObstructFixture()
    {
        m_pForce = new CForceObject(&m_model.GetForceModel());
        m_model.GetForceRegistry().AddForce(m_pForce, "Floor");
        m_pForce->FindProperty("Force:Type")->SetInt(CForceObject::kMesh);
        m_pForce->FindProperty("Mesh:Collide action")->SetInt(CForceObject::kCollideObstruct);
        m_pForce->UpdateFromProperties();
        m_pForce->UpdateCachedFrame();
        RippledFloor(m_pForce->GetCollisionSkin(), kGrid);

        // Steps from just above the floor heading down at it at varied slants.
        std::mt19937 rng(31);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int i = 0; i < kSteps; ++i)
        {
            m_vPositions.emplace_back(9.0f * u(rng), 9.0f * u(rng), 0.3f + 1.5f * std::fabs(u(rng)));
            ZelVector3 d{u(rng), u(rng), -0.2f - std::fabs(u(rng))}; // braces: drawn in order
            m_vDirections.push_back(Normalised(d));
        }
        m_vOut.resize(kSteps);
        m_vResults.resize(kSteps);
    }
};

ObstructFixture& TheObstructFixture()
{
    static ObstructFixture fixture;
    return fixture;
}

double ObstructSeconds(ObstructFixture& f)
{
    const CNodeForce& force = *f.m_pForce;
    return BestSeconds([&] {
#pragma omp parallel for schedule(static)
        for (int i = 0; i < kSteps; ++i)
        {
            ZelVector3 vDirection = f.m_vDirections[i];
            f.m_vResults[i] = force.TestCollision(vDirection, f.m_vPositions[i], vDirection, kStep, kClearance, 2.0f,
                                                  3.0f);
            f.m_vOut[i] = vDirection;
        }
    });
}

double QueriesSeconds(ObstructFixture& f)
{
    const NodeSkin& skin = f.m_pForce->GetCollisionSkin();
    return BestSeconds([&] {
#pragma omp parallel
        {
            std::vector<OctreeRayHit> vHits;
#pragma omp for schedule(static)
            for (int i = 0; i < kSteps; ++i)
            {
                vHits.clear();
                skin.RayCastAll(f.m_vPositions[i], f.m_vDirections[i], vHits);
                ZelVector3 q;
                float d = 0.0f;
                skin.FindClosestPoint(UnownedHostServices(), f.m_vPositions[i] + kStep * f.m_vDirections[i], q, d);
                f.m_vOut[i] = q + ZelVector3(static_cast<float>(vHits.size()), 0.0f, 0.0f);
            }
        }
    });
}

// Argument: the thread count.
void BM_ObstructAgainstMesh(benchmark::State& state)
{
    ObstructFixture& f = TheObstructFixture();
    SetThreads(static_cast<int>(state.range(0)));
    double dObstruct = 0.0;
    double dLimit = 0.0;
    for (auto _ : state)
    {
        dObstruct = ObstructSeconds(f);
        dLimit = QueriesSeconds(f);
        state.SetIterationTime(dObstruct);
    }
    benchmark::DoNotOptimize(f.m_vOut.data());
    const long nDeflected = std::count(f.m_vResults.begin(), f.m_vResults.end(), 1);
    state.counters["threads"] = static_cast<double>(state.range(0));
    state.counters["triangles"] = static_cast<double>(f.m_pForce->GetCollisionSkin().GetTriangleCount());
    state.counters["steps/s"] = kSteps / dObstruct;
    state.counters["limit_steps/s"] = kSteps / dLimit;
    state.counters["of_limit"] = dLimit / dObstruct;
    state.counters["deflected share"] = static_cast<double>(nDeflected) / kSteps;
    SetThreads(1);
}
BENCHMARK(BM_ObstructAgainstMesh)->Arg(1)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

const int kSkins = 1000;

struct CollectionFixture
{
    BenchTreeHost m_app;
    CTreeModel m_model;
    int m_nMeshId = 0;
    std::vector<NodeSkin> m_vSkins;
    std::vector<ZelVector3> m_vPoints;

    CollectionFixture()
    {
        CAssets& assets = m_model.GetAssets();
        SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Gathered", -1));
        mesh.Collection = true;
        mesh.SpineStyle = 2;
        m_nMeshId = mesh.ID;
        m_vSkins.resize(kSkins);
        std::mt19937 rng(37);
        std::uniform_real_distribution<float> u(-20.0f, 20.0f);
        for (NodeSkin& skin : m_vSkins)
        {
            RippledFloor(skin, 10); // 200 triangles, 121 vertices
            const ZelVector3 vMove(u(rng), u(rng), u(rng));
            skin.Translate(vMove);
            m_vPoints.push_back(vMove);
        }
    }

    size_t Bytes() const
    {
        size_t n = 0;
        for (const NodeSkin& skin : m_vSkins)
            n += skin.GetVertexCount() * sizeof(SMeshVertex) + skin.GetIndexCount() * sizeof(std::uint32_t);
        return n;
    }
};

CollectionFixture& TheCollectionFixture()
{
    static CollectionFixture fixture;
    return fixture;
}

double GatherSeconds(CollectionFixture& f)
{
    CAssets& assets = f.m_model.GetAssets();
    const std::set<int> ids = {f.m_nMeshId};
    return BestSeconds([&] {
        assets.ResetCollectionMeshes(ids);
        for (size_t i = 0; i < f.m_vSkins.size(); ++i)
            assets.AddGeometryToCollection(&f.m_vSkins[i], f.m_nMeshId, f.m_vPoints[i], CForceObject::kCollectionCategory,
                                           nullptr, false);
        assets.FinishCollectionMeshes();
    }, 1);
}

// The same bytes appended to one buffer, vertex by vertex as mesh vertices
// and index by index, offset by the running vertex count.
double CopySeconds(CollectionFixture& f, std::vector<SMeshVertex>& vVertices, std::vector<std::uint32_t>& vIndices)
{
    return BestSeconds([&] {
        vVertices.clear();
        vIndices.clear();
        for (const NodeSkin& skin : f.m_vSkins)
        {
            const std::uint32_t uiBase = static_cast<std::uint32_t>(vVertices.size());
            const NodeSkinVertex* pVertices = skin.GetVertices();
            for (std::uint32_t v = 0; v < skin.GetVertexCount(); ++v)
            {
                SMeshVertex out;
                out.Position = ZelVector3::Load(pVertices[v].m_afPosition);
                out.Normal = ZelVector3::Load(pVertices[v].m_afNormal);
                vVertices.push_back(out);
            }
            const std::uint32_t* pIndices = skin.GetIndices();
            for (std::uint32_t k = 0; k < skin.GetIndexCount(); ++k)
                vIndices.push_back(uiBase + pIndices[k]);
        }
    }, 1);
}

void BM_AddGeometryToCollection(benchmark::State& state)
{
    CollectionFixture& f = TheCollectionFixture();
    std::vector<SMeshVertex> vVertices;
    std::vector<std::uint32_t> vIndices;
    double dGather = 0.0;
    double dLimit = 0.0;
    for (auto _ : state)
    {
        dGather = GatherSeconds(f);
        dLimit = CopySeconds(f, vVertices, vIndices);
        state.SetIterationTime(dGather);
    }
    benchmark::DoNotOptimize(vVertices.data());
    const SMeshLod& lod = f.m_model.GetAssets().GetMesh(f.m_nMeshId)->Lods[0];
    state.counters["skins"] = kSkins;
    state.counters["vertices"] = static_cast<double>(lod.Vertices.size());
    state.counters["skins/s"] = kSkins / dGather;
    state.counters["limit_skins/s"] = kSkins / dLimit;
    state.counters["of_limit"] = dLimit / dGather;
    state.counters["MB/s"] = static_cast<double>(f.Bytes()) / dGather / 1e6;
}
BENCHMARK(BM_AddGeometryToCollection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
