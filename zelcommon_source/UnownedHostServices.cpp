/*
 * Looks the host up again on each call, so a later change of application is noticed; null at
 * either step leads to the shared plain services.
 */
#include "UnownedHostServices.h"

#include "PlainHostServices.h"
#include "ZelSysApp.h"

HostServices& UnownedHostServices()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        if (HostServices* pHost = pApp->GetTreeModelHost())
            return *pHost;
    return PlainHostServices::Shared();
}
