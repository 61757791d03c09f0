#pragma once

#include <cstddef>

// Storage for the XML parser's pages. A model file's document is millions of
// elements and attributes on pages of one size, all made by one load: pages
// come from slabs (ZelSlabPool), faulted in a huge page at a time by every
// thread and kept for the next document, instead of from the general
// allocator a small page at a time on the loading thread. Other requests go
// to the general allocator.
class ZelXmlPages
{
public:
    // Hands the parser's storage to this class, for the whole process; more
    // calls change nothing. Memory the parser took before is still freed
    // where it came from.
    static void Install();

    // The parser's storage functions.
    static void* Allocate(size_t nBytes);
    static void Free(void* pBlock);

    // Whether requests of nBytes are served from the slabs.
    static bool Pooled(size_t nBytes);
};
