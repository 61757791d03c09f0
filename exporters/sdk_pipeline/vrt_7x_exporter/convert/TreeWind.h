#pragma once

#include "raw/RawTree.h"
#include "convert/TreeData70.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// The tree's wind from the raw wind: every run-time parameter from the raw
// value of its name (the rolling branch ripple and field minimum as half
// floats), the wind anchor and the longest level-1 branch, and, with -wind
// only, the 28 wind options. Raw values without a run-time field are left
// behind. Always true.
bool    BuildWind(STreeData70& sTree, const SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig);

} // namespace Verdaxion
