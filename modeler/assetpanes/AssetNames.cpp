/*
 * Derives asset names from file paths, makes names that are not yet taken, and tests a file's
 * extension against a dialog filter. No state is kept between calls; the running counter belongs
 * to the caller.
 */
#include "assetpanes/AssetNames.h"

#include "ZelFileNames.h"

#include <unordered_set>

std::string AssetNameFromPath(const std::string& strPath)
{
    return RemoveExtension(GetFilename(strPath, "/\\"), '.');
}

bool PassesExtensionFilter(const std::string& strPath, const std::string& strFilter)
{
    // The extension of the file's own name: a dot in a folder name is none.
    std::string strPattern = "*." + GetExtension(GetFilename(strPath, "/\\"), '.');
    // Only the path's side is lowered, and only A to Z, so the filter must hold its patterns in
    // lower case.
    for (char& c : strPattern)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return strFilter.find(strPattern) != std::string::npos;
}

std::string MakePasteName(const std::string& strCopied, const std::vector<std::string>& otherNames)
{
    const std::unordered_set<std::string> taken(otherNames.begin(), otherNames.end());
    if (taken.count(strCopied) == 0)
        return strCopied;
    std::string strName = strCopied + " Copy";
    // With "Rock" and "Rock Copy" taken, the result is "Rock Copy 2".
    for (int n = 2; taken.count(strName) != 0; ++n)
        strName = strCopied + " Copy " + std::to_string(n);
    return strName;
}

std::string MakeCounterName(const std::string& strBase, int& nCounter, const std::vector<std::string>& names)
{
    const std::unordered_set<std::string> taken(names.begin(), names.end());
    std::string strName;
    do
    {
        // The counter moves on before each try and keeps the number used: from 0, with "Mask 1"
        // taken, it ends at 2 with "Mask 2".
        ++nCounter;
        strName = strBase + " " + std::to_string(nCounter);
    } while (taken.count(strName) != 0);
    return strName;
}
