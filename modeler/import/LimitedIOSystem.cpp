/*
 * Opens each file through the library's default access and compares the opened stream's size with
 * the limit before handing it on.
 */
#include "import/LimitedIOSystem.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/IOStream.hpp>

namespace
{
class LimitedIOSystem : public Assimp::DefaultIOSystem
{
public:
    LimitedIOSystem(uint64_t nMaxFileBytes, std::string& strRefusal)
        : m_nMaxFileBytes(nMaxFileBytes), m_strRefusal(strRefusal)
    {
    }

    Assimp::IOStream* Open(const char* pFile, const char* pMode) override
    {
        Assimp::IOStream* pStream = DefaultIOSystem::Open(pFile, pMode);
        // A size equal to the limit passes. A failed open also leaves here, with the refusal text
        // unchanged.
        if (pStream == nullptr || static_cast<uint64_t>(pStream->FileSize()) <= m_nMaxFileBytes)
            return pStream;
        m_strRefusal = std::string("the file \"") + (pFile != nullptr ? pFile : "") + "\" has " +
                       std::to_string(pStream->FileSize()) + " bytes, beyond the import limit of " +
                       std::to_string(m_nMaxFileBytes) + " bytes";
        // The message above still asks the stream for its size, so the close has to come after it.
        Close(pStream);
        return nullptr;
    }

private:
    uint64_t m_nMaxFileBytes;
    std::string& m_strRefusal;
};
} // namespace

Assimp::IOSystem* CreateLimitedIOSystem(uint64_t nMaxFileBytes, std::string& strRefusal)
{
    return new LimitedIOSystem(nMaxFileBytes, strRefusal);
}
