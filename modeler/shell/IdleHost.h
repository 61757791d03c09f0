#pragma once

#include <string>
#include <vector>

class IdleTreeWindow;
class ZelPropertyContainer;

// The main window as the idle pass sees it. The hooks of components that
// may be absent (generation editor, timeline, dock re-tabbing, asset panes,
// viewport widget) do nothing without them.
class IdleHost
{
public:
    virtual ~IdleHost() = default;

    virtual bool IsConstructing() const = 0;
    virtual bool IsProgressOpen() const = 0;
    virtual bool IsFileDialogOpen() const = 0;
    // The left or the middle navigation button is held.
    virtual bool IsNavigationHeld() = 0;
    // Null without one.
    virtual IdleTreeWindow* GetActiveTreeWindow() = 0;
    // The main window is the active window. While another window (or another
    // program) has the user, no sub-window is the user's one.
    virtual bool IsMainWindowActive() const = 0;
    // The animation step of every tree window but the active one; true when
    // one goes on.
    virtual bool AdvanceOtherWindows() = 0;
    virtual void UpdateMainWindowState() = 0;

    // --- property bar -------------------------------------------------------------------------------
    virtual void SetPropertyBarSelection(const std::vector<ZelPropertyContainer*>& objects) = 0;
    virtual void RebuildPropertyBar() = 0;
    virtual void RefreshPropertyBarValues() = 0;
    virtual void SetPropertyBarFilter(const std::string& strFilter) = 0;

    // --- components of their own ----------------------------------------------------------------------
    virtual void RefreshMaterialPane() = 0;
    virtual void RefreshMeshPane(bool bReload) = 0;
    virtual void UpdateAssetPanes() = 0;
    // A dock tab bar waits for its order to be applied.
    virtual bool HasRearrangedTabBar() const = 0;
    // False while the left button is held (the tab bar stays pending).
    virtual bool RetabDocks() = 0;
    virtual bool HasGenerationEditor() const = 0;
    // The generation editor shows the active tree window's model (none
    // without one) and lays itself out again.
    virtual void ShowActiveModelInEditor() = 0;
    // The generation editor's animation step; false without one.
    virtual bool AdvanceEditorAnimation() = 0;
    virtual void RefreshGenerationEditorDock() = 0;
    virtual void RedrawGenerationEditor() = 0;
    // The timeline's playback step; false without one.
    virtual bool AdvanceTimeline() = 0;
    virtual void RefreshTimeline() = 0;
    // Schedules an update of the viewport's GL widget, repainting at once
    // with bRepaintNow; false without a viewport.
    virtual bool UpdateViewport(bool bRepaintNow) = 0;
    // After a progress dialog the viewport swaps by hand for a few frames:
    // true while it does (the view is updated again); at the end of the
    // countdown it goes back to swapping by itself.
    virtual bool StepBufferSwapCountdown() = 0;
    // Saves and ends the process when save-and-exit was asked for.
    virtual void SaveAndExitIfRequested() = 0;
};
