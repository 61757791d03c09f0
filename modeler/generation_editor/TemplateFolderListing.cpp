/*
 * Builds the tree of template files and sub-folders below a folder, with a menu title for each
 * entry. ListTemplateFolder walks one directory level, calls itself for sub-folders and uses the
 * name helpers to filter files and make titles. New entries are appended, so the caller's vector
 * is not cleared first.
 */
#include "generation_editor/TemplateFolderListing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string TemplateFolderTitle(const std::string& strName)
{
    // Only leading underscores go: "_a_b" gives "a_b", and a name of underscores alone gives an
    // empty title.
    const size_t nFirst = strName.find_first_not_of('_');
    return nFirst == std::string::npos ? std::string() : strName.substr(nFirst);
}

bool IsTemplateFileName(const std::string& strName)
{
    const size_t nDot = strName.rfind('.');
    if (nDot == std::string::npos)
        return false;
    std::string strExtension = strName.substr(nDot + 1);
    std::transform(strExtension.begin(), strExtension.end(), strExtension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strExtension == "vtp";
}

std::string TemplateFileTitle(const std::string& strName)
{
    std::string strTitle = strName;
    strTitle.erase(std::remove(strTitle.begin(), strTitle.end(), '_'), strTitle.end());
    // Every "vtp" in any case goes with the character before it, from the
    // left and without overlaps, as the titles were always made.
    std::string strResult;
    size_t i = 0;
    while (i < strTitle.size())
    {
        // In "SubD Trunk.vtp" the test succeeds at index 10, the dot, and skips four characters. A
        // "vtp" at the very start has no character before it and stays.
        if (i + 4 <= strTitle.size() && std::tolower(static_cast<unsigned char>(strTitle[i + 1])) == 'v' &&
            std::tolower(static_cast<unsigned char>(strTitle[i + 2])) == 't' &&
            std::tolower(static_cast<unsigned char>(strTitle[i + 3])) == 'p')
        {
            i += 4;
            continue;
        }
        strResult += strTitle[i++];
    }
    return strResult;
}

bool ListTemplateFolder(const std::string& strFolder, std::vector<TemplateFolderEntry>& entries)
{
    std::error_code error;
    const fs::path folder = fs::absolute(fs::path(strFolder), error);
    // The error-code overloads report failures without throwing. An error later in the walk ends
    // the loop, and the entries found so far are kept.
    if (error || !fs::is_directory(folder, error))
        return false;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const fs::directory_entry& entry = *it;
        std::error_code entryError;
        // Skipping links also keeps the recursion from running in circles through a link to a
        // parent folder.
        if (entry.is_symlink(entryError))
            continue;
        const std::string strName = entry.path().filename().string();
        TemplateFolderEntry item;
        item.m_strPath = (folder / strName).lexically_normal().string();
        if (entry.is_directory(entryError))
        {
            item.m_bFolder = true;
            item.m_strTitle = TemplateFolderTitle(strName);
            // The result is not needed: a sub-folder that cannot be listed stays in the menu
            // without children.
            ListTemplateFolder(item.m_strPath, item.m_vChildren);
        }
        else if (entry.is_regular_file(entryError) && IsTemplateFileName(strName))
            item.m_strTitle = TemplateFileTitle(strName);
        else
            continue;
        entries.push_back(std::move(item));
    }
    return true;
}
