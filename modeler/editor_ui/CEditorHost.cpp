/*
 * One unowned static pointer holds the installed host; a host being destroyed clears it only if a
 * later Install has not already put another there.
 */
#include "CEditorHost.h"

namespace
{
CEditorHost* s_pHost = nullptr;
}

CEditorHost::~CEditorHost()
{
    if (s_pHost == this)
        s_pHost = nullptr;
}

CEditorHost* CEditorHost::Instance()
{
    return s_pHost;
}

void CEditorHost::Install(CEditorHost* pHost)
{
    s_pHost = pHost;
}

bool CEditorHost::IsCompiler()
{
    return s_pHost != nullptr && s_pHost->GetProgram() == EProgram::Compiler;
}

ModelerEditorRequests* CEditorHost::ModelerRequests()
{
    return s_pHost != nullptr ? s_pHost->GetModelerRequests() : nullptr;
}
