/*
 * Routes failed checks to a replaceable handler held in an atomic pointer, which starts as one
 * that prints to stderr and aborts.
 */
#include "Core/CoreAssert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace Verdaxion
{

namespace
{

void DefaultAssertHandler(const char* pMessage, const char* pFile, int nLine)
{
    std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", pMessage, pFile, nLine);
    std::fflush(stderr);
    std::abort();
}

std::atomic<CoreAssertHandler> g_pAssertHandler(&DefaultAssertHandler);

} // namespace

CoreAssertHandler SetCoreAssertHandler(CoreAssertHandler pHandler)
{
    // Null restores the default, so the pointer loaded on a failure is never null.
    return g_pAssertHandler.exchange(pHandler ? pHandler : &DefaultAssertHandler);
}

void CoreAssertFailed(const char* pMessage, const char* pFile, int nLine)
{
    g_pAssertHandler.load()(pMessage, pFile, nLine);
}

void CoreAssertFatal(const char* pMessage, const char* pFile, int nLine)
{
    CoreAssertFailed(pMessage, pFile, nLine);
    // Reached only when an installed handler returns.
    std::abort();
}

} // namespace Verdaxion
