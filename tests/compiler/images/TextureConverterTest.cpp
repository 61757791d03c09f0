/*
 * Checks the conversion of DDS files into console texture formats at two levels. The first test
 * compares the program and argument list that TextureConverterCommand builds, without starting
 * anything. The fixture tests then push an image through QueueImageWrite and FlushImageWrites,
 * with shell scripts standing where the converters are looked up, and read back what the scripts
 * recorded. SetUp has to lay out the folders and set CAFE_ROOT before an image is queued, and
 * TearDown puts the variable back because the environment belongs to the whole process.
 */
#include "ImageTestHelpers.h"
#include "images/TextureConverter.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

using namespace image_test;

namespace
{
// The argument lists of the four converters, as a table.
TEST(TextureConverterCommandTest, NamesEachConverterWithItsArguments)
{
    struct SCase
    {
        const char* m_pExtension;
        const char* m_pCafeRoot;
        std::string m_strProgram;
        std::vector<std::string> m_vArguments;
    };
    // The destination ends in .gtx for every row, yet the GXT row expects bark.gxt and the GNF row
    // bark.gnf: the output extension follows the format argument, not the destination.
    const std::string strDestination = "/out/Atlas/bark.gtx";
    const std::string strDds = "/out/Atlas/bark.dds";
    // Strings are compared exactly, so the ".." stays in the path: "/app/bin" gives
    // "/app/bin/../win32/dds2gtf". The GTX row with an empty Cafe root expects an empty program
    // name while its arguments are still filled in.
    const SCase cases[] = {
        {"GTF", "", "/app/bin/../win32/dds2gtf", {strDds}},
        {"GXT", "", "/app/bin/../win32/psp2gxt", {"-i", strDds, "-o", "/out/Atlas/bark.gxt"}},
        {"GTX", "/cafe", "/cafe/system/bin/win32/TexConv2", {"-i", strDds, "-o", "/out/Atlas/bark.gtx", "-endianbugfix"}},
        {"GTX", "", "", {"-i", strDds, "-o", "/out/Atlas/bark.gtx", "-endianbugfix"}},
        {"GNF",
         "",
         "/app/bin/../win32/orbis-image2gnf",
         {"-s", "RLL_GLL_BLL_ALL", "-i", strDds, "-o", "/out/Atlas/bark.gnf", "-f", "Auto"}},
    };
    for (const SCase& testCase : cases)
    {
        const STextureConverterCommand command =
            TextureConverterCommand(testCase.m_pExtension, "/app/bin", strDestination, strDds, testCase.m_pCafeRoot);
        EXPECT_EQ(command.m_strProgram, testCase.m_strProgram) << testCase.m_pExtension;
        EXPECT_EQ(command.m_vArguments, testCase.m_vArguments) << testCase.m_pExtension;
    }
    // The format name is matched by case, and DDS itself does not count as a console format.
    EXPECT_TRUE(IsConsoleTextureFormat("GNF"));
    EXPECT_FALSE(IsConsoleTextureFormat("gnf"));
    EXPECT_FALSE(IsConsoleTextureFormat("DDS"));
}

// An application folder "app/bin" with fake converters in "app/win32" and a
// CAFE_ROOT folder with TexConv2. Each fake writes its arguments, one a line,
// to "<program>.args", lists which of them were existing files in
// "<program>.files", and exits with the code in "<program>.exit" (0 without).
class TextureConverterTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test works on a half-built
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QDir root(m_folder.path());
        ASSERT_TRUE(root.mkpath("app/bin"));
        ASSERT_TRUE(root.mkpath("app/win32"));
        ASSERT_TRUE(root.mkpath("cafe/system/bin/win32"));
        ASSERT_TRUE(root.mkpath("out"));
        m_app.m_strAppDirectory = root.filePath("app/bin").toStdString();
        for (const char* pName : {"app/win32/dds2gtf", "app/win32/psp2gxt", "app/win32/orbis-image2gnf",
                                  "cafe/system/bin/win32/TexConv2"})
            WriteFake(root.filePath(pName));
        // The old value is copied into a string before setenv runs, because changing the variable
        // can invalidate the pointer that getenv returned.
        const char* pCafe = std::getenv("CAFE_ROOT");
        m_bHadCafeRoot = pCafe != nullptr;
        if (pCafe != nullptr)
            m_strCafeRoot = pCafe;
        setenv("CAFE_ROOT", root.filePath("cafe").toLocal8Bit().constData(), 1);
    }

    void TearDown() override
    {
        // The flag tells a variable that was unset from one that was set to an empty text; the
        // string alone could not.
        if (m_bHadCafeRoot)
            setenv("CAFE_ROOT", m_strCafeRoot.c_str(), 1);
        else
            unsetenv("CAFE_ROOT");
    }

    // The script names its records after $0, the path it was started by, so they land beside the
    // program. Both lists are emptied at the start of a run, which keeps an earlier call out of
    // them and leaves an empty file after a call without arguments.
    static void WriteFake(const QString& strPath)
    {
        QFile script(strPath);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     ": > \"$0.args\"\n"
                     ": > \"$0.files\"\n"
                     "for a in \"$@\"; do\n"
                     "  echo \"$a\" >> \"$0.args\"\n"
                     "  if [ -f \"$a\" ]; then echo \"$a\" >> \"$0.files\"; fi\n"
                     "done\n"
                     "if [ -f \"$0.exit\" ]; then exit \"$(cat \"$0.exit\")\"; fi\n"
                     "exit 0\n");
        // Closing flushes the text and drops the write handle; Linux can refuse to start a file
        // that is still open for writing.
        script.close();
        // Without the execute permission the script could not be started as a program.
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QString Root(const char* pName) const { return QDir(m_folder.path()).filePath(pName); }
    std::string Out(const char* pName) const { return Root("out").toStdString() + "/" + pName; }

    // Splits at line feeds without adding an empty last entry: "a\nb\n" gives {"a", "b"}, and an
    // empty text gives no lines. A last line without a line feed is kept.
    static std::vector<std::string> Lines(const QString& strPath)
    {
        std::vector<std::string> vLines;
        const std::string strText = ReadFile(strPath);
        size_t nStart = 0;
        while (nStart < strText.size())
        {
            const size_t nEnd = strText.find('\n', nStart);
            // When no line feed is left, nEnd is npos and the count is huge; substr cuts it to the
            // end of the text.
            vLines.push_back(strText.substr(nStart, nEnd - nStart));
            nStart = nEnd == std::string::npos ? strText.size() : nEnd + 1;
        }
        return vLines;
    }

    // Callers look at files and console text as soon as this returns, so the queue has to be
    // flushed here and not left to a later step.
    void WriteOne(const char* pName)
    {
        QueueImageWrite(MakePattern(8, 8, true), Out(pName), "", 0, true);
        FlushImageWrites(false, m_guard.GetState());
    }

    CompileStateGuard m_guard;
    ProgressSysApp m_app;
    QTemporaryDir m_folder;
    bool m_bHadCafeRoot = false;
    std::string m_strCafeRoot;
};
} // namespace

// Every console format runs its converter on the DDS file, which exists while
// the converter runs and is gone afterwards.
TEST_F(TextureConverterTest, RunsTheConverterWithItsArgumentsAndDeletesTheDdsFile)
{
    struct SCase
    {
        const char* m_pName;
        const char* m_pProgram;
        std::vector<std::string> m_vArguments;
    };
    // All four rows share this one DDS path, so a file left by one row would be noticed before the
    // next row starts.
    const std::string strDds = Out("tex.dds");
    // The upper-case "tex.GNF" still has to select the GNF converter, and its output path comes
    // out in lower case.
    const SCase cases[] = {
        {"tex.gtf", "app/win32/dds2gtf", {strDds}},
        {"tex.gxt", "app/win32/psp2gxt", {"-i", strDds, "-o", Out("tex.gxt")}},
        {"tex.gtx", "cafe/system/bin/win32/TexConv2", {"-i", strDds, "-o", Out("tex.gtx"), "-endianbugfix"}},
        {"tex.GNF",
         "app/win32/orbis-image2gnf",
         {"-s", "RLL_GLL_BLL_ALL", "-i", strDds, "-o", Out("tex.gnf"), "-f", "Auto"}},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_pName);
        WriteOne(testCase.m_pName);
        const QString strProgram = Root(testCase.m_pProgram);
        EXPECT_EQ(Lines(strProgram + ".args"), testCase.m_vArguments);
        // A list of exactly one entry shows that the DDS file was on disk during the run and that
        // the output path was not there yet.
        EXPECT_EQ(Lines(strProgram + ".files"), std::vector<std::string>{strDds});
        EXPECT_FALSE(Exists(QString::fromStdString(strDds)));
    }
    EXPECT_EQ(m_app.ConsoleText(), "");
}

TEST_F(TextureConverterTest, WithoutCafeRootTexConv2IsNotStarted)
{
    // SetUp has already set the variable and placed a working TexConv2 script, so a missing .args
    // file means that the program was not started.
    unsetenv("CAFE_ROOT");
    WriteOne("tex.gtx");
    EXPECT_FALSE(Exists(Root("cafe/system/bin/win32/TexConv2.args")));
    EXPECT_FALSE(Exists(QString::fromStdString(Out("tex.dds"))));
    EXPECT_EQ(m_app.ConsoleText(),
              "<error>Could not launch TexConv2. Is the environment variable \"CAFE_ROOT\" set correctly?");
}

// A converter that is missing, or that fails, is reported by name; the DDS
// file is deleted either way.
TEST_F(TextureConverterTest, MissingOrFailingConvertersAreReported)
{
    // Only the script is removed; its folder stays, so the failure comes from the start of the
    // program itself.
    ASSERT_TRUE(QFile::remove(Root("app/win32/dds2gtf")));
    WriteOne("missing.gtf");
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);
    EXPECT_EQ(m_app.CountConsole(m_app.m_strAppDirectory + "/../win32/dds2gtf"), 1u) << m_app.ConsoleText();
    EXPECT_FALSE(Exists(QString::fromStdString(Out("missing.dds"))));

    // Clears the first failure's message, so that the counts of 1 below belong to the second
    // converter alone.
    m_app.ClearRecords();
    // The psp2gxt script looks for this file beside itself. The shell strips the line feed from
    // "3\n", so the script ends with exit code 3.
    QFile exitCode(Root("app/win32/psp2gxt.exit"));
    ASSERT_TRUE(exitCode.open(QIODevice::WriteOnly));
    exitCode.write("3\n");
    exitCode.close();
    WriteOne("failing.gxt");
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);
    EXPECT_EQ(m_app.CountConsole(m_app.m_strAppDirectory + "/../win32/psp2gxt"), 1u) << m_app.ConsoleText();
    EXPECT_EQ(m_app.CountConsole("exit code 3"), 1u) << m_app.ConsoleText();
    EXPECT_FALSE(Exists(QString::fromStdString(Out("failing.dds"))));
}
