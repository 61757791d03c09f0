#pragma once

#include "import/SImportLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A file of nSize bytes against the limit on file size; false with a message
// naming both sizes. Every mesh reader refuses an oversized file with it.
bool CheckFileSizeLimit(uint64_t nSize, const SImportLimits& limits, std::string& strError);

// Checks a scene file against the import limits before the scene library
// reads it: its size, and the counts it claims before the values they count
// (PLY element counts, the OFF header, the triangle count of a binary STL,
// glTF and GLB accessor counts, Collada counts (an array without a usable
// count is refused: the library cannot read one), AC3D and ASE vertex and face
// counts, the vertex counts of a DirectX text file). False with a message that names the limit. What a format claims
// elsewhere is held by the memory limit of the reading process.
bool CheckSceneFileBudget(const std::string& strPath, const SImportLimits& limits, std::string& strError);
