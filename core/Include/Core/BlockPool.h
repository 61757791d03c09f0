#pragma once

#include <cstddef>
#include <cstdint>

#include "Core/CoreAllocator.h"
#include "Core/CoreAssert.h"

namespace Verdaxion
{

// Reference to a pool block: its byte offset inside the pool's data, 0 for none.
typedef uint32_t CRef;

// Pool of equally sized blocks addressed by 32-bit references. Block i has
// reference 4 + i * block size. References stay valid when the pool grows;
// addresses taken from them do not. STORAGE 1 takes memory from the accounted
// core heap, STORAGE 0 from array new.
//
// Blocks move by plain byte copy when the pool grows, so whatever lives in
// them must tolerate being relocated that way.
template <int STORAGE = 1>
class CBlockPool
{
    static_assert(STORAGE == 0 || STORAGE == 1, "storage flag is 0 or 1");

public:
    // Blocks start at this alignment when the block size is a multiple of it.
    static const size_t c_uiAlignment = 16;

                    CBlockPool(uint32_t uiBlockSize, uint32_t uiReserve = 0);
    virtual         ~CBlockPool();

    bool            reserve(uint32_t uiBlocks);
    CRef            Allocate();                 // 0 when the pool cannot grow
    void            Release(CRef cRef);
    void*           Resolve(CRef cRef);
    const void*     Resolve(CRef cRef) const;

    uint32_t        size() const                { return m_uiSize; }
    uint32_t        FreeCount() const           { return m_uiCurrent; }
    uint32_t        BlockSize() const           { return m_uiBlockSize; }

private:
                    CBlockPool(const CBlockPool&) = delete;
    CBlockPool&     operator=(const CBlockPool&) = delete;

    unsigned char*  AllocateBytes(size_t uiBytes);
    void            ReleaseBytes(unsigned char*& pBytes);
    uint32_t*       AllocateRefs(size_t uiCount);
    void            ReleaseRefs(uint32_t*& pRefs);
    bool            IsBlockRef(CRef cRef) const;

    unsigned char*  m_pData;        // data + reference addresses a block
    unsigned char*  m_pStorage;     // the allocation behind m_pData
    uint32_t*       m_pFreeList;    // free references, used as a stack
    uint32_t        m_uiSize;
    uint32_t        m_uiCurrent;
    uint32_t        m_uiBlockSize;
};

} // namespace Verdaxion

#include "Core/BlockPool_inl.h"
