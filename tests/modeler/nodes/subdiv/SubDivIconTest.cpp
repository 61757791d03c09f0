// The subdivision generator's icon: the path bound and the image behind it.

#include "RecordingSysApp.h"
#include "TestDataFiles.h"

#include "../RecordingIconBinder.h"
#include "node/GeneratorIconBinder.h"
#include "nodes/subdiv/SubDivNode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
TEST(SubDivGeneratorIcon, EveryGeneratorBindsTheSubdivisionIcon)
{
    RecordingSysApp app;
    RecordingIconBinder binder;
    // The binder is a local object installed through a static call, so it has to be uninstalled
    // before the test returns.
    GeneratorIconBinder::Install(&binder);
    CSubDivNode node;
    const CNode::GeneratorProperties properties(CSubDivNode::kTemplateSize, nullptr);
    node.GetDrawing().BindIconTexture(properties, nullptr);
    // A second call must bind the path again, hence two equal entries in the expected list.
    node.GetDrawing().BindIconTexture(properties, nullptr);
    GeneratorIconBinder::Install(nullptr);
    EXPECT_EQ((std::vector<std::string>{"/../app_data/generator_subdiv.tga", "/../app_data/generator_subdiv.tga"}),
              binder.m_vPaths);
}

TEST(SubDivGeneratorIcon, TheIconIsATgaImageInTheApplicationData)
{
    // Adding 3 skips the leading "/.." of the icon path, so the file looked up is
    // ../../app_data/generator_subdiv.tga relative to the test data.
    const std::string strFile = TestDataPath(std::string("../..") + (CSubDivNode::s_pIconPath + 3));
    FILE* pFile = std::fopen(strFile.c_str(), "rb");
    ASSERT_NE(nullptr, pFile) << strFile;
    unsigned char abHeader[18] = {};
    const size_t nRead = std::fread(abHeader, 1, sizeof(abHeader), pFile);
    std::fclose(pFile);
    ASSERT_EQ(sizeof(abHeader), nRead);
    EXPECT_EQ(2, abHeader[2]) << "uncompressed true colour";
    // The TGA header stores the width in two bytes, low byte first.
    EXPECT_EQ(32, abHeader[12] | (abHeader[13] << 8));
    EXPECT_EQ(32, abHeader[16]) << "with alpha";
}
} // namespace
