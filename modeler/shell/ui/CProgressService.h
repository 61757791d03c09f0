#pragma once

#include "CWindowContentLock.h"
#include "shell/ProgressPacer.h"

#include <functional>

class CProgressDialog;
class QWidget;

// The main window's one progress dialog: made by Begin, shown only when the
// task outlasts the show delay, updated at most four times a second, deleted
// by End. No nesting: a second Begin is refused and the first dialog stays.
// While the dialog shows, the window's contents take no input but its close
// box still asks (the owner decides what a close during a run does).
class CProgressService
{
public:
    // The clock answers seconds.
    CProgressService(QWidget* pParent, std::function<double()> fnClock);
    ~CProgressService();

    CProgressService(const CProgressService&) = delete;
    CProgressService& operator=(const CProgressService&) = delete;

    bool Begin(const char* pTitle, int nMaximum, bool bCancellable);
    // False once the user cancelled.
    bool Step(int nValue, const char* pText);
    // True when the dialog had been shown.
    bool End();

    bool IsOpen() const { return m_pDialog != nullptr; }
    CProgressDialog* GetDialog() const { return m_pDialog; }

private:
    QWidget* m_pParent;
    std::function<double()> m_fnClock;
    CProgressDialog* m_pDialog = nullptr;
    CProgressPacer m_pacer;
    CWindowContentLock m_lock;
};
