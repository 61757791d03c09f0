#include "node/NodeRecordPool.h"

namespace
{
// Slabs this large come straight from the system, away from the small chunks.
const size_t kSlabBytes = size_t(1) << 20;
// Blocks keep the alignment of the slab (new[]'s default).
const size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

size_t Rounded(size_t nBytes)
{
    return (nBytes + kAlignment - 1) / kAlignment * kAlignment;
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

void* NodeRecordPool::Take(size_t nBytes)
{
    const size_t nBlock = Rounded(nBytes);
    std::lock_guard<std::mutex> lock(m_mutex);
    SizeClass& sizeClass = ClassOf(nBlock);
    if (sizeClass.m_vFree.empty())
    {
        const size_t nBlocks = nBlock >= kSlabBytes ? 1 : kSlabBytes / nBlock;
        m_vSlabs.emplace_back(new unsigned char[nBlocks * nBlock]);
        unsigned char* pSlab = m_vSlabs.back().get();
        // Handed out from the slab's start: the last pushed goes first.
        for (size_t i = nBlocks; i-- > 0;)
            sizeClass.m_vFree.push_back(pSlab + i * nBlock);
    }
    void* pBlock = sizeClass.m_vFree.back();
    sizeClass.m_vFree.pop_back();
    return pBlock;
}

void NodeRecordPool::Give(void* pBlock, size_t nBytes)
{
    if (pBlock == nullptr)
        return;
    const size_t nBlock = Rounded(nBytes);
    std::lock_guard<std::mutex> lock(m_mutex);
    ClassOf(nBlock).m_vFree.push_back(pBlock);
}
