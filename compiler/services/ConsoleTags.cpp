/*
 * Steps through the tags at the start of a text until a failure tag, an unclosed bracket or any
 * other character ends the search.
 */
#include "services/ConsoleTags.h"

#include <cstring>
#include <initializer_list>

bool IsFailureText(const char* pText)
{
    if (pText == nullptr)
        return false;
    while (pText[0] == '<')
    {
        const char* pEnd = std::strchr(pText, '>');
        if (pEnd == nullptr)
            return false;
        // Both brackets count: "<error>" gives 7, while "<error2>" gives 8 and so cannot match.
        const size_t nLength = static_cast<size_t>(pEnd - pText) + 1;
        for (const char* pTag : {"<error>", "<alert>", "<fatal>"})
        {
            if (nLength == std::strlen(pTag) && std::strncmp(pText, pTag, nLength) == 0)
                return true;
        }
        pText = pEnd + 1;
    }
    return false;
}
