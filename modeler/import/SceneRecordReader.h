#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads what SceneRecordWriter wrote. Every read is checked against the
// bytes left: past the end, or a count more elements than the bytes left
// could hold, the reader fails, and from then on reads give zeros and counts
// give 0, so nothing is allocated on a damaged count.
class SceneRecordReader
{
public:
    static constexpr bool kReading = true;

    explicit SceneRecordReader(std::string_view bytes) : m_bytes(bytes) {}

    bool Ok() const { return !m_bFailed; }
    bool AtEnd() const { return m_nAt == m_bytes.size(); }
    void Bytes(void* pData, size_t nSize);
    // False, and the reader failed, when nCount elements of at least
    // nMinElementBytes each cannot fit in the bytes left.
    bool Count(uint64_t& nCount, size_t nMinElementBytes);

private:
    std::string_view m_bytes;
    size_t m_nAt = 0;
    bool m_bFailed = false;
};
