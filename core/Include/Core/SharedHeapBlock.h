#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "Core/FixedString.h"

namespace Verdaxion
{

// One of sixteen process-wide temporary buffers. A block keeps its memory
// after it is unlocked so that later requests of similar size allocate nothing.
// One critical section guards all sixteen.
class CSharedHeapBlock
{
public:
    static const int        c_nNumBlocks = 16;

                            CSharedHeapBlock();
    virtual                 ~CSharedHeapBlock();

    // Locks the block for a user and makes sure it holds at least uiSize bytes
    // (at least one byte). Null when it is already locked or memory runs out;
    // in the latter case the block stays unlocked.
    unsigned char*          Lock(size_t uiSize, const char* pLabel);

    unsigned char*          GetData() const         { return m_pData; }
    uint64_t                GetCapacity() const     { return m_uiCapacity; }
    const char*             GetName() const         { return m_strName.c_str(); }
    bool                    IsLocked() const        { return m_bLocked; }

    // Locks the first unlocked block that is large enough, else the first
    // unlocked block (which grows). Null when all sixteen are locked.
    static unsigned char*   Acquire(size_t uiSize, const char* pLabel, int& nIndex);
    static bool             Unlock(int nIndex);
    // Index of the block whose data is pBuffer, or -1.
    static int              Find(const void* pBuffer);
    static CSharedHeapBlock& Block(int nIndex);

private:
                            CSharedHeapBlock(const CSharedHeapBlock&) = delete;
    CSharedHeapBlock&       operator=(const CSharedHeapBlock&) = delete;

    unsigned char*          LockUnguarded(size_t uiSize, const char* pLabel);
    static CSharedHeapBlock* Blocks();
    static std::mutex&      CriticalSection();

    unsigned char*          m_pData;
    uint64_t                m_uiCapacity;
    CBasicFixedString<256>  m_strName;
    bool                    m_bLocked;
};

} // namespace Verdaxion
