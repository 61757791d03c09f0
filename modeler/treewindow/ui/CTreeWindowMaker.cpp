#include "treewindow/ui/CTreeWindowMaker.h"

#include "treewindow/ui/CTreeWindow.h"
#include "treewindow/ui/CTreeWindowHosting.h"

CTreeWindowFactory::SWindow CTreeWindowMaker::MakeTreeWindow(CTreeWindowShell& shell, CGenerationEditor* pEditor)
{
    auto pWindow = std::make_unique<CTreeWindow>(&shell);
    SWindow made;
    made.pHosted = std::make_unique<CTreeWindowHosting>(*pWindow, &shell, pEditor);
    made.pDocument = std::move(pWindow);
    return made;
}
