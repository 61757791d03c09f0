/*
 * Tests how binary level files beside a tree's XML take the place of the geometry written inside
 * it. Most tests write files with CRawLodFileBuilder, load a document through the fixture and look
 * at m_tree together with the captured console text. They cover the search for files, the block
 * format, the checks on the values and the failures. A damaged file fails the whole load and puts
 * the tree back to its defaults. The last test calls the reader directly to cut a file at every
 * length.
 */
#include "RawTreeLoadTest.h"

#include "TestDataFiles.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using VerdaxionExporter::SGeometry;

// Adds loads that keep their console text, so a test can compare the exact error line or demand
// silence. Level files have to be written before the load, under the base name of the document.
class RawLodGeometryTest : public RawTreeLoadTest
{
protected:
    // Loads the document as strName and keeps the console output.
    bool LoadAs(const std::string& strName, const std::string& strXml)
    {
        const std::string strPath = m_folder.WriteXml(strName, strXml);
        // The capture covers the load alone and is always ended before the result is returned, so
        // a failed load cannot leave it open for the next one.
        testing::internal::CaptureStdout();
        const bool bLoaded = m_tree.LoadRawTreeXml(strPath);
        m_strConsole = testing::internal::GetCapturedStdout();
        return bLoaded;
    }

    // oak.xml with one material (ID 5) and the body.
    bool LoadOak(const std::string& strBody) { return LoadAs("oak.xml", RawTreeXml(RawMaterialsXml({5}) + strBody)); }

    // The byte is the offset at which the failing item starts, not the place where the data ran
    // out.
    std::string DamagedLine(const std::string& strLod, long long nByte) const
    {
        return "<error> LOD geometry file [" + m_folder.Path(strLod) + "] is damaged at byte " +
               std::to_string(nByte) + "\n";
    }
};

// A level whose only branch has nVertices vertices, so the level can be told
// by it, with one bone.
std::string InlineLevel(int nLevel, uint32_t nVertices)
{
    // The branch tells inline geometry from that of FileWithLeaf, which writes a leaf. The bone
    // carries the level number, to show that it survives when a file replaces the geometry.
    std::string strLod = RawLodXml(nLevel, {MakeRawGeometry(RAW_GEOMETRY_BRANCH, 5, nVertices)});
    // Steps back over the six characters of the closing Lod tag, so the bones land inside the
    // element.
    strLod.insert(strLod.size() - 6, "<Bones Count=\"1\"><Bone ID=\"" + std::to_string(nLevel) + "\"/></Bones>");
    return strLod;
}

// A file of one leaf block. The vertex count shows which file a level was filled from.
CRawLodFileBuilder FileWithLeaf(uint32_t nVertices)
{
    CRawLodFileBuilder builder;
    builder.Block(MakeRawGeometry(RAW_GEOMETRY_LEAF, 5, nVertices));
    return builder;
}

// Levels 0 and 1 have files and level 2 has none. The first two must lose their inline branch and
// gain the leaf, while the third keeps its branch with 7 vertices.
TEST_F(RawLodGeometryTest, FilesReplaceTheGeometryOfTheirLevels)
{
    ASSERT_TRUE(m_folder.WriteLod("oak", 0, FileWithLeaf(4)));
    ASSERT_TRUE(m_folder.WriteLod("oak", 1, FileWithLeaf(5)));

    ASSERT_TRUE(LoadOak("<Lods Count=\"3\">" + InlineLevel(0, 3) + InlineLevel(1, 6) + InlineLevel(2, 7) + "</Lods>"));
    ASSERT_EQ(m_tree.m_aLods.size(), 3u);
    for (size_t nLevel = 0; nLevel < 2; ++nLevel)
    {
        SCOPED_TRACE(nLevel);
        const SRawLod& lod = m_tree.m_aLods[nLevel];
        EXPECT_TRUE(lod.m_vBranches.empty());
        ASSERT_EQ(lod.m_vLeaves.size(), 1u);
        // The files were written with 4 and 5 vertices, so the sum also shows that they were not
        // swapped.
        EXPECT_EQ(lod.m_vLeaves[0].m_vVertices.size(), 4 + nLevel);
        ASSERT_EQ(lod.m_vBones.size(), 1u) << "bones stay as the XML left them";
        EXPECT_EQ(lod.m_vBones[0].m_nID, static_cast<int32_t>(nLevel));
    }
    ASSERT_EQ(m_tree.m_aLods[2].m_vBranches.size(), 1u);
    EXPECT_EQ(m_tree.m_aLods[2].m_vBranches[0].m_vVertices.size(), 7u);
    EXPECT_EQ(m_strConsole, "");

    // Without "Lods" the files make the levels.
    ASSERT_TRUE(LoadOak(""));
    ASSERT_EQ(m_tree.m_aLods.size(), 2u);
    EXPECT_EQ(m_tree.m_aLods[1].m_vLeaves.at(0).m_vVertices.size(), 5u);
}

// The search counts up from level 0. Files for levels 1 and 2 are therefore ignored while 0 is
// missing, and adding that one file brings in all three.
TEST_F(RawLodGeometryTest, TheSearchStopsAtTheFirstMissingLevel)
{
    ASSERT_TRUE(m_folder.WriteLod("oak", 1, FileWithLeaf(5)));
    ASSERT_TRUE(m_folder.WriteLod("oak", 2, FileWithLeaf(6)));
    ASSERT_TRUE(LoadOak("<Lods Count=\"1\">" + InlineLevel(0, 3) + "</Lods>"));
    ASSERT_EQ(m_tree.m_aLods.size(), 1u);
    EXPECT_EQ(m_tree.m_aLods[0].m_vBranches.size(), 1u);
    EXPECT_TRUE(m_tree.m_aLods[0].m_vLeaves.empty());

    ASSERT_TRUE(m_folder.WriteLod("oak", 0, FileWithLeaf(4)));
    ASSERT_TRUE(LoadOak(""));
    EXPECT_EQ(m_tree.m_aLods.size(), 3u);
}

// The document "tree.final.xml" belongs to "tree.final". Cutting at the first dot would find the
// other file instead, whose leaf has 9 vertices.
TEST_F(RawLodGeometryTest, TheBaseDropsOnlyTheLastExtension)
{
    ASSERT_TRUE(m_folder.WriteLod("tree.final", 0, FileWithLeaf(4)));
    ASSERT_TRUE(m_folder.WriteLod("tree", 0, FileWithLeaf(9)));
    ASSERT_TRUE(LoadAs("tree.final.xml", RawTreeXml(RawMaterialsXml({5}))));
    ASSERT_EQ(m_tree.m_aLods.size(), 1u);
    EXPECT_EQ(m_tree.m_aLods[0].m_vLeaves.at(0).m_vVertices.size(), 4u);
}

TEST_F(RawLodGeometryTest, BlocksOfEveryShape)
{
    CRawLodFileBuilder file;
    // An unknown tag is a block of its own: the next string is a tag again.
    file.String("Trunk");
    // A block in its smallest form: tag, material ID, three names, then the vertex, index and quad
    // counts, all zero. It is still added to its list.
    file.String("Cap").Int32(5).String("").String("").String("").UInt32(0).UInt32(0).UInt32(0);
    // An empty tag is skipped like an unknown one.
    file.String("");
    // Two IDs missing from the document's materials. 42 falls back to index 0, while 0 finds the
    // blank material that stands behind the single listed one.
    file.Block(MakeRawGeometry(RAW_GEOMETRY_MESH, 42, 3));
    file.Block(MakeRawGeometry(RAW_GEOMETRY_MESH, 0, 3));
    SGeometry quads = MakeRawGeometry(RAW_GEOMETRY_FACING_LEAF, 5, 4);
    // The triangles are removed so that a block with quads alone is read too.
    quads.m_vIndices.clear();
    quads.m_vQuadIndices = {0, 1, 2, 3};
    file.Block(quads);
    file.String("Branch");
    file.Int32(5).String("g").String("n").String("p").UInt32(0).UInt32(0).UInt32(0);
    // An unknown tag has nothing behind it, so the file may end here. A known tag in this place
    // would be damage.
    file.String("Trunk");
    ASSERT_TRUE(m_folder.WriteLod("oak", 0, file));

    ASSERT_TRUE(LoadOak(""));
    const SRawLod& lod = m_tree.m_aLods.at(0);
    ASSERT_EQ(lod.m_vCaps.size(), 1u);
    EXPECT_EQ(lod.m_vCaps[0].m_nKind, RAW_GEOMETRY_CAP);
    EXPECT_TRUE(lod.m_vCaps[0].m_vVertices.empty());
    EXPECT_TRUE(lod.m_vCaps[0].m_vIndices.empty());
    EXPECT_TRUE(lod.m_vCaps[0].m_vQuadIndices.empty());
    ASSERT_EQ(lod.m_vMeshes.size(), 2u);
    EXPECT_EQ(lod.m_vMeshes[0].m_uiMaterialIndex, 0u) << "an ID no material has";
    EXPECT_EQ(lod.m_vMeshes[1].m_uiMaterialIndex, 1u) << "ID 0 is the blank material";
    EXPECT_EQ(lod.m_vMeshes[0].m_vIndices, (std::vector<uint32_t>{0, 1, 2}));
    ASSERT_EQ(lod.m_vFacingLeaves.size(), 1u);
    EXPECT_EQ(lod.m_vFacingLeaves[0].m_vQuadIndices, quads.m_vQuadIndices);
    // A byte comparison covers the whole record without naming its fields.
    EXPECT_EQ(std::memcmp(lod.m_vFacingLeaves[0].m_vVertices.data(), quads.m_vVertices.data(), 4 * sizeof(SRawVertex)),
              0)
        << "every field of the records, wind flag and extra values included";
    ASSERT_EQ(lod.m_vBranches.size(), 1u);
    EXPECT_EQ(lod.m_vBranches[0].m_strGenerator, "g");
    EXPECT_EQ(lod.m_vBranches[0].m_strNode, "n");
    EXPECT_EQ(lod.m_vBranches[0].m_strParentNode, "p");
    EXPECT_EQ(lod.m_vBranches[0].m_uiMaterialIndex, 0u);
    EXPECT_EQ(m_strConsole, "");
}

TEST_F(RawLodGeometryTest, FileGeometryIsCheckedLikeInlineGeometry)
{
    SGeometry outside = MakeRawGeometry(RAW_GEOMETRY_MESH, 5, 3);
    // With three vertices the highest valid index is 2, so 3 is the first one outside.
    outside.m_vIndices[2] = 3;
    SGeometry notANumber = MakeRawGeometry(RAW_GEOMETRY_MESH, 5, 3);
    notANumber.m_vVertices[2].m_afOffset[1] = std::nanf("");
    SGeometry infinite = MakeRawGeometry(RAW_GEOMETRY_MESH, 5, 3);
    infinite.m_vVertices[1].m_afAnchor[0] = -HUGE_VALF;
    // What the wind flag and the extra values hold is read by nothing.
    SGeometry extras = MakeRawGeometry(RAW_GEOMETRY_MESH, 5, 3);
    // Float 38 of the record is the wind flag and the next three are the extra values. Filling
    // them with NaN must not trip the check that rejects NaN in an offset.
    std::fill_n(reinterpret_cast<float*>(&extras.m_vVertices[0]) + 38, 4, std::nanf(""));
    struct Case
    {
        const char* m_strName;
        SGeometry m_geometry;
        std::string m_strFault; // empty: the load succeeds
    };
    const Case aCases[] = {
        {"index outside", outside, "index 3 names no vertex (it has 3)"},
        {"nan", notANumber, "\"OffsetY\" of vertex 2 is nan"},
        {"infinity", infinite, "\"AnchorX\" of vertex 1 is -inf"},
        {"extra values", extras, ""},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strName);
        CRawLodFileBuilder file;
        // A sound block goes first, so the check has to look past the first mesh.
        file.Block(MakeRawGeometry(RAW_GEOMETRY_MESH, 5, 3)).Block(c.m_geometry);
        ASSERT_TRUE(m_folder.WriteLod("oak", 0, file));
        EXPECT_EQ(LoadOak(""), c.m_strFault.empty());
        if (c.m_strFault.empty())
        {
            EXPECT_EQ(m_strConsole, "");
            continue;
        }
        // The good block is dropped together with the bad one; no partial tree is left.
        EXPECT_TRUE(m_tree.m_aLods.empty());
        // The message names the XML document and not the level file, as it would for inline
        // geometry.
        EXPECT_EQ(m_strConsole, "<error> Raw tree file [" + m_folder.Path("oak.xml") +
                                    "]: Mesh geometry of LOD 0 (material ID 5) is damaged: " + c.m_strFault + "\n");
    }

    // Geometry from a file needs materials as well.
    ASSERT_TRUE(m_folder.WriteLod("oak", 0, FileWithLeaf(3)));
    EXPECT_FALSE(LoadAs("oak.xml", RawTreeXml("")));
    EXPECT_EQ(m_strConsole,
              "<error> Raw tree file [" + m_folder.Path("oak.xml") + "] has geometry but no materials\n");
}

// A file of no bytes is valid and still replaces the level's geometry, here with nothing. This
// differs from a missing file, which leaves the inline branch alone. Bones and spines are not part
// of such files and stay.
TEST_F(RawLodGeometryTest, AnEmptyFileEmptiesTheGeometryOnly)
{
    ASSERT_TRUE(m_folder.WriteLod("oak", 0, CRawLodFileBuilder()));
    std::string strLevel = InlineLevel(0, 3);
    strLevel.insert(strLevel.size() - 6, "<Spines Count=\"1\"><Spine ID=\"7\"/></Spines>");
    ASSERT_TRUE(LoadOak("<Lods Count=\"1\">" + strLevel + "</Lods>"));
    const SRawLod& lod = m_tree.m_aLods.at(0);
    // Walks the kinds through the shared order table, so the lists need not be named one by one.
    for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
        EXPECT_TRUE(lod.GeometryList(eKind)->empty()) << eKind;
    EXPECT_EQ(lod.m_vBones.size(), 1u);
    ASSERT_EQ(lod.m_vSpines.size(), 1u);
    EXPECT_EQ(lod.m_vSpines[0].m_nID, 7);
}

// The reader takes long text in pieces of at most 1023 bytes, so 2000 bytes need two. The letters
// repeat every 26, which makes a lost or doubled byte at the seam visible.
TEST_F(RawLodGeometryTest, StringsArriveInChunks)
{
    std::string strLong(2000, ' ');
    for (size_t n = 0; n < strLong.size(); ++n)
        strLong[n] = static_cast<char>('a' + n % 26);
    std::string strWithZero = strLong;
    // The length written to the file stays 2000, as the zero is an ordinary byte to the builder.
    strWithZero[10] = '\0';

    CRawLodFileBuilder file;
    file.String("Mesh").Int32(5).String(strLong).String(strWithZero).String("").UInt32(0).UInt32(0).UInt32(0);
    ASSERT_TRUE(m_folder.WriteLod("oak", 0, file));
    ASSERT_TRUE(LoadOak(""));
    const SGeometry& mesh = m_tree.m_aLods.at(0).m_vMeshes.at(0);
    EXPECT_EQ(mesh.m_strGenerator, strLong) << "1023 and 977 bytes, whole";
    // A zero byte ends the text of its chunk only.
    EXPECT_EQ(mesh.m_strNode, strLong.substr(0, 10) + strLong.substr(1023));
}

TEST_F(RawLodGeometryTest, TheModelersBlockReadsBackFieldByField)
{
    // The block the Modeler writes for its golden skin: the golden record
    // and two more that differ in their position, one triangle, no quads.
    std::vector<unsigned char> vRecord;
    ASSERT_TRUE(ReadHexTestData("raw_geometry/golden_vertex_record.hex", vRecord));
    // The stored record must have exactly the size the reader steps by, or the vertices after it
    // would be read from the wrong offsets.
    ASSERT_EQ(vRecord.size(), RAW_VERTEX_BYTES);
    CRawLodFileBuilder file;
    file.String("Branch").Int32(5).String("Tree").String("Trunk").String("");
    file.UInt32(3).Bytes(vRecord.data(), vRecord.size());
    for (const int nAxis : {0, 1})
    {
        // Starts from the untouched record each time, so the second vertex differs in x alone and
        // the third in y alone.
        std::vector<unsigned char> vMoved = vRecord;
        float fOffset = 0.0f;
        // The offset follows the three anchor floats, so its x is float 3, at byte 12, and its y
        // float 4, at byte 16. Copying the bytes avoids reading a float through a byte pointer.
        std::memcpy(&fOffset, &vMoved[4 * (3 + nAxis)], 4);
        fOffset += 1.0f;
        std::memcpy(&vMoved[4 * (3 + nAxis)], &fOffset, 4);
        file.Bytes(vMoved.data(), vMoved.size());
    }
    // Three indices, 0, 1 and 2, and then a quad count of zero.
    file.UInt32(3).UInt32(0).UInt32(1).UInt32(2).UInt32(0);
    ASSERT_TRUE(m_folder.WriteLod("oak", 0, file));

    ASSERT_TRUE(LoadOak(""));
    const SGeometry& branch = m_tree.m_aLods.at(0).m_vBranches.at(0);
    EXPECT_EQ(branch.m_strGenerator, "Tree");
    EXPECT_EQ(branch.m_strNode, "Trunk");
    EXPECT_EQ(branch.m_vIndices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(branch.m_vQuadIndices.empty());
    ASSERT_EQ(branch.m_vVertices.size(), 3u);

    // Float k of the Modeler's vertex is k + 0.5, the anchor (100, 200, 300).
    const SRawVertex& v = branch.m_vVertices[0];
    auto Floats = [](const float* pFirst, size_t nCount) { return std::vector<float>(pFirst, pFirst + nCount); };
    EXPECT_EQ(Floats(v.m_afAnchor, 3), (std::vector<float>{100, 200, 300}));
    // Offsets are stored relative to the anchor: 0.5 - 100 = -99.5, 1.5 - 200 = -198.5 and 2.5 -
    // 300 = -297.5.
    EXPECT_EQ(Floats(v.m_afOffset, 3), (std::vector<float>{-99.5f, -198.5f, -297.5f}));
    // The same subtraction starting from float 18: 18.5 - 100 = -81.5.
    EXPECT_EQ(Floats(v.m_afLodOffset, 3), (std::vector<float>{-81.5f, -180.5f, -279.5f}));
    EXPECT_EQ(Floats(v.m_afNormal, 3), (std::vector<float>{32.5f, 33.5f, 34.5f}));
    EXPECT_EQ(Floats(v.m_afTangent, 3), (std::vector<float>{8.5f, 9.5f, 10.5f}));
    EXPECT_EQ(Floats(v.m_afBinormal, 3), (std::vector<float>{11.5f, 12.5f, 13.5f}));
    EXPECT_EQ(Floats(v.m_afTexcoord, 2), (std::vector<float>{4.5f, 5.5f}));
    EXPECT_EQ(Floats(v.m_afDetailTexcoord, 2), (std::vector<float>{14.5f, 15.5f}));
    EXPECT_EQ(Floats(v.m_afLightmapTexcoord, 2), (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(Floats(v.m_afWindBranch, 4), (std::vector<float>{24.5f, 25.5f, 26.5f, 27.5f}));
    EXPECT_EQ(Floats(v.m_afWindNonBranch, 3), (std::vector<float>{6.5f, 7.5f, 31.5f}));
    EXPECT_EQ(v.m_nBoneID, -1);
    EXPECT_EQ(v.m_fAmbientOcclusion, 3.5f);
    EXPECT_EQ(Floats(v.m_afBranchBlendTexCoord, 3), (std::vector<float>{21.5f, 22.5f, 23.5f}));
    EXPECT_EQ(Floats(v.m_afBranchBlendDetailTexCoord, 2), (std::vector<float>{16.5f, 17.5f}));
    EXPECT_EQ(v.m_fWindFlag, 0.0f);
    EXPECT_EQ(Floats(v.m_afExtra, 3), (std::vector<float>{11.25f, 12.25f, 13.25f}));
    EXPECT_EQ(v.m_fUOffset, 7.25f);
    // The moved copies are one unit further on: -99.5 + 1 here, and -198.5 + 1 for y of the third
    // vertex, whose x is unchanged.
    EXPECT_EQ(branch.m_vVertices[1].m_afOffset[0], -98.5f);
    EXPECT_EQ(branch.m_vVertices[2].m_afOffset[1], -197.5f);
    EXPECT_EQ(branch.m_vVertices[2].m_afOffset[0], -99.5f);
}

TEST_F(RawLodGeometryTest, DamagedFilesFailTheLoad)
{
    const SGeometry leaf = MakeRawGeometry(RAW_GEOMETRY_LEAF, 5, 3);
    // Offsets in a block of "Leaf" with empty names: tag 0, MaterialID 8,
    // names 12 to 23, V 24, vertices 28.
    struct Case
    {
        const char* m_strName;
        CRawLodFileBuilder m_file;
        long long m_nByte;
    };
    std::vector<Case> vCases;
    // The length claims 1000 bytes and four follow. The offset reported is that of the length
    // itself.
    vCases.push_back({"tag longer than the file", CRawLodFileBuilder().UInt32(1000).Bytes("Leaf", 4), 0});
    vCases.push_back({"a length cut short", CRawLodFileBuilder().Bytes("\4\0", 2), 0});
    vCases.push_back({"more vertices than the file holds",
                      CRawLodFileBuilder().String("Leaf").Int32(5).String("").String("").String("").UInt32(2).Bytes(
                          leaf.m_vVertices.data(), sizeof(SRawVertex)),
                      24});
    // The count times the record size goes far beyond 32 bits, so the comparison with the bytes
    // left must not wrap around.
    vCases.push_back({"a vertex count beyond any file",
                      CRawLodFileBuilder().String("Leaf").Int32(5).String("").String("").String("").UInt32(0xFFFFFFFFu),
                      24});
    // 0x40000000 indices of 4 bytes make exactly 2 to the power of 32, which is 0 in 32 bits. A
    // wrapped size would seem to fit and let the block through.
    vCases.push_back({"more indices than the file holds",
                      CRawLodFileBuilder().String("Leaf").Int32(5).String("").String("").String("").UInt32(0).UInt32(
                          0x40000000u).UInt32(0).UInt32(0),
                      28});
    // The file ends right after the index count at 28, so the read of the quad count at 32 is the
    // one that fails.
    vCases.push_back({"quad count missing",
                      CRawLodFileBuilder().String("Leaf").Int32(5).String("").String("").String("").UInt32(0).UInt32(0),
                      32});
    vCases.push_back({"a name longer than the file",
                      CRawLodFileBuilder().String("Leaf").Int32(5).UInt32(2000).Bytes("abc", 3), 12});
    // The first block is complete, and the last tag takes 8 bytes: its length and four letters.
    // The missing material ID is therefore expected 8 bytes past that block.
    vCases.push_back({"a known tag at the very end", CRawLodFileBuilder().Block(leaf).String("Leaf"),
                      static_cast<long long>(CRawLodFileBuilder().Block(leaf).Data().size()) + 8});

    for (const Case& c : vCases)
    {
        SCOPED_TRACE(c.m_strName);
        ASSERT_TRUE(m_folder.WriteLod("oak", 0, c.m_file));
        // The document has usable geometry for this level, yet the load must fail and not fall
        // back to it.
        EXPECT_FALSE(LoadOak("<Lods Count=\"1\">" + InlineLevel(0, 3) + "</Lods>"));
        EXPECT_FALSE(m_tree.m_bLoaded);
        EXPECT_TRUE(m_tree.m_aLods.empty()) << "the record is back at its defaults";
        EXPECT_TRUE(m_tree.m_vMaterials.empty());
        EXPECT_EQ(m_strConsole, DamagedLine("oak_LOD0.bin", c.m_nByte));
    }

    // An existing file that cannot be read (a folder by that name).
    ASSERT_TRUE(QDir().remove(QString::fromStdString(m_folder.Path("oak_LOD0.bin"))));
    // The file has to go before a folder can take its name. The name then exists, so the level
    // counts as damaged at byte 0 and not as missing, which would quietly end the search.
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(m_folder.Path("oak_LOD0.bin"))));
    EXPECT_FALSE(LoadOak(""));
    EXPECT_EQ(m_strConsole, DamagedLine("oak_LOD0.bin", 0));
}

TEST_F(RawLodGeometryTest, EveryTruncationOfATwoBlockFileFailsCleanly)
{
    SGeometry leaf = MakeRawGeometry(RAW_GEOMETRY_LEAF, 5, 1);
    leaf.m_strGenerator = "Leaves";
    // With a single vertex, 0 is the one index that can be used, so the default list is replaced.
    leaf.m_vIndices = {0, 0, 0};
    SGeometry mesh = MakeRawGeometry(RAW_GEOMETRY_MESH, 0, 1);
    mesh.m_vQuadIndices = {0, 0, 0, 0};
    CRawLodFileBuilder first;
    first.Block(leaf);
    // The first block is copied before the second is added, so its size remains available as the
    // boundary between them.
    CRawLodFileBuilder whole = first;
    whole.Block(mesh);
    const std::vector<unsigned char>& vBytes = whole.Data();
    const size_t nFirstBlock = first.Data().size();
    const std::string strPath = m_folder.Path("oak_LOD0.bin");

    // The reader itself, on a tree with one material and one level.
    size_t nDamaged = 0;
    testing::internal::CaptureStdout();
    for (size_t nLength = 0; nLength <= vBytes.size(); ++nLength)
    {
        SCOPED_TRACE(nLength);
        ASSERT_TRUE(m_folder.WriteLod("oak", 0, CRawLodFileBuilder().Bytes(vBytes.data(), nLength)));
        SRawTree tree;
        // The reader needs the level to exist before it fills it, so the tree is sized by hand.
        tree.m_vMaterials.resize(1);
        tree.m_aLods.resize(1);
        // A cut is harmless where a block ends: at no bytes, after the leaf, and at the full
        // length. Anywhere else it falls inside a block.
        const bool bBoundary = nLength == 0 || nLength == nFirstBlock || nLength == vBytes.size();
        ASSERT_EQ(tree.LoadRawLodGeometry(strPath, 0), bBoundary);
        if (!bBoundary)
        {
            ++nDamaged;
            continue;
        }
        // A cut between the blocks keeps the leaf and has no mesh, and the empty file has neither.
        EXPECT_EQ(tree.m_aLods[0].m_vLeaves.size(), nLength > 0 ? 1u : 0u);
        EXPECT_EQ(tree.m_aLods[0].m_vMeshes.size(), nLength == vBytes.size() ? 1u : 0u);
    }
    const std::string strConsole = testing::internal::GetCapturedStdout();

    // One line per damaged length, each naming the file.
    size_t nLines = 0;
    // The first search demands the full path. The later ones start one character past the previous
    // match, so the same line is not counted twice.
    for (size_t nAt = strConsole.find("<error> LOD geometry file [" + strPath + "] is damaged at byte ");
         nAt != std::string::npos; nAt = strConsole.find("<error> LOD geometry file [", nAt + 1))
        ++nLines;
    EXPECT_EQ(nLines, nDamaged);
    // The total of newlines equals the failures, so the three good lengths printed nothing.
    EXPECT_EQ(static_cast<size_t>(std::count(strConsole.begin(), strConsole.end(), '\n')), nDamaged);
}
} // namespace
