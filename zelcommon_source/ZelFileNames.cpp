/*
 * Splits names at the last dot or separator with plain byte searches; "archive.tar.gz" gives "gz"
 * and "archive.tar".
 */
#include "ZelFileNames.h"

std::string GetExtension(const std::string& strText, char cDot)
{
    const size_t nDot = strText.rfind(cDot);
    // A trailing dot, as in "name.", also gives an empty text, so the result alone cannot tell it
    // from no dot.
    return nDot == std::string::npos ? std::string() : strText.substr(nDot + 1);
}

std::string RemoveExtension(const std::string& strText, char cDot)
{
    const size_t nDot = strText.rfind(cDot);
    return nDot == std::string::npos ? strText : strText.substr(0, nDot);
}

std::string GetPath(const std::string& strText, const std::string& strSeparators)
{
    const size_t nSeparator = strText.find_last_of(strSeparators);
    return nSeparator == std::string::npos ? std::string() : strText.substr(0, nSeparator + 1);
}

std::string GetFilename(const std::string& strText, const std::string& strSeparators)
{
    const size_t nSeparator = strText.find_last_of(strSeparators);
    // Complements GetPath: with the same separators, the two results joined give back strText.
    return nSeparator == std::string::npos ? strText : strText.substr(nSeparator + 1);
}
