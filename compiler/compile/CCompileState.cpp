/*
 * Counts the steps of a compile and passes each report to the application, whose refusal sets a
 * cancel flag that stays set until Reset or SetCancelled clears it.
 */
#include "compile/CCompileState.h"

#include "ZelSysApp.h"

CCompileState& CCompileState::Instance()
{
    static CCompileState s_state;
    return s_state;
}

void CCompileState::Reset()
{
    m_uiStep.store(0);
    m_bCancelled.store(false);
}

bool CCompileState::ReportProgress(int nStep, const char* pText)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp != nullptr && !pApp->StepProgress(nStep, pText))
        m_bCancelled.store(true);
    return !m_bCancelled.load();
}

bool CCompileState::ReportCurrentStep(const char* pText)
{
    return ReportProgress(static_cast<int>(m_uiStep.load()), pText);
}

bool CCompileState::ReportStepAndAdvance(const char* pText)
{
    // Reports before counting, so the first call after Reset shows step 0 and leaves the counter
    // at 1, even when the answer is a cancel.
    const bool bGoOn = ReportCurrentStep(pText);
    m_uiStep.fetch_add(1);
    return bGoOn;
}

bool CCompileState::ReportProgressIfRunning(int nStep, const char* pText)
{
    if (IsRunning())
        return ReportProgress(nStep, pText);
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        (void)pApp->StepProgress(nStep, pText);
    return true;
}
