/*
 * Runs tables of cases against the launcher's text rules: the child program's path derived from
 * the launcher's own, the line that announces the call, and the console pipe's path for a process
 * id. The first two depend on their arguments alone. The pipe's path also depends on TMPDIR, so
 * each of its cases changes the environment through a guard object that restores it before the
 * next case.
 */
#include "ChildCommand.h"
#include "Formats/ConsolePipeName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

TEST(ChildProgramPath, IsTheExeOfTheSameBaseNameInTheSameFolder)
{
    const struct
    {
        const char* pOwn;
        const char* pChild;
    } aCases[] = {
        {"/opt/app/bin/Verdaxion Compiler Orvane.com", "/opt/app/bin/Verdaxion Compiler Orvane.exe"},
        {"/opt/app/bin/tool", "/opt/app/bin/tool.exe"},         // no extension
        {"/opt/app.d/bin/tool", "/opt/app.d/bin/tool.exe"},     // a dot in a folder is no extension
        {"/opt/bin/tool.tar.com", "/opt/bin/tool.tar.exe"},     // only the last extension goes
        {"/opt/bin/.hidden", "/opt/bin/.hidden.exe"},           // a leading dot begins no extension
        {"tool.com", "tool.exe"},                               // no folder
        {"/opt/bin/tool.exe", ""},                              // would start itself
        {"/opt/bin/", ""},                                      // no file name
        {"", ""},
    };
    for (const auto& testCase : aCases)
        EXPECT_EQ(ChildProgramPath(testCase.pOwn), testCase.pChild) << testCase.pOwn;
}

// An empty word gets quotes because it would otherwise vanish from the line. Each word is judged
// by itself, so -compile stays bare beside a quoted path.
TEST(CallingLine, QuotesEveryWordWithABlankOrNothingInIt)
{
    const struct
    {
        SChildCommand command;
        const char* pLine;
    } aCases[] = {
        {{"/opt/Verdaxion Compiler Orvane.exe", {}}, "Calling \"/opt/Verdaxion Compiler Orvane.exe\""},
        {{"/opt/tool.exe", {"-compile", "/my files/a.vqs"}}, "Calling /opt/tool.exe -compile \"/my files/a.vqs\""},
        {{"/opt/tool.exe", {"-export", ""}}, "Calling /opt/tool.exe -export \"\""},
    };
    for (const auto& testCase : aCases)
        EXPECT_EQ(CallingLine(testCase.command), testCase.pLine);
}

// Sets TMPDIR for one case and puts back what was there.
class TempFolderVariable
{
public:
    explicit TempFolderVariable(const char* pValue)
    {
        // The old value is copied before the variable changes, since setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        const char* pOld = std::getenv("TMPDIR");
        m_bHad = pOld != nullptr;
        m_strOld = m_bHad ? pOld : "";
        if (pValue != nullptr)
            setenv("TMPDIR", pValue, 1);
        else
            unsetenv("TMPDIR");
    }
    ~TempFolderVariable()
    {
        if (m_bHad)
            setenv("TMPDIR", m_strOld.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    // Keeps "not set" apart from "set but empty", as m_strOld is empty in both cases.
    bool m_bHad = false;
    std::string m_strOld;
};

TEST(ConsolePipeName, IsTheIdWithCoutInTheTemporaryFolder)
{
    const struct
    {
        const char* pTempFolder; // null: not set
        const char* pName;
    } aCases[] = {
        {nullptr, "/tmp/4321cout"},
        {"", "/tmp/4321cout"},
        {"/scratch", "/scratch/4321cout"},
        {"/scratch/", "/scratch/4321cout"},
    };
    for (const auto& testCase : aCases)
    {
        // Must be a named object: a temporary would restore TMPDIR before the next line reads it.
        TempFolderVariable variable(testCase.pTempFolder);
        EXPECT_EQ(ConsolePipeName(4321), testCase.pName)
            << (testCase.pTempFolder != nullptr ? testCase.pTempFolder : "(unset)");
    }
}

} // namespace
