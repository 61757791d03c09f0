#include "shell/FileDialogs.h"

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

void FileDialogs::Install(FileDialogs* pDialogs)
{
    s_pInstalled = pDialogs;
}

FileDialogs* FileDialogs::Get()
{
    return s_pInstalled;
}
