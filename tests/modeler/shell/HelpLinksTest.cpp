/*
 * Checks how search text, page names and anchors are turned into help addresses, and that the
 * listed addresses begin with the one site constant. Nothing is opened; the strings are compared
 * as text.
 */
#include "shell/HelpLinks.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(HelpLinks, SearchTextKeepsBlanksAsPlusAndEncodesWhatWouldCutTheAddress)
{
    // A blank becomes "+", so a real plus has to be encoded as %2B to stay distinct. Encoding
    // works byte by byte: the two UTF-8 bytes C3 A4 of one letter give two groups.
    const struct
    {
        const char* pText;
        const char* pEncoded;
    } cases[] = {
        {"leaf mesh", "leaf+mesh"},
        {"a&b#c", "a%26b%23c"},
        {"50% off?", "50%25+off%3F"},
        {"x+y=z", "x%2By%3Dz"},
        {"Ast-2.x_y~", "Ast-2.x_y~"},
        {"\xC3\xA4", "%C3%A4"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHelpLinks::EncodeSearchText(c.pText), c.pEncoded) << c.pText;
    const std::string strSearch = CHelpLinks::Search("leaf mesh");
    EXPECT_EQ(strSearch, CHelpLinks::Documentation() + "/doku.php?do=search&id=leaf+mesh");
}

TEST(HelpLinks, PagesAndAnchorsAreLowerCaseWithUnderscores)
{
    EXPECT_EQ(CHelpLinks::GeneratorPage("Tree"), "tree_generator");
    EXPECT_EQ(CHelpLinks::GeneratorPage("Spine"), "spine_generator");
    EXPECT_EQ(CHelpLinks::GeneratorPage("Leaf Mesh"), "leaf_mesh_generator");
    // The name already says so.
    EXPECT_EQ(CHelpLinks::GeneratorPage("Zone Generator"), "zone_generator");
    EXPECT_EQ(CHelpLinks::PropertyGroup("tree_generator", "Level of Detail"),
              CHelpLinks::Documentation() + "/doku.php?id=tree_generator#level_of_detail");
    EXPECT_EQ(CHelpLinks::Help(), CHelpLinks::Documentation() + "/doku.php?id=modeler");
}

TEST(HelpLinks, EveryAddressLivesUnderTheOneSite)
{
    const std::string strSite = CHelpLinks::kSite;
    EXPECT_EQ(strSite.find("example."), std::string("https://www.").size());
    // rfind with position 0 can match at the start alone, so this is a prefix test.
    for (const std::string& strAddress :
         {CHelpLinks::Help(), CHelpLinks::WebSite(), CHelpLinks::ModelingForum(), CHelpLinks::EngineQuestions(),
          CHelpLinks::ModelStore(), CHelpLinks::VideoTutorials(), CHelpLinks::VideoChannel(), CHelpLinks::Twitter(),
          CHelpLinks::Facebook()})
        EXPECT_EQ(strAddress.rfind(strSite, 0), 0u) << strAddress;
    EXPECT_EQ(CHelpLinks::ModelingForum(), strSite + "/forum/");
    EXPECT_NE(CHelpLinks::VideoTutorials().find("/playlist?list="), std::string::npos);
}
} // namespace
