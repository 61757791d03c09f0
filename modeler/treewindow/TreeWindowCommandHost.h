#pragma once

// What the tree window's command slots ask of the window around them.
class TreeWindowCommandHost
{
public:
    virtual ~TreeWindowCommandHost() = default;
    // The ribbon's check states after a tool or mode change.
    virtual void RefreshToolbarState() = 0;
    // Lets go of the scene cameras before a viewport takes another camera.
    virtual void ReleaseViewportCameras() = 0;
};
