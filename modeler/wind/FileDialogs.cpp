#include "wind/FileDialogs.h"

#include <utility>

namespace
{
FileDialogs* s_pInstalled = nullptr;
} // namespace

FileDialogs::~FileDialogs()
{
    // Dialogs going away leave none installed rather than a dangling one.
    if (s_pInstalled == this)
        s_pInstalled = nullptr;
}

std::vector<std::string> FileDialogs::GetOpenFileNames(const char* pTitle, const char* pFilter)
{
    std::string strPath = GetOpenFileName(pTitle, pFilter);
    if (strPath.empty())
        return {};
    return {std::move(strPath)};
}

void FileDialogs::Install(FileDialogs* pDialogs)
{
    s_pInstalled = pDialogs;
}

FileDialogs* FileDialogs::Get()
{
    return s_pInstalled;
}
