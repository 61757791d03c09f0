#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The order in which a cage welds its branches: by rank (a branch's place in
// the tree), queueing order among equal ranks. Branches queue themselves from
// the compute's workers in any order; this makes the welded mesh the same on
// every run. Returns queue indices, one per rank.
std::vector<uint32_t> OrderCageBranches(const std::vector<size_t>& ranks);
