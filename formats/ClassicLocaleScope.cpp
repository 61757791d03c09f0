#include "Formats/ClassicLocaleScope.h"

namespace
{
// One "C" locale object for the whole process, made on first use and kept.
locale_t ClassicLocale()
{
    static const locale_t s_classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_classic;
}
} // namespace

CClassicLocaleScope::CClassicLocaleScope() : m_previous(static_cast<locale_t>(nullptr))
{
    const locale_t classic = ClassicLocale();
    if (classic != static_cast<locale_t>(nullptr))
        m_previous = uselocale(classic);
}

CClassicLocaleScope::~CClassicLocaleScope()
{
    if (m_previous != static_cast<locale_t>(nullptr))
        uselocale(m_previous);
}
