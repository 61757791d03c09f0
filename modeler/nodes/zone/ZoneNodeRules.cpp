// What a changed node edit of a zone does, and the set-up of a generator
// made for a mesh asset.

#include "nodes/zone/ZoneNode.h"

#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorPropertyReads.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <initializer_list>

using GeneratorPropertyReads::At;

// --- changed edits -------------------------------------------------------------------------------

void CZoneNode::UpdateFromProperties()
{
    // While reactions are suppressed nothing below runs, not even the notice to Edits().
    if (Flags().HasStateFlag(NodeFlags::kStateSuppressReactions))
        return;
    Edits().OnPropertyChanged();
    // Record edits exist only with the node's edit properties.
    if (!Edits().GetNodeEdits())
        return;

    const std::vector<PropertyTemplateRecord>& templ = GetPropertyTemplate();
    // The smallest of the three counts keeps i valid for both the template and the records, even
    // when they differ in length.
    const size_t nCount = std::min({templ.size(), static_cast<size_t>(kTemplateSize), Records().size()});
    HostServices& host = GetHostServices();
    CNodeTreeModel* pModel = GetTreeModel();
    bool bDependents = false;
    bool bRefreshPanel = false;
    for (size_t i = 0; i < nCount; ++i)
    {
        const NodePropertyRecord* pRecord = Records().GetPropertyRecord(static_cast<int>(i));
        if (pRecord == nullptr || !pRecord->HasEdit())
            continue;
        const PropertyTemplateRecord& descriptor = templ[i];
        // The node flag is set here and not cleared, so a record that is back to unedited leaves
        // it as it was.
        if (!pRecord->IsUnedited())
            Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
        bRefreshPanel |= descriptor.m_bRefreshPanel;
        bDependents |= descriptor.m_bUpdatesDependents;
        // Records flagged for a panel rebuild let the scan go on; the first one without that flag
        // ends it. If records 1 and 4 hold edits and only 1 has the flag, 1 refreshes the bar, 4
        // marks the node and requests the compute, and later records are not looked at. The
        // skeleton mark takes precedence over the geometry mark.
        if (!descriptor.m_bRebuildPanel)
        {
            // The first change that is not for the bar alone recomputes.
            if (descriptor.m_bAffectsSkeleton)
                MarkDirty();
            else if (descriptor.m_bAffectsGeometry)
                MarkGeometryDirty();
            if (pModel != nullptr)
                pModel->RequestCompute();
            break;
        }
        host.RefreshPropertyBar(true, false);
        if (descriptor.m_bRebuildsDrawBatches && pModel != nullptr)
            pModel->MarkAllBatchesDirty();
    }
    // Done after the loop, so several records with dependents cost one sync.
    if (bDependents)
        SyncEditedProperties();
    if (bRefreshPanel && IsSelected())
        host.RefreshPropertyBar(true, false);
}

// --- mesh generators -----------------------------------------------------------------------------

void CZoneNode::SetupZoneForMesh(int nMeshId, const GeneratorProperties& properties)
{
    // The cast gives null for a missing property as well as for one of another type, and then
    // neither switch has been touched.
    auto* pTable = dynamic_cast<ZelMultiProperty*>(At(properties, kMeshes));
    if (pTable == nullptr)
        return;
    for (int nIndex : {kMeshesEnable, kPlaceAtOrigin})
    {
        if (ZelProperty* pSwitch = At(properties, nIndex))
            pSwitch->SetBool(true);
    }
    // An empty table gets one row so the loop below has a place for the mesh. A table that already
    // has three rows gets nMeshId in the first column of all three.
    if (pTable->GetRowCount() == 0)
        pTable->AddRow();
    for (int nRow = 0; nRow < pTable->GetRowCount(); ++nRow)
    {
        if (ZelProperty* pGeometry = pTable->GetChild(nRow, 0))
            pGeometry->SetInt(nMeshId);
    }
}
