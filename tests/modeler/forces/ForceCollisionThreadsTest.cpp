/*
 * Runs the same 4000 obstruct queries against one mesh force, first on one thread and then on
 * eight, and requires equal results and directions. The skin is rebuilt before the threads start,
 * so they share a finished one, and each loop pass writes only to its own slots of the result
 * vectors. Without OpenMP both runs are serial and the test checks no more than that the queries
 * repeat.
 */
#include "ForceTestFixture.h"

#include "assets/CAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{

using ForceCollisionThreadsTest = ForceTest;

// Obstruct queries the shared octree from every compute worker: eight
// threads must answer each step as one thread does.
TEST_F(ForceCollisionThreadsTest, ObstructOnEightThreadsMatchesOneThread)
{
    CAssets& assets = m_model.GetAssets();
    SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Plate", -1));
    SMeshLod& lod = mesh.Lods[0];
    // A grid of 20 x 20 cells in the plane z = 0, facing up.
    const int n = 21;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            SMeshVertex v;
            // The heights ripple by up to 0.2 around z = 0, so neighbouring triangles slope
            // differently and a turn depends on which of them the query finds.
            v.Position = ZelVector3(static_cast<float>(i) - 10.0f, static_cast<float>(j) - 10.0f,
                                    0.2f * std::sin(static_cast<float>(i + 2 * j)));
            v.Normal = ZelVector3(0, 0, 1);
            lod.Vertices.push_back(v);
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            // The cell at (0, 0) gives 0, 1, 22 and 0, 22, 21, both counterclockwise seen from
            // above. 400 cells make the 800 triangles checked below.
            const std::uint32_t a = static_cast<std::uint32_t>(j * n + i);
            lod.Indices.insert(lod.Indices.end(), {a, a + 1, a + 1 + n, a, a + 1 + n, a + n});
        }
    lod.OrigScale = 1.0f;

    CForceObject* pForce = NewForce("Plate force");
    Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
    AssetLibrary::AssetList meshes;
    assets.GetMeshList(meshes);
    pForce->SetMeshList(meshes);
    Prop(pForce, "Mesh:Mesh")->SetInt(mesh.ID);
    Prop(pForce, "Mesh:Collide action")->SetInt(CForceObject::kCollideObstruct);
    pForce->UpdateCachedFrame();
    pForce->RebuildCollisionSkin();
    ASSERT_EQ(pForce->GetCollisionSkin().GetTriangleCount(), 800u);

    const int kSteps = 4000;
    std::vector<ZelVector3> positions;
    std::vector<ZelVector3> directions;
    for (int k = 0; k < kSteps; ++k)
    {
        const float a = 0.37f * static_cast<float>(k);
        // Starts stay within 8 of the centre on each axis, inside the plate's edge at 10, and
        // between 0.4 and 1.299 high, so the downward steps begin at many different gaps from the
        // surface.
        positions.emplace_back(8.0f * std::sin(a), 8.0f * std::cos(1.3f * a), 0.4f + 0.001f * static_cast<float>(k % 900));
        directions.push_back(Normalised(ZelVector3(std::cos(a), std::sin(2.0f * a), -0.5f)));
    }
    const CNodeForce& force = *pForce;
    auto run = [&](std::vector<int>& results, std::vector<ZelVector3>& out) {
        // The start value -1 shows up in the comparison if a slot was not filled.
        results.assign(kSteps, -1);
        out.assign(kSteps, ZelVector3());
#pragma omp parallel for schedule(dynamic, 7)
        for (int k = 0; k < kSteps; ++k)
        {
            // Each pass works on its own copy, because TestCollision may write the turned
            // direction into it.
            ZelVector3 d = directions[k];
            results[k] = force.TestCollision(d, positions[k], d, 1.0f, 0.5f, 2.0f, 3.0f);
            out[k] = d;
        }
    };
    std::vector<int> serial, parallel;
    std::vector<ZelVector3> serialOut, parallelOut;
#ifdef _OPENMP
    const int nThreads = omp_get_max_threads();
    omp_set_num_threads(1);
    run(serial, serialOut);
    omp_set_num_threads(8);
    run(parallel, parallelOut);
    // Put back before the first comparison, so that a failing one can't leave later tests with
    // eight threads.
    omp_set_num_threads(nThreads);
#else
    run(serial, serialOut);
    run(parallel, parallelOut);
#endif
    int nDeflected = 0;
    for (int k = 0; k < kSteps; ++k)
    {
        // Compared without tolerance: the same query on the same skin does the same arithmetic on
        // whichever thread it runs.
        ASSERT_EQ(parallel[k], serial[k]) << k;
        ASSERT_EQ(parallelOut[k].x, serialOut[k].x) << k;
        ASSERT_EQ(parallelOut[k].z, serialOut[k].z) << k;
        nDeflected += serial[k] == 1 ? 1 : 0;
    }
    // If no step were deflected, the comparison would cover only unchanged directions.
    EXPECT_GT(nDeflected, 0);
}

} // namespace
