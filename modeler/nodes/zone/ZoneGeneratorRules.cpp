// What a zone template answers its generator: the enable rules of its
// properties, dropped assets, the lightmap reset and the placement factor
// of the distance range.

#include "nodes/zone/ZoneGeneratorRules.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "node/GeneratorPropertyReads.h"
#include "nodes/zone/ZoneNode.h"
#include "nodes/zone/ZonePropertyGroups.h"

#include <algorithm>

using GeneratorPropertyReads::At;
using GeneratorPropertyReads::BoolAt;
using GeneratorPropertyReads::CurveAt;
using GeneratorPropertyReads::ScalarAt;
using ZonePropertyGroups::IsAmong;
using ZonePropertyGroups::NameContains;

// Works on the generator's property list passed to each call, looked up by CZoneNode's indices, so
// the class keeps no state of its own. IsPropertyShown has two results: it writes the enabled flag
// of the asked property, then returns whether to show it, so a property can be updated and still
// hidden. The drop handlers turn on switches that IsPropertyShown reads, which changes its next
// answers.
bool ZoneGeneratorRules::IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool) const
{
    // Lookups may give null for an absent entry, so a null property could match one in the
    // comparisons below and then be dereferenced.
    if (pProperty == nullptr)
        return false;
    const bool bMeshes = BoolAt(properties, CZoneNode::kMeshesEnable);
    // Needs both switches: with the meshes off and the include switch on this is false, and the
    // occlusion values stay hidden.
    const bool bInclude = bMeshes && BoolAt(properties, CZoneNode::kIncludeInModel);

    // Editability switches of the asked property.
    if (pProperty == At(properties, CZoneNode::kMeshesSize))
        pProperty->SetEnabled(!BoolAt(properties, CZoneNode::kUseActualSize));
    else if (pProperty == At(properties, CZoneNode::kIterationScale))
        pProperty->SetEnabled(BoolAt(properties, CZoneNode::kAdaptToMasks));
    else if (pProperty == At(properties, CZoneNode::kApplyWind) || NameContains(pProperty, "Material"))
        pProperty->SetEnabled(BoolAt(properties, CZoneNode::kIncludeInModel));

    // Each node draws its own distance; the generator sets the range.
    if (pProperty == At(properties, CZoneNode::kDistance))
        return false;
    const auto property = [&properties](int nIndex) { return At(properties, nIndex); };
    if (!bMeshes &&
        (IsAmong(pProperty, ZonePropertyGroups::kMeshOnly, property) || NameContains(pProperty, "Meshes:Meshes")))
        return false;
    if (!bInclude && IsAmong(pProperty, ZonePropertyGroups::kOcclusion, property))
        return false;
    return true;
}

void ZoneGeneratorRules::ApplyDroppedMesh(const GeneratorProperties& properties) const
{
    if (ZelProperty* pEnable = At(properties, CZoneNode::kMeshesEnable))
        pEnable->SetBool(true);
}

void ZoneGeneratorRules::ApplyDroppedMaterial(const GeneratorProperties& properties) const
{
    // Leaves "Meshes:Enable" as it is; the occlusion values appear only once that is on too.
    if (ZelProperty* pInclude = At(properties, CZoneNode::kIncludeInModel))
        pInclude->SetBool(true);
}

void ZoneGeneratorRules::ResetGeneratorCurve(const GeneratorProperties& properties) const
{
    CSplineProperty* pScale = CurveAt(properties, CZoneNode::kLightmapScale);
    if (pScale == nullptr)
        return;
    // Changed() is raised only for a real change; a scale already at 1 stays quiet, while the
    // parent curve below is reset either way.
    if (pScale->GetCurveValue() != 1.0f)
    {
        pScale->SetCurveValue(1.0f);
        pScale->Changed();
    }
    if (ZelBezierSpline* pParent = pScale->EnableParentSpline())
        pParent->SetPreset(1);
}

float ZoneGeneratorRules::GetPlacementScale(const GeneratorProperties& properties) const
{
    const float a = ScalarAt(properties, CZoneNode::kMaxDistance);
    const float b = ScalarAt(properties, CZoneNode::kMinDistance);
    // Never below 1: a maximum of 30 and a minimum of 10 give 21, and a maximum of 5 under a
    // minimum of 10 gives 10 - 10 + 1 = 1.
    return (std::max(a, b) - b) + 1.0f;
}

const NodeGeneratorRules& CZoneNode::GetGeneratorRules() const
{
    // One instance, built on the first call, can be shared because the rules hold no node.
    static const ZoneGeneratorRules kRules;
    return kRules;
}
