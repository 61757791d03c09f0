#pragma once

#include <cstdint>
#include <vector>

class ZelMasterXMLInterface;

// Appends an index list element below the cursor: its text the indices, each
// followed by a blank, and the attributes "Count" and "Max" (the largest
// index, 0 when there is none). The name must be unique among the cursor's
// children; the cursor stays.
void WriteRawIndexList(ZelMasterXMLInterface& xml, const char* pName, const std::vector<uint32_t>& vIndices);
