/*
 * Keeps a fixed set of process-wide scratch buffers that are lent to one holder at a time and
 * reused instead of freed. A caller gets a buffer from Acquire, which picks a free block, or from
 * Lock on a given block, and returns it with Unlock by index; Find turns a data pointer back into
 * that index. One mutex shared by all blocks guards their flags, capacities and pointers.
 */
#include "Core/SharedHeapBlock.h"

#include "Core/CoreAllocator.h"
#include "Core/ErrorHandler.h"

namespace Verdaxion
{

CSharedHeapBlock::CSharedHeapBlock()
    : m_pData(nullptr)
    , m_uiCapacity(0)
    , m_bLocked(false)
{
}

CSharedHeapBlock::~CSharedHeapBlock()
{
    // The data is left to the end of the process.
}

// A function-local static is built on first use, so static initialisers elsewhere can already ask
// for a block.
CSharedHeapBlock* CSharedHeapBlock::Blocks()
{
    static CSharedHeapBlock s_acBlocks[c_nNumBlocks];
    return s_acBlocks;
}

std::mutex& CSharedHeapBlock::CriticalSection()
{
    static std::mutex s_cCriticalSection;
    return s_cCriticalSection;
}

CSharedHeapBlock& CSharedHeapBlock::Block(int nIndex)
{
    CORE_ASSERT_FATAL(nIndex >= 0 && nIndex < c_nNumBlocks, "CSharedHeapBlock index out of range");
    return Blocks()[nIndex];
}

// The caller must hold CriticalSection(); std::mutex is not recursive, so taking it again here
// would hang Lock and Acquire.
unsigned char* CSharedHeapBlock::LockUnguarded(size_t uiSize, const char* pLabel)
{
    if (m_bLocked)
    {
        ReportCoreError("CSharedHeapBlock::Lock(), overlapping tmp buffer requests; likely CCore::UnlockTmpBuffer was not called");
        return nullptr;
    }

    // A block without data must still hand out a usable buffer.
    if (uiSize == 0)
        uiSize = 1;

    // Only a block that is too small is replaced, and its old contents are not carried over. A
    // request for 100 bytes on a 256-byte block keeps the 256 bytes.
    if (m_uiCapacity < uiSize)
    {
        CoreDeallocate(m_pData);
        // The capacity stays 0 until the allocation succeeds, so after a failure the next request
        // allocates again instead of handing out null.
        m_uiCapacity = 0;
        m_pData = static_cast<unsigned char*>(CoreAllocate(uiSize, "CSharedHeapBlock::Lock", c_nCoreAllocFlagTemporary));
        if (!m_pData)
            return nullptr;
        m_uiCapacity = uiSize;
    }

    m_bLocked = true;
    m_strName.Format("%s", pLabel ? pLabel : "");
    return m_pData;
}

unsigned char* CSharedHeapBlock::Lock(size_t uiSize, const char* pLabel)
{
    std::lock_guard<std::mutex> cLock(CriticalSection());
    return LockUnguarded(uiSize, pLabel);
}

unsigned char* CSharedHeapBlock::Acquire(size_t uiSize, const char* pLabel, int& nIndex)
{
    std::lock_guard<std::mutex> cLock(CriticalSection());

    CSharedHeapBlock* pBlocks = Blocks();
    nIndex = -1;
    // The first pass wants a free block that is already large enough and needs no allocation; only
    // when there is none does the second pass take the first free block and let it grow.
    for (int i = 0; i < c_nNumBlocks && nIndex < 0; ++i)
        if (!pBlocks[i].m_bLocked && pBlocks[i].m_uiCapacity >= uiSize)
            nIndex = i;
    for (int i = 0; i < c_nNumBlocks && nIndex < 0; ++i)
        if (!pBlocks[i].m_bLocked)
            nIndex = i;
    if (nIndex < 0)
        return nullptr;

    unsigned char* pData = pBlocks[nIndex].LockUnguarded(uiSize, pLabel);
    // The allocation can still fail, and then the index must not name a block that the caller does
    // not hold.
    if (!pData)
        nIndex = -1;
    return pData;
}

bool CSharedHeapBlock::Unlock(int nIndex)
{
    std::lock_guard<std::mutex> cLock(CriticalSection());

    if (nIndex < 0 || nIndex >= c_nNumBlocks || !Blocks()[nIndex].m_bLocked)
    {
        ReportCoreError("CSharedHeapBlock::Unlock() called when buffer was not locked");
        return false;
    }
    CSharedHeapBlock& cBlock = Blocks()[nIndex];
    cBlock.m_bLocked = false;
    cBlock.m_strName = "";
    return true;
}

int CSharedHeapBlock::Find(const void* pBuffer)
{
    // A block that has not allocated yet has a null m_pData and would match a null argument.
    if (!pBuffer)
        return -1;
    std::lock_guard<std::mutex> cLock(CriticalSection());
    for (int i = 0; i < c_nNumBlocks; ++i)
        if (Blocks()[i].m_pData == pBuffer)
            return i;
    return -1;
}

} // namespace Verdaxion
