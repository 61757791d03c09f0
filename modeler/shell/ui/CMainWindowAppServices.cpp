/*
 * Answers the application's service calls mostly by forwarding them. Settings come from the
 * preferences record, document questions go to the active tree window, and console, property bar
 * and view calls go to the host. Most refresh requests are only recorded with the idle requests
 * object. Batch mode is held both here and there; it turns off undo, property bar and editor work
 * and sends failure texts to stderr.
 */
#include "shell/ui/CMainWindowAppServices.h"

#include "CPropertyBar.h"
#include "CSplineProperty.h"
#include "ZelConsoleTags.h"
#include "ZelQtImage.h"
#include "ZelRandomGuid.h"
#include "ZelStoredPath.h"
#include "document/TreeDocument.h"
#include "node/AddSplineProperty.h"
#include "shell/HostedTreeWindow.h"
#include "shell/IdleRequests.h"
#include "shell/SAppPreferences.h"
#include "shell/ui/AppServicesWindow.h"
#include "shell/ui/CModelerCursors.h"
#include "shell/ui/CProgressService.h"
#include "shell/ui/DocumentCommandTarget.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
// The recovery timer's poll while a navigation button is held.
const int kRecoveryDelay = 2;

// The count applies to parallel regions the calling thread starts later; a count of 1 makes them
// run serially. Without OpenMP this does nothing.
void SetThreadCount(bool bAllProcessors)
{
#ifdef _OPENMP
    omp_set_num_threads(bAllProcessors ? omp_get_num_procs() : 1);
#else
    (void)bAllProcessors;
#endif
}
} // namespace

// The idle requests object is used at once, so it must already be set in parts.
CMainWindowAppServices::CMainWindowAppServices(bool bBatch, const SParts& parts)
    : m_parts(parts), m_bBatchMode(bBatch), m_clockStart(std::chrono::steady_clock::now())
{
    m_strAppDirectory = QCoreApplication::applicationDirPath().toStdString();
    // The lambda holds its own copy of the start time and so does not refer to this object. The
    // steady clock ignores changes to the system time.
    const auto clockStart = m_clockStart;
    m_fnClock = [clockStart]()
    { return std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count(); };
    m_parts.pIdleRequests->SetBatchMode(m_bBatchMode);
    // Progress reads the time through GetTimeSeconds, so it sees the same clock and rounding as
    // other callers.
    m_pProgress = std::make_unique<CProgressService>(m_parts.pWindow, [this]() { return GetTimeSeconds(); });
    m_pCursors = std::make_unique<CModelerCursors>(m_strAppDirectory);
}

// Defined here, where the progress service and cursor types are complete, as deleting them through
// their owners needs.
CMainWindowAppServices::~CMainWindowAppServices() = default;

CTreeDocument* CMainWindowAppServices::ActiveTreeWindow() const
{
    return m_parts.pDocuments->GetActiveTreeWindow();
}

std::string CMainWindowAppServices::GetDocumentFolder(const CTreeDocument& document)
{
    // The serialize folder wins over the last folder, and the application directory is the last
    // resort. Only that one has a slash added; the others are returned as they stand.
    if (!document.GetSerializeFolder().empty())
        return document.GetSerializeFolder();
    if (!document.GetLastFolder().empty())
        return document.GetLastFolder();
    return GetAppDirectory() + "/";
}

// Codes outside 32 to 126 are ignored, the same range IsKeyDown reads. Letters must arrive as
// upper-case codes, because IsKeyDown looks them up that way.
void CMainWindowAppServices::SetKeyDown(int nKey, bool bDown)
{
    if (nKey >= 32 && nKey <= 126)
        m_abKeyDown[nKey] = bDown;
}

// A flag otherwise stays set until SetKeyDown clears it, so this serves when the key-up will not
// arrive.
void CMainWindowAppServices::ReleaseKeys()
{
    std::fill(std::begin(m_abKeyDown), std::end(m_abKeyDown), false);
}

bool CMainWindowAppServices::IsProgressOpen() const
{
    return m_pProgress != nullptr && m_pProgress->IsOpen();
}

// Afterwards IsProgressOpen answers false, which CCloseAfterRun checks before it asks for the
// dialog.
void CMainWindowAppServices::ReleaseProgress()
{
    m_pProgress.reset();
}

// --- ZelSysApp ----------------------------------------------------------------------------------

ZelGuid CMainWindowAppServices::NewGuid()
{
    return NewRandomGuid();
}

ZelDisplaySystem* CMainWindowAppServices::GetActiveDisplaySystem()
{
    return m_bBatchMode ? nullptr : ActiveTreeWindow();
}

void CMainWindowAppServices::SetBatchMode(bool bBatch)
{
    // The idle requests keep their own copy of the mode, so both must change together.
    m_bBatchMode = bBatch;
    m_parts.pIdleRequests->SetBatchMode(bBatch);
}

int CMainWindowAppServices::GetSampleCount()
{
    // The preference is an index, not a count: its default 1 gives 5 samples.
    return m_parts.pPreferences->GetShadowSampleCount();
}

bool CMainWindowAppServices::WarnOnNodeEditLoss()
{
    return m_parts.pPreferences->m_bWarnAboutNodeEditLosses;
}

bool CMainWindowAppServices::HighlightsSelectedGeneratorsNodes()
{
    return m_parts.pPreferences->m_bHighlightSelectedGeneratorsNodes;
}

bool CMainWindowAppServices::AreSlidersShown()
{
    return m_parts.pPreferences->m_bUseSliders;
}

bool CMainWindowAppServices::IsGradientBackground()
{
    return m_parts.pPreferences->m_bGradientBackground;
}

float CMainWindowAppServices::GetOverlaySize()
{
    return m_parts.pPreferences->m_fSizeIndicator;
}

int CMainWindowAppServices::GetWindDisplayMode()
{
    return m_parts.pPreferences->m_nFanVisibility;
}

void CMainWindowAppServices::SetWindDisplayMode(int nMode)
{
    // Set before the two updates so that they find the new mode. Only the record changes; nothing
    // here saves it to the store.
    m_parts.pPreferences->m_nFanVisibility = nMode;
    RequestViewUpdate();
    UpdateMainWindowState();
}

int CMainWindowAppServices::GetControlScheme()
{
    return m_parts.pPreferences->m_eControlScheme;
}

void CMainWindowAppServices::SetMultithreading(bool bOn)
{
    // A caller can turn threading off at any time, but can turn it on only when the preference
    // allows it.
    SetThreadCount(bOn && m_parts.pPreferences->m_bMultithreading);
}

void CMainWindowAppServices::PrintConsole(const char* pText)
{
    if (pText == nullptr)
        return;
    // With a window, every non-null text goes to the console; in batch mode only failure texts go
    // on, without their leading tags.
    if (!m_bBatchMode)
    {
        m_parts.pHost->PrintToConsole(pText);
        return;
    }
    if (!IsFailureText(pText))
        return;
    {
        // The lock spans the write and the flush, so texts from parallel threads do not mix. Its
        // scope ends before the exit test.
        std::lock_guard<std::mutex> lock(m_consoleMutex);
        std::fputs(SkipLeadingTags(pText), stderr);
        std::fflush(stderr);
    }
    // Reached in batch mode only. _Exit runs no destructors or exit handlers and need not flush
    // streams, hence the flush above.
    if (HasLeadingTag(pText, "<fatal>"))
        std::_Exit(1);
}

// The step goes to the active tree window, whichever object changed; without such a window it is
// dropped.
void CMainWindowAppServices::PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated)
{
    if (m_bUndoSuspended || m_bBatchMode)
        return;
    if (CTreeDocument* pWindow = ActiveTreeWindow())
        pWindow->AddToUndo(pObject, pDescription, bCreated);
}

bool CMainWindowAppServices::IsLoadingModelFile()
{
    // Only the active window is asked, so a load in another window does not count. The queries
    // below for saving, busy and undo work the same way.
    const CTreeDocument* pWindow = ActiveTreeWindow();
    return pWindow != nullptr && pWindow->IsLoadingFile();
}

bool CMainWindowAppServices::IsSavingDocument()
{
    const CTreeDocument* pWindow = ActiveTreeWindow();
    return pWindow != nullptr && pWindow->IsSaving();
}

bool CMainWindowAppServices::IsActiveViewBusy()
{
    const CTreeDocument* pWindow = ActiveTreeWindow();
    // Reads IsLoading, a different state from the IsLoadingFile that IsLoadingModelFile reports.
    return pWindow != nullptr && pWindow->IsLoading();
}

bool CMainWindowAppServices::IsApplyingUndo()
{
    const CTreeDocument* pWindow = ActiveTreeWindow();
    return pWindow != nullptr && pWindow->IsApplyingUndo();
}

bool CMainWindowAppServices::IsAutoSaving()
{
    return m_parts.pHost->IsAutoSaving();
}

// MakeRelativePath and MakeAbsolutePath share this base, so a relative path should be resolved
// with the same document active and its folders unchanged.
std::string CMainWindowAppServices::StoredPathBase()
{
    const CTreeDocument* pWindow = ActiveTreeWindow();
    return pWindow != nullptr ? GetDocumentFolder(*pWindow) : GetAppDirectory() + "/";
}

std::string CMainWindowAppServices::MakeRelativePath(const char* pPath)
{
    if (pPath == nullptr)
        return std::string();
    return RelativeStoredPath(pPath, StoredPathBase());
}

std::string CMainWindowAppServices::MakeAbsolutePath(const char* pPath)
{
    if (pPath == nullptr)
        return std::string();
    return ResolveStoredPath(pPath, StoredPathBase());
}

bool CMainWindowAppServices::CopyFile(const char* pSource, const char* pDestination)
{
    if (pSource == nullptr || pDestination == nullptr)
        return false;
    // QFile::copy does not overwrite: an existing destination gives false. Both paths are read as
    // UTF-8.
    return QFile::copy(QString::fromUtf8(pSource), QString::fromUtf8(pDestination));
}

bool CMainWindowAppServices::LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                                       unsigned char*& pPixels)
{
    return ZelQtLoadImage(pPath, bPadRows, nWidth, nHeight, nChannels, pPixels);
}

unsigned char* CMainWindowAppServices::ScaleImage(int nWidth, int nHeight, int nChannels, const unsigned char* pPixels,
                                                  int nNewWidth, int nNewHeight)
{
    return ZelQtScaleImage(nWidth, nHeight, nChannels, pPixels, nNewWidth, nNewHeight);
}

double CMainWindowAppServices::GetTimeSeconds()
{
    // Rounding to single precision makes the resolution coarser as the program runs: from 131072
    // seconds on, neighbouring values lie 1/64 second apart.
    return static_cast<double>(static_cast<float>(m_fnClock()));
}

ZelProperty* CMainWindowAppServices::CreateCurveProperty(ZelPropertyContainer* pContainer, const char* pName,
                                                         bool bPersistent)
{
    (void)bPersistent;
    return AddSplineProperty(pContainer, pName);
}

// --- requests -------------------------------------------------------------------------------------

void CMainWindowAppServices::RequestRecompute()
{
    m_parts.pIdleRequests->RequestCompute();
}

void CMainWindowAppServices::RequestRedraw()
{
    m_parts.pIdleRequests->RequestRedraw();
}

void CMainWindowAppServices::RequestViewUpdate()
{
    m_parts.pIdleRequests->RequestViewUpdate();
}

void CMainWindowAppServices::RequestEditorRedraw(bool bAlsoViews)
{
    m_parts.pIdleRequests->RequestEditorRedraw(bAlsoViews);
}

void CMainWindowAppServices::RefreshPropertyBar(bool bRebuild, bool bNow)
{
    if (m_bBatchMode)
        return;
    // A deferred refresh hands the rebuild flag to the idle requests; an immediate one works on
    // the bar before returning.
    if (!bNow)
    {
        m_parts.pIdleRequests->RequestPropertyBarRefresh(bRebuild);
        return;
    }
    // The material pane's own panel follows with the asset panes.
    CPropertyBar* pBar = m_parts.pHost->GetPropertyBar();
    // The host has no bar until its form is built.
    if (pBar == nullptr)
        return;
    if (bRebuild)
        pBar->Rebuild();
    else
        pBar->RefreshValues();
}

void CMainWindowAppServices::RequestTreeWindowRefresh()
{
    m_parts.pIdleRequests->RequestTreeWindowRefresh();
}

void CMainWindowAppServices::RequestAssetPaneRefresh()
{
    m_parts.pIdleRequests->RequestMaterialPaneRefresh();
}

void CMainWindowAppServices::RequestMeshPaneRefresh(int nValue)
{
    m_parts.pIdleRequests->RequestMeshPaneRefresh(nValue != 0);
}

void CMainWindowAppServices::SetPropertyFilter(const char* pText)
{
    // Null becomes an empty text, so the idle requests never receive a null pointer.
    m_parts.pIdleRequests->SetPendingPropertyGroup(pText != nullptr ? pText : "");
}

void CMainWindowAppServices::StartDegradationRecovery()
{
    if (m_bBatchMode)
        return;
    // Made on first use and owned by this object. It is single-shot, so the slot must start it
    // again to keep polling.
    if (m_pRecoveryTimer == nullptr)
    {
        m_pRecoveryTimer = new QTimer(this);
        m_pRecoveryTimer->setSingleShot(true);
        connect(m_pRecoveryTimer, &QTimer::timeout, this,
                &CMainWindowAppServices::SlotRecoverFromInteractiveDegradation);
    }
    // A running timer is left alone; restarting it on each call would keep pushing the recovery
    // back.
    if (!m_pRecoveryTimer->isActive())
        m_pRecoveryTimer->start(kRecoveryDelay);
}

void CMainWindowAppServices::SlotRecoverFromInteractiveDegradation()
{
    // While either navigation input is active, look again after 2 milliseconds. Once both are
    // released, one view update is requested and the timer stays idle until the next start.
    if (IsNavigationInput(0) || IsNavigationInput(1))
    {
        m_pRecoveryTimer->start(kRecoveryDelay);
        return;
    }
    RequestViewUpdate();
}

void CMainWindowAppServices::UpdateMainWindowState()
{
    m_parts.pHost->UpdateMainWindowState();
}

void CMainWindowAppServices::UpdateGenerationEditor(int nValue)
{
    (void)nValue;
    if (!m_bBatchMode)
        m_parts.pHost->RebuildGenerationEditor();
}

void CMainWindowAppServices::RefreshTimeline()
{
    if (!m_bBatchMode)
        m_parts.pHost->RefreshTimeline();
}

void CMainWindowAppServices::NotifyNodeEdited(float fValue)
{
    (void)fValue;
    // The value is not used; the refresh is queued, so several edits do not refresh the window
    // from within this call.
    RequestTreeWindowRefresh();
}

bool CMainWindowAppServices::IsKeyDown(int nCharacter)
{
    // Lower-case letters share the upper-case entry: 'w', 119, becomes 87. The range test comes
    // first so that other codes never index the array.
    const int nKey = (nCharacter >= 'a' && nCharacter <= 'z') ? nCharacter - 'a' + 'A' : nCharacter;
    return nKey >= 32 && nKey <= 126 && m_abKeyDown[nKey];
}

void CMainWindowAppServices::MakeCurrent()
{
    // Without an active hosted window this does nothing, and so does SwapBuffers. Both look the
    // window up again on each call, so a change of active window in between redirects the second.
    if (HostedTreeWindow* pHosted = m_parts.pHost->GetActiveHostedTreeWindow())
        pHosted->MakeViewCurrent();
}

void CMainWindowAppServices::SwapBuffers()
{
    if (HostedTreeWindow* pHosted = m_parts.pHost->GetActiveHostedTreeWindow())
        pHosted->SwapViewBuffers();
}
