#pragma once

#include <cstdarg>
#include <cstddef>

#include "Core/CoreAssert.h"

namespace Verdaxion
{

// Text of fixed capacity: N bytes of characters, at most N - 2 of them in use,
// always zero-terminated. Exceeding the capacity by assignment or append is a
// contract violation; when a handler lets the call return, the text is cut to
// what fits. Formatting cuts silently.
template <size_t N>
class CBasicFixedString
{
    static_assert(N >= 2, "room for at least the terminator");

public:
                            CBasicFixedString();
                            CBasicFixedString(const char* pText);
                            CBasicFixedString(const CBasicFixedString& strRight);
    virtual                 ~CBasicFixedString() {}

    CBasicFixedString&      operator=(const CBasicFixedString& strRight);
    CBasicFixedString&      operator=(const char* pText);
    CBasicFixedString&      operator+=(const char* pText);
    CBasicFixedString&      operator+=(const CBasicFixedString& strRight);

    // printf-style; the result is cut to N - 2 characters.
    void                    Format(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
    void                    FormatV(const char* pFormat, va_list vlArgs);

    const char*             c_str() const               { return m_szData; }
    size_t                  size() const                { return m_uiSize; }
    size_t                  length() const              { return m_uiSize; }
    bool                    empty() const               { return m_uiSize == 0; }
    static constexpr size_t MaxLength()                 { return N - 2; }

    // Byte-wise order, characters compared as signed 8-bit values; a prefix
    // sorts before the longer text.
    bool                    operator<(const CBasicFixedString& strRight) const;
    bool                    operator==(const CBasicFixedString& strRight) const;
    bool                    operator!=(const CBasicFixedString& strRight) const { return !(*this == strRight); }

    // The part behind the last occurrence of any character of pSet (the whole
    // text when none occurs), e.g. the file name of a path.
    CBasicFixedString       AfterLastOf(const char* pSet) const;
    // The part before the last occurrence of chCharacter (the whole text when
    // it does not occur), e.g. a file name without its extension.
    CBasicFixedString       BeforeLast(char chCharacter) const;

private:
    void                    Assign(const char* pText, size_t uiSize);
    void                    Append(const char* pText, size_t uiSize);

    size_t                  m_uiSize;
    char                    m_szData[N];
};

template <size_t N>
CBasicFixedString<N>        operator+(const CBasicFixedString<N>& strLeft, const CBasicFixedString<N>& strRight);

} // namespace Verdaxion

#include "Core/FixedString_inl.h"
