#include "ZelSysApp.h"

#include "ZelFormat.h"

#include <atomic>

namespace
{
std::atomic<ZelSysApp*> g_pInstance{nullptr};
}

CInputState& ZelSysApp::GetInputState()
{
    static CInputState s_input;
    return s_input;
}

ZelSysApp::ZelSysApp()
{
    Register();
}

ZelSysApp::~ZelSysApp()
{
    // A destroyed application must not stay reachable: later prints from
    // objects that outlive it would land in freed memory.
    Unregister();
}

ZelSysApp* ZelSysApp::Instance()
{
    return g_pInstance.load();
}

bool ZelSysApp::Register()
{
    ZelSysApp* pExpected = nullptr;
    if (g_pInstance.compare_exchange_strong(pExpected, this))
        return true;
    if (pExpected != this)
        ZelPrintf(pExpected, "[FATALERROR]Two classes have registered as the ZelSysApp class!");
    return false;
}

void ZelSysApp::Unregister()
{
    ZelSysApp* pExpected = this;
    g_pInstance.compare_exchange_strong(pExpected, nullptr);
}

void ZelPrintf(ZelSysApp* pApp, const char* pFormat, ...)
{
    if (pApp == nullptr || pFormat == nullptr || pFormat[0] == '\0')
        return;
    va_list args;
    va_start(args, pFormat);
    const std::string strText = ZelFormatV(pFormat, args);
    va_end(args);
    pApp->PrintConsole(strText.c_str());
}
