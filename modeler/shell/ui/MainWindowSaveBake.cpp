// The bake a save runs first when the "Compute AO on save" preference is on.

#include "shell/ui/MainWindow.h"

#include "shell/ui/CMainWindowAppServices.h"

#include "document/TreeDocument.h"
#include "model/TreeBakeTools.h"
#include "model/TreeModel.h"

void MainWindow::AmbientOcclusionOnSave()
{
    if (!m_sPreferences.m_bAoOnSave)
        return;
    CTreeDocument* pDocument = ActiveDocument();
    if (pDocument == nullptr)
        return;
    // The bake draws the tree in the view's context.
    m_pApp->MakeCurrent();
    pDocument->GetTreeModel().GetBakeTools().ComputeAmbientOcclusion();
}
