#include "node/CNode.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "ZelBezierSpline.h"
#include "node/AddSplineProperty.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "GcvtText.h"
#include "node/HandDrawnRecord.h"
#include "node/ModelerTexts.h"
#include "node/ModelComputeState.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRules.h"
#include "node/NodeHelperDrawing.h"
#include "node/NodeStoragePool.h"

#include <cstring>

namespace
{
const char* const kClearEditsName = "Common:Clear node edits";
const char* const kAllowForcesName = "Forces:Allow forces";
// Preset of the flat curve at 0: a curve edit at rest adds nothing.
const int kZeroPreset = 2;
// Digits of the position in a node's name.
const int kNameDigits = 6;

bool IsSet(const ZelProperty* pProperty)
{
    return pProperty != nullptr && pProperty->GetFloat() != 0.0;
}

bool IsDefaultLine(const ZelBezierSpline* pCurve)
{
    return pCurve == nullptr || pCurve->IsDefault();
}

// The node's own push button, whatever the kind.
bool IsClearButton(const NodeEditRecord* pEdits, const ZelProperty* pProperty)
{
    return pProperty != nullptr && pEdits != nullptr && pProperty == pEdits->m_pClear;
}
}

CNode::CNode()
{
    SetSubclassTag(kSubclassTag);
    m_matFrame.SetIdentity();
    m_matStartFrame.SetIdentity();
    m_iNodeSeed = static_cast<int32_t>(g_rsGlobal.Next() * 1024.0f);
}

void* CNode::operator new(std::size_t nBytes)
{
    return NodeStoragePool::Instance().Take(nBytes);
}

void CNode::operator delete(void* pNode, std::size_t nBytes)
{
    NodeStoragePool::Instance().Give(pNode, nBytes);
}

CNode::~CNode()
{
    // What is left of the object from here on is no node, as for a dynamic_cast.
    SetSubclassTag(0);
}

// --- framework chain ---------------------------------------------------------------------

const char* CNode::GetName() const
{
    m_strObjectName = BuildObjectName();
    return m_strObjectName.c_str();
}

bool CNode::SetName(const char*)
{
    return true;
}

void CNode::UpdateFromProperties()
{
    OnPropertyChanged();
}

void CNode::DoAction(ZelProperty* pProperty)
{
    // A kind that takes no press now (a busy document) leaves the clear
    // button alone too.
    if (!GetPropertyRules().DoAction(pProperty) || !IsClearButton(m_pNodeEdits.get(), pProperty))
        return;
    GetHostServices().PushUndo(this, "node reset", false);
    ClearNodeEdits();
}

bool CNode::IsActionProperty(ZelProperty* pProperty) const
{
    return IsClearButton(m_pNodeEdits.get(), pProperty) || GetPropertyRules().IsActionProperty(pProperty);
}

bool CNode::IsPropertyEnabled(ZelProperty* pProperty) const
{
    return GetPropertyRules().IsPropertyEnabled(pProperty);
}

bool CNode::HasRandomizeButton(ZelProperty* pProperty) const
{
    return GetPropertyRules().HasRandomizeButton(pProperty);
}

void CNode::GetPropertyGroups(std::vector<PropertyGroup>& groups) const
{
    GetPropertyRules().GetPropertyGroups(groups);
}

bool CNode::AllowsTransform() const
{
    return false;
}

void CNode::SetHidden(bool bHidden)
{
    ZelNode::SetHidden(bHidden);
    MarkDirty();
    if (IsHidden() || m_pGenerator == nullptr)
        return;
    HostServices& host = GetHostServices();
    if (host.IsActiveViewBusy())
        return;
    m_pGenerator->ApplyPropertiesToNode(this, false, true);
}

bool CNode::IsSubtreeHidden() const
{
    return IsRemoved();
}

void CNode::Draw(int, bool, RenderContext* pContext)
{
    NodeHelperDrawing::DrawHelpers(*this, pContext);
}

void CNode::DrawBounds(int, bool, RenderContext*) {}

// --- flags -------------------------------------------------------------------------------

void CNode::SetStateFlag(uint8_t uiFlag, bool bOn)
{
    m_uiStateFlags = static_cast<uint8_t>(bOn ? (m_uiStateFlags | uiFlag) : (m_uiStateFlags & ~uiFlag));
}

void CNode::SetNodeFlag(uint8_t uiFlag, bool bOn)
{
    m_uiNodeFlags = static_cast<uint8_t>(bOn ? (m_uiNodeFlags | uiFlag) : (m_uiNodeFlags & ~uiFlag));
}

// --- seeds, model, records ----------------------------------------------------------------

uint32_t CNode::GetPathSeed() const
{
    uint32_t uiSum = 0;
    uint32_t uiWeight = 100000;
    for (const CNode* pNode = this; pNode != nullptr; pNode = pNode->GetParentNode())
    {
        uiSum += uiWeight * (pNode->m_uiSeedId + 1u);
        uiWeight /= 3u;
        if (uiWeight == 0)
            uiWeight = 1;
    }
    return uiSum;
}

CNodeTreeModel* CNode::GetTreeModel() const
{
    return m_pGenerator != nullptr ? m_pGenerator->GetTreeModel() : nullptr;
}

HostServices& CNode::GetHostServices() const
{
    return CNodeTreeModel::HostServicesOf(GetTreeModel());
}

const ModelComputeState* CNode::GetModelComputeState() const
{
    const CNodeTreeModel* pModel = GetTreeModel();
    return pModel != nullptr ? &pModel->GetComputeState() : nullptr;
}

void CNode::AllocatePropertyRecords(const std::vector<PropertyTemplateRecord>& templ)
{
    m_propertyRecords.Reset(templ.size());
}

NodePropertyRecord* CNode::GetPropertyRecord(int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_propertyRecords.size())
        return nullptr;
    return &m_propertyRecords[static_cast<size_t>(nIndex)];
}

const NodePropertyRecord* CNode::GetPropertyRecord(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_propertyRecords.size())
        return nullptr;
    return &m_propertyRecords[static_cast<size_t>(nIndex)];
}

void CNode::SetRecordSecondaryValue(int nIndex, const ZelVariant& value)
{
    m_propertyRecords[static_cast<size_t>(nIndex)].SetSecondaryValue(value);
}

NodeEditRecord* CNode::CreateCommonEditProperties()
{
    if (m_pNodeEdits)
        return m_pNodeEdits.get();

    auto pEdits = std::make_unique<NodeEditRecord>();
    // The clear action comes first so that it heads the node's edits in the bar.
    pEdits->m_pClear = CreateProperty(kClearEditsName, ZEL_TYPE_BOOLEAN, false);
    pEdits->m_pPosition = CreateProperty("Common:Position", ZEL_TYPE_REAL, true);
    pEdits->m_pRotation = CreateProperty("Common:Rotation", ZEL_TYPE_REAL, true);
    pEdits->m_pSize = CreateProperty("Common:Size scalar", ZEL_TYPE_REAL, true);
    pEdits->m_pChildrenCount = CreateProperty("Common:Number of children", ZEL_TYPE_INTEGER, true);
    pEdits->m_pX = CreateProperty("Common:X", ZEL_TYPE_REAL, true);
    pEdits->m_pY = CreateProperty("Common:Y", ZEL_TYPE_REAL, true);
    pEdits->m_pZ = CreateProperty("Common:Z", ZEL_TYPE_REAL, true);
    pEdits->m_pSink = CreateProperty("Common:Sink", ZEL_TYPE_REAL, true);
    pEdits->m_pAllowForces = CreateProperty(kAllowForcesName, ZEL_TYPE_BOOLEAN, true);

    ZelProperty* apAdvanced[] = {pEdits->m_pChildrenCount, pEdits->m_pX, pEdits->m_pY, pEdits->m_pZ,
                                 pEdits->m_pSink};
    for (ZelProperty* pProperty : apAdvanced)
    {
        if (pProperty != nullptr)
            pProperty->SetBasic(false);
    }
    if (pEdits->m_pAllowForces != nullptr)
    {
        // Forces act until the user says otherwise; creating the edit is no edit.
        pEdits->m_pAllowForces->SetBool(true);
        pEdits->m_pAllowForces->SetChanged(false);
    }
    m_pNodeEdits = std::move(pEdits);
    for (NodeForceProperty& entry : m_vForceProperties)
    {
        if (entry.m_pProperty == nullptr)
            CreateForceCurveProperty(entry);
    }
    return m_pNodeEdits.get();
}

float CNode::GetEditValue(ZelProperty* NodeEditRecord::*pMember) const
{
    if (!m_pNodeEdits)
        return 0.0f;
    const ZelProperty* pProperty = (*m_pNodeEdits).*pMember;
    return pProperty != nullptr ? static_cast<float>(pProperty->GetFloat()) : 0.0f;
}

void CNode::OnPropertyChanged()
{
    if (HasStateFlag(kStateSuppressReactions))
        return;
    SetStateFlag(kStatePropertiesTouched, true);

    bool bChanged = false;
    if (m_pNodeEdits)
    {
        const NodeEditRecord& edits = *m_pNodeEdits;
        auto changed = [](const ZelProperty* pProperty) { return pProperty != nullptr && pProperty->IsChanged(); };
        auto markEdited = [this](bool bEdited) {
            if (bEdited)
                SetNodeFlag(kNodeEdited, true);
        };
        HostServices& host = GetHostServices();

        ZelProperty* apPlacement[] = {edits.m_pPosition, edits.m_pRotation};
        for (ZelProperty* pProperty : apPlacement)
        {
            if (!changed(pProperty))
                continue;
            bChanged = true;
            const float fValue = static_cast<float>(pProperty->GetFloat());
            markEdited(fValue != 0.0f);
            host.NotifyNodeEdited(fValue);
        }
        if (changed(edits.m_pSize))
        {
            bChanged = true;
            markEdited(IsSet(edits.m_pSize));
            PropagateSizeScalar(GetSizeScalar());
        }
        if (changed(edits.m_pChildrenCount))
        {
            bChanged = true;
            markEdited(edits.m_pChildrenCount->GetInt() != 0);
        }
        ZelProperty* apOffsets[] = {edits.m_pX, edits.m_pY, edits.m_pZ, edits.m_pSink};
        for (ZelProperty* pProperty : apOffsets)
        {
            if (!changed(pProperty))
                continue;
            bChanged = true;
            markEdited(IsSet(pProperty));
        }
        if (changed(edits.m_pAllowForces))
            bChanged = true;
    }
    if (!bChanged)
    {
        for (const NodeForceProperty& entry : m_vForceProperties)
        {
            const CSplineProperty* pCurve = entry.m_pProperty;
            if (pCurve == nullptr || !pCurve->IsChanged())
                continue;
            if (pCurve->GetCurveValue() != 0.0f || !IsDefaultLine(pCurve->GetProfileCurve()) ||
                pCurve->GetEnabledCombo() != 0)
                SetNodeFlag(kNodeEdited, true);
            bChanged = true;
            break;
        }
    }
    if (!bChanged)
        return;

    MarkDirty();
    if (GetKindTraits().m_bCageDependent)
    {
        for (CNode* pAncestor = GetParentNode(); pAncestor != nullptr; pAncestor = pAncestor->GetParentNode())
        {
            if (pAncestor->GetKindTraits().m_bCage)
            {
                pAncestor->MarkDirty();
                break;
            }
        }
    }
    if (CNodeTreeModel* pModel = GetTreeModel())
        pModel->RequestCompute();
    GetHostServices().RequestViewUpdate();
}

void CNode::ClearNodeEdits()
{
    if (m_pNodeEdits)
    {
        ZelProperty* apEdits[] = {m_pNodeEdits->m_pPosition, m_pNodeEdits->m_pRotation, m_pNodeEdits->m_pSize,
                                  m_pNodeEdits->m_pChildrenCount, m_pNodeEdits->m_pX, m_pNodeEdits->m_pY,
                                  m_pNodeEdits->m_pZ, m_pNodeEdits->m_pSink};
        for (ZelProperty* pProperty : apEdits)
        {
            if (pProperty == nullptr)
                continue;
            if (pProperty->GetType() == ZEL_TYPE_INTEGER)
                pProperty->SetInt(0);
            else
                pProperty->SetFloat(0.0);
        }
    }
    for (NodePropertyRecord& record : m_propertyRecords)
        record.ClearEdit();
    for (NodeForceProperty& entry : m_vForceProperties)
    {
        CSplineProperty* pCurve = entry.m_pProperty;
        if (pCurve == nullptr)
            continue;
        if (pCurve->GetCurveValue() != 0.0f)
            pCurve->SetCurveValue(0.0f);
        pCurve->SetEnabledCombo(0);
        pCurve->EnableProfileSpline()->SetPreset(kZeroPreset);
        pCurve->Changed();
    }
    GetHostServices().RefreshPropertyBar(false, false);
    MarkDirty();
    UpdateProperties();
    SetNodeFlag(kNodeEdited, false);
    SetNodeFlag(kNodeDeleted, false);
}

// --- forces --------------------------------------------------------------------------------

void CNode::CreateForceCurveProperty(NodeForceProperty& entry)
{
    if (entry.m_pForce == nullptr)
        return;
    const std::string strName = std::string(ModelerTexts::kForceGroupPrefix) + entry.m_pForce->GetForceName();
    entry.m_pProperty = AddSplineProperty(this, strName.c_str());
    MakeZeroOffsetCurve(entry.m_pProperty);
}

void CNode::AddForceProperty(CNodeForce* pForce, bool bActive)
{
    NodeForceProperty entry;
    entry.m_pForce = pForce;
    entry.SetActiveBit(bActive);
    if (m_pNodeEdits)
        CreateForceCurveProperty(entry);
    m_vForceProperties.push_back(entry);
}

void CNode::SyncForceProperties(std::vector<CNodeForce*> forces)
{
    size_t i = 0;
    while (i < m_vForceProperties.size())
    {
        const NodeForceProperty& entry = m_vForceProperties[i];
        const bool bSame = i < forces.size() && forces[i] != nullptr && entry.m_pForce != nullptr &&
                           forces[i]->GetForceId() == entry.m_pForce->GetForceId();
        if (bSame)
        {
            ++i;
            continue;
        }
        if (entry.m_pProperty != nullptr)
            DeleteProperty(entry.m_pProperty);
        m_vForceProperties.erase(m_vForceProperties.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CNode::MarkForcesUsed()
{
    for (const NodeForceProperty& entry : m_vForceProperties)
    {
        if (entry.m_pForce != nullptr && IsForceActive(entry))
            entry.m_pForce->SetUsed(true);
    }
}

void CNode::RenameForceProperty(int nIndex, const char* pName)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vForceProperties.size()))
    {
        ZelPrintf(&GetHostServices(),
                  "<error>Assertion failed: nIndex >= 0 && nIndex < (int) m_vForceProperties.size( )\n");
        return;
    }
    CSplineProperty* pCurve = m_vForceProperties[static_cast<size_t>(nIndex)].m_pProperty;
    if (pCurve != nullptr)
        pCurve->SetName((std::string(ModelerTexts::kForceGroupPrefix) + (pName != nullptr ? pName : "")).c_str());
}

void CNode::OnForceChanged(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vForceProperties.size()))
    {
        ZelPrintf(&GetHostServices(),
                  "<error>Assertion failed: nIndex >= 0 && nIndex < (int) m_vForceProperties.size( )\n");
        return;
    }
    if (IsForceActive(m_vForceProperties[static_cast<size_t>(nIndex)]))
        MarkDirty();
}

void CNode::SetForceStrength(int nIndex, bool bActive, float fScale, ZelBezierSpline* pCurve)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vForceProperties.size()))
        return;
    NodeForceProperty& entry = m_vForceProperties[static_cast<size_t>(nIndex)];
    entry.m_fStrengthScale = fScale;
    entry.m_pCurve = pCurve;
    entry.SetActiveBit(bActive);
    CSplineProperty* pProperty = entry.m_pProperty;
    if (pProperty == nullptr || pProperty->GetEnabledCombo() != -1)
        return;
    // No choice made yet: record whether the generator's switch disagrees
    // with the property's own flag.
    if (bActive && !pProperty->IsCurveEnabled())
        pProperty->SetEnabledCombo(2);
    else if (!bActive && pProperty->IsCurveEnabled())
        pProperty->SetEnabledCombo(1);
    else
        pProperty->SetEnabledCombo(0);
}

bool CNode::IsForceActive(const NodeForceProperty& entry) const
{
    const CSplineProperty* pProperty = entry.m_pProperty;
    if (pProperty == nullptr)
        return entry.IsActiveBit();
    bool bActive = entry.IsActiveBit();
    if (pProperty->GetEnabledCombo() == 1)
        bActive = true;
    else if (pProperty->GetEnabledCombo() == 2)
        bActive = false;
    const CNode* pOwner = dynamic_cast<const CNode*>(pProperty->GetContainer());
    if (pOwner != nullptr && pOwner->m_pNodeEdits && pOwner->m_pNodeEdits->m_pAllowForces != nullptr)
        bActive = bActive && pOwner->m_pNodeEdits->m_pAllowForces->GetBool();
    return bActive;
}

bool CNode::IsAffectedByMeshForce(int nMeshId) const
{
    for (const NodeForceProperty& entry : m_vForceProperties)
    {
        if (entry.m_pForce != nullptr && IsForceActive(entry) && entry.m_pForce->GetMeshAssetId() == nMeshId)
            return true;
    }
    return false;
}

float CNode::ForceStrength(const NodeForceProperty& entry, float fX) const
{
    const CSplineProperty* pProperty = entry.m_pProperty;
    if (pProperty == nullptr)
        return entry.m_pCurve != nullptr ? entry.m_fStrengthScale * entry.m_pCurve->Evaluate(fX)
                                         : entry.m_fStrengthScale;
    return pProperty->Evaluate(fX, nullptr, true, entry.m_pCurve) * (pProperty->GetCurveValue() + entry.m_fStrengthScale);
}

void CNode::CopyCurveSettings(ZelPropertyContainer* pFrom, ZelPropertyContainer* pTo, const char* pName)
{
    if (pFrom == nullptr || pTo == nullptr || pName == nullptr)
        return;
    ZelProperty* pSource = pFrom->FindProperty(pName);
    ZelProperty* pTarget = pTo->FindProperty(pName);
    if (pSource == nullptr || pTarget == nullptr)
        return;
    CSplineProperty* pSourceCurve = dynamic_cast<CSplineProperty*>(pSource);
    CSplineProperty* pTargetCurve = dynamic_cast<CSplineProperty*>(pTarget);
    if (pSourceCurve != nullptr && pTargetCurve != nullptr)
    {
        if (pTargetCurve->GetCurveValue() != pSourceCurve->GetCurveValue())
        {
            pTargetCurve->SetCurveValue(pSourceCurve->GetCurveValue());
            pTargetCurve->Changed();
        }
        if (pTargetCurve->GetVariance() != pSourceCurve->GetVariance())
        {
            pTargetCurve->SetVariance(pSourceCurve->GetVariance());
            pTargetCurve->Changed();
        }
        if (const ZelBezierSpline* pParent = pSourceCurve->GetParentCurve())
            pTargetCurve->SetParentCurve(*pParent);
        if (const ZelBezierSpline* pProfile = pSourceCurve->GetProfileCurve())
            pTargetCurve->SetProfileCurve(*pProfile);
        return;
    }
    pTarget->SetValue(pSource->GetValue());
}

void CNode::SyncForceCurveFlags()
{
    if (m_pGenerator == nullptr)
        return;
    const ZelDisplayObject* pGenerator = m_pGenerator->AsDisplayObject();
    if (pGenerator == nullptr)
        return;
    for (NodeForceProperty& entry : m_vForceProperties)
    {
        CSplineProperty* pProperty = entry.m_pProperty;
        if (pProperty == nullptr)
            continue;
        const CSplineProperty* pSource = dynamic_cast<const CSplineProperty*>(pGenerator->FindProperty(pProperty->GetName()));
        if (pSource == nullptr)
            continue;
        pProperty->SetCurveEnabled(pSource->IsCurveEnabled());
        pProperty->Changed();
    }
}

void CNode::RestoreForceFlags()
{
    const ZelDisplayObject* pGenerator = m_pGenerator != nullptr ? m_pGenerator->AsDisplayObject() : nullptr;
    if (pGenerator == nullptr)
        return;
    for (NodeForceProperty& entry : m_vForceProperties)
    {
        if (entry.m_pProperty == nullptr)
            continue;
        const auto* pSource =
            dynamic_cast<const CSplineProperty*>(pGenerator->FindProperty(entry.m_pProperty->GetFullName().c_str()));
        if (pSource != nullptr)
            entry.m_pProperty->SetCurveEnabled(pSource->IsCurveEnabled());
    }
}

void CNode::ResetEditedFromForces()
{
    for (const NodeForceProperty& entry : m_vForceProperties)
    {
        if (entry.m_pProperty != nullptr && entry.m_pProperty->GetEnabledCombo() != 0)
        {
            SetNodeFlag(kNodeEdited, true);
            return;
        }
    }
}

bool CNode::ComputeRegenerable()
{
    bool bResult = true;
    bool bAnyFalse = false;
    for (CNode* pChild : GetChildNodes())
    {
        if (!pChild->ComputeRegenerable())
        {
            bResult = false;
            bAnyFalse = true;
        }
    }
    if (bAnyFalse)
    {
        SetNodeFlag(kNodeRegenerable, bResult);
        return bResult;
    }
    ResetEditedFromForces();
    if (IsEdited() || IsNodeDeleted() || m_pHandDrawn)
        bResult = false;
    if (m_pGenerator != nullptr && m_pGenerator->GetLevel() == 0)
        bResult = false;
    SetNodeFlag(kNodeRegenerable, bResult);
    return bResult;
}

// --- misc ------------------------------------------------------------------------------------

CNode* CNode::FindByGuid(const ZelGuid& guid)
{
    // Depth first in child-list order, with an explicit stack: a tree read
    // from a file may be deeper than the call stack allows.
    std::vector<CNode*> stack(1, this);
    while (!stack.empty())
    {
        CNode* pNode = stack.back();
        stack.pop_back();
        if (pNode->m_guid == guid)
            return pNode;
        const auto children = pNode->GetChildNodes();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

std::string CNode::BuildObjectName() const
{
    std::string strName;
    if (m_pGenerator != nullptr && m_pGenerator->AsDisplayObject() != nullptr)
        strName = m_pGenerator->AsDisplayObject()->GetName();
    strName += "_node_(X:";
    AppendGcvtText(strName, m_vecPosition.x, kNameDigits);
    strName += ", Y:";
    AppendGcvtText(strName, m_vecPosition.y, kNameDigits);
    strName += ", Z:";
    AppendGcvtText(strName, m_vecPosition.z, kNameDigits);
    strName += ")";
    return strName;
}

ZelMatrix3 CNode::MultiplyFrames(const ZelMatrix3& a, const ZelMatrix3& b)
{
    ZelMatrix3 result;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            float fSum = 0.0f;
            for (int k = 0; k < 3; ++k)
                fSum += a.m_af[i * 3 + k] * b.m_af[k * 3 + j];
            result.m_af[i * 3 + j] = fSum;
        }
    }
    return result;
}

CNode* CNode::GetParentNode() const
{
    return FromObject(GetParent());
}

std::vector<CNode*> CNode::GetChildNodes() const
{
    std::vector<CNode*> nodes;
    nodes.reserve(GetChildren().size());
    for (ZelDisplayObject* pChild : GetChildren())
    {
        if (CNode* pNode = FromObject(pChild))
            nodes.push_back(pNode);
    }
    return nodes;
}

bool CNode::IsGeneratorHidden() const
{
    const ZelDisplayObject* pGenerator = m_pGenerator != nullptr ? m_pGenerator->AsDisplayObject() : nullptr;
    return pGenerator != nullptr && pGenerator->IsHidden();
}

bool CNode::IsGeneratorSelected() const
{
    const ZelDisplayObject* pGenerator = m_pGenerator != nullptr ? m_pGenerator->AsDisplayObject() : nullptr;
    return pGenerator != nullptr && pGenerator->IsSelected();
}
