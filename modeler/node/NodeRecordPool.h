#pragma once

#include "ZelSlabPool.h"

#include <cstddef>

// Storage for the nodes' record blocks. Every node of a kind asks for the
// same block size, and a tree makes and frees tens of thousands of them, so
// they come from slabs (ZelSlabPool) and never from the general allocator.
// Thread-safe; one per process.
class NodeRecordPool
{
public:
    static NodeRecordPool& Instance();

    // Uninitialised storage of nBytes (> 0), aligned for any record.
    void* Take(size_t nBytes) { return m_pool.Take(nBytes); }
    // Gives back storage Take handed out for the same size.
    void Give(void* pBlock, size_t nBytes) { m_pool.Give(pBlock, nBytes); }

private:
    NodeRecordPool();

    ZelSlabPool m_pool;
};
