/*
 * Turns a close during a run into a cancel and a pending flag, then closes the window once nothing
 * runs. DeferDuringRun sets the flag and RunEnded queues the close.
 */
#include "shell/ui/CCloseAfterRun.h"

#include "CProgressDialog.h"
#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/CProgressService.h"
#include "shell/ui/CTimelineDockWidget.h"

#include <QMetaObject>
#include <QWidget>

CCloseAfterRun::CCloseAfterRun(QWidget& window, CMainWindowAppServices& app) : m_window(window), m_app(app) {}

bool CCloseAfterRun::IsRunning() const
{
    return m_app.IsProgressOpen() || (m_pTimeline != nullptr && m_pTimeline->IsRendering());
}

bool CCloseAfterRun::DeferDuringRun()
{
    if (!IsRunning())
        return false;
    m_bPending = true;
    if (m_app.IsProgressOpen())
    {
        CProgressDialog* pDialog = m_app.GetProgress().GetDialog();
        // A dialog without a cancel button is left running; the close stays pending.
        if (pDialog != nullptr && pDialog->GetCancelButton() != nullptr)
            pDialog->Cancel();
    }
    if (m_pTimeline != nullptr && m_pTimeline->IsRendering())
        m_pTimeline->SlotStop();
    return true;
}

void CCloseAfterRun::RunEnded()
{
    if (!m_bPending)
        return;
    QMetaObject::invokeMethod(
        &m_window,
        [this]()
        {
            // Tested again when the queued call executes, since Forget or a new run may have come
            // in between.
            if (m_bPending && !IsRunning())
                m_window.close();
        },
        Qt::QueuedConnection);
}
