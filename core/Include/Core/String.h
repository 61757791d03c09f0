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

    // The first uiLength characters of pText (which may point into this
    // string). A length that cannot be held, for lack of memory or of room
    // for the terminator (SIZE_MAX), leaves the string empty.
    void            Assign(const char* pText, size_t uiLength);

    // printf-style; the result is cut to c_uiMaxFormatLength characters.
    void            Format(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
    static const size_t c_uiMaxFormatLength = 2046;

    // The leading part up to and including the last occurrence of any
    // character of pSet; empty when none occurs (e.g. the folder of a path).
    CBasicString    UpToLastOf(const char* pSet) const;

private:
    CArray<char, 1> m_aChars;
};

} // namespace Verdaxion
