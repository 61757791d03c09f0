// What a spine template answers its generator beyond wind: the curve resets,
// the special and action properties, the material-sync rule, the rounding of
// the count properties as "Segments:Style" changes (on the generator and on
// a node's edits), the length a node edit hands back to its generator, and
// the collections gathered before the forces.

#include "nodes/spine/SpineNode.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "HostServices.h"
#include "node/CNodeGenerator.h"
#include "node/NodePropertyRecord.h"
#include "nodes/GeneratorPropertyAt.h"

#include <cfloat>

namespace
{
// Template order of the properties read here only.
const int kSegmentsCapIndex = 55;
const int kSegmentsFrondShapeIndex = 72;
const int kTexBaseVTileIndex = 20;
const int kPhysicsBonesIndex = 96;
const int kPhysicsBoneStyleIndex = 140;
const int kPhysicsCapOverrideIndex = 142;
const int kEditGlobalWindIndex = 179;
const int kToggleHandDrawnIndex = 181;
// "Segments:Style" options.
const int kSegmentsLengthRelative = 1;
const int kSegmentsRadialRelative = 2;

// Value and variance, each only when it differs and each followed by Changed.
void SetValue(CSplineProperty& curve, float fValue)
{
    if (curve.GetCurveValue() == fValue)
        return;
    curve.SetCurveValue(fValue);
    curve.Changed();
}

void SetVariance(CSplineProperty& curve, float fVariance)
{
    if (curve.GetVariance() == fVariance)
        return;
    curve.SetVariance(fVariance);
    curve.Changed();
}

// A count property shown rounded to whole numbers from fMinimum on, or as a
// plain value from 0 on.
void PresentCount(CSplineProperty* pCurve, bool bRounded, float fMinimum)
{
    if (pCurve == nullptr)
        return;
    pCurve->SetFlagsB(CSplineProperty::kRounded, bRounded);
    pCurve->SetValueClamp(fMinimum, FLT_MAX);
    pCurve->Changed();
}

void PresentCount(CSplineProperty* pCurve, bool bRounded)
{
    PresentCount(pCurve, bRounded, bRounded ? 1.0f : 0.0f);
}

int RowCount(const CNode::GeneratorProperties& properties, int nIndex)
{
    const auto* pTable = dynamic_cast<const ZelMultiProperty*>(GeneratorPropertyAt(properties, nIndex));
    return pTable != nullptr ? pTable->GetRowCount() : 0;
}
} // namespace

// --- resets ---------------------------------------------------------------------------------------------

void CSpineNode::ResetGeneratorProperties(const GeneratorProperties& properties)
{
    for (int nIndex : {kBifurcationChance, kSpineAlignment, kDisplacementJaggedness, kSegmentsOptimization})
    {
        if (CSplineProperty* pCurve = GeneratorCurveAt(properties, nIndex))
        {
            SetValue(*pCurve, 0.0f);
            SetVariance(*pCurve, 0.0f);
        }
    }
    if (CSplineProperty* pThreshold = GeneratorCurveAt(properties, kLodBranchVolumeThreshold))
    {
        SetValue(*pThreshold, 1.0f);
        SetVariance(*pThreshold, 0.0f);
        pThreshold->EnableProfileSpline()->SetPreset(1);
        pThreshold->Changed();
    }
    if (CSplineProperty* pOptimization = GeneratorCurveAt(properties, kLodOptimization))
    {
        SetValue(*pOptimization, 0.0f);
        pOptimization->EnableProfileSpline()->SetPreset(2);
        pOptimization->Changed();
    }
    if (CSplineProperty* pLength = GeneratorCurveAt(properties, kSegmentsLength))
    {
        pLength->EnableParentSpline()->SetPreset(1);
        pLength->Changed();
    }
    for (int nIndex : {static_cast<int>(kSegmentsRadial), kTexBaseVTileIndex})
    {
        if (CSplineProperty* pCurve = GeneratorCurveAt(properties, nIndex))
        {
            pCurve->EnableProfileSpline()->SetPreset(1);
            pCurve->Changed();
        }
    }
    for (int nIndex : {kBranchRadiusStyle, kWeldingStyle})
    {
        if (ZelProperty* pStyle = GeneratorPropertyAt(properties, nIndex))
            pStyle->SetInt(1);
    }
}

void CSpineNode::ResetGeneratorCurve(const GeneratorProperties& properties)
{
    CSplineProperty* pScale = GeneratorCurveAt(properties, kLightmapScale);
    if (pScale == nullptr)
        return;
    SetValue(*pScale, 1.0f);
    pScale->EnableParentSpline()->SetPreset(1);
    pScale->EnableProfileSpline()->SetPreset(8);
}

// --- property roles -----------------------------------------------------------------------------------

bool CSpineNode::IsSpecialGeneratorProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const
{
    return pProperty != nullptr && pProperty == GeneratorPropertyAt(properties, kPhysicsCapOverrideIndex);
}

bool CSpineNode::ReusesFirstMaterialRow(const GeneratorProperties& properties) const
{
    const ZelProperty* pSync = GeneratorPropertyAt(properties, kMaterialsSyncIndex);
    if (pSync == nullptr || !pSync->GetBool() || RowCount(properties, kMaterialsBranch) <= 1)
        return false;
    return RowCount(properties, kMaterialsFrond) > 1 || RowCount(properties, kMaterialsCap) > 1;
}

bool CSpineNode::IsGeneratorActionProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const
{
    return pProperty != nullptr && (pProperty == GeneratorPropertyAt(properties, kEditGlobalWindIndex) ||
                                    pProperty == GeneratorPropertyAt(properties, kToggleHandDrawnIndex));
}

// --- presentation of the count properties --------------------------------------------------------------

void CSpineNode::OnGeneratorPropertyChanged(const GeneratorProperties& properties)
{
    const ZelProperty* pStyle = GeneratorPropertyAt(properties, kSegmentsStyle);
    const int nStyle = pStyle != nullptr ? pStyle->GetInt() : 0;
    PresentCount(GeneratorCurveAt(properties, kSegmentsLength), nStyle == kSegmentsRadialRelative);
    const ZelProperty* pBoneStyle = GeneratorPropertyAt(properties, kPhysicsBoneStyleIndex);
    const bool bRelativeBones = pBoneStyle != nullptr && pBoneStyle->GetInt() == 1;
    PresentCount(GeneratorCurveAt(properties, kPhysicsBonesIndex), !bRelativeBones, 0.0f);
    for (int nIndex : {static_cast<int>(kSegmentsRadial), kSegmentsCapIndex, kSegmentsFrondShapeIndex})
        PresentCount(GeneratorCurveAt(properties, nIndex), nStyle == kSegmentsLengthRelative);
}

void CSpineNode::SyncEditedProperties()
{
    const NodePropertyRecord* pFirst = GetPropertyRecord(0);
    if (pFirst == nullptr || pFirst->GetEditLink() == nullptr)
        return;
    auto editCurve = [this](int nIndex) {
        const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
        return pRecord != nullptr ? pRecord->GetEditCurve() : nullptr;
    };
    auto round = [](CSplineProperty* pCurve, bool bRounded) {
        if (pCurve == nullptr)
            return;
        pCurve->SetFlagsB(CSplineProperty::kRounded, bRounded);
        pCurve->Changed();
    };
    const int32_t nStyle = Records().Option(kSegmentsStyle);
    const bool bLengthRelative = nStyle == kSegmentsLengthRelative;
    round(editCurve(kSegmentsLength), nStyle != 0 && !bLengthRelative);
    round(editCurve(kPhysicsBonesIndex), !bLengthRelative);
    round(editCurve(kSegmentsRadial), bLengthRelative);
    for (int nIndex : {kSegmentsCapIndex, kSegmentsFrondShapeIndex})
    {
        const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
        if (ZelProperty* pEdit = pRecord != nullptr ? pRecord->GetEditProperty() : nullptr)
            pEdit->SetType(bLengthRelative ? ZEL_TYPE_INTEGER : ZEL_TYPE_REAL);
    }
    if (IsSelected())
    {
        GetHostServices().RefreshPropertyBar(true, true);
    }
}

// --- node edits and collections ---------------------------------------------------------------------

void CSpineNode::OnNodeEditEnded()
{
    if (m_pGenerator == nullptr)
        return;
    CSplineProperty* pLength = GeneratorCurveAt(m_pGenerator->GetDerivedProperties(), kSpineLength);
    if (pLength == nullptr)
        return;
    const float fLength = GetLength();
    const bool bOnlyNode = m_pGenerator->GetNodes().size() == 1;
    if ((fLength > pLength->GetCurveValue() || bOnlyNode) && fLength != pLength->GetCurveValue())
    {
        pLength->SetCurveValue(fLength);
        pLength->Changed();
    }
    SetVariance(*pLength, 0.0f);
    pLength->EnableParentSpline()->SetPreset(1);
    pLength->EnableProfileSpline()->SetPreset(1);
    pLength->Changed();
}

void CSpineNode::CollectBeforeForces(std::set<int>& ids)
{
    AddGeneratorCollections(ids);
    CNode::CollectBeforeForces(ids);
}
