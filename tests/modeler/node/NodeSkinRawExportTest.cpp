/*
 * Checks how a skin becomes raw export data: compaction of its triangles, the binary geometry
 * block and the text columns in an XML document. Small helpers build skins whose numbers tell
 * where they came from, and others read the result back as bytes or as element names and texts.
 * The fixture holds the recording application, the document and what the last text write left in
 * it, so a test writes first and asks for columns afterwards. Binary output goes through a
 * temporary file and is checked by byte offset.
 */
#include "node/NodeSkinRawExport.h"

#include "node/NodeSkin.h"

#include "DecimalCommaLocale.h"
#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "XmlTestHelpers.h"
#include "ZelMasterXMLInterface.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Elements = XmlElements;

constexpr std::uint32_t U = NodeSkinRawExport::kUnmapped;

// The frozen vertex record of the golden vertex below, shared with the
// exporter's LOD geometry reader test.
const char* const kGoldenRecordFile = "raw_geometry/golden_vertex_record.hex";

// A failed read is only noted here, because an ASSERT cannot be used in a function that returns a
// value. Callers therefore check the size before they index into the result.
std::vector<unsigned char> GoldenRecord()
{
    std::vector<unsigned char> v;
    EXPECT_TRUE(ReadHexTestData(kGoldenRecordFile, v)) << kGoldenRecordFile;
    return v;
}

// Puts the value together lowest byte first, so neither the alignment of the offset nor the byte
// order of the host matters: 03 00 00 00 reads as 3. The offset is not checked; four bytes must
// follow it.
std::uint32_t ReadU32(const std::vector<unsigned char>& v, std::size_t uiOffset)
{
    return std::uint32_t(v[uiOffset]) | std::uint32_t(v[uiOffset + 1]) << 8 | std::uint32_t(v[uiOffset + 2]) << 16 |
           std::uint32_t(v[uiOffset + 3]) << 24;
}

float ReadF32(const std::vector<unsigned char>& v, std::size_t uiOffset)
{
    const std::uint32_t u = ReadU32(v, uiOffset);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Gives float k the value k + 0.5, so a number in the output names its source: 32.5 came from
// float 32. The extras use quarters such as 7.25 and cannot be mistaken for a vertex float. All of
// them are exact in binary, so comparing with == works.
void SetGoldenVertex(NodeSkinVertex& v, NodeSkinVertexExtra& e)
{
    for (int k = 0; k < NodeSkinVertex::kNumFloats; ++k)
        v.Floats()[k] = static_cast<float>(k) + 0.5f;
    e = NodeSkinVertexExtra();
    e.m_nBoneId = 0;
    e.m_afBaseUSpan[0] = 7.25f;
    e.m_afGrowthVelocity[0] = 11.25f;
    e.m_afGrowthVelocity[1] = 12.25f;
    e.m_afGrowthVelocity[2] = 13.25f;
    e.m_afUnwrappedUv[0] = 0.25f;
    e.m_afUnwrappedUv[1] = 0.75f;
}

// The golden vertex first, then two more that make a proper triangle with it.
void MakeGoldenSkin(NodeSkin& skin)
{
    ASSERT_TRUE(skin.ResizeVertices(3));
    for (std::uint32_t i = 0; i < 3; ++i)
        SetGoldenVertex(skin.GetVertices()[i], skin.GetExtras()[i]);
    // Equal positions would leave the triangle without area, and compaction would drop it.
    skin.GetVertices()[1].m_afPosition[0] += 1.0f;
    skin.GetVertices()[2].m_afPosition[1] += 1.0f;
    const std::uint32_t aui[3] = {0, 1, 2};
    ASSERT_TRUE(skin.ResizeIndices(3));
    std::memcpy(skin.GetIndices(), aui, sizeof(aui));
    skin.SetAnchor(ZelVector3(100.0f, 200.0f, 300.0f), false);
}

// Vertex i at the given position, its AO float set to i to tell it apart.
void MakeSkin(NodeSkin& skin, const std::vector<ZelVector3>& vPositions, const std::vector<std::uint32_t>& vIndices)
{
    ASSERT_TRUE(skin.ResizeVertices(static_cast<std::uint32_t>(vPositions.size())));
    for (std::size_t i = 0; i < vPositions.size(); ++i)
    {
        NodeSkinVertex& v = skin.GetVertices()[i];
        v.InitComplete();
        v.m_afPosition[0] = vPositions[i].x;
        v.m_afPosition[1] = vPositions[i].y;
        v.m_afPosition[2] = vPositions[i].z;
        v.m_fAmbientOcclusion = static_cast<float>(i);
        skin.GetExtras()[i] = NodeSkinVertexExtra();
        // A second label, kept in the extras, shows whether they move together with their vertex:
        // vertex 5 carries 15.
        skin.GetExtras()[i].m_nBoneId = 10 + static_cast<std::int32_t>(i);
    }
    ASSERT_TRUE(skin.ResizeIndices(static_cast<std::uint32_t>(vIndices.size())));
    if (!vIndices.empty())
        std::memcpy(skin.GetIndices(), vIndices.data(), 4 * vIndices.size());
}

std::vector<unsigned char> FileBytes(std::FILE* pFile)
{
    // A stream that was just written has to be flushed or repositioned before it is read. The
    // rewind also makes the result the whole file, whatever was written last.
    std::fflush(pFile);
    std::rewind(pFile);
    std::vector<unsigned char> v;
    // Must be an int: in a char the byte 0xFF could not be told from EOF.
    int c;
    while ((c = std::fgetc(pFile)) != EOF)
        v.push_back(static_cast<unsigned char>(c));
    return v;
}

// Runs the compaction once, in its constructor, and keeps the output for the checks. Vertices and
// extras run in parallel, the triangle indices refer to these new vertices, and the map has one
// entry per source vertex.
struct Compacted
{
    std::vector<NodeSkinVertex> m_vVertices;
    std::vector<NodeSkinVertexExtra> m_vExtras;
    std::vector<std::uint32_t> m_vTriangles;
    std::vector<std::uint32_t> m_vQuads;
    std::vector<std::uint32_t> m_vMap;

    Compacted(HostConsole& console, const NodeSkin& skin)
    {
        NodeSkinRawExport::CompactTriangles(console, skin, m_vVertices, m_vExtras, m_vTriangles, m_vQuads, m_vMap);
    }

    // Reads back the label that MakeSkin put in the ambient occlusion float, so the result lists
    // source vertex numbers in output order.
    std::vector<float> Ids() const
    {
        std::vector<float> v;
        for (const NodeSkinVertex& vertex : m_vVertices)
            v.push_back(vertex.m_fAmbientOcclusion);
        return v;
    }
};

class NodeSkinRawExportTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_app.IsInstalled()); }

    // Writes the skin's text form under a fresh "Mesh" element and returns
    // the children of "Mesh" and of its "Vertices".
    void WriteText(const NodeSkin& skin, bool bRelative, bool bExtended)
    {
        m_xml.New("Tree");
        m_xml.AddChild("Mesh");
        m_bWritten = NodeSkinRawExport::WriteRawText(m_app, skin, m_xml, bRelative, bExtended);
        EXPECT_EQ(m_xml.GetCurrentName(), "Mesh") << "the writer returns to the owner's element";
        m_vMesh = ChildElements(m_xml);
        // Tests write more than once through one fixture, so columns of an earlier write must not
        // stay behind when the new one makes no "Vertices".
        m_vVertices.clear();
        if (m_xml.ToChild("Vertices"))
        {
            m_nVertexCount = m_xml.ReadAttributeInt("Count", -1);
            m_vVertices = ChildElements(m_xml);
            m_xml.ToParent();
        }
    }


    // Returns the text of the first column with this name. The marker for an absent column differs
    // from the empty text of a column without vertices.
    std::string Column(const char* pName) const
    {
        for (const auto& e : m_vVertices)
            if (e.first == pName)
                return e.second;
        return "<missing>";
    }

    RecordingSysApp m_app;
    ZelMasterXMLInterface m_xml;
    bool m_bWritten = false;
    int m_nVertexCount = -1;
    Elements m_vMesh;
    Elements m_vVertices;
};

TEST_F(NodeSkinRawExportTest, CompactionRenumbersInOrderOfFirstUse)
{
    // Vertices 0, 1, 3 and 6 are used only by dropped triangles: (1, 1, 3)
    // has two equal corners and (0, 3, 6) lies on one line.
    NodeSkin skin;
    // The first triangle numbers 5, 2, 7 as 0, 1, 2. The last one reuses 2 and 7 and adds only 4
    // as 3, which gives (1, 2, 3).
    MakeSkin(skin,
             {{0, 0, 0}, {5, 5, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {2, 0, 0}, {0, 0, 2}},
             {5, 2, 7, 1, 1, 3, 0, 3, 6, 2, 7, 4});
    Compacted c(m_app, skin);
    EXPECT_EQ(c.Ids(), (std::vector<float>{5, 2, 7, 4}));
    EXPECT_EQ(c.m_vTriangles, (std::vector<std::uint32_t>{0, 1, 2, 1, 2, 3}));
    ASSERT_EQ(c.m_vExtras.size(), 4u);
    EXPECT_EQ(c.m_vExtras[0].m_nBoneId, 15);
    EXPECT_EQ(c.m_vExtras[3].m_nBoneId, 14);
    EXPECT_TRUE(c.m_vQuads.empty());
    // Entry i is the new number of source vertex i. Vertex 3 stays unmapped although it shares the
    // position of vertex 2: the map goes by index, not by place.
    EXPECT_EQ(c.m_vMap, (std::vector<std::uint32_t>{U, U, 1, U, 3, 0, U, 2}));
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
}

TEST_F(NodeSkinRawExportTest, CompactionKeepsOnlyTrianglesWithArea)
{
    // The squared length of the edge cross product must exceed 1e-9.
    struct Case
    {
        const char* m_pName;
        ZelVector3 m_aCorners[3];
        bool m_bKept;
    };
    // Edges of 1e-4 and 1 give a cross product of 1e-4, squared 1e-8, which is kept; two edges of
    // 1e-5 give 1e-10, squared 1e-20, which is not. With a NaN "greater than" is false, so the
    // triangle falls out. The same test turned round, dropping what is less or equal, would let it
    // through.
    const Case aCases[] = {
        {"unit", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true},
        {"thin but above the bound", {{0, 0, 0}, {1e-4f, 0, 0}, {0, 1, 0}}, true},
        {"below the bound", {{0, 0, 0}, {1e-5f, 0, 0}, {0, 1e-5f, 0}}, false},
        {"all corners equal", {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, false},
        {"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, false},
        {"not a number", {{0, 0, 0}, {1, 0, 0}, {0, std::nanf(""), 0}}, false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        NodeSkin skin;
        MakeSkin(skin, {c.m_aCorners[0], c.m_aCorners[1], c.m_aCorners[2]}, {0, 1, 2});
        Compacted out(m_app, skin);
        EXPECT_EQ(out.m_vTriangles.size(), c.m_bKept ? 3u : 0u);
        EXPECT_EQ(out.m_vVertices.size(), c.m_bKept ? 3u : 0u);
    }
}

TEST_F(NodeSkinRawExportTest, IndexPastTheVerticesIsSkippedAndReported)
{
    NodeSkin skin;
    // Index 3 is the first one past the three vertices and 0xFFFFFFFF the largest possible, so
    // both ends of the bad range are tried. Both triangles share one message that carries their
    // count.
    MakeSkin(skin, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2, 0, 1, 3, 0xFFFFFFFFu, 0, 1});
    Compacted c(m_app, skin);
    EXPECT_EQ(c.m_vTriangles, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);
    EXPECT_EQ(m_app.CountConsole("2 skin triangles"), 1u);
}

TEST_F(NodeSkinRawExportTest, EmptySkinCompactsToNothing)
{
    NodeSkin skin;
    Compacted c(m_app, skin);
    EXPECT_TRUE(c.m_vVertices.empty());
    EXPECT_TRUE(c.m_vTriangles.empty());
    EXPECT_TRUE(c.m_vMap.empty());

    // Both writers cope with a skin that has no storage at all.
    std::FILE* pFile = std::tmpfile();
    ASSERT_NE(pFile, nullptr);
    ASSERT_TRUE(NodeSkinRawExport::WriteRawGeometry(m_app, skin, pFile, true));
    // Three 32-bit zeros: the vertex, index and quad counts, with nothing between them.
    EXPECT_EQ(FileBytes(pFile), std::vector<unsigned char>(12, 0));
    std::fclose(pFile);
    WriteText(skin, true, true);
    EXPECT_TRUE(m_bWritten);
    EXPECT_EQ(m_nVertexCount, 0);
    // The columns are made even without vertices: 37 extended ones less "UOffset", which the
    // relative form omits. "Indices" is left out, so "Vertices" is the sole child of "Mesh".
    EXPECT_EQ(m_vVertices.size(), 36u);
    EXPECT_EQ(m_vMesh.size(), 1u);
}

TEST_F(NodeSkinRawExportTest, GeometryBlockWithFrozenRecord)
{
    NodeSkin skin;
    MakeGoldenSkin(skin);
    std::FILE* pFile = std::tmpfile();
    ASSERT_NE(pFile, nullptr);
    ASSERT_TRUE(NodeSkinRawExport::WriteRawGeometry(m_app, skin, pFile, false));
    const std::vector<unsigned char> v = FileBytes(pFile);
    std::fclose(pFile);

    ASSERT_EQ(v.size(), 4 + 3 * 172 + 4 + 3 * 4 + 4u);
    EXPECT_EQ(ReadU32(v, 0), 3u);
    const std::vector<unsigned char> vGolden = GoldenRecord();
    ASSERT_EQ(vGolden.size(), NodeSkinRawExport::kRecordBytes);
    EXPECT_EQ(std::vector<unsigned char>(v.begin() + 4, v.begin() + 4 + 172), vGolden);
    // The other two records differ only in their position.
    EXPECT_EQ(ReadF32(v, 4 + 172 + 12), -98.5f);
    // Value 3 of a record, at byte 12, is x and value 4 is y, both less the anchor: 0.5 + 1 - 100
    // = -98.5 for the second vertex and 1.5 + 1 - 200 = -197.5 for the third.
    EXPECT_EQ(ReadF32(v, 4 + 2 * 172 + 16), -197.5f);
    const std::size_t uiIndices = 4 + 3 * 172;
    EXPECT_EQ(ReadU32(v, uiIndices), 3u);
    EXPECT_EQ(ReadU32(v, uiIndices + 4), 0u);
    EXPECT_EQ(ReadU32(v, uiIndices + 8), 1u);
    EXPECT_EQ(ReadU32(v, uiIndices + 12), 2u);
    EXPECT_EQ(ReadU32(v, uiIndices + 16), 0u) << "quad count";
}

TEST_F(NodeSkinRawExportTest, RelativeRecordKeepsPositionsAndDropsBlendDetail)
{
    NodeSkinVertex vertex;
    NodeSkinVertexExtra extra;
    SetGoldenVertex(vertex, extra);
    const float afAnchor[3] = {100.0f, 200.0f, 300.0f};
    // The fill pattern makes a byte that FillRecord leaves unwritten show up in the comparison.
    std::vector<unsigned char> vRecord(NodeSkinRawExport::kRecordBytes, 0xCD);
    NodeSkinRawExport::FillRecord(vRecord.data(), vertex, extra, afAnchor, true);

    // Only values 3-8 (positions as stored) and 36-37 (0) differ from the
    // absolute record.
    std::vector<unsigned char> vExpected = GoldenRecord();
    ASSERT_EQ(vExpected.size(), NodeSkinRawExport::kRecordBytes);
    // Floats 0 to 2 and 18 to 20 of the vertex, taken over without subtracting the anchor; the
    // absolute record starts these with -99.5.
    const float afChanged[] = {0.5f, 1.5f, 2.5f, 18.5f, 19.5f, 20.5f};
    for (int k = 0; k < 6; ++k)
        std::memcpy(&vExpected[4 * (3 + k)], &afChanged[k], 4);
    std::memset(&vExpected[4 * 36], 0, 8);
    EXPECT_EQ(vRecord, vExpected);
}

TEST_F(NodeSkinRawExportTest, BoneIdsAreWrittenOneLower)
{
    struct Case
    {
        std::int32_t m_nBoneId;
        std::int32_t m_nWritten;
        const char* m_pText;
    };
    // The last case wraps round: one below INT32_MIN is expected as INT32_MAX. Signed overflow is
    // undefined in C++, so the subtraction has to be done on unsigned values or in a wider type.
    const Case aCases[] = {{0, -1, "-1 "}, {1, 0, "0 "}, {7, 6, "6 "}, {INT32_MIN, INT32_MAX, "2147483647 "}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_nBoneId);
        NodeSkin skin;
        MakeGoldenSkin(skin);
        skin.SetBoneId(c.m_nBoneId);

        std::FILE* pFile = std::tmpfile();
        ASSERT_NE(pFile, nullptr);
        ASSERT_TRUE(NodeSkinRawExport::WriteRawGeometry(m_app, skin, pFile, false));
        const std::vector<unsigned char> v = FileBytes(pFile);
        std::fclose(pFile);
        // The bone id is value 31 of a record, so the first one is at byte 4 + 124 = 128, after
        // the vertex count.
        EXPECT_EQ(static_cast<std::int32_t>(ReadU32(v, 4 + 4 * 31)), c.m_nWritten);

        WriteText(skin, false, false);
        EXPECT_EQ(Column("BoneID"), std::string(c.m_pText) + c.m_pText + c.m_pText);
    }
}

TEST_F(NodeSkinRawExportTest, DegenerateSkinWritesEmptyBlocks)
{
    NodeSkin skin;
    // The indices differ, but vertices 0 and 1 lie in the same place, so the only triangle has no
    // area and nothing is left to export.
    MakeSkin(skin, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {0, 1, 2});

    std::FILE* pFile = std::tmpfile();
    ASSERT_NE(pFile, nullptr);
    ASSERT_TRUE(NodeSkinRawExport::WriteRawGeometry(m_app, skin, pFile, false));
    EXPECT_EQ(FileBytes(pFile), std::vector<unsigned char>(12, 0));
    std::fclose(pFile);

    WriteText(skin, false, false);
    EXPECT_TRUE(m_bWritten);
    EXPECT_EQ(m_nVertexCount, 0);
    ASSERT_EQ(m_vVertices.size(), 33u);
    for (const auto& e : m_vVertices)
        EXPECT_EQ(e.second, "") << e.first;
    ASSERT_EQ(m_vMesh.size(), 1u) << "no \"Indices\"";
    EXPECT_EQ(m_vMesh[0].first, "Vertices");
}

TEST_F(NodeSkinRawExportTest, TextColumnsByForm)
{
    std::vector<std::string> vAll;
    for (int c = 0; c < NodeSkinRawExport::kExtendedColumns; ++c)
        vAll.push_back(NodeSkinRawExport::ColumnName(c));
    EXPECT_EQ(NodeSkinRawExport::ColumnName(37), nullptr);
    EXPECT_EQ(vAll[30], "BoneID");
    EXPECT_EQ(vAll[31], "UOffset");
    EXPECT_EQ(vAll[36], "BranchBlendDetailTexCoordV");

    struct Case
    {
        bool m_bRelative;
        bool m_bExtended;
        int m_nColumns;
        const char* m_pOffsetX;
        const char* m_pLodOffsetZ;
    };
    // The plain form stops after column 32 and the extended one after 36; a relative write leaves
    // out column 31, hence 32 and 36 columns. The offsets are 0.5 - 100 and 20.5 - 300, or the
    // stored values when relative.
    const Case aCases[] = {
        {false, false, 33, "-99.5 ", "-279.5 "},
        {false, true, 37, "-99.5 ", "-279.5 "},
        {true, false, 32, "0.5 ", "20.5 "},
        {true, true, 36, "0.5 ", "20.5 "},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(std::to_string(c.m_bRelative) + std::to_string(c.m_bExtended));
        NodeSkin skin;
        MakeGoldenSkin(skin);
        WriteText(skin, c.m_bRelative, c.m_bExtended);
        ASSERT_TRUE(m_bWritten);
        EXPECT_EQ(m_nVertexCount, 3);

        std::vector<std::string> vExpected;
        for (int k = 0; k < (c.m_bExtended ? 37 : 33); ++k)
            if (!(c.m_bRelative && k == 31))
                vExpected.push_back(vAll[static_cast<std::size_t>(k)]);
        std::vector<std::string> vNames;
        for (const auto& e : m_vVertices)
            vNames.push_back(e.first);
        EXPECT_EQ(vNames, vExpected);
        ASSERT_EQ(static_cast<int>(m_vVertices.size()), c.m_nColumns);

        // Three vertices per column; whole numbers keep their point.
        EXPECT_EQ(Column("AnchorX"), "100. 100. 100. ");
        EXPECT_EQ(Column("OffsetX").substr(0, std::strlen(c.m_pOffsetX)), c.m_pOffsetX);
        EXPECT_EQ(Column("LodOffsetZ").substr(0, std::strlen(c.m_pLodOffsetZ)), c.m_pLodOffsetZ);
        EXPECT_EQ(Column("NormalX"), "32.5 32.5 32.5 ");
        EXPECT_EQ(Column("TangentZ"), "10.5 10.5 10.5 ");
        EXPECT_EQ(Column("BinormalX"), "11.5 11.5 11.5 ");
        EXPECT_EQ(Column("TexcoordV"), "5.5 5.5 5.5 ");
        EXPECT_EQ(Column("DetailTexcoordU"), "14.5 14.5 14.5 ");
        EXPECT_EQ(Column("WindBranchW"), "27.5 27.5 27.5 ");
        EXPECT_EQ(Column("WindNonBranchX"), "6.5 6.5 6.5 ");
        EXPECT_EQ(Column("WindNonBranchZ"), "31.5 31.5 31.5 ");
        EXPECT_EQ(Column("AmbientOcclusion"), "3.5 3.5 3.5 ");
        EXPECT_EQ(Column("UOffset"), c.m_bRelative ? "<missing>" : "7.25 7.25 7.25 ");
        // The plain form ends with the first blend coordinate.
        EXPECT_EQ(Column("BranchBlendTexCoordU"), "21.5 21.5 21.5 ");
        EXPECT_EQ(Column("BranchBlendTexCoordW"), c.m_bExtended ? "23.5 23.5 23.5 " : "<missing>");
        EXPECT_EQ(Column("BranchBlendDetailTexCoordU"), c.m_bExtended ? "16.5 16.5 16.5 " : "<missing>");

        ASSERT_EQ(m_vMesh.size(), 2u);
        EXPECT_EQ(m_vMesh[1].first, "Indices");
        EXPECT_EQ(m_vMesh[1].second, "0 1 2 ");
        ASSERT_TRUE(m_xml.ToChild("Indices"));
        EXPECT_EQ(m_xml.ReadAttributeInt("Count", -1), 3);
        EXPECT_EQ(m_xml.ReadAttributeInt("Max", -1), 2);
        m_xml.ToParent();
    }
}

TEST_F(NodeSkinRawExportTest, SecondPieceUnderOneParentGetsItsOwnIndexAttributes)
{
    NodeSkin first;
    MakeSkin(first, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    NodeSkin second;
    MakeSkin(second, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 3});
    m_xml.New("Tree");
    m_xml.AddChild("Mesh");
    ASSERT_TRUE(NodeSkinRawExport::WriteRawText(m_app, first, m_xml, false, false));
    // A writer that looked up "Indices" by name would find the first piece's element and overwrite
    // its attributes.
    ASSERT_TRUE(NodeSkinRawExport::WriteRawText(m_app, second, m_xml, false, false));

    std::vector<std::pair<int, int>> vAttributes;
    ASSERT_TRUE(m_xml.ToFirstChild());
    do
        if (m_xml.GetCurrentName() == "Indices")
            vAttributes.emplace_back(m_xml.ReadAttributeInt("Count", -1), m_xml.ReadAttributeInt("Max", -1));
    while (m_xml.ToNextSibling());
    EXPECT_EQ(vAttributes, (std::vector<std::pair<int, int>>{{3, 2}, {6, 3}}));
}

TEST_F(NodeSkinRawExportTest, TextUsesAPointUnderADecimalCommaLocale)
{
    DecimalCommaLocale locale(LC_ALL);
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    // snprintf follows the C locale, so its output proves afterwards that the decimal comma was in
    // force.
    char acProbe[16];
    std::snprintf(acProbe, sizeof(acProbe), "%g", 0.5);
    const std::string strProbe = acProbe;

    NodeSkin skin;
    MakeGoldenSkin(skin);
    WriteText(skin, false, true);
    locale.Restore();

    EXPECT_EQ(strProbe, "0,5") << "the locale is in force during the write";
    EXPECT_EQ(Column("OffsetY").substr(0, 7), "-198.5 ");
    EXPECT_EQ(Column("UOffset"), "7.25 7.25 7.25 ");
    EXPECT_EQ(Column("AnchorZ"), "300. 300. 300. ");
    for (const auto& e : m_vVertices)
        EXPECT_EQ(e.second.find(','), std::string::npos) << e.first;
}

TEST_F(NodeSkinRawExportTest, TextWritesNothingWhileTheGeometryFileIsExported)
{
    NodeSkin skin;
    MakeGoldenSkin(skin);
    // The switch belongs to the class and not to an object, so it must be cleared again; left on,
    // later text writes would produce nothing.
    NodeSkinRawExport::SetGeometryFileExportActive(true);
    WriteText(skin, false, false);
    NodeSkinRawExport::SetGeometryFileExportActive(false);
    // Holding back the text counts as success, not as a failed write.
    EXPECT_TRUE(m_bWritten);
    EXPECT_TRUE(m_vMesh.empty());

    WriteText(skin, false, false);
    EXPECT_EQ(m_vMesh.size(), 2u);
}

TEST_F(NodeSkinRawExportTest, FailedWritesAreReported)
{
    NodeSkin skin;
    MakeGoldenSkin(skin);
    EXPECT_FALSE(NodeSkinRawExport::WriteRawGeometry(m_app, skin, nullptr, false));
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);

    // A stream open only for reading refuses the write.
    std::FILE* pFile = std::fopen("/dev/null", "r");
    ASSERT_NE(pFile, nullptr);
    EXPECT_FALSE(NodeSkinRawExport::WriteRawGeometry(m_app, skin, pFile, false));
    std::fclose(pFile);
    // Counted once although two writes have failed by now, so the missing stream is reported in
    // other words.
    EXPECT_EQ(m_app.CountConsole("could not be written"), 1u);

    // A closed document refuses the text.
    ZelMasterXMLInterface closed;
    EXPECT_FALSE(NodeSkinRawExport::WriteRawText(m_app, skin, closed, false, false));
    EXPECT_EQ(m_app.CountConsole("<error>"), 3u);
}

TEST_F(NodeSkinRawExportTest, ConcurrentExportsKeepTheirBlocksIntact)
{
    // The record buffer is shared by every export; each thread must still
    // get exactly its own skin's block.
    constexpr int kThreads = 4;
    std::vector<NodeSkin> vSkins(kThreads);
    std::vector<std::vector<ZelVector3>> vPositions(kThreads);
    for (int t = 0; t < kThreads; ++t)
    {
        std::vector<std::uint32_t> vIndices;
        for (int i = 0; i < 200 + 50 * t; ++i)
        {
            // The x ranges of the threads do not meet (0 to 199, 1000 to 1249 and so on), so a
            // record from another thread's skin is recognisable.
            const float f = static_cast<float>(i + 1000 * t);
            vPositions[t].push_back({f, 0, 0});
            vPositions[t].push_back({f, 1, 0});
            vPositions[t].push_back({f, 0, 1});
            for (int k = 0; k < 3; ++k)
                vIndices.push_back(static_cast<std::uint32_t>(3 * i + k));
        }
        MakeSkin(vSkins[t], vPositions[t], vIndices);
    }

    std::vector<std::vector<unsigned char>> vFiles(kThreads);
    std::vector<std::thread> vThreads;
    // The thread number is captured by value because the loop variable moves on; the rest is
    // captured by reference and stays alive until the joins below.
    for (int t = 0; t < kThreads; ++t)
        vThreads.emplace_back([&, t] {
            std::FILE* pFile = std::tmpfile();
            // Without a file the thread's slot stays empty, and the size check after the join
            // fails.
            if (pFile == nullptr)
                return;
            for (int r = 0; r < 5; ++r)
                NodeSkinRawExport::WriteRawGeometry(m_app, vSkins[t], pFile, true);
            vFiles[t] = FileBytes(pFile);
            std::fclose(pFile);
        });
    for (std::thread& thread : vThreads)
        thread.join();

    for (int t = 0; t < kThreads; ++t)
    {
        SCOPED_TRACE(t);
        const std::size_t n = vPositions[t].size();
        // Each vertex belongs to just one triangle, so there are as many indices as vertices. With
        // the 600 vertices of thread 0 a block has 4 + 103200 + 4 + 2400 + 4 = 105612 bytes.
        const std::size_t uiBlock = 4 + n * 172 + 4 + 4 * n + 4;
        ASSERT_EQ(vFiles[t].size(), 5 * uiBlock);
        for (int r = 0; r < 5; ++r)
        {
            const std::size_t uiBase = r * uiBlock;
            ASSERT_EQ(ReadU32(vFiles[t], uiBase), n);
            // Since 37 is not a multiple of 3, the samples fall on first, second and third corners
            // in turn. The write is relative, so x comes back as stored.
            for (std::size_t i = 0; i < n; i += 37)
                EXPECT_EQ(ReadF32(vFiles[t], uiBase + 4 + i * 172 + 12), vPositions[t][i].x);
        }
    }
}
} // namespace
