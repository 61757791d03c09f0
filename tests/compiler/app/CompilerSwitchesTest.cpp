/*
 * Checks how ParseCompilerSwitches turns command-line words into a request, an exporter name, a
 * settings path and flags. Parse puts a table row's words behind a program name and hands the
 * array to the parser, and the test compares the resulting fields with the row. A second test
 * mixes both flags with a compile request.
 */
#include "app/CompilerSwitches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

SCompilerSwitches Parse(const std::vector<const char*>& vWords)
{
    // Index 0 holds the program name, as in the argv of main. The row without words expects an
    // empty settings path, so this word must not be taken for one.
    std::vector<const char*> vArgv{"Verdaxion Compiler Orvane.exe"};
    vArgv.insert(vArgv.end(), vWords.begin(), vWords.end());
    // No null pointer ends this array, so the parser must stop at the count.
    return ParseCompilerSwitches(static_cast<int>(vArgv.size()), vArgv.data());
}

TEST(CompilerSwitches, TheLastRequestDecidesAndExportTakesTheNextWord)
{
    const struct
    {
        std::vector<const char*> vWords;
        bool bCompile;
        bool bExport;
        // The name outlives its request: "-export x -compile" ends as a compile with "x" still
        // set.
        const char* pExporter;
        const char* pSettings;
    } aCases[] = {
        {{}, false, false, "", ""},
        {{"-compile", "a.vqs"}, true, false, "", "a.vqs"},
        {{"-compile", "-export", "x"}, false, true, "x", ""},
        {{"-export", "x", "-compile"}, true, false, "x", ""},
        // The word after "-export" is the name, even when it looks like a switch.
        {{"-export", "-compile"}, false, true, "-compile", ""},
        {{"-export"}, false, true, "", ""},
        {{"-exportraw", "-export"}, false, true, "raw", ""}, // a last "-export" keeps the name
        {{"-export", "x", "-exportraw"}, false, true, "raw", ""},
        {{"-exportraw", "-compile"}, true, false, "raw", ""},
        {{"a.vqs", "-compile", "b.vqs"}, true, false, "", "b.vqs"},
        // Switches match whole and in their case; other dashed words are ignored.
        {{"-Compile", "-compile2", "-", "a.vqs"}, false, false, "", "a.vqs"},
        {{"", "a.vqs", ""}, false, false, "", "a.vqs"},
    };
    for (const auto& testCase : aCases)
    {
        // The quotes keep empty words visible in a failure message.
        std::string strLine;
        for (const char* pWord : testCase.vWords)
            strLine += std::string(" '") + pWord + "'";
        const SCompilerSwitches switches = Parse(testCase.vWords);
        EXPECT_EQ(switches.m_bCompile, testCase.bCompile) << strLine;
        EXPECT_EQ(switches.m_bExport, testCase.bExport) << strLine;
        EXPECT_EQ(switches.IsBatch(), testCase.bCompile || testCase.bExport) << strLine;
        EXPECT_EQ(switches.m_strExporterName, testCase.pExporter) << strLine;
        EXPECT_EQ(switches.m_strSettingsPath, testCase.pSettings) << strLine;
        EXPECT_FALSE(switches.m_bForceSoftware) << strLine;
        EXPECT_FALSE(switches.m_bSkipTextures) << strLine;
    }
}

TEST(CompilerSwitches, FlagsStandBesideTheRequests)
{
    const SCompilerSwitches switches = Parse({"-skiptextures", "-compile", "-forcesoftware", "t.vqs"});
    EXPECT_TRUE(switches.m_bCompile);
    EXPECT_TRUE(switches.m_bSkipTextures);
    EXPECT_TRUE(switches.m_bForceSoftware);
    EXPECT_EQ(switches.m_strSettingsPath, "t.vqs");
}

} // namespace
