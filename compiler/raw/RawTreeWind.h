#pragma once

#include "tree/SCompilerWind.h"

class ZelMasterXMLInterface;

// The "Wind" element of a raw tree file, appended below the cursor through
// the wind block's field table; the cursor stays where it was. fSizeScale is
// the tree's size scale S: lengths are multiplied by it; the few values that
// are per length are divided by it (unchanged when S is 0).
void WriteRawWind(ZelMasterXMLInterface& xml, const SCompilerWind& wind, float fSizeScale);
