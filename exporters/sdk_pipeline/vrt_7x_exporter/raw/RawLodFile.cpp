/*
 * Reads a LOD geometry file from front to back, with the size taken at Open as the limit and
 * m_nOffset counting the bytes consumed. The number, count and string readers all go through
 * ReadBytes, which advances the offset only on success and otherwise records it for FailedAt.
 * Before a successful Open the size is zero, so a read of one byte or more fails without touching
 * the stream.
 */
#include "raw/RawLodFile.h"

#include "Formats/RawTreeSchema.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace
{
// Longest piece of a string read at once.
const int64_t STRING_CHUNK = static_cast<int64_t>(kRawLodStringChunk);
} // namespace

CRawLodFile::~CRawLodFile()
{
    if (m_pFile != nullptr)
        std::fclose(m_pFile);
}

bool CRawLodFile::Open(const std::string& strPath)
{
    if (m_pFile != nullptr)
        std::fclose(m_pFile);
    m_nSize = 0;
    m_nOffset = 0;
    m_pFile = std::fopen(strPath.c_str(), "rb");
    if (m_pFile == nullptr)
        return false;
    // A folder opens but has no size; it is not a file to read.
    struct stat status;
    if (fstat(fileno(m_pFile), &status) != 0 || !S_ISREG(status.st_mode))
    {
        std::fclose(m_pFile);
        m_pFile = nullptr;
        return false;
    }
    m_nSize = static_cast<int64_t>(status.st_size);
    return true;
}

bool CRawLodFile::ReadBytes(void* pTarget, int64_t nBytes)
{
    // An empty read succeeds without using the target or the stream.
    if (nBytes == 0)
        return true;
    if (nBytes < 0 || nBytes > Remaining() || std::fread(pTarget, 1, static_cast<size_t>(nBytes), m_pFile) != static_cast<size_t>(nBytes))
    {
        m_nFailedAt = m_nOffset;
        return false;
    }
    m_nOffset += nBytes;
    return true;
}

bool CRawLodFile::ReadUInt32(uint32_t& uiValue)
{
    return ReadBytes(&uiValue, sizeof(uiValue));
}

bool CRawLodFile::ReadInt32(int32_t& nValue)
{
    return ReadBytes(&nValue, sizeof(nValue));
}

bool CRawLodFile::ReadCount(int64_t nEntryBytes, uint32_t& uiCount)
{
    // Kept because reading the number moves the offset: a count at byte 100 that is too large is
    // reported at 100, not 104.
    const int64_t nCountAt = m_nOffset;
    uint32_t uiValue = 0;
    if (!ReadUInt32(uiValue))
        return false;
    // Multiplied in 64 bits, since 30,000,000 entries of 172 bytes make 5,160,000,000, which would
    // wrap in 32 bits.
    if (static_cast<int64_t>(uiValue) * nEntryBytes > Remaining())
    {
        m_nFailedAt = nCountAt;
        return false;
    }
    uiCount = uiValue;
    return true;
}

bool ReadRawString(CRawLodFile& file, std::string& strText)
{
    strText.clear();
    if (file.AtEnd())
        return true;
    uint32_t uiLength = 0;
    if (!file.ReadCount(1, uiLength))
        return false;
    char acChunk[STRING_CHUNK + 1];
    for (int64_t nRemaining = uiLength; nRemaining > 0;)
    {
        const int64_t nChunk = std::min(nRemaining, STRING_CHUNK);
        if (!file.ReadBytes(acChunk, nChunk))
            return false;
        // The added terminator bounds strlen when the chunk has no zero byte. A length of 1500 is
        // read as 1023 and 477 bytes; a zero in the first chunk drops the rest of that chunk, but
        // the second is still appended.
        acChunk[nChunk] = '\0';
        strText.append(acChunk, std::strlen(acChunk));
        nRemaining -= nChunk;
    }
    return true;
}
