#pragma once

#include <locale.h>

// Makes the calling thread format and read numbers in the "C" locale ('.' as
// the decimal point) for the life of the object and puts the thread's
// previous locale back afterwards. Only the calling thread is affected, so
// the exporter's worker threads may use it at the same time, and callers that
// never went through the program's entry (where the process locale is set)
// still get '.' whatever the user's locale.
class CClassicLocaleScope
{
public:
    CClassicLocaleScope();
    ~CClassicLocaleScope();
    CClassicLocaleScope(const CClassicLocaleScope&) = delete;
    CClassicLocaleScope& operator=(const CClassicLocaleScope&) = delete;

private:
    locale_t m_previous;
};
