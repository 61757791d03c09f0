#pragma once

#include <string>

// The host's folders: the program's own and the current document's.
class HostPaths
{
public:
    virtual ~HostPaths() = default;
    // The program's folder (no trailing '/').
    virtual std::string GetAppDirectory() = 0;
    // The path relative to the current document's folder, and back.
    virtual std::string MakeRelativePath(const char* pPath) = 0;
    virtual std::string MakeAbsolutePath(const char* pPath) = 0;
};
