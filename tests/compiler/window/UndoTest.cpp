// Undo and redo through the window: whole-document snapshots, one record
// per idle cycle, what the Edit menu says, and the settings tree's rows kept
// open and selected.

#include "SampleWindowFixture.h"
#include "WindowFixture.h"

#include "ZelProperty.h"
#include "settings/CSettingsGeneral.h"

#include <QAction>
#include <QTemporaryDir>

namespace
{
// Edits a live main window's document, steps back and forth through its undo records, and checks
// the resulting values, menu texts, state flags and tree selection. Most tests go through Edit,
// which pushes a snapshot and then changes a float in the general settings, and undo with either
// the menu action or EditUndo. Pushes made before the next idle pass share one record, so a test
// that needs a second record calls OnIdle between its edits. The last test runs on
// SampleWindowTest instead, because it needs an atlas with trees to expand and select.
class UndoTest : public CompilerWindowTest
{
protected:
    // Looks the property up again on every call, because an undo replaces the document's objects
    // and a kept pointer would outlive its property.
    ZelProperty* Property(const char* pName) { return m_pWindow->GetDocument().GetGeneral().FindProperty(pName); }
    // One edit as the property bar makes it: the push first, then the change.
    void Edit(const char* pName, float fValue, const char* pDescription)
    {
        // The snapshot has to hold the old value: pushed after SetFloat, it would make undo bring
        // back the new one.
        m_pWindow->PushUndo(nullptr, pDescription, false);
        Property(pName)->SetFloat(fValue);
    }
    QString UndoText() const { return Form().actionUndo->text(); }
};

TEST_F(UndoTest, EditsOfOneIdleCycleMakeOneRecordThatRestoresTheStateBeforeTheFirst)
{
    const float fSize = Property("General:Size scalar")->GetFloat();
    const float fLod = Property("General:LOD distance scalar")->GetFloat();
    EXPECT_EQ(UndoText(), "Nothing to undo");
    EXPECT_FALSE(Form().actionUndo->isEnabled());

    Edit("General:Size scalar", fSize + 1.0f, "size");
    EXPECT_EQ(UndoText(), "Undo size");
    EXPECT_TRUE(Form().actionUndo->isEnabled());
    Edit("General:LOD distance scalar", fLod + 2.0f, "distance");
    Edit("General:Size scalar", fSize + 3.0f, "size again");
    // Three pushes fell in one cycle, so the later two joined the first record and its snapshot
    // still predates all of them.
    ASSERT_EQ(m_pWindow->GetUndo().GetUndoRecords().size(), 1u);
    EXPECT_EQ(UndoText(), "Undo multiple actions");
    EXPECT_FALSE(m_pWindow->HasStateFlag(MainWindow::STATE_DOCUMENT_UNCHANGED));

    // The next cycle starts a record of its own.
    RunIdle();
    // RunIdle returns at once when no request bit is set, so the direct call makes sure an idle
    // pass has closed the group.
    m_pWindow->OnIdle();
    Edit("General:Size scalar", fSize + 4.0f, "size");
    EXPECT_EQ(m_pWindow->GetUndo().GetUndoRecords().size(), 2u);
    EXPECT_EQ(UndoText(), "Undo size");

    // The size goes from fSize + 4 to fSize + 3 with the first undo and to fSize with the second,
    // which also takes back the distance.
    Form().actionUndo->trigger();
    Form().actionUndo->trigger();
    EXPECT_FLOAT_EQ(Property("General:Size scalar")->GetFloat(), fSize);
    EXPECT_FLOAT_EQ(Property("General:LOD distance scalar")->GetFloat(), fLod);
    EXPECT_EQ(Form().actionRedo->text(), "Redo multiple actions");
    // One redo brings back the whole group, so the size lands on fSize + 3 without stopping at
    // fSize + 1.
    Form().actionRedo->trigger();
    EXPECT_FLOAT_EQ(Property("General:Size scalar")->GetFloat(), fSize + 3.0f);
    EXPECT_FLOAT_EQ(Property("General:LOD distance scalar")->GetFloat(), fLod + 2.0f);
}

TEST_F(UndoTest, APushAfterAnUndoEmptiesRedo)
{
    Edit("General:Size scalar", 2.0f, "size");
    m_pWindow->EditUndo();
    EXPECT_TRUE(m_pWindow->GetUndo().CanRedo());
    m_pWindow->OnIdle();
    Edit("General:Size scalar", 3.0f, "other");
    EXPECT_FALSE(m_pWindow->GetUndo().CanRedo());
    EXPECT_EQ(Form().actionRedo->text(), "Nothing to redo");
    EXPECT_FALSE(Form().actionRedo->isEnabled());
}

TEST_F(UndoTest, UndoWithNothingToUndoStillMarksTheDocumentChanged)
{
    ASSERT_TRUE(m_pWindow->HasStateFlag(MainWindow::STATE_DOCUMENT_UNCHANGED));
    const float fSize = Property("General:Size scalar")->GetFloat();
    // The menu entry is disabled; the command itself still runs.
    EXPECT_FALSE(Form().actionUndo->isEnabled());
    // Called directly because triggering a disabled QAction emits nothing.
    m_pWindow->EditUndo();
    EXPECT_FALSE(m_pWindow->HasStateFlag(MainWindow::STATE_DOCUMENT_UNCHANGED));
    EXPECT_FLOAT_EQ(Property("General:Size scalar")->GetFloat(), fSize);
    // The property bar is due for a rebuild even though no value changed.
    EXPECT_NE(m_pWindow->GetStateFlags() & MainWindow::STATE_PROPERTY_BAR_REBUILD, 0u);
}

TEST_F(UndoTest, APushWithTheGroupClosedAndNoRecordStartsANewOne)
{
    Edit("General:Size scalar", 2.0f, "size");
    // A new document in the same idle cycle: the group stays closed.
    m_pWindow->FileNew();
    // FileNew dropped the record, so the next push has none to join although no idle pass has run.
    EXPECT_EQ(UndoText(), "Nothing to undo");
    Edit("General:Size scalar", 3.0f, "after new");
    ASSERT_EQ(m_pWindow->GetUndo().GetUndoRecords().size(), 1u);
    EXPECT_EQ(UndoText(), "Undo after new");
}

TEST_F(UndoTest, ASnapshotThatCannotBeReadBackLeavesTheDocumentAndSaysSo)
{
    Edit("General:Size scalar", 5.0f, "size");
    std::vector<unsigned char>& vBytes = m_pWindow->GetUndo().GetUndoRecords().back().m_vSnapshot;
    // Cutting the stored bytes in place makes the restore fail when undo reads them.
    vBytes.resize(6);
    Form().actionUndo->trigger();
    EXPECT_FLOAT_EQ(Property("General:Size scalar")->GetFloat(), 5.0f);
    // A failed undo keeps its record and hands nothing to redo.
    EXPECT_EQ(m_pWindow->GetUndo().GetUndoRecords().size(), 1u);
    EXPECT_FALSE(m_pWindow->GetUndo().CanRedo());
    EXPECT_TRUE(m_pWindow->HasStateFlag(MainWindow::STATE_FAILURE_PRINTED));
}

TEST_F(UndoTest, SaveIncrementalIsEnabledExactlyWhenTheDocumentHasAFile)
{
    QTemporaryDir folder;
    const std::string strPath = folder.filePath("trees.vqs").toStdString();
    ASSERT_TRUE(m_pWindow->GetDocument().SaveFile(strPath));
    m_pWindow->FileNew();
    // The file saved above still exists on disk, but the new document is not tied to it.
    EXPECT_FALSE(Form().actionSaveIncremental->isEnabled());
    EXPECT_TRUE(m_pWindow->HasStateFlag(MainWindow::STATE_DOCUMENT_UNCHANGED));
    ASSERT_TRUE(m_pWindow->OpenSettingsFile(strPath));
    EXPECT_TRUE(Form().actionSaveIncremental->isEnabled());
    EXPECT_EQ(m_pWindow->windowTitle().toStdString(), "Verdaxion v7.0.1 Compiler Orvane - " + strPath);
    m_pWindow->FileNew();
    EXPECT_FALSE(Form().actionSaveIncremental->isEnabled());
    EXPECT_EQ(m_pWindow->windowTitle(), "Verdaxion v7.0.1 Compiler Orvane");
}

// The samples' atlas open, its second tree selected; undo and redo of an edit
// (which replace every object) and of adding a tree (whose row goes).
TEST_F(SampleWindowTest, UndoAndRedoKeepTheOpenRowsAndTheSelectionOfObjectsStillThere)
{
    QTreeView* pView = Form().dockSettings->GetView();
    CSettingsDocument& document = m_pWindow->GetDocument();
    // Collapsing everything first leaves the atlas as the one row opened here, a known state to
    // compare with later.
    pView->collapseAll();
    pView->expand(document.IndexOfAtlas(Atlas()));
    SelectRow(TreeRow(1));
    // Joins the selected rows' texts into one string, so a comparison covers their number as well
    // as their names; no selection gives an empty string.
    const auto selectedTexts = [pView]() {
        QStringList texts;
        for (const QModelIndex& index : pView->selectionModel()->selectedRows())
            texts << index.data().toString();
        return texts.join('|').toStdString();
    };
    const std::string strSelected = selectedTexts();
    ASSERT_EQ(strSelected, TreeRow(1).data().toString().toStdString());

    m_pWindow->OnIdle();
    m_pWindow->PushUndo(nullptr, "size", false);
    General(CSettingsGeneral::SIZE_SCALAR)->SetFloat(General(CSettingsGeneral::SIZE_SCALAR)->GetFloat() + 1.0f);
    RunIdle();
    // Undo must come first, since it creates the record that redo then takes.
    for (QAction* pAction : {Form().actionUndo, Form().actionRedo})
    {
        SCOPED_TRACE(pAction->text().toStdString());
        pAction->trigger();
        RunIdle();
        // The index is fetched again for each check because the atlas object behind it has been
        // replaced.
        EXPECT_TRUE(pView->isExpanded(document.IndexOfAtlas(Atlas())));
        EXPECT_EQ(selectedTexts(), strSelected);
        // The bar shows the restored tree, not a stale object.
        ASSERT_EQ(m_pWindow->GetSelectedObjects().size(), 1u);
        // Compares addresses, so a selection still pointing at the tree from before the restore
        // would fail even with the same name.
        EXPECT_EQ(m_pWindow->GetSelectedObjects()[0], static_cast<ZelPropertyContainer*>(Trees()[1]));
    }

    // A tree added and selected: after its undo nothing of it is selected,
    // the atlas stays open.
    m_pWindow->OnIdle();
    // Pushed before the insertion, so the snapshot holds two trees and undo takes the count from
    // three back to two.
    m_pWindow->PushUndo(nullptr, "add", false);
    ASSERT_TRUE(QFile::copy(m_folder.filePath("conifer.vpm"), m_folder.filePath("willow.vpm")));
    // A persistent index follows its row through model changes, which a plain QModelIndex would
    // not do across the idle pass below.
    const QPersistentModelIndex added = document.InsertNewTree(0, m_folder.filePath("willow.vpm").toStdString());
    RunIdle();
    ASSERT_EQ(Trees().size(), 3u);
    SelectRow(added);
    ASSERT_EQ(selectedTexts(), added.data().toString().toStdString());
    Form().actionUndo->trigger();
    RunIdle();
    ASSERT_EQ(Trees().size(), 2u);
    EXPECT_TRUE(pView->isExpanded(document.IndexOfAtlas(Atlas())));
    EXPECT_EQ(selectedTexts(), "");
}
} // namespace
