#include "shell/ui/CQtIdleTimer.h"

CQtIdleTimer::CQtIdleTimer(QObject* pParent) : m_pTimer(new QTimer(pParent))
{
    m_pTimer->setSingleShot(true);
}

void CQtIdleTimer::Start(int nMilliseconds)
{
    m_pTimer->setSingleShot(true);
    m_pTimer->start(nMilliseconds);
}
