/*
 * Runs the raw LOD export on small models in a temporary folder and compares the written file byte
 * for byte. The expected bytes are not kept as reference data: they are assembled from the root
 * node's pass followed by what each mesh force writes on its own, in list order. The other tests
 * cover a model with nothing to write, a folder that does not exist, and how the output path is
 * derived from the raw file's path.
 */
#include "shell/RawLodExport.h"

#include "../forces/ForceTestFixture.h"
#include "../forces/TriangleMeshForce.h"

#include "nodes/start/StartNode.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Binary mode keeps line ends untranslated. A file that cannot be opened also gives an empty
// vector, so a test for an empty file has to check separately that it exists.
std::vector<unsigned char> FileBytes(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class RawLodExportTest : public ForceTest
{
protected:
    RawLodExportTest() { m_app.SetBatchMode(true); }

    // What the force appends on its own to an empty file.
    static std::vector<unsigned char> BlockOf(CForceObject* pForce)
    {
        std::FILE* pFile = std::tmpfile();
        // An ASSERT returns without a value and would not compile in this function, so the null
        // case is left by hand below.
        EXPECT_NE(pFile, nullptr);
        if (pFile == nullptr)
            return {};
        pForce->WriteRawGeometry(pFile);
        std::fflush(pFile);
        // A stream needs a flush or a reposition between writing and reading. Without going back
        // to the start, the first fgetc would already meet the end of the file.
        std::rewind(pFile);
        std::vector<unsigned char> v;
        // c has to be an int: as a char, the byte 255 could be mistaken for EOF and cut the block
        // short.
        for (int c = std::fgetc(pFile); c != EOF; c = std::fgetc(pFile))
            v.push_back(static_cast<unsigned char>(c));
        std::fclose(pFile);
        return v;
    }

    // A material of the library, which every force's material list offers.
    int NewMaterial(const char* pName)
    {
        CAssets& assets = m_model.GetAssets();
        // AddMaterial's result is used as a position in the list, while the forces are given the
        // material's ID; the two must not be mixed up.
        return assets.GetMaterialAt(assets.AddMaterial(pName, -1))->ID;
    }

    std::string RawFile() const { return (m_folder.path() + "/x.raw").toStdString(); }
    std::string LodFile() const { return (m_folder.path() + "/x_LOD0.bin").toStdString(); }

    QTemporaryDir m_folder;
};

TEST_F(RawLodExportTest, TheFileHoldsTheRootPassThenEveryMeshForceBlockInListOrder)
{
    ASSERT_TRUE(m_folder.isValid());
    ASSERT_NE(m_model.GetRootNode(), nullptr);
    CForceObject* pFirst = AddTriangleMeshForce(m_model, "First Rock", NewMaterial("Bark"));
    // It stands between the two mesh forces, so the export has to pass over it and still reach the
    // second one.
    NewForce("Wind Push"); // a direction force writes nothing
    CForceObject* pSecond = AddTriangleMeshForce(m_model, "Second Rock", NewMaterial("Stone"));

    ASSERT_TRUE(ExportRawLodFile(m_model, RawFile()));

    std::string strText;
    std::vector<uint8_t> vRootPass;
    m_model.GetRootNode()->ExportRawGeometry(-1, strText, vRootPass);
    EXPECT_TRUE(vRootPass.empty()) << "no landed node kind writes raw geometry";
    // The root bytes go in first although they are expected to be empty, which keeps the expected
    // order of the file in one place.
    std::vector<unsigned char> vExpected(vRootPass.begin(), vRootPass.end());
    for (CForceObject* pForce : {pFirst, pSecond})
    {
        const std::vector<unsigned char> vBlock = BlockOf(pForce);
        // With an empty block the comparison below could pass without showing that this force was
        // exported.
        EXPECT_FALSE(vBlock.empty()) << pForce->GetName();
        vExpected.insert(vExpected.end(), vBlock.begin(), vBlock.end());
    }
    EXPECT_EQ(FileBytes(LodFile()), vExpected);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{"x_LOD0.bin"}) << "no raw file, no XML";
}

TEST_F(RawLodExportTest, AModelWithoutMeshForcesGivesAnEmptyFile)
{
    ASSERT_TRUE(m_folder.isValid());
    NewForce("Wind Push");
    ASSERT_TRUE(ExportRawLodFile(m_model, RawFile()));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(LodFile())));
    EXPECT_TRUE(FileBytes(LodFile()).empty());
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u);
}

TEST_F(RawLodExportTest, AFolderThatCannotBeWrittenGivesAMessageAndNoFile)
{
    ASSERT_TRUE(m_folder.isValid());
    AddTriangleMeshForce(m_model, "Rock", NewMaterial("Stone"));
    const std::string strRawFile = (m_folder.path() + "/missing/x.raw").toStdString();
    EXPECT_FALSE(ExportRawLodFile(m_model, strRawFile));
    // The message names the derived _LOD0.bin path, not the raw path that was passed in.
    EXPECT_EQ(m_app.CountConsole("<error>The raw geometry file [" + RawLodFilePath(strRawFile)), 1u);
    // AllEntries lists folders as well as files, so this also shows that "missing" was not
    // created.
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(RawLodFilePath, TheFileLiesBesideTheRawFileUnderItsCompleteBaseName)
{
    EXPECT_EQ(RawLodFilePath("/tmp/out/x.raw"), "/tmp/out/x_LOD0.bin");
    // Only the last suffix is cut, so "oak.v2" stays whole.
    EXPECT_EQ(RawLodFilePath("/tmp/out/oak.v2.raw"), "/tmp/out/oak.v2_LOD0.bin");
    // A relative path comes back absolute, resolved against the process's current directory.
    EXPECT_EQ(RawLodFilePath("rel/x.raw"), (QDir::currentPath() + "/rel/x_LOD0.bin").toStdString());
}

} // namespace
