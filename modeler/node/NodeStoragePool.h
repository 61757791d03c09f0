#pragma once

#include "ZelSlabPool.h"

#include <cstddef>

// Storage for the nodes and their record blocks. Every node of a kind (and
// its record block) has the same size, and a tree makes and frees tens of
// thousands of them at once, so they come from slabs (ZelSlabPool) and never
// from the general allocator, which walks its free lists for each. Thread-safe;
// one per process.
class NodeStoragePool
{
public:
    static NodeStoragePool& Instance();

    // Uninitialised storage of nBytes (> 0), aligned for any node or record;
    // throws std::bad_alloc when the system has no memory left.
    void* Take(size_t nBytes) { return m_pool.Take(nBytes); }
    // Gives back storage Take handed out for the same size.
    void Give(void* pBlock, size_t nBytes) { m_pool.Give(pBlock, nBytes); }

private:
    NodeStoragePool();

    ZelSlabPool m_pool;
};
