#include "ZelFormat.h"

#include <algorithm>
#include <cstdio>
#include <vector>

std::string ZelFormatV(const char* pFormat, va_list args)
{
    if (pFormat == nullptr || pFormat[0] == '\0')
        return std::string();

    // Start at twice the format's length and grow to what the formatter asks
    // for, so long arguments (a 1000-character "%s") come out whole.
    size_t nLimit = 2 * std::char_traits<char>::length(pFormat);
    std::vector<char> buffer(nLimit + 1, '\0');
    for (;;)
    {
        va_list copy;
        va_copy(copy, args);
        const int nNeeded = std::vsnprintf(buffer.data(), nLimit + 1, pFormat, copy);
        va_end(copy);
        if (nNeeded < 0)
            return std::string(); // an encoding error: nothing sensible to print
        if (static_cast<size_t>(nNeeded) <= nLimit)
            return std::string(buffer.data(), static_cast<size_t>(nNeeded));
        nLimit = std::max(static_cast<size_t>(nNeeded), 2 * buffer.size());
        buffer.assign(nLimit + 1, '\0');
    }
}

std::string ZelFormat(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    std::string strText = ZelFormatV(pFormat, args);
    va_end(args);
    return strText;
}
