// Reading text mesh files: vertex welding, optional numbers, separators, line
// ends, counts, files that end early and damaged input.

#include "MeshTestUtil.h"
#include "RecordingSysApp.h"
#include "geometry/MeshVertexLess.h"
#include "assets/TextMeshFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

using namespace MeshTest;

namespace
{
using Lines = std::vector<std::string>;

// Two triangles sharing the edge (0 0 0)-(1 1 0), the shared corners written alike.
const char* const kTwoTriangles = "2\n"
                                  "0 0 0 0 0 1 0 0\n"
                                  "1 0 0 0 0 1 1 0\n"
                                  "1 1 0 0 0 1 1 1\n"
                                  "0 0 0 0 0 1 0 0\n"
                                  "1 1 0 0 0 1 1 1\n"
                                  "0 1 0 0 0 1 0 1\n";

// The search goes on behind the inserted text, so a replacement that contains the searched text,
// such as " " by " , ", still ends. The searched text must not be empty, since an empty one is
// found at every position.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The level's content in one comparable list: every vertex's 13 read floats,
// then the indices.
std::vector<float> Content(const SMeshLod& lod)
{
    // Tangent, binormal and lightmap coordinates are left out, so two levels that differ only
    // there compare equal. Indices become floats, which is exact for the small meshes used here.
    std::vector<float> values;
    for (const SMeshVertex& v : lod.Vertices)
        values.insert(values.end(), {v.Position.x, v.Position.y, v.Position.z, v.Normal.x, v.Normal.y, v.Normal.z,
                                     v.TexCoords[0], v.TexCoords[1], v.TexCoords2[0], v.TexCoords2[1], v.Color[0],
                                     v.Color[1], v.Color[2]});
    for (uint32_t i : lod.Indices)
        values.push_back(static_cast<float>(i));
    return values;
}

// What every level read from any input holds.
void ExpectSoundLevel(const SMeshLod& lod)
{
    // These assertions leave only this helper, not the calling test. A caller that loops has to
    // look at HasFatalFailure() itself.
    ASSERT_EQ(lod.Indices.size() % 3, 0u);
    for (uint32_t i : lod.Indices)
        ASSERT_LT(i, lod.Vertices.size());
    // Asks only that no vertex is less than the one before it, so equal neighbours pass. The merge
    // test adds the strict check.
    for (size_t i = 1; i < lod.Vertices.size(); ++i)
        ASSERT_FALSE(MeshVertexLess(lod.Vertices[i], lod.Vertices[i - 1]));
}

// Each test gets a new fixture object, so its console records start out empty. Tests that read
// several inputs clear them in between when they compare messages per input.
class TextMeshFile : public ::testing::Test
{
protected:
    RecordingSysApp m_app;
};
} // namespace

// Corners 0 and 3 are written alike, and so are corners 2 and 4. Six corners therefore give four
// vertices, while the index list keeps all six entries.
TEST_F(TextMeshFile, EqualCornersAreMergedAndOthersKept)
{
    const SMeshLod lod = ReadVqm(kTwoTriangles);
    EXPECT_EQ(lod.Vertices.size(), 4u);
    ASSERT_EQ(lod.Indices.size(), 6u);
    // The indices follow the file, the vertices come out sorted.
    EXPECT_EQ(CornerPositions(lod), (std::vector<std::vector<float>>{
                                        {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    ExpectSoundLevel(lod);
    // Strictly ascending order means that no two vertices are equal, so the merge left no
    // duplicate behind.
    for (size_t i = 1; i < lod.Vertices.size(); ++i)
        EXPECT_TRUE(MeshVertexLess(lod.Vertices[i - 1], lod.Vertices[i]));
    // The text has no numbers for these fields, so they stay zero.
    for (const SMeshVertex& v : lod.Vertices)
    {
        EXPECT_EQ(v.Tangent.x, 0.0f);
        EXPECT_EQ(v.Binormal.y, 0.0f);
        EXPECT_EQ(v.LightmapTexCoords[0], 0.0f);
    }

    // The same position with another normal is another vertex.
    const SMeshLod other = ReadVqm(Replace(kTwoTriangles, "1 1 0 0 0 1 1 1\n0 1", "1 1 0 0 1 0 1 1\n0 1"));
    // The searched text runs into the next line, so it fits only the second "1 1 0" corner, the
    // one followed by "0 1 0". Its normal becomes 0 1 0, it no longer merges with corner 2, and
    // four vertices become five.
    EXPECT_EQ(other.Vertices.size(), 5u);
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
}

TEST_F(TextMeshFile, OptionalNumbersTakeDefaultsAndMissingRequiredOnesAreReported)
{
    // The eight numbers for position, normal and first texture coordinates are required. The
    // second texture coordinates default to 0 0 and the colour to 1 1 1, and leaving those out is
    // not reported.
    struct Case
    {
        const char* line;
        std::vector<float> uv2AndColour;
        bool reported;
    };
    const Case cases[] = {
        {"0 0 0 0 0 1 0.5 0.5", {0, 0, 1, 1, 1}, false},
        {"0 0 0 0 0 1 0.5 0.5 0.25 0.75", {0.25f, 0.75f, 1, 1, 1}, false},
        {"0 0 0 0 0 1 0.5 0.5 0.25 0.75 0.1 0.2 0.3", {0.25f, 0.75f, 0.1f, 0.2f, 0.3f}, false},
        {"0 0 0 0 0 1 0.5", {0, 0, 1, 1, 1}, true},
        {"0,0,0,0,0,1,0.5,,", {0, 0, 1, 1, 1}, true}, // an empty field is no number
        {"", {0, 0, 1, 1, 1}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        // All cases share one recorder, so the messages of the case before must go first.
        m_app.ClearRecords();
        // The line under test is vertex 4, on line 6 of the file.
        const std::string text = std::string("2\n") + "1 0 0 0 0 1 0 0\n2 0 0 0 0 1 0 0\n3 0 0 0 0 1 0 0\n" +
                                 "4 0 0 0 0 1 0 0\n" + c.line + "\n6 0 0 0 0 1 0 0\n";
        const SMeshLod lod = ReadVqm(text);
        // The x positions 1, 2, 3, 4, 0 and 6 all differ, so nothing merges and a wrong count
        // would mean a lost line.
        ASSERT_EQ(lod.Vertices.size(), 6u);
        // Vertices are sorted, so file order is reached only through the indices. The tested
        // corner is number 4 in the file, but its x of 0 puts it first among the vertices.
        const SMeshVertex& v = lod.Vertices[lod.Indices[4]];
        EXPECT_EQ((std::vector<float>{v.TexCoords2[0], v.TexCoords2[1], v.Color[0], v.Color[1], v.Color[2]}),
                  c.uv2AndColour);
        // The whole list is compared: a line lacking several numbers is reported once, and no
        // other message may appear.
        EXPECT_EQ(m_app.ConsoleLines(),
                  c.reported ? Lines{"<error> Invalid mesh vertex data on line 6\n"} : Lines{});
    }
    // An empty line is a vertex at the origin with zero normal and texture coordinates.
    const SMeshLod lod = ReadVqm("1\n1 2 3 0 0 1 1 1\n\n4 5 6 0 1 0 1 1\n");
    const SMeshVertex& empty = lod.Vertices[lod.Indices[1]];
    // Wrapping the one vertex in a level of its own lets Content list its 13 floats. The normal
    // must be exactly zero, so making it unit length must not divide by its zero length.
    EXPECT_EQ(Content(Lod({empty}, {})), (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
}

TEST_F(TextMeshFile, SeparatorsAndLineEndsReadAlike)
{
    const std::vector<float> expected = Content(ReadVqm(kTwoTriangles));
    // A comma with spaces around it counts as one separator, unlike the two adjacent commas of the
    // test above, which enclose an empty field.
    const std::string variants[] = {
        Replace(kTwoTriangles, " ", ","),
        Replace(kTwoTriangles, " ", "\t"),
        Replace(kTwoTriangles, " ", " , "),
        Replace(kTwoTriangles, "\n", "\r\n"),
        Replace(Replace(kTwoTriangles, "\n", "\r\n"), " ", ","),
    };
    for (const std::string& text : variants)
        EXPECT_EQ(Content(ReadVqm(text)), expected) << text;
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);

    // A lone carriage return is a space: the whole file is one line.
    const SMeshLod lod = ReadVqm(Replace(kTwoTriangles, "\n", "\r"));
    // The count 2 is still read from the start of that line, but no vertex line follows it, hence
    // 0 of 2.
    EXPECT_TRUE(lod.Vertices.empty());
    EXPECT_EQ(m_app.ConsoleLines(), Lines{"<warning> Mesh file [test.vqm] ends after 0 of 2 triangles\n"});
}

TEST_F(TextMeshFile, NormalsAreMadeUnitLengthAndNumbersReadLikeTheFormat)
{
    const SMeshLod lod = ReadVqm("1\n"
                                 "1e2 -.5 3x 0 0 2 0 0\n"
                                 "0 0 0 0 0 0 0 0\n"
                                 "+7 1.25E-1 -0 3 4 0 0 0\n");
    // Looks a corner up by its place in the file. Sorting by x puts corner 1 (0) first, then
    // corner 2 (7), then corner 0 (100), so direct vertex numbers would pick the wrong ones.
    const auto vertexAt = [&lod](int corner) -> const SMeshVertex& { return lod.Vertices[lod.Indices[corner]]; };
    EXPECT_EQ(vertexAt(0).Position.x, 100.0f);
    EXPECT_EQ(vertexAt(0).Position.y, -0.5f);
    // "3x" reads as 3: the number ends at the first character that does not belong to it, without
    // a report.
    EXPECT_EQ(vertexAt(0).Position.z, 3.0f);
    EXPECT_EQ((std::vector<float>{vertexAt(0).Normal.x, vertexAt(0).Normal.y, vertexAt(0).Normal.z}),
              (std::vector<float>{0, 0, 1}));
    // A zero normal has no direction to scale, so it stays zero.
    EXPECT_EQ((std::vector<float>{vertexAt(1).Normal.x, vertexAt(1).Normal.y, vertexAt(1).Normal.z}),
              (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(vertexAt(2).Position.x, 7.0f);
    EXPECT_FLOAT_EQ(vertexAt(2).Position.y, 0.125f);
    // The normal 3 4 0 has length 5, which gives 0.6 and 0.8. Rounding can touch the last bits, so
    // the comparison allows a few units in the last place.
    EXPECT_FLOAT_EQ(vertexAt(2).Normal.x, 0.6f);
    EXPECT_FLOAT_EQ(vertexAt(2).Normal.y, 0.8f);
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
}

TEST_F(TextMeshFile, TheCountLineDecidesHowManyTrianglesAreRead)
{
    // Nine lines with x from 0 to 8 are enough for three triangles, the most that any case asks
    // for. No two are equal, so the vertex count matches the index count.
    std::string nineLines;
    for (int i = 0; i < 9; ++i)
        nineLines += std::to_string(i) + " 0 0 0 0 1 0 0\n";
    struct Case
    {
        std::string firstLine;
        size_t indices;
    };
    // A fraction is cut off, not rounded: "2.9" reads 2 triangles, or 6 indices. Text after the
    // number is ignored, so "3, 7" gives 9 indices. Negative, empty and unreadable counts give
    // none.
    const Case cases[] = {{"0", 0},   {"-3", 0},  {"", 0},     {"none", 0},
                          {"0.9", 0}, {"2.9", 6}, {"3, 7", 9}, {"2 triangles", 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.firstLine);
        const SMeshLod lod = ReadVqm(c.firstLine + "\n" + nineLines);
        EXPECT_EQ(lod.Indices.size(), c.indices);
        EXPECT_EQ(lod.Vertices.size(), c.indices);
    }
    // Neither an unreadable count nor vertex lines left over after the last triangle cause a
    // message.
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
    EXPECT_TRUE(ReadVqm("").Vertices.empty());
}

TEST_F(TextMeshFile, AFileEndingEarlyKeepsItsCompleteTriangles)
{
    SMeshAsset mesh;
    // Three triangles need nine vertex lines and only five are there. The first three make a
    // triangle, and the two at 5 and 6 must be dropped.
    ReadVqm("3\n0 0 0 0 0 1 0 0\n1 0 0 0 0 1 0 0\n1 1 0 0 0 1 0 0\n"
            "5 5 5 0 0 1 0 0\n6 6 6 0 0 1 0 0\n",
            mesh, 0, "short.vqm");
    const SMeshLod& lod = mesh.Lods[0];
    EXPECT_EQ(lod.Indices.size(), 3u);
    EXPECT_EQ(lod.Vertices.size(), 3u);
    // The incomplete triangle adds nothing, not even to the box.
    EXPECT_EQ((std::vector<float>(lod.OrigExtents, lod.OrigExtents + 6)), (std::vector<float>{0, 0, 0, 1, 1, 0}));
    EXPECT_EQ(m_app.ConsoleLines(), Lines{"<warning> Mesh file [short.vqm] ends after 1 of 3 triangles\n"});

    // A huge count in a short file allocates for the lines present only.
    m_app.ClearRecords();
    const SMeshLod huge = ReadVqm("1000000000\n0 0 0 0 0 1 0 0\n1 0 0 0 0 1 0 0\n1 1 0 0 0 1 0 0\n");
    EXPECT_EQ(huge.Indices.size(), 3u);
    // The warning gives the count as written in the file, not one limited to the lines found.
    EXPECT_EQ(m_app.ConsoleLines(), Lines{"<warning> Mesh file [test.vqm] ends after 1 of 1000000000 triangles\n"});
}

TEST_F(TextMeshFile, ReadingWidensTheBoxWithoutResettingItAndTouchesOnlyItsLevel)
{
    SMeshAsset mesh;
    // Minimum -5 0.5 0.5 and maximum -4 0.5 0.5. The file spans 0 to 1 in x and y and 0 in z, so
    // minimum x stays -5, maximum x rises to 1, y widens to 0 and 1, and in z only the minimum
    // moves, to 0.
    const float preset[6] = {-5, 0.5f, 0.5f, -4, 0.5f, 0.5f};
    std::copy(preset, preset + 6, mesh.Lods[2].OrigExtents);
    // A marker: reading must leave an existing quad list as it is.
    mesh.Lods[2].QuadIndices = {7, 7, 7, 7};
    ReadVqm(kTwoTriangles, mesh, 2);
    EXPECT_EQ((std::vector<float>(mesh.Lods[2].OrigExtents, mesh.Lods[2].OrigExtents + 6)),
              (std::vector<float>{-5, 0, 0, 1, 1, 0.5f}));
    EXPECT_EQ(mesh.Lods[2].QuadIndices, (std::vector<uint32_t>{7, 7, 7, 7}));
    EXPECT_TRUE(mesh.Lods[0].Vertices.empty());
    ReadVqm(kTwoTriangles, mesh, 3); // no such level: nothing happens
    // Nothing is checked after these two calls; the test passes if they return without touching
    // memory outside the levels.
    ReadVqm(kTwoTriangles, mesh, -1);
}

TEST_F(TextMeshFile, LoadingOpensTheFileIntoLevelZero)
{
    SMeshAsset mesh;
    EXPECT_FALSE(LoadTextMeshFile(nullptr, mesh));
    EXPECT_FALSE(LoadTextMeshFile("", mesh));
    // The process id in the name keeps test runs at the same time from sharing a folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("verdaxion_vqm_" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(LoadTextMeshFile((dir / "missing.vqm").string().c_str(), mesh));
    // A folder exists under this path but is not a readable file, so loading must fail as for a
    // missing one.
    EXPECT_FALSE(LoadTextMeshFile(dir.string().c_str(), mesh));

    const std::string path = (dir / "two.vqm").string();
    std::ofstream(path, std::ios::binary) << kTwoTriangles;
    EXPECT_TRUE(LoadTextMeshFile(path.c_str(), mesh));
    EXPECT_EQ(Content(mesh.Lods[0]), Content(ReadVqm(kTwoTriangles)));

    const std::string empty = (dir / "empty.vqm").string();
    std::ofstream(empty, std::ios::binary) << "";
    SMeshAsset other;
    // An empty file still loads, with no vertices. False is the answer for a path that cannot be
    // opened, not for a file without triangles.
    EXPECT_TRUE(LoadTextMeshFile(empty.c_str(), other));
    EXPECT_TRUE(other.Lods[0].Vertices.empty());
    // The checks above are EXPECTs, which go on after a failure, so the folder is removed then
    // too.
    std::filesystem::remove_all(dir);
}

TEST_F(TextMeshFile, EveryTruncationAndSeededMutationReadsSafely)
{
    // Twelve vertex lines for four triangles, mixing the separators, a CRLF end, quotes,
    // exponents, short and surplus numbers and repeated corners, so that cuts and edits land in
    // many different states of the reader.
    const std::string text = std::string("4\n") +
                             "0 0 0 0 0 1 0 0 0.5 0.5 1 0 0\n1,0,0,0,0,1,1,0\n1 1 0 0 0 1 1 1\r\n"
                             "0 0 0 0 0 1 0 0 0.5 0.5 1 0 0\n1 1 0 0 0 1 1 1\n\"0\" 1 0 0 0 1 0 1\n"
                             "-2.5e1 3 4 0 2 0 .5 -.5\n\t7 8 9 1 1 1 1e-3 2E2\n"
                             "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n7 8 9 1 1 1 1e-3 2E2\n"
                             "0 0 0 0 0 1 0 0\n1 0 0 0 0 1 1 0\n";
    // Runs from no bytes at all up to and including the whole text.
    for (size_t length = 0; length <= text.size(); ++length)
    {
        SCOPED_TRACE(length);
        m_app.ClearRecords();
        SMeshAsset mesh;
        ZelTextScanner scanner;
        // Only the length marks the cut. The bytes behind it are still the rest of the text, not a
        // zero, so the scanner has to stop by count.
        scanner.OpenMemory(text.data(), length);
        ReadTextMeshLod(scanner, mesh, 0, "cut.vqm");
        ExpectSoundLevel(mesh.Lods[0]);
        if (HasFatalFailure())
            return;
    }

    // A braced list has no terminator added, so sizeof is exactly the number of characters, and
    // the zero byte is one of the choices.
    const char interesting[] = {'\0', '\n', '\r', ',', ' ', '\t', '"', '-', '+', '.', 'e', 'E', '9', '0', 'x'};
    // The seed is fixed, so every run makes the same mutants and the traced round number is enough
    // to find a failing one again.
    std::mt19937 rng(65);
    for (int round = 0; round < 3000; ++round)
    {
        std::string mutant = text;
        const int edits = 1 + static_cast<int>(rng() % 4);
        // One to four edits. Erasing could empty the text, and the modulo by its size would then
        // divide by zero.
        for (int e = 0; e < edits && !mutant.empty(); ++e)
        {
            const size_t at = rng() % mutant.size();
            const char c = (rng() % 2) ? interesting[rng() % sizeof(interesting)] : static_cast<char>(rng() % 256);
            switch (rng() % 4)
            {
            case 0: mutant[at] = c; break;
            case 1: mutant.insert(at, 1, c); break;
            case 2: mutant.erase(at, 1); break;
            default: mutant.insert(at, std::string(1 + rng() % 40, '9')); break; // long numbers
            }
        }
        SCOPED_TRACE(round);
        m_app.ClearRecords();
        SMeshAsset mesh;
        ZelTextScanner scanner;
        scanner.OpenMemory(mutant.data(), mutant.size());
        ReadTextMeshLod(scanner, mesh, 0, "mutant.vqm");
        const SMeshLod& lod = mesh.Lods[0];
        // Checks whole triangles and indices in range; unlike the truncation loop, it does not ask
        // for sorted vertices.
        ASSERT_EQ(lod.Indices.size() % 3, 0u);
        for (uint32_t i : lod.Indices)
            ASSERT_LT(i, lod.Vertices.size());
    }
}

TEST(MeshVertexLessTest, ComparesThirteenFloatsInOrder)
{
    const SMeshVertex base = Vertex(ZelVector3(1, 2, 3), ZelVector3(0, 0, 1), 0.5f, 0.5f);
    // Returns a copy of the base with one float raised. The pointers refer to the local copy, and
    // their order is the comparison order under test, so a field number is also its rank.
    auto raised = [&base](int field, float by) {
        SMeshVertex v = base;
        float* const fields[13] = {&v.Position.x, &v.Position.y,  &v.Position.z,  &v.Normal.x,     &v.Normal.y,
                                   &v.Normal.z,   &v.TexCoords[0], &v.TexCoords[1], &v.TexCoords2[0], &v.TexCoords2[1],
                                   &v.Color[0],   &v.Color[1],    &v.Color[2]};
        *fields[field] += by;
        return v;
    };
    for (int field = 0; field < 13; ++field)
    {
        SCOPED_TRACE(field);
        EXPECT_TRUE(MeshVertexLess(base, raised(field, 1.0f)));
        EXPECT_FALSE(MeshVertexLess(raised(field, 1.0f), base));
        // An earlier float decides before a later one.
        if (field > 0)
        {
            // With field 1, the left side has y raised by 5 and the right side has x raised by 1.
            // The left is still less, because x decides first.
            EXPECT_TRUE(MeshVertexLess(raised(field, 5.0f), raised(field - 1, 1.0f)));
        }
    }
    // Sorting needs a strict order, in which nothing is less than itself.
    EXPECT_FALSE(MeshVertexLess(base, base));
    // Fields outside the thirteen do not take part, so vertices that differ only there count as
    // equal.
    SMeshVertex other = base;
    other.Tangent = ZelVector3(1, 0, 0);
    other.LightmapTexCoords[0] = 3.0f;
    other.Reserved[4] = 1.0f;
    EXPECT_FALSE(MeshVertexLess(base, other));
    EXPECT_FALSE(MeshVertexLess(other, base));
    other = base;
    // y is 2 against not-a-number, and neither is less. The comparison must end there: going on to
    // z, 3 against 100 would make the base less.
    other.Position.y = std::nanf("");
    other.Position.z = 100.0f;
    EXPECT_FALSE(MeshVertexLess(base, other));
    EXPECT_FALSE(MeshVertexLess(other, base));
}
