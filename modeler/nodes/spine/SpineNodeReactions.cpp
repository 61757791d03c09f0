// What a spine node does when one of its node edits changes, and the action
// buttons of its generator.

#include "node/ControlPointModel.h"
#include "nodes/spine/SpineNode.h"

#include "ZelProperty.h"
#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorPropertyReads.h"
#include "node/NodePropertyRecord.h"
#include "nodes/NodeActions.h"
#include "nodes/spine/SpineGeneratorRules.h"

#include <algorithm>

// --- changed node edits ----------------------------------------------------------------------------

void CSpineNode::UpdateFromProperties()
{
    Edits().OnPropertyChanged();
    // The edits are being rebuilt on selection: nothing changed for real.
    if (Flags().HasStateFlag(NodeFlags::kStateSuppressReactions))
        return;
    // Record edits exist only with the node's edit properties.
    if (!Edits().GetNodeEdits())
        return;

    const std::vector<PropertyTemplateRecord>& templ = GetPropertyTemplate();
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
        // Going back to neutral does not make the node unedited.
        if (!pRecord->IsUnedited())
            Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
        // A property that rebuilds the bar only changes what the bar shows.
        if (descriptor.m_bRebuildPanel)
        {
            host.RefreshPropertyBar(true, false);
        }
        else if (descriptor.m_bAffectsSkeleton)
        {
            MarkDirty();
        }
        else if (descriptor.m_bAffectsGeometry)
        {
            MarkGeometryDirty();
        }
        // A file being read brings its own control points.
        if (descriptor.m_bRefitsHandDrawn && !host.IsLoadingModelFile())
        {
            if (pModel != nullptr)
                pModel->GetControlPointModel().RemoveControlPoints(this, true);
            GetHandDrawnEditing().RebuildControlPoints();
        }
        if (descriptor.m_bRebuildsDrawBatches && pModel != nullptr)
            pModel->MarkAllBatchesDirty();
        bRefreshPanel |= descriptor.m_bRefreshPanel;
        bDependents |= descriptor.m_bUpdatesDependents;
    }
    if (bDependents)
        SyncEditedProperties();
    if (bRefreshPanel && IsSelected())
        host.RefreshPropertyBar(true, false);
}

// --- generator buttons ---------------------------------------------------------------------------

void CSpineNode::DoGeneratorAction(ZelProperty* pProperty, const GeneratorProperties& properties)
{
    if (pProperty == nullptr || NodeActions::IsDocumentBusy(GetHostServices()))
        return;
    if (pProperty == GeneratorPropertyReads::At(properties, SpineGeneratorRules::kEditGlobalWind))
    {
        NodeActions::ShowWindFan(GetTreeModel(), GetHostServices());
    }
    else if (pProperty == GeneratorPropertyReads::At(properties, SpineGeneratorRules::kToggleHandDrawn))
    {
        if (CNodeTreeModel* pModel = GetTreeModel())
            pModel->GetControlPointModel().ConvertGeneratorToHandDrawn(m_pGenerator);
    }
}
