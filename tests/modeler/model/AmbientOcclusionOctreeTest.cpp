/*
 * Checks the octree that gathers occlusion points by distance, the blur that can run on it, and
 * the placing of the sample cameras. A tree is filled point by point, then has its centres
 * computed, and is gathered from after that. The blur tests send copies of one scattered data set
 * through the octree path and the exhaustive sum, so the plain sum is the reference for the tree.
 * The camera test stands apart and compares with numbers worked by hand.
 */
#include "model/AmbientOcclusionBlur.h"
#include "model/AmbientOcclusionOctree.h"
#include "model/AmbientOcclusionSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
const float kValue[4] = {1.0f, 0.0f, 0.0f, 1.0f};

void InsertAt(CAmbientOcclusionOctree& root, float x, float y, float z, int nCount)
{
    const float afPoint[3] = {x, y, z};
    for (int i = 0; i < nCount; ++i)
        root.Insert(afPoint, kValue, 0);
}

// The root has no parent and counts as depth 0; each step up adds one.
int Depth(const CAmbientOcclusionOctree& cell)
{
    int nDepth = 0;
    for (const CAmbientOcclusionOctree* p = cell.GetParent(); p != nullptr; p = p->GetParent())
        ++nDepth;
    return nDepth;
}

TEST(AmbientOcclusionOctreeTest, SplitsPastAHundredPointsAndStopsAtDepthTen)
{
    const ZelBox unit(0, 0, 0, 1, 1, 1);
    CAmbientOcclusionOctree root(unit);
    InsertAt(root, 0.25f, 0.25f, 0.25f, 100);
    EXPECT_FALSE(root.HasChildren());
    EXPECT_EQ(root.GetPointCount(), 100u);
    // The 101st point splits the cell, and the hundred already stored move down with it, which is
    // why the root then reports none of its own.
    InsertAt(root, 0.75f, 0.75f, 0.75f, 1);
    ASSERT_TRUE(root.HasChildren());
    EXPECT_EQ(root.GetPointCount(), 0u);
    EXPECT_EQ(root.GetChild(0).GetPointCount(), 100u);
    EXPECT_EQ(root.GetChild(7).GetPointCount(), 1u);
    EXPECT_EQ(root.GetChild(7).GetBounds(), ZelBox(0.5f, 0.5f, 0.5f, 1, 1, 1));

    // 101 identical points descend into the same octant down to depth 10.
    CAmbientOcclusionOctree same(unit);
    InsertAt(same, 0.0f, 0.0f, 0.0f, 101);
    const CAmbientOcclusionOctree* pCell = &same;
    while (pCell->HasChildren())
        pCell = &pCell->GetChild(0);
    // No split can separate equal points, so the depth limit is what ends the descent, and the
    // last cell then holds more than a hundred.
    EXPECT_EQ(Depth(*pCell), CAmbientOcclusionOctree::kMaxDepth);
    EXPECT_EQ(pCell->GetPointCount(), 101u);

    // A point on the midpoint planes goes to the upper side; one outside the
    // bounds is kept in the octant its comparisons pick.
    CAmbientOcclusionOctree split(unit);
    InsertAt(split, 0.1f, 0.1f, 0.1f, 101);
    InsertAt(split, 0.5f, 0.5f, 0.5f, 1);
    // Only y lies above its midpoint of 0.5, and the y comparison contributes 2 to the child
    // index, so this point belongs in child 2.
    InsertAt(split, -3.0f, 9.0f, -3.0f, 1);
    EXPECT_EQ(split.GetChild(7).GetPointCount(), 1u);
    EXPECT_EQ(split.GetChild(2).GetPointCount(), 1u);
}

TEST(AmbientOcclusionOctreeTest, GatherBeyondTheCutoffAddsNothing)
{
    CAmbientOcclusionOctree root(ZelBox(0, 0, 0, 1, 1, 1));
    // 150 points are more than one cell takes, so the gather meets a divided tree and not a single
    // leaf.
    InsertAt(root, 0.9f, 0.9f, 0.9f, 150);
    root.ComputeCentres();
    CAmbientOcclusionOctree::GatherConstants constants;
    constants.m_fFactor = -1000.0f;
    // Starting at 0.5 and not at 0 shows up a cleared buffer as well as an added contribution.
    float afOut[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    const float afFar[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(root.Gather(afFar, constants, afOut), 0.0f);
    for (float f : afOut)
        EXPECT_EQ(f, 0.5f);
}

// 2,000 points on a rough surface with varied records, in two levels.
std::vector<AmbientOcclusionPointSet> ScatteredSets(ZelBox& box)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<AmbientOcclusionPointSet> sets(2);
    box.SetEmpty();
    for (int i = 0; i < 2000; ++i)
    {
        AmbientOcclusionPointSet& set = sets[static_cast<size_t>(i % 2)];
        // The order in which the three arguments draw their numbers is up to the compiler, so the
        // points can differ between builds. The tests compare results computed from the same
        // points and do not rely on particular coordinates.
        const ZelVector3 p(10.0f * unit(random), 10.0f * unit(random), unit(random));
        set.m_vPositions.insert(set.m_vPositions.end(), {p.x, p.y, p.z});
        box.GrowToContain(p);
        const ZelVector3 n = Normalised(ZelVector3(unit(random) - 0.5f, unit(random) - 0.5f, 1.0f));
        // Four floats per point against three for its position: a unit direction leaning towards
        // +z, then a value from 0 to 1.
        set.m_vAccumulated.insert(set.m_vAccumulated.end(), {n.x, n.y, n.z, unit(random)});
    }
    return sets;
}

TEST(AmbientOcclusionBlurTest, OctreeAgreesWithTheExhaustiveSum)
{
    ZelBox box;
    std::vector<AmbientOcclusionPointSet> exhaustive = ScatteredSets(box);
    std::vector<AmbientOcclusionPointSet> octree = exhaustive;
    const CAmbientOcclusionOctree::GatherConstants constants = AmbientOcclusionBlur::MakeConstants(box, 0.03f);
    // If the radius reached across the whole box, there would be no distant cells to leave out and
    // the comparison would say little about the octree.
    ASSERT_FALSE(AmbientOcclusionBlur::ReachesWholeBox(box, constants));
    AmbientOcclusionBlur::RunExhaustive(exhaustive, constants);
    AmbientOcclusionBlur::RunWithOctree(octree, box, constants);
    for (size_t s = 0; s < 2; ++s)
    {
        ASSERT_EQ(octree[s].m_vBlurred.size(), exhaustive[s].m_vBlurred.size());
        for (size_t i = 0; i < octree[s].m_vBlurred.size(); ++i)
            ASSERT_NEAR(octree[s].m_vBlurred[i], exhaustive[s].m_vBlurred[i], 1e-3f) << s << " " << i;
    }
}

TEST(AmbientOcclusionBlurTest, ResultsDoNotDependOnTheThreadCount)
{
#ifdef _OPENMP
    ZelBox box;
    const std::vector<AmbientOcclusionPointSet> input = ScatteredSets(box);
    const CAmbientOcclusionOctree::GatherConstants constants = AmbientOcclusionBlur::MakeConstants(box, 0.03f);
    std::vector<AmbientOcclusionPointSet> results[2][2];
    const int anThreads[2] = {1, 8};
    const int nBefore = omp_get_max_threads();
    for (int t = 0; t < 2; ++t)
    {
        omp_set_num_threads(anThreads[t]);
        // Both paths write their results into the sets, so each thread count starts again from the
        // untouched input.
        results[t][0] = input;
        results[t][1] = input;
        AmbientOcclusionBlur::RunExhaustive(results[t][0], constants);
        AmbientOcclusionBlur::RunWithOctree(results[t][1], box, constants);
    }
    // Without this, later tests in the same process would go on with eight threads.
    omp_set_num_threads(nBefore);
    for (int nPath = 0; nPath < 2; ++nPath)
    {
        // The comparison is exact on purpose: floating-point sums change with the order of
        // addition, so an order that varied with the threads could show up here.
        for (size_t s = 0; s < 2; ++s)
            EXPECT_EQ(results[0][nPath][s].m_vBlurred, results[1][nPath][s].m_vBlurred) << nPath;
    }
#else
    GTEST_SKIP() << "built without OpenMP";
#endif
}

// Worked by hand from the spiral on the unit box with sky influence 0.25:
// position, field of view, near, far.
TEST(AmbientOcclusionSampleTest, CamerasFollowTheGoldenSpiral)
{
    struct Row
    {
        int nSamples;
        int nIndex;
        float af[6];
    };
    // A camera's place depends on the sample count as well as on its index: camera 0 is at height
    // 1.299038 when alone but at 2.110937 among 16.
    const Row aRows[] = {
        {1, 0, {2.000000f, 0.500000f, 1.299038f, 58.78063f, 0.578667f, 4.873397f}},
        {2, 0, {1.645644f, 0.500000f, 1.732051f, 55.17476f, 0.548351f, 4.881862f}},
        {2, 1, {-0.736605f, 1.632832f, 0.866025f, 58.91445f, 0.490156f, 5.072253f}},
        {16, 0, {0.929616f, 0.500000f, 2.110937f, 62.08573f, 0.610151f, 4.720272f}},
        {16, 7, {-0.176344f, -0.802259f, 1.353165f, 61.35242f, 0.447058f, 5.084478f}},
        {16, 15, {0.277522f, -1.216850f, 0.487139f, 60.03025f, 0.669897f, 4.774694f}},
    };
    const ZelBox unit(0, 0, 0, 1, 1, 1);
    for (const Row& row : aRows)
    {
        SCOPED_TRACE(testing::Message() << row.nSamples << " samples, camera " << row.nIndex);
        const std::vector<AmbientOcclusionSample> samples = MakeAmbientOcclusionSamples(unit, row.nSamples, 0.25f);
        ASSERT_EQ(samples.size(), static_cast<size_t>(row.nSamples));
        const AmbientOcclusionSample& s = samples[static_cast<size_t>(row.nIndex)];
        const float afActual[6] = {s.m_afPosition[0], s.m_afPosition[1], s.m_afPosition[2],
                                   s.m_fFieldOfView,  s.m_fNear,         s.m_fFar};
        // The field of view is near 60, far larger than the other values, so its float error is
        // larger too and it gets a hundred times their tolerance.
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(afActual[k], row.af[k], k == 3 ? 2e-3f : 2e-5f) << k;
    }
    EXPECT_TRUE(MakeAmbientOcclusionSamples(unit, -4, 0.25f).empty());
}

} // namespace
