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
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(m_acText, sizeof(m_acText), pFormat, args);
    va_end(args);
    m_nStep = nStep;
    return m_pApp->StepProgress(nStep, m_acText);
}

bool PassProgress::RepeatStep()
{
    return m_pApp == nullptr || m_pApp->StepProgress(m_nStep, m_acText);
}

void PassProgress::End()
{
    if (m_bOpen && m_pApp != nullptr)
        m_pApp->EndProgress();
    m_bOpen = false;
}
