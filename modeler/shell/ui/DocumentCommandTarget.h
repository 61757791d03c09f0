#pragma once

class CTreeDocument;

// The documents the main window's commands act on, for the roles that run
// those commands.
class DocumentCommandTarget
{
public:
    // The tree window the commands act on: none in batch mode.
    virtual CTreeDocument* ActiveDocument() = 0;
    // The tree window being opened while a load runs, else the one opened
    // last; null without one.
    virtual CTreeDocument* GetActiveTreeWindow() const = 0;

protected:
    ~DocumentCommandTarget() = default;
};
