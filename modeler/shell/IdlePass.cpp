/*
 * Turns the flags gathered in CIdleRequests into calls on the host and the active tree window.
 * Panes and animation steps come first, then the compute, then the property bar, viewport and
 * editor, because earlier steps raise flags that later ones consume. A flag is cleared once
 * served, and some stay set until a window or viewport can serve them. The timer is armed again
 * only for polling, running animations or a buffer swap countdown.
 */
#include "shell/IdlePass.h"

#include "shell/IdleHost.h"
#include "shell/IdleRequests.h"
#include "shell/IdleTreeWindow.h"

void CIdlePass::Run(CIdleRequests& requests, IdleHost& host)
{
    using R = CIdleRequests;
    // Leaves the flags set and does not re-arm the timer.
    if (host.IsConstructing() || requests.IsClosing())
        return;
    if (host.IsProgressOpen())
    {
        // Flags raised meanwhile stay set and are served by the first pass after the dialog
        // closes.
        requests.RequestIdle(static_cast<float>(kProgressPollDelay));
        return;
    }
    if (requests.IsSet(R::MATERIAL_PANE_REFRESH))
    {
        host.RefreshMaterialPane();
        requests.Clear(R::MATERIAL_PANE_REFRESH);
    }
    if (requests.IsSet(R::MESH_PANE_REFRESH))
    {
        // The reload flag only qualifies a refresh, so both are cleared together.
        host.RefreshMeshPane(requests.IsSet(R::MESH_PANE_RELOAD));
        requests.Clear(R::MESH_PANE_REFRESH | R::MESH_PANE_RELOAD);
    }
    // Retabbing is refused while the left button is held, so the pass polls until it is released.
    if (host.HasRearrangedTabBar() && !host.RetabDocks())
        requests.RequestIdle(static_cast<float>(kAnimationDelay));

    IdleTreeWindow* pWindow = host.GetActiveTreeWindow();
    bool bAnimating = false;
    bool bOthersAnimating = false;
    if (pWindow != nullptr)
    {
        // The Undo entry names the step before it closes; closing it marks
        // the model modified, which the tab shows at once.
        const bool bStepOpen = pWindow->HasOpenUndoStep();
        // Read before EndUndoStep, since afterwards the step can no longer be asked whether it was
        // open.
        if (bStepOpen)
            host.UpdateMainWindowState();
        pWindow->EndUndoStep();
        if (bStepOpen)
            host.UpdateMainWindowState();
        bAnimating = pWindow->AdvanceAnimation();
        if (!host.IsNavigationHeld())
            pWindow->ApplyLeafCollisionAndCulling();
    }
    // While the user is in another window every tree window animates.
    if (pWindow == nullptr || !host.IsMainWindowActive())
        bOthersAnimating = host.AdvanceOtherWindows();
    const bool bEditorAnimating = host.AdvanceEditorAnimation();
    // AdvanceTimeline stands first because || would skip its step whenever the tree window already
    // animates.
    bAnimating = host.AdvanceTimeline() || bAnimating;

    // A running animation enters here with no flag set and raises VIEW_UPDATE and EDITOR_REDRAW
    // below, so each of its frames is drawn.
    if (requests.IsSet(R::COMPUTE | R::REDRAW | R::VIEW_UPDATE) || bAnimating)
    {
        requests.Clear(R::REDRAW);
        if (requests.IsSet(R::COMPUTE))
        {
            std::vector<ZelPropertyContainer*> selection;
            if (pWindow != nullptr)
            {
                pWindow->Compute();
                selection = pWindow->GetSelection();
            }
            // Without an active window the selection is empty, which leaves the property bar no
            // objects.
            host.SetPropertyBarSelection(selection);
            if (pWindow != nullptr)
            {
                pWindow->TrackSelectionHistory();
                host.UpdateMainWindowState();
            }
            // With this cleared, a property bar refresh pending in the same pass only refreshes
            // values instead of rebuilding.
            requests.Clear(R::PROPERTY_BAR_REBUILD);
            requests.Set(R::ASSET_PANES_UPDATE);
        }
        requests.Clear(R::COMPUTE | R::REDRAW);
        requests.Set(R::VIEW_UPDATE | R::EDITOR_REDRAW);
        host.RefreshGenerationEditorDock();
    }
    if (requests.IsSet(R::PROPERTY_BAR_REFRESH))
    {
        // PROPERTY_BAR_REBUILD has no effect alone; it only chooses how a PROPERTY_BAR_REFRESH is
        // carried out.
        if (requests.IsSet(R::PROPERTY_BAR_REBUILD))
            host.RebuildPropertyBar();
        else
            host.RefreshPropertyBarValues();
        host.RefreshTimeline();
        requests.Clear(R::PROPERTY_BAR_REBUILD);
    }
    if (requests.IsSet(R::VIEW_UPDATE))
    {
        const bool bRepaintNow = requests.IsSet(R::FORCE_REPAINT) && pWindow != nullptr;
        // FORCE_REPAINT survives until a viewport has really repainted for an active window.
        if (host.UpdateViewport(bRepaintNow) && bRepaintNow)
            requests.Clear(R::FORCE_REPAINT);
    }
    // Without an active window the flag stays set for the next one.
    if (requests.IsSet(R::TREE_WINDOW_REFRESH) && pWindow != nullptr)
    {
        pWindow->RefreshToolbarState();
        requests.Clear(R::TREE_WINDOW_REFRESH);
    }
    if (bEditorAnimating)
        requests.Set(R::EDITOR_REDRAW);
    if (requests.IsSet(R::EDITOR_REDRAW))
        host.RedrawGenerationEditor();
    if (!host.IsFileDialogOpen() && (bEditorAnimating || bAnimating || bOthersAnimating))
        requests.RequestIdle(static_cast<float>(kAnimationDelay));
    // An animating editor redraws again on the next pass.
    if (bEditorAnimating)
        requests.Set(R::EDITOR_REDRAW);
    else
        requests.Clear(R::EDITOR_REDRAW);
    requests.Clear(R::REDRAW | R::VIEW_UPDATE | R::PROPERTY_BAR_REFRESH);
    if (requests.IsSet(R::ASSET_PANES_UPDATE))
    {
        host.UpdateAssetPanes();
        requests.Clear(R::ASSET_PANES_UPDATE);
    }
    // Taking the name empties it, so a filter is applied once; an empty name leaves the current
    // filter alone.
    const std::string strGroup = requests.TakePendingPropertyGroup();
    if (!strGroup.empty())
        host.SetPropertyBarFilter(strGroup);
    // Must follow the clearing of VIEW_UPDATE above, which would otherwise wipe out this new
    // request.
    if (host.StepBufferSwapCountdown())
        requests.RequestViewUpdate();
    host.SaveAndExitIfRequested();
}
