#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CGenerator;
class CNode;

// Puts every generator's node lists in the tree's depth-first order (each
// node's children in their own order). The compute's threads add the nodes
// they make to their generator in whatever order they finish; anything that
// walks a generator's nodes (sums, identifiers, files) must not see that.
// Nodes a generator lists but the tree no longer holds keep their order at
// the end.
//
// The walk reads every node of the tree; a recompute that reuses every node
// leaves the order as it was. So the ordering keeps what it last saw (the
// root, the root's shape count and every list's length) and does nothing
// while all of it stays the same.
class GeneratorNodeOrder
{
public:
    void Apply(CNode* pRoot, const std::vector<CGenerator*>& generators);

private:
    bool IsUnchanged(const CNode* pRoot, const std::vector<CGenerator*>& generators) const;

    const CNode* m_pRoot = nullptr;
    uint32_t m_uiShape = 0;
    std::vector<std::pair<const CGenerator*, size_t>> m_vLengths;
};
