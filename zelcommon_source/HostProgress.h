#pragma once

// The host's progress display and busy cursor around a long operation.
class HostProgress
{
public:
    virtual ~HostProgress() = default;
    // Opens a progress display; false when one is already open. Callers end
    // with EndProgress on every path.
    virtual bool BeginProgress(const char* pTitle, int nSteps, bool bFlag) = 0;
    // False once the user has cancelled.
    virtual bool StepProgress(int nStep, const char* pMessage) = 0;
    virtual void EndProgress() = 0;
    virtual void SetWaitCursor() = 0;
    // Undoes one SetWaitCursor.
    virtual void RestoreCursor() = 0;
};
