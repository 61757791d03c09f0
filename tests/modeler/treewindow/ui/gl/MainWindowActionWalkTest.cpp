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
#include "model/TreeVisibility.h"
#include "node/NodeEditRecord.h"
#include "treewindow/TreeWindowProperties.h"
#include "shell/ui/CConsoleView.h"
#include "treewindow/TreeWindowRibbonTable.h"
#include "assets/CAssets.h"
#include "assets/SMaterialAsset.h"
#include "document/XmlClipboard.h"
#include "forces/CForceObject.h"
#include "view/gl/ViewPicking.h"
#include "generation_editor/GenerationEditorLayout.h"
#include "nodes/start/StartNode.h"
#include "forces/CCollisionObject.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/Projection.h"

#include "Zel3dCamera.h"
#include "ZelGrid.h"
#include "ZelMasterXMLInterface.h"

#include "CSplineProperty.h"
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
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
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

class MainWindowActionWalkTest;

// The state an entry acts on, set up just before the entry is walked, and
// what the entry must then do; without a check the entry must bring back
// everything as it was before the set-up (or where the set-up marks).
struct StateToActOn
{
    const char* pState;
    void (*fnSetUp)(MainWindowActionWalkTest&);
    void (*fnCheck)(MainWindowActionWalkTest&, const std::string& strName);
};

// Actions walked last, since they end what the walk runs in.
const std::set<QString> kWalkedLast = {"actionExit"};

// Where two states differ (the first few words), for a failure's message.
std::string Differences(const std::string& strA, const std::string& strB)
{
    auto words = [](const std::string& strText) {
        std::vector<std::string> list(1);
        for (const char c : strText)
        {
            if (c == '\n' || c == '|' || c == ' ')
                list.emplace_back();
            else
                list.back() += c;
        }
        return list;
    };
    const std::vector<std::string> a = words(strA);
    const std::vector<std::string> b = words(strB);
    std::ostringstream out;
    int nShown = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()) && nShown < 6; ++i)
    {
        const std::string strWordA = i < a.size() ? a[i] : "(none)";
        const std::string strWordB = i < b.size() ? b[i] : "(none)";
        if (strWordA == strWordB)
            continue;
        out << "\n  word " << i << " after \"" << (i > 0 && i <= a.size() ? a[i - 1] : "") << "\": " << strWordA
            << " -> " << strWordB;
        ++nShown;
    }
    return out.str();
}

class MainWindowActionWalkTest : public SampleMainWindowFixture
{
protected:
    void SetUp() override
    {
        SampleMainWindowFixture::SetUp();
        Window()->GetSceneObjects().SetDialogRunner([this](QDialog& dialog) {
            m_vDialogs.push_back(dialog.windowTitle());
            return static_cast<int>(m_bAcceptDialogs ? QDialog::Accepted : QDialog::Rejected);
        });
        m_pWindow->SetDialogRunner([this](QDialog& dialog) {
            m_vDialogs.push_back(dialog.windowTitle());
            return static_cast<int>(m_bAcceptDialogs ? QDialog::Accepted : QDialog::Rejected);
        });
        Window()->GetSceneObjects().SetMenuRunner([this](QMenu& menu) { m_vDialogs.push_back(menu.title()); });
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
            << " compressed " << window.GetRibbon().IsCompressed() << " extras "
            << window.GetDisplayToggles().GetSavedExtras()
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
                << qHash(QByteArrayView(reinterpret_cast<const char*>(pBytes.get()), nCount));
            // A plane's view is its grid's.
            if (const ZelGrid* pGrid = display.GetGrids().GetGrid(nSlot))
            {
                const ZelRect& view = pGrid->GetView();
                out << " grid " << view.left << ',' << view.top << ',' << view.right << ',' << view.bottom;
            }
            out << '\n';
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
        int nEdited = 0;
        for (const CGenerator* pGenerator : model.GetGenerators())
        {
            for (const CNode* pNode : pGenerator->GetNodes())
                nEdited += pNode->Flags().IsEdited() ? 1 : 0;
            out << pGenerator->IsSelected() << pGenerator->IsHidden() << pGenerator->IsHandDrawn() << " level "
                << pGenerator->GetLevel() << ' ';
            properties.clear();
            pGenerator->GetProperties(properties, false);
            for (const ZelProperty* pProperty : properties)
            {
                out << pProperty->GetString();
                if (const auto* pCurve = dynamic_cast<const CSplineProperty*>(pProperty))
                    out << '~' << pCurve->GetCurveValue() << '~' << pCurve->GetVariance();
                out << '|';
            }
        }
        out << "\nedited nodes " << nEdited;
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
        // What the entry (or its set-up) added is undone, so that the tree
        // does not grow from entry to entry (and each compute stays that of
        // the sample).
        if (Window()->GetUndoCount() > m_nUndoBefore)
        {
            while (Window()->GetUndoCount() > m_nUndoBefore)
                m_pWindow->SlotUndo();
            // The undone tree is computed again before the next entry looks.
            Step();
        }
        Window()->SetModified(false);
    }

    // The states the entries act on, by the text the entry shows (a ribbon
    // button by its text).
    static const std::map<QString, StateToActOn>& StatesToActOn();

    // The state an entry without a check of its own must bring back: the
    // one before its set-up, or the one its set-up marks on the way.
    void MarkReturnPoint() { m_strReturnPoint = State(); }

    // Sets up the state the entry acts on, when the table names one,
    // triggers the entry and checks the table's effect. Answers the state
    // just before and just after the entry.
    std::pair<std::string, std::string> TriggerInItsState(const QString& strText, const std::string& strName,
                                                          const std::function<void()>& fnTrigger)
    {
        m_nUndoBefore = Window()->GetUndoCount();
        const auto it = StatesToActOn().find(strText);
        const StateToActOn* pRow = it != StatesToActOn().end() ? &it->second : nullptr;
        if (pRow != nullptr)
        {
            MarkReturnPoint();
            m_setSetUp.insert(strText);
            pRow->fnSetUp(*this);
            Step();
        }
        const std::string strBefore = State();
        if (pRow != nullptr)
        {
            EXPECT_TRUE(m_strReturnPoint != strBefore) << strName << ": setting up " << pRow->pState << " changes nothing";
        }
        fnTrigger();
        Step();
        m_pWindow->UpdateMainWindowState();
        std::string strAfter = State();
        ++m_nWalked;
        if (pRow != nullptr && pRow->fnCheck != nullptr)
        {
            pRow->fnCheck(*this, strName);
        }
        else if (pRow != nullptr)
        {
            EXPECT_TRUE(m_strReturnPoint == strAfter)
                << strName << " does not undo " << pRow->pState << Differences(m_strReturnPoint, strAfter);
        }
        return {strBefore, strAfter};
    }

    // Triggers the action and expects a visible change; a checkable action's
    // check must show the state it left (the menus' update keeps it).
    void Walk(QAction* pAction, const std::string& strWhere)
    {
        const std::string strName = strWhere + " \"" + pAction->text().toStdString() + "\" (" +
                                    pAction->objectName().toStdString() + ")";
        bool bWasChecked = false;
        bool bChecked = false;
        const auto [strBefore, strAfter] = TriggerInItsState(pAction->text(), strName, [&]() {
            bWasChecked = pAction->isChecked();
            pAction->trigger();
            bChecked = pAction->isChecked();
        });
        // Choosing the entry of a choice that is already made changes nothing.
        const bool bChosenAgain = pAction->isCheckable() && bWasChecked && bChecked;
        if (!bChosenAgain)
        {
            EXPECT_TRUE(strBefore != strAfter) << strName << " does nothing";
        }
        if (pAction->isCheckable())
        {
            EXPECT_EQ(pAction->isChecked(), bChecked) << strName << ": the check does not show the state";
            EXPECT_TRUE(bChecked != bWasChecked || bChecked) << strName << ": the check does not change";
        }
        Restore();
    }

    // Clicks a button of the window (not a menu's) and expects a visible change.
    void Click(QAbstractButton* pButton, const std::string& strWhere)
    {
        const std::string strName = strWhere + " \"" + pButton->text().toStdString() + "\"";
        const auto [strBefore, strAfter] = TriggerInItsState(pButton->text(), strName, [pButton]() { pButton->click(); });
        EXPECT_TRUE(strBefore != strAfter) << strName << " does nothing";
        Restore();
    }

    // --- what the set-ups and checks use ---------------------------------------------------------
    CTreeModel& Model() { return Window()->GetTreeModel(); }
    CGenerator* Generator(const char* pName)
    {
        for (CGenerator* pGenerator : Model().GetGenerators())
            if (std::strcmp(pGenerator->GetName(), pName) == 0)
                return pGenerator;
        ADD_FAILURE() << "the sample has no generator \"" << pName << '"';
        return nullptr;
    }
    void SelectOnly(CGenerator* pGenerator)
    {
        Model().GetEditTools().SelectAll(false);
        if (pGenerator != nullptr)
            pGenerator->SetSelected(true);
    }
    // The names of the selected generators, in the model's order.
    std::vector<std::string> SelectedGenerators()
    {
        std::vector<std::string> names;
        for (const CGenerator* pGenerator : Model().GetGenerators())
            if (pGenerator->IsSelected())
                names.emplace_back(pGenerator->GetName());
        return names;
    }
    CGenerationEditor* Editor() { return m_pWindow->generationEditorDock->GetEditor(); }
    // The view's current camera, as the document stores it.
    std::string Camera()
    {
        C3dDisplaySystem& display = Window()->GetDisplaySystem();
        CProjection* pProjection = display.GetProjection(display.GetCurrentSlot());
        if (pProjection == nullptr)
            return std::string();
        ZelMasterXMLInterface xml;
        xml.New("Projection");
        pProjection->WriteXml(xml);
        int nCount = 0;
        const std::unique_ptr<unsigned char[]> pBytes(xml.SaveToBuffer(nCount));
        return std::string(reinterpret_cast<const char*>(pBytes.get()), static_cast<size_t>(nCount));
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
    // A set-up that needs a dialog's OK sets this for its own trigger.
    bool m_bAcceptDialogs = false;
    std::string m_strReturnPoint;
    // The entries walked in a state of the table's.
    std::set<QString> m_setSetUp;
    size_t m_nUndoBefore = 0;
    int m_nClosed = 0;
    int m_nWalked = 0;
};

// A curve property of a generator set to a value, as the property bar does.
void SetCurveValue(CGenerator* pGenerator, const char* pName, float fValue)
{
    auto* pCurve = pGenerator != nullptr ? dynamic_cast<CSplineProperty*>(pGenerator->FindProperty(pName)) : nullptr;
    ASSERT_NE(pCurve, nullptr) << pName;
    pCurve->SetCurveValue(fValue);
    pCurve->Changed();
    pGenerator->UpdateProperties();
}

const std::map<QString, StateToActOn>& MainWindowActionWalkTest::StatesToActOn()
{
    using T = MainWindowActionWalkTest;
    // The second leaf generator, beside the sample's, for the entries that
    // need a sibling; the sample's leaves stay selected.
    static const auto fnSecondLeaves = [](T& t) {
        CGenerator* pLeaves = t.Generator("Leaves");
        t.SelectOnly(pLeaves);
        t.Editor()->DuplicateSelected();
        // The copy comes last, linked to nothing: it is linked to the twigs.
        CGenerator* pCopy = t.Model().GetGenerators().back();
        ASSERT_NE(pCopy, pLeaves);
        pCopy->SetName("More leaves");
        t.Editor()->LinkGenerators(t.Generator("Twigs"), pCopy);
        t.SelectOnly(pLeaves);
    };
    static const auto fnTwigs = [](T& t) { t.SelectOnly(t.Generator("Twigs")); };
    // Three notches of the wheel over the view.
    static const auto fnWheelIn = [](T& t) {
        QWidget* pView = t.View();
        const QPointF centre(pView->width() / 2.0, pView->height() / 2.0);
        QWheelEvent wheel(centre, pView->mapToGlobal(centre), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pView, &wheel);
    };
    // What All brings back is the view framed whole.
    static const auto fnZoomedIn = [](T& t) {
        t.Window()->GetDisplaySystem().ZoomAll(false);
        t.Step();
        t.MarkReturnPoint();
        fnWheelIn(t);
    };
    static const std::map<QString, StateToActOn> s_states = {
        // The menu bar's Tools.
        {"C&lear ambient occlusion",
         {"ambient occlusion baked",
          [](T& t) {
              // One sample gives occlusion to clear, quickly.
              t.Model().GetBakeTools().GetAmbientOcclusionSettings().m_nSamples = 1;
              t.m_bAcceptDialogs = true;
              t.m_pWindow->actionCompute_ambient_occlusion->trigger();
              t.m_bAcceptDialogs = false;
              EXPECT_TRUE(t.Model().GetBakeTools().IsAmbientOcclusionCurrent());
          },
          [](T& t, const std::string& strName) {
              EXPECT_FALSE(t.Model().GetBakeTools().IsAmbientOcclusionCurrent()) << strName;
          }}},
        {"Remove unused assets",
         {"a material nothing uses", [](T& t) { t.Model().GetAssets().AddMaterial("Unused material", -1); },
          [](T& t, const std::string& strName) {
              for (const SMaterialAsset& material : t.Model().GetAssets().GetMaterials())
                  EXPECT_NE(material.Name, "Unused material") << strName;
              // The removal is one undo step; it stays, so that the unused
              // material does not come back for the entries after.
              EXPECT_EQ(t.Window()->GetUndoCount(), t.m_nUndoBefore + 1) << strName;
              t.m_nUndoBefore = t.Window()->GetUndoCount();
          }}},
        {"Reset lightmap scalars",
         {"a lightmap scale of 2 on the branches",
          [](T& t) { SetCurveValue(t.Generator("Branches"), "Lightmap:Scale", 2.0f); },
          [](T& t, const std::string& strName) {
              const auto* pScale =
                  dynamic_cast<const CSplineProperty*>(t.Generator("Branches")->FindProperty("Lightmap:Scale"));
              ASSERT_NE(pScale, nullptr);
              EXPECT_EQ(pScale->GetCurveValue(), 1.0f) << strName;
          }}},
        // The tree window's context menu and ribbon.
        {"Parent\tDown",
         {"the twigs selected", fnTwigs,
          [](T& t, const std::string& strName) {
              EXPECT_EQ(t.SelectedGenerators(), std::vector<std::string>{"Branches"}) << strName;
          }}},
        {"Child\tUp",
         {"the twigs selected", fnTwigs,
          [](T& t, const std::string& strName) {
              EXPECT_EQ(t.SelectedGenerators(), std::vector<std::string>{"Leaves"}) << strName;
          }}},
        {"All children",
         {"the twigs selected", fnTwigs,
          [](T& t, const std::string& strName) {
              EXPECT_EQ(t.SelectedGenerators(), std::vector<std::string>{"Leaves"}) << strName;
          }}},
        {"Descendants",
         {"the twigs selected", fnTwigs,
          [](T& t, const std::string& strName) {
              EXPECT_EQ(t.SelectedGenerators(), (std::vector<std::string>{"Twigs", "Leaves"})) << strName;
          }}},
        {"Next sibling\tRight",
         {"a second leaf generator", fnSecondLeaves,
          [](T& t, const std::string& strName) {
              EXPECT_EQ(t.SelectedGenerators(), std::vector<std::string>{"More leaves"}) << strName;
          }}},
        {"Previous sibling\tLeft",
         {"a second leaf generator", fnSecondLeaves,
          [](T& t, const std::string& strName) {
              EXPECT_EQ(t.SelectedGenerators(), std::vector<std::string>{"More leaves"}) << strName;
          }}},
        {"All siblings",
         {"a second leaf generator", fnSecondLeaves,
          [](T& t, const std::string& strName) {
              EXPECT_EQ(t.SelectedGenerators(), (std::vector<std::string>{"Leaves", "More leaves"})) << strName;
          }}},
        {"Realistic\tCtrl+1",
         {"the unlit render mode", [](T& t) { t.Model().GetDrawState().SetRenderMode(8); }, nullptr}},
        {"Show all",
         {"the selected generator hidden",
          [](T& t) { t.Model().GetVisibility().ApplyVisibilityAction(TreeVisibility::kToggleSelectedVisibility); },
          [](T& t, const std::string& strName) {
              for (const CGenerator* pGenerator : t.Model().GetGenerators())
                  EXPECT_FALSE(pGenerator->IsHidden()) << strName << ": " << pGenerator->GetName();
              for (const CForceObject* pForce : t.Model().GetForces())
                  EXPECT_FALSE(pForce->IsHidden()) << strName << ": " << pForce->GetName();
              for (const CCollisionObject* pObject : t.Model().GetCollisionObjects())
                  EXPECT_FALSE(pObject->IsHidden()) << strName << ": " << pObject->GetName();
              EXPECT_FALSE(t.Model().GetVisibility().IsIsolationActive()) << strName;
          }}},
        {"One",
         {"four viewports",
          [](T& t) {
              t.Window()->GetWindowProperty(kTwLayout)->SetInt(1);
              t.Window()->UpdateFromProperties();
          },
          [](T& t, const std::string& strName) {
              EXPECT_EQ(t.Window()->GetDisplaySystem().GetLayout(), 0) << strName;
              EXPECT_EQ(t.Window()->GetWindowProperty(kTwLayout)->GetInt(), 0) << strName;
          }}},
        {"Center window splitter",
         {"four viewports, the splitter off centre",
          [](T& t) {
              t.Window()->GetWindowProperty(kTwLayout)->SetInt(1);
              t.Window()->UpdateFromProperties();
              t.Window()->GetDisplaySystem().GetViewportLayout().SetSplits(0.3f, 0.7f);
          },
          [](T& t, const std::string& strName) {
              const CViewportLayout& layout = t.Window()->GetDisplaySystem().GetViewportLayout();
              EXPECT_EQ(layout.GetSplitX(), 0.5f) << strName;
              EXPECT_EQ(layout.GetSplitY(), 0.5f) << strName;
              // One viewport again for the entries after.
              t.Window()->GetWindowProperty(kTwLayout)->SetInt(0);
              t.Window()->UpdateFromProperties();
          }}},
        {"Perspective",
         {"the XY plane",
          [](T& t) { t.Window()->GetDisplaySystem().SetCurrentProjectionType(1, nullptr, nullptr); },
          [](T& t, const std::string& strName) {
              EXPECT_EQ(t.Window()->GetDisplaySystem().GetCurrentProjectionType(), 0) << strName;
          }}},
        {"All (all views)\tA",
         {"the view zoomed in and the XY plane panned",
          [](T& t) {
              C3dDisplaySystem& display = t.Window()->GetDisplaySystem();
              display.ZoomAll(true);
              t.Step();
              t.MarkReturnPoint();
              fnWheelIn(t);
              display.GetGrids().GetGrid(0)->PanByPixels(50, 20);
          },
          nullptr}},
        {"Zoom", {"the view zoomed in", fnZoomedIn, nullptr}},
        {"Clear",
         {"a compute focus on a twig",
          [](T& t) {
              CGenerator* pTwigs = t.Generator("Twigs");
              ASSERT_FALSE(pTwigs->GetNodes().empty());
              t.Model().GetVisibility().ShowOnlyObjects({pTwigs->GetNodes().front()});
          },
          nullptr}},
        // The generation editor's menus (the leaves selected).
        {"Zoom all\tA",
         {"the graph panned away", [](T& t) { t.Editor()->GetLayout().GetGrid().PanByPixels(80, 40); }, nullptr}},
        {"Arrange generators",
         {"the leaves moved a level up",
          [](T& t) {
              const std::vector<std::string> selected = t.SelectedGenerators();
              t.SelectOnly(t.Generator("Leaves"));
              t.Editor()->MoveSelectedUp();
              t.SelectOnly(selected.empty() ? nullptr : t.Generator(selected.front().c_str()));
          },
          [](T& t, const std::string& strName) {
              // Each generator of the chain one level below its parent.
              EXPECT_EQ(t.Generator("Leaves")->GetLevel(), t.Generator("Twigs")->GetLevel() + 1) << strName;
              EXPECT_EQ(t.Generator("Twigs")->GetLevel(), t.Generator("Branches")->GetLevel() + 1) << strName;
          }}},
        {"All like selected",
         {"a second leaf generator", fnSecondLeaves,
          [](T& t, const std::string& strName) {
              EXPECT_EQ(t.SelectedGenerators(), (std::vector<std::string>{"Leaves", "More leaves"})) << strName;
          }}},
        {"All like selected at this level",
         {"a second leaf generator", fnSecondLeaves,
          [](T& t, const std::string& strName) {
              EXPECT_EQ(t.SelectedGenerators(), (std::vector<std::string>{"Leaves", "More leaves"})) << strName;
          }}},
        {"Convert to hand drawn",
         {"the twigs selected", fnTwigs,
          [](T& t, const std::string& strName) { EXPECT_TRUE(t.Generator("Twigs")->IsHandDrawn()) << strName; }}},
        {"Clear node edits",
         {"a leaf with a size edit (its loss confirmed)",
          [](T& t) {
              CGenerator* pLeaves = t.Generator("Leaves");
              ASSERT_FALSE(pLeaves->GetNodes().empty());
              CNode* pNode = pLeaves->GetNodes().front();
              t.m_pWindow->GetApp().PushUndo(pNode, "node edit", false);
              pNode->Edits().CreateCommonEditProperties()->m_pSize->SetFloat(0.5);
              pNode->UpdateProperties();
              ASSERT_TRUE(pNode->Flags().IsEdited());
              // "Yes" to losing the edit.
              t.m_pMessages->m_nChoice = 1;
          },
          [](T& t, const std::string& strName) {
              t.m_pMessages->m_nChoice = -1;
              ASSERT_FALSE(t.m_pMessages->m_vChoices.empty()) << strName << ": no question about the loss";
              for (const CNode* pNode : t.Generator("Leaves")->GetNodes())
                  EXPECT_FALSE(pNode->Flags().IsEdited()) << strName;
          }}},
        {"Copy\tCtrl+C",
         {"the trunk on the clipboard",
          [](T& t) {
              const std::vector<std::string> selected = t.SelectedGenerators();
              t.SelectOnly(t.Generator("Trunk"));
              t.Window()->WriteSelection(nullptr, false);
              t.SelectOnly(t.Generator(selected.front().c_str()));
          },
          nullptr}},
    };
    return s_states;
}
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
    EXPECT_EQ(m_setSetUp,
              (std::set<QString>{"C&lear ambient occlusion", "Remove unused assets", "Reset lightmap scalars"}));
}

TEST_F(MainWindowActionWalkTest, EveryEntryOfTheTreeWindowsRibbonAndContextMenuDoesSomething)
{
    // The tree window's ribbon: its buttons and the five quick entries.
    for (int nButton = 0; nButton < TreeWindowRibbonTable::kButtonCount; ++nButton)
    {
        QPushButton* pButton = Window()->GetRibbon().GetButton(nButton);
        ASSERT_NE(pButton, nullptr) << nButton;
        if (!pButton->isVisible() || !pButton->isEnabled())
            continue;
        Click(pButton, "ribbon button");
    }
    for (int i = 0; i < 5; ++i)
        if (QAction* pQuick = Window()->GetRibbon().GetQuickAction(i))
            Walk(pQuick, "ribbon quick entry");

    // The tree window's context menu, with its sub-menus, a generator in
    // the middle of the graph selected so that the selection's entries act.
    WalkBuiltMenu(
        [this]() {
            CTreeModel& model = Window()->GetTreeModel();
            // Generators are edited (the ribbon's entries may have left nodes).
            if (model.IsNodeEditingMode())
                Window()->GetDisplayToggles().SlotAllowNodeEditing();
            model.GetEditTools().SelectAll(false);
            const std::vector<CGenerator*>& generators = model.GetGenerators();
            if (!generators.empty())
                generators[generators.size() / 2]->SetSelected(true);
            return Window()->GetViewMenus().BuildContextMenu(false);
        },
        "tree window context menu");

    EXPECT_GT(m_nWalked, 40);
    EXPECT_EQ(m_setSetUp, (std::set<QString>{"Zoom", "Clear", "Parent\tDown", "Next sibling\tRight",
                                             "Previous sibling\tLeft", "All siblings", "Child\tUp", "All children",
                                             "Descendants", "Realistic\tCtrl+1", "All (all views)\tA", "Show all",
                                             "One", "Center window splitter", "Perspective"}));
}

TEST_F(MainWindowActionWalkTest, EveryEntryOfTheGenerationEditorsMenusDoesSomething)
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

    EXPECT_GT(m_nWalked, 40);
    EXPECT_EQ(m_setSetUp, (std::set<QString>{"Zoom all\tA", "Arrange generators", "All like selected",
                                             "All like selected at this level", "Convert to hand drawn",
                                             "Clear node edits", "Copy\tCtrl+C"}));
}

TEST_F(MainWindowActionWalkTest, EveryButtonOfThePropertyBarsSimplePageDoesSomething)
{
    // The property bar's simple page, shown while nothing is selected.
    CPropertyBar* pBar = m_pWindow->GetPropertyBar();
    m_pWindow->GetPropertyBarDock()->show();
    pBar->SetSelection({}, true);
    QCoreApplication::processEvents();
    for (QAbstractButton* pButton : pBar->GetSimplePage()->findChildren<QAbstractButton*>())
    {
        if (!pButton->isVisible() || !pButton->isEnabled())
            continue;
        Click(pButton, "simple page");
        m_pWindow->GetPropertyBarDock()->show();
        pBar->SetSelection({}, true);
        QCoreApplication::processEvents();
    }
    EXPECT_GT(m_nWalked, 3);
}
