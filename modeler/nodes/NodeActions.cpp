/*
 * Holds the busy check and the wind fan action that node buttons share.
 */
#include "nodes/NodeActions.h"

#include "HostServices.h"
#include "ZelSandboxIcon.h"
#include "node/CNodeTreeModel.h"

namespace NodeActions
{
bool IsDocumentBusy(HostActivity& activity)
{
    return activity.IsLoadingModelFile() || activity.IsApplyingUndo();
}

void ShowWindFan(CNodeTreeModel* pModel, HostRefreshRequests& requests)
{
    // Deselecting has to come first, since afterwards it would drop the fan's selection too.
    requests.SelectAll(false);
    if (ZelSandboxIcon* pFan = pModel != nullptr ? pModel->GetWindFanObject() : nullptr)
        pFan->SetSelected(true);
    requests.SetPropertyFilter("");
    requests.RequestRecompute();
}
} // namespace NodeActions
