#include "CageStageFixture.h"

#include "meshing/cage/CageVertexMoves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace cage_stage;

namespace
{
ControlMeshLists Square(std::vector<int32_t> faceVertices = {0, 1, 2, 3})
{
    ControlMeshLists lists;
    lists.vertices.assign(kUnitSquare.begin(), kUnitSquare.end());
    lists.faceVertices = std::move(faceVertices);
    lists.vertexSums.resize(4);
    for (CageVertexSums& sums : lists.vertexSums)
        sums.m_fRelax = 1.0f;
    return lists;
}

void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, const char* pName, size_t i)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-6f) << pName << " vertex " << i;
    EXPECT_NEAR(expected.y, actual.y, 1e-6f) << pName << " vertex " << i;
    EXPECT_NEAR(expected.z, actual.z, 1e-6f) << pName << " vertex " << i;
}
} // namespace

// Without relaxing a vertex moves by the mean of its offsets, then by the
// mean of its displacements; a vertex with neither stays.
TEST(CageVertexMoves, OffsetsAndDisplacementsMoveByTheirMeans)
{
    ControlMeshLists lists = Square();
    lists.vertexSums[0].m_vOffset = ZelVector3(2, 0, 0);
    lists.vertexSums[0].m_nOffsets = 2;
    lists.vertexSums[1].m_vDisplacement = ZelVector3(0, 0, 3);
    lists.vertexSums[1].m_nDisplacements = 3;
    lists.vertexSums[2].m_vDisplacement = ZelVector3(0, 0, 0.5f); // no count: taken once
    CageMeshSettings settings;
    CageControlMesh mesh = lists.View();
    MoveCageVertices(settings, 1.0f, mesh);

    const ZelVector3 expected[4] = {ZelVector3(1, 0, 0), ZelVector3(1, 0, 1), ZelVector3(1, 1, 0.5f),
                                    ZelVector3(0, 1, 0)};
    for (size_t i = 0; i < 4; ++i)
        ExpectNear(expected[i], lists.vertices[i], "no relax", i);
}

// Each of the ten relax steps moves every vertex toward the mean of its edge
// neighbours as they stood before the step, by strength x relax factor. On a
// square every neighbour mean is the centre: a factor of 1/2 halves the
// distance to it ten times; a factor of 1 lands on it. The relax factor is
// the profile at weight / largest weight; a quad naming a missing vertex adds
// no neighbours.
TEST(CageVertexMoves, RelaxStepsMoveTowardTheNeighbourMeanByStrengthTimesFactor)
{
    struct Case
    {
        const char* pName;
        float fStrength;
        float fProfile; // the constant profile
        float fWeight;  // every vertex's weight
        float fLargest;
        std::vector<int32_t> faceVertices;
        float fRemaining; // distance to the centre left, per axis
    };
    const float fHalf10 = 0.5f * std::pow(0.5f, 10.0f);
    const Case cases[] = {
        {"factor 1/2 from the profile", 1.0f, 0.5f, 1.0f, 1.0f, {0, 1, 2, 3}, fHalf10},
        {"strength 1/2", 0.5f, 1.0f, 1.0f, 1.0f, {0, 1, 2, 3}, fHalf10},
        {"full step", 1.0f, 1.0f, 1.0f, 1.0f, {0, 1, 2, 3}, 0.0f},
        {"no largest weight: the weight is the factor", 1.0f, 1.0f, 0.5f, 0.0f, {0, 1, 2, 3}, fHalf10},
        {"no strength", 0.0f, 1.0f, 1.0f, 1.0f, {0, 1, 2, 3}, 0.5f},
        {"a quad naming a missing vertex", 1.0f, 0.5f, 1.0f, 1.0f, {0, 1, 2, 3, 0, 1, 2, 9}, fHalf10},
    };
    for (const Case& c : cases)
    {
        ControlMeshLists lists = Square(c.faceVertices);
        for (CageVertexSums& sums : lists.vertexSums)
            sums.m_fRelax = c.fWeight;
        CageMeshSettings settings;
        settings.m_fRelax = c.fStrength;
        settings.m_relaxProfile.m_fConstant = c.fProfile;
        CageControlMesh mesh = lists.View();
        MoveCageVertices(settings, c.fLargest, mesh);
        for (size_t i = 0; i < 4; ++i)
        {
            const ZelVector3& vStart = kUnitSquare[i];
            const ZelVector3 vExpected(0.5f + (vStart.x < 0.5f ? -c.fRemaining : c.fRemaining),
                                       0.5f + (vStart.y < 0.5f ? -c.fRemaining : c.fRemaining), 0.0f);
            ExpectNear(vExpected, lists.vertices[i], c.pName, i);
        }
    }
}
