#pragma once

#include <vector>

class CGenerator;
class CNode;

// Puts every generator's node lists in the tree's depth-first order (each
// node's children in their own order). The compute's threads add the nodes
// they make to their generator in whatever order they finish; anything that
// walks a generator's nodes (sums, identifiers, files) must not see that.
// Nodes a generator lists but the tree no longer holds keep their order at
// the end.
void OrderGeneratorNodesByTree(CNode* pRoot, const std::vector<CGenerator*>& generators);
