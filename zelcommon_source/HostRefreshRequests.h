#pragma once

// What model code asks the host to bring up to date after a change. The
// requests are only recorded; the work happens later, outside the call.
class HostRefreshRequests
{
public:
    virtual ~HostRefreshRequests() = default;
    // The model must be recomputed and the views refreshed soon.
    virtual void RequestRecompute() = 0;
    // Selects or deselects every object of the active view.
    virtual void SelectAll(bool bSelect) = 0;
    // With bNow: rebuild the property bar's groups (bRebuild) or refresh the
    // shown values at once; without: remember the request for idle processing.
    virtual void RefreshPropertyBar(bool bRebuild, bool bNow) = 0;
    virtual void RequestRedraw() = 0;
    virtual void RequestViewUpdate() = 0;
    // The property bar shows the properties whose names match the text; an
    // empty text cancels a request not yet carried out.
    virtual void SetPropertyFilter(const char* pText) = 0;
    // The generation editor brings its layout up to date.
    virtual void UpdateGenerationEditor(int nValue) = 0;
    // A node's position, rotation or size edit changed.
    virtual void NotifyNodeEdited(float fValue) = 0;
    // Shows the global properties; OpenPropertyGroup then unfolds one group.
    virtual void ShowGlobalProperties() = 0;
    virtual void OpenPropertyGroup(const char* pName) = 0;
    // Redraw the generation editor soon; bAlsoViews also updates the views.
    virtual void RequestEditorRedraw(bool bAlsoViews) = 0;
    // Refresh the active tree window (toolbar state) soon.
    virtual void RequestTreeWindowRefresh() = 0;
    virtual void RequestAssetPaneRefresh() = 0;
    // Refresh the mesh pane with the given value (reload flag) soon.
    virtual void RequestMeshPaneRefresh(int nValue) = 0;
    // Refreshes menus, actions, undo and redo texts and window chrome.
    virtual void UpdateMainWindowState() = 0;
    // The model's render mode changed; the active view refreshes after its next draw.
    virtual void NotifyRenderModeChanged() = 0;
    // After an interactive lower-quality redraw, schedule the return to full quality.
    virtual void StartDegradationRecovery() = 0;
};
