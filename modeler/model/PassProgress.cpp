#include "model/PassProgress.h"

#include "ZelSysApp.h"

#include <cstdarg>
#include <cstdio>

PassProgress::PassProgress() : m_pApp(ZelSysApp::Instance()) {}

PassProgress::~PassProgress()
{
    End();
}

void PassProgress::Begin(const char* pTitle, int nSteps)
{
    // Begin answers false while another display is open: that one is not ours to close.
    if (m_pApp != nullptr && !m_bOpen)
        m_bOpen = m_pApp->BeginProgress(pTitle, nSteps, true);
}

bool PassProgress::Step(int nStep, const char* pFormat, ...)
{
    if (m_pApp == nullptr)
        return true;
    char acText[128];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(acText, sizeof(acText), pFormat, args);
    va_end(args);
    return m_pApp->StepProgress(nStep, acText);
}

void PassProgress::End()
{
    if (m_bOpen && m_pApp != nullptr)
        m_pApp->EndProgress();
    m_bOpen = false;
}
