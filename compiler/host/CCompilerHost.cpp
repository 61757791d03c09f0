#include "host/CCompilerHost.h"

#include <atomic>

namespace
{
std::atomic<CCompilerHost*> g_pHost{nullptr};
}

CCompilerHost::CCompilerHost()
{
    CCompilerHost* pExpected = nullptr;
    g_pHost.compare_exchange_strong(pExpected, this);
}

CCompilerHost::CCompilerHost(Unregistered)
{
}

CCompilerHost::~CCompilerHost()
{
    // A destroyed host must not stay reachable.
    CCompilerHost* pExpected = this;
    g_pHost.compare_exchange_strong(pExpected, nullptr);
}

CCompilerHost& CCompilerHost::Current()
{
    CCompilerHost* pHost = g_pHost.load();
    if (pHost != nullptr)
        return *pHost;
    static CCompilerHost s_fallback{Unregistered()};
    return s_fallback;
}
