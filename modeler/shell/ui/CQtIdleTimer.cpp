/*
 * Runs a QTimer made once by Create; Start does nothing before that and restarts a running wait.
 */
#include "shell/ui/CQtIdleTimer.h"

void CQtIdleTimer::Create(QObject* pParent)
{
    if (m_pTimer != nullptr)
        return;
    m_pTimer = new QTimer(pParent);
    m_pTimer->setSingleShot(true);
}

void CQtIdleTimer::Start(int nMilliseconds)
{
    if (m_pTimer == nullptr)
        return;
    m_pTimer->setSingleShot(true);
    m_pTimer->start(nMilliseconds);
}
