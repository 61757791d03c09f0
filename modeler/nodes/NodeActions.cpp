#include "nodes/NodeActions.h"

#include "ZelSandboxIcon.h"
#include "ZelSysApp.h"
#include "node/CNodeTreeModel.h"

namespace NodeActions
{
bool IsDocumentBusy()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr && (pApp->IsLoadingModelFile() || pApp->IsApplyingUndo());
}

void ShowWindFan(CNodeTreeModel* pModel)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp != nullptr)
        pApp->SelectAll(false);
    if (ZelSandboxIcon* pFan = pModel != nullptr ? pModel->GetWindFanObject() : nullptr)
        pFan->SetSelected(true);
    if (pApp != nullptr)
    {
        pApp->SetPropertyFilter("");
        pApp->RequestRecompute();
    }
}
} // namespace NodeActions
