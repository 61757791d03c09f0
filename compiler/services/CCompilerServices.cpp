/*
 * Provides the Compiler's application and host services when no window exists. Requests set bits
 * in one atomic flag word or fill a queue and then call ScheduleIdle, which a derived class can
 * override to do the work; the Take methods hand the queues over and leave them empty. The filter
 * text and the transcript each have a mutex, while the pending atlases and texture names have none
 * and must stay on the GUI thread. Stored paths are resolved against the model folder or the
 * document's folder.
 */
#include "services/CCompilerServices.h"

#include "ZelConsoleTags.h"
#include "ZelProperty.h"
#include "ZelQtImage.h"
#include "ZelRandomGuid.h"
#include "ZelStoredPath.h"
#include "services/CompilerSurfaceFormat.h"
#include "services/ConsoleOutput.h"
#include "services/DocumentSelection.h"
#include "services/TextureInvalidation.h"
#include "services/gl/TexturePurge.h"
#include "settings/CSettingsAtlas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
// A thread other than the first of a parallel region: it may only set bits.
bool IsOpenMpWorker()
{
#ifdef _OPENMP
    // Thread 0 of a region is the one that started it, so the GUI thread does not count as a
    // worker even inside its own parallel loop.
    return omp_in_parallel() != 0 && omp_get_thread_num() != 0;
#else
    return false;
#endif
}
} // namespace

CCompilerServices::CCompilerServices(bool bInteractive, bool bForceSoftware)
    : m_clockStart(std::chrono::steady_clock::now())
{
    // A batch run with software rendering starts with bits 9 to 12 set (0x1E00), an interactive
    // one without it with bits 10 and 11 (0xC00).
    uint32_t uiFlags = STATE_UNDO_GROUP_OPEN | STATE_DOCUMENT_UNCHANGED;
    if (!bInteractive)
        uiFlags |= STATE_BATCH;
    if (bForceSoftware)
        uiFlags |= STATE_SOFTWARE_RENDERING;
    m_uiStateFlags.store(uiFlags);

#ifdef _OPENMP
    omp_set_num_threads(omp_get_num_procs());
#endif
    ApplyCompilerSurfaceFormat(bForceSoftware);
    m_preferences.Load();
}

CCompilerServices::~CCompilerServices()
{
    // The atlas textures hand their GL names to this host as they go.
    m_document.ClearAtlases();
    // The set holds plain pointers to atlases that have just been removed, so none may remain in
    // it.
    m_pendingAtlases.clear();
}

std::string CCompilerServices::GetPendingFilterText() const
{
    std::lock_guard<std::mutex> lock(m_filterMutex);
    return m_strPendingFilterText;
}

std::string CCompilerServices::TakePendingFilterText()
{
    // Reading and emptying under one lock keeps a text set by another thread from being lost in
    // between. An empty result can mean either no request or a request to clear the filter.
    std::lock_guard<std::mutex> lock(m_filterMutex);
    std::string strText;
    strText.swap(m_strPendingFilterText);
    return strText;
}

std::set<CSettingsAtlas*> CCompilerServices::TakePendingAtlases()
{
    std::set<CSettingsAtlas*> atlases;
    // The swap leaves an empty set behind, so an atlas queued while the caller works through the
    // result waits for the next call.
    atlases.swap(m_pendingAtlases);
    return atlases;
}

std::vector<uint32_t> CCompilerServices::TakeTexturesToDelete()
{
    std::vector<uint32_t> vNames;
    // From here the caller holds the only list of these names and has to delete them in GL.
    vNames.swap(m_vTexturesToDelete);
    return vNames;
}

void CCompilerServices::StartTranscript()
{
    std::lock_guard<std::mutex> lock(m_transcriptMutex);
    m_bTranscript = true;
    // A second start without a TakeTranscript discards what was kept so far.
    m_strTranscript.clear();
}

std::string CCompilerServices::TakeTranscript()
{
    std::lock_guard<std::mutex> lock(m_transcriptMutex);
    m_bTranscript = false;
    std::string strTranscript;
    strTranscript.swap(m_strTranscript);
    return strTranscript;
}

// --- ZelSysApp ----------------------------------------------------------------------------------

ZelGuid CCompilerServices::NewGuid()
{
    return NewRandomGuid();
}

void CCompilerServices::RequestRecompute()
{
    // The bit is set before the idle work is scheduled, so a handler that runs at once already
    // finds it.
    SetStateFlags(STATE_COMPUTE_REQUESTED);
    ScheduleIdle();
}

void CCompilerServices::SelectAll(bool bSelect)
{
    SelectAllObjects(m_document, bSelect);
    RequestRecompute();
}

void CCompilerServices::RefreshPropertyBar(bool bRebuild, bool bNow)
{
    uint32_t uiFlags = STATE_PROPERTY_BAR_REFRESH;
    // bNow does not refresh immediately; like bRebuild it only adds the rebuild bit to the refresh
    // bit.
    if (bRebuild || bNow)
        uiFlags |= STATE_PROPERTY_BAR_REBUILD;
    SetStateFlags(uiFlags);
    ScheduleIdle();
}

void CCompilerServices::RequestRedraw()
{
    SetStateFlags(STATE_REDRAW_REQUESTED);
    ScheduleIdle();
}

void CCompilerServices::RequestViewUpdate()
{
    SetStateFlags(STATE_VIEW_UPDATE_REQUESTED);
    ScheduleIdle();
}

void CCompilerServices::SetPropertyFilter(const char* pText)
{
    {
        // The lock ends with this block. ScheduleIdle runs outside it because an override that
        // takes the pending text would otherwise lock the same non-recursive mutex again.
        std::lock_guard<std::mutex> lock(m_filterMutex);
        m_strPendingFilterText = pText != nullptr ? pText : "";
    }
    ScheduleIdle();
}

void CCompilerServices::UpdateMainWindowState()
{
}

void CCompilerServices::PrintConsole(const char* pText)
{
    // Needs no lock, since the flag and the failure counter are atomic.
    if (IsFailureText(pText))
        NoteFailurePrinted();
    // One lock over both, so the transcript keeps the order of the output.
    std::lock_guard<std::mutex> lock(m_transcriptMutex);
    if (m_bTranscript && pText != nullptr)
        m_strTranscript += pText;
    WriteConsoleText(pText);
}

bool CCompilerServices::IsBatchMode()
{
    return HasStateFlag(STATE_BATCH);
}

void CCompilerServices::PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated)
{
    (void)pObject;
    (void)pDescription;
    (void)bCreated;
    // One atomic operation clears this bit alone, so bits that workers set at the same moment
    // survive.
    m_uiStateFlags.fetch_and(~static_cast<uint32_t>(STATE_DOCUMENT_UNCHANGED));
    UpdateMainWindowState();
}

std::string CCompilerServices::GetAppDirectory()
{
    QString strFolder = QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
    // "/opt/app/" becomes "/opt/app", while the size test leaves a bare "/" intact.
    while (strFolder.size() > 1 && strFolder.endsWith(QLatin1Char('/')))
        strFolder.chop(1);
    return strFolder.toStdString();
}

std::string CCompilerServices::MakeRelativePath(const char* pPath)
{
    if (pPath == nullptr)
        return std::string();
    return RelativeStoredPath(pPath, FolderFromPath(m_document.GetPath()));
}

std::string CCompilerServices::MakeAbsolutePath(const char* pPath)
{
    if (pPath == nullptr)
        return std::string();
    // The model folder takes precedence while it is set; SetModelFolder with an empty string
    // brings back the document's folder. MakeRelativePath uses the document's folder in both
    // cases.
    const std::string strBase = m_strModelFolder.empty() ? FolderFromPath(m_document.GetPath()) : m_strModelFolder;
    return ResolveStoredPath(pPath, strBase);
}

bool CCompilerServices::CopyFile(const char* pSource, const char* pDestination)
{
    if (pSource == nullptr || pDestination == nullptr)
        return false;
    // QFile::copy refuses an existing destination.
    return QFile::copy(QString::fromUtf8(pSource), QString::fromUtf8(pDestination));
}

bool CCompilerServices::LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                           unsigned char*& pPixels)
{
    return ZelQtLoadImage(pPath, bPadRows, nWidth, nHeight, nChannels, pPixels);
}

unsigned char* CCompilerServices::ScaleImage(int nWidth, int nHeight, int nChannels, const unsigned char* pPixels,
                                      int nNewWidth, int nNewHeight)
{
    return ZelQtScaleImage(nWidth, nHeight, nChannels, pPixels, nNewWidth, nNewHeight);
}

double CCompilerServices::GetTimeSeconds()
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_clockStart;
    // Rounding through float coarsens the clock as the run gets longer: beyond 65536 seconds,
    // about 18 hours, it moves in steps of 1/128 second.
    return static_cast<double>(static_cast<float>(elapsed.count()));
}

bool CCompilerServices::IsControlDown()
{
    return m_input.IsControlDown();
}

bool CCompilerServices::IsShiftDown()
{
    return m_input.IsShiftDown();
}

bool CCompilerServices::IsAltDown()
{
    return m_input.IsAltDown();
}

bool CCompilerServices::IsNavigationInput(int nKind)
{
    return m_input.IsButtonDown(nKind);
}

bool CCompilerServices::IsKeyDown(int nCharacter)
{
    return m_input.IsKeyDown(nCharacter);
}

bool CCompilerServices::BeginProgress(const char* pTitle, int nSteps, bool bCancellable)
{
    (void)pTitle;
    (void)nSteps;
    (void)bCancellable;
    return false;
}

bool CCompilerServices::StepProgress(int nStep, const char* pMessage)
{
    (void)nStep;
    (void)pMessage;
    return true;
}

void CCompilerServices::EndProgress()
{
}

// --- CCompilerHost --------------------------------------------------------------------------------

void CCompilerServices::InvalidateTexture(const std::string& strFileName)
{
    if (IsOpenMpWorker() || strFileName.empty())
        return;
    UnloadTextureFile(m_document, strFileName);
    PurgeUnheldTextures();
}

bool CCompilerServices::UseExtraSpaceNow(CSettingsAtlas* pAtlas)
{
    if (pAtlas == nullptr)
        return false;
    const bool bUseExtraSpace = pAtlas->GetPropertyByNumber(CSettingsAtlas::BILLBOARD_USE_EXTRA_SPACE)->GetBool();
    if (m_input.IsButtonDown(CInputState::MOUSE_LEFT))
    {
        // Because this is a set, an atlas asked about repeatedly during one drag is queued once.
        // The false returned here is provisional and says nothing about the property's value.
        m_pendingAtlases.insert(pAtlas);
        ScheduleIdle();
        return false;
    }
    return bUseExtraSpace;
}

void CCompilerServices::QueueTextureDeletion(uint32_t uiTextureName)
{
    // Only recorded here, because deleting a GL name needs its context to be current, which the
    // caller may not have.
    m_vTexturesToDelete.push_back(uiTextureName);
}

const CSettingsCompile* CCompilerServices::GetCompileSettings()
{
    return &m_document.GetCompile();
}

const CSettingsTextures* CCompilerServices::GetTextureSettings()
{
    return &m_document.GetTextures();
}

void CCompilerServices::SetModelFolder(const std::string& strFolder)
{
    // Stays in force for every later MakeAbsolutePath until the next call replaces it.
    m_strModelFolder = strFolder;
}
