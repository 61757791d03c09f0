#include "node/NodeStoragePool.h"

namespace
{
// A kind's first slab holds a small tree's nodes; later ones double up to
// the largest.
const size_t kFirstSlabBytes = size_t(64) << 10;
const size_t kLargestSlabBytes = size_t(32) << 20;
} // namespace

NodeStoragePool::NodeStoragePool()
    // A compute makes its nodes one after another, over many levels: a
    // fresh slab faulted in whole would make the system zero pages that no
    // node uses yet.
    : m_pool(kFirstSlabBytes, kLargestSlabBytes, ZelSlabPool::EFreshSlabs::FaultInOnUse)
{
}

NodeStoragePool& NodeStoragePool::Instance()
{
    // Never destroyed: nodes held by other static objects may give their
    // storage back during the program's exit.
    static NodeStoragePool* s_pPool = new NodeStoragePool();
    return *s_pPool;
}
