#include "PlainHostServices.h"

void PlainHostServices::PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated)
{
    (void)pObject;
    (void)pDescription;
    (void)bCreated;
}

void PlainHostServices::RefreshPropertyBar(bool bRebuild, bool bNow)
{
    (void)bRebuild;
    (void)bNow;
}

std::string PlainHostServices::MakeRelativePath(const char* pPath)
{
    return pPath != nullptr ? std::string(pPath) : std::string();
}

std::string PlainHostServices::MakeAbsolutePath(const char* pPath)
{
    return pPath != nullptr ? std::string(pPath) : std::string();
}

PlainHostServices& PlainHostServices::Shared()
{
    static PlainHostServices s_services;
    return s_services;
}
