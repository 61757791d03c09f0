/*
 * Joins folder, separator and decimal process id; id 42 with TMPDIR unset gives "/tmp/42cout".
 */
#include "Formats/ConsolePipeName.h"

#include <cstdlib>

std::string ConsolePipeName(pid_t nProcessId)
{
    const char* pTemp = std::getenv("TMPDIR");
    std::string strPath = (pTemp != nullptr && pTemp[0] != '\0') ? pTemp : "/tmp";
    if (strPath.back() != '/')
        strPath += '/';
    return strPath + std::to_string(static_cast<long long>(nProcessId)) + "cout";
}
