#pragma once

#include <cstdarg>
#include <cstddef>

#include "Core/Array.h"

namespace Verdaxion
{

// Growable text on the accounted heap: the characters followed by a
// terminating zero inside one CArray<char, 1> named "CString".
class CBasicString
{
public:
                    CBasicString();
                    CBasicString(const char* pText);
                    CBasicString(const CBasicString& strRight);
    virtual         ~CBasicString();

    CBasicString&   operator=(const CBasicString& strRight);
    CBasicString&   operator=(const char* pText);

    bool            operator==(const CBasicString& strRight) const;
    bool            operator!=(const CBasicString& strRight) const  { return !(*this == strRight); }

    const char*     c_str() const;
    size_t          length() const;
    size_t          size() const                                    { return length(); }
    bool            empty() const                                   { return length() == 0; }

    // printf-style; the result is cut to c_uiMaxFormatLength characters.
    void            Format(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
    static const size_t c_uiMaxFormatLength = 2046;

    // The leading part up to and including the last occurrence of any
    // character of pSet; empty when none occurs (e.g. the folder of a path).
    CBasicString    UpToLastOf(const char* pSet) const;

private:
    void            Assign(const char* pText, size_t uiLength);

    CArray<char, 1> m_aChars;
};

} // namespace Verdaxion
