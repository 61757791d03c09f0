// Auto-save and the recovery offer of the shown main window, over a fresh
// settings store, with scripted boxes and file dialogs.

#include "shell/ui/CMainWindowAutoSave.h"
#include "shell/ui/MainWindow.h"

#include "RecordingMessageService.h"
#include "TempSettingsStore.h"
#include "WidgetsApplication.h"

#include "document/TreeDocument.h"
#include "shell/ui/CConsoleView.h"
#include "shell/ui/CMainWindowSaving.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace
{
// Each test gets its own window, settings store and scratch folder. Most call SlotAutoSave
// directly instead of waiting for the timer, then look at the timer, the backup file and the
// LastBackupFile setting.
class MainWindowAutoSaveTest : public ::testing::Test
{
protected:
    // The window is made only in SetUp, so the application exists before it.
    MainWindowAutoSaveTest() { EnsureWidgetsApplication(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the store or the folder again.
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_folder.isValid());
        m_pWindow = std::make_unique<MainWindow>(true);
        auto pService = std::make_unique<RecordingMessageService>();
        m_pService = pService.get();
        m_pWindow->SetMessageService(std::move(pService));
        // A Compiler run would print its warning: none may run here.
        m_pWindow->GetSaving().SetCompilerLauncher(Scratch("no-launcher"));
    }

    // Builds the path only; neither the file nor its folder is created.
    QString Scratch(const QString& strName) const { return m_folder.path() + "/" + strName; }
    QString Console() const
    {
        // Rendered first, so that text still waiting in the view is part of the result; the tests
        // cut the new output off by its length.
        m_pWindow->textOutput->UpdateConsole();
        return m_pWindow->textOutput->toPlainText();
    }
    QMdiArea* Area() const { return m_pWindow->findChild<QMdiArea*>("mdiArea"); }
    // Dereferences the active window, so a model must be open.
    CTreeDocument& Active() const { return *m_pWindow->GetActiveTreeWindow(); }
    // The timer's interval while it runs, else 0.
    int Armed() const
    {
        // The pointer is null for a batch window, so it is tested before use.
        const QTimer* pTimer = m_pWindow->GetAutoSave().GetAutoSaveTimer();
        return pTimer != nullptr && pTimer->isActive() ? pTimer->interval() : 0;
    }
    // Used before a step so that a nonzero Armed() afterwards can only come from that step.
    void Disarm()
    {
        if (QTimer* pTimer = m_pWindow->GetAutoSave().GetAutoSaveTimer())
            pTimer->stop();
    }
    // A new model saved as strPath through the scripted dialog.
    void SaveNewModel(const QString& strPath)
    {
        QDir().mkpath(QFileInfo(strPath).absolutePath());
        m_pWindow->fileNew();
        // Answers are matched to questions by position. With three questions already asked the
        // list is brought to three entries, and the path pushed next becomes index 3, the answer
        // to the fourth question.
        m_pService->m_vFileAnswers.resize(m_pService->m_vFileQuestions.size());
        m_pService->m_vFileAnswers.push_back({strPath});
        ASSERT_TRUE(m_pWindow->GetSaving().Save());
    }
    // A file that is missing or cannot be opened gives the same empty result as an empty file.
    static QByteArray Bytes(const QString& strPath)
    {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A missing key gives an empty string, which the tests compare with QString().
    static QString LastBackup() { return QSettings().value("LastBackupFile").toString(); }

    TempSettingsStore m_store;
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingMessageService* m_pService = nullptr;
};

TEST_F(MainWindowAutoSaveTest, TheIntervalIsArmedOnceAndRestartedBySavesThePreferencesAndEveryAutoSave)
{
    // Armed at start with the default 5 minutes.
    EXPECT_EQ(Armed(), 300000);
    // A single-shot timer does not repeat, so each auto-save has to arm the next one; the
    // SlotAutoSave step below checks that.
    ASSERT_TRUE(m_pWindow->GetAutoSave().GetAutoSaveTimer()->isSingleShot());
    SAppPreferences& preferences = m_pWindow->GetPreferences();
    // Half a minute is 0.5 × 60 × 1000 = 30000 ms. It differs from the default 300000, so the next
    // check shows that the restart read the preference.
    preferences.m_fAutosaveInterval = 0.5f;
    m_pWindow->GetAutoSave().RestartAutoSaveTimer();
    EXPECT_EQ(Armed(), 30000);

    SaveNewModel(Scratch("oak.vpm"));
    EXPECT_EQ(Armed(), 30000) << "a first save through Save As";
    Disarm();
    ASSERT_TRUE(m_pWindow->GetSaving().Save());
    EXPECT_EQ(Armed(), 30000);
    Disarm();
    m_pWindow->GetAutoSave().SlotAutoSave();
    EXPECT_EQ(Armed(), 30000);

    // Neither an incremental save, a plain Save As nor a failed save restarts it.
    Disarm();
    m_pWindow->GetSaving().SlotSaveIncremental();
    m_pService->m_vFileAnswers.resize(m_pService->m_vFileQuestions.size());
    m_pService->m_vFileAnswers.push_back({Scratch("pine.vpm")});
    m_pWindow->GetSaving().SlotSaveAs();
    // The pine answer was used by the Save As above, so this one lines up with the next question
    // without another resize.
    m_pService->m_vFileAnswers.push_back({Scratch("missing/fir.vpm")});
    // The folder "missing" is not created, which makes this save fail.
    EXPECT_FALSE(m_pWindow->GetSaving().SaveAs(false));
    // Nothing disarms the timer between the three saves, so one check covers them all.
    EXPECT_EQ(Armed(), 0);

    // Off, or an interval not above 0: nothing is armed, also after a save or an auto-save.
    for (const auto& [bEnabled, fMinutes] : {std::pair{false, 5.0f}, std::pair{true, 0.0f}, std::pair{true, -1.0f}})
    {
        // The first case has a valid interval but is switched off; the other two are switched on
        // with 0 and -1 minutes. Either condition alone must keep the timer off.
        preferences.m_bEnableAutosave = bEnabled;
        preferences.m_fAutosaveInterval = fMinutes;
        m_pWindow->GetAutoSave().RestartAutoSaveTimer();
        EXPECT_EQ(Armed(), 0) << bEnabled << " " << fMinutes;
        ASSERT_TRUE(m_pWindow->GetSaving().Save());
        m_pWindow->GetAutoSave().SlotAutoSave();
        EXPECT_EQ(Armed(), 0) << bEnabled << " " << fMinutes;
    }
}

TEST_F(MainWindowAutoSaveTest, TheBackupLiesBesideTheModelAndLeavesTheDocumentAsItWas)
{
    // The extra dots in the folder and file names check that only the last extension is replaced:
    // tree.old.vpm gives ~tree.old.vbk.
    SaveNewModel(Scratch("a.b/tree.old.vpm"));
    // Set by hand, so that an auto-save which cleared the flag, as a normal save may, would be
    // noticed.
    Active().SetModified(true);
    const QString strTitle = Area()->currentSubWindow()->windowTitle();
    const QString strBackup = Scratch("a.b/~tree.old.vbk");
    const size_t nMessages = m_pService->m_vMessages.size();

    const QString strBefore = Console();
    m_pWindow->GetAutoSave().SlotAutoSave();
    // Nothing else is printed: no compile follows.
    EXPECT_EQ(Console().mid(strBefore.size()).trimmed().toStdString(),
              "> Autosaving '~tree.old.vbk' ... success.");
    EXPECT_EQ(LastBackup(), strBackup);
    // A separate document loads the backup, which shows that it is a complete model and not just a
    // file of the right name.
    CTreeDocument loaded;
    EXPECT_TRUE(loaded.Load(strBackup.toStdString()));
    EXPECT_EQ(MainWindow::GetDocumentPath(Active()), Scratch("a.b/tree.old.vpm").toStdString());
    EXPECT_TRUE(Active().IsModified());
    EXPECT_EQ(Area()->currentSubWindow()->windowTitle(), strTitle);

    // The folder goes away: the write fails quietly and the older backup is kept.
    const QByteArray earlier = Bytes(strBackup);
    // The document still has its path in a.b, which no longer exists, so the next write must fail
    // while the earlier backup can be read in "moved".
    ASSERT_TRUE(QDir().rename(Scratch("a.b"), Scratch("moved")));
    const QString strBeforeFailure = Console();
    m_pWindow->GetAutoSave().SlotAutoSave();
    EXPECT_EQ(Console().mid(strBeforeFailure.size()).trimmed().toStdString(),
              "> Autosaving '~tree.old.vbk' ... failed.");
    EXPECT_EQ(LastBackup(), QString()) << "no stale backup is offered";
    EXPECT_EQ(Bytes(Scratch("moved/~tree.old.vbk")), earlier);
    EXPECT_EQ(m_pService->m_vMessages.size(), nMessages) << "no alert";
    EXPECT_TRUE(Active().IsModified());
    EXPECT_EQ(Area()->currentSubWindow()->windowTitle(), strTitle);
    EXPECT_EQ(MainWindow::GetDocumentPath(Active()), Scratch("a.b/tree.old.vpm").toStdString());

    // Without notices nothing is printed.
    m_pWindow->GetPreferences().m_bNotifyInConsole = false;
    const QString strConsole = Console();
    // The folder is still gone, so this run covers the failure notice as well.
    m_pWindow->GetAutoSave().SlotAutoSave();
    EXPECT_EQ(Console(), strConsole);
}

TEST_F(MainWindowAutoSaveTest, AModelNeverSavedOrABusyDocumentIsNotAutoSaved)
{
    // A new model has no path, so there is no folder beside it to take a backup.
    m_pWindow->fileNew();
    Active().SetModified(true);
    m_pWindow->GetAutoSave().SlotAutoSave();
    EXPECT_FALSE(Console().contains("Autosaving"));
    EXPECT_FALSE(QSettings().contains("LastBackupFile"));
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());

    // Inside a compute's progress the save waits and tries again shortly.
    SaveNewModel(Scratch("oak.vpm"));
    // The open progress is what makes the document busy, until EndProgress below.
    ASSERT_TRUE(m_pWindow->GetApp().BeginProgress("Computing", 10, false));
    m_pWindow->GetAutoSave().SlotAutoSave();
    EXPECT_FALSE(QFile::exists(Scratch("~oak.vbk")));
    // The interval is the default 300000 here. A value above 0 and below 30000 therefore means a
    // short retry, not a normal restart.
    EXPECT_GT(Armed(), 0);
    EXPECT_LT(Armed(), 30000);
    m_pWindow->GetApp().EndProgress();
    m_pWindow->GetAutoSave().SlotAutoSave();
    EXPECT_TRUE(QFile::exists(Scratch("~oak.vbk")));
    EXPECT_EQ(Armed(), 300000);
}

TEST_F(MainWindowAutoSaveTest, TheRecoveryOfferOpensKeepsOrDeletesTheBackup)
{
    SaveNewModel(Scratch("oak.vpm"));
    m_pWindow->GetAutoSave().SlotAutoSave();
    const QString strBackup = Scratch("~oak.vbk");
    ASSERT_EQ(LastBackup(), strBackup);
    // The first save and auto-save may have left messages; clearing them makes index 0 the first
    // offer.
    m_pService->m_vMessages.clear();

    // No: kept, and offered again.
    m_pService->m_nChoice = 1;
    // The scripted choice is a button index: 0 loads, 1 keeps and 2 deletes. Two calls in a row
    // show that No does not use up the offer.
    m_pWindow->GetAutoSave().OfferBackupRecovery();
    m_pWindow->GetAutoSave().OfferBackupRecovery();
    ASSERT_EQ(m_pService->m_vMessages.size(), 2u);
    // This and the button list below refer into the recorder's vectors, so they are read only
    // before the next offer, which may move the elements.
    const CMessageService::SMessage& offer = m_pService->m_vMessages[0];
    EXPECT_EQ(offer.strTitle, "Backup File Detected");
    EXPECT_EQ(offer.strText,
              "The Verdaxion Modeler has detected the presence of the following recovery file: '" + strBackup + "'");
    EXPECT_EQ(offer.strInformative, "Would you like to load this file now?");
    EXPECT_EQ(offer.eIcon, QMessageBox::Information);
    const std::vector<CMessageService::SButton>& buttons = m_pService->m_vChoices[0];
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].eRole, QMessageBox::YesRole);
    EXPECT_TRUE(buttons[0].bDefault);
    EXPECT_EQ(buttons[1].eRole, QMessageBox::NoRole);
    EXPECT_EQ(buttons[2].strText, "No (and delete the file)");
    EXPECT_EQ(buttons[2].eRole, QMessageBox::RejectRole);
    EXPECT_TRUE(QFile::exists(strBackup));

    // Yes: the backup opens, and its first Save asks for a name from an empty start.
    m_pService->m_nChoice = 0;
    const int nWindows = static_cast<int>(Area()->subWindowList().size());
    m_pWindow->GetAutoSave().OfferBackupRecovery();
    EXPECT_EQ(Area()->subWindowList().size(), nWindows + 1);
    EXPECT_EQ(MainWindow::GetDocumentPath(Active()), strBackup.toStdString());
    const size_t nQuestions = m_pService->m_vFileQuestions.size();
    // No answer is scripted for this question, so the dialog counts as cancelled and Save returns
    // false. What matters is the start it was given.
    EXPECT_FALSE(m_pWindow->GetSaving().Save());
    ASSERT_EQ(m_pService->m_vFileQuestions.size(), nQuestions + 1);
    EXPECT_FALSE(m_pService->m_vFileQuestions.back().strStart.endsWith("~oak.vbk"));
    EXPECT_EQ(LastBackup(), strBackup) << "the key is left alone";

    // The third button deletes it; then nothing is offered.
    m_pService->m_nChoice = 2;
    m_pWindow->GetAutoSave().OfferBackupRecovery();
    EXPECT_FALSE(QFile::exists(strBackup));
    m_pService->m_vMessages.clear();
    m_pWindow->GetAutoSave().OfferBackupRecovery();
    EXPECT_TRUE(m_pService->m_vMessages.empty());
}

TEST_F(MainWindowAutoSaveTest, OnlyABackupIsDeletedAndAClosedModelsBackupIsNotOffered)
{
    // The store may name any file: only "~<name>.vbk" is deleted.
    SaveNewModel(Scratch("oak.vpm"));
    // The key now names the model itself, so deleting without a check of the name would destroy
    // the user's work.
    QSettings().setValue("LastBackupFile", Scratch("oak.vpm"));
    m_pService->m_nChoice = 2;
    m_pWindow->GetAutoSave().OfferBackupRecovery();
    // The offer is still made for such a file; only the deletion is refused.
    EXPECT_EQ(m_pService->m_vMessages.size(), 1u);
    EXPECT_TRUE(QFile::exists(Scratch("oak.vpm")));

    // A normal close removes the backup, so the next start offers nothing.
    m_pWindow->GetAutoSave().SlotAutoSave();
    ASSERT_TRUE(QFile::exists(Scratch("~oak.vbk")));
    m_pWindow->SlotClose();
    EXPECT_FALSE(QFile::exists(Scratch("~oak.vbk")));
    // The key still names the backup, so it is the missing file that keeps the next start from
    // offering it.
    EXPECT_EQ(LastBackup(), Scratch("~oak.vbk"));
    m_pService->m_vMessages.clear();
    m_pWindow->GetAutoSave().OfferBackupRecovery();
    EXPECT_TRUE(m_pService->m_vMessages.empty());
}

TEST(MainWindowAutoSaveBatch, ABatchWindowNeverArmsTheTimerNorOffersABackup)
{
    EnsureWidgetsApplication();
    TempSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    QTemporaryDir folder;
    const QString strBackup = folder.filePath("~oak.vbk");
    // An empty file is enough: with it on disk and the key naming it, only the batch mode is left
    // to hold back the offer.
    QFile file(strBackup);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QSettings().setValue("LastBackupFile", strBackup);
    MainWindow window(false);
    auto pService = std::make_unique<RecordingMessageService>();
    RecordingMessageService* pRecorded = pService.get();
    window.SetMessageService(std::move(pService));
    window.GetAutoSave().RestartAutoSaveTimer();
    window.GetAutoSave().OfferBackupRecovery();
    // A batch window has no timer at all, not merely a stopped one, even after
    // RestartAutoSaveTimer.
    EXPECT_EQ(window.GetAutoSave().GetAutoSaveTimer(), nullptr);
    EXPECT_TRUE(pRecorded->m_vMessages.empty());
    EXPECT_TRUE(QFile::exists(strBackup));
}
} // namespace
