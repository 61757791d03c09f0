// Force evaluation as the node compute runs it: every kind's ApplyForce over
// a batch of growth points, and mesh Avoid on a mesh of 20,000 triangles,
// on 1 and on 8 threads (one OpenMP loop over the points).
//
// The machine's limit is measured in the same run on the same threads: for
// the kinds, a loop that does the least any kind must do per point (one
// vector normalised and scaled, read from and written to the same arrays);
// for Avoid, the closest-point query on the same octree, which Avoid cannot
// beat. "of_limit" is the evaluation rate over that limit's rate: near 1
// the evaluation costs what its floor costs.

#include "BenchTreeHost.h"
#include "RippledFloor.h"

#include "HostServices.h"
#include "UnownedHostServices.h"
#include "ZelMatrix3.h"
#include "ZelProperty.h"
#include "forces/CForceObject.h"
#include "model/TreeModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
const int kPoints = 1 << 16;
const int kGrid = 100; // 2 x 100 x 100 = 20,000 triangles

struct Points
{
    std::vector<ZelVector3> m_vPositions;
    std::vector<ZelMatrix3> m_vFrames;
    std::vector<ZelVector3> m_vOut;

    Points()
    {
        std::mt19937 rng(29);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int i = 0; i < kPoints; ++i)
        {
            const float x = 10.0f * u(rng);
            const float y = 10.0f * u(rng);
            const float z = 0.2f + 2.0f * std::fabs(u(rng));
            m_vPositions.emplace_back(x, y, z);
            ZelVector3 g{u(rng), u(rng), -std::fabs(u(rng))}; // braces: drawn in order
            g = Normalised(g);
            ZelMatrix3 frame;
            frame.SetIdentity();
            g.Store(frame.m_af + 6);
            m_vFrames.push_back(frame);
        }
        m_vOut.resize(kPoints);
    }
};

struct Fixture
{
    BenchTreeHost m_app;
    CTreeModel m_model;
    Points m_points;
    std::vector<CForceObject*> m_vForces; // by kind; kind 6 is the Avoid mesh force

    Fixture()
    {
        for (int nKind = 0; nKind <= 8; ++nKind)
        {
            auto* pForce = new CForceObject(&m_model.GetForceModel());
            m_model.GetForceRegistry().AddForce(pForce, "Force");
            pForce->FindProperty("Force:Type")->SetInt(nKind);
            pForce->FindProperty("Attenuation:Type")->SetInt(CForceObject::kAttenuationLinear);
            pForce->SetTranslation(ZelVector3(1.0f, 2.0f, 12.0f));
            if (nKind == CForceObject::kMesh)
            {
                pForce->FindProperty("Mesh:Force action")->SetInt(CForceObject::kAvoid);
                pForce->SetTranslation(ZelVector3());
                RippledFloor(pForce->GetCollisionSkin(), kGrid);
            }
            pForce->UpdateCachedFrame();
            m_vForces.push_back(pForce);
        }
    }
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void SetThreads(int nThreads)
{
#ifdef _OPENMP
    omp_set_num_threads(nThreads);
#else
    (void)nThreads;
#endif
}

// Seconds of the fastest of five runs of the loop.
template <typename Loop>
double BestSeconds(Loop loop)
{
    double dBest = 1e30;
    for (int r = 0; r < 5; ++r)
    {
        const auto start = std::chrono::steady_clock::now();
        loop();
        dBest = std::min(dBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return dBest;
}

// The floor of a kind: one vector per point normalised and scaled.
double FloorSeconds(Points& points)
{
    return BestSeconds([&points] {
#pragma omp parallel for schedule(static)
        for (int i = 0; i < kPoints; ++i)
            points.m_vOut[i] = Normalised(ZelVector3::Load(points.m_vFrames[i].m_af + 6) - points.m_vPositions[i]) * 0.5f;
    });
}

double ApplySeconds(const CForceObject& force, Points& points)
{
    const ZelVector3 vBase;
    const ZelVector3 vUp(0.0f, 0.0f, 1.0f);
    ZelMatrix3 start;
    start.SetIdentity();
    return BestSeconds([&] {
#pragma omp parallel for schedule(static)
        for (int i = 0; i < kPoints; ++i)
            force.ApplyForce(1.0f, vBase, start, points.m_vPositions[i], points.m_vFrames[i], vUp, vUp,
                             points.m_vOut[i]);
    });
}

double ClosestPointSeconds(const NodeSkin& skin, Points& points)
{
    return BestSeconds([&] {
#pragma omp parallel for schedule(static)
        for (int i = 0; i < kPoints; ++i)
        {
            ZelVector3 q;
            float d = 0.0f;
            skin.FindClosestPoint(UnownedHostServices(), points.m_vPositions[i], q, d);
            points.m_vOut[i] = q;
        }
    });
}

// Argument 0: the kind; argument 1: the thread count.
void BM_ApplyForce(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    const CForceObject& force = *fixture.m_vForces[static_cast<size_t>(state.range(0))];
    SetThreads(static_cast<int>(state.range(1)));
    double dApply = 0.0;
    double dLimit = 0.0;
    for (auto _ : state)
    {
        dApply = ApplySeconds(force, fixture.m_points);
        dLimit = force.GetForceType() == CForceObject::kMesh
                     ? ClosestPointSeconds(force.GetCollisionSkin(), fixture.m_points)
                     : FloorSeconds(fixture.m_points);
        state.SetIterationTime(dApply);
    }
    benchmark::DoNotOptimize(fixture.m_points.m_vOut.data());
    state.SetLabel(CForceObject::GetForceTypeName(static_cast<int>(state.range(0))));
    state.counters["threads"] = static_cast<double>(state.range(1));
    state.counters["points/s"] = kPoints / dApply;
    state.counters["limit_points/s"] = kPoints / dLimit;
    state.counters["of_limit"] = dLimit / dApply;
    if (force.GetForceType() == CForceObject::kMesh)
        state.counters["triangles"] = static_cast<double>(force.GetCollisionSkin().GetTriangleCount());
    SetThreads(1);
}
BENCHMARK(BM_ApplyForce)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 8}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5);

} // namespace
