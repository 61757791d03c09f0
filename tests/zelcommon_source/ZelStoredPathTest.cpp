/*
 * Pins down how a stored file path is split into its folder and resolved against a base folder.
 * Both slash styles count as separators on every platform.
 */
#include "ZelStoredPath.h"

#include <QDir>

#include <gtest/gtest.h>

namespace
{

TEST(ZelStoredPath, FolderFromPathKeepsTheLastSeparator)
{
    EXPECT_EQ(FolderFromPath("/work/trees/oak.vpm"), "/work/trees/");
    EXPECT_EQ(FolderFromPath("C:\\trees\\oak.vpm"), "C:\\trees\\");
    EXPECT_EQ(FolderFromPath("oak.vpm"), "");
}

TEST(ZelStoredPath, StoredPathsResolveByTheCompilersRules)
{
    struct Case
    {
        const char* m_pStored;
        const char* m_pBase;
        // Owns its text because the last case computes its expectation from the current directory
        // at run time.
        std::string m_strExpected;
    };
    // A leading "*" is stripped and the rest kept untouched, while other non-empty paths are
    // cleaned: "..\shared" below /work/trees/ becomes /work/shared.
    const Case cases[] = {
        {"*/verbatim/../x\\y.tga", "/work/", "/verbatim/../x\\y.tga"},
        {"textures/bark.tga", "/work/trees/", "/work/trees/textures/bark.tga"},
        {"..\\shared\\.\\leaf.tga", "/work/trees/", "/work/shared/leaf.tga"},
        {"textures//bark.tga", "/work/trees/", "/work/trees/textures/bark.tga"},
        {"/opt/maps/bark.tga", "/work/trees/", "/opt/maps/bark.tga"},
        {"D:\\maps\\bark.tga", "/work/trees/", "D:/maps/bark.tga"},
        {"", "/work/trees/", ""},
        {"bark.tga", "", QDir::cleanPath(QDir::current().absoluteFilePath("bark.tga")).toStdString()},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(ResolveStoredPath(testCase.m_pStored, testCase.m_pBase), testCase.m_strExpected)
            << testCase.m_pStored;
}

} // namespace
