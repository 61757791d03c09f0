#include "../../support/TempSettingsStore.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "batch/BatchCompile.h"
#include "services/CCompilerServices.h"
#include "settings/CSettingsAtlas.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <string>
#include <vector>

// This program runs under a QGuiApplication, not a widgets application: the
// first widget anything builds ends the program (Qt refuses a QWidget
// without QApplication), so every run here also checks that the batch road
// builds no window.

namespace
{
class BatchCompileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_folder.isValid());
    }

    std::string FilePath(const char* pName) const { return m_folder.filePath(pName).toStdString(); }

    // A settings file of one atlas without trees, so no GL context is needed.
    std::string SaveSettings(const char* pFile, const std::string& strOutput)
    {
        CCompilerServices services(false, false);
        CSettingsDocument& document = services.GetDocument();
        document.New();
        document.GetGeneral().GetPropertyByNumber(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(strOutput);
        const std::string strPath = FilePath(pFile);
        EXPECT_TRUE(document.SaveFile(strPath));
        return strPath;
    }

    TempSettingsStore m_store;
    QTemporaryDir m_folder;
};

TEST_F(BatchCompileTest, RunsReportTheirConsoleLinesAndExitCodeWithoutAWindow)
{
    const std::string strOutput = FilePath("out");
    const std::string strSettings = SaveSettings("settings.vqs", strOutput);
    const std::string strNoOutput = SaveSettings("no output.vqs", "");
    const std::string strMissing = FilePath("missing.vqs");
    const std::string strExporters =
        QDir::fromNativeSeparators(QCoreApplication::applicationDirPath()).toStdString() + "/../exporters";

    struct SCase
    {
        const char* m_pName;
        SCompileRequest m_request;
        int m_nExitCode;
        std::vector<std::string> m_vMessages;
    };
    const SCase cases[] = {
        {"no settings file", {"", false, "", false}, 1,
         {"<error>No settings file was named on the command line; nothing is compiled."}},
        {"unreadable settings file", {strMissing, false, "", false}, 1,
         {"<error>Could not load the file [" + strMissing + "]"}},
        {"no output folder", {strNoOutput, true, "raw", false}, 1, {"<error>No output directory set"}},
        {"unknown exporter", {strSettings, true, "Nowhere", false}, 1,
         {"<error>No mesh exporter named [Nowhere] was found in [" + strExporters + "]; nothing is compiled."}},
        {"raw export of an atlas without trees", {strSettings, true, "raw", true}, 0, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        const SCompileRunResult result = RunBatchCompile(c.m_request, false);
        EXPECT_EQ(result.m_nExitCode, c.m_nExitCode);
        EXPECT_EQ(result.m_vMessages, c.m_vMessages);
        // The run's application is gone with it.
        EXPECT_EQ(ZelSysApp::Instance(), nullptr);
    }
    // The atlas folder of the compiled run, and nothing written into it.
    EXPECT_TRUE(QDir(QString::fromStdString(strOutput + "/Atlas")).exists());
    EXPECT_TRUE(QDir(QString::fromStdString(strOutput + "/Atlas")).isEmpty());
}
} // namespace

int main(int nArgc, char** apArgv)
{
    ::testing::InitGoogleTest(&nArgc, apArgv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(nArgc, apArgv);
    return RUN_ALL_TESTS();
}
