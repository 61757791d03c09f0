#include "node/NodeRecordPool.h"

#include "ZelHugePages.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
// A kind's first slab holds a small tree's nodes; later ones double up to
// the largest.
const size_t kFirstSlabBytes = size_t(64) << 10;
const size_t kLargestSlabBytes = size_t(32) << 20;
// Blocks keep the alignment of new[]'s default.
const size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

size_t Rounded(size_t nBytes, size_t nAlignment)
{
    return (nBytes + nAlignment - 1) / nAlignment * nAlignment;
}
} // namespace

NodeRecordPool& NodeRecordPool::Instance()
{
    // Never destroyed: nodes held by other static objects may give their
    // blocks back during the program's exit.
    static NodeRecordPool* s_pPool = new NodeRecordPool();
    return *s_pPool;
}

NodeRecordPool::SizeClass& NodeRecordPool::ClassOf(size_t nBytes)
{
    for (SizeClass& sizeClass : m_vClasses)
    {
        if (sizeClass.m_nBytes == nBytes)
            return sizeClass;
    }
    m_vClasses.emplace_back();
    m_vClasses.back().m_nBytes = nBytes;
    return m_vClasses.back();
}

void NodeRecordPool::SlabDeleter::operator()(unsigned char* pSlab) const
{
    std::free(pSlab);
}

void NodeRecordPool::AddSlab(SizeClass& sizeClass)
{
    const size_t nBlock = sizeClass.m_nBytes;
    const size_t nSlabBytes = std::max(sizeClass.m_nNextSlabBytes, kFirstSlabBytes);
    sizeClass.m_nNextSlabBytes = std::min(2 * nSlabBytes, kLargestSlabBytes);
    const size_t nBlocks = std::max<size_t>(1, nSlabBytes / nBlock);
    // Huge-page slabs start on a huge page, so that every page of them can be one.
    const bool bHuge = nBlocks * nBlock >= kZelHugePageBytes;
    const size_t nAlignment = bHuge ? kZelHugePageBytes : kAlignment;
    const size_t nBytes = Rounded(nBlocks * nBlock, nAlignment);
    auto* pSlab = static_cast<unsigned char*>(std::aligned_alloc(nAlignment, nBytes));
    if (pSlab == nullptr)
        throw std::bad_alloc();
    // A large slab is faulted in at once by every thread rather than block
    // by block as nodes are made (zeroes; the records are made in place later).
    if (bHuge)
        ZelZeroFreshBlock(pSlab, nBytes);
    m_vSlabs.emplace_back(pSlab);
    // Handed out from the slab's start: the last pushed goes first.
    for (size_t i = nBlocks; i-- > 0;)
        sizeClass.m_vFree.push_back(pSlab + i * nBlock);
}

void* NodeRecordPool::Take(size_t nBytes)
{
    const size_t nBlock = Rounded(nBytes, kAlignment);
    std::lock_guard<std::mutex> lock(m_mutex);
    SizeClass& sizeClass = ClassOf(nBlock);
    if (sizeClass.m_vFree.empty())
        AddSlab(sizeClass);
    void* pBlock = sizeClass.m_vFree.back();
    sizeClass.m_vFree.pop_back();
    return pBlock;
}

void NodeRecordPool::Give(void* pBlock, size_t nBytes)
{
    if (pBlock == nullptr)
        return;
    const size_t nBlock = Rounded(nBytes, kAlignment);
    std::lock_guard<std::mutex> lock(m_mutex);
    ClassOf(nBlock).m_vFree.push_back(pBlock);
}
