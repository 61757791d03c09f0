/*
 * Implements a text class over a char array that holds either nothing, for the empty text, or the
 * characters plus a terminating zero. The assignments, Format and UpToLastOf all store their text
 * through Assign, which keeps that rule, while c_str and length hide the two states from callers.
 */
#include "Core/String.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Verdaxion
{

CBasicString::CBasicString()
{
    m_aChars.SetAllocationName("CString");
}

CBasicString::CBasicString(const char* pText)
    : CBasicString()
{
    *this = pText;
}

CBasicString::CBasicString(const CBasicString& strRight)
    : CBasicString()
{
    *this = strRight;
}

CBasicString::~CBasicString()
{
}

void CBasicString::Assign(const char* pText, size_t uiLength)
{
    if (uiLength == 0)
    {
        // Not even a terminator is stored for an empty text. A failed allocation below ends in the
        // same state, so the old text is lost then.
        m_aChars.resize(0);
        return;
    }
    // pText may point into this string: copy before the array can move. A
    // length without room for the terminator (SIZE_MAX, where length + 1
    // wraps to 0) cannot be held and fails like an allocation that fails.
    CArray<char, 1> aNew;
    aNew.SetAllocationName("CString");
    if (uiLength == SIZE_MAX || !aNew.resize(uiLength + 1))
    {
        m_aChars.resize(0);
        return;
    }
    std::memcpy(aNew.data(), pText, uiLength);
    aNew[uiLength] = '\0';
    m_aChars = aNew;
}

CBasicString& CBasicString::operator=(const CBasicString& strRight)
{
    if (this != &strRight)
        Assign(strRight.c_str(), strRight.length());
    return *this;
}

CBasicString& CBasicString::operator=(const char* pText)
{
    if (!pText)
        pText = "";
    Assign(pText, std::strlen(pText));
    return *this;
}

bool CBasicString::operator==(const CBasicString& strRight) const
{
    // Comparing the lengths first keeps memcmp inside both texts.
    return length() == strRight.length() && std::memcmp(c_str(), strRight.c_str(), length()) == 0;
}

const char* CBasicString::c_str() const
{
    return m_aChars.empty() ? "" : m_aChars.data();
}

size_t CBasicString::length() const
{
    return m_aChars.empty() ? 0 : m_aChars.size() - 1;
}

void CBasicString::Format(const char* pFormat, ...)
{
    char szBuffer[c_uiMaxFormatLength + 2];
    va_list vlArgs;
    va_start(vlArgs, pFormat);
    const int nWritten = pFormat ? std::vsnprintf(szBuffer, c_uiMaxFormatLength + 1, pFormat, vlArgs) : 0;
    if (!pFormat)
        szBuffer[0] = '\0';
    va_end(vlArgs);

    // vsnprintf returns the length the full text would have had, not what fitted, so a longer
    // result is cut to c_uiMaxFormatLength characters. A negative return is a formatting error and
    // empties the string.
    if (nWritten < 0)
        Assign("", 0);
    else
        Assign(szBuffer, static_cast<size_t>(nWritten) < c_uiMaxFormatLength ? static_cast<size_t>(nWritten) : c_uiMaxFormatLength);
}

CBasicString CBasicString::UpToLastOf(const char* pSet) const
{
    CBasicString strResult;
    if (!pSet)
        return strResult;
    const char* pText = c_str();
    // Walks backwards and keeps the character it finds: with the set "/", "a/b/c" gives "a/b/".
    // Counting i one past the examined character lets the unsigned counter end at 0, and without a
    // match the result stays empty.
    for (size_t i = length(); i > 0; --i)
    {
        if (std::strchr(pSet, pText[i - 1]))
        {
            strResult.Assign(pText, i);
            break;
        }
    }
    return strResult;
}

} // namespace Verdaxion
