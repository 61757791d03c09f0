/*
 * Walks the run of bracketed tags at the start of a console text, stopping at the first character
 * that is not '<' or at an unclosed tag.
 */
#include "ZelConsoleTags.h"

#include <cstring>
#include <initializer_list>

bool HasLeadingTag(const char* pText, const char* pTag)
{
    if (pText == nullptr || pTag == nullptr)
        return false;
    const size_t nTagLength = std::strlen(pTag);
    while (pText[0] == '<')
    {
        const char* pEnd = std::strchr(pText, '>');
        if (pEnd == nullptr)
            return false;
        const size_t nLength = static_cast<size_t>(pEnd - pText) + 1;
        // Comparing lengths first demands the whole tag: in "<t+><error>x", "<t+>" has 4
        // characters against 7 and is skipped, then "<error>" matches.
        if (nLength == nTagLength && std::strncmp(pText, pTag, nLength) == 0)
            return true;
        pText = pEnd + 1;
    }
    return false;
}

bool IsFailureText(const char* pText)
{
    for (const char* pTag : {"<error>", "<alert>", "<fatal>"})
    {
        if (HasLeadingTag(pText, pTag))
            return true;
    }
    return false;
}

const char* SkipLeadingTags(const char* pText)
{
    if (pText == nullptr)
        return nullptr;
    while (pText[0] == '<')
    {
        const char* pEnd = std::strchr(pText, '>');
        if (pEnd == nullptr)
            break;
        pText = pEnd + 1;
    }
    return pText;
}
