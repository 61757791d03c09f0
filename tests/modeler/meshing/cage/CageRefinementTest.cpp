#include "meshing/cage/CageRefinement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <set>
#include <vector>

namespace
{
struct ControlMesh
{
    std::vector<ZelVector3> positions;
    std::vector<int32_t> faceVertices;

    // One record per face corner, channel 0 the face's index, the others 0.
    std::vector<float> RecordsByFace() const
    {
        std::vector<float> records(faceVertices.size() * CageRefinement::kChannels, 0.0f);
        for (size_t c = 0; c < faceVertices.size(); ++c)
            records[c * CageRefinement::kChannels] = static_cast<float>(c / 4);
        return records;
    }
};

ControlMesh Square()
{
    return {{ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(1, 1, 0), ZelVector3(0, 1, 0)}, {0, 1, 2, 3}};
}

// Two unit squares side by side, sharing the edge x = 1.
ControlMesh TwoSquares()
{
    return {{ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(1, 1, 0), ZelVector3(0, 1, 0), ZelVector3(2, 0, 0),
             ZelVector3(2, 1, 0)},
            {0, 1, 2, 3, 1, 4, 5, 2}};
}

ControlMesh Cube()
{
    ControlMesh cube;
    for (int i = 0; i < 8; ++i)
        cube.positions.emplace_back(static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1),
                                    static_cast<float>((i >> 2) & 1));
    // Counter-clockwise seen from outside.
    cube.faceVertices = {0, 2, 3, 1, 4, 5, 7, 6, 0, 1, 5, 4, 2, 6, 7, 3, 0, 4, 6, 2, 1, 3, 7, 5};
    return cube;
}
} // namespace

// Uniform refinement: every quad splits into four a level, one vertex joins
// per edge and per face; the result lists four vertices and four records per
// quad. No level or no quad refines nothing.
TEST(CageRefinement, EachLevelSplitsEveryQuadIntoFour)
{
    struct Case
    {
        const char* pName;
        ControlMesh mesh;
        int nLevel;
        bool bRefined;
        size_t nVertices;
        size_t nQuads;
    };
    const Case cases[] = {
        {"a square, once", Square(), 1, true, 9, 4},
        {"a square, twice", Square(), 2, true, 25, 16},
        {"two squares sharing an edge", TwoSquares(), 1, true, 15, 8},
        {"a closed cube, once", Cube(), 1, true, 26, 24},
        {"a closed cube, twice", Cube(), 2, true, 98, 96},
        {"level 0", Square(), 0, false, 0, 0},
        {"no quads", ControlMesh{Square().positions, {}}, 1, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CageRefinement::Result result;
        ASSERT_EQ(
            CageRefinement::Refine(c.mesh.positions, c.mesh.faceVertices, c.mesh.RecordsByFace(), c.nLevel, result),
            c.bRefined);
        if (!c.bRefined)
            continue;
        EXPECT_EQ(result.GetVertexCount(), c.nVertices);
        ASSERT_EQ(result.m_vFaceVertices.size(), 4 * c.nQuads);
        EXPECT_EQ(result.m_vFaceVarying.size(), 4 * c.nQuads * CageRefinement::kChannels);
        for (int32_t v : result.m_vFaceVertices)
        {
            ASSERT_GE(v, 0);
            ASSERT_LT(static_cast<size_t>(v), c.nVertices);
        }
    }
}

// Records that differ between the faces at a vertex keep a seam: each
// refined face keeps its control face's value, while the positions along
// the shared edge stay shared vertices.
TEST(CageRefinement, DifferingRecordsKeepASeamAcrossSharedVertices)
{
    const ControlMesh mesh = TwoSquares();
    std::vector<float> records = mesh.RecordsByFace();
    for (size_t c = 0; c < mesh.faceVertices.size(); ++c)
        records[c * CageRefinement::kChannels + 1] = 5.0f; // the same on both sides
    CageRefinement::Result result;
    ASSERT_TRUE(CageRefinement::Refine(mesh.positions, mesh.faceVertices, records, 2, result));
    const size_t nQuads = result.m_vFaceVertices.size() / 4;
    ASSERT_EQ(nQuads, 32u);

    std::set<int32_t> aVertices[2];
    for (size_t c = 0; c < 4 * nQuads; ++c)
    {
        const size_t nControl = c / 4 / 16; // 16 refined quads per control quad, in order
        const float* pRecord = &result.m_vFaceVarying[c * CageRefinement::kChannels];
        EXPECT_EQ(pRecord[0], static_cast<float>(nControl)) << "corner " << c;
        EXPECT_EQ(pRecord[1], 5.0f) << "corner " << c;
        aVertices[nControl].insert(result.m_vFaceVertices[c]);
    }
    // The shared edge at level 2: its two ends and three inner points.
    std::vector<int32_t> shared;
    for (int32_t v : aVertices[0])
    {
        if (aVertices[1].count(v) != 0)
            shared.push_back(v);
    }
    ASSERT_EQ(shared.size(), 5u);
    for (int32_t v : shared)
        EXPECT_NEAR(result.m_vPositions[3 * static_cast<size_t>(v)], 1.0f, 1e-6f) << "vertex " << v;
}

// Refinements past the memory budget (or the refiner's 15 levels) are
// refused before any work, as an allocation failure.
TEST(CageRefinement, ALevelPastTheBudgetThrowsBeforeRefining)
{
    const ControlMesh mesh = Square();
    CageRefinement::Result result;
    EXPECT_THROW(CageRefinement::Refine(mesh.positions, mesh.faceVertices, mesh.RecordsByFace(), 16, result),
                 std::bad_alloc);
    EXPECT_TRUE(result.m_vPositions.empty());
}
