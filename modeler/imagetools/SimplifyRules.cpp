/*
 * Holds small independent rules for folder names, shot names, browsing and shot sizes. Only the
 * folder rule touches the disk; the others compute their result from their arguments alone.
 */
#include "imagetools/SimplifyRules.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

std::string MakeUniqueFolder(const std::string& strBase)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::string strCandidate;
    if (!fs::exists(fs::u8path(strBase), error))
        strCandidate = strBase;
    else
    {
        for (int i = 1; i <= 99 && strCandidate.empty(); ++i)
        {
            char acSuffix[8];
            // Two digits keep the suffix at three characters, "_01" to "_99", which fits the
            // buffer with its terminator.
            std::snprintf(acSuffix, sizeof(acSuffix), "_%02d", i);
            const std::string strTry = strBase + acSuffix;
            if (!fs::exists(fs::u8path(strTry), error))
                strCandidate = strTry;
        }
    }
    if (strCandidate.empty())
        return std::string();
    fs::create_directories(fs::u8path(strCandidate), error);
    // The return value of create_directories is no test, since it is also false for a folder that
    // already exists; the error code and the directory check decide.
    if (error || !fs::is_directory(fs::u8path(strCandidate), error))
        return std::string();
    return strCandidate;
}

bool IsUsableShotName(const std::string& strName)
{
    return !strName.empty() && strName != "." && strName != ".." && strName.find_first_of("/\\") == std::string::npos;
}

std::string MakeSimplifiedFolderName(const std::tm& time)
{
    char acText[64];
    // tm_mon counts from 0 and tm_year from 1900, so a tm_year of 124 prints as 24.
    std::snprintf(acText, sizeof(acText), "Simplified_%02d_%02d_%02d_%d_%d_%d", time.tm_mday, time.tm_mon + 1,
                  time.tm_year % 100, time.tm_hour, time.tm_min, time.tm_sec);
    return acText;
}

int WrapBrowsePosition(int nPosition, int nCount)
{
    if (nCount <= 0)
        return -1;
    // The remainder takes the sign of the position: -1 with 5 nodes gives -1, which becomes 4.
    const int nRemainder = nPosition % nCount;
    return nRemainder < 0 ? nRemainder + nCount : nRemainder;
}

int RandomBrowsePosition(float fRandom, int nCount)
{
    // With 5 nodes a draw of 0.37 gives 18, which WrapBrowsePosition maps to node 3.
    return static_cast<int>(10.0f * static_cast<float>(nCount) * fRandom);
}

int ShotResolutionForIndex(int nIndex)
{
    if (nIndex < 0 || nIndex > 7)
        return 0;
    // Index 0 gives 8192 and index 7 gives 64.
    return 1 << (13 - nIndex);
}
