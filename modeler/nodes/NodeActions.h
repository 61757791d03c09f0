#pragma once

class CNodeTreeModel;
class HostActivity;
class HostRefreshRequests;

// What the push buttons of the node kinds share.
namespace NodeActions
{
// No button acts while a document loads or applies an undo step.
bool IsDocumentBusy(HostActivity& activity);
// "Wind:Edit global wind": the selection goes, the wind fan (when the model
// has one) takes the property bar, and the model recomputes.
void ShowWindFan(CNodeTreeModel* pModel, HostRefreshRequests& requests);
} // namespace NodeActions
