#pragma once

#include "node/CNode.h"

class CSplineProperty;

// Reads of a generator's property vector (template order) by template index.
// Missing entries (an index beyond the vector, or no property there) read as
// null, false, 0.
namespace GeneratorPropertyReads
{
ZelProperty* At(const CNode::GeneratorProperties& properties, int nIndex);
bool BoolAt(const CNode::GeneratorProperties& properties, int nIndex);
int IntAt(const CNode::GeneratorProperties& properties, int nIndex);
// The curve property at the index, or null when it is none.
CSplineProperty* CurveAt(const CNode::GeneratorProperties& properties, int nIndex);
// A curve property's scalar value, else the plain value.
float ScalarAt(const CNode::GeneratorProperties& properties, int nIndex);
// The template index of the first entry that is the property; -1 for none
// (and for null).
int IndexOf(const CNode::GeneratorProperties& properties, const ZelProperty* pProperty);
} // namespace GeneratorPropertyReads
