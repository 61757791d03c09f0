// The settings-file commands: incremental names and saves, the recent
// files, the unsaved-changes and exit questions, the check for trees
// changed on disk, and the LOD commands over several trees.

#include "WindowFixture.h"

#include "ActivateWindow.h"

#include "CConsoleView.h"
#include "TestDataFiles.h"
#include "app/IncrementalSaveName.h"
#include "dialogs/CWindLodDialog.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace
{
// Gives each test its own folder for settings files and short ways to save, to mark the document
// changed and to read what the user would have been told. The LOD tests further down build on it
// as well.
class SettingsFileCommandsTest : public CompilerWindowTest
{
protected:
    CSettingsDocument& Document() const { return m_pWindow->GetDocument(); }
    // Saves through the document, past the window's commands and the chooser; the document then
    // has this path as its current file. EXPECT is used because ASSERT cannot return from a
    // function that gives back a value.
    QString Saved(const char* pName)
    {
        const QString strPath = m_folder.filePath(QString::fromLatin1(pName));
        EXPECT_TRUE(Document().SaveFile(strPath.toStdString()));
        return strPath;
    }
    QStringList RecentFiles() { return CompilerStore().value("RecentFileList").toStringList(); }
    // The alert boxes the console showed.
    QStringList Alerts()
    {
        // The console is brought up to date first, so that boxes it still has to show are among
        // the messages read. The list covers the whole test, so later alerts stand at higher
        // positions.
        Form().m_pwOutputText->UpdateConsole();
        QStringList texts;
        for (const CMessageBoxService::SMessage& message : m_pMessages->m_vMessages)
            texts << message.strText;
        return texts;
    }
    // An undo record without an object is enough to make the document count as changed; no setting
    // is altered.
    void MarkChanged() { m_pWindow->PushUndo(nullptr, "edit", false); }

    QTemporaryDir m_folder;
};

// Digits after the last underscore go up by one and are padded to three places, so 099 becomes 100
// and 9 becomes 010. Without such a number "_001" is added before the extension.
TEST(IncrementalSaveNameTest, TheNumberAfterTheLastUnderscoreOfTheNameGoesUp)
{
    // "v2" is not purely digits and stays part of the name, while a bare underscore at the end is
    // filled with 001 rather than doubled. The dot in "my.trees" and the number in "old_7" belong
    // to folders and must not be taken for an extension or a counter.
    const std::pair<const char*, const char*> cases[] = {
        {"C:/w/forest.vqs", "C:/w/forest_001.vqs"},
        {"/w/forest_001.vqs", "/w/forest_002.vqs"},
        {"/w/forest_099.vqs", "/w/forest_100.vqs"},
        {"/w/forest_v2.vqs", "/w/forest_v2_001.vqs"},
        {"/w/forest_.vqs", "/w/forest_001.vqs"},
        {"/w/my.trees/forest", "/w/my.trees/forest_001"},
        {"/w/old_7/forest.vqs", "/w/old_7/forest_001.vqs"},
        {"C:\\w\\forest_9.vqs", "C:\\w\\forest_010.vqs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncrementalSaveName(c.first), c.second) << c.first;
}

TEST_F(SettingsFileCommandsTest, IncrementalSaveWritesTheNextNameAndNeverOverwrites)
{
    // A disabled action ignores trigger(), so it is enabled by hand to reach the check for a
    // missing current file.
    Form().actionSaveIncremental->setEnabled(true);
    Form().actionSaveIncremental->trigger();
    EXPECT_EQ(Alerts(), QStringList{"Cannot save incremental version with no current save file."});
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());

    Saved("forest.vqs");
    // The save must clear this changed state, which the flag below shows.
    MarkChanged();
    Form().actionSaveIncremental->trigger();
    EXPECT_TRUE(QFile::exists(m_folder.filePath("forest_001.vqs")));
    EXPECT_TRUE(m_pWindow->HasStateFlag(MainWindow::STATE_DOCUMENT_UNCHANGED));
    EXPECT_EQ(RecentFiles().value(0), m_folder.filePath("forest_001.vqs"));

    // An existing target, even one that cannot be read, blocks the save.
    QFile blocker(m_folder.filePath("forest_002.vqs"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Without any permissions the file still exists but cannot be opened by an ordinary user, so a
    // test for existence by opening it would miss it.
    blocker.setPermissions(QFileDevice::Permissions());
    MarkChanged();
    Form().actionSaveIncremental->trigger();
    // The first alert came from the save without a file, so this one is second. The current file
    // is forest_001.vqs by now, which makes forest_002.vqs the target.
    EXPECT_EQ(Alerts().value(1), "Incremented file already exists. File not saved.");
    // The blocker was made empty, so size 0 shows that nothing was written into it.
    EXPECT_EQ(QFileInfo(m_folder.filePath("forest_002.vqs")).size(), 0);
    // A refused save leaves the document marked as changed.
    EXPECT_FALSE(m_pWindow->HasStateFlag(MainWindow::STATE_DOCUMENT_UNCHANGED));
}

TEST_F(SettingsFileCommandsTest, TheRecentListKeepsTheNewestEightOnceEach)
{
    std::vector<QString> files;
    // Nine files, one more than the list holds.
    for (int k = 0; k < 9; ++k)
        files.push_back(Saved(QStringLiteral("f%1.vqs").arg(k).toLatin1().constData()));
    for (const QString& strFile : files)
        ASSERT_TRUE(m_pWindow->OpenSettingsFile(strFile.toStdString()));
    // After f0 to f8 the list runs from f8 down to f1, with f0 pushed out. Opening f4 again moves
    // it to the front instead of adding it twice: f4, f8, f7, f6, f5, f3, f2, f1.
    ASSERT_TRUE(m_pWindow->OpenSettingsFile(files[4].toStdString()));
    const QStringList recent = RecentFiles();
    ASSERT_EQ(recent.size(), 8);
    EXPECT_EQ(recent[0], files[4]);
    EXPECT_EQ(recent[1], files[8]);
    EXPECT_FALSE(recent.contains(files[0]));
    EXPECT_EQ(recent.count(files[4]), 1);
    ASSERT_EQ(m_pWindow->GetRecentFileActions().size(), 8);
    EXPECT_TRUE(m_pWindow->GetRecentFileActions()[0]->text().startsWith("&1 "));
    // The text of the action starts with its number as the shortcut key, while the full path is
    // kept in its data.
    EXPECT_EQ(m_pWindow->GetRecentFileActions()[0]->data().toString(), files[4]);
    EXPECT_EQ(m_pWindow->windowTitle(), "Verdaxion v7.0.1 Compiler Orvane - " + files[4]);
    // The folder of the last opened file is stored under the name of the file filter.
    EXPECT_EQ(CompilerStore().value("FilterDirectories/Verdaxion Compiler Settings Files (*.vqs)").toString(),
              QFileInfo(files[4]).absolutePath());

    // A file that no longer loads leaves the list and a new document.
    QFile broken(files[8]);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not settings");
    broken.close();
    // Position 1 holds f8, the file just spoiled.
    m_pWindow->GetRecentFileActions()[1]->trigger();
    EXPECT_FALSE(RecentFiles().contains(files[8]));
    EXPECT_EQ(RecentFiles().size(), 7);
    // The failed load does not leave f4 open: the document has no path and one atlas, like a new
    // one.
    EXPECT_TRUE(Document().GetPath().empty());
    EXPECT_EQ(m_pWindow->windowTitle(), "Verdaxion v7.0.1 Compiler Orvane");
    EXPECT_EQ(Document().GetAtlases().size(), 1u);
}

TEST_F(SettingsFileCommandsTest, CancelInTheUnsavedChangesQuestionStopsEveryCommand)
{
    // Written before the second atlas goes in, so the file has one atlas and the open document
    // two; the count tells which of them is shown.
    const QString strOther = Saved("other.vqs");
    Document().InsertNewAtlas();
    MarkChanged();
    m_pMessages->m_eAnswer = QMessageBox::Cancel;
    m_pChooser->m_vAnswers = {strOther};
    Form().actionOpen->trigger();
    Form().actionNew->trigger();
    QCloseEvent closing;
    // sendEvent delivers at once, so the answer can be read from the event. A close event starts
    // out accepted, so a refusal must come from the window.
    QCoreApplication::sendEvent(m_pWindow.get(), &closing);
    EXPECT_FALSE(closing.isAccepted());
    EXPECT_EQ(Document().GetAtlases().size(), 2u);
    // The question comes before the file choice, so after Cancel the chooser is never reached.
    EXPECT_EQ(m_pChooser->m_vStarts.size(), 0u);
    // One question for each of open, new and close.
    ASSERT_EQ(m_pMessages->m_vMessages.size(), 3u);
    EXPECT_EQ(m_pMessages->m_vMessages[0].strText, "Some changed settings are unsaved.");
    EXPECT_EQ(m_pMessages->m_vMessages[0].strInformative, "Do you wish to save your changes?");

    // No goes on without saving.
    m_pMessages->m_eAnswer = QMessageBox::No;
    // The answer given to the chooser above was not used up by the cancelled commands and serves
    // here.
    Form().actionOpen->trigger();
    EXPECT_EQ(Document().GetPath(), strOther.toStdString());
    EXPECT_EQ(Document().GetAtlases().size(), 1u);
}

TEST_F(SettingsFileCommandsTest, ClosingDuringACompileAsksFirst)
{
    // A disabled compile button is what the window takes as a sign of a running compile, so no
    // real compile is needed.
    Form().m_pwCompile->setEnabled(false);
    m_pMessages->m_eAnswer = QMessageBox::No;
    QCloseEvent closing;
    QCoreApplication::sendEvent(m_pWindow.get(), &closing);
    EXPECT_FALSE(closing.isAccepted());
    ASSERT_EQ(m_pMessages->m_vMessages.size(), 1u);
    EXPECT_EQ(m_pMessages->m_vMessages[0].strText, "A compilation process is currently executing.");

    // Yes: the unchanged document may go.
    m_pMessages->m_eAnswer = QMessageBox::Yes;
    // A new document has no unsaved changes, so the compile question is the only one that could
    // hold up the close.
    m_pWindow->FileNew();
    // A fresh event, since the first one has already been refused.
    QCloseEvent again;
    QCoreApplication::sendEvent(m_pWindow.get(), &again);
    EXPECT_TRUE(again.isAccepted());
}

TEST_F(SettingsFileCommandsTest, SaveAsNeverOffersATildeNameAndAFailedSaveChangesNothingShown)
{
    const QString strTilde = Saved("~backup.vqs");
    m_pWindow->SetCurrentFile(strTilde.toStdString());
    // A null string stands for a cancelled choice; only the suggested start matters here.
    m_pChooser->m_vAnswers = {QString()};
    Form().actionSaveAs->trigger();
    ASSERT_EQ(m_pChooser->m_vStarts.size(), 1u);
    EXPECT_FALSE(m_pChooser->m_vStarts[0].contains('~'));

    const QString strTitle = m_pWindow->windowTitle();
    const QStringList recent = RecentFiles();
    MarkChanged();
    // The folder does not exist, so the file cannot be created.
    const QString strUnwritable = m_folder.filePath("no such folder/out.vqs");
    m_pChooser->m_vAnswers = {strUnwritable};
    Form().actionSaveAs->trigger();
    EXPECT_TRUE(Alerts().join('|').contains(strUnwritable));
    EXPECT_FALSE(QFile::exists(strUnwritable));
    // After the failed save the document still counts as changed, and neither the title nor the
    // recent files take up the new path.
    EXPECT_FALSE(m_pWindow->HasStateFlag(MainWindow::STATE_DOCUMENT_UNCHANGED));
    EXPECT_EQ(m_pWindow->windowTitle(), strTitle);
    EXPECT_EQ(RecentFiles(), recent);
}

TEST_F(SettingsFileCommandsTest, ATreeChangedOnDiskIsAskedAboutOnce)
{
    ShowWindow();
    // Works on a copy, because its file time is changed below.
    const QString strModel = m_folder.filePath("broadleaf.vpm");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(TestDataPath("../../samples/broadleaf.vpm")), strModel));
    Document().InsertNewTree(0, strModel.toStdString());
    CSettingsTree* pTree = Document().GetAtlases()[0]->GetTrees()[0];
    RunIdle();
    ASSERT_EQ(m_pWindow->GetShownAtlas(), Document().GetAtlases()[0]);
    // Sets the baseline that later file times are compared with.
    pTree->StoreFileTimes();
    ASSERT_FALSE(pTree->IsExternallyModified());
    QFile model(strModel);
    // setFileTime works only on an open file.
    ASSERT_TRUE(model.open(QIODevice::ReadWrite));
    // A minute ahead, so that the change shows even where file times are coarse.
    ASSERT_TRUE(model.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    model.close();
    ASSERT_TRUE(pTree->IsExternallyModified());
    ASSERT_TRUE(ActivateForKeys(m_pWindow.get()));
    m_pMessages->m_eAnswer = QMessageBox::No;
    m_pWindow->CheckExternallyModified();
    // Answering No must also settle the matter: the second check finds the same change and stays
    // silent.
    m_pWindow->CheckExternallyModified();
    ASSERT_EQ(m_pMessages->m_vMessages.size(), 1u);
    EXPECT_EQ(m_pMessages->m_vMessages[0].strTitle, "Trees Modified");
}

TEST_F(SettingsFileCommandsTest, LodCommandsRefuseTreesWithDifferentLodCounts)
{
    Document().InsertNewTree(0, "/missing/oak.vpm");
    Document().InsertNewTree(0, "/missing/pine.vpm");
    CSettingsTree* pOak = Document().GetAtlases()[0]->GetTrees()[0];
    // Neither model file exists, so the count is set directly in the record to make the oak differ
    // from the pine.
    pOak->GetRecord().m_vLods.resize(3);
    // Both commands go through the same steps, which gives one message each, in this order.
    for (void (MainWindow::*command)() : {&MainWindow::EditWindLod, &MainWindow::EditEffectLod})
        (m_pWindow.get()->*command)();
    ASSERT_EQ(m_pMessages->m_vMessages.size(), 2u);
    EXPECT_EQ(m_pMessages->m_vMessages[0].strTitle, "Wind LOD");
    EXPECT_EQ(m_pMessages->m_vMessages[1].strTitle, "Effect LOD");
    EXPECT_EQ(m_pMessages->m_vMessages[0].strText,
              "These trees have different numbers of LODs, so they cannot be edited concurrently.");
    // A refused command must leave nothing to undo.
    EXPECT_FALSE(m_pWindow->GetUndo().CanUndo());

    // A selected atlas brings its trees; with nothing selected, every tree.
    Document().InsertNewAtlas();
    Document().InsertNewTree(1, "/missing/elm.vpm");
    // The flag is set on the object itself, without going through the view.
    Document().GetAtlases()[1]->SetSelected(true);
    EXPECT_EQ(m_pWindow->CollectTrees(true), (std::vector<CSettingsTree*>{Document().GetAtlases()[1]->GetTrees()[0]}));
    EXPECT_EQ(m_pWindow->CollectTrees(false).size(), 3u);
}
} // namespace

namespace
{
// Two atlases holding the broadleaf sample: two trees in the first, one in
// the second.
class LodCommandsTest : public SettingsFileCommandsTest
{
protected:
    // All three trees come from the same file and so start with equal wind levels, which lets the
    // levels of one serve as the reference for another.
    void SetUp() override
    {
        SettingsFileCommandsTest::SetUp();
        const std::string strSample = TestDataPath("../../samples/broadleaf.vpm");
        Document().InsertNewTree(0, strSample);
        Document().InsertNewTree(0, strSample);
        Document().InsertNewAtlas();
        Document().InsertNewTree(1, strSample);
        // A model that failed to load would have no materials, and the loops over them in the
        // tests would pass without checking anything.
        for (const CSettingsTree* pTree : Trees())
            ASSERT_FALSE(pTree->GetRecord().m_vMaterials.empty());
        RunIdle();
    }
    // Positions 0 and 1 are the trees of the first atlas, position 2 the tree of the second.
    std::vector<CSettingsTree*> Trees() { return m_pWindow->CollectTrees(false); }
    // The wind level of every LOD of every material of the tree.
    static std::vector<int32_t> WindLevels(const CSettingsTree* pTree)
    {
        std::vector<int32_t> levels;
        for (const SCompilerMaterial& material : pTree->GetRecord().m_vMaterials)
            for (const SEffectLod& lod : material.m_vEffectLods)
                levels.push_back(lod.m_nWindLod);
        return levels;
    }
};

TEST_F(LodCommandsTest, WindLodOfASelectedAtlasEditsItsTreesInOneUndoStep)
{
    const std::vector<CSettingsTree*> trees = Trees();
    const std::vector<int32_t> before = WindLevels(trees[0]);
    Document().GetAtlases()[0]->SetSelected(true);
    m_pMessages->m_nDialogResult = QDialog::Accepted;
    // Acts as the user inside the dialog before it is accepted. The levels are read first so that
    // the list keeps its length, and then all are set to 0.
    m_pMessages->m_onDialog = [](QDialog& dialog) {
        auto* pWind = qobject_cast<CWindLodDialog*>(&dialog);
        ASSERT_NE(pWind, nullptr);
        std::vector<int32_t> levels;
        pWind->GetLevels(levels);
        std::fill(levels.begin(), levels.end(), 0);
        pWind->SetLevels(levels);
    };
    m_pWindow->EditWindLod();
    ASSERT_EQ(m_pMessages->m_nDialogs, 1);
    for (size_t k = 0; k < 2; ++k)
        for (int32_t nLevel : WindLevels(trees[k]))
            EXPECT_EQ(nLevel, 0) << "tree " << k;
    // The tree of the atlas not selected keeps its levels.
    EXPECT_EQ(WindLevels(trees[2]), before);

    // Two trees were edited, but there must be a single undo record.
    ASSERT_EQ(m_pWindow->GetUndo().GetUndoRecords().size(), 1u);
    m_pWindow->EditUndo();
    // The restored trees take their choices at their next load (whose
    // materials are not yet merged as the compiled ones were).
    const std::set<int32_t> levelsBefore(before.begin(), before.end());
    // If 0 were among the original levels, finding the old set again would not prove that the edit
    // was undone.
    ASSERT_EQ(levelsBefore.count(0), 0u);
    // The trees are collected again because undo restores them; the pointers taken before the edit
    // are not used any more.
    for (CSettingsTree* pTree : m_pWindow->CollectTrees(false))
    {
        pTree->LoadModel(false);
        const std::vector<int32_t> after = WindLevels(pTree);
        ASSERT_FALSE(after.empty());
        // Compared as sets, since the reloaded tree may have a different number of materials, and
        // so a list of another length.
        EXPECT_EQ(std::set<int32_t>(after.begin(), after.end()), levelsBefore);
    }
}

TEST_F(LodCommandsTest, EffectLodNeverGivesAMaterialSpecularItsLightingLacks)
{
    // Every tree (none selected); the first material loses its specular.
    for (CSettingsTree* pTree : Trees())
    {
        SCompilerTreeRecord& record = pTree->GetRecord();
        SCompilerMaterial& material = record.m_vMaterials.front();
        // The cast turns a negative index into a huge number, so this one check covers both ends
        // of the range.
        ASSERT_LT(static_cast<size_t>(material.m_nColorSetIndex), record.m_vColorSets.size());
        record.m_vColorSets[static_cast<size_t>(material.m_nColorSetIndex)].m_bUseSpecular = false;
        // Sets up the conflict: every LOD asks for specular although the color set of the material
        // has it switched off.
        for (SEffectLod& lod : material.m_vEffectLods)
            lod.m_anEffects[SEffectLod::SPECULAR] = 1;
        // Cleared here, so that a dirty mark found afterwards can only come from the command.
        pTree->SetBillboardsDirty(false);
    }
    m_pMessages->m_nDialogResult = QDialog::Accepted;
    // The dialog is accepted as it opens, without any edit, so the specular values must be put
    // right by the command itself.
    m_pWindow->EditEffectLod();
    ASSERT_EQ(m_pMessages->m_nDialogs, 1);
    for (const CSettingsTree* pTree : Trees())
    {
        for (const SEffectLod& lod : pTree->GetRecord().m_vMaterials.front().m_vEffectLods)
            EXPECT_EQ(lod.m_anEffects[SEffectLod::SPECULAR], 0);
        EXPECT_TRUE(pTree->AreBillboardsDirty());
        // The dirty mark of the tree must also reach its atlas, which reports that the billboards
        // need rendering.
        EXPECT_TRUE(pTree->GetOwningAtlas()->DoBillboardsNeedRender());
    }
}
} // namespace
