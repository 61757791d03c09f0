// The Settings dock: adding and removing atlases and trees through its
// actions and keys, the state of those actions, and the selection it gives
// the idle pass.

#include "WindowFixture.h"

#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"
#include "settings_bar/CSettingsBar.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QToolBar>
#include <QTreeView>

namespace
{
// Works on the dock, the document and the selection model of the window under test, so a selection
// made here is the one the actions and the idle pass see. The document starts with one empty atlas
// named "Atlas".
class SettingsBarTest : public CompilerWindowTest
{
protected:
    CSettingsBar& Bar() const { return *Form().dockSettings; }
    CSettingsDocument& Document() const { return m_pWindow->GetDocument(); }
    QItemSelectionModel& Selection() const { return *Bar().GetView()->selectionModel(); }
    // The names come in document order, so comparing the list checks the order of the atlases too.
    std::vector<std::string> AtlasNames() const
    {
        std::vector<std::string> names;
        for (const CSettingsAtlas* pAtlas : Document().GetAtlases())
            names.push_back(pAtlas->GetName());
        return names;
    }
    // Selects the rows as a user does, one added to the other.
    void Select(const std::vector<QModelIndex>& rows)
    {
        // Clearing first makes the given rows the whole selection; an empty list leaves nothing
        // selected.
        Selection().clearSelection();
        for (const QModelIndex& row : rows)
            Selection().select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The index is worked out from the atlases as they are now, so take it again after adding or
    // removing one. The number is not checked against the count.
    QModelIndex AtlasRow(size_t nAtlas) const { return Document().IndexOfAtlas(Document().GetAtlases()[nAtlas]); }
    QModelIndex TreeRow(size_t nAtlas, int nTree) const { return Document().index(nTree, 0, AtlasRow(nAtlas)); }
    std::vector<CSettingsObject*> SelectedObjects() const
    {
        std::vector<CSettingsObject*> objects;
        for (const QModelIndex& row : Selection().selectedRows())
            objects.push_back(CSettingsDocument::ObjectOf(row));
        return objects;
    }
};

TEST_F(SettingsBarTest, TheBarShowsTheDocumentWithItsActions)
{
    ShowWindow();
    EXPECT_EQ(Bar().GetView()->model(), &Document());
    EXPECT_EQ(Bar().widget()->sizeHint(), QSize(270, 200));
    // Separators and actions without a tip are skipped; the joined text then checks the order in
    // the tool bar as well as the wording.
    QStringList tips;
    for (QAction* pAction : Bar().GetToolBar()->actions())
        if (!pAction->toolTip().isEmpty() && !pAction->isSeparator())
            tips << pAction->toolTip();
    EXPECT_EQ(tips.join('|'), "Collapse all|Expand all|Add atlas|Remove atlas|Add trees...|Remove tree|"
                              "Edit effect LOD on selected trees\n(or all if none are selected)|"
                              "Edit wind LOD on selected trees\n(or all if none are selected)");
    for (QAction* pAction : {Bar().GetAddAtlasAction(), Bar().GetRemoveAtlasAction(), Bar().GetAddTreesAction(),
                             Bar().GetRemoveTreeAction(), Bar().GetExpandAllAction(), Bar().GetCollapseAllAction(),
                             Bar().GetEffectLodAction(), Bar().GetWindLodAction()})
        EXPECT_FALSE(pAction->icon().isNull()) << pAction->toolTip().toStdString();
    // The document holds no tree yet, so both LOD actions are off.
    EXPECT_FALSE(Bar().GetEffectLodAction()->isEnabled());
    EXPECT_FALSE(Bar().GetWindLodAction()->isEnabled());
}

// The cases share one document and build on each other: each new name must differ from those the
// earlier cases left, so their order matters.
TEST_F(SettingsBarTest, AddAtlasNamesTheNewAtlasAfterTheFilesChosen)
{
    struct SCase
    {
        const char* pAnswer; // files joined by '|'; empty: cancelled
        const char* pExpectedName;
        size_t nTrees;
    };
    // One file gives its base name plus "_Atlas", and the same file again gets " 2" because that
    // name is taken. Two files give no single name, so the plain "Atlas" is used, numbered 2
    // beside the starting one. A cancelled choice still adds an atlas, "Atlas 3", without trees.
    const SCase cases[] = {
        {"/missing/palm.vpm", "palm_Atlas", 1},
        {"/missing/palm.vpm", "palm_Atlas 2", 1},
        {"/missing/a.b/oak.vpm|/missing/pine.vpm", "Atlas 2", 2},
        {"", "Atlas 3", 0},
    };
    for (const SCase& c : cases)
    {
        m_pChooser->m_vAnswers = {QString::fromLatin1(c.pAnswer)};
        Bar().GetAddAtlasAction()->trigger();
        const CSettingsAtlas* pNew = Document().GetAtlases().back();
        EXPECT_EQ(std::string(pNew->GetName()), c.pExpectedName) << c.pAnswer;
        ASSERT_EQ(pNew->GetTrees().size(), c.nTrees) << c.pAnswer;
        // The last tree added, or the empty atlas, is selected alone.
        const std::vector<CSettingsObject*> selected = SelectedObjects();
        ASSERT_EQ(selected.size(), 1u) << c.pAnswer;
        EXPECT_EQ(selected.front(), c.nTrees == 0 ? static_cast<const CSettingsObject*>(pNew)
                                                  : static_cast<const CSettingsObject*>(pNew->GetTrees().back()))
            << c.pAnswer;
    }
    // Atlas 0 is the one the document started with, so the first case made atlas 1. A tree is
    // named after its file without folder and extension.
    EXPECT_EQ(std::string(Document().GetAtlases()[1]->GetTrees()[0]->GetName()), "palm");
    // The chooser was asked once per case, the cancelled one included.
    EXPECT_EQ(m_pChooser->m_vStarts.size(), 4u);
}

TEST_F(SettingsBarTest, TheRemoveActionsFollowTheKindsSelected)
{
    Document().InsertNewAtlas();
    Document().InsertNewTree(0, "/missing/oak.vpm");
    // Root row 2 is a settings row, neither an atlas nor a tree.
    const QModelIndex compileRow = Document().index(2, 0);
    struct SCase
    {
        const char* pWhat;
        std::vector<QModelIndex> rows;
        bool bAddTrees, bRemoveAtlas, bRemoveTree;
    };
    // Removing atlases needs a selection with atlases and no tree; removing trees needs a tree and
    // no atlas, so the mixed selection allows neither. A settings row does not get in the way. Two
    // selected atlases switch off adding trees.
    const SCase cases[] = {
        {"nothing", {}, true, false, false},
        {"an atlas", {AtlasRow(0)}, true, true, false},
        {"a tree", {TreeRow(0, 0)}, true, false, true},
        {"an atlas and a tree", {AtlasRow(1), TreeRow(0, 0)}, true, false, false},
        {"two atlases", {AtlasRow(0), AtlasRow(1)}, false, true, false},
        {"a settings row and a tree", {compileRow, TreeRow(0, 0)}, true, false, true},
    };
    for (const SCase& c : cases)
    {
        Select(c.rows);
        // Checked straight after the selection, with no idle pass between, so the actions must
        // follow the selection itself.
        EXPECT_EQ(Bar().GetAddTreesAction()->isEnabled(), c.bAddTrees) << c.pWhat;
        EXPECT_EQ(Bar().GetRemoveAtlasAction()->isEnabled(), c.bRemoveAtlas) << c.pWhat;
        EXPECT_EQ(Bar().GetRemoveTreeAction()->isEnabled(), c.bRemoveTree) << c.pWhat;
    }
}

// "Atlas" is empty and goes without a question. "Atlas 2" holds a tree, so it is asked about, and
// No ends the run; "Atlas 3" stays although it is empty and would have needed no question.
TEST_F(SettingsBarTest, RemovingAtlasesStopsAtTheFirstNoAndKeepsTheRest)
{
    Document().InsertNewAtlas();
    Document().InsertNewAtlas();
    Document().InsertNewTree(1, "/missing/oak.vpm");
    ASSERT_EQ(AtlasNames(), (std::vector<std::string>{"Atlas", "Atlas 2", "Atlas 3"}));
    Select({AtlasRow(0), AtlasRow(1), AtlasRow(2)});
    m_pMessages->m_eAnswer = QMessageBox::No;
    Bar().GetRemoveAtlasAction()->trigger();
    EXPECT_EQ(AtlasNames(), (std::vector<std::string>{"Atlas 2", "Atlas 3"}));
    ASSERT_EQ(m_pMessages->m_vMessages.size(), 1u);
    EXPECT_EQ(m_pMessages->m_vMessages[0].strTitle, "Remove Atlas");
    EXPECT_EQ(m_pMessages->m_vMessages[0].strText,
              "The atlas \"Atlas 2\" is currently not empty.\n\nAre you sure you wish to remove it?");

    // Yes goes on through the rest; one undo brings all back.
    m_pMessages->m_eAnswer = QMessageBox::Yes;
    // The first removal moved the rest up, so rows 0 and 1 are now "Atlas 2" and "Atlas 3".
    Select({AtlasRow(0), AtlasRow(1)});
    Bar().GetRemoveAtlasAction()->trigger();
    EXPECT_TRUE(AtlasNames().empty());
    m_pWindow->EditUndo();
    // The list includes "Atlas", which the run ended by No had removed, so the single undo goes
    // back to before both runs.
    EXPECT_EQ(AtlasNames(), (std::vector<std::string>{"Atlas", "Atlas 2", "Atlas 3"}));
}

TEST_F(SettingsBarTest, RemoveTreeAndTheDeleteKeyTakeOnlyTreesWithoutAQuestion)
{
    ShowWindow();
    Document().InsertNewTree(0, "/missing/oak.vpm");
    Document().InsertNewTree(0, "/missing/pine.vpm");
    // Counted so that the check below shows the selected settings row was left alone.
    const int nRootRows = Document().rowCount();
    Select({Document().index(2, 0), TreeRow(0, 0)});
    Bar().GetRemoveTreeAction()->trigger();
    EXPECT_EQ(Document().rowCount(), nRootRows);
    ASSERT_EQ(Document().GetAtlases()[0]->GetTrees().size(), 1u);
    EXPECT_EQ(std::string(Document().GetAtlases()[0]->GetTrees()[0]->GetName()), "pine");

    Bar().GetView()->setFocus();
    Selection().clearSelection();
    // With nothing selected the key must not fall back to some tree.
    QTest::keyClick(Bar().GetView(), Qt::Key_Delete);
    EXPECT_EQ(Document().GetAtlases()[0]->GetTrees().size(), 1u);
    Select({TreeRow(0, 0)});
    QTest::keyClick(Bar().GetView(), Qt::Key_Delete);
    EXPECT_TRUE(Document().GetAtlases()[0]->GetTrees().empty());
    // Losing its last tree does not remove the atlas.
    EXPECT_EQ(Document().GetAtlases().size(), 1u);
    EXPECT_TRUE(m_pMessages->m_vMessages.empty());
}

TEST_F(SettingsBarTest, RowsSetTheSelectedFlagsTheIdlePassShows)
{
    Document().InsertNewTree(0, "/missing/oak.vpm");
    CSettingsTree* pTree = Document().GetAtlases()[0]->GetTrees()[0];
    CSettingsAtlas* pAtlas = Document().GetAtlases()[0];
    // The flags on the objects change with the selection at once, while GetSelectedObjects is read
    // only after an idle pass.
    Select({TreeRow(0, 0)});
    EXPECT_TRUE(pTree->IsSelected());
    EXPECT_FALSE(pAtlas->IsSelected());
    RunIdle();
    EXPECT_EQ(m_pWindow->GetSelectedObjects(), (std::vector<ZelPropertyContainer*>{pTree}));
    // Root row 0 is the general settings, which the window lists before the atlas.
    Select({Document().index(0, 0), AtlasRow(0)});
    EXPECT_FALSE(pTree->IsSelected());
    EXPECT_TRUE(pAtlas->IsSelected());
    RunIdle();
    EXPECT_EQ(m_pWindow->GetSelectedObjects(),
              (std::vector<ZelPropertyContainer*>{&Document().GetGeneral(), pAtlas}));
}

TEST_F(SettingsBarTest, AddTreesGoesToTheShownAtlasOrMakesOne)
{
    // With no atlas left there is nowhere to put the tree, so the command makes an atlas and names
    // it after the single file, as adding an atlas does.
    Document().ClearAtlases();
    m_pChooser->m_vAnswers = {QStringLiteral("/missing/birch.vpm")};
    Bar().GetAddTreesAction()->trigger();
    ASSERT_EQ(AtlasNames(), (std::vector<std::string>{"birch_Atlas"}));
    // Lets the window take up the new atlas as the shown one, which is where the second tree goes.
    RunIdle();
    m_pChooser->m_vAnswers = {QStringLiteral("/missing/elm.vpm")};
    Bar().GetAddTreesAction()->trigger();
    ASSERT_EQ(Document().GetAtlases()[0]->GetTrees().size(), 2u);
    // Added trees do not rename an atlas.
    EXPECT_EQ(AtlasNames(), (std::vector<std::string>{"birch_Atlas"}));
}
} // namespace
