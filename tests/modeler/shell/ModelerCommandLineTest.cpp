/*
 * Runs argument lists through the command line parser and compares the resulting struct. Arguments
 * are taken from left to right: a later model path replaces an earlier one, and options with a
 * value consume the argument after them. Help and a missing value end in an exit request with code
 * 255 and a message, which the second test compares word for word.
 */
#include "shell/ModelerCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

SModelerCommandLine Parse(std::vector<const char*> vArguments)
{
    // Argument 0 is the program name, so an empty list still gives a count of 1. The vector is a
    // copy, which leaves the caller's table untouched. No null pointer follows the last argument,
    // so the parser has to go by the count.
    vArguments.insert(vArguments.begin(), "modeler");
    return ParseModelerCommandLine(static_cast<int>(vArguments.size()), vArguments.data());
}

TEST(ModelerCommandLine, OptionsAndPathsAreReadLeftToRight)
{
    struct Case
    {
        std::vector<const char*> m_vArguments;
        std::string m_strModel;
        bool m_bShowWindow;
        std::string m_strRawFile;
        std::string m_strStoreFolder;
        std::string m_strJobFile;
    };
    // After "-dbimages job.txt" the rest is ignored, so m.vpm is not read and -h gives no help,
    // while a last "-dbimages" keeps the model and has no job file. Raw export hides the window.
    // Unknown options and empty arguments are skipped, and case counts: a last "-Export_raw"
    // raises no missing filename error.
    const Case cases[] = {
        {{}, "", true, "", "", ""},
        {{"a.vpm", "b.vpm"}, "b.vpm", true, "", "", ""},
        {{"-store_process", "out", "m.vpm"}, "m.vpm", true, "", "out", ""},
        {{"m.vpm", "-store_process", "out"}, "m.vpm", true, "", "out", ""},
        {{"-dbimages", "job.txt", "m.vpm", "-h"}, "", true, "", "", "job.txt"},
        {{"m.vpm", "-dbimages"}, "m.vpm", true, "", "", ""},
        {{"-export_raw", "x.raw", "m.vpm"}, "m.vpm", false, "x.raw", "", ""},
        {{"-randomize", "-property_edit", "-remote", "-unknown", "", "m.vpm", "-Export_raw"},
         "m.vpm", true, "", "", ""},
    };
    for (const Case& testCase : cases)
    {
        const SModelerCommandLine commandLine = Parse(testCase.m_vArguments);
        const std::string strWhat = testCase.m_vArguments.empty() ? "(none)" : testCase.m_vArguments[0];
        EXPECT_FALSE(commandLine.m_bExit) << strWhat;
        EXPECT_EQ(commandLine.m_strModelPath, testCase.m_strModel) << strWhat;
        EXPECT_EQ(commandLine.m_bShowWindow, testCase.m_bShowWindow) << strWhat;
        // The table has no column for this flag or for the store flag below: an expected file or
        // folder name means the flag is set, an empty one that it is clear.
        EXPECT_EQ(commandLine.m_bRawExport, !testCase.m_strRawFile.empty()) << strWhat;
        EXPECT_EQ(commandLine.m_strRawFile, testCase.m_strRawFile) << strWhat;
        EXPECT_EQ(commandLine.m_bStoreProcess, !testCase.m_strStoreFolder.empty()) << strWhat;
        EXPECT_EQ(commandLine.m_strStoreFolder, testCase.m_strStoreFolder) << strWhat;
        EXPECT_EQ(commandLine.m_strJobFile, testCase.m_strJobFile) << strWhat;
    }
    // The table row for this input expects an empty job file, so the flag itself is checked here.
    EXPECT_TRUE(Parse({"m.vpm", "-dbimages"}).m_bDatabaseImages);
}

TEST(ModelerCommandLine, HelpAndMissingValuesEndTheProcess)
{
    // -h is met before the incomplete -export_raw, so the result is the usage text and not the
    // missing filename error.
    const SModelerCommandLine help = Parse({"m.vpm", "-store_process", "out", "-h", "-export_raw"});
    EXPECT_TRUE(help.m_bExit);
    EXPECT_EQ(help.m_nExitCode, 255);
    EXPECT_EQ(help.m_strMessage, "usage: modeler [options]\n\n"
                                 "options:\n\n"
                                 "yourfilehere.vpm\t\t\t\tfilename of .vpm file to open.\n"
                                 "-h\t\t\t\t\t\tthis help message.\n"
                                 "\n"
                                 "example:\n\n"
                                 "modeler Palm_RT.vpm\n\n");

    const SModelerCommandLine noRawFile = Parse({"m.vpm", "-export_raw"});
    EXPECT_TRUE(noRawFile.m_bExit);
    EXPECT_EQ(noRawFile.m_nExitCode, 255);
    EXPECT_EQ(noRawFile.m_strMessage, "<verdaxion error> Option '-export_raw' must be followed by a filename.\n");

    const SModelerCommandLine noFolder = Parse({"-store_process"});
    EXPECT_TRUE(noFolder.m_bExit);
    EXPECT_EQ(noFolder.m_nExitCode, 255);
    EXPECT_EQ(noFolder.m_strMessage,
              "<verdaxion error> Option '-store_process' must be followed by an output folder name.\n");
}

} // namespace
