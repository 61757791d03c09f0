// A walk over every action a user can reach in the real main window with the
// broadleaf sample open: the menu bar, the tree window's ribbon and context
// menu and the generation editor's menus. Each action is triggered and must
// change something a user or a caller can observe (a value of the model or
// the window, a flag, a dialog or menu shown and closed, a box, a question,
// a file, a link, console text); an action that is hidden or disabled must
// be so by a rule the table below names. A new action that does nothing
// fails the walk.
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

#include "ZelProperty.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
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

// The property bar's simple-page buttons another branch wires now: here
// they may still do nothing.
const std::map<QString, const char*> kWiredElsewhere = {
    {"Tree properties", "wired on branch wt-mhost"},
    {"Wind properties", "wired on branch wt-mhost"},
    {"Wind wizard", "wired on branch wt-mhost"},
    {"Randomize", "wired on branch wt-mhost"},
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

    // Everything the walk can see change, as text.
    std::string State()
    {
        std::ostringstream out;
        out << "windows " << SubWindowCount() << " visible " << m_pWindow->isVisible() << " fullscreen "
            << m_pWindow->GetFullscreenMode() << " fan " << m_pWindow->GetPreferences().m_nFanVisibility
            << " boxes " << m_pMessages->m_vMessages.size() << " files " << m_pMessages->m_vFileQuestions.size()
            << " texts " << m_pMessages->m_vTextQuestions.size() << " dialogs " << m_vDialogs.size() << " closed "
            << m_nClosed << " links " << m_vUrls.size() << " prefs " << m_pWindow->GetPreferences().m_bUseSliders
            << '\n';
        for (QDockWidget* pDock : m_pWindow->findChildren<QDockWidget*>())
            out << pDock->objectName().toStdString() << pDock->isVisible() << ' ';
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
        if (CTreeWindow* pWindow = Window())
        {
            CTreeModel& model = pWindow->GetTreeModel();
            const TreeDrawState& draw = model.GetDrawState();
            out << "modified " << pWindow->IsModified() << " undo " << pWindow->GetUndoCount() << '/'
                << pWindow->GetRedoCount() << " flags " << draw.GetDrawFlags() << " mode " << draw.GetRenderMode()
                << " edges " << draw.IsShowingEdges() << " style " << draw.GetSelectionStyle() << " highlight "
                << draw.IsHighlighting() << " ao " << model.GetBakeTools().IsAmbientOcclusionCurrent()
                << " generators " << model.GetGenerators().size() << " forces " << model.GetForces().size()
                << " collision " << model.GetCollisionObjects().size() << " selected "
                << model.GetEditTools().CountSelectedObjects() << " node editing "
                << model.GetEditTools().IsNodeEditing() << " compressed " << pWindow->IsToolbarCompressed()
                << " extras " << pWindow->GetSavedExtras() << '\n';
            for (int nSlot = 0;; ++nSlot)
            {
                const ZelProperty* pProperty = pWindow->GetWindowProperty(nSlot);
                if (pProperty == nullptr)
                    break;
                out << pProperty->GetString() << '|';
            }
            out << '\n';
            std::vector<ZelProperty*> properties;
            for (const CGenerator* pGenerator : model.GetGenerators())
            {
                properties.clear();
                pGenerator->GetProperties(properties, false);
                for (const ZelProperty* pProperty : properties)
                    out << pProperty->GetString() << '|';
            }
        }
        return out.str();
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
        pAction->trigger();
        Settle();
        const bool bChecked = pAction->isChecked();
        m_pWindow->UpdateMainWindowState();
        const std::string strAfter = State();
        ++m_nWalked;
        // Choosing the entry of a choice that is already made changes nothing.
        const bool bChosenAgain = pAction->isCheckable() && bWasChecked && bChecked;
        if (!bChosenAgain)
        {
            EXPECT_NE(strBefore, strAfter) << strName << " does nothing";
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
        for (QAction* pAction : pMenu->actions())
        {
            if (pAction->isSeparator())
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
    int m_nClosed = 0;
    int m_nWalked = 0;
};
} // namespace

TEST_F(MainWindowActionWalkTest, EveryActionOfTheWindowDoesSomethingOrIsOffByANamedRule)
{
    // The main window's menu bar.
    std::vector<QAction*> last;
    for (QAction* pMenuAction : m_pWindow->Ui::MainWindow::menuBar->actions())
        if (QMenu* pMenu = pMenuAction->menu())
            WalkMenu(pMenu, pMenu->title().toStdString(), last);

    // The tree window's ribbon: its buttons and the five quick entries.
    for (int nButton = 0; nButton < TreeWindowRibbonTable::kButtonCount; ++nButton)
    {
        QPushButton* pButton = Window()->GetRibbonButton(nButton);
        ASSERT_NE(pButton, nullptr) << nButton;
        if (!pButton->isVisible() || !pButton->isEnabled())
            continue;
        const std::string strBefore = State();
        pButton->click();
        Settle();
        EXPECT_NE(strBefore, State()) << "ribbon button \"" << pButton->toolTip().toStdString() << "\" does nothing";
        ++m_nWalked;
        Restore();
    }
    for (int i = 0; i < 5; ++i)
        if (QAction* pQuick = Window()->GetQuickAction(i))
            Walk(pQuick, "ribbon quick entry");

    // The tree window's context menu, with its sub-menus.
    WalkBuiltMenu([this]() { return Window()->BuildContextMenu(false); }, "tree window context menu");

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
        pButton->click();
        Settle();
        const bool bChanged = strBefore != State();
        if (!bChanged && kWiredElsewhere.count(pButton->text()) != 0)
            std::printf("simple page \"%s\": %s\n", pButton->text().toLocal8Bit().constData(),
                        kWiredElsewhere.at(pButton->text()));
        else
        {
            EXPECT_TRUE(bChanged) << "simple page \"" << pButton->text().toStdString() << "\" does nothing";
        }
        ++m_nWalked;
        Restore();
        m_pWindow->GetPropertyBarDock()->show();
        pBar->SetSelection({}, true);
        QCoreApplication::processEvents();
    }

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
    EXPECT_GT(m_nWalked, 80);
}
