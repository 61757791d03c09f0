/*
 * Checks what a mesh force exports in two forms: a raw binary block and an XML Geometry element.
 * The fixture adds a one-triangle force to the model, then RawBlock and WriteElement run the two
 * writers into a temporary file and a fresh XML root. Outside batch mode the force's pieces must
 * be built with RebuildLodMeshes before either writer has output, so the tests call it first,
 * except where that rule is itself under test. Material numbers come from the model's cache, so
 * the order of lookups shows in the output.
 */
#include "ForceTestFixture.h"
#include "TriangleMeshForce.h"

#include "TestDataFiles.h"
#include "XmlTestHelpers.h"
#include "ZelAxisAngle.h"
#include "ZelMasterXMLInterface.h"
#include "ZelMatrix4.h"
#include "assets/CAssets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

// The frozen block of the fixture force below, shared with the exporter's
// LOD geometry reader test.
const char* const kGoldenBlockFile = "raw_geometry/mesh_force_block.hex";

// Reads the whole file from its start, whatever the current position, and leaves the position at
// the end. A stream needs the flush or a reposition between writing and reading.
std::vector<unsigned char> FileBytes(std::FILE* pFile)
{
    std::fflush(pFile);
    std::rewind(pFile);
    std::vector<unsigned char> v;
    // An int, so that a 0xFF byte stays distinct from EOF.
    int c;
    while ((c = std::fgetc(pFile)) != EOF)
        v.push_back(static_cast<unsigned char>(c));
    return v;
}

// Assembles the value low byte first, whatever the host's byte order: 2, 0, 0, 0 gives 2. The
// offset is not checked, so callers must make sure that four bytes follow it.
std::uint32_t ReadU32(const std::vector<unsigned char>& v, std::size_t uiOffset)
{
    return std::uint32_t(v[uiOffset]) | std::uint32_t(v[uiOffset + 1]) << 8 | std::uint32_t(v[uiOffset + 2]) << 16 |
           std::uint32_t(v[uiOffset + 3]) << 24;
}

float ReadF32(const std::vector<unsigned char>& v, std::size_t uiOffset)
{
    const std::uint32_t u = ReadU32(v, uiOffset);
    float f;
    // Copies the bit pattern instead of converting the number: 0x3F400000 becomes 0.75.
    std::memcpy(&f, &u, 4);
    return f;
}

// An included mesh force "Big Rock" with material 3 over one triangle (see
// AddTriangleMeshForce). Material 7 was exported before, so material 3 is
// number 2 of the material cache.
class ForceRawExportTest : public ForceTest
{
protected:
    static constexpr int kMaterial = 3;

    ForceRawExportTest()
    {
        EXPECT_EQ(m_model.GetAssets().LookupMaterialCacheEntry(7, false, false), 1);
        m_pForce = MakeForce();
    }

    // Adds a further mesh and force to the same model and points m_pLod at the new mesh's first
    // level. m_pForce changes only if the caller assigns the result.
    CForceObject* MakeForce() { return AddTriangleMeshForce(m_model, "Big Rock", kMaterial, &m_pLod); }

    // What WriteRawGeometry appended to an empty file (nothing when it
    // answered false).
    std::vector<unsigned char> RawBlock()
    {
        std::FILE* pFile = std::tmpfile();
        EXPECT_NE(pFile, nullptr);
        if (pFile == nullptr)
            return {};
        const bool bWritten = m_pForce->WriteRawGeometry(pFile);
        std::vector<unsigned char> v = FileBytes(pFile);
        std::fclose(pFile);
        // Ties the answer to the output: true with no bytes fails, and so does false with some.
        EXPECT_EQ(bWritten, !v.empty());
        return v;
    }

    // WriteGeometryElement of level nLod under a fresh root; the root's
    // children afterwards.
    int WriteElement(int nLod)
    {
        m_xml.New("Geometries");
        const int nWritten = m_pForce->WriteGeometryElement(m_xml, nLod);
        // ChildNames below reads from the cursor, so a writer that left it inside the new element
        // would give the wrong list.
        EXPECT_EQ(m_xml.GetCurrentName(), "Geometries") << "the cursor stays";
        m_vRootChildren = ChildNames(m_xml);
        return nWritten;
    }

    static std::vector<unsigned char> Golden()
    {
        std::vector<unsigned char> v;
        EXPECT_TRUE(ReadHexTestData(kGoldenBlockFile, v)) << kGoldenBlockFile;
        return v;
    }

    CForceObject* m_pForce = nullptr;
    SMeshLod* m_pLod = nullptr;
    ZelMasterXMLInterface m_xml;
    std::vector<std::string> m_vRootChildren;
};

TEST_F(ForceRawExportTest, TheLevelZeroBlockIsFrozen)
{
    m_pForce->RebuildLodMeshes();
    const std::vector<unsigned char> v = RawBlock();
    const std::vector<unsigned char> vGolden = Golden();
    // 580 bytes in all. The size is asserted because the fixed offsets below are read without
    // bounds checks.
    ASSERT_EQ(vGolden.size(), 40 + 4 + 3 * 172 + 4 + 3 * 4 + 4u);
    EXPECT_EQ(v, vGolden);

    // What the frozen bytes say, for a reader of a failure.
    ASSERT_EQ(v.size(), vGolden.size());
    // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
    // The text follows its length as a four-byte number.
    EXPECT_EQ(std::string(v.begin(), v.begin() + 8), std::string("\4\0\0\0Mesh", 8));
    EXPECT_EQ(ReadU32(v, 8), 2u) << "the cache number, not the material id";
    // Octal \10 is 8, the length of Big_Rock, whose space became an underscore. The name stands
    // twice, 12 bytes each time, and four zero bytes make up the 28.
    EXPECT_EQ(std::string(v.begin() + 12, v.begin() + 40),
              std::string("\10\0\0\0Big_Rock\10\0\0\0Big_Rock\0\0\0\0", 28));
    EXPECT_EQ(ReadU32(v, 40), 3u);
    // The vertices start at 44, after the 40-byte head and the count, and take 172 bytes each, so
    // the second one starts at 216. It is corner (1, 0, 0): the turn about X leaves it in place
    // and the move lifts it to (1, 0, 5).
    const std::size_t uiSecond = 44 + 172;
    EXPECT_EQ(ReadF32(v, uiSecond + 12), 1.0f) << "position in model space";
    EXPECT_EQ(ReadF32(v, uiSecond + 20), 5.0f);
    // The normal (0, 0, 2) turns to (0, -2, 0) and is scaled to length 1. The tolerance allows for
    // rounding in the rotation.
    EXPECT_NEAR(ReadF32(v, uiSecond + 40), -1.0f, 1e-6f) << "normal turned and of unit length";
    EXPECT_EQ(ReadF32(v, uiSecond + 128), 0.75f) << "shading factor";

    // A second force appends its block behind the first.
    std::FILE* pFile = std::tmpfile();
    ASSERT_NE(pFile, nullptr);
    // The same force is written twice to one open file. Two identical blocks show that nothing is
    // written per file and that the second lookup of material 3 gives number 2 again.
    ASSERT_TRUE(m_pForce->WriteRawGeometry(pFile));
    ASSERT_TRUE(m_pForce->WriteRawGeometry(pFile));
    const std::vector<unsigned char> vTwice = FileBytes(pFile);
    std::fclose(pFile);
    std::vector<unsigned char> vExpected = vGolden;
    vExpected.insert(vExpected.end(), vGolden.begin(), vGolden.end());
    EXPECT_EQ(vTwice, vExpected);
}

TEST_F(ForceRawExportTest, TheGeometryElementNamesTheForceAndItsMaterialNumber)
{
    m_pForce->RebuildLodMeshes();
    ASSERT_EQ(WriteElement(1), 1);
    ASSERT_EQ(m_vRootChildren, std::vector<std::string>{"Geometry"});
    ASSERT_TRUE(m_xml.ToChild("Geometry"));
    EXPECT_EQ(m_xml.ReadAttributeString("Type", ""), "Mesh");
    EXPECT_EQ(m_xml.ReadAttributeInt("MaterialID", -1), 2);
    EXPECT_EQ(m_xml.ReadAttributeString("Generator", ""), "Big_Rock");
    EXPECT_EQ(m_xml.ReadAttributeString("Node", ""), "Big_Rock");
    EXPECT_EQ(ChildNames(m_xml), (std::vector<std::string>{"Vertices", "Indices"}));
    // Each number is followed by a space, the last one included.
    EXPECT_EQ(m_xml.ReadString("Indices", ""), "0 1 2 ");
    ASSERT_TRUE(m_xml.ToChild("Vertices"));
    EXPECT_EQ(m_xml.ReadAttributeInt("Count", -1), 3);
    const XmlElements columns = ChildElements(m_xml);
    EXPECT_EQ(columns.size(), 33u) << "the plain columns with UOffset";
    // Gives the first column of that name. The marker text tells an absent column from an empty
    // one.
    auto Column = [&](const char* pName) {
        for (const auto& e : columns)
            if (e.first == pName)
                return e.second;
        return std::string("<missing>");
    };
    // One value per vertex in mesh order. The third corner (0, 1, 0) turns to (0, 0, 1), so its Z
    // is 1 + 5 = 6.
    EXPECT_EQ(Column("OffsetX"), "0. 1. 0. ");
    EXPECT_EQ(Column("OffsetZ"), "5. 5. 6. ");
    EXPECT_EQ(Column("LodOffsetZ"), "5. 5. 6. ");
    EXPECT_EQ(Column("NormalY"), "-1. -1. -1. ");
    EXPECT_EQ(Column("TexcoordU"), "0.5 1.5 0.5 ");
    EXPECT_EQ(Column("AmbientOcclusion"), "0.75 0.75 0.75 ");
}

TEST_F(ForceRawExportTest, NothingIsWrittenWithoutMaterialTrianglesOrInclusion)
{
    // Each row breaks one condition and keeps the others valid, so an unexpected output points at
    // that condition. Material 0 counts as none.
    struct Case
    {
        const char* pName;
        int nType;
        int nMaterial;
        bool bIncluded;
        bool bVisible;
        bool bTriangles;
        int nLod;
    };
    const Case aCases[] = {
        {"no material", CForceObject::kMesh, 0, true, true, true, 0},
        {"not included", CForceObject::kMesh, kMaterial, false, true, true, 0},
        {"hidden", CForceObject::kMesh, kMaterial, true, false, true, 0},
        {"no triangles", CForceObject::kMesh, kMaterial, true, true, false, 0},
        {"not a mesh force", CForceObject::kDirection, kMaterial, true, true, true, 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        // A new force for each row, so that no setting or cleared index list carries over from the
        // row before.
        m_pForce = MakeForce();
        if (!c.bTriangles)
            m_pLod->Indices.clear();
        Prop(m_pForce, "Force:Type")->SetInt(c.nType);
        Prop(m_pForce, "Mesh:Material:Material")->SetInt(c.nMaterial);
        Prop(m_pForce, "Mesh:Include in model")->SetBool(c.bIncluded);
        m_pForce->SetVisible(c.bVisible);
        m_pForce->UpdateFromProperties();
        // Built after the changes, so that the empty output comes from the row's condition and not
        // from pieces that were never built.
        m_pForce->RebuildLodMeshes();
        EXPECT_TRUE(RawBlock().empty());
        EXPECT_EQ(WriteElement(c.nLod), 0);
        EXPECT_TRUE(m_vRootChildren.empty());
    }

    // The element needs a level that has a piece.
    m_pForce = MakeForce();
    m_pForce->RebuildLodMeshes();
    // The force has two levels, 0 and 1, so these lie just outside the range on either side.
    for (const int nLod : {-1, 2})
    {
        SCOPED_TRACE(nLod);
        EXPECT_EQ(WriteElement(nLod), 0);
        EXPECT_TRUE(m_vRootChildren.empty());
    }
    EXPECT_FALSE(m_pForce->WriteRawGeometry(nullptr));
}

TEST_F(ForceRawExportTest, InBatchModeTheForceBuildsItsPiecesFirst)
{
    // Nothing has built the pieces: no view draws the force.
    ASSERT_TRUE(m_pForce->GetMeshLods().empty());
    // This force meets the other conditions for export, so only the unbuilt pieces keep the output
    // empty.
    EXPECT_TRUE(RawBlock().empty());
    EXPECT_EQ(WriteElement(0), 0);

    m_app.SetBatchMode(true);
    // The writer now builds the pieces itself, and the bytes must equal those from an explicit
    // rebuild.
    EXPECT_EQ(RawBlock(), Golden());
    EXPECT_EQ(WriteElement(1), 1);
    m_app.SetBatchMode(false);
}

} // namespace
