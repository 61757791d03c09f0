// Blocks cut from slabs: distinct, aligned, kept apart across slabs of
// growing size, and given back for the next request of their size.

#include "ZelHugePages.h"
#include "ZelSlabPool.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace
{
// Takes nCount blocks of nBytes, fills each with its own byte and checks
// that no block overwrote another (blocks overlapping, or a slab too small).
std::vector<void*> TakeFilled(ZelSlabPool& pool, size_t nBytes, size_t nCount)
{
    std::vector<void*> vBlocks;
    for (size_t i = 0; i < nCount; ++i)
    {
        void* pBlock = pool.Take(nBytes);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pBlock) % ZelSlabPool::kAlignment, 0u);
        std::memset(pBlock, static_cast<int>(i % 251), nBytes);
        vBlocks.push_back(pBlock);
    }
    for (size_t i = 0; i < nCount; ++i)
    {
        const auto* pBytes = static_cast<const unsigned char*>(vBlocks[i]);
        EXPECT_TRUE(std::all_of(pBytes, pBytes + nBytes, [&](unsigned char c) { return c == i % 251; }))
            << "block " << i << " of " << nBytes << " bytes";
    }
    return vBlocks;
}
} // namespace

TEST(ZelSlabPool, BlocksStayApartAcrossGrowingSlabs)
{
    struct Case
    {
        size_t nFirstSlab;
        size_t nLargestSlab;
        size_t nBlock;
        size_t nCount;
    };
    const Case cases[] = {
        {size_t(64) << 10, size_t(4) << 20, 1, 200},          // rounded up to the alignment
        {size_t(64) << 10, size_t(4) << 20, 200, 5000},       // several doublings
        {size_t(64) << 10, size_t(4) << 20, 48 << 10, 150},   // one block per first slab; huge slabs later
        {size_t(64) << 10, size_t(64) << 10, 100 << 10, 3},   // blocks larger than any slab
        {size_t(64) << 10, size_t(32) << 20, 33 << 10, 1200}, // slabs large enough to be zeroed by all threads
    };
    for (const Case& c : cases)
    {
        ZelSlabPool pool(c.nFirstSlab, c.nLargestSlab);
        const std::vector<void*> vBlocks = TakeFilled(pool, c.nBlock, c.nCount);
        std::vector<uintptr_t> vStarts;
        for (void* p : vBlocks)
            vStarts.push_back(reinterpret_cast<uintptr_t>(p));
        std::sort(vStarts.begin(), vStarts.end());
        for (size_t i = 1; i < vStarts.size(); ++i)
            EXPECT_GE(vStarts[i] - vStarts[i - 1], c.nBlock) << "blocks of " << c.nBlock << " bytes overlap";
        for (void* p : vBlocks)
            pool.Give(p, c.nBlock);
    }
}

TEST(ZelSlabPool, GivenBlocksServeTheirSizeAgain)
{
    ZelSlabPool pool(size_t(64) << 10, size_t(1) << 20);
    std::vector<void*> vSmall = TakeFilled(pool, 96, 1000);
    std::vector<void*> vLarge = TakeFilled(pool, 5000, 40);
    // Given back by size, or found by address.
    for (size_t i = 0; i < vSmall.size(); ++i)
    {
        if (i % 2 == 0)
            pool.Give(vSmall[i], 96);
        else
            EXPECT_TRUE(pool.GiveOwned(vSmall[i]));
    }
    for (void* p : vLarge)
        EXPECT_TRUE(pool.GiveOwned(p));
    // Every block comes back, and a size's blocks never serve another size.
    std::vector<void*> vAgain = TakeFilled(pool, 96, 1000);
    std::sort(vSmall.begin(), vSmall.end());
    std::sort(vAgain.begin(), vAgain.end());
    EXPECT_EQ(vAgain, vSmall);
    std::vector<void*> vLargeAgain = TakeFilled(pool, 5000, 40);
    std::sort(vLarge.begin(), vLarge.end());
    std::sort(vLargeAgain.begin(), vLargeAgain.end());
    EXPECT_EQ(vLargeAgain, vLarge);
}

TEST(ZelSlabPool, OwnsOnlyItsSlabs)
{
    ZelSlabPool pool(size_t(64) << 10, size_t(1) << 20);
    ZelSlabPool other(size_t(64) << 10, size_t(1) << 20);
    void* pBlock = pool.Take(4000);
    void* pOthers = other.Take(4000);
    void* pHeap = std::malloc(4000);
    EXPECT_FALSE(pool.GiveOwned(nullptr));
    EXPECT_FALSE(pool.GiveOwned(pHeap));
    EXPECT_FALSE(pool.GiveOwned(pOthers));
    EXPECT_TRUE(pool.GiveOwned(pBlock));
    EXPECT_EQ(pool.Take(4000), pBlock);
    std::free(pHeap);
}

// Requests of one size that meet a fresh pool at the same moment share the
// slab one of them is making: each making its own, twice the size of the
// last, made a team starting on a fresh pool take and write many times the
// memory it used. The first slab holds every block the threads take.
TEST(ZelSlabPool, RequestsMeetingAnEmptySizeShareItsNextSlab)
{
    // A slab of a huge page is mapped and faulted in: its making takes long
    // enough for the others to arrive meanwhile.
    const size_t nSlab = kZelHugePageBytes;
    const size_t nBlock = 4096;
    const int nThreads = 8;
    for (int nRound = 0; nRound < 4; ++nRound)
    {
        ZelSlabPool pool(nSlab, size_t(32) << 20);
        std::vector<uintptr_t> vStarts(nThreads);
        std::atomic<int> nReady{0};
        std::vector<std::thread> vThreads;
        for (int i = 0; i < nThreads; ++i)
        {
            vThreads.emplace_back([&, i] {
                nReady.fetch_add(1);
                while (nReady.load() < nThreads)
                    std::this_thread::yield();
                vStarts[static_cast<size_t>(i)] = reinterpret_cast<uintptr_t>(pool.Take(nBlock));
            });
        }
        for (std::thread& thread : vThreads)
            thread.join();
        const auto bounds = std::minmax_element(vStarts.begin(), vStarts.end());
        EXPECT_LT(*bounds.second - *bounds.first, nSlab) << "round " << nRound;
        for (uintptr_t uiStart : vStarts)
            pool.Give(reinterpret_cast<void*>(uiStart), nBlock);
    }
}

#if defined(__SANITIZE_ADDRESS__)
// A block lying free is out of bounds for the address sanitizer, so a use
// after it was given back shows as it does with the general allocator.
TEST(ZelSlabPool, FreeBlocksAreOutOfBoundsForTheSanitizer)
{
    ZelSlabPool pool(4096, 4096);
    char* pA = static_cast<char*>(pool.Take(48));
    char* pB = static_cast<char*>(pool.Take(48));
    EXPECT_FALSE(__asan_region_is_poisoned(pA, 48)) << "a block taken";
    EXPECT_TRUE(__asan_address_is_poisoned(pB + 48)) << "the blocks not yet taken";
    pool.Give(pA, 48);
    EXPECT_TRUE(__asan_address_is_poisoned(pA)) << "a block given back";
    EXPECT_EQ(pool.Take(48), pA);
    EXPECT_FALSE(__asan_region_is_poisoned(pA, 48)) << "the block taken again";
    EXPECT_TRUE(pool.GiveOwned(pB));
    EXPECT_TRUE(__asan_address_is_poisoned(pB + 47)) << "a block given back by address";
    pool.Give(pA, 48);
}
#endif

TEST(ZelHugePages, FreshBlocksAreZeroedWhole)
{
    // Small, not a whole huge page, and shared by the threads (with a ragged end).
    for (const size_t nBytes : {size_t(1), size_t(4097), kZelHugePageBytes + 5, (size_t(17) << 20) + 3})
    {
        std::vector<unsigned char> vBytes(nBytes + 2, 0xCD);
        ZelZeroFreshBlock(vBytes.data() + 1, nBytes);
        EXPECT_EQ(vBytes.front(), 0xCD);
        EXPECT_EQ(vBytes.back(), 0xCD);
        EXPECT_TRUE(std::all_of(vBytes.begin() + 1, vBytes.end() - 1, [](unsigned char c) { return c == 0; }))
            << nBytes << " bytes";
    }
}

// A pool whose slabs fill over many requests leaves a fresh slab's pages to
// be faulted in as its blocks are written: a first request must not make the
// system zero megabytes that no block uses yet. A pool for blocks filled at
// once faults its slab in whole.
TEST(ZelSlabPool, FreshSlabPagesAreFaultedInOnlyWhenAsked)
{
    const size_t kSlab = size_t(8) << 20;
    const size_t kBlock = size_t(64) << 10;
    const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const std::pair<ZelSlabPool::EFreshSlabs, bool> aCases[] = {
        {ZelSlabPool::EFreshSlabs::FaultInOnUse, false},
        {ZelSlabPool::EFreshSlabs::FaultInAtOnce, true},
    };
    for (const auto& [eFresh, bWholeResident] : aCases)
    {
        ZelSlabPool pool(kSlab, kSlab, eFresh);
        // The first block starts the slab; its second half lies untouched.
        auto* pBlock = static_cast<unsigned char*>(pool.Take(kBlock));
        const uintptr_t uiFrom = (reinterpret_cast<uintptr_t>(pBlock) + kSlab / 2 + kPage - 1) / kPage * kPage;
        const size_t nPages = (kSlab / 2 - kPage) / kPage;
        std::vector<unsigned char> vResident(nPages, 0);
        ASSERT_EQ(mincore(reinterpret_cast<void*>(uiFrom), nPages * kPage, vResident.data()), 0);
        const auto nResident = static_cast<size_t>(
            std::count_if(vResident.begin(), vResident.end(), [](unsigned char c) { return (c & 1) != 0; }));
        if (bWholeResident)
            EXPECT_EQ(nResident, nPages) << "a slab filled at once is faulted in whole";
        else
            EXPECT_EQ(nResident, 0u) << "an unused part of a fresh slab stays unfaulted";
        pool.Give(pBlock, kBlock);
    }
}

// A block is reported zeroed only while it was never handed out and its
// slab came zeroed; then it holds zeroes indeed. A block given back and
// taken again is not, nor one of a slab the system did not zero.
TEST(ZelSlabPool, OnlyFreshBlocksOfZeroedSlabsAreReportedZeroed)
{
    const size_t kBlock = 4096;
    struct SCase
    {
        const char* m_pName;
        ZelSlabPool::EFreshSlabs m_eFresh;
        bool m_bFreshZeroed;
    };
    const SCase aCases[] = {
        {"slabs faulted in on use", ZelSlabPool::EFreshSlabs::FaultInOnUse, true},
        {"small slabs faulted in at once", ZelSlabPool::EFreshSlabs::FaultInAtOnce, false},
    };
    for (const SCase& c : aCases)
    {
        // Three slabs' worth: 4, 8 and 16 blocks.
        ZelSlabPool pool(4 * kBlock, 16 * kBlock, c.m_eFresh);
        std::vector<void*> vBlocks;
        for (int i = 0; i < 28; ++i)
        {
            bool bZeroed = !c.m_bFreshZeroed;
            auto* pBlock = static_cast<unsigned char*>(pool.Take(kBlock, bZeroed));
            EXPECT_EQ(bZeroed, c.m_bFreshZeroed) << c.m_pName << ", block " << i;
            if (bZeroed)
            {
                EXPECT_TRUE(std::all_of(pBlock, pBlock + kBlock, [](unsigned char b) { return b == 0; }))
                    << c.m_pName << ", block " << i;
            }
            std::memset(pBlock, 0x5a, kBlock);
            vBlocks.push_back(pBlock);
        }
        pool.Give(vBlocks[3], kBlock);
        bool bZeroed = true;
        EXPECT_EQ(pool.Take(kBlock, bZeroed), vBlocks[3]) << c.m_pName;
        EXPECT_FALSE(bZeroed) << c.m_pName << ": a block given back holds what it was given with";
        for (void* pBlock : vBlocks)
            pool.Give(pBlock, kBlock);
    }
}
