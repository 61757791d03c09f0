#include "app/MainWindow.h"

#include "ZelProperty.h"
#include "ZelQtImage.h"
#include "app/CompilerSurfaceFormat.h"
#include "app/ConsoleOutput.h"
#include "app/ConsoleTags.h"
#include "app/DocumentSelection.h"
#include "app/RandomGuid.h"
#include "host/StoredPath.h"
#include "app/TextureInvalidation.h"
#include "app/gl/TexturePurge.h"
#include "compile/CCompileRenderer.h"
#include "settings/CSettingsAtlas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTimer>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
// A thread other than the first of a parallel region: it may only set bits.
bool IsOpenMpWorker()
{
#ifdef _OPENMP
    return omp_in_parallel() != 0 && omp_get_thread_num() != 0;
#else
    return false;
#endif
}

const char* const kGeometryKey = "MainWindow/Geometry";
const char* const kWidthKey = "MainWindow/Width";
const char* const kHeightKey = "MainWindow/Height";
const char* const kMaximizedKey = "MainWindow/Maximized";
} // namespace

MainWindow::MainWindow(QWidget* pParent, bool bInteractive, bool bForceSoftware)
    : QMainWindow(pParent),
      m_clockStart(std::chrono::steady_clock::now())
{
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

MainWindow::~MainWindow()
{
    // The atlas textures hand their GL names to this window as they go.
    m_document.ClearAtlases();
    m_pendingAtlases.clear();
    if (IsBatchMode())
        return;
    if (!HasStateFlag(STATE_LAYOUT_RESET))
        StoreWindowSettings();
    m_preferences.Save();
}

void MainWindow::StoreWindowSettings()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                    QString::fromLatin1(SCompilerPreferences::kOrganization),
                    QString::fromLatin1(SCompilerPreferences::kApplication));
    store.setValue(QString::fromLatin1(kGeometryKey), saveState(0));
    store.setValue(QString::fromLatin1(kWidthKey), width());
    store.setValue(QString::fromLatin1(kHeightKey), height());
    store.setValue(QString::fromLatin1(kMaximizedKey), isMaximized());
}

std::string MainWindow::GetPendingFilterText() const
{
    std::lock_guard<std::mutex> lock(m_filterMutex);
    return m_strPendingFilterText;
}

void MainWindow::StartIdleTimer(int nMilliseconds)
{
    if (m_pIdleTimer == nullptr || IsOpenMpWorker() || m_pIdleTimer->isActive())
        return;
    m_pIdleTimer->start(nMilliseconds);
}

// --- ZelSysApp ----------------------------------------------------------------------------------

ZelGuid MainWindow::NewGuid()
{
    return NewRandomGuid();
}

void MainWindow::RequestRecompute()
{
    SetStateFlags(STATE_COMPUTE_REQUESTED);
    StartIdleTimer(0);
}

void MainWindow::SelectAll(bool bSelect)
{
    SelectAllObjects(m_document, bSelect);
    RequestRecompute();
}

void MainWindow::RefreshPropertyBar(bool bRebuild, bool bNow)
{
    uint32_t uiFlags = STATE_PROPERTY_BAR_REFRESH;
    if (bRebuild || bNow)
        uiFlags |= STATE_PROPERTY_BAR_REBUILD;
    SetStateFlags(uiFlags);
    StartIdleTimer(0);
}

void MainWindow::RequestRedraw()
{
    SetStateFlags(STATE_REDRAW_REQUESTED);
    StartIdleTimer(0);
}

void MainWindow::RequestViewUpdate()
{
    SetStateFlags(STATE_VIEW_UPDATE_REQUESTED);
    StartIdleTimer(0);
}

void MainWindow::SetPropertyFilter(const char* pText)
{
    {
        std::lock_guard<std::mutex> lock(m_filterMutex);
        m_strPendingFilterText = pText != nullptr ? pText : "";
    }
    StartIdleTimer(0);
}

void MainWindow::UpdateMainWindowState()
{
}

void MainWindow::PrintConsole(const char* pText)
{
    if (IsFailureText(pText))
        SetStateFlags(STATE_FAILURE_PRINTED);
    WriteConsoleText(pText);
}

bool MainWindow::IsBatchMode()
{
    return HasStateFlag(STATE_BATCH);
}

void MainWindow::PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated)
{
    (void)pObject;
    (void)pDescription;
    (void)bCreated;
    m_uiStateFlags.fetch_and(~static_cast<uint32_t>(STATE_DOCUMENT_UNCHANGED));
    UpdateMainWindowState();
}

std::string MainWindow::GetAppDirectory()
{
    QString strFolder = QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
    while (strFolder.size() > 1 && strFolder.endsWith(QLatin1Char('/')))
        strFolder.chop(1);
    return strFolder.toStdString();
}

std::string MainWindow::MakeRelativePath(const char* pPath)
{
    if (pPath == nullptr)
        return std::string();
    return RelativeStoredPath(pPath, FolderFromPath(m_document.GetPath()));
}

std::string MainWindow::MakeAbsolutePath(const char* pPath)
{
    if (pPath == nullptr)
        return std::string();
    const std::string strBase = m_strModelFolder.empty() ? FolderFromPath(m_document.GetPath()) : m_strModelFolder;
    return ResolveStoredPath(pPath, strBase);
}

bool MainWindow::CopyFile(const char* pSource, const char* pDestination)
{
    if (pSource == nullptr || pDestination == nullptr)
        return false;
    // QFile::copy refuses an existing destination.
    return QFile::copy(QString::fromUtf8(pSource), QString::fromUtf8(pDestination));
}

bool MainWindow::LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                           unsigned char*& pPixels)
{
    return ZelQtLoadImage(pPath, bPadRows, nWidth, nHeight, nChannels, pPixels);
}

unsigned char* MainWindow::ScaleImage(int nWidth, int nHeight, int nChannels, const unsigned char* pPixels,
                                      int nNewWidth, int nNewHeight)
{
    return ZelQtScaleImage(nWidth, nHeight, nChannels, pPixels, nNewWidth, nNewHeight);
}

double MainWindow::GetTimeSeconds()
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_clockStart;
    return static_cast<double>(static_cast<float>(elapsed.count()));
}

bool MainWindow::IsControlDown()
{
    return m_input.IsControlDown();
}

bool MainWindow::IsShiftDown()
{
    return m_input.IsShiftDown();
}

bool MainWindow::IsAltDown()
{
    return m_input.IsAltDown();
}

bool MainWindow::IsNavigationInput(int nKind)
{
    return m_input.IsButtonDown(nKind);
}

bool MainWindow::IsKeyDown(int nCharacter)
{
    return m_input.IsKeyDown(nCharacter);
}

bool MainWindow::BeginProgress(const char* pTitle, int nSteps, bool bCancellable)
{
    (void)pTitle;
    (void)nSteps;
    (void)bCancellable;
    return false;
}

bool MainWindow::StepProgress(int nStep, const char* pMessage)
{
    (void)nStep;
    (void)pMessage;
    return true;
}

void MainWindow::EndProgress()
{
}

// --- CCompilerHost --------------------------------------------------------------------------------

void MainWindow::InvalidateTexture(const std::string& strFileName)
{
    if (IsOpenMpWorker() || strFileName.empty())
        return;
    UnloadTextureFile(m_document, strFileName);
    PurgeUnheldTextures();
}

bool MainWindow::UseExtraSpaceNow(CSettingsAtlas* pAtlas)
{
    if (pAtlas == nullptr)
        return false;
    const bool bUseExtraSpace = pAtlas->GetPropertyByNumber(CSettingsAtlas::BILLBOARD_USE_EXTRA_SPACE)->GetBool();
    if (m_input.IsButtonDown(CInputState::MOUSE_LEFT))
    {
        m_pendingAtlases.insert(pAtlas);
        StartIdleTimer(0);
        return false;
    }
    return bUseExtraSpace;
}

void MainWindow::QueueTextureDeletion(uint32_t uiTextureName)
{
    m_vTexturesToDelete.push_back(uiTextureName);
}

const CSettingsCompile* MainWindow::GetCompileSettings()
{
    return &m_document.GetCompile();
}

void MainWindow::SetModelFolder(const std::string& strFolder)
{
    m_strModelFolder = strFolder;
}
