#include "ZelSlabPool.h"

#include "ZelHugePages.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <omp.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block lying free is out of bounds for the address sanitizer, as memory
// given back to the general allocator is: a use after it was given back shows.
#define ZEL_SLAB_POISON(pBlock, nBytes) ASAN_POISON_MEMORY_REGION(pBlock, nBytes)
#define ZEL_SLAB_UNPOISON(pBlock, nBytes) ASAN_UNPOISON_MEMORY_REGION(pBlock, nBytes)
#else
#define ZEL_SLAB_POISON(pBlock, nBytes) ((void)(pBlock), (void)(nBytes))
#define ZEL_SLAB_UNPOISON(pBlock, nBytes) ((void)(pBlock), (void)(nBytes))
#endif

namespace
{
size_t Rounded(size_t nBytes, size_t nAlignment)
{
    return (nBytes + nAlignment - 1) / nAlignment * nAlignment;
}
} // namespace

ZelSlabPool::ZelSlabPool(size_t nFirstSlabBytes, size_t nLargestSlabBytes, EFreshSlabs eFreshSlabs)
    : m_nFirstSlabBytes(nFirstSlabBytes)
    , m_nLargestSlabBytes(std::max(nFirstSlabBytes, nLargestSlabBytes))
    , m_eFreshSlabs(eFreshSlabs)
{
}

ZelSlabPool::~ZelSlabPool() = default;

void ZelSlabPool::SlabDeleter::operator()(unsigned char* pSlab) const
{
    if (m_nMappedBytes > 0)
        ZelUnmapHugeBlock(pSlab, m_nMappedBytes);
    else
        std::free(pSlab);
}

size_t ZelSlabPool::ClassOf(size_t nBlock)
{
    for (size_t i = 0; i < m_vClasses.size(); ++i)
    {
        if (m_vClasses[i].m_nBytes == nBlock)
            return i;
    }
    m_vClasses.emplace_back();
    m_vClasses.back().m_nBytes = nBlock;
    return m_vClasses.size() - 1;
}

std::unique_ptr<unsigned char, ZelSlabPool::SlabDeleter> ZelSlabPool::NewSlab(size_t nBlock, size_t nSlabBytes,
                                                                              size_t& nBlocks, EFreshSlabs eFreshSlabs,
                                                                              bool& bZeroed)
{
    nBlocks = std::max<size_t>(1, nSlabBytes / nBlock);
    if (nBlocks * nBlock >= kZelHugePageBytes)
    {
        // Straight from the system: zero already, so never written here, and
        // on huge pages, so a slab costs a fault per huge page, not one per
        // small page.
        const size_t nBytes = Rounded(nBlocks * nBlock, kZelHugePageBytes);
        std::unique_ptr<unsigned char, SlabDeleter> pSlab(static_cast<unsigned char*>(ZelMapHugeBlock(nBytes)),
                                                          SlabDeleter{nBytes});
        if (!pSlab)
            throw std::bad_alloc();
        // A slab filled at once is faulted in by every thread; threads that
        // are busy already fault in their own blocks side by side.
        if (eFreshSlabs == EFreshSlabs::FaultInAtOnce && !omp_in_parallel())
            ZelFaultInFreshBlock(pSlab.get(), nBytes);
        bZeroed = true;
        return pSlab;
    }
    if (eFreshSlabs == EFreshSlabs::FaultInOnUse)
    {
        // Zeroed storage: memory fresh from the system is zero already, so
        // this writes nothing there and leaves its pages unfaulted.
        std::unique_ptr<unsigned char, SlabDeleter> pSlab(
            static_cast<unsigned char*>(std::calloc(Rounded(nBlocks * nBlock, kAlignment), 1)));
        if (!pSlab)
            throw std::bad_alloc();
        bZeroed = true;
        return pSlab;
    }
    std::unique_ptr<unsigned char, SlabDeleter> pSlab(
        static_cast<unsigned char*>(std::aligned_alloc(kAlignment, Rounded(nBlocks * nBlock, kAlignment))));
    if (!pSlab)
        throw std::bad_alloc();
    bZeroed = false;
    return pSlab;
}

void ZelSlabPool::AddSlab(size_t nClass, std::unique_ptr<unsigned char, SlabDeleter> pSlab, size_t nBlocks,
                          bool bZeroed)
{
    SizeClass& sizeClass = m_vClasses[nClass];
    const size_t nBlock = sizeClass.m_nBytes;
    // Room for the bookkeeping first: a failure leaves the pool as it was.
    m_vStorage.reserve(m_vStorage.size() + 1);
    m_vSlabs.reserve(m_vSlabs.size() + 1);
    // Room for every block of the class, so that giving one back never allocates.
    sizeClass.m_vFree.reserve(sizeClass.m_nBlocks + nBlocks);
    sizeClass.m_nBlocks += nBlocks;
    unsigned char* pStart = pSlab.get();
    const Slab slab{reinterpret_cast<uintptr_t>(pStart), reinterpret_cast<uintptr_t>(pStart) + nBlocks * nBlock,
                    nClass};
    m_vSlabs.insert(std::upper_bound(m_vSlabs.begin(), m_vSlabs.end(), slab,
                                     [](const Slab& a, const Slab& b) { return a.m_uiStart < b.m_uiStart; }),
                    slab);
    m_vStorage.push_back(std::move(pSlab));
    ZEL_SLAB_POISON(pStart, nBlocks * nBlock);
    // Fresh blocks of a slab made at the same time by another request join
    // the free ones, handed out from that slab's start: the last pushed goes first.
    for (size_t i = sizeClass.m_nFreshLeft; i-- > 0;)
        sizeClass.m_vFree.push_back(sizeClass.m_pFresh + i * nBlock);
    sizeClass.m_pFresh = pStart;
    sizeClass.m_nFreshLeft = nBlocks;
    sizeClass.m_bFreshZeroed = bZeroed;
}

void* ZelSlabPool::Take(size_t nBytes)
{
    bool bZeroed = false;
    return Take(nBytes, bZeroed);
}

void* ZelSlabPool::Take(size_t nBytes, bool& bZeroed)
{
    const size_t nBlock = Rounded(std::max<size_t>(nBytes, 1), kAlignment);
    std::unique_lock<std::mutex> lock(m_mutex);
    const size_t nClass = ClassOf(nBlock);
    while (m_vClasses[nClass].m_vFree.empty() && m_vClasses[nClass].m_nFreshLeft == 0)
    {
        // A request of the same size that finds the class empty while its
        // next slab is being made waits for that slab. Each making one of
        // its own doubled the size every time: a team starting on a fresh
        // pool took slabs many times what it used, and wrote their pages.
        if (m_vClasses[nClass].m_bGrowing)
        {
            m_slabAdded.wait(lock);
            continue;
        }
        SizeClass& sizeClass = m_vClasses[nClass];
        const size_t nSlabBytes = std::max(sizeClass.m_nNextSlabBytes, m_nFirstSlabBytes);
        sizeClass.m_nNextSlabBytes = std::min(2 * nSlabBytes, m_nLargestSlabBytes);
        sizeClass.m_bGrowing = true;
        // Made without the lock: a large slab takes a while to fault in, and
        // requests that find a free block need not wait for it.
        lock.unlock();
        size_t nBlocks = 0;
        bool bSlabZeroed = false;
        std::unique_ptr<unsigned char, SlabDeleter> pSlab;
        try
        {
            pSlab = NewSlab(nBlock, nSlabBytes, nBlocks, m_eFreshSlabs, bSlabZeroed);
        }
        catch (...)
        {
            lock.lock();
            m_vClasses[nClass].m_bGrowing = false;
            m_slabAdded.notify_all();
            throw;
        }
        lock.lock();
        // The classes' list may have grown meanwhile: the class by its index.
        m_vClasses[nClass].m_bGrowing = false;
        m_slabAdded.notify_all();
        AddSlab(nClass, std::move(pSlab), nBlocks, bSlabZeroed);
    }
    SizeClass& sizeClass = m_vClasses[nClass];
    void* pBlock = nullptr;
    if (!sizeClass.m_vFree.empty())
    {
        pBlock = sizeClass.m_vFree.back();
        sizeClass.m_vFree.pop_back();
        bZeroed = false;
    }
    else
    {
        pBlock = sizeClass.m_pFresh;
        sizeClass.m_pFresh += nBlock;
        --sizeClass.m_nFreshLeft;
        bZeroed = sizeClass.m_bFreshZeroed;
    }
    ZEL_SLAB_UNPOISON(pBlock, nBlock);
    return pBlock;
}

void ZelSlabPool::Give(void* pBlock, size_t nBytes)
{
    if (pBlock == nullptr)
        return;
    const size_t nBlock = Rounded(std::max<size_t>(nBytes, 1), kAlignment);
    std::lock_guard<std::mutex> lock(m_mutex);
    ZEL_SLAB_POISON(pBlock, nBlock);
    m_vClasses[ClassOf(nBlock)].m_vFree.push_back(pBlock);
}

bool ZelSlabPool::GiveOwned(void* pBlock)
{
    if (pBlock == nullptr)
        return false;
    const uintptr_t uiBlock = reinterpret_cast<uintptr_t>(pBlock);
    std::lock_guard<std::mutex> lock(m_mutex);
    // The last slab that starts at or before the block.
    auto it = std::upper_bound(m_vSlabs.begin(), m_vSlabs.end(), uiBlock,
                               [](uintptr_t ui, const Slab& slab) { return ui < slab.m_uiStart; });
    if (it == m_vSlabs.begin())
        return false;
    --it;
    if (uiBlock >= it->m_uiEnd)
        return false;
    ZEL_SLAB_POISON(pBlock, m_vClasses[it->m_nClass].m_nBytes);
    m_vClasses[it->m_nClass].m_vFree.push_back(pBlock);
    return true;
}
