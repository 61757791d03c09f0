/*
 * Splits an output path at the last '.' of its file name and upper-cases text for comparing
 * extensions; both splitting functions share ExtensionDot, so their results agree.
 */
#include "images/ImagePaths.h"

#include <cctype>

namespace
{
// Position of the file name's last '.', or npos.
size_t ExtensionDot(const std::string& strPath)
{
    const size_t nDot = strPath.find_last_of('.');
    const size_t nSeparator = strPath.find_last_of("/\\");
    // In "a.b/c" the dot at 1 lies before the separator at 3, so the name has no extension.
    if (nDot == std::string::npos || (nSeparator != std::string::npos && nDot < nSeparator))
        return std::string::npos;
    return nDot;
}
} // namespace

std::string FileExtension(const std::string& strPath)
{
    const size_t nDot = ExtensionDot(strPath);
    return nDot == std::string::npos ? std::string() : strPath.substr(nDot + 1);
}

std::string PathWithoutExtension(const std::string& strPath)
{
    const size_t nDot = ExtensionDot(strPath);
    return nDot == std::string::npos ? strPath : strPath.substr(0, nDot);
}

std::string UpperCase(std::string strText)
{
    for (char& c : strText)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return strText;
}
