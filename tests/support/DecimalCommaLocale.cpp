/*
 * Finds an installed locale with a decimal comma by trying candidates in order, and keeps the
 * earlier locale's name so that Restore can put it back once.
 */
#include "DecimalCommaLocale.h"

namespace
{
// German first; the others in case only one of them is installed.
const char* const kCandidates[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE",      "fr_FR.UTF-8",
                                   "fr_FR.utf8",  "nl_NL.UTF-8", "ru_RU.UTF-8"};
} // namespace

DecimalCommaLocale::DecimalCommaLocale(int nCategory) : m_nCategory(nCategory)
{
    const char* pPrevious = std::setlocale(m_nCategory, nullptr);
    // Copied, because a later setlocale call may overwrite the returned string.
    m_strPrevious = pPrevious != nullptr ? pPrevious : "C";
    for (const char* pName : kCandidates)
    {
        // A successful setlocale has already switched, so localeconv describes the candidate
        // itself.
        if (std::setlocale(m_nCategory, pName) != nullptr && std::localeconv()->decimal_point[0] == ',')
        {
            m_strName = pName;
            return;
        }
    }
    // Undoes a candidate that was accepted but had no comma.
    Restore();
}

DecimalCommaLocale::~DecimalCommaLocale()
{
    Restore();
}

void DecimalCommaLocale::Restore()
{
    if (m_bRestored)
        return;
    std::setlocale(m_nCategory, m_strPrevious.c_str());
    m_bRestored = true;
}

const char* DecimalCommaLocale::MissingMessage()
{
    return "no locale with a decimal comma is installed (e.g. de_DE.UTF-8); install one to run this test";
}
