/*
 * Sorts indices instead of the ranks themselves: ranks {5, 2, 5} give {1, 0, 2}, the stable sort
 * keeping 0 before 2.
 */
#include "meshing/cage/CageBranchOrder.h"

#include <algorithm>
#include <numeric>

std::vector<uint32_t> OrderCageBranches(const std::vector<size_t>& ranks)
{
    std::vector<uint32_t> order(ranks.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return ranks[a] < ranks[b]; });
    return order;
}
