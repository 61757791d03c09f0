// What a changed node edit of a leaf does, and the generator's push button.

#include "nodes/leaf/LeafNode.h"

#include "ZelProperty.h"
#include "ZelSandboxIcon.h"
#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorPropertyReads.h"
#include "node/NodePropertyRecord.h"
#include "nodes/NodeActions.h"

#include <algorithm>

namespace
{
// "Placement:Edit leaf collision...": the tree-wide leaf collision settings
// live on the root generator.
void ShowLeafCollision(CNodeTreeModel* pModel, HostRefreshRequests& requests)
{
    // The filter is set before the selection changes and does not depend on the model, so it
    // applies even when there is no root to select.
    requests.SetPropertyFilter("Leaf Collision");
    // Everything is deselected first, which leaves the root as the one selected object. Without a
    // model or a root the selection stays empty.
    requests.SelectAll(false);
    if (ZelSandboxIcon* pRoot = pModel != nullptr ? pModel->GetTreeGeneratorObject() : nullptr)
        pRoot->SetSelected(true);
}
} // namespace

using GeneratorPropertyReads::At;
using NodeActions::IsDocumentBusy;
using NodeActions::ShowWindFan;

// --- changed edits -------------------------------------------------------------------------------

void CLeafNode::UpdateFromProperties()
{
    // While reactions are suppressed the whole update is skipped, including the notice to the
    // edits below.
    if (Flags().HasStateFlag(NodeFlags::kStateSuppressReactions))
        return;
    Edits().OnPropertyChanged();
    // Record edits exist only with the node's edit properties.
    if (!Edits().GetNodeEdits())
        return;

    const std::vector<PropertyTemplateRecord>& templ = GetPropertyTemplate();
    // The smallest of the three sizes bounds the loop, because i indexes both the template and the
    // records. With 82 rows and 80 records, for instance, it stops after index 79.
    const size_t nCount =
        std::min({templ.size(), static_cast<size_t>(kTemplateSize), Records().size()});
    HostServices& host = GetHostServices();
    bool bDependents = false;
    bool bRefreshPanel = false;
    // The call is not told which edit changed, so it goes over the records that hold an edit and
    // gathers the reactions their template rows ask for.
    for (size_t i = 0; i < nCount; ++i)
    {
        const NodePropertyRecord* pRecord = Records().GetPropertyRecord(static_cast<int>(i));
        if (pRecord == nullptr || !pRecord->HasEdit())
            continue;
        const PropertyTemplateRecord& descriptor = templ[i];
        // The edited flag is only raised here; a record back at its unedited state does not lower
        // it.
        if (!pRecord->IsUnedited())
            Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
        // These two are collected and acted on after the loop, so several rows asking for the same
        // work cause it once.
        bDependents |= descriptor.m_bUpdatesDependents;
        bRefreshPanel |= descriptor.m_bRefreshPanel;
        // Per record the first match wins: panel rebuild, then skeleton, then geometry. A row that
        // rebuilds the panel therefore does not mark the node dirty in this chain, whatever its
        // other two flags say.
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
        // Outside the chain above, so the batches are marked in addition to whichever branch was
        // taken.
        if (descriptor.m_bRebuildsDrawBatches)
        {
            if (CNodeTreeModel* pModel = GetTreeModel())
                pModel->MarkAllBatchesDirty();
        }
    }
    if (bDependents)
        SyncEditedProperties();
    // This refresh asks for a selected node, unlike the rebuild inside the loop, which is
    // requested regardless of selection.
    if (bRefreshPanel && IsSelected())
        host.RefreshPropertyBar(true, false);
}

// --- generator buttons ---------------------------------------------------------------------------

void CLeafNode::DoGeneratorAction(ZelProperty* pProperty, const GeneratorProperties& properties)
{
    if (pProperty == nullptr || IsDocumentBusy(GetHostServices()))
        return;
    // The buttons are looked up in the generator's own properties, not in a node's edits. This is
    // where the leaf collision button acts; the node's DoAction does nothing for it.
    if (pProperty == At(properties, kEditLeafCollision))
        ShowLeafCollision(GetTreeModel(), GetHostServices());
    else if (pProperty == At(properties, kEditGlobalWind))
        ShowWindFan(GetTreeModel(), GetHostServices());
}
