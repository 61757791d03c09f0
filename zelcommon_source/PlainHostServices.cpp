/*
 * Answers host requests with fixed results and no side effects, so calling code can run its usual
 * path when no real host exists. Arguments are ignored, except that the two path methods hand back
 * a copy of their text.
 */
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
    // A null path becomes an empty string, because building a std::string from a null pointer is
    // undefined.
    return pPath != nullptr ? std::string(pPath) : std::string();
}

std::string PlainHostServices::MakeAbsolutePath(const char* pPath)
{
    return pPath != nullptr ? std::string(pPath) : std::string();
}

PlainHostServices& PlainHostServices::Shared()
{
    // Built on the first call, and once only even if several threads arrive together.
    static PlainHostServices s_services;
    return s_services;
}

bool PlainHostServices::BeginProgress(const char* pTitle, int nSteps, bool bFlag)
{
    (void)pTitle;
    (void)nSteps;
    (void)bFlag;
    return true;
}

bool PlainHostServices::StepProgress(int nStep, const char* pMessage)
{
    (void)nStep;
    (void)pMessage;
    return true;
}

int PlainHostServices::ResolveNodeGeneratorConflict(const char* pText, const char* pDetails)
{
    (void)pText;
    (void)pDetails;
    return 3;
}

ZelProperty* PlainHostServices::CreateCurveProperty(ZelPropertyContainer* pContainer, const char* pName,
                                                    bool bPersistent)
{
    (void)pContainer;
    (void)pName;
    (void)bPersistent;
    // Callers must be ready for null here, whatever container they pass.
    return nullptr;
}
