/*
 * Exercises how MainWindow opens, saves, closes and compiles models, with real files in a scratch
 * folder and scripted answers to boxes and dialogs. A test usually queues paths with Answer, calls
 * the window, then reads the recorded questions, the settings, the sub-windows and the console.
 * The Compiler is replaced by a bash script from WriteLauncher, which records how it was started
 * and ends as the test wants. Questions and messages pile up in the service during a test, so
 * checks either use running indices or compare counts taken before and after.
 */
#include "shell/ui/MainWindow.h"

#include "RecordingMessageService.h"
#include "TempSettingsStore.h"
#include "WidgetsApplication.h"

#include "ZelSysApp.h"
#include "assets/CAssets.h"
#include "assets/SMaterialAsset.h"
#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "shell/CompileSettingsText.h"
#include "shell/ui/CMainWindowAppServices.h"
#include "wind/FileDialogs.h"
#include "shell/ui/CConsoleView.h"
#include "shell/ui/CMainWindowFileDialogs.h"
#include "shell/ui/CMainWindowSaving.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <string>

namespace
{
// The remembered folder is stored under FilterDirectories/ plus this exact text, so it must match
// the window's own model filter to the character.
const char* const kModelFilter = "Verdaxion Model Files (*.vpm)";

// A shown window over a fresh settings store whose boxes and file dialogs
// are scripted, and a scratch folder.
class MainWindowDocumentsTest : public ::testing::Test
{
protected:
    MainWindowDocumentsTest() { EnsureWidgetsApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_folder.isValid());
        m_pWindow = std::make_unique<MainWindow>(true);
        auto pService = std::make_unique<RecordingMessageService>();
        // Kept for scripting and reading the service after the window has taken it over; it is
        // valid only as long as the window holds that service.
        m_pService = pService.get();
        m_pWindow->SetMessageService(std::move(pService));
        // No Compiler runs unless a test asks for one.
        m_pWindow->GetSaving().SetCompilerLauncher(Scratch("no-launcher"));
    }

    // Joins the names without touching the disk; callers create folders and files themselves where
    // they need them.
    QString Scratch(const QString& strName) const { return m_folder.path() + "/" + strName; }
    QMdiArea* Area() const { return m_pWindow->findChild<QMdiArea*>("mdiArea"); }
    int SubWindowCount() const { return static_cast<int>(Area()->subWindowList().size()); }
    // The view renders printed text on a timer once it has rendered lately;
    // what was printed is read after rendering what waits.
    QString Console() const
    {
        m_pWindow->textOutput->UpdateConsole();
        return m_pWindow->textOutput->toPlainText();
    }
    // at() throws when the question was never asked, which fails the test instead of reading past
    // the end.
    QString StartOf(size_t nQuestion) const { return m_pService->m_vFileQuestions.at(nQuestion).strStart; }

    // Makes the parent folders, then saves a document to which nothing was added. A false result
    // means the file was not written, so callers assert on it.
    static bool WriteEmptyModel(const QString& strPath)
    {
        QDir().mkpath(QFileInfo(strPath).absolutePath());
        CTreeDocument document;
        return document.Save(strPath.toStdString(), false).Report(ZelSysApp::Instance());
    }

    // A launcher that records its arguments, the settings file and its
    // folder's mode into strRecord, then runs strBody (with $out, the
    // settings' output folder, and $atlas set).
    QString WriteLauncher(const QString& strRecord, const QString& strBody)
    {
        const QString strPath = Scratch("launcher.sh");
        QFile file(strPath);
        // EXPECT is used because the function returns a value; a fatal ASSERT compiles only in
        // functions returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The second script argument is the settings file. The first sed drops a literal * in
        // front of the output folder. sed prints lines that do not match unchanged, so both values
        // come out clean only if the settings are a single line. strBody is appended after arg()
        // has run, so a % in it is left alone.
        file.write(QStringLiteral("#!/bin/bash\n"
                                  "printf '%s\\n' \"$@\" > '%1'\n"
                                  "cp \"$2\" '%1.vqs'\n"
                                  "stat -c %a \"$(dirname \"$2\")\" > '%1.mode'\n"
                                  "out=\"$(sed -e 's/.*Output directory\" Value=\"\\*\\([^\"]*\\)\".*/\\1/' \"$2\")\"\n"
                                  "atlas=\"$(sed -e 's/.*<Atlas Name=\"\\([^\"]*\\)\".*/\\1/' \"$2\")\"\n")
                       .arg(strRecord)
                       .toUtf8() +
                   strBody.toUtf8() + "\n");
        // Closing writes the buffered script out before anything starts it.
        file.close();
        // The script is started as a program, so its owner needs the execute right.
        QFile::setPermissions(strPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_pWindow->GetSaving().SetCompilerLauncher(strPath);
        return strPath;
    }

    // The paths that the next file dialog answers.
    void Answer(const QStringList& paths)
    {
        // Pads or cuts the answers to the number of questions asked so far. A question skipped
        // this way has an empty answer, which stands for a cancelled dialog.
        m_pService->m_vFileAnswers.resize(m_pService->m_vFileQuestions.size());
        m_pService->m_vFileAnswers.push_back(paths);
    }

    // Destroyed in reverse order, so the window goes before the folder and the settings it works
    // on.
    TempSettingsStore m_store;
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingMessageService* m_pService = nullptr;
};

// Questions are counted through the whole test: 0 and 1 are the saves, 2 and 3 the wind files, 4
// is File Open, 5 to 7 are the image saves. A dialog added in between shifts every later index.
TEST_F(MainWindowDocumentsTest, DialogsStartInTheFolderRememberedForTheirExactFilter)
{
    const QString strDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_pWindow->fileNew();
    // First save of a new model: the documents folder.
    Answer({Scratch("a/oak.vpm")});
    // The folder has to exist before the save, as the scripted dialog only names a path in it.
    QDir().mkpath(Scratch("a"));
    ASSERT_TRUE(m_pWindow->GetSaving().Save());
    EXPECT_EQ(StartOf(0), strDocuments);
    // A saved model's dialog opens on its file, whatever folder is remembered.
    QSettings().setValue(QStringLiteral("FilterDirectories/") + kModelFilter, Scratch("elsewhere"));
    // No answer is queued, so this dialog is cancelled and the model keeps its path.
    m_pWindow->GetSaving().SlotSaveAs();
    EXPECT_EQ(StartOf(1), Scratch("a/oak.vpm"));

    // An unused filter opens in the samples beside the program.
    const QString strSamples = QString::fromStdString(m_pWindow->GetApp().GetAppDirectory()) + "/../samples/";
    m_pWindow->GetFileDialogs().GetOpenFileNames(m_pWindow.get(), "Open", "Wind Files (*.vwf)", QString());
    EXPECT_EQ(StartOf(2), strSamples);

    // Several files remember the first one's folder.
    Answer({Scratch("b/calm.vwf"), Scratch("c/storm.vwf")});
    // The answer went in at index 3, after the three questions already asked.
    EXPECT_EQ(m_pWindow->GetFileDialogs().GetOpenFileNames(m_pWindow.get(), "Open", "Wind Files (*.vwf)", QString()).size(), 2);
    EXPECT_EQ(QSettings().value("FilterDirectories/Wind Files (*.vwf)").toString(), Scratch("b"));
    // Each opened model's folder is remembered for models.
    ASSERT_TRUE(WriteEmptyModel(Scratch("b/one.vpm")));
    ASSERT_TRUE(WriteEmptyModel(Scratch("c/two.vpm")));
    Answer({Scratch("b/one.vpm"), Scratch("c/two.vpm")});
    m_pWindow->fileOpen();
    EXPECT_EQ(m_pService->m_vFileQuestions[4].strCaption, "Open Verdaxion Model File");
    // The models are opened one after the other, so the last folder, c, stays. For the wind files
    // above it was the first one, b.
    EXPECT_EQ(QSettings().value(QStringLiteral("FilterDirectories/") + kModelFilter).toString(), Scratch("c"));
    // The new model from the start of the test plus the two opened files.
    EXPECT_EQ(SubWindowCount(), 3);

    // Filters that differ in one character keep separate folders.
    Answer({Scratch("d/x.tga")});
    m_pWindow->GetFileDialogs().GetSaveFileName(m_pWindow.get(), "Save", "Targa (*.tga)", QString());
    // The second space before the bracket makes this another filter, with no folder of its own
    // yet.
    m_pWindow->GetFileDialogs().GetSaveFileName(m_pWindow.get(), "Save", "Targa  (*.tga)", "pic.tga");
    m_pWindow->GetFileDialogs().GetSaveFileName(m_pWindow.get(), "Save", "Targa (*.tga)", "pic.tga");
    // A save dialog with an unused filter falls back to the documents folder, while the open
    // dialog above fell back to the samples. The suggested name is appended to the folder.
    EXPECT_EQ(StartOf(6), strDocuments + "/pic.tga");
    EXPECT_EQ(StartOf(7), Scratch("d") + "/pic.tga");
    EXPECT_FALSE(m_pWindow->GetFileDialogs().IsFileDialogOpen());
}

TEST_F(MainWindowDocumentsTest, TheRecentFilesHoldSixteenNewestFirstEachPathOnce)
{
    // One file more than the list holds: after opening m0 to m16 in order, m0 has dropped out, m16
    // is first and m1 last.
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(WriteEmptyModel(Scratch(QStringLiteral("m%1.vpm").arg(i))));
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(m_pWindow->OpenFile(Scratch(QStringLiteral("m%1.vpm").arg(i))));
    const QStringList recent = QSettings().value("recentFileList").toStringList();
    ASSERT_EQ(recent.size(), 16);
    EXPECT_EQ(recent.first(), Scratch("m16.vpm"));
    EXPECT_EQ(recent.last(), Scratch("m1.vpm"));

    QStringList texts;
    // The File menu holds other actions too; the recent entries are recognised by the model path
    // in their data.
    for (QAction* pAction : m_pWindow->menuFile->actions())
        if (pAction->data().toString().endsWith(".vpm"))
            texts << pAction->text();
    ASSERT_EQ(texts.size(), 16);
    EXPECT_TRUE(texts[0].startsWith("&1 ")) << texts[0].toStdString();
    EXPECT_TRUE(texts[8].startsWith("&9 ")) << texts[8].toStdString();
    // Only the first nine entries get a digit as shortcut. From the tenth on exactly three spaces
    // take the place of "&9 ", hence the check against a fourth.
    EXPECT_TRUE(texts[9].startsWith("   ") && !texts[9].startsWith("    ")) << texts[9].toStdString();
    auto* pAnchor = m_pWindow->findChild<QAction*>("actionRecentFiles");
    ASSERT_NE(pAnchor, nullptr);
    EXPECT_FALSE(pAnchor->isVisible());

    // The same path twice: two windows, one entry, first.
    ASSERT_TRUE(m_pWindow->OpenFile(Scratch("m5.vpm")));
    // The 17 models opened before stay open and this adds one more, so opening a path again does
    // not switch to its existing window.
    EXPECT_EQ(SubWindowCount(), 18);
    const QStringList again = QSettings().value("recentFileList").toStringList();
    EXPECT_EQ(again.count(Scratch("m5.vpm")), 1);
    EXPECT_EQ(again.first(), Scratch("m5.vpm"));

    // A recent entry opens its file.
    QAction* pEntry = nullptr;
    // The entry is looked up anew, since the list has changed since the texts were read.
    for (QAction* pAction : m_pWindow->menuFile->actions())
        if (pAction->data().toString() == Scratch("m9.vpm"))
            pEntry = pAction;
    ASSERT_NE(pEntry, nullptr);
    pEntry->trigger();
    EXPECT_EQ(SubWindowCount(), 19);
    EXPECT_EQ(MainWindow::GetDocumentPath(*m_pWindow->GetActiveTreeWindow()), Scratch("m9.vpm").toStdString());

    // Backslashes are stored as '/'.
    m_pWindow->SetCurrentFile("C:\\trees\\oak.vpm");
    // The path is only recorded here, not opened, so it need not exist.
    EXPECT_EQ(QSettings().value("recentFileList").toStringList().first(), "C:/trees/oak.vpm");
}

TEST_F(MainWindowDocumentsTest, AFileThatIsNoModelLeavesNoWindowAndTheOthersUntouched)
{
    ASSERT_TRUE(WriteEmptyModel(Scratch("good.vpm")));
    ASSERT_TRUE(m_pWindow->OpenFile(Scratch("good.vpm")));
    // Kept to compare the active document by identity after each failed open.
    CTreeDocument* pGood = m_pWindow->GetActiveTreeWindow();
    // A modified model would lose work if a failed open replaced or reset it.
    pGood->SetModified(true);

    QFile text(Scratch("notes.vpm"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are notes\n");
    text.close();
    QFile whole(Scratch("good.vpm"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(Scratch("cut.vpm"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Half of a valid model begins correctly and breaks off, while notes.vpm is wrong from its
    // first byte. The two fail at different points of the loading.
    cut.write(whole.readAll().left(static_cast<int>(whole.size() / 2)));
    cut.close();

    for (const char* pName : {"notes.vpm", "cut.vpm"})
    {
        const size_t nMessages = m_pService->m_vMessages.size();
        const QString strConsole = Console();
        EXPECT_FALSE(m_pWindow->OpenFile(Scratch(pName))) << pName;
        // The reason may come as a message or as console text; either one is accepted.
        EXPECT_TRUE(m_pService->m_vMessages.size() > nMessages || Console() != strConsole)
            << pName << ": the loader says why";
        EXPECT_EQ(SubWindowCount(), 1) << pName;
        EXPECT_EQ(m_pWindow->GetActiveTreeWindow(), pGood) << pName;
        EXPECT_TRUE(pGood->IsModified()) << pName;
        EXPECT_EQ(MainWindow::GetDocumentPath(*pGood), Scratch("good.vpm").toStdString());
    }
}

TEST_F(MainWindowDocumentsTest, FileOpenRefusesADamagedModelWithItsReasonInTheAlert)
{
    ASSERT_TRUE(WriteEmptyModel(Scratch("good.vpm")));
    ASSERT_TRUE(m_pWindow->OpenFile(Scratch("good.vpm")));
    CTreeDocument* pGood = m_pWindow->GetActiveTreeWindow();
    pGood->SetModified(true);

    // A plain model file of a Tree and a Spine generator whose one Tree node
    // is made by the named one.
    auto WriteModel = [&](const char* pName, const char* pRootGenerator) {
        QFile file(Scratch(pName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The argument fills in the generator of the only node. The rest of the file stays the
        // same, so the choice of generator alone decides whether the model is accepted.
        file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<Verdaxion Version=\"7\"><Window/><Generators>"
                                  "<Generator Type=\"Tree\"><GUID>AB49WgAAAAALAAAA5X4AAA==</GUID></Generator>"
                                  "<Generator Type=\"Spine\"><GUID>AB49WgAAAAASAAAA5X4AAA==</GUID></Generator>"
                                  "</Generators><Nodes><Node Type=\"Tree\"><GeneratorGUID>%1</GeneratorGUID>"
                                  "<GUID>AB49WgAAAAAaAAAA5X4AAA==</GUID></Node></Nodes></Verdaxion>\n")
                       .arg(QLatin1String(pRootGenerator))
                       .toUtf8());
    };
    // This GUID is the one of the Tree generator in the text above; the next call passes the Spine
    // generator's.
    WriteModel("rooted.vpm", "AB49WgAAAAALAAAA5X4AAA==");
    WriteModel("spineroot.vpm", "AB49WgAAAAASAAAA5X4AAA==");
    QFile cut(Scratch("cut.vpm"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write("<?xml version=\"1.0\"?>\n<Verdaxion Version=\"7\"><Window/><Gen");
    cut.close();

    struct Case
    {
        const char* m_pName;
        const char* m_pReason; // after the path
    };
    // The second reason stops before the byte number, since startsWith leaves the rest of the
    // message open.
    const Case aCases[] = {
        {"spineroot.vpm", "] is not a valid Verdaxion file: it needs exactly one root Tree node."},
        {"cut.vpm", "] is invalid or corrupt. The file cannot be read: its XML is not well formed at byte "},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const size_t nMessages = m_pService->m_vMessages.size();
        Answer({Scratch(c.m_pName)});
        m_pWindow->fileOpen();
        // Exactly one alert for each refused file, so the reason is not split over several boxes.
        ASSERT_EQ(m_pService->m_vMessages.size(), nMessages + 1);
        EXPECT_TRUE(m_pService->m_vMessages.back().strText.startsWith("File [" + Scratch(c.m_pName) + c.m_pReason))
            << m_pService->m_vMessages.back().strText.toStdString();
        EXPECT_EQ(SubWindowCount(), 1);
        EXPECT_EQ(m_pWindow->GetActiveTreeWindow(), pGood);
        EXPECT_TRUE(pGood->IsModified());
        // The model already open must keep its content too, not only its window and path.
        EXPECT_NE(pGood->GetTreeModel().GetRootNode(), nullptr);
        EXPECT_EQ(MainWindow::GetDocumentPath(*pGood), Scratch("good.vpm").toStdString());
    }

    // The same file with its Tree node made by the Tree generator opens.
    Answer({Scratch("rooted.vpm")});
    m_pWindow->fileOpen();
    ASSERT_EQ(SubWindowCount(), 2);
    // Shows that the file got a window of its own instead of replacing the model already open.
    ASSERT_NE(m_pWindow->GetActiveTreeWindow(), pGood);
    EXPECT_NE(m_pWindow->GetActiveTreeWindow()->GetTreeModel().GetRootNode(), nullptr);
}

TEST_F(MainWindowDocumentsTest, UntitledModelsAndBackupsAskForANameFromAnEmptyStart)
{
    // Not on the backup file: in the models' remembered folder.
    const QString strDocuments = m_folder.path();
    // Only the leading ~ marks this file as a backup; its extension is that of a normal model.
    ASSERT_TRUE(WriteEmptyModel(Scratch("~oak.vpm")));
    ASSERT_TRUE(m_pWindow->OpenFile(Scratch("~oak.vpm")));
    EXPECT_FALSE(m_pWindow->GetSaving().Save()) << "cancelled";
    ASSERT_EQ(m_pService->m_vFileQuestions.size(), 1u);
    // Opening the file remembered its folder for the model filter. The start is that bare folder,
    // without ~oak.vpm as a suggested name, which a normal saved model would get.
    EXPECT_EQ(StartOf(0), strDocuments);

    m_pWindow->fileNew();
    EXPECT_FALSE(m_pWindow->GetSaving().Save());
    ASSERT_EQ(m_pService->m_vFileQuestions.size(), 2u);
    EXPECT_EQ(StartOf(1), strDocuments);
    // The [*] is Qt's placeholder for the modified mark, and windowTitle() returns it as it
    // stands.
    EXPECT_EQ(Area()->currentSubWindow()->windowTitle(), "New Verdaxion[*]");
}

TEST_F(MainWindowDocumentsTest, OnlyASuccessfulFullSaveRunsTheCompiler)
{
    const QString strRecord = Scratch("record");
    // The output folder ends in a slash, so $out$atlas is a folder inside it. The script puts a
    // run-time file there, as a successful compile would.
    WriteLauncher(strRecord, "mkdir -p \"$out$atlas\" && touch \"$out$atlas/oak.vrt\"");
    ASSERT_TRUE(WriteEmptyModel(Scratch("oak_001.vpm")));
    ASSERT_TRUE(m_pWindow->OpenFile(Scratch("oak_001.vpm")));

    m_pWindow->GetSaving().SlotSaveIncremental();
    // The number in the name goes up by one, from oak_001 to oak_002, and the open model moves on
    // to the new file.
    EXPECT_EQ(MainWindow::GetDocumentPath(*m_pWindow->GetActiveTreeWindow()), Scratch("oak_002.vpm").toStdString());
    // The launcher writes its record before anything else, so a missing record means that it was
    // never started.
    EXPECT_FALSE(QFile::exists(strRecord)) << "an incremental save compiles nothing";

    // Into a folder that does not exist: the save fails.
    Answer({Scratch("missing/oak.vpm")});
    EXPECT_FALSE(m_pWindow->GetSaving().SaveAs(false));
    EXPECT_FALSE(QFile::exists(strRecord)) << "a failed save compiles nothing";

    // The failed Save As left the model at oak_002.vpm, so this save needs no dialog. It is the
    // first one that may compile.
    ASSERT_TRUE(m_pWindow->GetSaving().Save());
    EXPECT_TRUE(QFile::exists(strRecord));
    // The folder is named after the model file: oak_002.vpm gives oak_002_Atlas.
    EXPECT_TRUE(QFile::exists(Scratch("oak_002_Atlas/oak.vrt")));
}

TEST_F(MainWindowDocumentsTest, ClosingTheWindowAsksForEachModifiedModelAndCancelKeepsTheRest)
{
    for (int i = 0; i < 3; ++i)
    {
        m_pWindow->fileNew();
        m_pWindow->GetActiveTreeWindow()->SetModified(true);
    }
    // The answers are used in order. No closes the first model and Cancel ends the whole close, so
    // two questions are asked and two of the three models remain.
    m_pService->m_vAnswers = {QMessageBox::No, QMessageBox::Cancel};
    EXPECT_FALSE(m_pWindow->close());
    EXPECT_EQ(m_pService->m_vMessages.size(), 2u);
    EXPECT_EQ(SubWindowCount(), 2);
    EXPECT_TRUE(m_pWindow->isVisible());
    for (QMdiSubWindow* pSubWindow : Area()->subWindowList())
        EXPECT_TRUE(pSubWindow->isVisible());

    m_pService->m_vMessages.clear();
    m_pService->m_vAnswers.clear();
    // With the scripted list empty, this value answers every question.
    m_pService->m_eAnswer = QMessageBox::No;
    for (int i = 0; i < 1; ++i)
    {
        m_pWindow->fileNew();
        m_pWindow->GetActiveTreeWindow()->SetModified(true);
    }
    EXPECT_TRUE(m_pWindow->close());
    // The two models left over and the one just added make three questions.
    EXPECT_EQ(m_pService->m_vMessages.size(), 3u);
    EXPECT_EQ(SubWindowCount(), 0);
    EXPECT_EQ(m_pWindow->GetActiveTreeWindow(), nullptr);
    // An untitled model is asked for without a name; a saved one has its file name in brackets.
    EXPECT_EQ(m_pService->m_vMessages[0].strText, "This tree has been modified.");
}

TEST_F(MainWindowDocumentsTest, ADeclinedCloseLeavesTheIdlePassRunning)
{
    m_pWindow->fileNew();
    m_pWindow->GetActiveTreeWindow()->SetModified(true);
    // This sets the compute request and is what keeps the idle timer running at the next check.
    m_pWindow->GetApp().RequestRecompute();
    ASSERT_TRUE(m_pWindow->GetIdleTimer()->isActive());
    m_pService->m_eAnswer = QMessageBox::Cancel;
    EXPECT_FALSE(m_pWindow->close());
    // The compute asked for before the close still comes.
    EXPECT_TRUE(m_pWindow->GetIdleTimer()->isActive());
    QElapsedTimer clock;
    clock.start();
    // Stops as soon as the timer is idle, and otherwise gives up after about 3 s, so a pass that
    // never finishes does not keep the test waiting.
    while (m_pWindow->GetIdleTimer()->isActive() && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Checks the request itself, because a stopped timer alone could also mean that the compute
    // was dropped.
    EXPECT_FALSE(m_pWindow->GetIdleRequests().IsSet(CIdleRequests::COMPUTE));
}

TEST_F(MainWindowDocumentsTest, ATabCloseAsksForItsOwnModel)
{
    ASSERT_TRUE(WriteEmptyModel(Scratch("first.vpm")));
    ASSERT_TRUE(WriteEmptyModel(Scratch("second.vpm")));
    ASSERT_TRUE(m_pWindow->OpenFile(Scratch("first.vpm")));
    m_pWindow->GetActiveTreeWindow()->SetModified(true);
    ASSERT_TRUE(m_pWindow->OpenFile(Scratch("second.vpm")));
    m_pService->m_eAnswer = QMessageBox::Cancel;
    // Tab 0 holds first.vpm while second.vpm is active, so the question shows whether the tab's
    // own model is asked for.
    m_pWindow->SlotCloseTab(0);
    ASSERT_EQ(m_pService->m_vMessages.size(), 1u);
    EXPECT_EQ(m_pService->m_vMessages[0].strText, "The tree [first.vpm] has been modified.");
    EXPECT_EQ(SubWindowCount(), 2);
    m_pService->m_eAnswer = QMessageBox::No;
    m_pWindow->SlotCloseTab(0);
    // One tab is left by now. An index outside the tabs has to be ignored, not end up closing the
    // remaining model.
    m_pWindow->SlotCloseTab(5);
    EXPECT_EQ(SubWindowCount(), 1);
    EXPECT_EQ(MainWindow::GetDocumentPath(*m_pWindow->GetActiveTreeWindow()), Scratch("second.vpm").toStdString());
}

TEST_F(MainWindowDocumentsTest, TheShownWindowsFileDialogsServeEveryObject)
{
    // Objects without a window at hand reach the dialogs through this global access point, so it
    // must lead to the shown window's own dialogs.
    EXPECT_EQ(FileDialogs::Get(), &m_pWindow->GetFileDialogs());
    Answer({Scratch("calm.vwf")});
    EXPECT_EQ(FileDialogs::Get()->GetOpenFileName("Load Wind Data", "Wind Files (*.vwf)"),
              Scratch("calm.vwf").toStdString());
    ASSERT_EQ(m_pService->m_vFileQuestions.size(), 1u);
    EXPECT_EQ(m_pService->m_vFileQuestions[0].strFilter, "Wind Files (*.vwf)");
    // Destroying the window has to clear the global pointer, or later callers would use a dead
    // object. m_pService is no longer usable from here on.
    m_pWindow.reset();
    EXPECT_EQ(FileDialogs::Get(), nullptr);
    MainWindow batch(false);
    EXPECT_EQ(FileDialogs::Get(), nullptr);
    // A batch window does not register its dialogs, and asking them directly gives an empty list,
    // as a cancelled dialog would.
    EXPECT_TRUE(batch.GetFileDialogs().GetOpenFileNames(nullptr, "Open", kModelFilter, QString()).isEmpty());
}

TEST_F(MainWindowDocumentsTest, TheCompilerGetsTheSettingsAndItsFilesComeIntoAFolderBeside)
{
    const QString strRecord = Scratch("record");
    // A chatty Compiler: 1 MB on its output must not stall the run.
    WriteLauncher(strRecord, "head -c 1048576 /dev/zero\n"
                             "mkdir -p \"$out$atlas\" && echo vrt > \"$out$atlas/oak.vrt\" && "
                             "echo tga > \"$out$atlas/oak_bark.tga\" && echo tga > \"$out$atlas/oak_leaf.tga\" && "
                             "echo no > \"$out$atlas/oak.txt\"");
    ASSERT_TRUE(WriteEmptyModel(Scratch("trees/oak.vpm")));
    // The model's own texture of a compiled texture's name, a run-time file
    // from before, the last compile's run-time file, and a texture the
    // model uses that lies in the run-time folder.
    ASSERT_TRUE(QDir().mkpath(Scratch("trees/oak_Atlas")));
    // All four files hold "old", so their content tells later whether the compile replaced them or
    // left them alone.
    for (const char* pName :
         {"trees/oak_bark.tga", "trees/oak.vrt", "trees/oak_Atlas/oak.vrt", "trees/oak_Atlas/oak_leaf.tga"})
    {
        QFile old(Scratch(pName));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(m_pWindow->OpenFile(Scratch("trees/oak.vpm")));
    CAssets& assets = m_pWindow->GetActiveTreeWindow()->GetTreeModel().GetAssets();
    // The path is relative to the model's folder and makes oak_leaf.tga a texture in use. The
    // material is added after loading, so it exists in the open model and not in the file written
    // above.
    assets.GetMaterialAt(assets.AddMaterial("Leaf", 7))->LayerFile[SMaterialAsset::kDiffuse] = "oak_Atlas/oak_leaf.tga";
    m_pWindow->GetSaving().CompileTree();

    QFile record(strRecord);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    // The launcher writes one argument per line, and the empty part after the last line break is
    // skipped.
    const QStringList arguments = QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0], "-compile");
    EXPECT_TRUE(arguments[1].endsWith("/temp.vqs"));
    const QString strTemp = QFileInfo(arguments[1]).absolutePath();
    EXPECT_FALSE(QDir(strTemp).exists()) << "the temporary folder is removed";
    // The launcher noted the mode during the run, as the folder is gone by now. 700 gives access
    // to its owner only.
    QFile mode(strRecord + ".mode");
    ASSERT_TRUE(mode.open(QIODevice::ReadOnly));
    EXPECT_EQ(mode.readAll().trimmed(), "700");

    // The model's LOD is off: no billboards, the default atlas size.
    QFile settings(strRecord + ".vqs");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const std::string strModel = Scratch("trees/oak.vpm").toStdString();
    // The expected text comes from the same writer, so this checks the values handed to it and not
    // the format.
    EXPECT_EQ(settings.readAll().toStdString(),
              CompileSettingsText::Write(strTemp.toStdString() + "/", "oak_Atlas", 4, {{strModel, false, false}}));

    // A missing file gives an empty array, which matches none of the contents expected below.
    auto contents = [](const QString& strPath)
    {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Nothing beside the model changes; the folder gets the new files.
    EXPECT_EQ(contents(Scratch("trees/oak_bark.tga")), "old");
    EXPECT_EQ(contents(Scratch("trees/oak.vrt")), "old");
    EXPECT_EQ(contents(Scratch("trees/oak_Atlas/oak.vrt")), "vrt\n");
    EXPECT_EQ(contents(Scratch("trees/oak_Atlas/oak_bark.tga")), "tga\n");
    EXPECT_EQ(contents(Scratch("trees/oak_Atlas/oak_leaf.tga")), "old") << "the model uses it";
    EXPECT_TRUE(Console().contains("[oak_leaf.tga] in [" + QDir(Scratch("trees/oak_Atlas")).absolutePath() +
                                   "] is a file the model uses"))
        << Console().toStdString();
    // The script made oak.txt in the output folder as well, so leaving it out is a choice by kind
    // of file.
    EXPECT_FALSE(QFile::exists(Scratch("trees/oak_Atlas/oak.txt")));
    // The complete listing also catches a stray file that the single checks above would miss.
    EXPECT_EQ(QDir(Scratch("trees")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"oak.vpm", "oak.vrt", "oak_Atlas", "oak_bark.tga"}));
    EXPECT_FALSE(Console().contains("problem with the Verdaxion Compiler"));
    // The Output says what was written where.
    const QString strReport = "Compiled [" + Scratch("trees/oak.vpm") + "]: wrote ";
    ASSERT_TRUE(Console().contains(strReport)) << Console().toStdString();
    // Cuts the report out of the console, from its first words to the next line break, so that the
    // checks below do not match text from other lines.
    const QString strLine = Console().mid(Console().indexOf(strReport)).section(QLatin1Char(0x0a), 0, 0).trimmed();
    EXPECT_TRUE(strLine.contains("oak.vrt")) << strLine.toStdString();
    EXPECT_TRUE(strLine.contains("oak_bark.tga")) << strLine.toStdString();
    EXPECT_FALSE(strLine.contains("oak.txt")) << strLine.toStdString();
    // The compile produced this file, but the copy in use was kept, so it must not be reported as
    // written.
    EXPECT_FALSE(strLine.contains("oak_leaf.tga")) << strLine.toStdString();
    EXPECT_TRUE(strLine.endsWith("into [" + QDir(Scratch("trees/oak_Atlas")).absolutePath() + "]"))
        << strLine.toStdString();
}

TEST_F(MainWindowDocumentsTest, AFailedCompileWarnsOnTheConsole)
{
    ASSERT_TRUE(WriteEmptyModel(Scratch("oak.vpm")));
    ASSERT_TRUE(m_pWindow->OpenFile(Scratch("oak.vpm")));
    // The Compiler says why on its output; the Output shows it.
    const QString strMakeVrt = "echo '<error>The tree is bad.' && echo 'Loading' && "
                               "mkdir -p \"$out$atlas\" && touch \"$out$atlas/oak.vrt\"";
    // The first two bodies leave a run-time file and then fail, so the file alone does not count
    // as success. The third ends with 0 but makes no file, so the exit code alone does not either.
    const struct
    {
        QString strBody;
        const char* pReason;
    } cases[] = {
        {strMakeVrt + "\nkill -SEGV $$", "the Compiler crashed"},
        {strMakeVrt + "\nexit 3", "the Compiler ended with code 3"},
        {"echo '<error>The tree is bad.' >&2; exit 0", "the Compiler brought no run-time file back"},
    };
    for (const auto& c : cases)
    {
        // Cleared so that each case is judged by its own output and not by that of the case
        // before.
        m_pWindow->textOutput->clear();
        // Writes over the same script file, so each case runs its own body.
        WriteLauncher(Scratch("record"), c.strBody);
        m_pWindow->GetSaving().CompileTree();
        const QString strConsole = Console();
        EXPECT_TRUE(strConsole.contains("There may have been a problem with the Verdaxion Compiler."))
            << c.strBody.toStdString() << "\n" << strConsole.toStdString();
        EXPECT_TRUE(strConsole.contains("[" + Scratch("oak.vpm") + "] was not compiled: " + c.pReason))
            << strConsole.toStdString();
        // The third case prints its error to the error stream, so both output streams have to
        // reach the console.
        EXPECT_TRUE(strConsole.contains("The tree is bad.")) << strConsole.toStdString();
        // Of the Compiler's lines only the marked error is passed on; plain progress text is not.
        EXPECT_FALSE(strConsole.contains("Loading")) << strConsole.toStdString();
        EXPECT_FALSE(strConsole.contains("Compiled [")) << c.strBody.toStdString();
    }
}

TEST_F(MainWindowDocumentsTest, TheWritableCheckCreatesNoModelFile)
{
    // The body does nothing, but the launcher still writes its record first, which is how a run
    // would show.
    WriteLauncher(Scratch("record"), "exit 0");
    ASSERT_TRUE(WriteEmptyModel(Scratch("oak.vpm")));
    ASSERT_TRUE(m_pWindow->OpenFile(Scratch("oak.vpm")));
    // Removed after the opening, so the model still has a path but no file. A check that opened
    // the path for writing would create it again.
    ASSERT_TRUE(QFile::remove(Scratch("oak.vpm")));
    m_pWindow->GetSaving().CompileTree();
    EXPECT_FALSE(QFile::exists(Scratch("oak.vpm")));
    EXPECT_FALSE(QFile::exists(Scratch("record"))) << "a model without its file is not compiled";
    // An untitled model has no path at all, which is the other way to have nothing to compile.
    m_pWindow->fileNew();
    m_pWindow->GetSaving().CompileTree();
    EXPECT_FALSE(QFile::exists(Scratch("record"))) << "nor an untitled one";
}
} // namespace
