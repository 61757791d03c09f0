/*
 * Splits the path into base and extension, takes a trailing "_<digits>" off the base as its
 * number, and puts the next number, at least three digits wide, between the two.
 */
#include "app/IncrementalSaveName.h"

#include <cctype>
#include <cstdio>

std::string IncrementalSaveName(const std::string& strPath)
{
    const size_t nSlash = strPath.find_last_of("/\\");
    const size_t nNameStart = nSlash == std::string::npos ? 0 : nSlash + 1;
    size_t nDot = strPath.rfind('.');
    if (nDot != std::string::npos && nDot < nNameStart)
        nDot = std::string::npos;
    std::string strBase = nDot == std::string::npos ? strPath : strPath.substr(0, nDot);
    const std::string strExtension = nDot == std::string::npos ? std::string() : strPath.substr(nDot);

    int nNumber = 0;
    const size_t nUnderscore = strBase.rfind('_');
    bool bNumbered = nUnderscore != std::string::npos && nUnderscore >= nNameStart;
    for (size_t k = bNumbered ? nUnderscore + 1 : strBase.size(); bNumbered && k < strBase.size(); ++k)
    {
        // At most 99999999 may be multiplied, so the number stays within 999999999 and one more
        // still fits an int and acSuffix. A longer run of digits counts as part of the name.
        if (std::isdigit(static_cast<unsigned char>(strBase[k])) == 0 || nNumber > 99999999)
            bNumbered = false;
        else
            nNumber = nNumber * 10 + (strBase[k] - '0');
    }
    if (bNumbered)
        strBase.erase(nUnderscore);
    else
        nNumber = 0;
    char acSuffix[16];
    std::snprintf(acSuffix, sizeof(acSuffix), "_%03d", nNumber + 1);
    return strBase + acSuffix + strExtension;
}
