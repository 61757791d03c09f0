#pragma once

#include "shell/IdleTimer.h"

#include <QTimer>

// The idle timer as a single-shot QTimer owned by the window. A batch
// window makes none: it is then never active and never starts.
class CQtIdleTimer : public IdleTimer
{
public:
    // Made once, owned by the parent.
    void Create(QObject* pParent);
    bool IsActive() const override { return m_pTimer != nullptr && m_pTimer->isActive(); }
    void Start(int nMilliseconds) override;
    // Null before Create.
    QTimer* GetTimer() const { return m_pTimer; }

private:
    QTimer* m_pTimer = nullptr;
};
