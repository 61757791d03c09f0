// Every action of the window on the sample settings: the menu bar, the
// Actions dock, the Settings dock's toolbar and the atlas pane's toolbar with
// its cutout menu. Each one either does something a user can see (a
// setting, a window flag, a dialog shown and closed, a file written, a check
// mark that follows) or is off by a rule the table names. An action that the
// table does not know fails the walk: a new action must show what it does.

#include "SampleWindowFixture.h"

#include "CPropertyBar.h"
#include "app/CActionBar.h"
#include "atlas_view/gl/CAtlasView.h"
#include "settings/CSettingsAtlas.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <map>

namespace
{
// One entry of the walk: what the action shows when triggered, or, for an
// action that cannot do anything now, the rule that keeps it off.
struct SWalkEntry
{
    // May be set together with an off rule; it then runs all the same and checks that the action
    // is off.
    std::function<void(QAction&)> m_check;
    const char* m_pOffRule = nullptr;
};

// Resets the window, lists its actions and holds the table of what each must show. CollectActions
// and Table meet only through their keys, so a string such as "menu bar/actionNew" must come out
// the same in both. A renamed widget or action therefore has to be renamed in the table too.
class ActionWalkTest : public SampleWindowTest
{
protected:
    // A fresh start for each action: the sample opened again, nothing
    // selected, nothing recorded.
    void Fresh()
    {
        // Exit hides the window. A dock in a hidden window reports that it is not visible, which
        // would break the checks that compare a dock with its check mark.
        if (!m_pWindow->isVisible())
            ShowWindow();
        // New: nothing to undo, nothing unsaved.
        m_pWindow->FileNew();
        ASSERT_TRUE(m_pWindow->OpenSettingsFile(SettingsPath().toStdString()));
        // Set after opening, since the check of Save leaves "saved_out" as the directory in the
        // very file that is opened here.
        General(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(OutputFolder().toStdString());
        // Idle work runs before the recordings are reset, so that messages raised by opening do
        // not count in checks that expect exactly one.
        RunIdle();
        *m_pMessages = RecordingCompilerMessages();
        m_pChooser->m_vAnswers.clear();
    }
    // Runs the action that opens a dialog of its own and closes that dialog
    // as the user would; the class of the dialog that was shown.
    std::string CloseTheDialogOf(const std::function<void()>& run)
    {
        std::string strShown;
        // The timer has to be armed before run(), which does not return while a modal dialog is
        // open. It fires inside the dialog's own event loop and rejects the dialog, and that lets
        // run() return. With no dialog open the name stays empty and the caller's comparison
        // fails.
        QTimer::singleShot(0, m_pWindow.get(), [&strShown]() {
            QWidget* pModal = QApplication::activeModalWidget();
            // The cast also gives null when there is no modal widget, so one test covers both
            // cases.
            if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            {
                strShown = pDialog->metaObject()->className();
                pDialog->reject();
            }
        });
        run();
        return strShown;
    }
    QStringList SettingsFiles() const
    {
        return QDir(m_folder.path()).entryList({QStringLiteral("*.vqs")}, QDir::Files);
    }
    QModelIndex AtlasRow() { return m_pWindow->GetDocument().IndexOfAtlas(Atlas()); }
    CAtlasView& View() { return *Form().m_pwView->GetView(); }
    QToolBar& PaneToolBar() { return *Form().m_pwView->findChild<QToolBar*>(); }
    // A checkable action whose check mark must follow what it shows.
    void ExpectToggles(QAction& action, const std::function<bool()>& shown)
    {
        // Works from either starting state and triggers twice, so the action leaves the window as
        // it found it. Each time the check mark and the thing shown are compared separately, since
        // one could change without the other.
        const bool bBefore = shown();
        EXPECT_EQ(action.isChecked(), bBefore);
        action.trigger();
        RunIdle();
        EXPECT_EQ(shown(), !bBefore);
        EXPECT_EQ(action.isChecked(), !bBefore);
        action.trigger();
        RunIdle();
        EXPECT_EQ(shown(), bBefore);
        EXPECT_EQ(action.isChecked(), bBefore);
    }
    // The dock's check mark follows its visibility.
    SWalkEntry DockEntry(QDockWidget* pDock)
    {
        // The dock pointer is captured by value, because the entry is run long after this function
        // has returned.
        return {[this, pDock](QAction& action) { ExpectToggles(action, [pDock]() { return pDock->isVisible(); }); }};
    }

    // Every action, each under a key naming where it sits.
    std::vector<std::pair<std::string, QAction*>> CollectActions();
    std::map<std::string, SWalkEntry> Table();
};

// Picks the first name available: the object name, the text of a label, then the class name. A
// bare spacer thus becomes "QWidget", the key the table uses for it.
std::string WidgetKey(QWidget* pWidget)
{
    if (pWidget == nullptr)
        return "no widget";
    if (!pWidget->objectName().isEmpty())
        return pWidget->objectName().toStdString();
    if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
        return "label " + pLabel->text().toStdString();
    return pWidget->metaObject()->className();
}

// The order of the tests decides the key. Actions that hold a widget are named after that widget
// before their own object name is looked at, and a menu without an object name gets the prefix
// "menu ", as in "menu &File".
std::string ActionKey(QAction* pAction)
{
    if (auto* pWidgetAction = qobject_cast<QWidgetAction*>(pAction))
        return WidgetKey(pWidgetAction->defaultWidget());
    if (!pAction->objectName().isEmpty())
        return pAction->objectName().toStdString();
    if (pAction->menu() != nullptr)
        return "menu " + pAction->text().toStdString();
    // Recent-file actions carry their path as data. They all share one key, because the path
    // depends on the folder of the run and could not be written in a table.
    if (pAction->data().typeId() == QMetaType::QString && !pAction->data().toString().isEmpty())
        return "recent file";
    // A button with just an icon has no text, so its tool tip names it; the table builds the keys
    // of the two LOD editors from the same tool tips.
    if (pAction->text().isEmpty())
        return pAction->toolTip().toStdString();
    return pAction->text().toStdString();
}

// Returns a list and not a map, since several actions may share a key and each is to be walked.
// The order of the list is the order of the walk.
std::vector<std::pair<std::string, QAction*>> ActionWalkTest::CollectActions()
{
    std::vector<std::pair<std::string, QAction*>> actions;
    // Separators are actions to Qt as well, but they have nothing to trigger.
    const auto add = [&actions](const std::string& strWhere, const QList<QAction*>& list) {
        for (QAction* pAction : list)
            if (!pAction->isSeparator())
                actions.emplace_back(strWhere + ActionKey(pAction), pAction);
    };
    add("menu bar/", m_pWindow->menuBar()->actions());
    // Goes one level down: a menu inside a menu would be listed itself, but not its entries.
    for (QAction* pMenu : m_pWindow->menuBar()->actions())
        if (pMenu->menu() != nullptr)
            add("menu bar/", pMenu->menu()->actions());
    add("settings bar/", Form().dockSettings->GetToolBar()->actions());
    add("atlas pane/", PaneToolBar().actions());
    // The cutout menu is filled as it opens.
    auto* pCutout = Form().m_pwView->findChild<QToolButton*>(QStringLiteral("ToolbuttonWithMenu"));
    Form().m_pwView->SlotCutoutMenu();
    add("cutout menu/", pCutout->menu()->actions());
    // The Actions dock's commands are buttons: each stands for itself.
    for (QAbstractButton* pButton : Form().dockActions->findChildren<QAbstractButton*>())
    {
        // Qt gives its own helper widgets names that begin with "qt_", such as the float and close
        // buttons of a dock's title bar. They are not commands of the window.
        if (pButton->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        // This action only carries the button's name through the walk, and triggering it would not
        // press the button. The action bar checks ignore it and click the button itself. The
        // button is its parent and deletes it.
        auto* pAction = new QAction(pButton);
        pAction->setObjectName(pButton->objectName());
        actions.emplace_back("action bar/" + pButton->objectName().toStdString(), pAction);
    }
    return actions;
}

// Builds the checks without running them. They run later, each after a fresh start, so what they
// take from this function's own locals has to be captured by value: the button helper, a dialog
// name, a mode number.
std::map<std::string, SWalkEntry> ActionWalkTest::Table()
{
    CSettingsDocument& document = m_pWindow->GetDocument();
    CSettingsBar& bar = *Form().dockSettings;
    // A menu only has to be enabled and filled; its entries are walked under keys of their own.
    const auto menu = [](QAction& action) {
        EXPECT_TRUE(action.isEnabled());
        ASSERT_NE(action.menu(), nullptr);
        EXPECT_FALSE(action.menu()->actions().isEmpty());
    };
    const auto button = [this](const char* pName) {
        return Form().dockActions->findChild<QAbstractButton*>(QString::fromLatin1(pName));
    };
    std::map<std::string, SWalkEntry> table;

    // --- menu bar ---
    for (const char* pMenu : {"menu bar/menu &File", "menu bar/menu &Edit", "menu bar/menu &Tools",
                              "menu bar/menu &Window", "menu bar/menu &Help"})
        table[pMenu] = {menu};
    table["menu bar/actionNew"] = {[&](QAction& action) {
        action.trigger();
        EXPECT_TRUE(document.GetPath().empty());
        EXPECT_TRUE(m_pWindow->CollectTrees(false).empty());
    }};
    table["menu bar/actionOpen"] = {[&](QAction& action) {
        // Empties the document first. Without this the sample would still be open from the fresh
        // start, and the check would pass even if Open did nothing.
        m_pWindow->FileNew();
        m_pChooser->m_vAnswers = {SettingsPath()};
        action.trigger();
        EXPECT_EQ(QString::fromStdString(document.GetPath()), SettingsPath());
        EXPECT_EQ(m_pWindow->CollectTrees(false).size(), 2u);
    }};
    table["menu bar/actionSave"] = {[&](QAction& action) {
        // Changes a setting that the file on disk does not have yet, so finding it there proves
        // that the file was written.
        General(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(m_folder.filePath("saved_out").toStdString());
        action.trigger();
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("saved_out"));
    }};
    table["menu bar/actionSaveIncremental"] = {[&](QAction& action) {
        const QStringList before = SettingsFiles();
        action.trigger();
        EXPECT_EQ(SettingsFiles().size(), before.size() + 1) << SettingsFiles().join(' ').toStdString();
    }};
    table["menu bar/actionSaveAs"] = {[&](QAction& action) {
        const QString strCopy = m_folder.filePath("copy.vqs");
        m_pChooser->m_vAnswers = {strCopy};
        action.trigger();
        EXPECT_TRUE(QFile::exists(strCopy));
        EXPECT_EQ(QString::fromStdString(document.GetPath()), strCopy);
    }};
    // Has both a check and a rule. The walk skips an entry only when it has a rule and no check,
    // so this one is still run.
    table["menu bar/actionRecentFiles"] = {
        [&](QAction& action) {
            EXPECT_FALSE(action.isEnabled());
            EXPECT_EQ(action.isVisible(), m_pWindow->GetRecentFileActions().isEmpty());
        },
        "the recent list's place: shown (disabled) only while the list is empty"};
    table["menu bar/recent file"] = {[&](QAction& action) {
        // As for Open, the path is cleared first so that it can only come from the triggered
        // action.
        m_pWindow->FileNew();
        action.trigger();
        EXPECT_EQ(QString::fromStdString(document.GetPath()), action.data().toString());
        EXPECT_EQ(m_pWindow->CollectTrees(false).size(), 2u);
    }};
    table["menu bar/actionExit"] = {[&](QAction& action) {
        action.trigger();
        EXPECT_FALSE(m_pWindow->isVisible());
        ShowWindow();
    }};
    table["menu bar/actionUndo"] = {[&](QAction& action) {
        // The sample has one atlas and the fresh start leaves no history. Adding an atlas gives
        // two and something to undo; undoing gives one again.
        EXPECT_FALSE(action.isEnabled()) << "nothing to undo after opening";
        bar.GetAddAtlasAction()->trigger();
        ASSERT_EQ(document.GetAtlases().size(), 2u);
        EXPECT_TRUE(action.isEnabled());
        action.trigger();
        EXPECT_EQ(document.GetAtlases().size(), 1u);
    }};
    table["menu bar/actionRedo"] = {[&](QAction& action) {
        EXPECT_FALSE(action.isEnabled()) << "nothing to redo after opening";
        bar.GetAddAtlasAction()->trigger();
        RunIdle();
        // Redo has work only after an undo, so the added atlas is taken back first.
        Form().actionUndo->trigger();
        ASSERT_EQ(document.GetAtlases().size(), 1u);
        EXPECT_TRUE(action.isEnabled());
        action.trigger();
        EXPECT_EQ(document.GetAtlases().size(), 2u);
    }};
    table["menu bar/actionPreferences"] = {[&](QAction& action) {
        // This dialog runs its own modal loop and has to be closed from a timer. The LOD editors
        // further down are caught by the message recorder instead.
        EXPECT_EQ(CloseTheDialogOf([&]() { action.trigger(); }), "CAppPreferencesDialog");
    }};
    table["menu bar/actionCompile_extra_shaders"] = {[&](QAction& action) {
        EXPECT_EQ(CloseTheDialogOf([&]() { action.trigger(); }), "CExtraCompileDialog");
    }};
    table["menu bar/actionActions"] = DockEntry(Form().dockActions);
    table["menu bar/actionProperties"] = DockEntry(Form().dockPropertyBar);
    table["menu bar/actionSettings"] = DockEntry(Form().dockSettings);
    table["menu bar/actionOutput"] = DockEntry(Form().dockOutput);
    table["menu bar/m_pwMenuResetLayout"] = {[&](QAction& action) {
        // Asks twice: Cancel must show the question and leave the flag alone, and only Ok may set
        // it.
        m_pMessages->m_eAnswer = QMessageBox::Cancel;
        action.trigger();
        ASSERT_EQ(m_pMessages->m_vMessages.size(), 1u);
        EXPECT_EQ(m_pMessages->m_vMessages[0].strTitle, "Reset Layout");
        EXPECT_FALSE(m_pWindow->HasStateFlag(MainWindow::STATE_LAYOUT_RESET));
        m_pMessages->m_eAnswer = QMessageBox::Ok;
        action.trigger();
        EXPECT_TRUE(m_pWindow->HasStateFlag(MainWindow::STATE_LAYOUT_RESET));
    }};
    table["menu bar/actionUser_manual"] = {[&](QAction& action) {
        action.trigger();
        // The address is recorded instead of being opened, so no browser is needed.
        ASSERT_EQ(m_pMessages->m_vUrls.size(), 1u);
        EXPECT_TRUE(m_pMessages->m_vUrls[0].endsWith("compiler")) << m_pMessages->m_vUrls[0].toStdString();
    }};
    table["menu bar/actionAbout_Verdaxion_Compiler"] = {[&](QAction& action) {
        action.trigger();
        EXPECT_EQ(m_pMessages->m_nAbouts, 1);
    }};

    // --- the Settings dock's toolbar ---
    table["settings bar/Collapse all"] = {[&](QAction& action) {
        action.trigger();
        EXPECT_FALSE(bar.GetView()->isExpanded(AtlasRow()));
    }};
    table["settings bar/Expand all"] = {[&](QAction& action) {
        // Starts from collapsed rows, so that a row already open cannot make the check pass.
        bar.GetView()->collapseAll();
        action.trigger();
        EXPECT_TRUE(bar.GetView()->isExpanded(AtlasRow()));
    }};
    table["settings bar/Add atlas"] = {[&](QAction& action) {
        action.trigger();
        EXPECT_EQ(document.GetAtlases().size(), 2u);
    }};
    table["settings bar/Remove atlas"] = {[&](QAction& action) {
        // Nothing is selected after a fresh start, so the command must be off until the atlas row
        // is chosen.
        EXPECT_FALSE(action.isEnabled()) << "no atlas is selected";
        SelectRow(AtlasRow());
        ASSERT_TRUE(action.isEnabled());
        // Removing an atlas asks for confirmation; without this answer the result would depend on
        // the recorder's default.
        m_pMessages->m_eAnswer = QMessageBox::Yes;
        action.trigger();
        EXPECT_TRUE(document.GetAtlases().empty());
    }};
    table["settings bar/Add trees..."] = {[&](QAction& action) {
        SelectRow(AtlasRow());
        // The answer is queued before the trigger, which asks for the file. The added tree joins
        // the sample's two.
        m_pChooser->m_vAnswers = {m_folder.filePath("conifer.vpm")};
        action.trigger();
        EXPECT_EQ(m_pWindow->CollectTrees(false).size(), 3u);
    }};
    table["settings bar/Remove tree"] = {[&](QAction& action) {
        EXPECT_FALSE(action.isEnabled()) << "no tree is selected";
        SelectRow(TreeRow(1));
        ASSERT_TRUE(action.isEnabled());
        action.trigger();
        EXPECT_EQ(m_pWindow->CollectTrees(false).size(), 1u);
    }};
    // Makes the entry for a LOD editor, given the class name of the dialog it must show.
    const auto lodEditor = [&](const char* pDialog) {
        return SWalkEntry{[&, pDialog](QAction& action) {
            ASSERT_TRUE(action.isEnabled());
            std::string strShown;
            m_pMessages->m_onDialog = [&strShown](QDialog& dialog) { strShown = dialog.metaObject()->className(); };
            action.trigger();
            // The callback refers to strShown, which ends with this check, so it must not stay
            // behind in the recorder.
            m_pMessages->m_onDialog = nullptr;
            EXPECT_EQ(m_pMessages->m_nDialogs, 1);
            EXPECT_EQ(strShown, pDialog);
        }};
    };
    table["settings bar/" + bar.GetEffectLodAction()->toolTip().toStdString()] = lodEditor("CShaderLodDialog");
    table["settings bar/" + bar.GetWindLodAction()->toolTip().toStdString()] = lodEditor("CWindLodDialog");
    // An entry without a check: the walk notes that the widget was met and triggers nothing.
    table["settings bar/QWidget"] = {nullptr, "the spacer between the tree and LOD commands"};

    // --- the atlas pane (showing the sample's atlas) ---
    table["atlas pane/Merge"] = {[&](QAction& action) {
        auto* pBox = qobject_cast<QCheckBox*>(static_cast<QWidgetAction&>(action).defaultWidget());
        ASSERT_NE(pBox, nullptr);
        const bool bBefore = Atlas()->GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->GetBool();
        EXPECT_EQ(pBox->isChecked(), bBefore);
        // Clicks near the left edge at half height, where the box is drawn; the middle of a wide
        // check box can lie beyond its label and miss. A real click also tests the link from the
        // box to the setting.
        QTest::mouseClick(pBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, pBox->height() / 2));
        EXPECT_EQ(Atlas()->GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->GetBool(), !bBefore);
    }};
    table["atlas pane/ToggleAlpha"] = {
        [&](QAction& action) { ExpectToggles(action, [&]() { return View().IsShowingAlpha(); }); }};
    table["atlas pane/ScaleWarning"] = {
        [&](QAction& action) { ExpectToggles(action, [&]() { return View().IsShowingScaleWarnings(); }); }};
    table["atlas pane/ToolbuttonWithMenu"] = {[&](QAction& action) {
        QWidget* pButton = static_cast<QWidgetAction&>(action).defaultWidget();
        // Each click moves to the next of three modes and wraps round: from mode 2, (2 + 1) % 3
        // gives 0.
        const int nBefore = View().GetCutoutMode();
        QTest::mouseClick(pButton, Qt::LeftButton, Qt::NoModifier, QPoint(4, pButton->height() / 2));
        EXPECT_EQ(View().GetCutoutMode(), (nBefore + 1) % 3);
    }};
    table["atlas pane/Zoom"] = {[&](QAction& action) {
        auto* pBox = qobject_cast<QComboBox*>(static_cast<QWidgetAction&>(action).defaultWidget());
        ASSERT_NE(pBox, nullptr);
        pBox->setCurrentText(QStringLiteral("25"));
        EXPECT_NEAR(View().GetZoomPercent(), 25.0f, 0.5f);
    }};
    table["atlas pane/label Zoom%"] = {nullptr, "the zoom box's label"};
    table["atlas pane/QWidget"] = {nullptr, "the spacer before the zoom box"};
    const char* const apCutouts[] = {"None", "Outline", "Triangles"};
    for (int nMode = 0; nMode < 3; ++nMode)
        table[std::string("cutout menu/") + apCutouts[nMode]] = {[&, nMode](QAction& action) {
            // Puts the view in another mode first, so the trigger has something to change: for
            // mode 2 it starts from (2 + 1) % 3 = 0.
            View().SetCutoutMode((nMode + 1) % 3);
            action.trigger();
            EXPECT_EQ(View().GetCutoutMode(), nMode);
        }};

    // --- the Actions dock ---
    table["action bar/m_pwCompile"] = {[&, button](QAction&) {
        // With no output directory, the click leads to the question for a folder, and that
        // question is what the check looks for.
        General(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString("");
        QTest::mouseClick(button("m_pwCompile"), Qt::LeftButton);
        EXPECT_EQ(m_pMessages->m_vFolderTitles, (std::vector<QString>{"Select Output Directory"}));
    }};
    table["action bar/m_pwExportMesh"] = {[&, button](QAction&) {
        // The button offers its formats in a menu. The recorder keeps the entries, and the raw
        // mesh format must be the last.
        QTest::mouseClick(button("m_pwExportMesh"), Qt::LeftButton);
        ASSERT_EQ(m_pMessages->m_vMenus.size(), 1u);
        EXPECT_EQ(m_pMessages->m_vMenus[0].last(), "Verdaxion Raw Mesh (*.xml)");
    }};
    table["action bar/m_pwSkipImageCreation"] = {[&, button](QAction&) {
        auto* pBox = qobject_cast<QCheckBox*>(button("m_pwSkipImageCreation"));
        ASSERT_NE(pBox, nullptr);
        EXPECT_FALSE(m_pWindow->IsImageCreationSkipped());
        QTest::mouseClick(pBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, pBox->height() / 2));
        EXPECT_TRUE(m_pWindow->IsImageCreationSkipped());
        // Set back here, because the check itself expects the box to be off when it starts.
        pBox->setChecked(false);
    }};
    return table;
}

// Compares window and table in both directions: an action without an entry fails in the loop, and
// an entry without an action fails after it. Neither can fall behind unnoticed when a command is
// added or removed.
TEST_F(ActionWalkTest, EveryActionDoesSomethingSeenOrIsOffByANamedRule)
{
    // Selecting a tree makes the pane show its atlas, which the commands of the pane need.
    SelectRow(TreeRow(0));
    ASSERT_EQ(Form().m_pwView->GetAtlas(), Atlas());
    // The entries keep references to the document and pointers to the docks across every fresh
    // start, so these must remain the same objects when FileNew runs.
    std::map<std::string, SWalkEntry> table = Table();
    std::map<std::string, int> walked;
    const std::vector<std::pair<std::string, QAction*>> actions = CollectActions();
    // Guards against a walk that passes only because hardly any actions were collected.
    ASSERT_GT(actions.size(), 40u);
    for (const auto& entry : actions)
    {
        const std::string& strKey = entry.first;
        SCOPED_TRACE(strKey);
        const auto found = table.find(strKey);
        if (found == table.end())
        {
            // Reports and goes on, so that one run names every unknown action.
            ADD_FAILURE() << "an action the walk does not know: " << strKey;
            continue;
        }
        // Counted before the skip below, so that spacers and labels also count as met in the final
        // loop.
        ++walked[strKey];
        if (found->second.m_pOffRule != nullptr && !found->second.m_check)
            continue;
        Fresh();
        // The atlas pane's commands act on the atlas it shows.
        if (strKey.rfind("atlas pane/", 0) == 0 || strKey.rfind("cutout menu/", 0) == 0)
        {
            // The fresh start dropped the selection, so the tree is selected again. Searching
            // backwards from position 0 can match only at the start of the key, which makes the
            // condition above a test for a prefix.
            SelectRow(TreeRow(0));
            ASSERT_EQ(Form().m_pwView->GetAtlas(), Atlas());
        }
        // The fresh start makes the recent-file actions anew.
        QAction* pAction =
            strKey == "menu bar/recent file" ? m_pWindow->GetRecentFileActions().value(0) : entry.second;
        // value(0) gives null for an empty recent list, and the test stops here before the pointer
        // is used.
        ASSERT_NE(pAction, nullptr);
        found->second.m_check(*pAction);
    }
    // Finds entries whose action was renamed or removed, which the loop above cannot see.
    for (const auto& entry : table)
        EXPECT_NE(walked.count(entry.first), 0u) << "the table names an action the window does not have: "
                                                 << entry.first;
}
} // namespace
