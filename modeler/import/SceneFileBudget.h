#pragma once

#include "import/SImportLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A file of nSize bytes against the limit on file size; false with a message
// naming both sizes. Every mesh reader refuses an oversized file with it.
bool CheckFileSizeLimit(uint64_t nSize, const SImportLimits& limits, std::string& strError);

// Checks a scene file against the import limits before the scene library
// reads it: its size, and the counts its header claims where they are cheap
// to read (PLY element counts, the triangle count of a binary STL, glTF and
// GLB accessor counts). False with a message that names the limit.
bool CheckSceneFileBudget(const std::string& strPath, const SImportLimits& limits, std::string& strError);

// The same for a file held in memory; strHint is its extension, or empty.
bool CheckSceneDataBudget(const void* pData, size_t nSize, const std::string& strHint, const SImportLimits& limits,
                          std::string& strError);
