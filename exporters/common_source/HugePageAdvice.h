#pragma once

#include <cstddef>

// Asks the kernel to back the whole 2 MiB pages inside [pBytes, pBytes +
// nBytes) with huge pages when they are first touched. Fresh memory taken a
// small page at a time is the largest cost of reading and converting a large
// tree; a range smaller than a huge page is left as it is. Advice only: the
// memory and its contents are the same either way.
void AdviseHugePages(void* pBytes, size_t nBytes);

// The size of a huge page, for callers that align their own allocations.
constexpr size_t kHugePageBytes = size_t(2) << 20;
