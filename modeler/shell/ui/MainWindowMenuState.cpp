// The menus and tree-window tabs kept in step with the program's state.
#include "shell/ui/MainWindow.h"

#include "shell/ui/CMainWindowAppServices.h"

#include "shell/ui/CMainWindowLayout.h"

#include "document/TreeDocument.h"
#include "model/TreeEditTools.h"
#include "model/TreeModel.h"
#include "shell/HostedTreeWindow.h"
#include "shell/ui/CMdiAreaWithImage.h"

#include <QAction>
#include <QDockWidget>
#include <QIcon>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QTabBar>

#include <algorithm>

namespace
{
// The menu's title entry and every entry directly in it.
void EnableMenu(QMenu* pMenu, bool bEnabled)
{
    // Only direct entries are set: a submenu's title entry is switched, but the entries inside it
    // keep their state. Since every direct entry is overwritten, one with a condition of its own
    // must be set after this call.
    pMenu->menuAction()->setEnabled(bEnabled);
    for (QAction* pAction : pMenu->actions())
        pAction->setEnabled(bEnabled);
}

bool HasSelection(CTreeDocument& window)
{
    // The whole selection is gathered just to learn whether it is empty; the pointers are dropped
    // with the vector.
    std::vector<ZelDisplayObject*> selected;
    window.GetTreeModel().GetEditTools().GatherSelection(selected, false);
    return !selected.empty();
}

// The window's icon and the application style's button icons on every
// sub-window's system menu.
void DecorateSubWindows(QWidget& window, const std::string& strAppDirectory)
{
    // The search goes through all levels of children, so sub-windows are found however deep the
    // document area sits. Leaving early when there are none avoids building the icons for nothing.
    const QList<QMdiSubWindow*> subWindows = window.findChildren<QMdiSubWindow*>();
    if (subWindows.isEmpty())
        return;
    const QString strStyle = QString::fromStdString(strAppDirectory) + QStringLiteral("/../app_data/AppStyle/");
    // The texts serve as keys and must equal the system menu's own entries, the & of the shortcut
    // included. An entry with another text, for example a translated one, keeps the icon it had.
    const std::pair<QString, QIcon> icons[] = {
        {QStringLiteral("&Close"), QIcon(strStyle + QStringLiteral("close-button.png"))},
        {QStringLiteral("&Restore"), QIcon(strStyle + QStringLiteral("float-button.png"))},
        {QStringLiteral("Mi&nimize"), QIcon(strStyle + QStringLiteral("minimize.png"))}};
    for (QMdiSubWindow* pSubWindow : subWindows)
    {
        pSubWindow->setWindowIcon(window.windowIcon());
        QMenu* pMenu = pSubWindow->systemMenu();
        if (pMenu == nullptr)
            continue;
        for (QAction* pAction : pMenu->actions())
            for (const auto& [strText, icon] : icons)
                if (pAction->text() == strText)
                    pAction->setIcon(icon);
    }
}
} // namespace

void MainWindow::UpdateMainWindowState()
{
    // Of the actions only actionUndo is tested. The others are used below without a check, so they
    // must exist whenever it does.
    if (m_pApp->IsBatchMode() || actionUndo == nullptr)
        return;
    QMdiSubWindow* pSubWindow = m_pMdiArea != nullptr ? m_pMdiArea->currentSubWindow() : nullptr;
    CTreeDocument* pWindow = GetActiveTreeWindow();
    if (pSubWindow != nullptr && pWindow != nullptr)
        pSubWindow->setWindowModified(pWindow->IsModified());
    // The models are not shown in sub-windows yet: an open model counts as
    // an open window.
    const bool bOpen = pSubWindow != nullptr || pWindow != nullptr;
    // The null test has to come before HasSelection, which takes a reference: an open sub-window
    // without a tree window makes bOpen true while pWindow is null.
    const bool bSelection = bOpen && pWindow != nullptr && HasSelection(*pWindow);

    for (QAction* pAction : {actionSave, actionSaveAs, actionSaveAsWithAssets, actionClose, actionSave_screenshot,
                             actionExport_material, actionImport_material_asset, actionImport_mesh_asset,
                             actionExport_growth_sequence})
        pAction->setEnabled(bOpen);
    // Needs more than an open window: without a file name there is nothing to derive the next name
    // from.
    actionSaveIncremental->setEnabled(bOpen && pWindow != nullptr && !pWindow->GetFileName().empty());
    for (QAction* pAction : {actionExport, actionExport_variations, actionExportSelected, actionExport_cages})
        pAction->setEnabled(false);
    actionUndo_selection->setEnabled(pWindow != nullptr && pWindow->HasSelectionUndo());
    actionRedo_selection->setEnabled(pWindow != nullptr && pWindow->HasSelectionRedo());
    EnableMenu(menuView, pWindow != nullptr);
    EnableMenu(menuTools, bOpen);
    // Set after the Tools menu as a whole, because EnableMenu would overwrite the state of any
    // entry lying directly in it.
    actionGenerate_mesh_asset_from_selection->setEnabled(bSelection);
    actionCreate_collection_from_selection->setEnabled(bSelection);
    EnableMenu(menuGeometry, bOpen);

    // These flags also guard the names below: pWindow is read for a name only when its count is
    // above zero. With a step named "Move" the entry reads "Undo Move"; with no step or no window
    // it reads "Nothing to undo" and is disabled.
    const bool bUndo = pWindow != nullptr && pWindow->GetUndoCount() > 0;
    const bool bRedo = pWindow != nullptr && pWindow->GetRedoCount() > 0;
    actionUndo->setEnabled(bUndo);
    actionUndo->setText(bUndo ? tr("Undo ") + QString::fromStdString(pWindow->GetUndoName()) : tr("Nothing to undo"));
    actionRedo->setEnabled(bRedo);
    actionRedo->setText(bRedo ? tr("Redo ") + QString::fromStdString(pWindow->GetRedoName()) : tr("Nothing to redo"));

    UpdateMenuChecks(pWindow);
    UpdateImageSequenceAction();
    m_pLayout->DecorateTabBars();
    DecorateSubWindows(*this, m_pApp->GetAppDirectory());
}

// Without a tree window the view entries keep their last check marks, while the dock and style
// entries are still updated. In Qt setChecked emits toggled on a change but not triggered, so a
// slot connected to triggered does not run from here.
void MainWindow::UpdateMenuChecks(const CTreeDocument* pWindow)
{
    if (pWindow != nullptr)
    {
        // Each entry is read from its bits. Flags of 7 have bits 0, 1 and 2 set, which checks
        // Leaves and Branches; flags of 5 lack bit 1, so Leaves is unchecked and Branches stays
        // checked.
        const uint32_t uiFlags = pWindow->GetTreeModel().GetDrawState().GetDrawFlags();
        // Leaves needs both leaf bits.
        actionLeaves->setChecked((uiFlags & 3u) == 3u);
        const std::pair<QAction*, int> bits[] = {{actionBranches, 2}, {actionFronds, 3},  {actionBones, 5},
                                                 {actionFrame, 6},    {actionHints, 7},   {actionNormals, 8},
                                                 {actionZones, 9},    {actionProxies, 10}, {actionCages, 20}};
        // The shift binds tighter than the &, so the bit is moved down to place 0 first and then
        // masked.
        for (const auto& [pAction, nBit] : bits)
            pAction->setChecked((uiFlags >> nBit & 1u) != 0);
        actionEdges->setChecked(pWindow->GetTreeModel().GetDrawState().IsShowingEdges());
        // These six items are kept by the hosted window rather than in the draw flags. With a
        // document that has no hosted window their check marks stay as they were.
        if (const HostedTreeWindow* pHosted = GetHostedTreeWindow(pWindow))
        {
            using Item = HostedTreeWindow::ViewItem;
            const std::pair<QAction*, Item> items[] = {
                {actionOverlay, Item::Overlay},           {actionLight, Item::Light},
                {actionAxis_indicator, Item::AxisIndicator}, {actionHeight_indicator, Item::HeightIndicator},
                {actionGround_shadow, Item::GroundShadow}, {actionGrid, Item::Grid}};
            for (const auto& [pAction, eItem] : items)
                pAction->setChecked(pHosted->IsViewItemShown(eItem));
        }
        // The preference is the index of the dialog's combo box, so at most one of the three is
        // checked. A value outside 0 to 2, such as the -1 of a box showing no item, leaves all
        // three unchecked.
        const int nFan = m_sPreferences.m_nFanVisibility;
        actionAlways->setChecked(nFan == 0);
        actionWhen_wind_is_on->setChecked(nFan == 1);
        actionNever->setChecked(nFan == 2);
    }
    // Not yet during the first theme of the constructor.
    if (m_pPropertyBar == nullptr)
        return;
    m_pLayout->UpdateDockActions();
    // Read from the settings on each update, not from the preferences record. A value other than 0
    // or 1 leaves both style entries unchecked.
    const int nStyle = QSettings().value(QStringLiteral("preferences/Style"), 0).toInt();
    actionDefault->setChecked(nStyle == 0);
    actionDark->setChecked(nStyle == 1);
}

