#pragma once

#include "CSplineProperty.h"
#include "node/CNode.h"

#include <cstddef>

// A generator's property of template index i (null when the list is shorter
// or the slot is empty), and the same as a curve property (null when it is
// not one). Node kinds read their generator's properties through these.
inline ZelProperty* GeneratorPropertyAt(const CNode::GeneratorProperties& properties, int nIndex)
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < properties.size() ? properties[static_cast<size_t>(nIndex)]
                                                                           : nullptr;
}

inline CSplineProperty* GeneratorCurveAt(const CNode::GeneratorProperties& properties, int nIndex)
{
    return dynamic_cast<CSplineProperty*>(GeneratorPropertyAt(properties, nIndex));
}
