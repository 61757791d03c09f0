#pragma once

// What model code asks of the host's asset panes.
class HostAssetPaneRequests
{
public:
    virtual ~HostAssetPaneRequests() = default;
    virtual void RequestAssetPaneRefresh() = 0;
    // Refresh the mesh pane soon, reloading its preview when nValue is not 0.
    virtual void RequestMeshPaneRefresh(int nValue) = 0;
};
