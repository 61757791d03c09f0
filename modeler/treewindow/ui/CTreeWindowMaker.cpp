#include "treewindow/ui/CTreeWindowMaker.h"

#include "treewindow/ui/CTreeWindow.h"
#include "treewindow/ui/CTreeWindowHosting.h"

CTreeWindowFactory::SWindow CTreeWindowMaker::MakeTreeWindow(CTreeWindowShell& shell, CGenerationEditor* pEditor)
{
    auto pWindow = std::make_unique<CTreeWindow>(&shell);
    // The window holds the model's light, fan and axis; the model itself
    // joins the scene here, as the main window makes each window.
    pWindow->AddDisplayObject(&pWindow->GetTreeModel());
    SWindow made;
    made.pHosted = std::make_unique<CTreeWindowHosting>(*pWindow, pEditor);
    made.pDocument = std::move(pWindow);
    return made;
}
