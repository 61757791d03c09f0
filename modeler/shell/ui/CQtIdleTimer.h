#pragma once

#include "shell/IdleTimer.h"

#include <QTimer>

// The idle timer as a single-shot QTimer owned by the window.
class CQtIdleTimer : public IdleTimer
{
public:
    explicit CQtIdleTimer(QObject* pParent);
    bool IsActive() const override { return m_pTimer->isActive(); }
    void Start(int nMilliseconds) override;
    QTimer* GetTimer() const { return m_pTimer; }

private:
    QTimer* m_pTimer; // owned by the parent
};
