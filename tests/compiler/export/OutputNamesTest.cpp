/*
 * Checks the rules that keep atlas and tree names usable as folder and file names, and the path
 * built from an atlas name. Errors come back as one text with a line for each fault, empty when
 * there is none.
 */
#include "export/OutputNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(OutputNames, NamesThatCouldLeaveTheOutputFolderAreRefused)
{
    // Only the exact names . and .. are refused for their dots; ..x and .hidden pass.
    const struct
    {
        const char* pName;
        bool bSafe;
    } aCases[] = {{"Atlas", true}, {"oak tree 2", true}, {"..x", true}, {".hidden", true}, {"", false},
                  {".", false},   {"..", false},        {"a/b", false}, {"a\\b", false},  {"/", false}};
    for (const auto& testCase : aCases)
        EXPECT_EQ(IsSafeOutputName(testCase.pName), testCase.bSafe) << "[" << testCase.pName << "]";
}

TEST(OutputNames, EachBadNameAndEachTreeNameUsedTwiceInOneAtlasIsNamed)
{
    // Both atlases may hold an oak, because duplicates count within one atlas.
    EXPECT_EQ(OutputNameErrors({"A", "B"}, {{"oak", "elm"}, {"oak"}}), "");
    const std::string strErrors = OutputNameErrors({"..", "B"}, {{"oak"}, {"elm", "x/y", "elm"}});
    EXPECT_EQ(strErrors, "<error>The atlas name [..] cannot name a folder of the output\n"
                         "<error>The tree name [x/y] in the atlas [B] cannot name a file of the output\n"
                         "<error>The atlas [B] holds two trees named [elm]\n");
}

TEST(OutputNames, AnAtlasFolderJoinsTheOutputFolderWithOneSeparator)
{
    // A separator is added only where the output folder does not end in one.
    const struct
    {
        const char* pOutput;
        const char* pFolder;
    } aCases[] = {{"/out", "/out/Atlas/"}, {"/out/", "/out/Atlas/"}, {"/", "/Atlas/"}, {"out", "out/Atlas/"}};
    for (const auto& testCase : aCases)
        EXPECT_EQ(AtlasOutputFolder(testCase.pOutput, "Atlas"), testCase.pFolder) << testCase.pOutput;
}
} // namespace
