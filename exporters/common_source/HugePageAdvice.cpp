/*
 * Rounds the range inward to whole huge pages and passes just those to madvise, whose result is
 * ignored.
 */
#include "HugePageAdvice.h"

#include <cstdint>

#include <sys/mman.h>

void AdviseHugePages(void* pBytes, size_t nBytes)
{
    const uintptr_t uiStart = reinterpret_cast<uintptr_t>(pBytes);
    // The start rounds up and the end rounds down: 3 MiB to 9 MiB becomes 4 MiB to 8 MiB.
    const uintptr_t uiFirst = (uiStart + kHugePageBytes - 1) & ~uintptr_t(kHugePageBytes - 1);
    const uintptr_t uiEnd = (uiStart + nBytes) & ~uintptr_t(kHugePageBytes - 1);
    if (pBytes == nullptr || uiEnd <= uiFirst)
        return;
    madvise(reinterpret_cast<void*>(uiFirst), uiEnd - uiFirst, MADV_HUGEPAGE);
}
