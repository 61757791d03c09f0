#pragma once

#include "node/CNode.h"

#include <cstddef>
#include <cstdint>

// Asks the memory system for all of a node's property records at once. A
// node's compute reads a few dozen records spread over its block; on a tree
// whose records no longer fit in the cache each read would otherwise wait
// for its own miss, one after another.
inline void PrefetchPropertyRecords(const CNode& node)
{
    const size_t nCount = node.GetPropertyRecordCount();
    if (nCount == 0)
        return;
    constexpr std::uintptr_t kLine = 64;
    const NodePropertyRecord* pFirst = node.GetPropertyRecord(0);
    std::uintptr_t uAddress = reinterpret_cast<std::uintptr_t>(pFirst) & ~(kLine - 1);
    const std::uintptr_t uEnd = reinterpret_cast<std::uintptr_t>(pFirst + nCount);
    for (; uAddress < uEnd; uAddress += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(uAddress));
}
