/*
 * Answers the idle pass's questions about the main window and carries out its steps by forwarding
 * each call to the window or to the part that owns the work: layout, asset panes, property bar,
 * timeline or file dialogs. Parts reached through a pointer may be absent; the call then does
 * nothing or answers false. The only state kept here besides the window is the wrapper around the
 * active tree document, which is made again when another document becomes active.
 */
#include "shell/ui/CMainWindowIdleHost.h"

#include "CPropertyBar.h"
#include "assetpanes/ui/CAssetMaterialPane.h"
#include "assetpanes/ui/CAssetMeshPane.h"
#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/CMainWindowAssetPanes.h"
#include "shell/ui/CMainWindowFileDialogs.h"
#include "shell/ui/CTimelineDockWidget.h"
#include "shell/ui/CTreeDocumentIdleWindow.h"
#include "shell/ui/CMainWindowLayout.h"
#include "shell/ui/MainWindow.h"

CMainWindowIdleHost::CMainWindowIdleHost(MainWindow& window) : m_window(window)
{
}

// Defined here because destroying the unique_ptr needs the complete CTreeDocumentIdleWindow, which
// the header only declares.
CMainWindowIdleHost::~CMainWindowIdleHost() = default;

bool CMainWindowIdleHost::IsConstructing() const
{
    return m_window.IsConstructing();
}

bool CMainWindowIdleHost::IsProgressOpen() const
{
    return m_window.GetApp().IsProgressOpen();
}

bool CMainWindowIdleHost::IsFileDialogOpen() const
{
    return m_window.GetFileDialogs().IsFileDialogOpen();
}

// Either of the two navigation inputs counts as held.
bool CMainWindowIdleHost::IsNavigationHeld()
{
    return m_window.GetApp().IsNavigationInput(0) || m_window.GetApp().IsNavigationInput(1);
}

// Wraps the active document for the idle pass and keeps the wrapper between calls. The host owns
// the result, so a caller must not hold it past the next call: when the active document goes from
// A to B, A's wrapper is destroyed and B's is returned. Without an active document the result is
// null.
IdleTreeWindow* CMainWindowIdleHost::GetActiveTreeWindow()
{
    CTreeDocument* pDocument = m_window.GetActiveTreeWindow();
    // Comparing the documents avoids building a new wrapper on each call and keeps whatever the
    // present one holds.
    if (pDocument != m_pDocument)
    {
        m_pDocument = pDocument;
        m_pTreeWindow = pDocument != nullptr ? std::make_unique<CTreeDocumentIdleWindow>(*pDocument) : nullptr;
    }
    return m_pTreeWindow.get();
}

void CMainWindowIdleHost::UpdateMainWindowState()
{
    m_window.UpdateMainWindowState();
}

void CMainWindowIdleHost::SetPropertyBarSelection(const std::vector<ZelPropertyContainer*>& objects)
{
    if (CPropertyBar* pBar = m_window.GetPropertyBar())
        pBar->SetSelection(objects, false);
}

void CMainWindowIdleHost::RebuildPropertyBar()
{
    if (CPropertyBar* pBar = m_window.GetPropertyBar())
        pBar->Rebuild();
}

void CMainWindowIdleHost::RefreshPropertyBarValues()
{
    if (CPropertyBar* pBar = m_window.GetPropertyBar())
        pBar->RefreshValues();
}

void CMainWindowIdleHost::SetPropertyBarFilter(const std::string& strFilter)
{
    // The filter arrives as a standard string, read as UTF-8 for the Qt side.
    if (CPropertyBar* pBar = m_window.GetPropertyBar())
        pBar->SetFilter(QString::fromStdString(strFilter));
}

void CMainWindowIdleHost::UpdateAssetPanes()
{
    m_window.GetAssetPanes().SetModel();
}

void CMainWindowIdleHost::RefreshMaterialPane()
{
    if (CAssetMaterialPane* pPane = m_window.GetAssetPanes().GetAssetMaterialPane())
        pPane->RefreshFromIdle();
}

void CMainWindowIdleHost::RefreshMeshPane(bool bReload)
{
    if (CAssetMeshPane* pPane = m_window.GetAssetPanes().GetAssetMeshPane())
        pPane->IdleRefresh(bReload);
}

bool CMainWindowIdleHost::HasRearrangedTabBar() const
{
    return m_window.GetLayout().HasRearrangedTabBar();
}

bool CMainWindowIdleHost::RetabDocks()
{
    return m_window.GetLayout().RetabDocks();
}

bool CMainWindowIdleHost::AdvanceTimeline()
{
    CTimelineDockWidget* pTimeline = m_window.GetTimelineWidget();
    // A missing timeline answers false, the same as one whose AdvancePlayback returns false.
    return pTimeline != nullptr && pTimeline->AdvancePlayback();
}

void CMainWindowIdleHost::RefreshTimeline()
{
    m_window.RefreshTimeline();
}

bool CMainWindowIdleHost::UpdateViewport(bool bRepaintNow)
{
    return m_window.UpdateActiveView(bRepaintNow);
}

bool CMainWindowIdleHost::IsMainWindowActive() const
{
    // The document area keeps its active sub-window when another window
    // takes the focus, so the main window's own activation is what tells.
    return m_window.isActiveWindow();
}

bool CMainWindowIdleHost::AdvanceOtherWindows()
{
    return m_window.AdvanceOtherTreeWindows();
}

bool CMainWindowIdleHost::StepBufferSwapCountdown()
{
    return m_window.StepBufferSwapCountdown();
}

void CMainWindowIdleHost::SaveAndExitIfRequested()
{
    m_window.SaveAndExitIfRequested();
}
