#include "document/NumericLocaleScope.h"

#include <clocale>

NumericLocaleScope::NumericLocaleScope()
{
    // The answer points into the library's storage, which the next call may
    // overwrite: keep a copy.
    const char* pPrevious = std::setlocale(LC_NUMERIC, nullptr);
    m_strPrevious = pPrevious != nullptr ? pPrevious : "C";
    std::setlocale(LC_NUMERIC, "C");
}

NumericLocaleScope::~NumericLocaleScope()
{
    std::setlocale(LC_NUMERIC, m_strPrevious.c_str());
}
