#pragma once

// Run-time tree records built by hand for the .vrt writer tests, and the
// reader-side helpers that check what comes back.

#include <cstdint>
#include <string>
#include <vector>

#include "convert/TreeData70.h"

namespace ExporterTest
{

// The records of the core reader tests' smallest tree (one render state with
// float positions, one LOD with one draw call of three vertices); written
// little-endian they give the committed golden bytes.
void SmallTree(Verdaxion::STreeData70& sTree);

// A tree that fills every section: two LODs; float, half and byte
// declarations (with padding components); depth and shadow sets; bones;
// collision objects; billboards with a cutout and a horizontal billboard;
// every wind value distinct. The last draw call has nBigVertices vertices and
// 32-bit indices, so the file ends without padding.
void FullTree(Verdaxion::STreeData70& sTree, int nBigVertices);

// The value a vertex component reads back as after being stored in a format.
float StoredValue(float fValue, int nFormat);

// The file's bytes; empty when it cannot be read.
std::vector<uint8_t> ReadFile(const std::string& strPath);

} // namespace ExporterTest
