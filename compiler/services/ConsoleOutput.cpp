/*
 * Measures the text before taking the lock, then writes and flushes inside it; null and empty
 * texts are skipped.
 */
#include "services/ConsoleOutput.h"

#include <cstdio>
#include <cstring>

void WriteConsoleText(const char* pText)
{
    if (pText == nullptr || pText[0] == '\0')
        return;
    const size_t nLength = std::strlen(pText);
#pragma omp critical
    {
        std::fwrite(pText, 1, nLength, stdout);
        std::fflush(stdout);
    }
}
