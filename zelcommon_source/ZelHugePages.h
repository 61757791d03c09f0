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
