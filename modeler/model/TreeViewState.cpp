#include "model/TreeViewState.h"

#include "ZelDisplaySystem.h"
#include "ZelSysApp.h"

TreeViewState* TreeViewState::Active()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr ? dynamic_cast<TreeViewState*>(pApp->GetActiveDisplaySystem()) : nullptr;
}
