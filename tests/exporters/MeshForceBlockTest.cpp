/*
 * Feeds every prefix of a stored hex block, from zero bytes up to its full length, through a
 * freshly written level file into SRawTree::LoadRawLodGeometry. The empty and the full length must
 * load, and the lengths between them must fail. The full load is compared field by field with the
 * known geometry, while the failures are counted and matched at the end against the console
 * output, which is captured around the whole loop.
 */
#include "RawTreeLoadTest.h"

#include "TestDataFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using VerdaxionExporter::SGeometry;

// The block the Modeler writes for an included mesh force, frozen by the
// Modeler's test of its raw export: the force "Big Rock" (written
// "Big_Rock") with material number 2 over one triangle (0, 0, 5), (1, 0, 5),
// (0, 0, 6) in model space, normals (0, -1, 0), shading factor 0.75.
const char* const kBlockFile = "raw_geometry/mesh_force_block.hex";

using MeshForceBlockTest = RawTreeLoadTest;

TEST_F(MeshForceBlockTest, ReadsBackWholeAndEveryCutFailsCleanly)
{
    std::vector<unsigned char> vBlock;
    ASSERT_TRUE(ReadHexTestData(kBlockFile, vBlock)) << kBlockFile;
    ASSERT_FALSE(vBlock.empty());
    const std::string strPath = m_folder.Path("oak_LOD0.bin");

    size_t nDamaged = 0;
    testing::internal::CaptureStdout();
    for (size_t nLength = 0; nLength <= vBlock.size(); ++nLength)
    {
        SCOPED_TRACE(nLength);
        ASSERT_TRUE(m_folder.WriteLod("oak", 0, CRawLodFileBuilder().Bytes(vBlock.data(), nLength)));
        SRawTree tree;
        // The block stores material ID 2. IDs 0, 1 and 2 sit at the index of the same number here,
        // so a correct lookup gives index 2 and cannot be mistaken for a fallback to 0.
        tree.m_vMaterials.resize(3);
        for (size_t i = 0; i < tree.m_vMaterials.size(); ++i)
            tree.m_vMaterials[i].m_nID = static_cast<int32_t>(i);
        tree.m_aLods.resize(1);
        // A file of no bytes holds no blocks, which is valid: it loads and leaves the level
        // without meshes.
        const bool bWhole = nLength == 0 || nLength == vBlock.size();
        ASSERT_EQ(tree.LoadRawLodGeometry(strPath, 0), bWhole);
        if (!bWhole)
        {
            ++nDamaged;
            continue;
        }
        const SRawLod& lod = tree.m_aLods[0];
        if (nLength == 0)
        {
            EXPECT_TRUE(lod.m_vMeshes.empty());
            continue;
        }
        ASSERT_EQ(lod.m_vMeshes.size(), 1u);
        const SGeometry& mesh = lod.m_vMeshes[0];
        EXPECT_EQ(mesh.m_nKind, RAW_GEOMETRY_MESH);
        EXPECT_EQ(mesh.m_uiMaterialIndex, 2u);
        EXPECT_EQ(mesh.m_strGenerator, "Big_Rock");
        EXPECT_EQ(mesh.m_strNode, "Big_Rock");
        EXPECT_EQ(mesh.m_strParentNode, "");
        EXPECT_EQ(mesh.m_vIndices, (std::vector<uint32_t>{0, 1, 2}));
        EXPECT_TRUE(mesh.m_vQuadIndices.empty());
        ASSERT_EQ(mesh.m_vVertices.size(), 3u);
        const float afZ[3] = {5.0f, 5.0f, 6.0f};
        for (size_t i = 0; i < 3; ++i)
        {
            const SRawVertex& v = mesh.m_vVertices[i];
            // Vertex 1 is the one at x = 1 and vertex 2 the one at z = 6, so swapped vertices or
            // axes would show.
            EXPECT_EQ(v.m_afOffset[0], i == 1 ? 1.0f : 0.0f);
            EXPECT_EQ(v.m_afOffset[2], afZ[i]);
            EXPECT_NEAR(v.m_afNormal[1], -1.0f, 1e-6f);
            EXPECT_EQ(v.m_fAmbientOcclusion, 0.75f);
            EXPECT_EQ(v.m_nBoneID, -1);
        }
    }
    const std::string strConsole = testing::internal::GetCapturedStdout();

    // One line per cut, each naming the file.
    size_t nLines = 0;
    for (size_t nAt = strConsole.find("<error> LOD geometry file [" + strPath + "] is damaged at byte ");
         nAt != std::string::npos; nAt = strConsole.find("<error> LOD geometry file [", nAt + 1))
        ++nLines;
    EXPECT_EQ(nLines, nDamaged);
    // Counting newlines too shows that nothing else was printed, neither by the failed loads nor
    // by the two that succeed.
    EXPECT_EQ(static_cast<size_t>(std::count(strConsole.begin(), strConsole.end(), '\n')), nDamaged);
}
} // namespace
