/*
 * Hands out fixed-size blocks from one allocation and keeps the free ones as a stack of
 * references. Allocate pops a reference and grows the pool through reserve when the stack is
 * empty, Release pushes it back, and Resolve turns it into an address. The stack has room for one
 * entry per block, so the free count must not exceed the block count. Nothing here locks, so
 * threads sharing a pool must synchronise themselves.
 */
#pragma once

// Definitions of CBlockPool; included by BlockPool.h only.

#include <cstring>
#include <limits>
#include <new>

namespace Verdaxion
{

template <int STORAGE>
inline CBlockPool<STORAGE>::CBlockPool(uint32_t uiBlockSize, uint32_t uiReserve)
    : m_pData(nullptr)
    , m_pStorage(nullptr)
    , m_pFreeList(nullptr)
    , m_uiSize(0)
    , m_uiCurrent(0)
    , m_uiBlockSize(uiBlockSize)
{
    CORE_ASSERT(uiBlockSize > 0, "CBlockPool block size is 0");
    if (uiReserve > 0)
        reserve(uiReserve);
}

template <int STORAGE>
inline CBlockPool<STORAGE>::~CBlockPool()
{
    // Each block is expected to be back by now; the pool runs no destructors on what is still in
    // them.
    CORE_ASSERT(m_uiCurrent == m_uiSize, "m_uiCurrent == m_uiSize");
    ReleaseBytes(m_pStorage);
    ReleaseRefs(m_pFreeList);
    m_pData = nullptr;
    m_uiSize = 0;
    m_uiCurrent = 0;
}

template <int STORAGE>
inline unsigned char* CBlockPool<STORAGE>::AllocateBytes(size_t uiBytes)
{
    if constexpr (STORAGE == 1)
        return static_cast<unsigned char*>(CoreAllocate(uiBytes, "CBlockPool", c_nCoreAllocFlagNormal));
    else
        return new (std::nothrow) unsigned char[uiBytes];
}

template <int STORAGE>
inline void CBlockPool<STORAGE>::ReleaseBytes(unsigned char*& pBytes)
{
    if constexpr (STORAGE == 1)
        CoreDeallocate(pBytes);
    else
    {
        delete[] pBytes;
        pBytes = nullptr;
    }
}

template <int STORAGE>
inline uint32_t* CBlockPool<STORAGE>::AllocateRefs(size_t uiCount)
{
    if constexpr (STORAGE == 1)
        return CoreAllocateArray<uint32_t>(uiCount, "CBlockPool", c_nCoreAllocFlagNormal);
    else
        return new (std::nothrow) uint32_t[uiCount];
}

template <int STORAGE>
inline void CBlockPool<STORAGE>::ReleaseRefs(uint32_t*& pRefs)
{
    if constexpr (STORAGE == 1)
        CoreDeallocateArray(pRefs);
    else
    {
        delete[] pRefs;
        pRefs = nullptr;
    }
}

template <int STORAGE>
inline bool CBlockPool<STORAGE>::reserve(uint32_t uiBlocks)
{
    if (m_uiSize >= uiBlocks)
        return true;
    if (m_uiBlockSize == 0)
        return false;

    // Every reference must fit in 32 bits: blocks * block size + 4 <= 2^32 - 1.
    const uint64_t uiDataBytes = uint64_t(uiBlocks) * m_uiBlockSize + 4;
    if (uiDataBytes > std::numeric_limits<uint32_t>::max())
        return false;

    // Room to place data + 4 (the first block) on an aligned address.
    unsigned char* pStorage = AllocateBytes(static_cast<size_t>(uiDataBytes) + c_uiAlignment);
    uint32_t* pFreeList = AllocateRefs(uiBlocks);
    // The old pool has not been touched yet, so a failure of either allocation leaves it usable.
    if (!pStorage || !pFreeList)
    {
        ReleaseBytes(pStorage);
        ReleaseRefs(pFreeList);
        return false;
    }

    const uintptr_t uiFirst = reinterpret_cast<uintptr_t>(pStorage) + 4;
    // With storage at 0x1000 the first block would fall on 0x1004, so the pad is 12: data starts
    // at 0x100C and the first block at 0x1010.
    const size_t uiPad = (c_uiAlignment - uiFirst % c_uiAlignment) % c_uiAlignment;
    unsigned char* pData = pStorage + uiPad;

    if (m_pData)
    {
        // References are offsets from the data start, so blocks and free list can be copied
        // without adjusting them.
        std::memcpy(pData, m_pData, size_t(m_uiSize) * m_uiBlockSize + 4);
        std::memcpy(pFreeList, m_pFreeList, size_t(m_uiCurrent) * sizeof(uint32_t));
    }
    else
        std::memset(pData, 0, 4);
    ReleaseBytes(m_pStorage);
    ReleaseRefs(m_pFreeList);

    m_pStorage = pStorage;
    m_pData = pData;
    m_pFreeList = pFreeList;
    // Needs the old m_uiSize, so the size is updated afterwards. With 32-byte blocks, growing from
    // 1 to 3 pushes 36 and 68, and the next Allocate returns 68.
    for (uint32_t i = m_uiSize; i < uiBlocks; ++i)
        m_pFreeList[m_uiCurrent++] = 4 + i * m_uiBlockSize;
    m_uiSize = uiBlocks;
    return true;
}

template <int STORAGE>
inline CRef CBlockPool<STORAGE>::Allocate()
{
    if (m_uiCurrent == 0)
    {
        // Block counts go 0, 1, 3, 7 and so on. The sum is formed in 64 bits so that it cannot
        // wrap before the check.
        const uint64_t uiGrown = 2 * uint64_t(m_uiSize) + 1;
        if (uiGrown > std::numeric_limits<uint32_t>::max() || !reserve(static_cast<uint32_t>(uiGrown)))
            return 0;
    }
    return m_pFreeList[--m_uiCurrent];
}

template <int STORAGE>
inline bool CBlockPool<STORAGE>::IsBlockRef(CRef cRef) const
{
    // With two 32-byte blocks, 4 and 36 pass, 20 fails the remainder test and 68 fails the range
    // test. An empty pool fails the range test, so a block size of 0 never reaches the modulo.
    return cRef >= 4 && (size_t)cRef < (size_t(m_uiSize) * m_uiBlockSize + 4) && (cRef - 4) % m_uiBlockSize == 0;
}

template <int STORAGE>
inline void CBlockPool<STORAGE>::Release(CRef cRef)
{
    if (cRef == 0)
        return;
    // A foreign reference or one release too many would write past the free list.
    if (!CORE_ASSERT(IsBlockRef(cRef), "(size_t)cRef < (m_uiSize * m_uiBlockSize + 4)"))
        return;
    if (!CORE_ASSERT(m_uiCurrent < m_uiSize, "m_uiCurrent < m_uiSize"))
        return;
    m_pFreeList[m_uiCurrent++] = cRef;
}

template <int STORAGE>
inline void* CBlockPool<STORAGE>::Resolve(CRef cRef)
{
    return const_cast<void*>(static_cast<const CBlockPool*>(this)->Resolve(cRef));
}

template <int STORAGE>
inline const void* CBlockPool<STORAGE>::Resolve(CRef cRef) const
{
    // Reference 0 stands for no block and gives null without an assertion, unlike a reference past
    // the end.
    if (cRef == 0)
        return nullptr;
    if (!CORE_ASSERT((size_t)cRef < (size_t(m_uiSize) * m_uiBlockSize + 4), "(size_t)cRef < (m_uiSize * m_uiBlockSize + 4)"))
        return nullptr;
    return m_pData + cRef;
}

} // namespace Verdaxion
