// The leaf's node-side property rules: which edits are enabled on a node,
// what a changed node edit does, and the two push buttons.

#include "nodes/leaf/LeafNode.h"

#include "ZelProperty.h"
#include "ZelSandboxIcon.h"
#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorPropertyReads.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/NodeActions.h"
#include "nodes/leaf/LeafGeneratorRules.h"

#include <algorithm>

namespace
{
// "Placement:Edit leaf collision...": the tree-wide leaf collision settings
// live on the root generator.
void ShowLeafCollision(CNodeTreeModel* pModel, HostRefreshRequests& requests)
{
    requests.SetPropertyFilter("Leaf Collision");
    requests.SelectAll(false);
    if (ZelSandboxIcon* pRoot = pModel != nullptr ? pModel->GetTreeGeneratorObject() : nullptr)
        pRoot->SetSelected(true);
}
} // namespace

using GeneratorPropertyReads::At;
using NodeActions::IsDocumentBusy;
using NodeActions::ShowWindFan;

// --- enable rules --------------------------------------------------------------------------------

bool CLeafNode::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return false;
    // Set on the generator only; a leaf has no children to count.
    for (int nIndex : {kMaxDistance, kMinDistance, kExponent, kCardOffsetA, kCardOffsetB, kCardOffsetC,
                       kCardOffsetD, kFaceCamera, kGrowthStartRotation, kEditLeafCollision})
    {
        if (pProperty == EditOf(nIndex))
            return false;
    }
    if (m_pNodeEdits && pProperty == m_pNodeEdits->m_pChildrenCount)
        return false;

    const NodePropertyRecord* pOrientation = GetPropertyRecord(kOrientation);
    const int nOrientation = pOrientation != nullptr ? pOrientation->GetOptionIndex() : 0;
    if (pProperty == EditOf(kMeshesHang) || pProperty == EditOf(kMeshesAlignment))
        return nOrientation == kOrientationDefault;
    for (int nIndex : {kSensitivityParent, kSensitivityParentAmount, kSensitivityAngle, kSensitivitySky})
    {
        if (pProperty == EditOf(nIndex))
            return nOrientation == kOrientationSkySensitive;
    }
    const NodePropertyRecord* pStyle = GetPropertyRecord(kGlobalStyle);
    const int nStyle = pStyle != nullptr ? pStyle->GetOptionIndex() : 0;
    if (pProperty == EditOf(kGlobalReference))
        return nStyle == 0;
    if (pProperty == EditOf(kGlobalAnchor))
        return nStyle == 1;
    return !LeafGeneratorRules::IsGrowthOrSeason(*pProperty);
}

// --- changed edits -------------------------------------------------------------------------------

void CLeafNode::UpdateFromProperties()
{
    if (HasStateFlag(kStateSuppressReactions))
        return;
    CNode::OnPropertyChanged();

    const std::vector<PropertyTemplateRecord>& templ = GetPropertyTemplate();
    const size_t nCount =
        std::min({templ.size(), static_cast<size_t>(kTemplateSize), GetPropertyRecordCount()});
    HostServices& host = GetHostServices();
    bool bDependents = false;
    bool bRefreshPanel = false;
    for (size_t i = 0; i < nCount; ++i)
    {
        const NodePropertyRecord* pRecord = GetPropertyRecord(static_cast<int>(i));
        if (pRecord == nullptr || !pRecord->HasEdit())
            continue;
        const PropertyTemplateRecord& descriptor = templ[i];
        if (!pRecord->IsUnedited())
            SetNodeFlag(kNodeEdited, true);
        bDependents |= descriptor.m_bUpdatesDependents;
        bRefreshPanel |= descriptor.m_bRefreshPanel;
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
        if (descriptor.m_bRebuildsDrawBatches)
        {
            if (CNodeTreeModel* pModel = GetTreeModel())
                pModel->MarkAllBatchesDirty();
        }
    }
    if (bDependents)
        SyncEditedProperties();
    if (bRefreshPanel && IsSelected())
        host.RefreshPropertyBar(true, false);
}

// --- push buttons --------------------------------------------------------------------------------

bool CLeafNode::IsActionProperty(ZelProperty* pProperty) const
{
    if (pProperty != nullptr && (pProperty == EditOf(kEditLeafCollision) || pProperty == EditOf(kEditGlobalWind)))
        return true;
    return CNode::IsActionProperty(pProperty);
}

void CLeafNode::DoAction(ZelProperty* pProperty)
{
    if (IsDocumentBusy(GetHostServices()))
        return;
    if (pProperty != nullptr && pProperty == EditOf(kEditGlobalWind))
        ShowWindFan(GetTreeModel(), GetHostServices());
    CNode::DoAction(pProperty);
}

void CLeafNode::DoGeneratorAction(ZelProperty* pProperty, const GeneratorProperties& properties)
{
    if (pProperty == nullptr || IsDocumentBusy(GetHostServices()))
        return;
    if (pProperty == At(properties, kEditLeafCollision))
        ShowLeafCollision(GetTreeModel(), GetHostServices());
    else if (pProperty == At(properties, kEditGlobalWind))
        ShowWindFan(GetTreeModel(), GetHostServices());
}
