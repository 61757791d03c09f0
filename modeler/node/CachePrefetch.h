#pragma once

#include "node/CNode.h"

#include <cstddef>
#include <cstdint>

// Asks the memory system for a range of bytes at once, so that the reads
// (or, with bForWrite, the writes) that follow do not each wait for their
// own cache miss, one after another.
template <bool bForWrite = false> inline void PrefetchBytes(const void* pStart, size_t nBytes)
{
    if (pStart == nullptr || nBytes == 0)
        return;
    constexpr std::uintptr_t kLine = 64;
    std::uintptr_t uAddress = reinterpret_cast<std::uintptr_t>(pStart) & ~(kLine - 1);
    const std::uintptr_t uEnd = reinterpret_cast<std::uintptr_t>(pStart) + nBytes;
    for (; uAddress < uEnd; uAddress += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(uAddress), bForWrite ? 1 : 0);
}

// All of a node's property records: its compute reads a few dozen records
// spread over the block, and on a tree whose records no longer fit in the
// cache each read would otherwise miss on its own.
inline void PrefetchPropertyRecords(const CNode& node)
{
    const size_t nCount = node.Records().size();
    if (nCount > 0)
        PrefetchBytes(node.Records().GetPropertyRecord(0), nCount * sizeof(NodePropertyRecord));
}
