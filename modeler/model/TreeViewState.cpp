/*
 * Finds the active tree window by dynamic_cast, null for other display systems.
 */
#include "model/TreeViewState.h"

#include "ZelDisplaySystem.h"
#include "HostViewState.h"

TreeViewState* TreeViewState::Active(HostViewState& host)
{
    return dynamic_cast<TreeViewState*>(host.GetActiveDisplaySystem());
}
