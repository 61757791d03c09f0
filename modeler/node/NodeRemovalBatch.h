#pragma once

class CNodeGenerator;

// While one lives on this thread, generators take nodes out of their lists
// lazily: each removal is noted, and every list that lost nodes is compacted
// once when the outermost batch ends. Deleting a subtree of n nodes then
// costs one pass per list instead of one per node. Between removal and the
// end of the batch a generator's lists may still hold the removed addresses:
// nothing inside one may read the nodes through those lists or add nodes (a
// new node could take a removed one's address).
class NodeRemovalBatch
{
public:
    NodeRemovalBatch();
    ~NodeRemovalBatch();
    NodeRemovalBatch(const NodeRemovalBatch&) = delete;
    NodeRemovalBatch& operator=(const NodeRemovalBatch&) = delete;

    // True inside a batch on this thread; outside one a removal happens at once.
    static bool IsOpen();
    // The generator's FlushRemovedNodes runs when the outermost batch ends;
    // enlist once per batch (only inside one).
    static void Enlist(CNodeGenerator* pGenerator);
};
