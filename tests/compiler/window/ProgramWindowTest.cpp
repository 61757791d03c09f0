// The program in its window mode under the test display: started with a
// settings file (a relative path from the folder it starts in) it shows the
// window with the file open; closed, it ends with 0.

#include "WindowFixture.h"

#include "ProgramRun.h"

#include <QTemporaryDir>

namespace
{
TEST_F(CompilerWindowTest, TheProgramShowsItsWindowWithTheFileAndEndsWithZeroWhenClosed)
{
    QTemporaryDir folder;
    const std::string strPath = folder.filePath("trees.vqs").toStdString();
    ASSERT_TRUE(m_pWindow->GetDocument().SaveFile(strPath));
    const std::string strMissing = folder.filePath("missing.vqs").toStdString();
    // The program starts in strStartFolder (env -C) with strArgument.
    struct SCase
    {
        std::string strArgument;
        std::string strStartFolder;
        std::string strTitle;
        bool bError;
    };
    const std::string strTitle = "Verdaxion v7.0.1 Compiler Orvane";
    for (const SCase& c : {SCase{strPath, "/", strTitle + " - " + strPath, false},
                           SCase{"trees.vqs", folder.path().toStdString(), strTitle + " - " + strPath, false},
                           SCase{strMissing, "/", strTitle, true}})
    {
        SCOPED_TRACE(c.strArgument + " from " + c.strStartFolder);
        // A settings store of its own, so the window starts as on a first start.
        QTemporaryDir config;
        const SProgramRun run = RunProgram("/usr/bin/env", {"-C", c.strStartFolder, COMPILER_WATCH_PATH, c.strArgument},
                                           folder.path().toStdString(),
                                           {"QT_QPA_PLATFORM=xcb", "ASAN_OPTIONS=detect_leaks=0",
                                            "XDG_CONFIG_HOME=" + config.path().toStdString()});
        EXPECT_EQ(run.m_nExitCode, 0) << run.m_strError;
        EXPECT_NE(run.m_strOut.find("title: " + c.strTitle + "\n"), std::string::npos) << run.m_strOut;
        EXPECT_NE(run.m_strOut.find("Ready."), std::string::npos) << run.m_strOut;
        EXPECT_EQ(run.m_strOut.find("[ERROR] Could not load the file [" + strMissing + "]") != std::string::npos,
                  c.bError)
            << run.m_strOut;
        // A normal start says nothing on standard error (Qt warned of a
        // default GL format set after its shared context was made).
        EXPECT_EQ(run.m_strError.find("default format"), std::string::npos) << run.m_strError;
    }
}
} // namespace
