// The active tree window's hosted form and the idle pass's late steps: the
// swap countdown after a progress dialog, the other windows' animations and
// save-and-exit.
#include "shell/ui/MainWindow.h"

#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/CMainWindowSaving.h"

#include "document/TreeDocument.h"
#include "shell/HostedTreeWindow.h"

#include <QCoreApplication>

#include <cstdlib>

HostedTreeWindow* MainWindow::GetActiveHostedTreeWindow() const
{
    return m_pApp->IsBatchMode() ? nullptr : GetHostedTreeWindow(GetActiveTreeWindow());
}

// --- idle steps ---------------------------------------------------------------------------------------

bool MainWindow::StepBufferSwapCountdown()
{
    HostedTreeWindow* pHosted = GetActiveHostedTreeWindow();
    if (pHosted == nullptr)
        return false;
    const int nCountdown = pHosted->GetSwapCountdown();
    if (nCountdown < 0)
        return false;
    // The view's paints count down; at 0 it presents by itself again.
    if (nCountdown == 0)
        pHosted->SetSwapCountdown(-1);
    return true;
}

bool MainWindow::AdvanceOtherTreeWindows()
{
    // The active one has had its step in this pass.
    const CTreeDocument* pActive = GetActiveTreeWindow();
    bool bAnimating = false;
    for (const auto& pWindow : m_vTreeWindows)
        if (pWindow.get() != pActive)
            bAnimating = pWindow->Animate() || bAnimating;
    return bAnimating;
}

void MainWindow::SaveAndExit()
{
    m_bSaveAndExit = true;
    RequestIdle(static_cast<float>(CIdleRequests::kRequestDelay));
}

void MainWindow::SaveAndExitIfRequested()
{
    if (!m_bSaveAndExit)
        return;
    m_bSaveAndExit = false;
    m_pSaving->Save();
    if (m_fnProcessExit)
        m_fnProcessExit(-1);
    else
        std::exit(-1);
}
