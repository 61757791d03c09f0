#include "ZelHugePages.h"

#include <cstdint>
#include <cstring>

#include <sys/mman.h>

namespace
{
// Below this, waking the threads costs more than the faults they share.
const size_t kSharedZeroBytes = size_t(16) << 20;
} // namespace

void ZelAdviseHugePages(void* pBlock, size_t nBytes)
{
#ifdef MADV_HUGEPAGE
    const uintptr_t uiStart = reinterpret_cast<uintptr_t>(pBlock);
    const uintptr_t uiFirst = (uiStart + kZelHugePageBytes - 1) / kZelHugePageBytes * kZelHugePageBytes;
    const uintptr_t uiEnd = (uiStart + nBytes) / kZelHugePageBytes * kZelHugePageBytes;
    if (pBlock == nullptr || uiEnd <= uiFirst)
        return;
    // Only a hint: a refusal leaves ordinary pages, with the same contents.
    (void)madvise(reinterpret_cast<void*>(uiFirst), uiEnd - uiFirst, MADV_HUGEPAGE);
#else
    (void)pBlock;
    (void)nBytes;
#endif
}

void ZelZeroFreshBlock(void* pBlock, size_t nBytes)
{
    if (pBlock == nullptr || nBytes == 0)
        return;
    ZelAdviseHugePages(pBlock, nBytes);
    unsigned char* pBytes = static_cast<unsigned char*>(pBlock);
    if (nBytes < kSharedZeroBytes)
    {
        std::memset(pBytes, 0, nBytes);
        return;
    }
    const long nPieces = static_cast<long>((nBytes + kZelHugePageBytes - 1) / kZelHugePageBytes);
#pragma omp parallel for schedule(static)
    for (long nPiece = 0; nPiece < nPieces; ++nPiece)
    {
        const size_t nStart = static_cast<size_t>(nPiece) * kZelHugePageBytes;
        const size_t nEnd = nStart + kZelHugePageBytes < nBytes ? nStart + kZelHugePageBytes : nBytes;
        std::memset(pBytes + nStart, 0, nEnd - nStart);
    }
}
