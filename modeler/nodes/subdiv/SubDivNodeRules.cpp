// CSubDivNode: which properties the bar enables (on the node and on the
// generator), the push button, the rounding of "Physics:Bones", what a
// changed node edit invalidates, and the bar's category tabs.

#include "nodes/subdiv/SubDivNode.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <cfloat>

namespace
{
// The values the enable rules look at.
struct RuleValues
{
    int nSegmentsStyle = 0;
    int nSpineStyle = 0;
    int nRadiusStyle = 0;
    bool bPerturbance = true;
};

// The rules by template index: perturbance values are greyed through the
// property's enabled flag but stay listed; the others are on or off.
bool ApplyEnableRules(ZelProperty* pProperty, int nIndex, const RuleValues& values)
{
    switch (nIndex)
    {
    case CSubDivNode::kPerturbanceDisturbance:
    case CSubDivNode::kPerturbanceJinkFrequency:
    case CSubDivNode::kPerturbanceJinkAmount:
        pProperty->SetEnabled(values.bPerturbance);
        return true;
    case CSubDivNode::kSegmentsRelativeLength:
        return values.nSegmentsStyle != CSubDivNode::kSegmentsAbsolute;
    case CSubDivNode::kSegmentsAbsoluteLength:
        return values.nSegmentsStyle == CSubDivNode::kSegmentsAbsolute;
    case CSubDivNode::kSpineLength:
        return values.nSpineStyle != CSubDivNode::kLengthStyleRelative;
    case CSubDivNode::kSpineLengthPercent:
        return values.nSpineStyle == CSubDivNode::kLengthStyleRelative;
    case CSubDivNode::kRelativeRadius:
        return values.nRadiusStyle != CSubDivNode::kRadiusStyleAbsolute;
    case CSubDivNode::kAbsoluteRadius:
        return values.nRadiusStyle == CSubDivNode::kRadiusStyleAbsolute;
    case CSubDivNode::kPhysicsBreakableChance:
        return false;
    default:
        return true;
    }
}

// The template index of a property of that name, or -1.
int IndexOfName(const std::vector<PropertyTemplateRecord>& templ, const ZelProperty* pProperty)
{
    const char* pName = pProperty->GetName();
    for (size_t i = 0; i < templ.size(); ++i)
    {
        if (templ[i].m_strName == pName)
            return static_cast<int>(i);
    }
    return -1;
}

ZelProperty* At(const CNode::GeneratorProperties& properties, int nIndex)
{
    return static_cast<size_t>(nIndex) < properties.size() ? properties[static_cast<size_t>(nIndex)] : nullptr;
}
} // namespace

// --- enable rules ---------------------------------------------------------------------------------

bool CSubDivNode::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return true;
    const int nIndex = IndexOfName(GetPropertyTemplate(), pProperty);
    if (nIndex < 0)
        return true;
    RuleValues values;
    values.nSegmentsStyle = RecordOption(kSegmentsLengthStyle);
    values.nSpineStyle = RecordOption(kSpineLengthStyle);
    values.nRadiusStyle = RecordOption(kRadiusStyle);
    values.bPerturbance = RecordBool(kPerturbanceEnabled);
    return ApplyEnableRules(pProperty, nIndex, values);
}

bool CSubDivNode::IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool) const
{
    if (pProperty == nullptr)
        return true;
    const auto it = std::find(properties.begin(), properties.end(), pProperty);
    if (it == properties.end())
        return true;
    auto intOf = [&properties](int nIndex) {
        const ZelProperty* p = At(properties, nIndex);
        return p != nullptr ? p->GetInt() : 0;
    };
    RuleValues values;
    values.nSegmentsStyle = intOf(kSegmentsLengthStyle);
    values.nSpineStyle = intOf(kSpineLengthStyle);
    values.nRadiusStyle = intOf(kRadiusStyle);
    const ZelProperty* pPerturbance = At(properties, kPerturbanceEnabled);
    values.bPerturbance = pPerturbance == nullptr || pPerturbance->GetBool();
    return ApplyEnableRules(pProperty, static_cast<int>(it - properties.begin()), values);
}

// --- push button ------------------------------------------------------------------------------------

bool CSubDivNode::IsActionProperty(ZelProperty* pProperty) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(kToggleHandDrawn);
    if (pProperty != nullptr && pRecord != nullptr && pRecord->GetEditProperty() == pProperty)
        return true;
    return CNode::IsActionProperty(pProperty);
}

bool CSubDivNode::IsGeneratorActionProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const
{
    return pProperty != nullptr && At(properties, kToggleHandDrawn) == pProperty;
}

// --- rounding of "Physics:Bones" ---------------------------------------------------------------

void CSubDivNode::OnGeneratorPropertyChanged(const GeneratorProperties& properties)
{
    auto* pBones = dynamic_cast<CSplineProperty*>(At(properties, kPhysicsBones));
    if (pBones == nullptr)
        return;
    const ZelProperty* pStyle = At(properties, kPhysicsBoneStyle);
    const bool bRelative = pStyle != nullptr && pStyle->GetInt() == kBoneStyleRelative;
    pBones->SetFlagsB(CSplineProperty::kRounded, !bRelative);
    pBones->Changed();
    pBones->SetValueClamp(0.0f, FLT_MAX);
    pBones->Changed();
}

void CSubDivNode::SyncEditedProperties()
{
    const NodePropertyRecord* pFirst = GetPropertyRecord(0);
    if (pFirst == nullptr || pFirst->GetEditLink() == nullptr)
        return;
    const NodePropertyRecord* pBones = GetPropertyRecord(kPhysicsBones);
    CSplineProperty* pCurve = pBones != nullptr ? pBones->GetEditCurve() : nullptr;
    if (pCurve == nullptr)
        return;
    // The node side follows the segments' length style, as the generator
    // side follows the bone style.
    pCurve->SetFlagsB(CSplineProperty::kRounded, RecordOption(kSegmentsLengthStyle) != kSegmentsAbsolute);
    pCurve->Changed();
    if (IsSelected())
        GetHostServices().RefreshPropertyBar(false, true);
}

// --- changed node edits ---------------------------------------------------------------------------

void CSubDivNode::UpdateFromProperties()
{
    if (HasStateFlag(kStateSuppressReactions))
        return;
    CNode::UpdateFromProperties();

    const std::vector<PropertyTemplateRecord>& templ = GetPropertyTemplate();
    const int nCount = std::min(static_cast<int>(std::min(templ.size(), GetPropertyRecordCount())),
                                static_cast<int>(kTemplateSize));
    bool bRounding = false;
    bool bRefreshAfter = false;
    for (int i = 0; i < nCount; ++i)
    {
        const NodePropertyRecord* pRecord = GetPropertyRecord(i);
        if (pRecord == nullptr || !pRecord->HasEdit())
            continue;
        if (!pRecord->IsUnedited())
            SetNodeFlag(kNodeEdited, true);
        const PropertyTemplateRecord& descriptor = templ[static_cast<size_t>(i)];
        bRounding |= descriptor.m_bUpdatesDependents;
        bRefreshAfter |= descriptor.m_bRefreshPanel;
        // A display-only change touches nothing computed.
        if (descriptor.m_bRebuildPanel)
        {
            GetHostServices().RefreshPropertyBar(false, true);
            continue;
        }
        CNode* pCage = GetCage();
        if (descriptor.m_bAffectsSkeleton)
        {
            MarkDirty();
            if (pCage != nullptr)
                pCage->MarkDirty();
        }
        else if (descriptor.m_bAffectsGeometry)
        {
            MarkGeometryDirty();
            if (pCage != nullptr)
                pCage->MarkDirty();
        }
        if (CNodeTreeModel* pModel = GetTreeModel())
            pModel->RequestCompute();
        break;
    }
    if (bRounding)
        SyncEditedProperties();
    if (bRefreshAfter && IsSelected())
        GetHostServices().RefreshPropertyBar(false, true);
}

// --- edits and generator forwards ----------------------------------------------------------------

void CSubDivNode::ResetGeneration()
{
    ClearRecordEdit(kWindWeight);
    ClearRecordEdit(kWindRotation);
    CNode::ResetGeneration();
}

void CSubDivNode::ResetLightmapScalar()
{
    ClearRecordEdit(kLightmapScale);
    CNode::ResetLightmapScalar();
}

void CSubDivNode::ConvertToHandDrawn(const GeneratorProperties& properties)
{
    if (ZelProperty* pPerturbance = At(properties, kPerturbanceEnabled))
        pPerturbance->SetBool(false);
}

void CSubDivNode::SetGeneratorToggle(bool bValue, const GeneratorProperties& properties)
{
    if (ZelProperty* pApply = At(properties, kWindApply))
        pApply->SetBool(bValue);
}

// --- category tabs ---------------------------------------------------------------------------------

void CSubDivNode::GetPropertyGroups(std::vector<PropertyGroup>& groups) const
{
    groups.clear();
    groups.push_back({"Gen", "Generation:", ""});
    groups.push_back({"Spine", "Segments:|Spine:|Forces:|Wind:", ""});
    groups.push_back({"Branch", "Segments:|Branch:", ""});
    groups.push_back({"Cap", "Segments:|Cap:|Texture Coordinates:Cap", ""});
    groups.push_back({"Material", "Texture|Material|Normal|Ambient|Light", ""});
    groups.push_back({"Animation", "Wind:|Growth:", ""});
}
