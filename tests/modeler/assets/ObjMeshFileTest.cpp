// The OBJ reader on texts held in memory, read with the scanner switches mesh
// loading uses: statements, corner forms, references, generated normals,
// welding, face sizes, and damaged input.

#include "RecordingSysApp.h"
#include "ZelTextScanner.h"
#include "assets/ObjMeshFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
// Reads the text into level nLevel of a fresh mesh and returns a copy of that level. For a level
// outside 0 to 2 it returns level 0 instead, so a caller can see that nothing was written there.
SMeshLod ReadObj(const std::string& text, int nLevel = 0)
{
    SMeshAsset mesh;
    ZelTextScanner scanner;
    scanner.SetNumbersAsReals(true);
    scanner.SetSpaceSeparates(true);
    scanner.SetQuotedStrings(true);
    // The length is passed along with the pointer, so a zero byte inside the text, which the
    // mutation test inserts, does not shorten the input handed over.
    scanner.OpenMemory(text.data(), text.size());
    ReadObjMeshLod(scanner, mesh, nLevel, "test.obj");
    return mesh.Lods[nLevel < 0 || nLevel > 2 ? 0 : nLevel];
}

// Flattens a vertex so that whole vertices compare with == and print on failure. With both
// switches on the row has eight values: position, normal, then texture coordinates.
std::vector<float> Floats(const SMeshVertex& v, bool bNormal, bool bTexCoords)
{
    std::vector<float> out = {v.Position.x, v.Position.y, v.Position.z};
    if (bNormal)
        out.insert(out.end(), {v.Normal.x, v.Normal.y, v.Normal.z});
    if (bTexCoords)
        out.insert(out.end(), {v.TexCoords[0], v.TexCoords[1]});
    return out;
}

// Per vertex position, normal and texture coordinates.
std::vector<std::vector<float>> Vertices(const SMeshLod& lod)
{
    std::vector<std::vector<float>> out;
    for (const SMeshVertex& v : lod.Vertices)
        out.push_back(Floats(v, true, true));
    return out;
}

// The corners run from the highest position to the lowest in sorted order, so sorting shows up in
// the indices: face 1 2 3 becomes 2, 1, 0. Taken in this order the triangle faces +Z.
const char* const kTriangle = "v 1 0 0\nv 0 1 0\nv 0 0 0\n";

// GoogleTest builds a new fixture for each test, so console lines recorded by one test do not
// count in another.
class ObjMeshFile : public ::testing::Test
{
protected:
    RecordingSysApp m_app;
};
} // namespace

TEST_F(ObjMeshFile, TheExampleTriangleIsSortedWithAFaceNormal)
{
    const SMeshLod lod = ReadObj(std::string(kTriangle) + "f 1 2 3\n");
    // Rows come in ascending order of position, not in file order: the third v line is vertex 0
    // and the first is vertex 2.
    EXPECT_EQ(Vertices(lod), (std::vector<std::vector<float>>{
                                 {0, 0, 0, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 0}}));
    EXPECT_EQ(lod.Indices, (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_TRUE(lod.QuadIndices.empty());
    for (const SMeshVertex& v : lod.Vertices)
    {
        EXPECT_EQ(std::vector<float>(v.Color, v.Color + 3), (std::vector<float>{1, 1, 1}));
        // Lengths are not negative, so a sum of 0 means that both vectors are zero.
        EXPECT_EQ(Length(v.Tangent) + Length(v.Binormal), 0.0f);
    }
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
}

// Texts that must read exactly like the example triangle.
TEST_F(ObjMeshFile, SpellingsOfTheSameTriangleReadAlike)
{
    const SMeshLod reference = ReadObj(std::string(kTriangle) + "f 1 2 3\n");
    // Two cases depend on the numbers chosen. With three positions read, -3, -2 and -1 mean 1, 2
    // and 3. The references 1.7, 2.2 and 3.9 must also give 1, 2 and 3, whereas rounding would
    // give 2, 2 and 4.
    const struct
    {
        const char* m_pName;
        std::string m_strText;
    } kCases[] = {
        {"upper case keywords and commas", "V 1,0,0\nV 0,1,0\nv 0 0 0\nF 1,2,3\n"},
        {"a fourth value ignored", "v 1 0 0 1\nv 0 1 0 1\nv 0 0 0 7\nf 1 2 3\n"},
        {"negative references", std::string(kTriangle) + "f -3 -2 -1\n"},
        {"tabs, CRLF and a comment line", "# made by hand\r\nv\t1 0 0\r\nv 0 1 0\r\nv 0 0 0\r\nf 1 2 3\r\n"},
        {"materials, groups and objects", "mtllib a.mtl\no obj\ng grp\ns 1\n" + std::string(kTriangle) +
                                              "usemtl leaf\nf 1 2 3\nusemtl bark\n"},
        {"a two-corner face adds nothing", std::string(kTriangle) + "f 1 2\nf 1 2 3\n"},
        {"fractions cut off", std::string(kTriangle) + "f 1.7 2.2 3.9\n"},
    };
    for (const auto& c : kCases)
    {
        const SMeshLod lod = ReadObj(c.m_strText);
        EXPECT_EQ(Vertices(lod), Vertices(reference)) << c.m_pName;
        EXPECT_EQ(lod.Indices, reference.Indices) << c.m_pName;
        EXPECT_EQ(lod.QuadIndices, reference.QuadIndices) << c.m_pName;
    }
    // None of these spellings may cause a warning; the recorded text is printed if one does.
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u) << m_app.ConsoleText();
}

TEST_F(ObjMeshFile, CornerFormsTakeTheirTexCoordsAndNormals)
{
    // The third value of the first vt must be ignored. There are three vt lines, so reference 9 is
    // past the end and -3 means the first.
    const std::string lists = std::string(kTriangle) + "vt 0.1 0.2 0.9\nvt 0.3 0.4\nvt 0.5 0.6\n";
    const struct
    {
        const char* m_pName;
        std::string m_strText;
        // Row 0 belongs to the face's third corner and row 2 to its first, because the level is
        // sorted by position. In the p//n case the vn 0 0 -2 appears as (0, 0, -1) in rows 1 and
        // 2, so normals are brought to unit length.
        std::vector<std::vector<float>> m_vExpected; // vertices in level order
    } kCases[] = {
        {"p/t: texture coordinates, generated normals", lists + "f 1/1 2/2 3/3\n",
         {{0, 0, 0, 0, 0, 1, 0.5f, 0.6f}, {0, 1, 0, 0, 0, 1, 0.3f, 0.4f}, {1, 0, 0, 0, 0, 1, 0.1f, 0.2f}}},
        {"p//n: normals, no texture coordinates", lists + "vn 0 0 -2\nvn 1 0 0\nf 1//1 2//1 3//2\n",
         {{0, 0, 0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, -1, 0, 0}, {1, 0, 0, 0, 0, -1, 0, 0}}},
        {"a texture reference past the last vt gives (0, 0)", lists + "f 1/1 2/9 3/3\n",
         {{0, 0, 0, 0, 0, 1, 0.5f, 0.6f}, {0, 1, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 0.1f, 0.2f}}},
        {"with some vn a p/t corner gets (0, 0, 1)", lists + "vn 1 0 0\nf 1/1 2/2 3/3\n",
         {{0, 0, 0, 0, 0, 1, 0.5f, 0.6f}, {0, 1, 0, 0, 0, 1, 0.3f, 0.4f}, {1, 0, 0, 0, 0, 1, 0.1f, 0.2f}}},
        {"p/t/n and negative texture references", lists + "vn 0 1 0\nf 1/-3/1 2/-2/1 3/-1/1\n",
         {{0, 0, 0, 0, 1, 0, 0.5f, 0.6f}, {0, 1, 0, 0, 1, 0, 0.3f, 0.4f}, {1, 0, 0, 0, 1, 0, 0.1f, 0.2f}}},
    };
    for (const auto& c : kCases)
    {
        const SMeshLod lod = ReadObj(c.m_strText);
        EXPECT_EQ(Vertices(lod), c.m_vExpected) << c.m_pName;
        // The three positions are distinct and the same in each case, so the indices do not depend
        // on the corner form.
        EXPECT_EQ(lod.Indices, (std::vector<uint32_t>{2, 1, 0})) << c.m_pName;
    }
}

TEST_F(ObjMeshFile, GeneratedNormalsAverageTheFacesOfAPosition)
{
    // Two faces folded along the edge 1-2: one facing +Z, one facing +X.
    const SMeshLod lod = ReadObj("v 0 0 0\nv 0 1 0\nv -1 0 0\nv 0 0 -1\nf 1 2 3\nf 2 1 4\n");
    // Six corners give four vertices: both faces see the same averaged normal at positions 1 and
    // 2, so those corners weld.
    ASSERT_EQ(lod.Vertices.size(), 4u);
    // The normals (0, 0, 1) and (1, 0, 0) add up to (1, 0, 1), which has length sqrt(2), so each
    // non-zero component becomes 1 / sqrt(2).
    const float s = 1.0f / std::sqrt(2.0f);
    for (const SMeshVertex& v : lod.Vertices)
    {
        // Only the two ends of the fold have both x and z at 0. Of the others, the one with
        // negative x belongs to the +Z face and the one with negative z to the +X face.
        const bool bShared = v.Position.x == 0.0f && v.Position.z == 0.0f;
        const ZelVector3 expected = bShared ? ZelVector3(s, 0.0f, s)
                                    : v.Position.x < 0.0f ? ZelVector3(0.0f, 0.0f, 1.0f)
                                                          : ZelVector3(1.0f, 0.0f, 0.0f);
        EXPECT_NEAR(v.Normal.x, expected.x, 1e-6f);
        EXPECT_NEAR(v.Normal.y, expected.y, 1e-6f);
        EXPECT_NEAR(v.Normal.z, expected.z, 1e-6f);
    }
}

TEST_F(ObjMeshFile, EqualCornersWeldAndOthersDoNot)
{
    // The square is flat and has no vn, so the generated normals are all +Z and only position
    // values and texture coordinates can keep corners apart. The fifth vt exists to give position
    // 1 a second pair.
    const std::string lists = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\n";
    // Shared corners with equal texture coordinates: 4 vertices.
    EXPECT_EQ(ReadObj(lists + "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n").Vertices.size(), 4u);
    // The same position with other texture coordinates is a second vertex.
    EXPECT_EQ(ReadObj(lists + "f 1/1 2/2 3/3\nf 1/5 3/3 4/4\n").Vertices.size(), 5u);
    // Two positions with the same values weld as well.
    EXPECT_EQ(ReadObj(lists + "v 0 0 0\nf 1/1 2/2 3/3\nf 5/1 3/3 4/4\n").Vertices.size(), 4u);
}

TEST_F(ObjMeshFile, FaceSizesGoToTheirLists)
{
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    const SMeshLod quad = ReadObj(square + "f 1 2 3 4\n");
    EXPECT_TRUE(quad.Indices.empty());
    // Sorted, the corners are (0,0,0), (0,1,0), (1,0,0), (1,1,0), so file corners 1, 2, 3, 4
    // become 0, 2, 3, 1. The order around the quad is kept.
    EXPECT_EQ(quad.QuadIndices, (std::vector<uint32_t>{0, 2, 3, 1}));

    const SMeshLod pentagon = ReadObj("v 0 0 0\nv 2 0 0\nv 3 1 0\nv 1 2 0\nv -1 1 0\nf 1 2 3 4 5\n");
    EXPECT_TRUE(pentagon.QuadIndices.empty());
    // A convex pentagon splits into 5 - 2 = 3 triangles, hence nine indices and no added points.
    // Which diagonals are used is left open.
    ASSERT_EQ(pentagon.Indices.size(), 9u);
    EXPECT_EQ(pentagon.Vertices.size(), 5u);
    for (uint32_t i : pentagon.Indices)
        EXPECT_LT(i, 5u);

    // Faces of two corners count as faces but give nothing.
    const SMeshLod lines = ReadObj(square + "f 1 2\nf 3 4\n");
    EXPECT_TRUE(lines.Vertices.empty());
    EXPECT_TRUE(lines.Indices.empty());
}

// A self-crossing hexagon: the tesselator adds points where edges cross,
// each with the normal and texture coordinates of the nearest corner.
TEST_F(ObjMeshFile, CreatedPointsTakeTheNearestCornersValues)
{
    // The closing edge from (4, 4) to (0, 0) crosses the edge from (4, 1) to (0, 3.5) near (2.15,
    // 2.15). The nearest corner there is (4, 1), so its texture coordinates (1, 0.25) are
    // expected.
    const SMeshLod lod = ReadObj("v 0 0 0\nv 4 0 0\nv 4 1 0\nv 0 3.5 0\nv 0 4 0\nv 4 4 0\n"
                                 "vt 0 0\nvt 1 0\nvt 1 0.25\nvt 0 0.75\nvt 0 1\nvt 1 1\n"
                                 "f 1/1 2/2 3/3 4/4 5/5 6/6\n");
    // Without a seventh vertex the loop below would check nothing. It relies on the six corners
    // coming first in the list and created points following them.
    ASSERT_GT(lod.Vertices.size(), 6u);
    ASSERT_FALSE(lod.Indices.empty());
    for (uint32_t i : lod.Indices)
        EXPECT_LT(i, lod.Vertices.size());
    for (size_t i = 6; i < lod.Vertices.size(); ++i)
    {
        const SMeshVertex& created = lod.Vertices[i];
        const SMeshVertex* pNearest = &lod.Vertices[0];
        for (size_t k = 1; k < 6; ++k)
        {
            if (DistanceSquared(lod.Vertices[k].Position, created.Position) <
                DistanceSquared(pNearest->Position, created.Position))
                pNearest = &lod.Vertices[k];
        }
        // Compared exactly, because the values must be copied from one corner, not blended from
        // several.
        EXPECT_EQ(Floats(created, true, true),
                  (std::vector<float>{created.Position.x, created.Position.y, created.Position.z, pNearest->Normal.x,
                                      pNearest->Normal.y, pNearest->Normal.z, pNearest->TexCoords[0],
                                      pNearest->TexCoords[1]}));
    }
}

TEST_F(ObjMeshFile, WithoutPositionsOrFacesTheLevelStaysEmpty)
{
    // In turn: no text at all, a face without positions, positions without a face, and only
    // normals and texture coordinates.
    for (const char* pText : {"", "f 1 2 3\n", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", "vn 0 0 1\nvt 0 0\n"})
    {
        const SMeshLod lod = ReadObj(pText);
        EXPECT_TRUE(lod.Vertices.empty()) << pText;
        EXPECT_TRUE(lod.Indices.empty()) << pText;
        EXPECT_TRUE(lod.QuadIndices.empty()) << pText;
    }
    // A level outside 0 to 2 is left alone.
    EXPECT_TRUE(ReadObj(std::string(kTriangle) + "f 1 2 3\n", 3).Vertices.empty());
}

TEST_F(ObjMeshFile, DamagedStatementsWarnAndFacesAreDropped)
{
    const SMeshLod lod = ReadObj("v 1 0\n"          // 1: z missing
                                 "v 0 1 0\nv 0 0 0\n"
                                 "vt 0.5\n"         // 4: v missing
                                 "v 0,,2\n"         // 5: an empty field
                                 "f 1 2 3 # note\n" // 6: a trailing comment
                                 "f 0 1 2\n"        // 7: position 0
                                 "f 1 2 9\n"        // 8: past the positions
                                 "f 1/x 2 3\n"      // a texture reference that is no number reads as none
                                 "f 1 2 3\n");
    EXPECT_EQ(m_app.ConsoleLines(),
              (std::vector<std::string>{
                  "<warning>OBJ file [test.obj] line 1: missing numbers read as 0.\n",
                  "<warning>OBJ file [test.obj] line 4: missing numbers read as 0.\n",
                  "<warning>OBJ file [test.obj] line 5: missing numbers read as 0.\n",
                  "<warning>OBJ file [test.obj] line 6: face refers to a missing position; the face was dropped.\n",
                  "<warning>OBJ file [test.obj] line 7: face refers to a missing position; the face was dropped.\n",
                  "<warning>OBJ file [test.obj] line 8: face refers to a missing position; the face was dropped.\n",
              }));
    EXPECT_EQ(lod.Indices, (std::vector<uint32_t>{2, 1, 0, 2, 1, 0}));
    ASSERT_EQ(lod.Vertices.size(), 3u);
    // Position 1 with its missing z read as 0; it sorts last.
    EXPECT_EQ(Floats(lod.Vertices[2], false, false), (std::vector<float>{1, 0, 0}));
}

namespace
{
// Whole faces, every index naming a vertex of the level.
void ExpectSoundLevel(const SMeshLod& lod)
{
    // A failing ASSERT leaves only this helper, so callers must test HasFatalFailure() to stop
    // their own loops.
    for (const std::vector<uint32_t>* pList : {&lod.Indices, &lod.QuadIndices})
    {
        for (uint32_t i : *pList)
            ASSERT_LT(i, lod.Vertices.size());
    }
    ASSERT_EQ(lod.Indices.size() % 3, 0u);
    ASSERT_EQ(lod.QuadIndices.size() % 4, 0u);
}
} // namespace

TEST_F(ObjMeshFile, EveryTruncationAndSeededMutationReadsSafely)
{
    // Mixes the corner forms with faces of three to seven corners. With six positions, -6 to -2
    // means 1 to 5, and the last face returns to position 1 with another texture reference.
    const std::string text = "# fixture\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 1.5 0\nv 2 2 2\n"
                             "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nvn 0 1 0\nusemtl a\n"
                             "f 1/1/1 2/2/1 3/3/1\nf 1//2 2//2 3//2 4//2\nf -6 -5 -4 -3 -2\nf 1 2 3 4 5 6\n"
                             "f 1/2 2/3 3/4 4/1 5/2 6/3 1/1\n";
    // Runs from the empty text up to and including the whole one.
    for (size_t n = 0; n <= text.size(); ++n)
    {
        SCOPED_TRACE(n);
        ExpectSoundLevel(ReadObj(text.substr(0, n)));
        if (HasFatalFailure())
            return;
    }

    // Characters that carry meaning in the format or in numbers. Listed one by one, the array has
    // no terminator, so sizeof gives exactly the number of choices.
    const char interesting[] = {'\0', '\n', '\r', ',', ' ', '/', '-', '.', 'e', '9', '0', 'f', 'v', '#'};
    // A fixed seed, with plain remainders instead of library distributions, repeats the same
    // mutants everywhere, so a traced round number is enough to find a failing one again.
    std::mt19937 rng(68);
    for (int round = 0; round < 2000; ++round)
    {
        std::string mutant = text;
        const int edits = 1 + static_cast<int>(rng() % 4);
        // Erasing can empty the text, and the remainder by its size below would then divide by
        // zero.
        for (int e = 0; e < edits && !mutant.empty(); ++e)
        {
            const size_t at = rng() % mutant.size();
            const char c = (rng() % 2) ? interesting[rng() % sizeof(interesting)] : static_cast<char>(rng() % 256);
            switch (rng() % 4)
            {
            case 0: mutant[at] = c; break;
            case 1: mutant.insert(at, 1, c); break;
            case 2: mutant.erase(at, 1); break;
            // Up to 40 nines in a row: beyond 64-bit integers from 20 digits on, and beyond the
            // range of float from 39.
            default: mutant.insert(at, std::string(1 + rng() % 40, '9')); break; // huge numbers
            }
        }
        SCOPED_TRACE(round);
        // Mutants may warn freely; dropping the records keeps them from piling up over 2000
        // rounds.
        m_app.ClearRecords();
        ExpectSoundLevel(ReadObj(mutant));
        if (HasFatalFailure())
            return;
    }
}
