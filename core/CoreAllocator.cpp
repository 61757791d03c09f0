/*
 * Allocates core memory with a small header in front of each block and keeps running totals of it.
 * The header holds the element count (the byte size for raw blocks), from which the release works
 * out how much to subtract. Memory comes from the installed allocator, or from malloc when there
 * is none. The choice is made anew on each call, so the allocator must not change while blocks are
 * out.
 */
#include "Core/CoreAllocator.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace Verdaxion
{

namespace
{

CoreAllocator*  g_pAllocator = nullptr;
CoreHeapCounter g_uiBytesInUse{0};
CoreHeapCounter g_uiPeakBytes{0};
CoreHeapCounter g_uiAllocationCount{0};

// Takes uiTotal bytes (header included), stores the header value and accounts
// for the block. Returns the address behind the header.
void* AllocateAccounted(size_t uiTotal, uint64_t uiHeaderValue, int nFlag)
{
    // The flag reaches only an installed allocator; malloc has no use for it.
    void* pRaw = g_pAllocator ? g_pAllocator->Alloc(uiTotal, nFlag) : std::malloc(uiTotal);
    if (!pRaw)
        return nullptr;

    std::memcpy(pRaw, &uiHeaderValue, sizeof(uiHeaderValue));
    // fetch_add returns the old total, so the size is added again to get the total including this
    // block.
    const uint64_t uiInUse = g_uiBytesInUse.fetch_add(uiTotal, std::memory_order_relaxed) + uiTotal;
    uint64_t uiPeak = g_uiPeakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads uiPeak, so the loop ends once this total is stored or another
    // thread has recorded one at least as high.
    while (uiPeak < uiInUse && !g_uiPeakBytes.compare_exchange_weak(uiPeak, uiInUse, std::memory_order_relaxed))
    {
    }
    g_uiAllocationCount.fetch_add(1, std::memory_order_relaxed);

    return static_cast<unsigned char*>(pRaw) + c_uiCoreBlockHeaderSize;
}

// Gives the block back; uiElementSize is 1 for raw blocks.
void ReleaseAccounted(void*& pBlock, size_t uiElementSize)
{
    if (!pBlock)
        return;

    // Steps back from the caller's address to the start of the real allocation, which is what the
    // allocator must get back.
    unsigned char* pRaw = static_cast<unsigned char*>(pBlock) - c_uiCoreBlockHeaderSize;
    uint64_t uiHeaderValue = 0;
    std::memcpy(&uiHeaderValue, pRaw, sizeof(uiHeaderValue));
    // Ten elements of 12 bytes: the header holds 10, so 120 bytes plus the header are subtracted,
    // just what the allocation added. A different element size here would skew the total.
    g_uiBytesInUse.fetch_sub(uiHeaderValue * uiElementSize + c_uiCoreBlockHeaderSize, std::memory_order_relaxed);

    if (g_pAllocator)
        g_pAllocator->Free(pRaw);
    else
        std::free(pRaw);
    // Clears the caller's pointer, so a second release through it does nothing.
    pBlock = nullptr;
}

} // namespace

CoreAllocator** CoreAllocatorSlot()         { return &g_pAllocator; }
CoreHeapCounter* CoreHeapBytesInUse()       { return &g_uiBytesInUse; }
CoreHeapCounter* CoreHeapPeakBytes()        { return &g_uiPeakBytes; }
CoreHeapCounter* CoreHeapAllocationCount()  { return &g_uiAllocationCount; }

void* CoreAllocate(size_t uiSize, const char* /*pName*/, int nFlag)
{
    // Without this check the sum could wrap round to a tiny allocation.
    if (uiSize > std::numeric_limits<size_t>::max() - c_uiCoreBlockHeaderSize)
        return nullptr;
    return AllocateAccounted(uiSize + c_uiCoreBlockHeaderSize, uiSize, nFlag);
}

void CoreDeallocate(void*& pBlock)
{
    ReleaseAccounted(pBlock, 1);
}

void* CoreAllocateElements(size_t uiCount, size_t uiElementSize, const char* /*pName*/, int nFlag)
{
    // Also keeps the division below from dividing by zero.
    if (uiElementSize == 0)
        return nullptr;
    // count * size + header must fit in 64 bits.
    if (uiCount > (std::numeric_limits<size_t>::max() - c_uiCoreBlockHeaderSize) / uiElementSize)
        return nullptr;
    return AllocateAccounted(uiCount * uiElementSize + c_uiCoreBlockHeaderSize, uiCount, nFlag);
}

void CoreDeallocateElements(void*& pBlock, size_t uiElementSize)
{
    ReleaseAccounted(pBlock, uiElementSize);
}

} // namespace Verdaxion
