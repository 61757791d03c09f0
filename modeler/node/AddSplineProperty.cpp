/*
 * Creates curve properties inside a container and can turn one into an offset of zero. Both
 * functions accept null, so the result of the first can go straight into the second unchecked.
 */
#include "node/AddSplineProperty.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelPropertyContainer.h"

namespace
{
// Preset of the flat curve at 0.
const int kZeroPreset = 2;
}

CSplineProperty* AddSplineProperty(ZelPropertyContainer* pContainer, const char* pName)
{
    if (pContainer == nullptr)
        return nullptr;
    CSplineProperty* pProperty = new CSplineProperty(pName, pContainer);
    if (!pContainer->AddProperty(pProperty))
    {
        // The property was built with this container as its owner, so it is disposed of through
        // the container.
        pContainer->DeleteProperty(pProperty);
        return nullptr;
    }
    return pProperty;
}

void MakeZeroOffsetCurve(CSplineProperty* pProperty)
{
    if (pProperty == nullptr)
        return;
    // Only the named flags change; others keep the values they had.
    pProperty->SetFlagsA(CSplineProperty::kHasVariance | CSplineProperty::kHasParentCurve |
                             CSplineProperty::kProfileIsDistribution,
                         false);
    pProperty->SetFlagsA(CSplineProperty::kHasProfileCurve | CSplineProperty::kHasEnable, true);
    pProperty->SetFlagsB(CSplineProperty::kLabelIsLink | CSplineProperty::kHasEnabledCombo, true);
    pProperty->SetCurveValue(0.0f);
    pProperty->EnableProfileSpline()->SetPreset(kZeroPreset);
}
