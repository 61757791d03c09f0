// The templates folder listed as the "Add geometry" menus show it.

#include "generation_editor/TemplateFolderListing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Each test works in a temporary folder that carries its own name, so the tests do not see each
// other's files.
class TemplateFolderListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() /
                 ("template_listing_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an interrupted earlier run may have left under the same name, as stray
        // files would show up in the listing.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "_Hand Drawn");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The temporary stream closes at the end of the statement, so the file exists once this
    // returns. The parent folder must already be there, or no file is created.
    void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

    // "title" for entries, "title/" then the children indented for folders.
    static void Flatten(const std::vector<TemplateFolderEntry>& entries, const std::string& strIndent,
                        std::set<std::string>& out)
    {
        for (const TemplateFolderEntry& entry : entries)
        {
            // Every line carries the titles of all folders above it, as in "Hand Drawn/Branch".
            // Collecting them in a set keeps the comparison independent of the listing's order.
            out.insert(strIndent + entry.m_strTitle + (entry.m_bFolder ? "/" : ""));
            Flatten(entry.m_vChildren, strIndent + entry.m_strTitle + "/", out);
        }
    }

    fs::path m_root;
};

// Only names that end in the template extension count. "vtp" has no dot before it and
// "Old.vtp.bak" ends in something else, so both are left out along with the text files.
TEST_F(TemplateFolderListingTest, TitlesLoseUnderscoresAndTheExtensionInAnyCase)
{
    for (const char* pName : {"Branch.vtp", "__SubD Trunk.vtp", "_SubD Branch.vtp", "Leaf.VTP", "notes.txt", "README",
                              "vtp", "Old.vtp.bak"})
        Touch(m_root / "_Hand Drawn" / pName);
    Touch(m_root / "Top.vtp");
    std::vector<TemplateFolderEntry> entries;
    ASSERT_TRUE(ListTemplateFolder(m_root.string(), entries));
    std::set<std::string> listed;
    Flatten(entries, "", listed);
    const std::set<std::string> expected{"Hand Drawn/", "Hand Drawn/Branch", "Hand Drawn/SubD Trunk",
                                         "Hand Drawn/SubD Branch", "Hand Drawn/Leaf", "Top"};
    EXPECT_EQ(listed, expected);
    for (const TemplateFolderEntry& entry : entries)
    {
        EXPECT_TRUE(fs::path(entry.m_strPath).is_absolute());
        // The path has to keep the name on disk, underscore included; one built from the title
        // "Hand Drawn" would not exist.
        EXPECT_TRUE(fs::exists(entry.m_strPath));
    }
}

TEST_F(TemplateFolderListingTest, NameRulesOnTheirOwn)
{
    struct Case
    {
        const char* pName;
        bool bTemplate;
        const char* pTitle;
    };
    const Case cases[] = {
        {"Branch.vtp", true, "Branch"},       {"__SubD Trunk.vtp", true, "SubD Trunk"},
        {"Leaf.VTP", true, "Leaf"},           {"Mixed.vTp", true, "Mixed"},
        {"Bark_Big.vtp", true, "BarkBig"},    {"vtp", false, ""},
        {"Branch.vtpx", false, ""},           {"Branch.txt", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(IsTemplateFileName(c.pName), c.bTemplate);
        // Titles are compared for template names only; the empty titles in the table are
        // placeholders.
        if (c.bTemplate)
        {
            EXPECT_EQ(TemplateFileTitle(c.pName), c.pTitle);
        }
    }
    // Folders lose just their leading underscores, while files lose inner ones too, as
    // "Bark_Big.vtp" gives "BarkBig".
    EXPECT_EQ(TemplateFolderTitle("__Hand_Drawn"), "Hand_Drawn");
}

TEST_F(TemplateFolderListingTest, AMissingFolderListsNothing)
{
    std::vector<TemplateFolderEntry> entries;
    EXPECT_FALSE(ListTemplateFolder((m_root / "missing").string(), entries));
    EXPECT_TRUE(entries.empty());
    // A file is no folder either.
    Touch(m_root / "Top.vtp");
    // The path exists this time, so a mere check for existence would not be enough to refuse it.
    EXPECT_FALSE(ListTemplateFolder((m_root / "Top.vtp").string(), entries));
    EXPECT_TRUE(entries.empty());
}
} // namespace
