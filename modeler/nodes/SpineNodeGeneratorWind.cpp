// The spine generator's answers to the wind wizard: fronds drawn leaf style
// take part in leaf wind like leaves do, and "Wind:Apply" is the generator's
// branch-wind switch.

#include "nodes/SpineNode.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"

namespace
{
// "Wind:Group" (template order).
const int kWindGroupIndex = 177;

ZelProperty* At(const CNode::GeneratorProperties& properties, int nIndex)
{
    return static_cast<size_t>(nIndex) < properties.size() ? properties[static_cast<size_t>(nIndex)] : nullptr;
}

bool IsOn(const CNode::GeneratorProperties& properties, int nIndex)
{
    const ZelProperty* pProperty = At(properties, nIndex);
    return pProperty != nullptr && pProperty->GetBool();
}
} // namespace

bool CSpineNode::HasWindShape(const GeneratorProperties& properties) const
{
    return IsOn(properties, kGeometryTypesFrond) && IsOn(properties, kLeafStyleFronds);
}

void CSpineNode::NotifyGeneratorUpdate(int nGroup, bool bIndividual, const GeneratorProperties& properties)
{
    auto* pWeight = dynamic_cast<CSplineProperty*>(At(properties, kWindWeight));
    if (nGroup > 2)
    {
        if (pWeight != nullptr && pWeight->GetCurveValue() != 0.0f)
        {
            pWeight->SetCurveValue(0.0f);
            pWeight->Changed();
        }
        return;
    }
    if (ZelProperty* pGroup = At(properties, kWindGroupIndex))
        pGroup->SetInt(nGroup);
    if ((nGroup == 1 || bIndividual) && pWeight != nullptr)
        pWeight->EnableProfileSpline()->SetPreset(1);
}

void CSpineNode::SetGeneratorToggle(bool bValue, const GeneratorProperties& properties)
{
    if (ZelProperty* pApply = At(properties, kWindApply))
        pApply->SetBool(bValue);
}
