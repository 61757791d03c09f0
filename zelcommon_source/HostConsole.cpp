/*
 * Builds the message in a local string and lends its pointer to the console, so the text is valid
 * only during the PrintConsole call.
 */
#include "HostConsole.h"

#include "ZelFormat.h"

#include <cstdarg>
#include <string>

void ZelPrintf(HostConsole* pConsole, const char* pFormat, ...)
{
    if (pConsole == nullptr || pFormat == nullptr || pFormat[0] == '\0')
        return;
    va_list args;
    va_start(args, pFormat);
    const std::string strText = ZelFormatV(pFormat, args);
    va_end(args);
    pConsole->PrintConsole(strText.c_str());
}
