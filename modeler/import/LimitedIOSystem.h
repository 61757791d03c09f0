#pragma once

#include <assimp/DefaultIOSystem.h>

#include <cstdint>
#include <string>

// The scene library's file access with a size limit on every file it opens
// (the scene file and the buffers or material files it names): a larger one
// is not opened, and the refusal is kept for the reader's message.
class LimitedIOSystem : public Assimp::DefaultIOSystem
{
public:
    explicit LimitedIOSystem(uint64_t nMaxFileBytes) : m_nMaxFileBytes(nMaxFileBytes) {}

    Assimp::IOStream* Open(const char* pFile, const char* pMode = "rb") override;

    // Empty unless a file was refused.
    const std::string& GetRefusal() const { return m_strRefusal; }

private:
    uint64_t m_nMaxFileBytes;
    std::string m_strRefusal;
};
