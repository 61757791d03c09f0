#pragma once

#include "ZelFileResult.h"

#include <cstddef>
#include <string>

// Writes a set of template files into the folder, one by one through the
// writer (which answers a ZelFileResult), and stops at the first that cannot
// be written (its message, then "cannot write <path>", in strError).
template <typename File, std::size_t N, typename Writer>
bool WriteTemplateFiles(const std::string& strFolder, const File (&files)[N], Writer writeOne, std::string& strError)
{
    std::string strPrefix = strFolder;
    if (!strPrefix.empty() && strPrefix.back() != '/')
        strPrefix += '/';
    for (const File& file : files)
    {
        const std::string strPath = strPrefix + file.m_pFileName;
        const ZelFileResult result = writeOne(file, strPath);
        if (!result)
        {
            strError = result.GetMessage() + "cannot write " + strPath;
            return false;
        }
    }
    return true;
}
