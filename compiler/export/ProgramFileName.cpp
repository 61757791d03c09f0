/*
 * Strips a trailing lower-case ".exe" from a program name: "a.exe" becomes "a", while ".exe" alone
 * stays whole.
 */
#include "export/ProgramFileName.h"

std::string HostProgramFileName(const std::string& strProgram)
{
    static const std::string kSuffix = ".exe";
    if (strProgram.size() > kSuffix.size() &&
        strProgram.compare(strProgram.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        return strProgram.substr(0, strProgram.size() - kSuffix.size());
    return strProgram;
}
