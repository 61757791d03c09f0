#pragma once

// What code asks the host to bring up to date after a change: its views, its
// property bar, its menus. The requests are only recorded; the work happens
// later, outside the call.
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
    // Refreshes menus, actions, undo and redo texts and window chrome.
    virtual void UpdateMainWindowState() = 0;
};
