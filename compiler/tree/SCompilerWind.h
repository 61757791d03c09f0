#pragma once

#include "Formats/WindRecord.h"
#include "tree/CompilerWindCurve.h"
#include "tree/SCompilerWindBranchLevel.h"
#include "tree/SCompilerWindLeafGroup.h"

// The wind parameters of a loaded tree: the wind block's one record, as the
// model file's "Wind" element holds them and the raw tree file carries them
// on (scaled by the tree's size).
using SCompilerWind = WindBlock::SRecord;
