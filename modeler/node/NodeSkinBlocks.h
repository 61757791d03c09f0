#pragma once

#include <cstddef>

// Storage for the skins' vertex blocks. A large tree holds tens of thousands
// of skins and a load fills them all at once: blocks of up to a megabyte come
// from slabs (ZelSlabPool) in size steps of an eighth of a power of two, so
// that fresh memory is faulted in a huge page at a time by every thread and a
// freed block serves the next skin of its step; larger blocks come from the
// general allocator. Thread-safe.
class NodeSkinBlocks
{
public:
    // Block bytes a request of nBytes is served with: its size step, or
    // nBytes itself above the pooled sizes.
    static size_t StepBytes(size_t nBytes);

    // Uninitialised storage of nBytes (> 0); nullptr when memory runs out.
    static void* Take(size_t nBytes);
    // Gives back storage Take handed out for the same size.
    static void Give(void* pBlock, size_t nBytes);
};
