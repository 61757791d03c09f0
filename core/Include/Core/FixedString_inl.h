/*
 * Implements a string that lives inside its own object, with a stored length beside the characters
 * and no heap use. Each operation that changes the text leaves the length at most N - 2 and a zero
 * at that index, and the copies, appends and comparisons rely on this. Plain text enters through
 * Assign, which checks and cuts the length itself, while appending measures and cuts first and
 * then calls Append, which checks nothing. The search methods work on a copy and leave their
 * source unchanged.
 */
#pragma once

// Definitions of CBasicFixedString; included by FixedString.h only.

#include <cstdio>
#include <cstring>

namespace Verdaxion
{

template <size_t N>
inline CBasicFixedString<N>::CBasicFixedString()
    : m_uiSize(0)
{
    m_szData[0] = '\0';
}

// Delegates first so the object is already a valid empty string when the assignment runs; null
// text leaves it empty.
template <size_t N>
inline CBasicFixedString<N>::CBasicFixedString(const char* pText)
    : CBasicFixedString()
{
    *this = pText;
}

template <size_t N>
inline CBasicFixedString<N>::CBasicFixedString(const CBasicFixedString& strRight)
    : m_uiSize(strRight.m_uiSize)
{
    // Copies only the used characters and the terminator; bytes behind them stay uninitialised.
    std::memcpy(m_szData, strRight.m_szData, m_uiSize + 1);
}

template <size_t N>
inline CBasicFixedString<N>& CBasicFixedString<N>::operator=(const CBasicFixedString& strRight)
{
    // Self-assignment is skipped because memcpy must not be given overlapping ranges.
    if (this != &strRight)
    {
        m_uiSize = strRight.m_uiSize;
        std::memcpy(m_szData, strRight.m_szData, m_uiSize + 1);
    }
    return *this;
}

template <size_t N>
inline void CBasicFixedString<N>::Assign(const char* pText, size_t uiSize)
{
    const size_t uiDataSize = N;
    // With N = 256, 254 characters pass and 255 fail the check; if the handler returns, 254 are
    // kept.
    if (!CORE_ASSERT(uiSize < uiDataSize - 1, "uiSize < uiDataSize - 1"))
        uiSize = uiDataSize - 2;

    // memmove: the text may be a part of this string.
    std::memmove(m_szData, pText, uiSize);
    m_szData[uiSize] = '\0';
    m_uiSize = uiSize;
}

template <size_t N>
inline CBasicFixedString<N>& CBasicFixedString<N>::operator=(const char* pText)
{
    if (!pText)
        pText = "";
    Assign(pText, std::strlen(pText));
    return *this;
}

// The caller must have made sure that m_uiSize + uiSize is at most N - 2. The length is passed in
// because the first byte written replaces the old terminator, which matters when a string is
// appended to itself.
template <size_t N>
inline void CBasicFixedString<N>::Append(const char* pText, size_t uiSize)
{
    std::memmove(m_szData + m_uiSize, pText, uiSize);
    m_uiSize += uiSize;
    m_szData[m_uiSize] = '\0';
}

template <size_t N>
inline CBasicFixedString<N>& CBasicFixedString<N>::operator+=(const char* pText)
{
    if (!pText || !*pText)
        return *this;

    const size_t uiDataSize = N;
    size_t uiSize = std::strlen(pText);
    // The subtraction cannot wrap, as m_uiSize never exceeds N - 2. With N = 256, adding 10
    // characters to 250 keeps 4.
    if (!CORE_ASSERT(m_uiSize + uiSize < uiDataSize - 1, "m_uiSize + uiSize < uiDataSize - 1"))
        uiSize = uiDataSize - 2 - m_uiSize;
    Append(pText, uiSize);
    return *this;
}

template <size_t N>
inline CBasicFixedString<N>& CBasicFixedString<N>::operator+=(const CBasicFixedString& strRight)
{
    const size_t uiDataSize = N;
    size_t uiSize = strRight.m_uiSize;
    if (uiSize == 0)
        return *this;
    if (!CORE_ASSERT(m_uiSize + strRight.m_uiSize < uiDataSize - 1, "m_uiSize + strRight.m_uiSize < uiDataSize - 1"))
        uiSize = uiDataSize - 2 - m_uiSize;
    Append(strRight.m_szData, uiSize);
    return *this;
}

template <size_t N>
inline void CBasicFixedString<N>::FormatV(const char* pFormat, va_list vlArgs)
{
    if (!pFormat)
        pFormat = "";

    // One byte of the buffer stays unused so that at most N - 2 characters are kept.
    const int nWritten = std::vsnprintf(m_szData, N - 1, pFormat, vlArgs);
    if (nWritten < 0)
    {
        m_uiSize = 0;
        m_szData[0] = '\0';
        return;
    }
    // vsnprintf returns the length the full text would have had, so a 300-character result in a
    // 256-byte string is stored as 254.
    m_uiSize = static_cast<size_t>(nWritten) < N - 2 ? static_cast<size_t>(nWritten) : N - 2;
    m_szData[m_uiSize] = '\0';
}

template <size_t N>
inline void CBasicFixedString<N>::Format(const char* pFormat, ...)
{
    va_list vlArgs;
    va_start(vlArgs, pFormat);
    FormatV(pFormat, vlArgs);
    va_end(vlArgs);
}

template <size_t N>
inline bool CBasicFixedString<N>::operator<(const CBasicFixedString& strRight) const
{
    const size_t uiCommon = m_uiSize < strRight.m_uiSize ? m_uiSize : strRight.m_uiSize;
    for (size_t i = 0; i < uiCommon; ++i)
    {
        // The casts fix the order whether or not plain char is signed: byte 0xE9 counts as -23 and
        // sorts before 'A' (65).
        const signed char chLeft = static_cast<signed char>(m_szData[i]);
        const signed char chRight = static_cast<signed char>(strRight.m_szData[i]);
        if (chLeft != chRight)
            return chLeft < chRight;
    }
    return m_uiSize < strRight.m_uiSize;
}

template <size_t N>
inline bool CBasicFixedString<N>::operator==(const CBasicFixedString& strRight) const
{
    return m_uiSize == strRight.m_uiSize && std::memcmp(m_szData, strRight.m_szData, m_uiSize) == 0;
}

template <size_t N>
inline CBasicFixedString<N> CBasicFixedString<N>::AfterLastOf(const char* pSet) const
{
    CBasicFixedString strResult(*this);
    if (!pSet)
        return strResult;
    // i stays one above the index tested, so the unsigned counter can stop at 0. For "a/b.txt" and
    // "/" the match is at i = 2, and the 5 characters from there give "b.txt"; a match on the last
    // character gives an empty text.
    for (size_t i = m_uiSize; i > 0; --i)
    {
        if (std::strchr(pSet, m_szData[i - 1]))
        {
            strResult.Assign(m_szData + i, m_uiSize - i);
            break;
        }
    }
    return strResult;
}

template <size_t N>
inline CBasicFixedString<N> CBasicFixedString<N>::BeforeLast(char chCharacter) const
{
    CBasicFixedString strResult(*this);
    for (size_t i = m_uiSize; i > 0; --i)
    {
        if (m_szData[i - 1] == chCharacter)
        {
            // For "tree.vrt" and '.', i is 5 and the first 4 characters remain.
            strResult.Assign(m_szData, i - 1);
            break;
        }
    }
    return strResult;
}

template <size_t N>
inline CBasicFixedString<N> operator+(const CBasicFixedString<N>& strLeft, const CBasicFixedString<N>& strRight)
{
    CBasicFixedString<N> strResult(strLeft);
    // A sum that is too long meets the same check and cut as any append.
    strResult += strRight;
    return strResult;
}

} // namespace Verdaxion
