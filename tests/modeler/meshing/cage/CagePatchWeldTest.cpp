#include "CageStageFixture.h"

#include "meshing/cage/CageBranchOrder.h"
#include "meshing/cage/CagePatchWeld.h"
#include "meshing/cage/CageWeld.h"

#include <gtest/gtest.h>

#include <vector>

using namespace cage_stage;

// Branches weld by rank; equal ranks keep their queueing order, so a queue
// filled by workers in any order welds the same way.
TEST(CageBranchOrder, SortsByRankAndKeepsTheQueueOrderAmongEqualRanks)
{
    struct Case
    {
        const char* pName;
        std::vector<size_t> ranks;
        std::vector<uint32_t> order;
    };
    const Case cases[] = {
        {"empty queue", {}, {}},
        {"reversed", {2, 1, 0}, {2, 1, 0}},
        {"mixed", {2, 0, 1}, {1, 2, 0}},
        {"equal ranks", {5, 1, 5, 1}, {1, 3, 0, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.order, OrderCageBranches(c.ranks)) << c.pName;
}

// Two squares of different branches sharing an edge (one corner only within
// the tolerance), an inactive patch and a branch without patches: the
// active quads keep their corner order, their branch and patch; the shared
// corners sum what each brings.
TEST(CagePatchWeld, SharedCornersWeldAndSumTheirDisplacementsOffsetsAndRelaxWeights)
{
    std::vector<SkinPatch> first = {MakePatch(kUnitSquare), MakePatch(kRightSquare)};
    first[1].m_bActive = 0;
    std::vector<SkinPatch> third = {MakePatch(kRightSquare)};
    SkinPatchCorner& shared = first[0].m_aCorners[1]; // (1, 0)
    shared.m_afDisplacement[2] = 1.0f;
    SkinPatchCorner& other = third[0].m_aCorners[0]; // (1, 0) again
    other.m_afDisplacement[2] = 3.0f;
    other.m_afAuxOffset[0] = 1.0f;
    other.m_fRelaxWeight = 0.25f;
    third[0].m_aCorners[1].m_fRelaxWeight = 3.0f;                                // (2, 0): starts a vertex
    third[0].m_aCorners[3].m_afPosition[1] = 1.0f + 0.5f * CageWeld::kTolerance; // near (1, 1)

    ControlMeshLists lists;
    lists.vertexSums.resize(7); // emptied first
    CageControlMesh mesh = lists.View();
    const float fLargest = WeldCagePatches({&first, nullptr, &third}, mesh);

    EXPECT_EQ(3.0f, fLargest);
    ASSERT_EQ(6u, lists.vertices.size());
    EXPECT_EQ(ZelVector3(2, 1, 0), lists.vertices[5]);
    EXPECT_EQ(ZelVector3(1, 1, 0), lists.vertices[2]) << "the first position of a weld stays";
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 1, 4, 5, 2}), lists.faceVertices);
    EXPECT_EQ((std::vector<uint32_t>{0, 2}), lists.faceBranch);
    EXPECT_EQ((std::vector<const SkinPatch*>{&first[0], &third[0]}), lists.facePatch);
    ASSERT_EQ(6u, lists.vertexSums.size());
    const CageVertexSums& sums = lists.vertexSums[1];
    EXPECT_EQ(ZelVector3(0, 0, 4), sums.m_vDisplacement);
    EXPECT_EQ(2, sums.m_nDisplacements);
    EXPECT_EQ(ZelVector3(1, 0, 0), sums.m_vOffset);
    EXPECT_EQ(1, sums.m_nOffsets) << "a zero offset is not counted";
    EXPECT_EQ(0.25f, sums.m_fRelax) << "the smallest weight";
    EXPECT_EQ(0, lists.vertexSums[0].m_nOffsets);
    EXPECT_EQ(1, lists.vertexSums[0].m_nDisplacements);
}
