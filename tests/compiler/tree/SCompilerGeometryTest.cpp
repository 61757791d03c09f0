/*
 * Checks that compacting a geometry drops the vertices no index uses and renumbers the indices to
 * match. Each case builds a block whose vertices carry their old position as a mark, compacts it,
 * and reads the marks back to see which vertex went where. A second compaction must then leave
 * both lists as they are.
 */
#include "tree/SCompilerGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A block of n vertices, vertex k marked by its anchor x = k.
SCompilerGeometry Block(size_t nVertices, const std::vector<uint32_t>& indices)
{
    SCompilerGeometry geometry;
    for (size_t k = 0; k < nVertices; ++k)
    {
        SCompilerVertex vertex;
        vertex.m_vAnchor.x = static_cast<float>(k);
        geometry.m_vVertices.push_back(vertex);
    }
    geometry.m_vIndices = indices;
    return geometry;
}

std::vector<float> Marks(const SCompilerGeometry& geometry)
{
    std::vector<float> marks;
    for (const SCompilerVertex& vertex : geometry.m_vVertices)
        marks.push_back(vertex.m_vAnchor.x);
    return marks;
}

TEST(CompilerGeometryCompaction, KeepsUsedVerticesInOrderOfFirstUse)
{
    struct Case
    {
        size_t m_nVertices;
        std::vector<uint32_t> m_indices;
        std::vector<float> m_marks;
        std::vector<uint32_t> m_compacted;
    };
    // In the second case 5 is met first and becomes 0, 2 becomes 1, the repeated 5 is 0 again and
    // 7 becomes 2. In the last, index 9 lies beyond three vertices, so its whole triangle 2, 9, 0
    // goes.
    const Case cases[] = {
        {4, {0, 1, 2, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 1, 2, 3}}, // identity: unchanged
        {8, {5, 2, 5, 7}, {5, 2, 7}, {0, 1, 0, 2}},
        {5, {}, {}, {}},                                           // no indices: no vertices
        {3, {0, 1, 2, 2, 9, 0, 1, 1, 2}, {0, 1, 2}, {0, 1, 2, 1, 1, 2}}, // a triangle outside is dropped
    };
    for (const Case& testCase : cases)
    {
        SCompilerGeometry geometry = Block(testCase.m_nVertices, testCase.m_indices);
        geometry.Compact();
        EXPECT_EQ(Marks(geometry), testCase.m_marks);
        EXPECT_EQ(geometry.m_vIndices, testCase.m_compacted);

        // Compacting again changes nothing.
        const std::vector<float> marks = Marks(geometry);
        const std::vector<uint32_t> indices = geometry.m_vIndices;
        geometry.Compact();
        EXPECT_EQ(Marks(geometry), marks);
        EXPECT_EQ(geometry.m_vIndices, indices);
    }
}

} // namespace
