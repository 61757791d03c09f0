#pragma once

// The single-shot timer that starts an idle pass; the window's is a QTimer,
// tests count the starts.
class IdleTimer
{
public:
    virtual ~IdleTimer() = default;
    virtual bool IsActive() const = 0;
    // Fires once after the delay.
    virtual void Start(int nMilliseconds) = 0;
};
