#include "node/NodeSkinBlocks.h"

#include "ZelSlabPool.h"

#include <new>

namespace
{
// A step's first slab holds a few skins; later ones double up to the largest.
const size_t kFirstSlabBytes = size_t(64) << 10;
const size_t kLargestSlabBytes = size_t(32) << 20;
// Larger blocks are few, and a slab of them would mostly lie unused.
const size_t kLargestPooledBytes = size_t(1) << 20;
// Below this, steps are this size.
const size_t kSmallestStepBytes = 64;

ZelSlabPool& Pool()
{
    // Never destroyed: skins held by other static objects may give their
    // blocks back during the program's exit.
    // A skin's slab of a size fills over many computes: faulting in a fresh
    // one whole made a first compute zero pages it never used.
    static ZelSlabPool* s_pPool =
        new ZelSlabPool(kFirstSlabBytes, kLargestSlabBytes, ZelSlabPool::EFreshSlabs::FaultInOnUse);
    return *s_pPool;
}
} // namespace

size_t NodeSkinBlocks::StepBytes(size_t nBytes)
{
    if (nBytes > kLargestPooledBytes)
        return nBytes;
    if (nBytes <= 8 * kSmallestStepBytes)
        return (nBytes + kSmallestStepBytes - 1) / kSmallestStepBytes * kSmallestStepBytes;
    // Eight steps from each power of two to the next: at most an eighth unused.
    size_t nPower = 8 * kSmallestStepBytes;
    while (2 * nPower < nBytes)
        nPower *= 2;
    const size_t nStep = nPower / 8;
    return (nBytes + nStep - 1) / nStep * nStep;
}

void* NodeSkinBlocks::Take(size_t nBytes)
{
    bool bZeroed = false;
    return Take(nBytes, bZeroed);
}

void* NodeSkinBlocks::Take(size_t nBytes, bool& bZeroed)
{
    bZeroed = false;
    const size_t nBlock = StepBytes(nBytes);
    if (nBlock > kLargestPooledBytes)
        return ::operator new(nBlock, std::nothrow);
    try
    {
        return Pool().Take(nBlock, bZeroed);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void NodeSkinBlocks::Give(void* pBlock, size_t nBytes)
{
    if (pBlock == nullptr)
        return;
    const size_t nBlock = StepBytes(nBytes);
    if (nBlock > kLargestPooledBytes)
        ::operator delete(pBlock);
    else
        Pool().Give(pBlock, nBlock);
}
