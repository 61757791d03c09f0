/*
 * Turns printf-style calls into bounded text and writes it to standard output or returns it. The
 * public functions gather their variable arguments and leave the formatting to FormatBounded; the
 * printing ones differ only in the tag and line feeds they add.
 */
#include "run/ExporterConsole.h"

#include "Formats/ClassicLocaleScope.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
std::string FormatBounded(const char* strFormat, va_list args)
{
    if (strFormat == nullptr)
        return std::string();
    // One byte more than the limit, for the terminating null that vsnprintf writes.
    std::string strText(static_cast<size_t>(EXPORTER_LINE_LIMIT) + 1, '\0');
    {
        CClassicLocaleScope classicNumbers;
        std::vsnprintf(&strText[0], strText.size(), strFormat, args);
    }
    strText.resize(std::strlen(strText.c_str()));
    return strText;
}
} // namespace

void PrintErrorLine(const char* strFormat, ...)
{
    va_list args;
    va_start(args, strFormat);
    const std::string strText = FormatBounded(strFormat, args);
    va_end(args);
    std::printf("\n[Error]: %s\n", strText.c_str());
}

void PrintWarningLine(const char* strFormat, ...)
{
    va_list args;
    va_start(args, strFormat);
    const std::string strText = FormatBounded(strFormat, args);
    va_end(args);
    std::printf("[Warning]: %s\n", strText.c_str());
}

void PrintConsoleLine(const char* strFormat, ...)
{
    va_list args;
    va_start(args, strFormat);
    const std::string strText = FormatBounded(strFormat, args);
    va_end(args);
    // Written with fputs, so a '%' in the finished text is not read as a format again.
    std::fputs(strText.c_str(), stdout);
}

std::string FormatText(const char* strFormat, ...)
{
    va_list args;
    va_start(args, strFormat);
    std::string strText = FormatBounded(strFormat, args);
    va_end(args);
    return strText;
}
