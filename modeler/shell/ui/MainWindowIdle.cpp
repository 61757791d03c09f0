// The main window's requests, its idle pass and the activation handling.
#include "shell/ui/MainWindow.h"

#include "CPropertyBar.h"
#include "document/TreeDocument.h"
#include "shell/IdlePass.h"
#include "shell/ui/CMainWindowIdleHost.h"
#include "shell/ui/CMdiAreaWithImage.h"
#include "shell/ui/CProgressService.h"
#include "shell/ui/CQtIdleTimer.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QTimer>

namespace
{
// The recovery timer's poll while a navigation button is held.
const int kRecoveryDelay = 2;
} // namespace

QTimer* MainWindow::GetIdleTimer() const
{
    return m_pIdleTimer->GetTimer();
}

bool MainWindow::IsProgressOpen() const
{
    return m_pProgress != nullptr && m_pProgress->IsOpen();
}

void MainWindow::OnIdle()
{
    CIdlePass::Run(m_idleRequests, *m_pIdleHost);
}

void MainWindow::RefreshPropertyBar(bool bRebuild, bool bNow)
{
    if (m_bBatchMode)
        return;
    if (!bNow)
    {
        m_idleRequests.RequestPropertyBarRefresh(bRebuild);
        return;
    }
    // The material pane's own panel follows with the asset panes.
    if (m_pPropertyBarWidget == nullptr)
        return;
    if (bRebuild)
        m_pPropertyBarWidget->Rebuild();
    else
        m_pPropertyBarWidget->RefreshValues();
}

void MainWindow::SetPropertyFilter(const char* pText)
{
    m_idleRequests.SetPendingPropertyGroup(pText != nullptr ? pText : "");
}

void MainWindow::StartDegradationRecovery()
{
    if (m_bBatchMode)
        return;
    if (m_pRecoveryTimer == nullptr)
    {
        m_pRecoveryTimer = new QTimer(this);
        m_pRecoveryTimer->setSingleShot(true);
        connect(m_pRecoveryTimer, &QTimer::timeout, this, &MainWindow::SlotRecoverFromInteractiveDegradation);
    }
    if (!m_pRecoveryTimer->isActive())
        m_pRecoveryTimer->start(kRecoveryDelay);
}

void MainWindow::SlotRecoverFromInteractiveDegradation()
{
    if (IsNavigationInput(0) || IsNavigationInput(1))
    {
        m_pRecoveryTimer->start(kRecoveryDelay);
        return;
    }
    RequestViewUpdate();
}

void MainWindow::WindowActivated()
{
    FollowActiveSubWindow();
    QMdiSubWindow* pCurrent = m_pMdiArea != nullptr ? m_pMdiArea->currentSubWindow() : nullptr;
    if (m_pIdleHost->HasGenerationEditor() && pCurrent != m_pLastSubWindow)
    {
        m_pLastSubWindow = pCurrent;
        // No stale button state survives the switch.
        const CTreeDocument* pWindow = GetActiveTreeWindow();
        if (QWidget* pHost = pWindow != nullptr ? pWindow->GetHostWidget() : nullptr)
        {
            for (QEvent::Type eType : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(pHost, new QMouseEvent(eType, QPointF(0, 0), QPointF(0, 0), Qt::NoButton,
                                                                   Qt::NoButton, Qt::NoModifier));
        }
        m_pIdleHost->ShowActiveModelInEditor();
        m_pIdleHost->RefreshGenerationEditorDock();
        m_pIdleHost->UpdateAssetPanes();
        RequestRecompute();
        UpdateMainWindowState();
        RequestViewUpdate();
        m_pIdleHost->RedrawGenerationEditor();
    }
    m_pIdleHost->RefreshTimeline();
}
