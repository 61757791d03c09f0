#pragma once

#include <cstddef>

// Fresh memory costs a page fault for every small page first written, and a
// load that fills hundreds of megabytes spends more time in those faults than
// in its own work. Large blocks that are filled at once ask the system for
// huge pages instead, and are touched first by every thread: both change no
// byte, and the advice is ignored where the system offers no huge pages.
constexpr size_t kZelHugePageBytes = size_t(2) << 20;

// Advises huge pages for the whole huge pages that lie inside [pBlock,
// pBlock + nBytes); a smaller block is left alone.
void ZelAdviseHugePages(void* pBlock, size_t nBytes);

// Zeroes a block that is about to be filled, after advising huge pages for
// it; a large block is zeroed by all threads, a huge page each, so that its
// pages are faulted in side by side.
void ZelZeroFreshBlock(void* pBlock, size_t nBytes);

// nBytes (a multiple of kZelHugePageBytes) mapped fresh from the system,
// starting on a huge page, with huge pages advised; zeroed, and no page of it
// is faulted in yet. nullptr when the system has no memory left. Given back
// with ZelUnmapHugeBlock and the same size.
void* ZelMapHugeBlock(size_t nBytes);
void ZelUnmapHugeBlock(void* pBlock, size_t nBytes);

// Faults in a block fresh from the system (zeroed already) without writing
// it; a large block by all threads, a huge page each.
void ZelFaultInFreshBlock(void* pBlock, size_t nBytes);

// A tree's first compute takes tens of megabytes from the general allocator,
// a small page at a time, and on a virtual machine the page faults cost more
// than the compute. The first call makes the allocator's heap grow in large
// steps and keep large blocks in it (so that they are reused, not mapped
// afresh each time); every call advises huge pages for the part of the heap
// grown since the last one. Cheap when the heap has not grown; thread-safe.
void ZelAdviseHeapHugePages();
