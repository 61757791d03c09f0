#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A LOD geometry file opened for reading. Every read checks what remains of
// the file first, so a damaged file can neither make the reader size a list
// beyond the file nor read past its end. Plain C streams, no Qt objects:
// the export run's worker threads read these files.
class CRawLodFile
{
public:
    CRawLodFile() = default;
    ~CRawLodFile();
    CRawLodFile(const CRawLodFile&) = delete;
    CRawLodFile& operator=(const CRawLodFile&) = delete;

    // False when the file cannot be opened.
    bool Open(const std::string& strPath);

    bool    AtEnd() const { return m_nOffset >= m_nSize; }
    int64_t Offset() const { return m_nOffset; }
    int64_t Remaining() const { return m_nSize - m_nOffset; }
    // Where the last read that failed began.
    int64_t FailedAt() const { return m_nFailedAt; }

    // Exactly nBytes into pTarget; false, nothing consumed, when fewer remain
    // or the read fails.
    bool ReadBytes(void* pTarget, int64_t nBytes);
    // A 32-bit little-endian number.
    bool ReadUInt32(uint32_t& uiValue);
    bool ReadInt32(int32_t& nValue);
    // A count of entries of nEntryBytes each that the rest of the file
    // holds; false when it holds fewer.
    bool ReadCount(int64_t nEntryBytes, uint32_t& uiCount);

private:
    std::FILE* m_pFile = nullptr;
    int64_t m_nSize = 0;
    int64_t m_nOffset = 0;
    int64_t m_nFailedAt = 0;
};

// A string: a 32-bit length, then that many bytes (no terminator), read in
// chunks of at most 1023 bytes; a zero byte ends its chunk's text. At the
// very end of the file it gives the empty string. False when the length or
// the text does not fit in the rest of the file.
bool ReadRawString(CRawLodFile& file, std::string& strText);
