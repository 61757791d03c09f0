#pragma once

#include <string>

// Switches the C library's numeric locale (LC_NUMERIC) to "C" for the
// object's lifetime and restores the previous one afterwards, so numbers
// written and read meanwhile use '.' whatever the user's locale.
// setlocale is process-wide: GUI thread only, and not nested with other
// threads' number formatting.
class NumericLocaleScope
{
public:
    NumericLocaleScope();
    ~NumericLocaleScope();
    NumericLocaleScope(const NumericLocaleScope&) = delete;
    NumericLocaleScope& operator=(const NumericLocaleScope&) = delete;

private:
    std::string m_strPrevious;
};
