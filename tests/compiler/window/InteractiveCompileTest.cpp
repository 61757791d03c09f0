// The Compile and Export meshes buttons: what an interactive run asks
// where a batch run refuses (the output folder, the mesh exporter), and a
// running exporter's cancel and crash.

#include "WindowFixture.h"

#include "CConsoleView.h"
#include "CProgressDialog.h"
#include "TestDataFiles.h"
#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsGeneral.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <fstream>

namespace
{
// A window whose application folder is a temporary one, with its own
// "../exporters" beside it.
class AppFolderWindow : public MainWindow
{
public:
    // The second argument makes this an interactive window; the batch windows of these tests pass
    // false.
    explicit AppFolderWindow(const std::string& strApp) : MainWindow(nullptr, true, false), m_strApp(strApp) {}
    // Exporter descriptors are looked up relative to this folder, so a test sees only those it
    // wrote itself.
    std::string GetAppDirectory() override { return m_strApp; }

private:
    std::string m_strApp;
};

class InteractiveCompileTest : public CompilerWindowTest
{
protected:
    // Builds its own window in place of the fixture's usual one. Both folders are made before the
    // window, and the recorder goes in before the window is shown.
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without its folder.
        ASSERT_TRUE(m_folder.isValid());
        m_strApp = m_folder.filePath("suite/bin").toStdString();
        // A sibling of bin, which is where "../exporters" leads from the application folder.
        m_strExporters = m_folder.filePath("suite/exporters").toStdString();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_strApp)));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_strExporters)));
        m_pWindow = std::make_unique<AppFolderWindow>(m_strApp);
        auto pMessages = std::make_unique<RecordingCompilerMessages>();
        // Taken before the move, which leaves pMessages empty. The plain pointer is good only as
        // long as the service it points to, so tests that destroy the window do not use it
        // afterwards.
        m_pMessages = pMessages.get();
        m_pWindow->SetMessageService(std::move(pMessages));
        ShowWindow();
        // Text still waiting is brought in first so that Reset drops it too; what the console
        // shows later then belongs to the test.
        Form().m_pwOutputText->UpdateConsole();
        Form().m_pwOutputText->Reset();
    }
    ZelProperty* General(uint32_t uiProperty) const
    {
        return m_pWindow->GetDocument().GetGeneral().GetPropertyByNumber(uiProperty);
    }
    // One atlas holding the broadleaf sample, compiled to raw files only.
    void UseSampleTree()
    {
        CSettingsDocument& document = m_pWindow->GetDocument();
        document.InsertNewTree(0, TestDataPath("../../samples/broadleaf.vpm"));
        ASSERT_EQ(document.GetAtlases()[0]->GetTrees().size(), 1u);
        for (uint32_t uiStep : {CSettingsGeneral::MAKE_ATLASES, CSettingsGeneral::RENDER_BILLBOARDS,
                                CSettingsGeneral::COPY_TEXTURES})
            General(uiStep)->SetBool(false);
    }
    void WriteScript(const char* pName, const char* pBody)
    {
        const std::string strPath = m_strExporters + "/" + pName;
        // The stream is a temporary and closes at the end of this statement. The script is then
        // complete on disk and no longer open for writing when it is started, which the system
        // could otherwise refuse.
        std::ofstream(strPath) << "#!/bin/sh\n" << pBody;
        // A newly written file has no execute permission, and without it the script could not be
        // started.
        QFile::setPermissions(QString::fromStdString(strPath), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner);
    }
    // The executable's name also names the descriptor file: "high" gives high.vme. The executable
    // itself need not exist for the menu to list the descriptor.
    void WriteDescriptor(const char* pName, const char* pExecutable, int nRank)
    {
        ZelMasterXMLInterface xml;
        xml.New("VerdaxionMeshExporter");
        xml.WriteString("Name", pName);
        xml.WriteString("Executable", pExecutable);
        xml.WriteString("FileFilter", "*.mesh");
        xml.WriteString("ExtraArguments", "");
        xml.WriteInt("Rank", nRank);
        ASSERT_TRUE(xml.SaveFile((m_strExporters + "/" + pExecutable + ".vme").c_str(), false));
    }
    QString Console()
    {
        // Without this, a check right after a click could miss text that has not reached the
        // widget yet.
        Form().m_pwOutputText->UpdateConsole();
        return Form().m_pwOutputText->toPlainText();
    }

    // Removes itself with all its contents when it is destroyed, scripts and raw files included.
    QTemporaryDir m_folder;
    std::string m_strApp;
    std::string m_strExporters;
};

TEST_F(InteractiveCompileTest, CompileAsksForTheOutputFolderInsteadOfRefusing)
{
    General(CSettingsGeneral::EXPORT_TREES)->SetBool(false);
    QTest::mouseClick(Form().m_pwCompile, Qt::LeftButton);
    ASSERT_EQ(m_pMessages->m_vFolderTitles.size(), 1u);
    EXPECT_EQ(m_pMessages->m_vFolderTitles[0], "Select Output Directory");
    // The recorder was given no folder to answer with, so the setting stays empty. The run then
    // ends quietly, with neither the failure flag nor the error text.
    EXPECT_EQ(General(CSettingsGeneral::OUTPUT_DIRECTORY)->GetString(), "");
    EXPECT_FALSE(m_pWindow->HasStateFlag(MainWindow::STATE_FAILURE_PRINTED));
    EXPECT_FALSE(Console().contains("No output directory"));

    m_pMessages->m_strFolder = m_folder.filePath("out");
    QTest::mouseClick(Form().m_pwCompile, Qt::LeftButton);
    // The setting was still empty, so the second click asks again. This time the answer is stored
    // in the document.
    EXPECT_EQ(m_pMessages->m_vFolderTitles.size(), 2u);
    EXPECT_EQ(QString::fromStdString(General(CSettingsGeneral::OUTPUT_DIRECTORY)->GetString()),
              m_folder.filePath("out"));
    EXPECT_FALSE(Console().contains("<error>")) << Console().toStdString();
    // The button is disabled and held down for a run at most; both must be undone when it ends.
    EXPECT_TRUE(Form().m_pwCompile->isEnabled());
    EXPECT_FALSE(Form().m_pwCompile->isDown());
}

TEST_F(InteractiveCompileTest, ExportMeshesOffersTheDescriptorsByRankThenTheRawEntry)
{
    // Written first but with the smaller rank: 10 stands before 5 in the menu, and the raw entry
    // comes last whatever the ranks are.
    WriteDescriptor("Low", "low", 5);
    WriteDescriptor("High", "high", 10);
    UseSampleTree();
    General(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(m_folder.filePath("out").toStdString());
    QTest::mouseClick(Form().m_pwExportMesh, Qt::LeftButton);
    ASSERT_EQ(m_pMessages->m_vMenus.size(), 1u);
    EXPECT_EQ(m_pMessages->m_vMenus[0].join('|'), "High|Low|Verdaxion Raw Mesh (*.xml)");
    // The menu opens at the button's lower left corner, in screen coordinates.
    EXPECT_EQ(m_pMessages->m_ptMenu,
              Form().m_pwExportMesh->mapToGlobal(Form().m_pwExportMesh->rect().bottomLeft()));
    // No entry was chosen yet, so showing the menu alone must not compile anything.
    EXPECT_TRUE(m_pWindow->GetWrittenRawFiles().empty());

    // A descriptor gone while the menu was open: the refusal, nothing compiled.
    m_pMessages->m_nMenuChoice = 0;
    // The hook runs after the menu was filled and before its choice is used. The chosen descriptor
    // must therefore be looked up again after the menu, or the missing file would go unnoticed.
    m_pMessages->m_onShow = [this]() { QFile::remove(QString::fromStdString(m_strExporters + "/high.vme")); };
    QTest::mouseClick(Form().m_pwExportMesh, Qt::LeftButton);
    // Cleared so that the next menu opens without the hook.
    m_pMessages->m_onShow = nullptr;
    EXPECT_TRUE(Console().contains("No mesh exporter named [High] was found")) << Console().toStdString();
    EXPECT_TRUE(m_pWindow->GetWrittenRawFiles().empty());

    // The raw entry compiles and keeps the raw files.
    m_pMessages->m_nMenuChoice = 1;
    QTest::mouseClick(Form().m_pwExportMesh, Qt::LeftButton);
    ASSERT_EQ(m_pWindow->GetWrittenRawFiles().size(), 1u) << Console().toStdString();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(m_pWindow->GetWrittenRawFiles()[0])));
    // The Output pane says what was written where.
    EXPECT_TRUE(Console().contains(
        QString::fromStdString("Raw mesh written: [" + m_pWindow->GetWrittenRawFiles()[0] + "]")))
        << Console().toStdString();
    EXPECT_TRUE(Form().m_pwExportMesh->isEnabled());
}

TEST_F(InteractiveCompileTest, CancelKillsTheExporterAndACrashGivesTheAlert)
{
    // Sleeps far longer than the test takes, so this exporter ends early only if it is killed.
    WriteScript("sleeper", "sleep 30\n");
    WriteDescriptor("Sleeper", "sleeper", 1);
    // The shell replaces $$ with its own process number, so the script dies by a signal instead of
    // returning an exit code.
    WriteScript("crasher", "kill -SEGV $$\n");
    WriteDescriptor("Crasher", "crasher", 0);
    UseSampleTree();
    General(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(m_folder.filePath("out").toStdString());

    // Sleeper has rank 1 and Crasher rank 0, so choice 0 is the sleeper and choice 1 below the
    // crasher.
    m_pMessages->m_nMenuChoice = 0;
    QTest::mouseClick(Form().m_pwExportMesh, Qt::LeftButton);
    ASSERT_EQ(m_pWindow->GetRawFiles().size(), 1u) << Console().toStdString();
    // Copied now, because the list is emptied once the run is over while the path is still needed
    // for the check.
    const QString strRaw = QString::fromStdString(m_pWindow->GetRawFiles()[0]);
    EXPECT_TRUE(QFile::exists(strRaw));
    // Compile stays off for as long as the exporter runs; the crash part below uses its return as
    // the sign that the run has ended.
    EXPECT_FALSE(Form().m_pwCompile->isEnabled());
    // The progress display waits with Cancel while the exporter runs.
    CProgressDialog* pProgress = m_pWindow->GetProgressDialog();
    ASSERT_NE(pProgress, nullptr);
    EXPECT_EQ(pProgress->findChild<QProgressBar*>()->maximum(), 0);
    QPushButton* pCancel = pProgress->findChild<QPushButton*>();
    ASSERT_NE(pCancel, nullptr);
    pCancel->click();
    // The click only asks for the cancel. The dialog goes once the exporter's end has been
    // handled, so the checks of the file and the console must wait for that.
    EXPECT_TRUE(WaitFor([this]() { return m_pWindow->GetProgressDialog() == nullptr; }));
    EXPECT_FALSE(QFile::exists(strRaw));
    EXPECT_TRUE(Console().contains("Compilation cancelled.")) << Console().toStdString();
    EXPECT_TRUE(Form().m_pwCompile->isEnabled());

    m_pMessages->m_nMenuChoice = 1;
    QTest::mouseClick(Form().m_pwExportMesh, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([this]() { return Form().m_pwCompile->isEnabled(); }));
    Form().m_pwOutputText->UpdateConsole();
    bool bAlert = false;
    // The alert is looked for among all recorded boxes, as its place among them does not matter
    // here.
    for (const CMessageBoxService::SMessage& message : m_pMessages->m_vMessages)
        bAlert = bAlert || message.strText.contains("The exporter application has encountered an error and exited.");
    EXPECT_TRUE(bAlert);
}
TEST_F(InteractiveCompileTest, ClosingDuringAnExportRemovesTheRawFilesOfThisRunAndNothingElse)
{
    WriteScript("sleeper", "sleep 30\n");
    WriteDescriptor("Sleeper", "sleeper", 1);
    UseSampleTree();
    General(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(m_folder.filePath("out").toStdString());
    // What an earlier run left in the atlas's folder is not this run's.
    const QString strAtlas = QString::fromStdString(m_pWindow->GetDocument().GetAtlases()[0]->GetName());
    ASSERT_TRUE(QDir().mkpath(m_folder.filePath("out/" + strAtlas)));
    const QString strEarlier = m_folder.filePath("out/" + strAtlas + "/earlier.xml");
    std::ofstream(strEarlier.toStdString()) << "<kept/>";

    m_pMessages->m_nMenuChoice = 0;
    QTest::mouseClick(Form().m_pwExportMesh, Qt::LeftButton);
    ASSERT_EQ(m_pWindow->GetRawFiles().size(), 1u) << Console().toStdString();
    // If the exporter had already ended, the close below would test nothing, so the test stops
    // here in that case.
    ASSERT_FALSE(Form().m_pwCompile->isEnabled()) << "the exporter runs";
    const QString strRaw = QString::fromStdString(m_pWindow->GetRawFiles()[0]);
    ASSERT_TRUE(QFile::exists(strRaw));

    // The user confirms leaving while the export runs.
    m_pMessages->m_eAnswer = QMessageBox::Yes;
    // No waiting follows: when close() returns, the exporter must be gone, its raw file removed
    // and the progress closed.
    EXPECT_TRUE(m_pWindow->close());
    EXPECT_FALSE(m_pWindow->isVisible());
    EXPECT_TRUE(m_pWindow->GetRawFiles().empty()) << "the exporter outlived the window";
    EXPECT_TRUE(Form().m_pwCompile->isEnabled());
    EXPECT_FALSE(QFile::exists(strRaw)) << "the raw file of this run stayed";
    EXPECT_TRUE(QFile::exists(strEarlier));
    EXPECT_EQ(m_pWindow->GetProgressDialog(), nullptr);
    // The destructor comes after a close that has already cleaned up. It must cope with the empty
    // list and still leave the earlier file alone.
    m_pWindow.reset();
    EXPECT_FALSE(QFile::exists(strRaw));
    EXPECT_TRUE(QFile::exists(strEarlier));
}

TEST_F(InteractiveCompileTest, ADestroyedWindowLeavesNoRawFileOfItsRunningExport)
{
    WriteScript("sleeper", "sleep 30\n");
    WriteDescriptor("Sleeper", "sleeper", 1);
    UseSampleTree();
    General(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(m_folder.filePath("out").toStdString());
    m_pMessages->m_nMenuChoice = 0;
    QTest::mouseClick(Form().m_pwExportMesh, Qt::LeftButton);
    ASSERT_EQ(m_pWindow->GetRawFiles().size(), 1u) << Console().toStdString();
    // The path is copied out because the window and its list are destroyed before the file is
    // checked.
    const QString strRaw = QString::fromStdString(m_pWindow->GetRawFiles()[0]);
    ASSERT_TRUE(QFile::exists(strRaw));
    // The application quits under the window (no close event).
    m_pWindow.reset();
    EXPECT_FALSE(QFile::exists(strRaw));
}
} // namespace
