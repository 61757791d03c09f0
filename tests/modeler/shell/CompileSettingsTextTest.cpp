/*
 * Compares the compiler settings text with literal XML, and with what a shell script writes for
 * the same arguments. Head supplies the fixed beginning, so the first test can check a whole
 * document; the tests after it search for single fragments or check the name helpers. The last
 * test quotes its arguments with ShellWord, runs the script through RunScriptWriter and wants the
 * same bytes from both writers, so a change to one has to be made in the other.
 */
#include "shell/CompileSettingsText.h"

#include "TestDataFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace
{
// The text every settings file shares up to the atlas, with the output folder.
std::string Head(const std::string& strOutput)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><VerdaxionCompiler VersionMajor=\"6\" VersionMinor=\"3\">"
           "<General><Property Name=\"General:Output directory\" Value=\"*" +
           strOutput +
           "\"/></General><Textures><Property Name=\"Default:File type\" Value=\"9\"/></Textures><Compile>"
           "<Property Name=\"Platforms:DirectX 9\" Value=\"false\"/>"
           "<Property Name=\"Effects:Flip texcoords\" Value=\"true\"/>"
           "<Property Name=\"Effects:Enable wind\" Value=\"true\"/>"
           "<Property Name=\"Shader Types:3D\" Value=\"false\"/>"
           "<Property Name=\"Shader Types:Billboard\" Value=\"false\"/>"
           "<Property Name=\"Shader Compilation:Material merging\" Value=\"6\"/></Compile>";
}

// The text as one double-quoted word inside the single-quoted command.
std::string ShellWord(const std::string& strText)
{
    // An apostrophe would end the single-quoted command, so it is written as close, a literal
    // quote, open again. Double quotes, backslashes, dollar signs and backticks are passed on as
    // they are, and bash still acts on them inside double quotes, so keep them out of the text.
    std::string strWord = "\"";
    for (const char c : strText)
        strWord += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return strWord + "\"";
}

// What the shell writer prints for the arguments.
std::string RunScriptWriter(const std::string& strArguments)
{
    const std::string strScript = TestDataPath("../../scripts/compile-settings.sh");
    // popen returns the standard output alone, so a script that fails shows up as short or empty
    // text that does not match.
    const std::string strCommand = "bash -c '. \"" + strScript + "\" && write_compile_settings " + strArguments + "'";
    std::string strOut;
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (pPipe == nullptr)
        return strOut;
    std::array<char, 4096> buffer{};
    size_t nRead = 0;
    // fread adds no terminator, so the count it returns sets the length; 0 ends the loop.
    while ((nRead = std::fread(buffer.data(), 1, buffer.size(), pPipe)) > 0)
        strOut.append(buffer.data(), nRead);
    pclose(pPipe);
    return strOut;
}

TEST(CompileSettingsTextTest, AModelWithoutLevelsOfDetailGetsNoBillboards)
{
    // The horizontal flag is set but has no effect without billboards: the number is 0 and no
    // horizontal rows follow. Backslashes in the model path become slashes, and "{1}" passes
    // through unchanged.
    const std::string strText = CompileSettingsText::Write("/tmp/{1}/", "oak_Atlas", 4, {{"C:\\trees\\oak.vpm", false, true}});
    EXPECT_EQ(strText, Head("/tmp/{1}/") +
                           "<Atlases Count=\"1\"><Atlas Name=\"oak_Atlas\">"
                           "<Property Name=\"Layout:Billboards:Atlas size\" Value=\"4\"/><Trees Count=\"1\">"
                           "<Tree Name=\"oak\"><Property Name=\"Tree:Filename\" Value=\"*C:/trees/oak.vpm\"/>"
                           "<Property Name=\"Billboards:Number\" Value=\"0\"/></Tree>"
                           "</Trees></Atlas></Atlases></VerdaxionCompiler>");
}

TEST(CompileSettingsTextTest, TheHorizontalRowsFollowOnlyMadeBillboards)
{
    const std::string strRows = "<Property Name=\"Billboards:Horizontal:Include\" Value=\"true\"/>"
                                "<Property Name=\"Billboards:Horizontal:Height\" Value=\"0.5\"/>";
    const struct
    {
        bool bBillboards;
        bool bHorizontal;
        const char* pNumber;
        bool bRows;
    } cases[] = {{true, true, "8", true}, {true, false, "8", false}, {false, true, "0", false}};
    for (const auto& c : cases)
    {
        const std::string strText = CompileSettingsText::Write("/o/", "a_Atlas", 2, {{"/m/a.vpm", c.bBillboards, c.bHorizontal}});
        EXPECT_NE(strText.find(std::string("\"Billboards:Number\" Value=\"") + c.pNumber + "\"/>"), std::string::npos);
        EXPECT_EQ(strText.find(strRows) != std::string::npos, c.bRows) << c.bBillboards << c.bHorizontal;
        // The atlas size is written even for a tree with no billboards.
        EXPECT_NE(strText.find("\"Layout:Billboards:Atlas size\" Value=\"2\""), std::string::npos);
    }
}

TEST(CompileSettingsTextTest, NamesComeFromTheFileNameAndValuesAreEscaped)
{
    // The atlas name stops at the first dot of the file name, the tree name at the last one; the
    // dot in the folder "/a.b/" counts for neither.
    EXPECT_EQ(CompileSettingsText::AtlasName("/a.b/oak.tall.vpm"), "oak_Atlas");
    EXPECT_EQ(CompileSettingsText::TreeName("/a.b/oak.tall.vpm"), "oak.tall");
    EXPECT_EQ(CompileSettingsText::TreeName("C:\\x\\elm.vpm"), "elm");
    const std::string strText = CompileSettingsText::Write("/o/", "a&b_Atlas", 4, {{"/m/<a>'\"&.vpm", true, false}});
    EXPECT_NE(strText.find("Name=\"a&amp;b_Atlas\""), std::string::npos);
    EXPECT_NE(strText.find("<Tree Name=\"&lt;a&gt;&apos;&quot;&amp;\">"), std::string::npos);
    EXPECT_NE(strText.find("Value=\"*/m/&lt;a&gt;&apos;&quot;&amp;.vpm\""), std::string::npos);
}

TEST(CompileSettingsTextTest, TheMainJobsScriptWritesTheSameBytes)
{
    // The job's choices: eight billboard views, no horizontal one, the
    // default atlas size; plain and special characters alike.
    for (const std::string strModel : {"/trees/oak.vpm", "/trees/a&b <c>'s.vpm"})
    {
        const std::string strExpected =
            CompileSettingsText::Write("/out/x/", CompileSettingsText::AtlasName(strModel), 4, {{strModel, true, false}});
        EXPECT_EQ(RunScriptWriter("/out/x/ " + ShellWord(CompileSettingsText::AtlasName(strModel)) + " " +
                                  ShellWord(strModel)),
                  strExpected)
            << strModel;
    }
}
} // namespace
