// View › Tree window and Tools › Generate collision primitives on the active
// tree window, the views' GL context as the application object offers it,
// and the idle pass's late steps: the swap countdown after a progress
// dialog, the other windows' animations and save-and-exit.
#include "shell/ui/MainWindow.h"

#include "document/TreeDocument.h"
#include "shell/HostedTreeWindow.h"

#include <QCoreApplication>

#include <cstdlib>

HostedTreeWindow* MainWindow::GetActiveHostedTreeWindow() const
{
    return m_bBatchMode ? nullptr : GetHostedTreeWindow(GetActiveTreeWindow());
}

void MainWindow::ToggleViewItem(int nItem)
{
    HostedTreeWindow* pHosted = GetActiveHostedTreeWindow();
    if (pHosted == nullptr)
        return;
    pHosted->ToggleViewItem(static_cast<HostedTreeWindow::ViewItem>(nItem));
    UpdateMainWindowState();
}

void MainWindow::SlotToggleOverlay()
{
    ToggleViewItem(static_cast<int>(HostedTreeWindow::ViewItem::Overlay));
}

void MainWindow::SlotToggleLight()
{
    ToggleViewItem(static_cast<int>(HostedTreeWindow::ViewItem::Light));
}

void MainWindow::SlotToggleAxisIndicator()
{
    ToggleViewItem(static_cast<int>(HostedTreeWindow::ViewItem::AxisIndicator));
}

void MainWindow::SlotToggleHeightIndicator()
{
    ToggleViewItem(static_cast<int>(HostedTreeWindow::ViewItem::HeightIndicator));
}

void MainWindow::SlotToggleGroundShadow()
{
    ToggleViewItem(static_cast<int>(HostedTreeWindow::ViewItem::GroundShadow));
}

void MainWindow::SlotToggleGrid()
{
    ToggleViewItem(static_cast<int>(HostedTreeWindow::ViewItem::Grid));
}

void MainWindow::SlotToggleExtras()
{
    if (HostedTreeWindow* pHosted = GetActiveHostedTreeWindow())
        pHosted->ToggleExtras();
    UpdateMainWindowState();
}

void MainWindow::SlotGenerateCollsionPrimitives()
{
    if (HostedTreeWindow* pHosted = GetActiveHostedTreeWindow())
        pHosted->GenerateCollisionPrimitives();
}

// --- GL context ---------------------------------------------------------------------------------------

void MainWindow::MakeCurrent()
{
    if (HostedTreeWindow* pHosted = GetActiveHostedTreeWindow())
        pHosted->MakeViewCurrent();
}

void MainWindow::SwapBuffers()
{
    if (HostedTreeWindow* pHosted = GetActiveHostedTreeWindow())
        pHosted->SwapViewBuffers();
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
    bool bAnimating = false;
    for (const auto& pWindow : m_vTreeWindows)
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
    Save();
    if (m_fnProcessExit)
        m_fnProcessExit(-1);
    else
        std::exit(-1);
}
