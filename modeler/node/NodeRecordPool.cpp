#include "node/NodeRecordPool.h"

namespace
{
// A kind's first slab holds a small tree's nodes; later ones double up to
// the largest.
const size_t kFirstSlabBytes = size_t(64) << 10;
const size_t kLargestSlabBytes = size_t(32) << 20;
} // namespace

NodeRecordPool::NodeRecordPool()
    : m_pool(kFirstSlabBytes, kLargestSlabBytes)
{
}

NodeRecordPool& NodeRecordPool::Instance()
{
    // Never destroyed: nodes held by other static objects may give their
    // blocks back during the program's exit.
    static NodeRecordPool* s_pPool = new NodeRecordPool();
    return *s_pPool;
}
