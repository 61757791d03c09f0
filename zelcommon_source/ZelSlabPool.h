#pragma once

#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// Storage for blocks of a few sizes that are made and freed in large numbers
// (tens of thousands of a size in a large model). Blocks are cut from large
// slabs and freed blocks are kept per size for the next request, so the
// general allocator (which degrades as many small chunks fragment it) never
// sees them. A size's slabs double up to a limit, so a few blocks take
// little and many take few slabs. Slabs are kept until the pool is
// destroyed. Thread-safe.
class ZelSlabPool
{
public:
    // Slabs of a huge page or more are mapped straight from the system on
    // huge-page bounds with huge pages advised (one fault per huge page, not
    // one per small page), and come zeroed: nothing writes them before their
    // blocks' owners do.
    enum class EFreshSlabs
    {
        // Large slabs are faulted in by every thread at once when made: for
        // blocks that are filled at once (a load).
        FaultInAtOnce,
        // Slabs are left as the system gives them, their pages faulted in as
        // blocks are first written: for sizes whose slabs fill over many
        // requests, where most of a fresh slab may stay unused for long.
        FaultInOnUse
    };

    // A size's first slab holds nFirstSlabBytes (at least one block); later
    // ones double up to nLargestSlabBytes.
    ZelSlabPool(size_t nFirstSlabBytes, size_t nLargestSlabBytes,
                EFreshSlabs eFreshSlabs = EFreshSlabs::FaultInAtOnce);
    ~ZelSlabPool();
    ZelSlabPool(const ZelSlabPool&) = delete;
    ZelSlabPool& operator=(const ZelSlabPool&) = delete;

    // Alignment of every block: that of new[]'s default.
    static constexpr size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    // Uninitialised storage of nBytes (> 0); throws std::bad_alloc when the
    // system has no memory left.
    void* Take(size_t nBytes);
    // The same, and bZeroed tells whether the block is known to hold zeroes:
    // never handed out before, from a slab that came zeroed (the system's
    // fresh memory is), so a caller that wants zeroes need not write them.
    void* Take(size_t nBytes, bool& bZeroed);
    // Gives back storage Take handed out for the same size.
    void Give(void* pBlock, size_t nBytes);
    // Gives back pBlock when it lies in one of the pool's slabs (for callers
    // that free without a size); false, with nothing done, otherwise.
    bool GiveOwned(void* pBlock);

private:
    struct SizeClass
    {
        size_t m_nBytes = 0;
        size_t m_nNextSlabBytes = 0;
        size_t m_nBlocks = 0; // in all of the class's slabs
        std::vector<void*> m_vFree;
        // The newest slab's blocks never handed out, from its start on; taken
        // after the free ones.
        unsigned char* m_pFresh = nullptr;
        size_t m_nFreshLeft = 0;
        bool m_bFreshZeroed = false;
        // A request is making the class's next slab (without the lock).
        bool m_bGrowing = false;
    };
    struct Slab
    {
        uintptr_t m_uiStart = 0;
        uintptr_t m_uiEnd = 0;
        size_t m_nClass = 0;
    };
    // Frees a slab: mapped straight from the system when m_nMappedBytes is
    // set, else from the general allocator.
    struct SlabDeleter
    {
        size_t m_nMappedBytes = 0;
        void operator()(unsigned char* pSlab) const;
    };
    size_t ClassOf(size_t nBlock);
    // A slab of about nSlabBytes (at least one block) for nBlocks blocks;
    // bZeroed tells whether it holds zeroes.
    static std::unique_ptr<unsigned char, SlabDeleter> NewSlab(size_t nBlock, size_t nSlabBytes, size_t& nBlocks,
                                                               EFreshSlabs eFreshSlabs, bool& bZeroed);
    // Makes the slab the class's fresh blocks.
    void AddSlab(size_t nClass, std::unique_ptr<unsigned char, SlabDeleter> pSlab, size_t nBlocks, bool bZeroed);

    const size_t m_nFirstSlabBytes;
    const size_t m_nLargestSlabBytes;
    const EFreshSlabs m_eFreshSlabs;
    std::mutex m_mutex;
    std::condition_variable m_slabAdded; // a class's slab in the making was added, or failed
    std::vector<SizeClass> m_vClasses;
    std::vector<Slab> m_vSlabs; // by start address
    std::vector<std::unique_ptr<unsigned char, SlabDeleter>> m_vStorage;
};
