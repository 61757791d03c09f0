// The menu commands that act on the active tree window's model alone.
#include "shell/ui/CMainWindowModelCommands.h"

#include "HostServices.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "model/TreeAssetTools.h"
#include "model/TreeModel.h"
#include "model/UsedAssetIds.h"
#include "shell/ui/DocumentCommandTarget.h"
#include "shell/ui/Ui_MainWindowMenus.h"

#include <QAction>

#include <string>
#include <vector>

// Both services are kept by reference and must outlive this object, which has no Qt parent to
// delete it.
CMainWindowModelCommands::CMainWindowModelCommands(HostServices& app, DocumentCommandTarget& documents)
    : QObject(nullptr), m_app(app), m_documents(documents)
{
}

void CMainWindowModelCommands::ConnectActions(Ui_MainWindowMenus& menus)
{
    connect(menus.actionUndo_selection, &QAction::triggered, this, &CMainWindowModelCommands::UndoSelection);
    connect(menus.actionRedo_selection, &QAction::triggered, this, &CMainWindowModelCommands::RedoSelection);
    connect(menus.actionEdges, &QAction::triggered, this, &CMainWindowModelCommands::SlotDrawEdges);
    connect(menus.actionClear_ambient_occlusion, &QAction::triggered, this,
            &CMainWindowModelCommands::SlotClearAmbientOcclusion);
    connect(menus.actionRemove_unused_assets, &QAction::triggered, this,
            &CMainWindowModelCommands::SlotRemoveUnusedAssets);
    connect(menus.actionReset_lightmap_scalars, &QAction::triggered, this,
            &CMainWindowModelCommands::SlotResetLightmapScalars);
    // These entries share one slot that tells them apart by the flag bits in the action's data.
    // The data is not set here, so it has to be in place before an entry is used.
    for (QAction* pAction : {menus.actionLeaves, menus.actionFronds, menus.actionBranches, menus.actionZones,
                             menus.actionProxies, menus.actionBones, menus.actionNormals, menus.actionFrame,
                             menus.actionHints, menus.actionCages})
        connect(pAction, &QAction::triggered, this, &CMainWindowModelCommands::SlotDrawFlag);
}

// The window's own selection history is stepped back, apart from the undo steps that PushUndo
// records. The recompute is requested even when no tree window is active.
void CMainWindowModelCommands::UndoSelection()
{
    if (CTreeDocument* pWindow = m_documents.GetActiveTreeWindow())
        pWindow->UndoSelection();
    m_app.RequestRecompute();
}

void CMainWindowModelCommands::RedoSelection()
{
    if (CTreeDocument* pWindow = m_documents.GetActiveTreeWindow())
        pWindow->RedoSelection();
    m_app.RequestRecompute();
}

void CMainWindowModelCommands::SlotDrawEdges()
{
    CTreeDocument* pWindow = m_documents.GetActiveTreeWindow();
    if (pWindow == nullptr)
        return;
    CTreeModel& model = pWindow->GetTreeModel();
    // Reads the current state and sets its opposite, so the entry works as a switch. The model is
    // the source of the state, not the menu's check mark.
    model.GetDrawState().SetShowEdges(!model.GetDrawState().IsShowingEdges());
    // The new draw state has to reach the main window's state, the tree window and the view, so
    // all three are asked to update.
    m_app.UpdateMainWindowState();
    m_app.RequestTreeWindowRefresh();
    m_app.RequestViewUpdate();
}

// Acts on the active model only and does nothing when no tree window is active.
void CMainWindowModelCommands::SlotClearAmbientOcclusion()
{
    if (CTreeDocument* pWindow = m_documents.GetActiveTreeWindow())
        pWindow->GetTreeModel().GetBakeTools().ClearAmbientOcclusion();
}

void CMainWindowModelCommands::SlotRemoveUnusedAssets()
{
    CTreeDocument* pWindow = m_documents.GetActiveTreeWindow();
    if (pWindow == nullptr)
        return;
    CTreeModel& model = pWindow->GetTreeModel();
    // Listed before the removal, because afterwards the unused assets could no longer be named.
    // The list holds its own strings, so it stays valid for the report below.
    const std::vector<std::string> removed = ListUnusedAssets(model);
    // Nothing to remove: no undo step and no change to the document.
    if (removed.empty())
    {
        ZelPrintf(&m_app, "Remove unused assets: every asset is in use; nothing was removed.\n");
        return;
    }
    // The undo step has to be pushed while the assets are still complete; pushed after the
    // removal, it would record the reduced set.
    m_app.PushUndo(&model.GetAssets(), "remove unused assets", false);
    model.GetAssetTools().RemoveUnusedAssets();
    ZelPrintf(&m_app, "Remove unused assets: %zu removed (Edit > Undo brings them back):\n", removed.size());
    // Each line is passed as an argument to "%s", so a percent sign in an asset's name is not
    // taken for a format.
    for (const std::string& strLine : removed)
        ZelPrintf(&m_app, "    %s\n", strLine.c_str());
    m_app.UpdateMainWindowState();
}

void CMainWindowModelCommands::SlotResetLightmapScalars()
{
    // Goes through the model's bake tools, as the ambient occlusion command does, and asks for no
    // view update here.
    if (CTreeDocument* pWindow = m_documents.GetActiveTreeWindow())
        pWindow->GetTreeModel().GetBakeTools().ResetLightmapScalars();
}

void CMainWindowModelCommands::SlotDrawFlag()
{
    // The flag comes from the sending action, so calling this slot directly, without a sender, has
    // no effect.
    auto* pAction = qobject_cast<QAction*>(sender());
    CTreeDocument* pWindow = m_documents.GetActiveTreeWindow();
    if (pAction == nullptr || pWindow == nullptr)
        return;
    CTreeModel& model = pWindow->GetTreeModel();
    // Exclusive or flips just the action's bits and leaves the others: flags 5 with data 4 give 1,
    // and a second click gives 5 again. Missing data reads as 0 and changes nothing.
    model.GetDrawState().SetDrawFlags(model.GetDrawState().GetDrawFlags() ^ pAction->data().toUInt());
    m_app.UpdateMainWindowState();
    m_app.RequestTreeWindowRefresh();
    m_app.RequestViewUpdate();
}
