// The nodes' storage pool: a compute makes its nodes over many levels, so a
// fresh slab must not be faulted in whole when made (the system would zero
// megabytes no node uses yet); its pages come in as nodes are written.

#include "node/NodeStoragePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

TEST(NodeStoragePool, AFreshLargeSlabIsFaultedInOnlyWhereBlocksAreTaken)
{
    // A size no node has, so its slabs are this test's alone: they double
    // from 64 KB, so past 9 MB the blocks come from a slab of 8 MB or more,
    // about a megabyte into it.
    const size_t kBlock = 4016;
    const size_t kTaken = size_t(9) << 20;
    const uintptr_t kHuge = uintptr_t(2) << 20;
    NodeStoragePool& pool = NodeStoragePool::Instance();
    std::vector<void*> vBlocks;
    for (size_t n = 0; n < kTaken; n += kBlock)
        vBlocks.push_back(pool.Take(kBlock));
    const uintptr_t uiLast = reinterpret_cast<uintptr_t>(vBlocks.back()) + kBlock;
    const uintptr_t uiPrevious = reinterpret_cast<uintptr_t>(vBlocks[vBlocks.size() - 2]);
    ASSERT_EQ(uiPrevious + kBlock, uiLast - kBlock) << "the last blocks lie side by side in one slab";

    // Two huge pages past the last block's, still inside its slab.
    const uintptr_t uiFrom = (uiLast + kHuge - 1) / kHuge * kHuge + kHuge;
    const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t nPages = kHuge / kPage;
    std::vector<unsigned char> vResident(nPages, 0);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(uiFrom), kHuge, vResident.data()), 0);
    EXPECT_EQ(std::count_if(vResident.begin(), vResident.end(), [](unsigned char c) { return (c & 1) != 0; }), 0)
        << "no page of the slab past its taken blocks is faulted in";
    for (void* pBlock : vBlocks)
        pool.Give(pBlock, kBlock);
}
