#pragma once

#include <cstdint>
#include <string>

namespace Assimp
{
class IOSystem;
}

// The scene library's file access with a size limit on every file it opens
// (the scene file and the buffers or material files it names): a larger one
// is not opened, and the refusal is written to strRefusal, which must outlive
// the importer. The importer that is given it takes ownership.
Assimp::IOSystem* CreateLimitedIOSystem(uint64_t nMaxFileBytes, std::string& strRefusal);
