// The scene-object models shipped under app_data (made by
// scripts/make-scene-models.py): every force, indicator and fan model reads
// as a text mesh with triangles of unit normals, and the fan texture parses.

#include "assets/SMeshAsset.h"
#include "assets/TextMeshFile.h"
#include "ZelDdsFile.h"

#include "TestDataFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// <source>/app_data, beside tests/data.
std::string AppDataPath(const std::string& strRelative)
{
    // The data path ends in a slash, so the search starts at size() - 2 to step over it. With
    // "/src/tests/data/" the first cut gives "/src/tests", and the cut in the return line gives
    // "/src", to which "/app_data/" is added.
    const std::string strData = TestDataPath("");
    const std::string strTests = strData.substr(0, strData.find_last_of('/', strData.size() - 2));
    return strTests.substr(0, strTests.find_last_of('/')) + "/app_data/" + strRelative;
}
} // namespace

TEST(SceneObjectModels, EveryShippedModelReadsWithTrianglesInsideItsBounds)
{
    struct Model
    {
        // Borrowed, not copied: it points at a literal or into a string of vNames, so those
        // strings must outlive the loop over the models.
        const char* pFile;
        float fMaxExtent; // the drawing's indicator bounds are -18..18
    };
    std::vector<Model> vModels = {{"Scene Objects/Fan.vqm", 1.0f}, {"Scene Objects/FanBlades.vqm", 1.0f},
                                  {"Force Models/ReturnForce.vqm", 18.0f},
                                  {"Force Models/SeasonLightForce.vqm", 18.0f}};
    // Filled completely before any c_str() is taken, because a push_back that reallocates could
    // leave earlier pointers dangling. Six kinds with two names each give 12 entries, 16 models
    // with the four above.
    std::vector<std::string> vNames;
    for (const char* pKind : {"Direction", "Magnet", "Gnarl", "Twist", "Curl", "Planar"})
    {
        vNames.push_back(std::string("Force Models/") + pKind + "Force.vqm");
        vNames.push_back(std::string("Force Models/") + pKind + "ForceIndicator.vqm");
    }
    for (const std::string& strName : vNames)
        vModels.push_back({strName.c_str(), 18.0f});
    ASSERT_FALSE(TestDataPath("").empty());

    for (const Model& model : vModels)
    {
        SCOPED_TRACE(model.pFile);
        SMeshAsset mesh;
        ASSERT_TRUE(LoadTextMeshFile(AppDataPath(model.pFile).c_str(), mesh));
        const SMeshLod& lod = mesh.Lods[0];
        // Twelve indices are four triangles.
        EXPECT_GE(lod.Indices.size(), 12u);
        EXPECT_EQ(lod.Indices.size() % 3, 0u);
        for (const SMeshVertex& vertex : lod.Vertices)
        {
            const float fLength = std::sqrt(vertex.Normal.x * vertex.Normal.x + vertex.Normal.y * vertex.Normal.y +
                                            vertex.Normal.z * vertex.Normal.z);
            // A zero normal fails here too. The assertion ends the whole test at the first bad
            // vertex, and the trace names the model.
            ASSERT_NEAR(fLength, 1.0f, 1.0e-3f);
            ASSERT_LE(std::fabs(vertex.Position.x), model.fMaxExtent);
            ASSERT_LE(std::fabs(vertex.Position.y), model.fMaxExtent);
            ASSERT_LE(std::fabs(vertex.Position.z), model.fMaxExtent);
        }
    }
}

TEST(SceneObjectModels, FanTextureIsAValidDds)
{
    std::ifstream file(AppDataPath("Scene Objects/FanMap.dds"), std::ios::binary);
    ASSERT_TRUE(file.good());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> vBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ZelDdsFile dds;
    std::string strError;
    ASSERT_TRUE(dds.Parse(vBytes.data(), vBytes.size(), &strError)) << strError;
    EXPECT_EQ(dds.GetWidth(), 16u);
    EXPECT_EQ(dds.GetHeight(), 16u);
}
