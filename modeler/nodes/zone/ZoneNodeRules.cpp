// The zone's property rules: which properties are enabled on a node and on
// its generator, what a changed node edit does, dropped assets and the
// set-up of a generator made for a mesh asset.

#include "nodes/zone/ZoneNode.h"

#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
// Shown and edited only while the generator's meshes are on.
constexpr int kMeshOnly[] = {CZoneNode::kMeshesSize,        CZoneNode::kUseActualSize,
                             CZoneNode::kIncludeInModel,    CZoneNode::kMeshes,
                             CZoneNode::kInfluenceOfForces, CZoneNode::kIterationScale,
                             CZoneNode::kAreaInfluence,     CZoneNode::kAdaptToMasks,
                             CZoneNode::kSurfaceAdhesion,   CZoneNode::kConstantSink,
                             CZoneNode::kSlopeSink,         CZoneNode::kLevelOfDetail,
                             CZoneNode::kApplyWind,         CZoneNode::kPlaceAtOrigin,
                             CZoneNode::kAoOffset,          CZoneNode::kAoContrast,
                             CZoneNode::kAoMin,             CZoneNode::kAoMax};

constexpr int kOcclusion[] = {CZoneNode::kAoOffset, CZoneNode::kAoContrast, CZoneNode::kAoMin,
                              CZoneNode::kAoMax};

bool NameContains(const ZelProperty* pProperty, const char* pPart)
{
    return std::strstr(pProperty->GetName(), pPart) != nullptr;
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

template <class TFind, size_t N>
bool IsAmong(const ZelProperty* pProperty, const int (&indices)[N], TFind find)
{
    for (int nIndex : indices)
    {
        if (pProperty == find(nIndex))
            return true;
    }
    return false;
}
} // namespace

// --- enable rules --------------------------------------------------------------------------------

bool CZoneNode::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (ZelProperty* pSize = EditOf(kMeshesSize))
        pSize->SetEnabled(!RecordBool(kUseActualSize));
    if (ZelProperty* pIteration = EditOf(kIterationScale))
        pIteration->SetEnabled(RecordBool(kAdaptToMasks));
    if (pProperty == nullptr)
        return true;

    const auto edit = [this](int nIndex) { return EditOf(nIndex); };
    // The distance range is set on the generator only.
    for (int nIndex : {kMaxDistance, kMinDistance, kExponent})
    {
        if (pProperty == EditOf(nIndex))
            return false;
    }
    if (!RecordBool(kMeshesEnable) && (IsAmong(pProperty, kMeshOnly, edit) || NameContains(pProperty, "Meshes:Meshes")))
        return false;
    if ((!IsMeshActive() || !RecordBool(kIncludeInModel)) && IsAmong(pProperty, kOcclusion, edit))
        return false;
    if (pProperty == EditOf(kApplyWind))
        pProperty->SetEnabled(RecordBool(kIncludeInModel));
    return true;
}

bool CZoneNode::IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool) const
{
    if (pProperty == nullptr)
        return false;
    const bool bMeshes = BoolAt(properties, kMeshesEnable);
    const bool bInclude = bMeshes && BoolAt(properties, kIncludeInModel);

    // Editability switches of the asked property.
    if (pProperty == At(properties, kMeshesSize))
        pProperty->SetEnabled(!BoolAt(properties, kUseActualSize));
    else if (pProperty == At(properties, kIterationScale))
        pProperty->SetEnabled(BoolAt(properties, kAdaptToMasks));
    else if (pProperty == At(properties, kApplyWind) || NameContains(pProperty, "Material"))
        pProperty->SetEnabled(BoolAt(properties, kIncludeInModel));

    // Each node draws its own distance; the generator sets the range.
    if (pProperty == At(properties, kDistance))
        return false;
    const auto property = [&properties](int nIndex) { return At(properties, nIndex); };
    if (!bMeshes && (IsAmong(pProperty, kMeshOnly, property) || NameContains(pProperty, "Meshes:Meshes")))
        return false;
    if (!bInclude && IsAmong(pProperty, kOcclusion, property))
        return false;
    return true;
}

// --- changed edits -------------------------------------------------------------------------------

void CZoneNode::UpdateFromProperties()
{
    if (HasStateFlag(kStateSuppressReactions))
        return;
    CNode::OnPropertyChanged();

    const std::vector<PropertyTemplateRecord>& templ = GetPropertyTemplate();
    const size_t nCount = std::min({templ.size(), static_cast<size_t>(kTemplateSize), GetPropertyRecordCount()});
    HostServices& host = GetHostServices();
    CNodeTreeModel* pModel = GetTreeModel();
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
        bRefreshPanel |= descriptor.m_bRefreshPanel;
        bDependents |= descriptor.m_bUpdatesDependents;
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
    if (bDependents)
        SyncEditedProperties();
    if (bRefreshPanel && IsSelected())
        host.RefreshPropertyBar(true, false);
}

// --- dropped assets and mesh generators ----------------------------------------------------------

void CZoneNode::ApplyDroppedMesh(const GeneratorProperties& properties)
{
    if (ZelProperty* pEnable = At(properties, kMeshesEnable))
        pEnable->SetBool(true);
}

void CZoneNode::ApplyDroppedMaterial(const GeneratorProperties& properties)
{
    if (ZelProperty* pInclude = At(properties, kIncludeInModel))
        pInclude->SetBool(true);
}

void CZoneNode::SetupZoneForMesh(int nMeshId, const GeneratorProperties& properties)
{
    auto* pTable = dynamic_cast<ZelMultiProperty*>(At(properties, kMeshes));
    if (pTable == nullptr)
        return;
    for (int nIndex : {kMeshesEnable, kPlaceAtOrigin})
    {
        if (ZelProperty* pSwitch = At(properties, nIndex))
            pSwitch->SetBool(true);
    }
    if (pTable->GetRowCount() == 0)
        pTable->AddRow();
    for (int nRow = 0; nRow < pTable->GetRowCount(); ++nRow)
    {
        if (ZelProperty* pGeometry = pTable->GetChild(nRow, 0))
            pGeometry->SetInt(nMeshId);
    }
}
