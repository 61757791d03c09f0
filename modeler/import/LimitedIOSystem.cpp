#include "import/LimitedIOSystem.h"

#include <assimp/IOStream.hpp>

Assimp::IOStream* LimitedIOSystem::Open(const char* pFile, const char* pMode)
{
    Assimp::IOStream* pStream = DefaultIOSystem::Open(pFile, pMode);
    if (pStream == nullptr || static_cast<uint64_t>(pStream->FileSize()) <= m_nMaxFileBytes)
        return pStream;
    m_strRefusal = std::string("the file \"") + (pFile != nullptr ? pFile : "") + "\" has " +
                   std::to_string(pStream->FileSize()) + " bytes, beyond the import limit of " +
                   std::to_string(m_nMaxFileBytes) + " bytes";
    Close(pStream);
    return nullptr;
}
