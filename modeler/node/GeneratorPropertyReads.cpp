/*
 * Looks up generator properties by index and converts them to plain values. The typed reads go
 * through At, which turns a bad index into null, so callers need no range check; IndexOf goes the
 * other way, from property to index.
 */
#include "node/GeneratorPropertyReads.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"

namespace GeneratorPropertyReads
{
ZelProperty* At(const CNode::GeneratorProperties& properties, int nIndex)
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < properties.size() ? properties[static_cast<size_t>(nIndex)]
                                                                          : nullptr;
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

CSplineProperty* CurveAt(const CNode::GeneratorProperties& properties, int nIndex)
{
    // The cast gives null both for a missing entry and for a property of another type.
    return dynamic_cast<CSplineProperty*>(At(properties, nIndex));
}

float ScalarAt(const CNode::GeneratorProperties& properties, int nIndex)
{
    const ZelProperty* pProperty = At(properties, nIndex);
    if (pProperty == nullptr)
        return 0.0f;
    // Curves are tested first because their scalar comes from GetCurveValue, not from GetFloat.
    if (const auto* pCurve = dynamic_cast<const CSplineProperty*>(pProperty))
        return pCurve->GetCurveValue();
    return static_cast<float>(pProperty->GetFloat());
}

int IndexOf(const CNode::GeneratorProperties& properties, const ZelProperty* pProperty)
{
    if (pProperty == nullptr)
        return -1;
    for (size_t i = 0; i < properties.size(); ++i)
    {
        // Compares pointers, not contents: an equal but separate property is not found.
        if (properties[i] == pProperty)
            return static_cast<int>(i);
    }
    return -1;
}
} // namespace GeneratorPropertyReads
