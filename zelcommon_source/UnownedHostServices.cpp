#include "UnownedHostServices.h"

#include "PlainHostServices.h"
#include "ZelSysApp.h"

HostServices& UnownedHostServices()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        return *pApp;
    return PlainHostServices::Shared();
}
