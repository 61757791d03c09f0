#pragma once

// What the tree window's commands and property updates ask of the window
// around them.
class TreeWindowCommandHost
{
public:
    virtual ~TreeWindowCommandHost() = default;
    // The ribbon's check states after a tool or mode change.
    virtual void RefreshToolbarState() = 0;
};
