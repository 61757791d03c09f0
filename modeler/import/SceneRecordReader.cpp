/*
 * Takes values off the front of a byte view and checks each one against the bytes left; a failure
 * sticks, so callers may run through a whole record and ask Ok once.
 */
#include "import/SceneRecordReader.h"

#include <cstring>

void SceneRecordReader::Bytes(void* pData, size_t nSize)
{
    // An empty list's data may be null.
    if (nSize == 0)
        return;
    // m_nAt never passes the end, so the subtraction cannot wrap, while m_nAt + nSize could.
    if (m_bFailed || nSize > m_bytes.size() - m_nAt)
    {
        m_bFailed = true;
        std::memset(pData, 0, nSize);
        return;
    }
    std::memcpy(pData, m_bytes.data() + m_nAt, nSize);
    m_nAt += nSize;
}

bool SceneRecordReader::Count(uint64_t& nCount, size_t nMinElementBytes)
{
    Bytes(&nCount, sizeof(nCount));
    const uint64_t nLeft = m_bytes.size() - m_nAt;
    // Dividing the bytes left avoids a product of count and size that could overflow and pass as
    // small.
    if (!m_bFailed && nCount <= nLeft / (nMinElementBytes == 0 ? 1 : nMinElementBytes))
        return true;
    m_bFailed = true;
    nCount = 0;
    return false;
}
