// What a leaf template answers its generator: the enable rules of its
// properties, its two buttons, the resets of the wind and lightmap curves,
// the wind wizard's hooks and the placement factor of the distance range.

#include "nodes/leaf/LeafGeneratorRules.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "node/GeneratorPropertyReads.h"
#include "nodes/GeneratorCurveEdits.h"
#include "nodes/leaf/LeafNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using GeneratorCurveEdits::SetValue;
using GeneratorCurveEdits::SetVariance;
using GeneratorPropertyReads::At;
using GeneratorPropertyReads::BoolAt;
using GeneratorPropertyReads::CurveAt;
using GeneratorPropertyReads::IntAt;
using GeneratorPropertyReads::ScalarAt;

bool LeafGeneratorRules::IsGrowthOrSeason(const ZelProperty& property)
{
    // The match is case-sensitive and finds the text anywhere in the name, colon included:
    // "Growth:Start" matches, "Growth rate" does not. The test goes by name rather than by index,
    // so a renamed property group would slip past it and be listed again.
    const char* pName = property.GetName();
    return std::strstr(pName, "Season:") != nullptr || std::strstr(pName, "Growth:") != nullptr;
}

// Besides answering, this sets the enabled state of the distance, size and adhesion properties, so
// their state follows the switches only when this is called for them. Each property is recognised
// by comparing its pointer with the one at a known index.
bool LeafGeneratorRules::IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool) const
{
    if (pProperty == nullptr)
        return false;
    // Null was turned away above, so an index for which At gives null cannot match by accident
    // here or in the comparisons below.
    for (int nIndex : {CLeafNode::kDistance, CLeafNode::kIgnoreSpread, CLeafNode::kCardOffsetA, CLeafNode::kCardOffsetB,
                       CLeafNode::kCardOffsetC, CLeafNode::kCardOffsetD, CLeafNode::kFaceCamera,
                       CLeafNode::kGrowthStartRotation, CLeafNode::kKeepOverride})
    {
        if (pProperty == At(properties, nIndex))
            return false;
    }
    // Editability switches: a welded leaf sits on its parent, so the
    // distances give way to the surface adhesion.
    const bool bWeld = BoolAt(properties, CLeafNode::kWeld);
    if (pProperty == At(properties, CLeafNode::kMinDistance) || pProperty == At(properties, CLeafNode::kMaxDistance) ||
        pProperty == At(properties, CLeafNode::kExponent))
        pProperty->SetEnabled(!bWeld);
    // The size is locked in one case of four: actual size on and the size scalar not ignored. The
    // property stays listed either way, since this sets only its enabled state.
    if (pProperty == At(properties, CLeafNode::kLeavesSize))
        pProperty->SetEnabled(!BoolAt(properties, CLeafNode::kUseActualSize) ||
                              BoolAt(properties, CLeafNode::kIgnoreSizeScalar));
    if (pProperty == At(properties, CLeafNode::kSurfaceAdhesion))
        pProperty->SetEnabled(bWeld);

    // These tests answer at once for the properties they match. An orientation that is neither the
    // default nor the sky-sensitive one hides both the mesh pair and the four sensitivities.
    const int nOrientation = IntAt(properties, CLeafNode::kOrientation);
    if (pProperty == At(properties, CLeafNode::kMeshesHang) || pProperty == At(properties, CLeafNode::kMeshesAlignment))
        return nOrientation == CLeafNode::kOrientationDefault;
    for (int nIndex : {CLeafNode::kSensitivityParent, CLeafNode::kSensitivityParentAmount, CLeafNode::kSensitivityAngle,
                       CLeafNode::kSensitivitySky})
    {
        if (pProperty == At(properties, nIndex))
            return nOrientation == CLeafNode::kOrientationSkySensitive;
    }
    // Style 0 lists the reference, style 1 the anchor, and any other value neither of them.
    const int nStyle = IntAt(properties, CLeafNode::kGlobalStyle);
    if (pProperty == At(properties, CLeafNode::kGlobalReference))
        return nStyle == 0;
    if (pProperty == At(properties, CLeafNode::kGlobalAnchor))
        return nStyle == 1;
    return !IsGrowthOrSeason(*pProperty);
}

// The null test is needed because At can give null, and null compared with null would count as a
// button.
bool LeafGeneratorRules::IsGeneratorActionProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const
{
    return pProperty != nullptr && (pProperty == At(properties, CLeafNode::kEditLeafCollision) ||
                                    pProperty == At(properties, CLeafNode::kEditGlobalWind));
}

void LeafGeneratorRules::ResetGeneratorCurves(const GeneratorProperties& properties) const
{
    CSplineProperty* pScalar = CurveAt(properties, CLeafNode::kWindScalar);
    if (pScalar == nullptr)
        return;
    SetValue(*pScalar, 1.0f);
    SetVariance(*pScalar, 0.0f);
    pScalar->EnableParentSpline()->SetPreset(1);
    ZelBezierSpline* pProfile = pScalar->EnableProfileSpline();
    // Emptied first, so that the profile holds just the two points added below and nothing of an
    // earlier edit.
    pProfile->Clear();
    pProfile->AddPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
    pProfile->AddPoint(1.0f, 1.0f, 0.25f, 1.0f, 0.75f);
    // Comes after the last edit, so whatever it triggers meets the finished curve and not a
    // cleared profile.
    pScalar->Changed();
}

void LeafGeneratorRules::ResetGeneratorCurve(const GeneratorProperties& properties) const
{
    CSplineProperty* pScale = CurveAt(properties, CLeafNode::kLightmapScale);
    if (pScale == nullptr)
        return;
    // Only the value and the parent curve are set here; a profile curve is not touched, unlike in
    // ResetGeneratorCurves.
    SetValue(*pScale, 0.0f);
    pScale->EnableParentSpline()->SetPreset(1);
}

bool LeafGeneratorRules::HasWindShape(const GeneratorProperties&) const
{
    return true;
}

// Group 3 and above zeroes the scalar and leaves the stored group as it was. Group 2 without
// bIndividual stores 2 and nothing more, while group 1, or any lower group with bIndividual, also
// gives the profile curve its preset 1.
void LeafGeneratorRules::NotifyGeneratorUpdate(int nGroup, bool bIndividual,
                                               const GeneratorProperties& properties) const
{
    CSplineProperty* pScalar = CurveAt(properties, CLeafNode::kWindScalar);
    if (nGroup >= 3)
    {
        if (pScalar != nullptr)
            SetValue(*pScalar, 0.0f);
        return;
    }
    if (ZelProperty* pGroup = At(properties, CLeafNode::kWindGroup))
        pGroup->SetInt(nGroup);
    if ((nGroup == 1 || bIndividual) && pScalar != nullptr)
        pScalar->EnableProfileSpline()->SetPreset(1);
}

// The maximum is raised to the minimum first, so the result never falls below 1: distances 2 to 5
// give 4, and a maximum of 1 with a minimum of 2 gives 1.
float LeafGeneratorRules::GetPlacementScale(const GeneratorProperties& properties) const
{
    const float fMax = ScalarAt(properties, CLeafNode::kMaxDistance);
    const float fMin = ScalarAt(properties, CLeafNode::kMinDistance);
    return std::fabs(std::max(fMax, fMin) - fMin) + 1.0f;
}

const NodeGeneratorRules& CLeafNode::GetGeneratorRules() const
{
    // One instance serves all leaves and lives until the program ends. Sharing works because the
    // rules read their input from the properties passed in, so a member holding the state of one
    // generator must not be added.
    static const LeafGeneratorRules kRules;
    return kRules;
}
