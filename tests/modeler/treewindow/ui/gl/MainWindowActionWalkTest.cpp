// A walk over every action a user can reach in the real main window with the
// broadleaf sample open: the menu bar, the tree window's ribbon and context
// menu, the generation editor's menus and the property bar's simple page.
// Each action is triggered and must change something a user or a caller can
// observe (a value of the model or the window, a camera, a viewport, the
// selection, what is shown, the dock layout, a flag, a dialog or menu shown
// and closed, a box, a question, a file, a link, console text); an action that
// is hidden or disabled must be so by a rule the first table names, and one
// that finds nothing to act on in the sample must be named, with why, in the
// second. A new action that does nothing fails the walk.
#include "SampleMainWindowFixture.h"

#include "CPropertyBar.h"
#include "generation/CGenerator.h"
#include "generation_editor/ui/CGenerationEditor.h"
#include "generation_editor/ui/CGenerationEditorDockWidget.h"
#include "model/TreeBakeTools.h"
#include "model/TreeDrawState.h"
#include "model/TreeEditTools.h"
#include "model/TreeModel.h"
#include "shell/ui/CConsoleView.h"
#include "treewindow/TreeWindowRibbonTable.h"
#include "assets/CAssets.h"
#include "document/XmlClipboard.h"
#include "forces/CForceObject.h"
#include "view/gl/ViewPicking.h"
#include "generation_editor/GenerationEditorLayout.h"
#include "nodes/start/StartNode.h"
#include "forces/CCollisionObject.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/Projection.h"

#include "Zel3dCamera.h"
#include "ZelMasterXMLInterface.h"

#include "ZelProperty.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace
{
// Actions hidden or disabled on purpose, with the rule that makes them so.
const std::map<QString, const char*> kNotWalked = {
    {"actionExport", "hidden and disabled: no mesh export"},
    {"actionExportSelected", "hidden and disabled: no mesh export"},
    {"actionExport_variations", "hidden and disabled: no variation export"},
    {"actionExport_growth_sequence", "hidden and disabled: no growth sequences"},
    {"actionExport_cages", "hidden and disabled: reached from the cage commands only"},
    {"actionCheck_for_updates", "hidden and disabled: no update service"},
    {"actionGrowth_wizard", "hidden: no growth wizard"},
    {"actionSwitch_to_Substances_where_possible", "hidden: no substances"},
    {"actionColor_Sets", "hidden with its pane: colour sets are not edited"},
    {"actionRecentFiles", "disabled: the place-holder the recent files are listed before"},
    {"actionUndo", "disabled while nothing can be undone"},
    {"actionRedo", "disabled while nothing can be redone"},
    {"actionUndo_selection", "disabled without selection history"},
    {"actionRedo_selection", "disabled without selection history"},
    {"actionGenerate_mesh_asset_from_selection", "disabled without a selection"},
    {"actionCreate_collection_from_selection", "disabled without a selection"},
};

// Entries that act on a state the sample, as the walk leaves it, does not
// have: triggered, they must leave everything as it was. Keyed by the text
// the entry shows (a ribbon button by its tool tip's start).
const std::map<QString, const char*> kNothingToDoHere = {
    {"C&lear ambient occlusion", "the sample carries no ambient occlusion"},
    {"Remove unused assets", "every asset of the sample is used"},
    {"Reset lightmap scalars", "the sample's lightmap scalars are at their defaults"},
    {"Parent\tDown", "the selected generator has no relative of that kind"},
    {"Next sibling\tRight", "the selected generator has no relative of that kind"},
    {"Previous sibling\tLeft", "the selected generator has no relative of that kind"},
    {"All siblings", "the selected generator has no relative of that kind"},
    {"Child\tUp", "the selected generator has no relative of that kind"},
    {"All children", "the selected generator has no relative of that kind"},
    {"Descendants", "the selected generator has no relative of that kind"},
    {"Realistic\tCtrl+1", "the render mode in use"},
    {"Show all", "nothing is hidden"},
    {"One", "the layout in use"},
    {"Center window splitter", "one viewport: no splitter"},
    {"Perspective", "the projection in use"},
    {"All (all views)\tA", "the view is zoomed to the whole tree by All just before"},
    {"Zoom all\tA", "the graph is shown whole"},
    {"Arrange generators", "the sample's graph is arranged"},
    {"Convert to hand drawn", "the selected leaf generator has no spine to draw"},
    {"Clear node edits", "the sample has no node edits"},
    {"Copy\tCtrl+C", "the clipboard holds the same generator from Cut, the entry before"},
    {"All like selected at this level", "the only generator of its kind at its level is selected"},
    {"Zoom", "the view is zoomed to the tree by an earlier entry"},
    {"Clear", "no compute focus is set"},
};

// Actions walked last, since they end what the walk runs in.
const std::set<QString> kWalkedLast = {"actionExit"};

class MainWindowActionWalkTest : public SampleMainWindowFixture
{
protected:
    void SetUp() override
    {
        SampleMainWindowFixture::SetUp();
        Window()->SetDialogRunner([this](QDialog& dialog) {
            m_vDialogs.push_back(dialog.windowTitle());
            return static_cast<int>(QDialog::Rejected);
        });
        Window()->SetMenuRunner([this](QMenu& menu) { m_vDialogs.push_back(menu.title()); });
        // Modal boxes and popups that no runner takes are closed as a user
        // would close them, and counted.
        m_closer.setInterval(20);
        QObject::connect(&m_closer, &QTimer::timeout, [this]() {
            if (QWidget* pPopup = QApplication::activePopupWidget())
            {
                ++m_nClosed;
                pPopup->close();
            }
            if (QWidget* pModal = QApplication::activeModalWidget())
            {
                ++m_nClosed;
                if (auto* pDialog = qobject_cast<QDialog*>(pModal))
                    pDialog->reject();
                else
                    pModal->close();
            }
        });
        m_closer.start();
    }
    void TearDown() override
    {
        m_closer.stop();
        SampleMainWindowFixture::TearDown();
    }

    // Everything the walk can see change, as text: the main window, its
    // docks and layout, the open files, the tree window with its model,
    // cameras, viewports, selection and visibility, and the generation
    // editor's view.
    std::string State()
    {
        std::ostringstream out;
        out << "windows " << SubWindowCount() << " visible " << m_pWindow->isVisible() << " fullscreen "
            << m_pWindow->GetFullscreenMode() << " fan " << m_pWindow->GetPreferences().m_nFanVisibility
            << " boxes " << m_pMessages->m_vMessages.size() << " files " << m_pMessages->m_vFileQuestions.size()
            << " texts " << m_pMessages->m_vTextQuestions.size() << " dialogs " << m_vDialogs.size() << " closed "
            << m_nClosed << " links " << m_vUrls.size() << " prefs " << m_pWindow->GetPreferences().m_bUseSliders
            << " style " << qHash(m_pWindow->styleSheet()) << " layout " << qHash(m_pWindow->saveState()) << '\n';
        for (QDockWidget* pDock : m_pWindow->findChildren<QDockWidget*>())
            out << pDock->objectName().toStdString() << pDock->isVisible() << pDock->isFloating() << ' ';
        out << "\nconsole " << m_pWindow->textOutput->toPlainText().size() << '\n';
        for (QMdiSubWindow* pSub : m_pWindow->findChild<QMdiArea*>()->subWindowList())
        {
            const QRect r = pSub->geometry();
            out << "sub " << r.x() << ',' << r.y() << ',' << r.width() << ',' << r.height() << ' '
                << static_cast<int>(pSub->windowState()) << '\n';
        }
        QDirIterator files(m_folder.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
        {
            const QFileInfo info(files.next());
            out << info.fileName().toStdString() << ':' << info.size() << ':'
                << info.lastModified().toMSecsSinceEpoch() << ' ';
        }
        out << '\n';
        if (CGenerationEditor* pEditor = m_pWindow->generationEditorDock->GetEditor())
        {
            const GenerationEditorLayout& layout = pEditor->GetLayout();
            const ZelRect& view = layout.GetGrid().GetView();
            const ZelRect& bounds = layout.GetBounds();
            out << "editor " << layout.IsLandscape() << layout.IsAutoLandscape() << layout.IsZoomAllPending() << ' '
                << view.left << ',' << view.top << ',' << view.right << ',' << view.bottom << ' '
                << bounds.left << ',' << bounds.top << ',' << bounds.right << ',' << bounds.bottom << '\n';
        }
        if (CTreeWindow* pWindow = Window())
            TreeWindowState(*pWindow, out);
        return out.str();
    }

    static void TreeWindowState(CTreeWindow& window, std::ostringstream& out)
    {
        CTreeModel& model = window.GetTreeModel();
        const TreeDrawState& draw = model.GetDrawState();
        out << "modified " << window.IsModified() << " undo " << window.GetUndoCount() << '/' << window.GetRedoCount()
            << " flags " << draw.GetDrawFlags() << " mode " << draw.GetRenderMode() << " edges "
            << draw.IsShowingEdges() << " style " << draw.GetSelectionStyle() << " highlight " << draw.IsHighlighting()
            << " ao " << model.GetBakeTools().IsAmbientOcclusionCurrent() << " generators "
            << model.GetGenerators().size() << " forces " << model.GetForces().size() << " collision "
            << model.GetCollisionObjects().size() << " node editing " << model.GetEditTools().IsNodeEditing()
            << " compressed " << window.IsToolbarCompressed() << " extras " << window.GetSavedExtras()
            << " isolation " << model.GetVisibility().IsIsolationActive() << " pick " << window.GetFocusPickMode()
            << window.GetDisplaySystem().GetPicking().IsHoverTracking() << '\n';
        // What Copy leaves for Paste.
        int nClipboard = 0;
        const std::unique_ptr<unsigned char[]> pClipboard(XmlClipboard().SaveToBuffer(nClipboard));
        out << "clipboard " << qHash(QByteArrayView(reinterpret_cast<const char*>(pClipboard.get()), nClipboard))
            << '\n';
        // The View menu's tree-window items.
        if (auto* pHosted = dynamic_cast<HostedTreeWindow*>(&window))
            for (int nItem = 0; nItem <= static_cast<int>(HostedTreeWindow::ViewItem::Grid); ++nItem)
                out << pHosted->IsViewItemShown(static_cast<HostedTreeWindow::ViewItem>(nItem));
        // Selection and visibility, object by object.
        std::vector<ZelDisplayObject*> selected;
        model.GetEditTools().GatherSelection(selected, false);
        out << "\nselected " << selected.size() << ':';
        for (const ZelDisplayObject* pObject : selected)
            out << pObject->GetName() << ',';
        if (CStartNode* pRoot = model.GetRootNode())
        {
            std::vector<ZelDisplayObject*> shown;
            pRoot->CollectDescendants(shown, true);
            out << " shown " << shown.size();
        }
        out << "\nobjects ";
        for (const CForceObject* pForce : model.GetForces())
            out << pForce->IsSelected() << pForce->IsHidden() << ' ';
        for (const CCollisionObject* pObject : model.GetCollisionObjects())
            out << pObject->IsSelected() << pObject->IsHidden() << ' ';
        CNode::AssetList assets;
        model.GetAssets().GetMaterialList(assets);
        out << " materials " << assets.size();
        model.GetAssets().GetMeshList(assets);
        out << " meshes " << assets.size() << '\n';
        // The cameras and viewports, as the document stores them.
        C3dDisplaySystem& display = window.GetDisplaySystem();
        const CViewportLayout& viewports = display.GetViewportLayout();
        out << "viewports " << viewports.GetLayout() << ' ' << viewports.GetCurrentSlot() << ' '
            << viewports.GetSingleSlot() << ' ' << viewports.GetSplitX() << ',' << viewports.GetSplitY() << '\n';
        for (int nSlot = 0; nSlot < CViewportLayout::SLOT_COUNT; ++nSlot)
        {
            CProjection* pProjection = display.GetProjection(nSlot);
            if (pProjection == nullptr)
                continue;
            ZelMasterXMLInterface xml;
            xml.New("Projection");
            pProjection->WriteXml(xml);
            int nCount = 0;
            const std::unique_ptr<unsigned char[]> pBytes(xml.SaveToBuffer(nCount));
            out << "camera " << nSlot << ' ' << pProjection->GetName() << ' ' << pProjection->GetType() << ' '
                << pProjection->CanPasteCamera() << ' '
                << qHash(QByteArrayView(reinterpret_cast<const char*>(pBytes.get()), nCount)) << '\n';
        }
        if (Zel3dCamera* pCamera = display.GetCurrentCamera())
            if (const ZelProperty* pNavigation = pCamera->GetNavigationTypeProperty())
                out << "navigation " << pNavigation->GetString() << '\n';
        std::vector<ZelProperty*> properties;
        display.GetProperties(properties, false);
        for (const ZelProperty* pProperty : properties)
            out << pProperty->GetString() << '|';
        out << '\n';
        for (int nSlot = 0;; ++nSlot)
        {
            const ZelProperty* pProperty = window.GetWindowProperty(nSlot);
            if (pProperty == nullptr)
                break;
            out << pProperty->GetString() << '|';
        }
        out << '\n';
        for (const CGenerator* pGenerator : model.GetGenerators())
        {
            out << pGenerator->IsSelected() << pGenerator->IsHidden() << ' ';
            properties.clear();
            pGenerator->GetProperties(properties, false);
            for (const ZelProperty* pProperty : properties)
                out << pProperty->GetString() << '|';
        }
    }

    // A few idle passes: enough for a command's compute and redraw, fewer
    // than the fixture's settling, which would make the walk slow.
    void Step()
    {
        for (int i = 0; i < 2; ++i)
        {
            m_pWindow->OnIdle();
            QCoreApplication::processEvents();
        }
    }

    // A change, or none for an entry the table names (said in the log).
    static void ExpectEffect(const std::string& strBefore, const std::string& strAfter, const QString& strText,
                             const std::string& strName)
    {
        if (strBefore != strAfter)
            return;
        const auto it = kNothingToDoHere.find(strText);
        if (it != kNothingToDoHere.end())
            std::printf("%s: nothing to do here, %s\n", strName.c_str(), it->second);
        else
            ADD_FAILURE() << strName << " does nothing";
    }

    // Back to a window to walk in, after an action closed it.
    void Restore()
    {
        if (!m_pWindow->isVisible())
            m_pWindow->showNormal();
        // A new or another opened tree goes; the walk goes on in the sample.
        while (SubWindowCount() > 1)
        {
            Window()->SetModified(false);
            m_pWindow->SlotClose();
            Settle();
        }
        if (Window() == nullptr)
        {
            ASSERT_NE(OpenSample(), nullptr);
            m_nUndoBefore = 0;
        }
        // What the entry added is undone, so that the tree does not grow
        // from entry to entry (and each compute stays that of the sample).
        if (Window()->GetUndoCount() > m_nUndoBefore)
        {
            while (Window()->GetUndoCount() > m_nUndoBefore)
                m_pWindow->SlotUndo();
            // The undone tree is computed again before the next entry looks.
            Step();
        }
        Window()->SetModified(false);
    }

    // Triggers the action and expects a visible change; a checkable action's
    // check must show the state it left (the menus' update keeps it).
    void Walk(QAction* pAction, const std::string& strWhere)
    {
        const std::string strName = strWhere + " \"" + pAction->text().toStdString() + "\" (" +
                                    pAction->objectName().toStdString() + ")";
        const bool bWasChecked = pAction->isChecked();
        const std::string strBefore = State();
        m_nUndoBefore = Window()->GetUndoCount();
        pAction->trigger();
        Step();
        const bool bChecked = pAction->isChecked();
        m_pWindow->UpdateMainWindowState();
        const std::string strAfter = State();
        ++m_nWalked;
        // Choosing the entry of a choice that is already made changes nothing.
        const bool bChosenAgain = pAction->isCheckable() && bWasChecked && bChecked;
        if (!bChosenAgain)
        {
            ExpectEffect(strBefore, strAfter, pAction->text(), strName);
        }
        if (pAction->isCheckable())
        {
            EXPECT_EQ(pAction->isChecked(), bChecked) << strName << ": the check does not show the state";
            EXPECT_TRUE(bChecked != bWasChecked || bChecked) << strName << ": the check does not change";
        }
        Restore();
    }

    // Every action of the menu (and its sub-menus), the table's rule checked
    // for those not walked.
    void WalkMenu(QMenu* pMenu, const std::string& strWhere, std::vector<QAction*>& last)
    {
        // A walked entry may rebuild the menu (the recent files): the
        // entries are held by guards.
        std::vector<QPointer<QAction>> actions;
        for (QAction* pAction : pMenu->actions())
            actions.emplace_back(pAction);
        for (const QPointer<QAction>& pAction : actions)
        {
            if (pAction.isNull() || pAction->isSeparator())
                continue;
            if (QMenu* pSub = pAction->menu())
            {
                WalkMenu(pSub, strWhere + " > " + pSub->title().toStdString(), last);
                continue;
            }
            const auto it = kNotWalked.find(pAction->objectName());
            if (!pAction->isVisible() || !pAction->isEnabled())
            {
                EXPECT_NE(it, kNotWalked.end()) << strWhere << " \"" << pAction->text().toStdString() << "\" ("
                                                << pAction->objectName().toStdString()
                                                << ") is hidden or disabled by no rule";
                continue;
            }
            if (kWalkedLast.count(pAction->objectName()) != 0)
                last.push_back(pAction);
            else
                Walk(pAction, strWhere);
        }
    }

    // A menu built afresh per opening: every entry reached again by its
    // path of texts in a new menu, then triggered.
    void WalkBuiltMenu(const std::function<std::unique_ptr<QMenu>()>& fnBuild, const std::string& strWhere)
    {
        std::vector<std::vector<QString>> paths;
        std::function<void(QMenu*, std::vector<QString>)> collect = [&](QMenu* pMenu, std::vector<QString> path) {
            for (QAction* pAction : pMenu->actions())
            {
                if (pAction->isSeparator())
                    continue;
                std::vector<QString> next = path;
                next.push_back(pAction->text());
                if (pAction->menu() != nullptr)
                    collect(pAction->menu(), next);
                else if (pAction->isVisible() && pAction->isEnabled())
                    paths.push_back(next);
            }
        };
        collect(fnBuild().get(), {});
        EXPECT_FALSE(paths.empty()) << strWhere;
        for (const std::vector<QString>& path : paths)
        {
            std::unique_ptr<QMenu> pMenu = fnBuild();
            QMenu* pLevel = pMenu.get();
            QAction* pFound = nullptr;
            std::string strPath = strWhere;
            for (const QString& strText : path)
            {
                strPath += " > " + strText.toStdString();
                pFound = nullptr;
                for (QAction* pAction : pLevel != nullptr ? pLevel->actions() : QList<QAction*>())
                    if (pAction->text() == strText)
                        pFound = pAction;
                if (pFound == nullptr)
                    break;
                pLevel = pFound->menu();
            }
            // An entry that went with the state an earlier one changed is
            // not offered now.
            if (pFound != nullptr && pFound->isEnabled())
                Walk(pFound, strPath);
        }
    }

    QTimer m_closer;
    size_t m_nUndoBefore = 0;
    int m_nClosed = 0;
    int m_nWalked = 0;
};
} // namespace

// Grouped by where the actions sit, so that each walk stays short.
TEST_F(MainWindowActionWalkTest, EveryActionOfTheMenuBarDoesSomethingOrIsOffByANamedRule)
{
    // The main window's menu bar.
    std::vector<QAction*> last;
    for (QAction* pMenuAction : m_pWindow->Ui::MainWindow::menuBar->actions())
        if (QMenu* pMenu = pMenuAction->menu())
            WalkMenu(pMenu, pMenu->title().toStdString(), last);


    // Exit last: the document is modified, and the question is cancelled.
    for (QAction* pAction : last)
    {
        Window()->SetModified(true);
        m_pMessages->m_eAnswer = QMessageBox::Cancel;
        const size_t nBoxes = m_pMessages->m_vMessages.size();
        pAction->trigger();
        Settle();
        EXPECT_GT(m_pMessages->m_vMessages.size(), nBoxes) << pAction->objectName().toStdString();
        EXPECT_TRUE(m_pWindow->isVisible());
        ++m_nWalked;
    }
    EXPECT_GT(m_nWalked, 60);
}

TEST_F(MainWindowActionWalkTest, EveryEntryOfTheTreeWindowsRibbonAndContextMenuDoesSomething)
{
    // The tree window's ribbon: its buttons and the five quick entries.
    for (int nButton = 0; nButton < TreeWindowRibbonTable::kButtonCount; ++nButton)
    {
        QPushButton* pButton = Window()->GetRibbonButton(nButton);
        ASSERT_NE(pButton, nullptr) << nButton;
        if (!pButton->isVisible() || !pButton->isEnabled())
            continue;
        const std::string strBefore = State();
        m_nUndoBefore = Window()->GetUndoCount();
        pButton->click();
        Step();
        ExpectEffect(strBefore, State(), pButton->text(), "ribbon button \"" + pButton->text().toStdString() + "\"");
        ++m_nWalked;
        Restore();
    }
    for (int i = 0; i < 5; ++i)
        if (QAction* pQuick = Window()->GetQuickAction(i))
            Walk(pQuick, "ribbon quick entry");

    // The tree window's context menu, with its sub-menus, a generator in
    // the middle of the graph selected so that the selection's entries act.
    WalkBuiltMenu(
        [this]() {
            CTreeModel& model = Window()->GetTreeModel();
            model.GetEditTools().SelectAll(false);
            const std::vector<CGenerator*>& generators = model.GetGenerators();
            if (!generators.empty())
                generators[generators.size() / 2]->SetSelected(true);
            return Window()->BuildContextMenu(false);
        },
        "tree window context menu");

    EXPECT_GT(m_nWalked, 40);
}

TEST_F(MainWindowActionWalkTest, EveryEntryOfTheGenerationEditorAndTheSimplePageDoesSomething)
{
    // The generation editor's menus: with a generator selected, and with none.
    CGenerationEditor* pEditor = m_pWindow->generationEditorDock->GetEditor();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SetMenuRunner([this](QMenu& menu) { m_vDialogs.push_back(menu.title()); });
    WalkBuiltMenu([pEditor]() { return pEditor->BuildEmptyMenu(); }, "generation editor, nothing selected");
    WalkBuiltMenu([pEditor]() { return pEditor->BuildForcesMenu(); }, "generation editor forces");
    WalkBuiltMenu([pEditor]() { return pEditor->BuildCollisionMenu(); }, "generation editor collision");
    WalkBuiltMenu(
        [this, pEditor]() {
            // The last generator (leaves) selected, so that its entries act.
            CTreeModel& model = Window()->GetTreeModel();
            model.GetEditTools().SelectAll(false);
            if (!model.GetGenerators().empty())
                model.GetGenerators().back()->SetSelected(true);
            return pEditor->BuildSelectionMenu();
        },
        "generation editor, a generator selected");

    // The property bar's simple page, shown while nothing is selected.
    CPropertyBar* pBar = m_pWindow->GetPropertyBar();
    m_pWindow->GetPropertyBarDock()->show();
    pBar->SetSelection({}, true);
    QCoreApplication::processEvents();
    for (QAbstractButton* pButton : pBar->GetSimplePage()->findChildren<QAbstractButton*>())
    {
        if (!pButton->isVisible() || !pButton->isEnabled())
            continue;
        const std::string strBefore = State();
        m_nUndoBefore = Window()->GetUndoCount();
        pButton->click();
        Step();
        ExpectEffect(strBefore, State(), QString(), "simple page \"" + pButton->text().toStdString() + "\"");
        ++m_nWalked;
        Restore();
        m_pWindow->GetPropertyBarDock()->show();
        pBar->SetSelection({}, true);
        QCoreApplication::processEvents();
    }

    EXPECT_GT(m_nWalked, 40);
}
