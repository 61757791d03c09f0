#pragma once

#include <memory>

class CGenerationEditor;
class CTreeDocument;
class CTreeWindowShell;
class HostedTreeWindow;

// Makes the tree windows the main window shows: the program hands one to
// the main window; without one the main window keeps plain documents and
// shows no view.
class CTreeWindowFactory
{
public:
    virtual ~CTreeWindowFactory() = default;

    struct SWindow
    {
        std::unique_ptr<CTreeDocument> pDocument;
        // The same window as the main window drives its view; it refers to
        // the document and goes before it.
        std::unique_ptr<HostedTreeWindow> pHosted;
    };
    // A new, empty tree window that asks the shell what it needs of the main
    // window; pEditor (may be null) fills its add-geometry menus.
    virtual SWindow MakeTreeWindow(CTreeWindowShell& shell, CGenerationEditor* pEditor) = 0;
};
