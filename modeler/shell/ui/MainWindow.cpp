#include "shell/ui/MainWindow.h"

#include "CSplineProperty.h"
#include "ZelConsoleTags.h"
#include "ZelQtImage.h"
#include "ZelRandomGuid.h"
#include "ZelStoredPath.h"
#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "node/AddSplineProperty.h"
#include "shell/RawLodExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
const char* const kRecentFilesKey = "recentFileList";

// The program's version in the title.
const char* const kVersionText = "7.0";

void SetThreadCount(bool bAllProcessors)
{
#ifdef _OPENMP
    omp_set_num_threads(bAllProcessors ? omp_get_num_procs() : 1);
#else
    (void)bAllProcessors;
#endif
}
} // namespace

MainWindow::MainWindow(bool bShow)
    : QMainWindow(nullptr), m_clockStart(std::chrono::steady_clock::now()), m_bBatchMode(!bShow)
{
    Register();
    m_strAppDirectory = QCoreApplication::applicationDirPath().toStdString();
    if (!m_bBatchMode)
    {
        setAcceptDrops(true);
        m_sPreferences.Load();
        SetThreadCount(m_sPreferences.m_bMultithreading);
        const QString strTitle = QStringLiteral("Modeler v") + QLatin1String(kVersionText);
        ZelPrintf(this, "Verdaxion&reg; %s\n", strTitle.toUtf8().constData());
        setWindowTitle(QStringLiteral("Verdaxion ") + strTitle);
    }
    m_bConstructing = false;
}

MainWindow::~MainWindow()
{
    if (!m_bBatchMode)
        m_sPreferences.Save();
    // The documents go while this object still answers as the application.
    m_pLastOpenedTreeWindow = nullptr;
    m_pLoadingTreeWindow = nullptr;
    m_vTreeWindows.clear();
    Unregister();
}

CTreeDocument* MainWindow::GetActiveTreeWindow() const
{
    return m_pLoadingTreeWindow != nullptr ? m_pLoadingTreeWindow : m_pLastOpenedTreeWindow;
}

std::string MainWindow::GetDocumentPath(const CTreeDocument& document)
{
    return document.GetFileName();
}

std::string MainWindow::GetDocumentFolder(const CTreeDocument& document)
{
    if (!document.GetSerializeFolder().empty())
        return document.GetSerializeFolder();
    if (!document.GetLastFolder().empty())
        return document.GetLastFolder();
    return GetAppDirectory() + "/";
}

QString MainWindow::ElideTextMiddle(const QString& strText, int nWidth, const QFontMetrics& metrics)
{
    if (metrics.horizontalAdvance(strText) <= nWidth)
        return strText;
    const qsizetype nHalf = strText.size() / 2;
    QString strLeft = strText.left(nHalf);
    QString strRight = strText.mid(std::min(nHalf + 1, strText.size()));
    bool bFromLeft = true;
    while (!strLeft.isEmpty() && !strRight.isEmpty())
    {
        if (bFromLeft)
            strLeft.chop(1);
        else
            strRight.remove(0, 1);
        bFromLeft = !bFromLeft;
        const QString strCandidate = strLeft + QStringLiteral("...") + strRight;
        if (metrics.horizontalAdvance(strCandidate) < nWidth)
            return strCandidate;
    }
    return strText;
}

bool MainWindow::OpenFile(const QString& strPath)
{
    auto pOwned = std::make_unique<CTreeDocument>();
    CTreeDocument* pWindow = pOwned.get();
    m_vTreeWindows.push_back(std::move(pOwned));
    m_pLoadingTreeWindow = pWindow;
    m_pLastOpenedTreeWindow = pWindow;

    const bool bLoaded = pWindow->Load(strPath.toLocal8Bit().toStdString());
    if (!bLoaded)
    {
        ForgetRecentFile(strPath);
        m_pLastOpenedTreeWindow = nullptr;
        m_pLoadingTreeWindow = nullptr;
        m_vTreeWindows.pop_back();
        RequestRecompute();
    }
    else if (!m_bBatchMode)
    {
        QSettings store;
        store.setValue(QStringLiteral("FilterDirectories/Verdaxion Model Files (*.vpm)"),
                       QFileInfo(strPath).absolutePath());
    }
    m_pLoadingTreeWindow = nullptr;
    RequestViewUpdate();
    return bLoaded;
}

void MainWindow::ForgetRecentFile(const QString& strPath)
{
    if (m_bBatchMode)
        return;
    QSettings store;
    QStringList recent = store.value(QLatin1String(kRecentFilesKey)).toStringList();
    recent.removeAll(strPath);
    store.setValue(QLatin1String(kRecentFilesKey), recent);
}

// --- command-line operations ------------------------------------------------------------------

bool MainWindow::ComputeCommandLineTree()
{
    CTreeDocument* pWindow = m_pLastOpenedTreeWindow;
    if (pWindow == nullptr)
        return false;
    CTreeModel& model = pWindow->GetTreeModel();
    const bool bComputed = model.Compute();
    model.ApplyLeafCollisionAndCulling(false);
    return bComputed;
}

bool MainWindow::ExportCommandLineTree(const QString& strRawFile, bool bUseBinary)
{
    CTreeDocument* pWindow = m_pLastOpenedTreeWindow;
    if (pWindow == nullptr)
        return false;
    if (!bUseBinary)
        return true;
    return ExportRawLodFile(pWindow->GetTreeModel(), strRawFile.toLocal8Bit().toStdString());
}

void MainWindow::RandomizeCommandLineTree(int nSeed)
{
    CTreeDocument* pWindow = m_pLastOpenedTreeWindow;
    if (pWindow == nullptr)
        return;
    if (nSeed == -1)
        pWindow->GetTreeModel().GetEditTools().RandomizeSelectedGenerators(false);
    else
        pWindow->GetTreeModel().RandomizeGenerators(nSeed);
}

void MainWindow::EditCommandLineTreeProperty(const QString& strGenerator, const QString& strProperty,
                                             const QString& strValue)
{
    CTreeDocument* pWindow = m_pLastOpenedTreeWindow;
    if (pWindow == nullptr)
        return;
    pWindow->GetTreeModel().GetEditTools().SetGeneratorPropertyByName(strGenerator.toUtf8().constData(),
                                                       strProperty.toUtf8().constData(),
                                                       strValue.toUtf8().constData());
}

void MainWindow::SystemInformation()
{
    const QString strTool =
        QDir(QString::fromStdString(m_strAppDirectory) + QStringLiteral("/../Win32/Pelmora.exe")).absolutePath();
    QProcess::startDetached(QLatin1Char('"') + strTool + QLatin1Char('"'), QStringList());
}

// --- ZelSysApp ----------------------------------------------------------------------------------

ZelGuid MainWindow::NewGuid()
{
    return NewRandomGuid();
}

ZelDisplaySystem* MainWindow::GetActiveDisplaySystem()
{
    return m_bBatchMode ? nullptr : GetActiveTreeWindow();
}

void MainWindow::SetMultithreading(bool bOn)
{
    SetThreadCount(bOn && m_sPreferences.m_bMultithreading);
}

void MainWindow::PrintConsole(const char* pText)
{
    if (pText == nullptr)
        return;
    if (!m_bBatchMode)
    {
        std::lock_guard<std::mutex> lock(m_consoleMutex);
        std::fputs(pText, stdout);
        std::fflush(stdout);
        return;
    }
    if (!IsFailureText(pText))
        return;
    {
        std::lock_guard<std::mutex> lock(m_consoleMutex);
        std::fputs(SkipLeadingTags(pText), stderr);
        std::fflush(stderr);
    }
    if (HasLeadingTag(pText, "<fatal>"))
        std::_Exit(1);
}

void MainWindow::PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated)
{
    if (m_bUndoSuspended || m_bBatchMode)
        return;
    if (CTreeDocument* pWindow = GetActiveTreeWindow())
        pWindow->AddToUndo(pObject, pDescription, bCreated);
}

bool MainWindow::IsLoadingModelFile()
{
    const CTreeDocument* pWindow = GetActiveTreeWindow();
    return pWindow != nullptr && pWindow->IsLoadingFile();
}

bool MainWindow::IsSavingDocument()
{
    const CTreeDocument* pWindow = GetActiveTreeWindow();
    return pWindow != nullptr && pWindow->IsSaving();
}

bool MainWindow::IsActiveViewBusy()
{
    const CTreeDocument* pWindow = GetActiveTreeWindow();
    return pWindow != nullptr && pWindow->IsLoading();
}

bool MainWindow::IsApplyingUndo()
{
    const CTreeDocument* pWindow = GetActiveTreeWindow();
    return pWindow != nullptr && pWindow->IsApplyingUndo();
}

std::string MainWindow::StoredPathBase()
{
    const CTreeDocument* pWindow = GetActiveTreeWindow();
    return pWindow != nullptr ? GetDocumentFolder(*pWindow) : GetAppDirectory() + "/";
}

std::string MainWindow::MakeRelativePath(const char* pPath)
{
    if (pPath == nullptr)
        return std::string();
    return RelativeStoredPath(pPath, StoredPathBase());
}

std::string MainWindow::MakeAbsolutePath(const char* pPath)
{
    if (pPath == nullptr)
        return std::string();
    return ResolveStoredPath(pPath, StoredPathBase());
}

bool MainWindow::CopyFile(const char* pSource, const char* pDestination)
{
    if (pSource == nullptr || pDestination == nullptr)
        return false;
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

ZelProperty* MainWindow::CreateCurveProperty(ZelPropertyContainer* pContainer, const char* pName, bool bPersistent)
{
    (void)bPersistent;
    return AddSplineProperty(pContainer, pName);
}
