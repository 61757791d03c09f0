#include "ZelHugePages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

extern char end; // the end of the program's data: the heap starts above it

namespace
{
// Below this, waking the threads costs more than the faults they share.
const size_t kSharedZeroBytes = size_t(16) << 20;
// The heap grows by at least this much at a time.
const int kHeapStepBytes = 64 << 20;
// Blocks up to this size come from the heap, not from a mapping of their own
// (the largest the allocator would come to on its own).
const int kHeapBlockMaxBytes = 32 << 20;
} // namespace

void ZelAdviseHeapHugePages()
{
    static std::mutex s_mutex;
    static uintptr_t s_uiAdvisedEnd = 0;
    static bool s_bTuned = false;
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_bTuned)
    {
        s_bTuned = true;
        // Setting one of these fixes the other at its default: both are set.
        (void)mallopt(M_MMAP_THRESHOLD, kHeapBlockMaxBytes);
        (void)mallopt(M_TOP_PAD, kHeapStepBytes);
    }
    void* pBreak = sbrk(0);
    if (pBreak == reinterpret_cast<void*>(-1))
        return;
    const uintptr_t uiBreak = reinterpret_cast<uintptr_t>(pBreak);
    if (uiBreak <= s_uiAdvisedEnd)
    {
        // The heap shrank (or did not grow): what grows again is advised then.
        s_uiAdvisedEnd = uiBreak;
        return;
    }
    // The first time from the heap's start (past the program's data, where
    // nothing else lies below the break); later from a huge page before the
    // last end, so the page that end cut is advised once the heap holds it.
    const uintptr_t uiFrom = s_uiAdvisedEnd != 0 ? s_uiAdvisedEnd - std::min<uintptr_t>(s_uiAdvisedEnd, kZelHugePageBytes)
                                                 : reinterpret_cast<uintptr_t>(&end);
    if (uiBreak > uiFrom)
        ZelAdviseHugePages(reinterpret_cast<void*>(uiFrom), uiBreak - uiFrom);
    s_uiAdvisedEnd = uiBreak;
}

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

void* ZelMapHugeBlock(size_t nBytes)
{
    if (nBytes == 0 || nBytes % kZelHugePageBytes != 0)
        return nullptr;
    // One huge page more than asked for, so that a huge-page bound lies
    // inside; the ragged ends go back at once.
    const size_t nMapped = nBytes + kZelHugePageBytes;
    void* pMapped = mmap(nullptr, nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pMapped == MAP_FAILED)
        return nullptr;
    const uintptr_t uiMapped = reinterpret_cast<uintptr_t>(pMapped);
    const uintptr_t uiStart = (uiMapped + kZelHugePageBytes - 1) / kZelHugePageBytes * kZelHugePageBytes;
    if (uiStart > uiMapped)
        munmap(pMapped, uiStart - uiMapped);
    const uintptr_t uiEnd = uiStart + nBytes;
    if (uiMapped + nMapped > uiEnd)
        munmap(reinterpret_cast<void*>(uiEnd), uiMapped + nMapped - uiEnd);
    ZelAdviseHugePages(reinterpret_cast<void*>(uiStart), nBytes);
    return reinterpret_cast<void*>(uiStart);
}

void ZelUnmapHugeBlock(void* pBlock, size_t nBytes)
{
    if (pBlock != nullptr && nBytes > 0)
        munmap(pBlock, nBytes);
}

void ZelFaultInFreshBlock(void* pBlock, size_t nBytes)
{
    if (pBlock == nullptr || nBytes == 0)
        return;
    unsigned char* pBytes = static_cast<unsigned char*>(pBlock);
    const long nPieces = static_cast<long>((nBytes + kZelHugePageBytes - 1) / kZelHugePageBytes);
#pragma omp parallel for schedule(static) if (nBytes >= kSharedZeroBytes)
    for (long nPiece = 0; nPiece < nPieces; ++nPiece)
    {
        const size_t nStart = static_cast<size_t>(nPiece) * kZelHugePageBytes;
        const size_t nEnd = nStart + kZelHugePageBytes < nBytes ? nStart + kZelHugePageBytes : nBytes;
#ifdef MADV_POPULATE_WRITE
        // The system faults the pages in without a write from here; older
        // systems refuse, and the zeroes are written as before.
        if (madvise(pBytes + nStart, nEnd - nStart, MADV_POPULATE_WRITE) == 0)
            continue;
#endif
        std::memset(pBytes + nStart, 0, nEnd - nStart);
    }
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
