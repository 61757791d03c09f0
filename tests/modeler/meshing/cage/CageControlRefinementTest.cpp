/*
 * Checks how control quads become corner records and how a control mesh is validated and then
 * refined. The fixture owns patches and welded lists, and its view feeds both ControlMeshFaces,
 * which lays the quads out as faces with records, and RefineControlMesh, which either refines or
 * reports the branches of the quads it cannot use. Expected records for whole meshes come from
 * AppendCageCornerRecords, whose layout the first test pins channel by channel beforehand. The
 * rejection tests rely on each quad having its own branch number.
 */
#include "CageStageFixture.h"

#include "meshing/cage/CageControlRefinement.h"
#include "meshing/cage/CageCornerRecords.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

using namespace cage_stage;

namespace
{
// The welded lists of the given quads (corner positions as indices into
// the unit grid points below), each its own branch and patch.
struct Fixture
{
    // The lists' facePatch entries point into this vector, so it must not grow or be replaced
    // while they are in use.
    std::vector<SkinPatch> patches;
    ControlMeshLists lists;

    Fixture(const std::vector<ZelVector3>& vertices, const std::vector<int32_t>& faceVertices)
    {
        lists.vertices = vertices;
        lists.faceVertices = faceVertices;
        const size_t nQuads = faceVertices.size() / 4;
        // Sized once before any address is taken; growing it inside the loop could move the
        // patches and leave earlier pointers dangling.
        patches.resize(nQuads);
        for (size_t q = 0; q < nQuads; ++q)
        {
            // Branches count from 10, so a rejected branch such as 11 cannot be mistaken for quad
            // index 1.
            lists.faceBranch.push_back(static_cast<uint32_t>(10 + q));
            lists.facePatch.push_back(&patches[q]);
        }
    }
};

// Points 0 1 2 3 are the left unit square and 1 4 5 2 the right one; the edge between points 1 and
// 2 is the one they share.
const std::vector<ZelVector3> kSixPoints = {ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(1, 1, 0),
                                            ZelVector3(0, 1, 0), ZelVector3(2, 0, 0), ZelVector3(2, 1, 0)};
} // namespace

// A record per corner: branch, quad, ring (1 on corners 0 and 1), then the
// corner's base, detail and blend coordinates, blend weight and wind pair.
TEST(CageCornerRecords, EachCornerCarriesItsBranchQuadRingAndSurfaceValues)
{
    SkinPatch patch = MakePatch(kUnitSquare);
    for (int k = 0; k < 4; ++k)
    {
        SkinPatchCorner& corner = patch.m_aCorners[k];
        // Each value is a channel's own multiple of ten plus the corner number, so a swapped
        // channel or corner shows up: corner 2 has detail coordinates 12 and 22.
        const float f = static_cast<float>(k);
        corner.m_afDetailTexCoord[0] = 10 + f;
        corner.m_afDetailTexCoord[1] = 20 + f;
        corner.m_afBlendTexCoord[0] = 30 + f;
        corner.m_afBlendTexCoord[1] = 40 + f;
        corner.m_fBlendWeight = 50 + f;
        corner.m_afWindPair[0] = 60 + f;
        corner.m_afWindPair[1] = 70 + f;
    }
    // The leading -1 shows that the records are appended after what the list already holds, which
    // is why reading starts at index 1.
    std::vector<float> records = {-1.0f};
    AppendCageCornerRecords(patch, 7, 3, records);
    ASSERT_EQ(1u + 4u * CageRefinement::kChannels, records.size());
    for (int k = 0; k < 4; ++k)
    {
        const float* p = &records[1 + static_cast<size_t>(k) * CageRefinement::kChannels];
        const float f = static_cast<float>(k);
        const float afExpected[CageRefinement::kChannels] = {7,
                                                             3,
                                                             k < 2 ? 1.0f : 0.0f,
                                                             kUnitSquare[k].x,
                                                             kUnitSquare[k].y,
                                                             10 + f,
                                                             20 + f,
                                                             30 + f,
                                                             40 + f,
                                                             50 + f,
                                                             60 + f,
                                                             70 + f};
        for (int i = 0; i < CageRefinement::kChannels; ++i)
            EXPECT_EQ(afExpected[i], p[i]) << "corner " << k << " channel " << i;
    }

    // The control mesh as faces: its positions and quads, records by quad;
    // a quad without a patch is left out.
    Fixture fixture(kSixPoints, {0, 1, 2, 3, 1, 4, 5, 2, 0, 1, 4, 5});
    // Assigned in place, so the pointer already held in facePatch sees the new values.
    fixture.patches[1] = patch;
    fixture.lists.facePatch[2] = nullptr;
    const CageRefinement::Result faces = ControlMeshFaces(fixture.lists.View());
    ASSERT_EQ(6u, faces.GetVertexCount());
    EXPECT_EQ(ZelVector3(2, 1, 0), ZelVector3::Load(&faces.m_vPositions[3 * 5]));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 1, 4, 5, 2}), faces.m_vFaceVertices);
    std::vector<float> expected;
    AppendCageCornerRecords(fixture.patches[0], 10, 0, expected);
    // The second quad's records carry branch 10 + 1 = 11 and quad index 1.
    AppendCageCornerRecords(patch, 11, 1, expected);
    EXPECT_EQ(expected, faces.m_vFaceVarying);
}

// Quads join in order; one whose edges cannot join those before it is
// rejected, its branch listed, and nothing is refined. A mesh that passes is
// refined with the corner records.
TEST(CageControlRefinement, AQuadThatBreaksTheManifoldListsItsBranchAndStopsTheRefinement)
{
    struct Case
    {
        const char* pName;
        std::vector<int32_t> faceVertices;
        CageRefineOutcome outcome;
        std::vector<uint32_t> rejected;
        size_t nRefinedVertices;
    };
    // Neighbours must run along a shared edge in opposite directions: 1 to 2 in the first square,
    // 2 to 1 in the second. That pair has 6 points, 7 edges and 2 faces, so one level gives 15
    // vertices. In the last row 6 and -1 lie outside the six points, and both branches are listed,
    // so checking goes on after a rejection.
    const Case cases[] = {
        {"two squares sharing an edge", {0, 1, 2, 3, 2, 1, 4, 5}, CageRefineOutcome::kRefined, {}, 15},
        {"an edge twice the same way", {0, 1, 2, 3, 1, 2, 5, 4}, CageRefineOutcome::kRejected, {11}, 0},
        {"a third face on an edge", {0, 1, 2, 3, 2, 1, 4, 5, 1, 2, 5, 4}, CageRefineOutcome::kRejected, {12}, 0},
        {"a repeated vertex", {0, 1, 2, 3, 1, 4, 4, 5}, CageRefineOutcome::kRejected, {11}, 0},
        {"a missing vertex", {0, 1, 2, 6, 1, 4, 5, 2, 0, -1, 2, 3}, CageRefineOutcome::kRejected, {10, 12}, 0},
    };
    for (const Case& c : cases)
    {
        Fixture fixture(kSixPoints, c.faceVertices);
        CageRefinement::Result result;
        std::vector<uint32_t> rejected;
        EXPECT_EQ(c.outcome, RefineControlMesh(fixture.lists.View(), 1, result, rejected)) << c.pName;
        EXPECT_EQ(c.rejected, rejected) << c.pName;
        EXPECT_EQ(c.nRefinedVertices, result.GetVertexCount()) << c.pName;
    }
}

TEST(CageControlRefinement, QuadsWithoutAPatchAreRejectedAndTooLargeARefinementThrows)
{
    Fixture fixture(kSixPoints, {0, 1, 2, 3, 2, 1, 4, 5});
    fixture.lists.facePatch[0] = nullptr;
    CageRefinement::Result result;
    std::vector<uint32_t> rejected;
    EXPECT_EQ(CageRefineOutcome::kRejected, RefineControlMesh(fixture.lists.View(), 1, result, rejected));
    EXPECT_EQ(std::vector<uint32_t>{10}, rejected);

    // With its patch back the mesh passes the checks, so the call below gets as far as the
    // refinement.
    fixture.lists.facePatch[0] = &fixture.patches[0];
    rejected.clear();
    // Four quads per quad and level make 4^15 from each square, 2,147,483,648 in all. The refusal
    // reaches the caller as an exception, not as an outcome.
    EXPECT_THROW(RefineControlMesh(fixture.lists.View(), 15, result, rejected), std::bad_alloc);
}
