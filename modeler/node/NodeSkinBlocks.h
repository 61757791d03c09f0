#pragma once

#include <cstddef>

// Storage for the skins' vertex blocks. A large tree holds tens of thousands
// of skins: blocks of up to a megabyte come from slabs (ZelSlabPool) in size
// steps of an eighth of a power of two, so that a freed block serves the next
// skin of its step; larger blocks come from the general allocator. A step's
// slab fills over many skins, so its pages are faulted in as they are first
// written, not all when it is made. Thread-safe.
class NodeSkinBlocks
{
public:
    // Block bytes a request of nBytes is served with: its size step, or
    // nBytes itself above the pooled sizes.
    static size_t StepBytes(size_t nBytes);

    // Uninitialised storage of nBytes (> 0); nullptr when memory runs out.
    static void* Take(size_t nBytes);
    // The same, and bZeroed tells whether it is known to hold zeroes (fresh
    // from the system).
    static void* Take(size_t nBytes, bool& bZeroed);
    // Gives back storage Take handed out for the same size.
    static void Give(void* pBlock, size_t nBytes);
};
