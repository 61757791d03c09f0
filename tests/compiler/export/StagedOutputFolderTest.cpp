/*
 * Commits a staged output folder over an atlas folder that already holds files and checks what is
 * left. New files go into the folder that GetFolder names, between Begin and Commit; old files
 * under the names given to SetReplacedNames vanish at the commit unless they were written anew.
 * Each case works in a fresh temporary folder, so none sees the files of another.
 */
#include "export/OutputNames.h"
#include "export/StagedOutputFolder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string Read(const std::string& strPath)
{
    // A file that cannot be opened reads as an empty text, so a lost file fails the comparison
    // with its old content.
    std::ifstream file(strPath);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// An atlas folder of an earlier run with separate billboard pages; the new
// run writes only the merged page. The old folder holding a folder of its
// own takes the commit by renames, else the folders are exchanged.
TEST(StagedOutputFolder, PagesOfAnEarlierLayoutGoAtTheCommitAndOtherOldFilesStay)
{
    const struct
    {
        bool bSubFolder;
        bool bReplacePages;
    } aCases[] = {{false, true}, {true, true}, {false, false}};
    for (const auto& testCase : aCases)
    {
        SCOPED_TRACE(std::string(testCase.bSubFolder ? "renames" : "exchange") +
                     (testCase.bReplacePages ? ", pages replaced" : ", nothing replaced"));
        QTemporaryDir output;
        ASSERT_TRUE(output.isValid());
        const std::string strAtlas = output.path().toStdString() + "/A/";
        fs::create_directories(strAtlas);
        // A.txt shares the atlas name but is no page, so it has to survive like notes.txt.
        for (const char* pOld : {"A.tga", "A_Billboards.tga", "A_Billboards_Normal.tga", "notes.txt", "A.txt"})
            std::ofstream(strAtlas + pOld) << "old";
        if (testCase.bSubFolder)
            fs::create_directories(strAtlas + "sub");

        StagedOutputFolder folder(strAtlas);
        std::string strError;
        ASSERT_TRUE(folder.Begin(strError)) << strError;
        if (testCase.bReplacePages)
            folder.SetReplacedNames(AtlasPageFileNames("A", {"", "_Normal"}));
        // The temporary stream closes at the end of this statement, so the page is complete before
        // the commit.
        std::ofstream(folder.GetFolder() + "A.tga") << "new";
        ASSERT_TRUE(folder.Commit(strError)) << strError;

        EXPECT_EQ(Read(strAtlas + "A.tga"), "new");
        EXPECT_EQ(fs::exists(strAtlas + "A_Billboards.tga"), !testCase.bReplacePages);
        EXPECT_EQ(fs::exists(strAtlas + "A_Billboards_Normal.tga"), !testCase.bReplacePages);
        EXPECT_EQ(Read(strAtlas + "notes.txt"), "old");
        EXPECT_EQ(Read(strAtlas + "A.txt"), "old");
        EXPECT_EQ(fs::is_directory(strAtlas + "sub"), testCase.bSubFolder);
    }
}
} // namespace
