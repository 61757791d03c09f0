/*
 * Holds the process's one pointer to the host application, set by the constructor and cleared by
 * the destructor. The pointer is atomic, so worker threads can look it up without a lock.
 */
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

HostServices* ZelSysApp::TreeModelHost()
{
    ZelSysApp* pApp = g_pInstance.load();
    return pApp != nullptr ? pApp->GetTreeModelHost() : nullptr;
}

bool ZelSysApp::Register()
{
    ZelSysApp* pExpected = nullptr;
    if (g_pInstance.compare_exchange_strong(pExpected, this))
        return true;
    // The failed exchange has loaded the registered object into pExpected, so a second call on
    // that same object returns false without a message.
    if (pExpected != this)
        ZelPrintf(pExpected, "[FATALERROR]Two classes have registered as the ZelSysApp class!");
    return false;
}

void ZelSysApp::Unregister()
{
    ZelSysApp* pExpected = this;
    g_pInstance.compare_exchange_strong(pExpected, nullptr);
}
