/*
 * Lets a pass close the host's progress display only if it opened it. m_bOpen holds the host's
 * answer to Begin, and Step keeps its number and text so RepeatStep can send them again.
 */
#include "model/PassProgress.h"

#include "HostProgress.h"

#include <cstdarg>
#include <cstdio>

PassProgress::PassProgress(HostProgress& host) : m_host(host) {}

PassProgress::~PassProgress()
{
    End();
}

void PassProgress::Begin(const char* pTitle, int nSteps)
{
    // Begin answers false while another display is open: that one is not ours to close.
    if (!m_bOpen)
        m_bOpen = m_host.BeginProgress(pTitle, nSteps, true);
}

bool PassProgress::Step(int nStep, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    // Text longer than 127 characters is cut, still null-terminated.
    std::vsnprintf(m_acText, sizeof(m_acText), pFormat, args);
    va_end(args);
    m_nStep = nStep;
    return m_host.StepProgress(nStep, m_acText);
}

bool PassProgress::RepeatStep()
{
    return m_host.StepProgress(m_nStep, m_acText);
}

void PassProgress::End()
{
    if (m_bOpen)
        m_host.EndProgress();
    m_bOpen = false;
}
