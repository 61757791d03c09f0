// The leaf's property rules: which properties are enabled on a node and on
// its generator, what a changed node edit does, and the two push buttons.

#include "nodes/leaf/LeafNode.h"

#include "ZelProperty.h"
#include "ZelSandboxIcon.h"
#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/NodeActions.h"

#include <algorithm>
#include <cstring>

namespace
{
bool NameContains(const ZelProperty* pProperty, const char* pPart)
{
    return std::strstr(pProperty->GetName(), pPart) != nullptr;
}

// Growth and season properties are set on the generator only.
bool IsGrowthOrSeason(const ZelProperty* pProperty)
{
    return NameContains(pProperty, "Season:") || NameContains(pProperty, "Growth:");
}

ZelProperty* At(const CNode::GeneratorProperties& properties, int nIndex)
{
    return static_cast<size_t>(nIndex) < properties.size() ? properties[static_cast<size_t>(nIndex)] : nullptr;
}

bool BoolAt(const CNode::GeneratorProperties& properties, int nIndex)
{
    const ZelProperty* pProperty = At(properties, nIndex);
    return pProperty != nullptr && pProperty->GetBool();
}

int IntAt(const CNode::GeneratorProperties& properties, int nIndex)
{
    const ZelProperty* pProperty = At(properties, nIndex);
    return pProperty != nullptr ? pProperty->GetInt() : 0;
}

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
    return !IsGrowthOrSeason(pProperty);
}

bool CLeafNode::IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool) const
{
    if (pProperty == nullptr)
        return false;
    for (int nIndex : {kDistance, kIgnoreSpread, kCardOffsetA, kCardOffsetB, kCardOffsetC, kCardOffsetD,
                       kFaceCamera, kGrowthStartRotation, kKeepOverride})
    {
        if (pProperty == At(properties, nIndex))
            return false;
    }
    // Editability switches: a welded leaf sits on its parent, so the
    // distances give way to the surface adhesion.
    const bool bWeld = BoolAt(properties, kWeld);
    if (pProperty == At(properties, kMinDistance) || pProperty == At(properties, kMaxDistance) ||
        pProperty == At(properties, kExponent))
        pProperty->SetEnabled(!bWeld);
    if (pProperty == At(properties, kLeavesSize))
        pProperty->SetEnabled(!BoolAt(properties, kUseActualSize) || BoolAt(properties, kIgnoreSizeScalar));
    if (pProperty == At(properties, kSurfaceAdhesion))
        pProperty->SetEnabled(bWeld);

    const int nOrientation = IntAt(properties, kOrientation);
    if (pProperty == At(properties, kMeshesHang) || pProperty == At(properties, kMeshesAlignment))
        return nOrientation == kOrientationDefault;
    for (int nIndex : {kSensitivityParent, kSensitivityParentAmount, kSensitivityAngle, kSensitivitySky})
    {
        if (pProperty == At(properties, nIndex))
            return nOrientation == kOrientationSkySensitive;
    }
    const int nStyle = IntAt(properties, kGlobalStyle);
    if (pProperty == At(properties, kGlobalReference))
        return nStyle == 0;
    if (pProperty == At(properties, kGlobalAnchor))
        return nStyle == 1;
    return !IsGrowthOrSeason(pProperty);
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

bool CLeafNode::IsGeneratorActionProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const
{
    return pProperty != nullptr &&
           (pProperty == At(properties, kEditLeafCollision) || pProperty == At(properties, kEditGlobalWind));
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
