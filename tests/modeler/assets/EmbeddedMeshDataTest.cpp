// Embedded levels of detail: the present block round trip, the earlier forms'
// vertices, box validity, and damaged or truncated blocks.

#include "MeshTestUtil.h"
#include "RecordingSysApp.h"
#include "XmlTestHelpers.h"
#include "ZelBase64.h"
#include "ZelMasterXMLInterface.h"
#include "assets/CAssets.h"
#include "assets/EmbeddedMeshData.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using MeshTest::Vertex;

// A square of two triangles and one quad, every float of its vertices set.
SMeshAsset EmbeddedSquare()
{
    SMeshAsset mesh;
    mesh.Name = "Square";
    mesh.Embedded = true;
    SMeshLod& lod = mesh.Lods[0];
    lod.Vertices = {Vertex({0, 0, 0}), Vertex({1, 0, 0}), Vertex({1, 1, 0}), Vertex({0, 1, 0})};
    for (size_t i = 0; i < lod.Vertices.size(); ++i)
    {
        // Views the vertex as its 37 floats and fills those from index 6 on. The values are
        // distinct within the square and multiples of a quarter, hence exact in a float: vertex 1,
        // float 6 gets 106 * 0.25 = 26.5. A shifted or swapped field cannot go unnoticed.
        float* pFloats = reinterpret_cast<float*>(&lod.Vertices[i]);
        for (int k = 6; k < 37; ++k)
            pFloats[k] = static_cast<float>(i * 100 + k) * 0.25f;
    }
    lod.Indices = {0, 1, 2, 0, 2, 3};
    lod.QuadIndices = {0, 1, 2, 3};
    // Neither box fits the vertices, which span only 0 to 1. A reader that recomputed the boxes
    // instead of restoring them would fail the round trip.
    const float afExtents[6] = {-1, -2, -3, 4, 5, 6};
    const float afOrig[6] = {-10, -20, -30, 40, 50, 60};
    std::copy(afExtents, afExtents + 6, lod.Extents);
    std::copy(afOrig, afOrig + 6, lod.OrigExtents);
    lod.OrigScale = 2.5f;
    return mesh;
}

// Encodes through the XML class's own WriteBinary and reads the element back as plain text, so
// hand-built blocks use the same encoding as written ones.
std::string Base64(const void* pBytes, size_t nCount)
{
    ZelMasterXMLInterface xml;
    xml.New("x");
    xml.WriteBinary("b", pBytes, static_cast<int>(nCount));
    return xml.ReadString("b", "");
}

// A box is six floats, the three minimums followed by the three maximums. Passing fewer or more
// makes a block of another length.
std::string BoxText(const std::vector<float>& box)
{
    return Base64(box.data(), box.size() * sizeof(float));
}

// Reading and writing go through text here, so a test can alter a block before it is read. The
// recording application is made anew for each test and catches the console warnings that damaged
// blocks cause.
class EmbeddedMeshDataTest : public ::testing::Test
{
protected:
    // Reads level nLevel of a fresh embedded mesh from the text of its level element.
    SMeshAsset Read(const std::string& strLevelElement, int nLevel)
    {
        ZelMasterXMLInterface xml;
        // Uses EXPECT and not ASSERT because a fatal assertion returns without a value, which a
        // function returning a mesh cannot do. Reading goes on after a failed parse.
        EXPECT_TRUE(LoadXmlText(xml, strLevelElement));
        SMeshAsset mesh;
        mesh.Name = "M";
        mesh.Embedded = true;
        ReadEmbeddedMeshLod(xml, mesh, nLevel);
        EXPECT_TRUE(xml.IsCurrentName(xml.GetTopName().c_str())) << "the cursor returns to the level's element";
        return mesh;
    }

    static std::string Written(const SMeshAsset& mesh, int nLevel)
    {
        ZelMasterXMLInterface xml;
        xml.New("Mesh");
        WriteEmbeddedMeshLod(xml, mesh, nLevel);
        return XmlText(xml);
    }

    RecordingSysApp m_app;
};
} // namespace

TEST_F(EmbeddedMeshDataTest, ThePresentBlockRestoresArraysBoxesAndScaleExactly)
{
    const SMeshAsset square = EmbeddedSquare();
    const std::string strText = Written(square, 0);
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, strText));
    ASSERT_TRUE(xml.ToChild("EmbeddedData_v7"));
    EXPECT_EQ(4, xml.ReadAttributeInt("NumVertices", -1));
    EXPECT_EQ(6, xml.ReadAttributeInt("NumIndices", -1));
    EXPECT_EQ(4, xml.ReadAttributeInt("NumQuadIndices", -1));
    EXPECT_EQ((std::vector<std::string>{"Vertices", "Indices", "QuadIndices", "Extents", "OrigExtents", "OrigScale"}),
              ChildNames(xml));
    const std::pair<const char*, size_t> sizes[] = {{"Vertices", 592}, {"Indices", 24}, {"QuadIndices", 16}};
    // Base64 turns each started group of 3 bytes into 4 characters. The vertices take 4 * 37 * 4 =
    // 592 bytes and thus 4 * 198 = 792 characters, so this also pins the 37-float vertex layout of
    // the stored form.
    for (const auto& size : sizes)
        EXPECT_EQ(4 * ((size.second + 2) / 3), xml.ReadString(size.first, "").size()) << size.first;

    const SMeshAsset read = Read(strText, 0);
    const SMeshLod& lod = read.Lods[0];
    ASSERT_EQ(4u, lod.Vertices.size());
    // Compares bytes, not values, so each float must come back with the same bits.
    EXPECT_EQ(0, std::memcmp(lod.Vertices.data(), square.Lods[0].Vertices.data(), 4 * sizeof(SMeshVertex)));
    EXPECT_EQ(square.Lods[0].Indices, lod.Indices);
    EXPECT_EQ(square.Lods[0].QuadIndices, lod.QuadIndices);
    EXPECT_EQ(0, std::memcmp(lod.Extents, square.Lods[0].Extents, sizeof(lod.Extents)));
    EXPECT_EQ(0, std::memcmp(lod.OrigExtents, square.Lods[0].OrigExtents, sizeof(lod.OrigExtents)));
    EXPECT_EQ(2.5f, lod.OrigScale);
    EXPECT_EQ(Written(read, 0), strText) << "written again byte for byte";
}

TEST_F(EmbeddedMeshDataTest, WhatIsWrittenAndWhatIsNot)
{
    SMeshAsset square = EmbeddedSquare();
    square.Lods[0].QuadIndices.clear();
    const std::string strNoQuads = Written(square, 0);
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, strNoQuads));
    ASSERT_TRUE(xml.ToChild("EmbeddedData_v7")) << "triangles without quads are not lost";
    EXPECT_EQ(0, xml.ReadAttributeInt("NumQuadIndices", -1));
    // Read back and finished, the level has its quads again.
    CAssets assets(nullptr);
    SMeshAsset read = Read(strNoQuads, 0);
    assets.LoadMeshLod(read, 0);
    // Four indices are one quad: the two triangles sharing the edge 0-2 were joined. Left apart,
    // they would give two quads of four indices each.
    EXPECT_EQ(4u, read.Lods[0].QuadIndices.size());

    SMeshAsset notEmbedded = EmbeddedSquare();
    notEmbedded.Embedded = false;
    SMeshAsset noTriangles = EmbeddedSquare();
    // Vertices and quads are still there, but without triangle indices the level writes no block
    // at all.
    noTriangles.Lods[0].Indices.clear();
    for (const SMeshAsset* pMesh : {&notEmbedded, &noTriangles})
    {
        ZelMasterXMLInterface out;
        ASSERT_TRUE(LoadXmlText(out, Written(*pMesh, 0)));
        EXPECT_TRUE(ChildNames(out).empty());
    }
}

TEST_F(EmbeddedMeshDataTest, EarlierFormsFillTheirFloatsAndZeroTheRest)
{
    struct Case
    {
        const char* pElement;
        int nFloats;
    };
    // The older forms store shorter vertices, 19 or 14 floats instead of 37, and carry neither a
    // quad count nor boxes. The element's name alone tells the reader which stride to use.
    for (const Case& c : {Case{"EmbeddedData_v6", 19}, Case{"EmbeddedData", 14}})
    {
        std::vector<float> floats(static_cast<size_t>(3 * c.nFloats));
        // Counting from 1 keeps zero out of the stored data, so a zero in the result can only be
        // filling.
        for (size_t i = 0; i < floats.size(); ++i)
            floats[i] = static_cast<float>(i + 1);
        const uint32_t auiIndices[3] = {0, 1, 2};
        const std::string strText = std::string("<Mesh><") + c.pElement +
                                    " NumVertices=\"3\" NumIndices=\"3\"><Vertices>" +
                                    Base64(floats.data(), floats.size() * 4) + "</Vertices><Indices>" +
                                    Base64(auiIndices, sizeof(auiIndices)) + "</Indices></" + c.pElement + "></Mesh>";
        SMeshAsset mesh = Read(strText, 0);
        const SMeshLod& lod = mesh.Lods[0];
        ASSERT_EQ(3u, lod.Vertices.size()) << c.pElement;
        for (size_t v = 0; v < 3; ++v)
        {
            const float* pFloats = reinterpret_cast<const float*>(&lod.Vertices[v]);
            for (int k = 0; k < 37; ++k)
            {
                // Stored floats are packed by the old stride. In the 14-float form, float 0 of
                // vertex 2 is element 28 with the value 29, and floats 14 to 36 must be zero.
                const float fExpected = k < c.nFloats ? floats[v * static_cast<size_t>(c.nFloats) + static_cast<size_t>(k)] : 0.0f;
                ASSERT_EQ(fExpected, pFloats[k]) << c.pElement << " vertex " << v << " float " << k;
            }
        }
        EXPECT_TRUE(lod.QuadIndices.empty());
        CAssets assets(nullptr);
        assets.LoadMeshLod(mesh, 0);
        // The reader leaves the quads empty and LoadMeshLod builds them. A lone triangle becomes a
        // quad with its last index repeated.
        EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 2}), mesh.Lods[0].QuadIndices) << c.pElement;
    }
}

TEST_F(EmbeddedMeshDataTest, StoredBoxesReplaceTheComputedOneOnlyWhenValid)
{
    const uint32_t auiIndices[3] = {0, 1, 2};
    SMeshAsset triangle;
    triangle.Lods[0].Vertices = {Vertex({0, 0, 0}), Vertex({2, 0, 0}), Vertex({0, 3, 1})};
    // The head leaves the block open so that each case can add its own Extents element before the
    // closing tags.
    const std::string strHead = "<Mesh><EmbeddedData_v7 NumVertices=\"3\" NumIndices=\"3\" NumQuadIndices=\"0\"><Vertices>" +
                                Base64(triangle.Lods[0].Vertices.data(), 3 * sizeof(SMeshVertex)) +
                                "</Vertices><Indices>" + Base64(auiIndices, sizeof(auiIndices)) + "</Indices>";
    const std::vector<float> computed = {0, 0, 0, 2, 3, 1};
    struct Case
    {
        const char* pWhat;
        std::string strExtents;
        std::vector<float> expected;
    };
    // Each ordered comparison with NaN is false, so a check for minimum above maximum alone would
    // accept such a box.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"valid", "<Extents>" + BoxText({-1, -1, -1, 5, 5, 5}) + "</Extents>", {-1, -1, -1, 5, 5, 5}},
        {"missing", "", computed},
        {"min above max", "<Extents>" + BoxText({0, 0, 0, -1, 1, 1}) + "</Extents>", computed},
        {"unset min", "<Extents>" + BoxText({FLT_MAX, 0, 0, 1, 1, 1}) + "</Extents>", computed},
        {"unset max", "<Extents>" + BoxText({0, 0, 0, 1, -FLT_MAX, 1}) + "</Extents>", computed},
        {"not a number", "<Extents>" + BoxText({fNaN, 0, 0, 1, 1, 1}) + "</Extents>", computed},
        {"too short", "<Extents>AAAA</Extents>", computed},
    };
    for (const Case& c : cases)
    {
        const SMeshAsset mesh = Read(strHead + c.strExtents + "</EmbeddedData_v7></Mesh>", 0);
        const SMeshLod& lod = mesh.Lods[0];
        EXPECT_EQ(c.expected, std::vector<float>(lod.Extents, lod.Extents + 6)) << c.pWhat;
        // No case stores OrigExtents or OrigScale, so these must keep the computed box and a scale
        // of 1 even when the stored Extents are accepted.
        EXPECT_EQ(computed, std::vector<float>(lod.OrigExtents, lod.OrigExtents + 6)) << c.pWhat;
        EXPECT_EQ(1.0f, lod.OrigScale) << c.pWhat;
    }
}

TEST_F(EmbeddedMeshDataTest, DamagedLevelsAreLeftEmptyWithAWarning)
{
    const SMeshAsset square = EmbeddedSquare();
    const std::string strVertices = Base64(square.Lods[0].Vertices.data(), 4 * sizeof(SMeshVertex));
    // The vertex block is the same good one in each case, so a case fails only through its counts,
    // indices or quads. The parent is named Lod here and Mesh elsewhere, as the reader works from
    // the current element whatever its name.
    auto level = [&](const std::string& strCounts, const std::string& strIndices, const std::string& strQuads) {
        return "<Lod><EmbeddedData_v7 " + strCounts + "><Vertices>" + strVertices + "</Vertices><Indices>" +
               strIndices + "</Indices><QuadIndices>" + strQuads + "</QuadIndices></EmbeddedData_v7></Lod>";
    };
    auto indices = [](std::vector<uint32_t> list) { return Base64(list.data(), list.size() * 4); };
    const std::string strGood = indices({0, 1, 2, 0, 2, 3});
    const std::string strQuad = indices({0, 1, 2, 3});
    struct Case
    {
        const char* pWhat;
        std::string strText;
        int nLevel;
    };
    // Counts are checked against the decoded bytes: five vertices need 740 bytes and the block has
    // 592. Two billion vertices would need 296 billion bytes, more than 32 bits can express. With
    // four vertices the largest valid index is 3, and index counts must be multiples of 3 for
    // triangles and 4 for quads.
    const Case cases[] = {
        {"vertices too short, level 2", level("NumVertices=\"5\" NumIndices=\"6\" NumQuadIndices=\"4\"", strGood, strQuad), 2},
        {"vertices too short, level 0", level("NumVertices=\"5\" NumIndices=\"6\" NumQuadIndices=\"4\"", strGood, strQuad), 0},
        {"huge count", level("NumVertices=\"2000000000\" NumIndices=\"6\" NumQuadIndices=\"4\"", strGood, strQuad), 0},
        {"negative count", level("NumVertices=\"4\" NumIndices=\"-6\" NumQuadIndices=\"4\"", strGood, strQuad), 0},
        {"index past the vertices", level("NumVertices=\"4\" NumIndices=\"6\" NumQuadIndices=\"4\"", indices({0, 1, 2, 0, 2, 4}), strQuad), 0},
        {"quad index past the vertices", level("NumVertices=\"4\" NumIndices=\"6\" NumQuadIndices=\"4\"", strGood, indices({0, 1, 2, 9})), 1},
        {"partial triangle", level("NumVertices=\"4\" NumIndices=\"4\" NumQuadIndices=\"4\"", strGood, strQuad), 0},
        {"partial quad", level("NumVertices=\"4\" NumIndices=\"6\" NumQuadIndices=\"3\"", strGood, strQuad), 0},
        {"character outside the alphabet", level("NumVertices=\"4\" NumIndices=\"6\" NumQuadIndices=\"4\"", "AAAA*AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", strQuad), 0},
    };
    for (const Case& c : cases)
    {
        // The recorder keeps its entries between cases, so it is emptied first for the count of
        // one to mean this case alone.
        m_app.ClearRecords();
        const SMeshAsset mesh = Read(c.strText, c.nLevel);
        const SMeshLod& lod = mesh.Lods[c.nLevel];
        // One bad array empties all three, so no caller meets indices without their vertices. The
        // warning is matched only up to its bracket, which leaves the reason inside free.
        EXPECT_TRUE(lod.Vertices.empty() && lod.Indices.empty() && lod.QuadIndices.empty()) << c.pWhat;
        EXPECT_EQ(1u, m_app.CountConsole("<warning>Mesh [M]: embedded geometry of level " + std::to_string(c.nLevel) +
                                         " is damaged (")) << c.pWhat;
    }
    // The undamaged block reads with no warning.
    m_app.ClearRecords();
    EXPECT_EQ(4u, Read(level("NumVertices=\"4\" NumIndices=\"6\" NumQuadIndices=\"4\"", strGood, strQuad), 2).Lods[2].Vertices.size());
    EXPECT_EQ(0u, m_app.ConsoleCallCount());
}

TEST_F(EmbeddedMeshDataTest, EveryTruncationOfThePresentBlockFailsCleanly)
{
    const std::string strText = Written(EmbeddedSquare(), 0);
    for (size_t n = 0; n < strText.size(); ++n)
    {
        ZelMasterXMLInterface xml;
        // A prefix that the parser refuses is skipped. One that it accepts may give an empty level
        // or a filled one, but never a partial triangle or quad, nor a triangle index past the
        // vertices.
        if (!LoadXmlText(xml, strText.substr(0, n)))
            continue;
        SMeshAsset mesh;
        mesh.Embedded = true;
        ReadEmbeddedMeshLod(xml, mesh, 0);
        const SMeshLod& lod = mesh.Lods[0];
        ASSERT_TRUE(lod.Indices.size() % 3 == 0 && lod.QuadIndices.size() % 4 == 0) << n;
        for (uint32_t i : lod.Indices)
            ASSERT_LT(i, lod.Vertices.size()) << n;
    }
    // Cut anywhere inside a base64 block's text: the level is empty.
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, strText));
    ASSERT_TRUE(xml.ToChild("EmbeddedData_v7"));
    for (const char* pBlock : {"Vertices", "Indices", "QuadIndices"})
    {
        const std::string strBlock = xml.ReadString(pBlock, "");
        const size_t nAt = strText.find(strBlock);
        ASSERT_NE(std::string::npos, nAt);
        // Steps of four characters keep whole base64 groups, so what is left still decodes and
        // only its length is wrong. The bound makes each cut remove at least one group, and the
        // cut at 0 leaves an empty element.
        for (size_t nCut = 0; nCut + 4 <= strBlock.size(); nCut += 4)
        {
            std::string strCut = strText;
            // Only the end of the block's text is removed. The closing tags stay, so the document
            // still parses and the reader itself has to notice the loss.
            strCut.erase(nAt + nCut, strBlock.size() - nCut);
            const SMeshAsset mesh = Read(strCut, 0);
            ASSERT_TRUE(mesh.Lods[0].Vertices.empty()) << pBlock << " cut at " << nCut;
        }
    }
}
