#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Appends records to a byte string for SceneRecordReader on the other end of
// a pipe: counts as 64-bit numbers, values in this machine's byte order (both
// ends are the same program).
class SceneRecordWriter
{
public:
    static constexpr bool kReading = false;

    bool Ok() const { return true; }
    void Bytes(void* pData, size_t nSize)
    {
        // An empty list's data may be null.
        if (nSize > 0)
            m_strBytes.append(static_cast<const char*>(pData), nSize);
    }
    // Writes the count; the element size matters to the reader only.
    bool Count(uint64_t& nCount, size_t /*nMinElementBytes*/)
    {
        Bytes(&nCount, sizeof(nCount));
        return true;
    }
    std::string Take() { return std::move(m_strBytes); }

private:
    std::string m_strBytes;
};
