#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Verdaxion
{

// A host-supplied heap. When installed, every core allocation and release goes
// through it instead of malloc/free.
class CoreAllocator
{
public:
    virtual         ~CoreAllocator() {}
    virtual void*   Alloc(size_t uiSize, int nFlag) = 0;
    virtual void    Free(void* pBlock) = 0;
};

// Every core block starts with this header; the caller gets the address behind it.
const size_t c_uiCoreBlockHeaderSize = 8;

// Flags handed to the allocator: ordinary storage, or the shared temporary blocks.
const int c_nCoreAllocFlagTemporary = 0;
const int c_nCoreAllocFlagNormal = 1;

// Heap accounting. Each accessor gives the address of the process-wide value so
// that a host can install an allocator or read the statistics. Node updates
// allocate from OpenMP workers, so the counters are relaxed atomics: cheap, and
// no data race, though a reading taken during parallel work is approximate.
using CoreHeapCounter = std::atomic<uint64_t>;
CoreAllocator**  CoreAllocatorSlot();
CoreHeapCounter* CoreHeapBytesInUse();
CoreHeapCounter* CoreHeapPeakBytes();
CoreHeapCounter* CoreHeapAllocationCount();

// Raw blocks: the header holds the byte length. Null on failure (also when
// uiSize + header would not fit in 64 bits). pName is a label for the caller's
// bookkeeping only.
void*           CoreAllocate(size_t uiSize, const char* pName, int nFlag);
void            CoreDeallocate(void*& pBlock);

template <class T>
inline void CoreDeallocate(T*& pBlock)
{
    void* pRaw = const_cast<void*>(static_cast<const void*>(pBlock));
    CoreDeallocate(pRaw);
    pBlock = nullptr;
}

// Array storage: the header holds the element count, the accounting uses
// count * element size + header. Null when the product overflows.
void*           CoreAllocateElements(size_t uiCount, size_t uiElementSize, const char* pName, int nFlag);
void            CoreDeallocateElements(void*& pBlock, size_t uiElementSize);

template <class T>
inline T* CoreAllocateArray(size_t uiCount, const char* pName = nullptr, int nFlag = c_nCoreAllocFlagNormal)
{
    return static_cast<T*>(CoreAllocateElements(uiCount, sizeof(T), pName ? pName : "CArray", nFlag));
}

template <class T>
inline void CoreDeallocateArray(T*& pBlock)
{
    void* pRaw = const_cast<void*>(static_cast<const void*>(pBlock));
    CoreDeallocateElements(pRaw, sizeof(T));
    pBlock = nullptr;
}

} // namespace Verdaxion
