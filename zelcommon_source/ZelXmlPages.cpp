#include "ZelXmlPages.h"

#include "ZelSlabPool.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <mutex>
#include <new>

namespace
{
// The parser's pages are 32 KB and a small header; pages for single large
// values are a little larger. Requests are rounded to a step so that the
// sizes stay few.
const size_t kSmallestPooledBytes = size_t(16) << 10;
const size_t kLargestPooledBytes = size_t(64) << 10;
const size_t kStepBytes = size_t(1) << 10;
const size_t kFirstSlabBytes = size_t(256) << 10;
const size_t kLargestSlabBytes = size_t(32) << 20;

ZelSlabPool& Pool()
{
    // Never destroyed: documents held by static objects free their pages
    // during the program's exit.
    static ZelSlabPool* s_pPool = new ZelSlabPool(kFirstSlabBytes, kLargestSlabBytes);
    return *s_pPool;
}

size_t StepOf(size_t nBytes)
{
    return (nBytes + kStepBytes - 1) / kStepBytes * kStepBytes;
}
} // namespace

bool ZelXmlPages::Pooled(size_t nBytes)
{
    return nBytes >= kSmallestPooledBytes && nBytes <= kLargestPooledBytes;
}

void* ZelXmlPages::Allocate(size_t nBytes)
{
    if (!Pooled(nBytes))
        return std::malloc(nBytes);
    try
    {
        return Pool().Take(StepOf(nBytes));
    }
    catch (const std::bad_alloc&)
    {
        // The parser reports a failed allocation as out of memory.
        return nullptr;
    }
}

void ZelXmlPages::Free(void* pBlock)
{
    // A block from before the install, or of another size, is the general
    // allocator's.
    if (pBlock != nullptr && !Pool().GiveOwned(pBlock))
        std::free(pBlock);
}

void ZelXmlPages::Install()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] { pugi::set_memory_management_functions(&ZelXmlPages::Allocate, &ZelXmlPages::Free); });
}
