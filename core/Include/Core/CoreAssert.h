#pragma once

namespace Verdaxion
{

// Contract checks of the core library. A violated check calls the installed
// handler with the check's text and source position. The default handler
// prints them to stderr and aborts; a host or a test may install its own.
//
// CORE_ASSERT evaluates to the condition so that the caller can take a safe
// way out when a handler returns. CORE_ASSERT_FATAL is for checks that have no
// safe way to continue: it aborts even when the handler returns.
typedef void (*CoreAssertHandler)(const char* pMessage, const char* pFile, int nLine);

// Installs a handler (null restores the default) and returns the previous one.
CoreAssertHandler   SetCoreAssertHandler(CoreAssertHandler pHandler);

void                CoreAssertFailed(const char* pMessage, const char* pFile, int nLine);
[[noreturn]] void   CoreAssertFatal(const char* pMessage, const char* pFile, int nLine);

} // namespace Verdaxion

#define CORE_ASSERT(bCondition, pMessage) \
    (static_cast<bool>(bCondition) || (::Verdaxion::CoreAssertFailed((pMessage), __FILE__, __LINE__), false))

#define CORE_ASSERT_FATAL(bCondition, pMessage) \
    do { if (!(bCondition)) ::Verdaxion::CoreAssertFatal((pMessage), __FILE__, __LINE__); } while (0)
