/*
 * Checks the light's resource files as they lie in the source tree: one DDS texture and the text
 * meshes. An environment variable leads to the folder, and the file names held by ZelLight are
 * appended to it. The texture goes through the program's own file reader and DDS parser, the
 * meshes are read line by line.
 */
#include "ZelDdsFile.h"
#include "ZelFileBytes.h"
#include "ZelLight.h"
#include "ZelNumberText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A folder whose "/../app_data" is the source tree's app_data: the tests
// folder, parent of <source>/tests/data (which need not exist).
std::string SourceAppDirectory()
{
    const char* pData = std::getenv("VERDAXION_TEST_DATA");
    // An unset variable gives an empty string, which the light map test reports as a failure.
    if (pData == nullptr)
        return std::string();
    const std::string strData = pData;
    // Cuts the last path component: "/src/tests/data" becomes "/src/tests".
    const size_t nSlash = strData.find_last_of('/');
    return nSlash == std::string::npos ? std::string() : strData.substr(0, nSlash);
}

TEST(ZelLightResourceFilesTest, LightMapIsAMipMappedDxt1Texture)
{
    const std::string strAppDirectory = SourceAppDirectory();
    ASSERT_FALSE(strAppDirectory.empty());
    std::vector<unsigned char> bytes;
    std::string strError;
    ASSERT_TRUE(ZelReadFileBytes((strAppDirectory + ZelLight::LIGHT_MAP_FILE).c_str(), bytes, &strError)) << strError;
    ZelDdsFile dds;
    ASSERT_TRUE(dds.Parse(bytes.data(), bytes.size(), &strError)) << strError;
    EXPECT_EQ(dds.GetFormat(), ZelDdsFile::FORMAT_DXT1);
    EXPECT_EQ(dds.GetWidth(), 16u);
    EXPECT_EQ(dds.GetHeight(), 16u);
    // A full chain down to one pixel: 16, 8, 4, 2 and 1 make five levels.
    EXPECT_EQ(dds.GetLevels().size(), 5u);
    const ZelDdsFile::Level& last = dds.GetLevels().back();
    EXPECT_EQ(last.nOffset + last.nSize, bytes.size()); // nothing left over
}

// Text meshes: a triangle count, then three lines of at least eight numbers
// (position, normal, texture coordinates) per triangle, with unit normals.
TEST(ZelLightResourceFilesTest, ModelsAreWellFormedTextMeshes)
{
    const std::string strAppDirectory = SourceAppDirectory();
    for (const char* pFile : ZelLight::MODEL_FILES)
    {
        SCOPED_TRACE(pFile);
        std::ifstream in(strAppDirectory + pFile);
        ASSERT_TRUE(in.good());
        std::string strLine;
        ASSERT_TRUE(std::getline(in, strLine));
        const int nTriangles = ZelParseInt(strLine.c_str());
        EXPECT_GT(nTriangles, 0);
        int nVertices = 0;
        while (std::getline(in, strLine))
        {
            std::istringstream words(strLine);
            std::vector<float> numbers;
            std::string strWord;
            while (words >> strWord)
                numbers.push_back(ZelParseFloat(strWord.c_str()));
            ASSERT_GE(numbers.size(), 8u) << "line " << nVertices + 2;
            // Numbers 3 to 5 are the normal. The squared length needs no root, because a unit
            // vector's square is also 1.
            const float fLength = numbers[3] * numbers[3] + numbers[4] * numbers[4] + numbers[5] * numbers[5];
            EXPECT_NEAR(fLength, 1.0f, 1.0e-3f) << "line " << nVertices + 2;
            ++nVertices;
        }
        EXPECT_EQ(nVertices, 3 * nTriangles);
    }
}
} // namespace
