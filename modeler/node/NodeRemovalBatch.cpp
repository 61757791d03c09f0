#include "node/NodeRemovalBatch.h"

#include "node/CNodeGenerator.h"

#include <vector>

namespace
{
// Per thread: an OpenMP worker outside any batch removes at once.
thread_local int t_nDepth = 0;
thread_local std::vector<CNodeGenerator*> t_vPending;
} // namespace

NodeRemovalBatch::NodeRemovalBatch()
{
    ++t_nDepth;
}

NodeRemovalBatch::~NodeRemovalBatch()
{
    if (--t_nDepth > 0)
        return;
    // Taken first: a flush must not change the list being walked.
    std::vector<CNodeGenerator*> pending;
    pending.swap(t_vPending);
    for (CNodeGenerator* pGenerator : pending)
        pGenerator->FlushRemovedNodes();
}

bool NodeRemovalBatch::IsOpen()
{
    return t_nDepth > 0;
}

void NodeRemovalBatch::Enlist(CNodeGenerator* pGenerator)
{
    t_vPending.push_back(pGenerator);
}
