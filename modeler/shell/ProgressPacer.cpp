/*
 * Compares the time since the last recorded step with a limit chosen by visibility; reaching the
 * limit exactly still skips.
 */
#include "shell/ProgressPacer.h"

CProgressPacer::EStep CProgressPacer::Step(double dNow, bool bVisible) const
{
    const double dElapsed = dNow - m_dLastTime;
    if (bVisible)
        return dElapsed <= kUpdateInterval ? SKIP : UPDATE;
    return dElapsed <= kShowDelay ? SKIP : SHOW;
}

void CProgressPacer::SetText(const char* pText)
{
    if (pText != nullptr && pText[0] != '\0')
        m_strText = pText;
}
