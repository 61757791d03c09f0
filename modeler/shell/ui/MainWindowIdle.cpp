// The main window's requests, its idle pass and the activation handling.
#include "shell/ui/MainWindow.h"

#include "shell/ui/CMainWindowAppServices.h"

#include "CPropertyBar.h"
#include "document/TreeDocument.h"
#include "shell/IdlePass.h"
#include "shell/ui/CMainWindowIdleHost.h"
#include "shell/ui/CMdiAreaWithImage.h"
#include "shell/ui/CQtIdleTimer.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QTimer>

QTimer* MainWindow::GetIdleTimer() const
{
    return m_pIdleTimer->GetTimer();
}

void MainWindow::OnIdle()
{
    // The pass gets the pending requests to work from and the host to carry them out on, so this
    // method decides nothing itself.
    CIdlePass::Run(m_idleRequests, *m_pIdleHost);
}

void MainWindow::WindowActivated()
{
    FollowActiveSubWindow();
    QMdiSubWindow* pCurrent = m_pMdiArea != nullptr ? m_pMdiArea->currentSubWindow() : nullptr;
    // Activating the same sub-window again skips the switch and only refreshes the timeline.
    // Without a generation editor the last sub-window is not recorded either, so the switch is
    // still due once there is one.
    if (m_pIdleHost->HasGenerationEditor() && pCurrent != m_pLastSubWindow)
    {
        // Recorded before the work starts, so an activation raised by one of the calls below finds
        // no change and does not repeat the switch.
        m_pLastSubWindow = pCurrent;
        // No stale button state survives the switch.
        const CTreeDocument* pWindow = GetActiveTreeWindow();
        if (QWidget* pHost = pWindow != nullptr ? pWindow->GetHostWidget() : nullptr)
        {
            // Posted events must be on the heap: Qt takes them over, delivers them from the event
            // loop after this method has returned, and deletes them.
            for (QEvent::Type eType : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(pHost, new QMouseEvent(eType, QPointF(0, 0), QPointF(0, 0), Qt::NoButton,
                                                                   Qt::NoButton, Qt::NoModifier));
        }
        m_pIdleHost->ShowActiveModelInEditor();
        m_pIdleHost->RefreshGenerationEditorDock();
        m_pIdleHost->UpdateAssetPanes();
        m_pApp->RequestRecompute();
        UpdateMainWindowState();
        m_pApp->RequestViewUpdate();
        m_pIdleHost->RedrawGenerationEditor();
    }
    m_pIdleHost->RefreshTimeline();
}
