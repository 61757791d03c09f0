// The main window's document commands: the file dialogs with their
// remembered folders, New, Open, Save, Close, the recent files and the
// Compiler run after a save.
#include "shell/ui/MainWindow.h"

#include "generation_editor/GenerationEditorLayout.h"

#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/CMainWindowAssetPanes.h"

#include "shell/ui/CMainWindowAutoSave.h"
#include "shell/ui/CMainWindowFileDialogs.h"
#include "shell/ui/CMainWindowRecentFiles.h"
#include "shell/ui/CMainWindowSaving.h"

#include "CPropertyBar.h"
#include "assetpanes/ui/CAssetPane.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "shell/BackupFile.h"
#include "shell/CompileSettingsText.h"
#include "shell/CompilerRun.h"
#include "shell/HostedTreeWindow.h"
#include "shell/FolderMemory.h"
#include "shell/RecentFileList.h"
#include "shell/ui/CMainWindowIdleHost.h"
#include "shell/ui/CMessageService.h"
#include "shell/ui/CMdiAreaWithImage.h"
#include "shell/ui/CCloseAfterRun.h"
#include "shell/ui/CSubWindowArrangement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cstdio>

namespace
{
const char* const kModelFilter = "Verdaxion Model Files (*.vpm)";
// The document a sub-window shows.
const char* const kTreeWindowProperty = "treeWindow";

QString FileNameOf(const QString& strPath)
{
    return CBackupFile::FileNameOf(strPath);
}

QString PathOf(const CTreeDocument& document)
{
    return QString::fromLocal8Bit(document.GetFileName());
}
} // namespace

// --- sub-windows --------------------------------------------------------------------------------------

void MainWindow::CreateViewportWindow(CTreeDocument* pWindow)
{
    if (m_pMdiArea == nullptr)
        return;
    // A plain document shows a place-holder where a tree window shows its view.
    HostedTreeWindow* pHosted = GetHostedTreeWindow(pWindow);
    QWidget* pView = pHosted != nullptr ? pHosted->GetViewWidget() : nullptr;
    if (pView == nullptr)
    {
        pView = new QWidget;
        pView->setObjectName(QStringLiteral("treeWindowView"));
    }
    auto* pSubWindow = new QMdiSubWindow;
    pSubWindow->setWidget(pView);
    // Set before adding: the activation that follows asks for it.
    pSubWindow->setProperty(kTreeWindowProperty, QVariant::fromValue(static_cast<void*>(pWindow)));
    m_pMdiArea->addSubWindow(pSubWindow);
    AddCloseKey(pSubWindow);
    m_pArrangement->Track(pSubWindow);
    if (pHosted != nullptr)
        pSubWindow->showMaximized();
    else
        pSubWindow->show();
    m_pMdiArea->setActiveSubWindow(pSubWindow);
    if (pHosted != nullptr)
    {
        pHosted->UpdateView(false);
        pView->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::AddCloseKey(QMdiSubWindow* pSubWindow)
{
    // Ctrl+F4 closes a tree window on every platform; the platform's own
    // close key (Ctrl+W here) keeps working.
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    const QList<QKeySequence> platformClose = QKeySequence::keyBindings(QKeySequence::Close);
    if (pSubWindow->systemMenu() == nullptr)
        return;
    for (QAction* pAction : pSubWindow->systemMenu()->actions())
    {
        QList<QKeySequence> keys = pAction->shortcuts();
        const bool bClose = std::any_of(keys.begin(), keys.end(), [&platformClose](const QKeySequence& key) {
            return platformClose.contains(key);
        });
        if (bClose && !keys.contains(ctrlF4))
        {
            keys.prepend(ctrlF4);
            pAction->setShortcuts(keys);
        }
    }
}

CTreeDocument* MainWindow::ActiveDocument()
{
    // The commands act on the shown tree window; a batch run has none.
    return m_pApp->IsBatchMode() ? nullptr : GetActiveTreeWindow();
}

CTreeDocument* MainWindow::GetTreeWindowOf(QMdiSubWindow* pSubWindow) const
{
    if (pSubWindow == nullptr)
        return nullptr;
    const void* pTagged = pSubWindow->property(kTreeWindowProperty).value<void*>();
    for (const auto& pWindow : m_vTreeWindows)
        if (pWindow.get() == pTagged)
            return pWindow.get();
    return nullptr;
}

QMdiSubWindow* MainWindow::CurrentSubWindow() const
{
    if (m_pMdiArea == nullptr)
        return nullptr;
    if (QMdiSubWindow* pCurrent = m_pMdiArea->currentSubWindow())
        return pCurrent;
    // An inactive application may report none while sub-windows remain.
    const QList<QMdiSubWindow*> history = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    return history.isEmpty() ? nullptr : history.last();
}

void MainWindow::FollowActiveSubWindow()
{
    if (m_pApp->IsBatchMode() || m_pMdiArea == nullptr || m_pLoadingTreeWindow != nullptr)
        return;
    m_pLastOpenedTreeWindow = GetTreeWindowOf(CurrentSubWindow());
}

void MainWindow::CloseCurrentSubWindow()
{
    QMdiSubWindow* pSubWindow = CurrentSubWindow();
    if (pSubWindow == nullptr)
        return;
    CTreeDocument* pWindow = GetTreeWindowOf(pSubWindow);
    pSubWindow->setFocus(Qt::OtherFocusReason);
    m_pMdiArea->setActiveSubWindow(pSubWindow);
    if (m_pLastSubWindow == pSubWindow)
        m_pLastSubWindow = nullptr;
    // The asset panes let go of the closing model first: a layout pass while
    // the window goes asks their previews for pictures of its assets.
    m_pAssetPanes->ReleaseModel();
    // Out of the area before it is destroyed: a destroyed sub-window would
    // still be the area's current one for the activations its destruction
    // causes (while the application is inactive), and they would bring the
    // closing model back.
    m_pMdiArea->removeSubWindow(pSubWindow);
    delete pSubWindow;
    m_pArrangement->Rearrange();
    if (m_pLastOpenedTreeWindow == pWindow)
        m_pLastOpenedTreeWindow = nullptr;
    RemoveTreeWindow(pWindow);
    FollowActiveSubWindow();
    // The activation that follows may not reach the editor (the closed
    // sub-window was the last one handled): it must not keep the freed model.
    m_pIdleHost->ShowActiveModelInEditor();
    m_pAssetPanes->SetModel();
}

// --- New, Open ----------------------------------------------------------------------------------------

void MainWindow::fileNew()
{
    CTreeDocument* pWindow = AddTreeWindow();
    InstallQuestionHandler(pWindow->GetTreeModel());
    m_pLastOpenedTreeWindow = pWindow;
    if (!m_pApp->IsBatchMode())
    {
        dockGenerationEditor->raise();
        // A new tree window frames its model before it is first shown.
        if (GetHostedTreeWindow(pWindow) != nullptr)
            pWindow->ZoomExtents(0);
        CreateViewportWindow(pWindow);
        m_pLastOpenedTreeWindow = pWindow;
    }
    SetCurrentFile(QString());
    m_pApp->RequestRecompute();
}

QStringList MainWindow::AskModelFiles(const QString& strStartPath)
{
    return m_pFileDialogs->GetOpenFileNames(this, tr("Open Verdaxion Model File"), QLatin1String(kModelFilter),
                                            strStartPath);
}

void MainWindow::fileOpen()
{
    for (const QString& strPath : AskModelFiles(QString()))
        OpenFile(strPath);
}

void MainWindow::OpenSampleTree()
{
    // The shipped samples may lie at the top of the samples folder.
    const QString strSamples = QString::fromStdString(m_pApp->GetAppDirectory()) + QStringLiteral("/../samples/");
    const QString strTrees = strSamples + QStringLiteral("Trees/");
    for (const QString& strPath : AskModelFiles(QDir(strTrees).exists() ? strTrees : strSamples))
        OpenFile(strPath);
}

bool MainWindow::OpenFile(const QString& strPath)
{
    CTreeDocument* pWindow = AddTreeWindow();
    if (!m_pApp->IsBatchMode())
        dockGenerationEditor->raise();
    // Everything that asks for the active tree window during the load gets this one.
    m_pLoadingTreeWindow = pWindow;
    m_pLastOpenedTreeWindow = pWindow;
    InstallQuestionHandler(pWindow->GetTreeModel());

    const bool bLoaded = pWindow->Load(strPath.toLocal8Bit().toStdString()).Report(m_pApp.get());
    if (!bLoaded)
    {
        m_pRecentFiles->Forget(strPath);
        m_pRecentFiles->UpdateActions();
        m_pLoadingTreeWindow = nullptr;
        m_pLastOpenedTreeWindow = nullptr;
        RemoveTreeWindow(pWindow);
        // The models open before stay as they were, the shown one active.
        FollowActiveSubWindow();
        m_pApp->RequestRecompute();
    }
    else if (!m_pApp->IsBatchMode())
    {
        m_pLoadingTreeWindow = nullptr;
        CreateViewportWindow(pWindow);
        m_pLastOpenedTreeWindow = pWindow;
        SetCurrentFile(strPath);
        // The stored flags may be stale: the links decide.
        GenerationEditorLayout::UpdateDescendantFlags(pWindow->GetTreeModel());
        // The new view is painted in the next pass, not when the system gets to it.
        m_idleRequests.Set(CIdleRequests::FORCE_REPAINT);
        m_pApp->RequestRedraw();
        QSettings store;
        CFolderMemory(store).Remember(QLatin1String(kModelFilter), strPath);
        m_pAssetPanes->SetModel();
    }
    m_pLoadingTreeWindow = nullptr;
    UpdateMainWindowState();
    m_pApp->RequestViewUpdate();
    return bLoaded;
}

// --- current file and recent files ----------------------------------------------------------------

void MainWindow::SetCurrentFile(const QString& strPath)
{
    if (m_pApp->IsBatchMode())
        return;
    if (!strPath.isEmpty())
        m_pRecentFiles->Add(strPath);
    if (QMdiSubWindow* pSubWindow = CurrentSubWindow())
    {
        if (strPath.isEmpty())
            pSubWindow->setWindowTitle(QStringLiteral("New Verdaxion[*]"));
        else
        {
            pSubWindow->setWindowTitle(FileNameOf(strPath) + QStringLiteral("[*]"));
            const QList<QTabBar*> tabBars = m_pMdiArea->findChildren<QTabBar*>();
            if (tabBars.size() == 1)
                tabBars.first()->setTabToolTip(tabBars.first()->currentIndex(), strPath);
        }
    }
    UpdateMainWindowState();
}

// --- Close ----------------------------------------------------------------------------------------------

void MainWindow::SlotClose()
{
    if (CurrentSubWindow() != nullptr && m_pSaving->MaybeSave())
    {
        m_idleRequests.SetClosing(true);
        if (m_pPropertyBarWidget != nullptr)
            m_pPropertyBarWidget->SetSelection({}, false);
        m_pApp->RefreshPropertyBar(true, false);
        if (const CTreeDocument* pWindow = GetActiveTreeWindow())
            CBackupFile::RemoveFor(PathOf(*pWindow));
        CloseCurrentSubWindow();
        m_idleRequests.SetClosing(false);
    }
    m_pAssetPanes->SetModel();
    m_pApp->RequestRecompute();
}

void MainWindow::SlotCloseTab(int nWhich)
{
    if (m_pMdiArea == nullptr)
        return;
    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
    if (nWhich < 0 || nWhich >= windows.size())
        return;
    m_pMdiArea->setActiveSubWindow(windows[nWhich]);
    FollowActiveSubWindow();
    SlotClose();
}

void MainWindow::closeEvent(QCloseEvent* pEvent)
{
    if (m_pApp->IsBatchMode() || m_pMdiArea == nullptr)
    {
        pEvent->accept();
        return;
    }
    if (m_pCloseAfterRun->DeferDuringRun())
    {
        pEvent->ignore();
        return;
    }
    m_pCloseAfterRun->Forget();
    m_pPropertyBarWidget->SetSelection({}, false);
    m_pApp->RefreshPropertyBar(true, false);
    // Back to the normal mode before the layout is stored.
    actionNormal->trigger();
    m_idleRequests.SetClosing(true);
    if (QTimer* pTimer = GetIdleTimer())
        pTimer->stop();
    while (QMdiSubWindow* pSubWindow = CurrentSubWindow())
    {
        m_pMdiArea->setActiveSubWindow(pSubWindow);
        FollowActiveSubWindow();
        if (!m_pSaving->MaybeSave())
        {
            m_idleRequests.SetClosing(false);
            // The stopped timer may have held a pass: what waits is served.
            RequestIdle(static_cast<float>(CIdleRequests::kRequestDelay));
            pEvent->ignore();
            return;
        }
        if (const CTreeDocument* pWindow = GetActiveTreeWindow())
            CBackupFile::RemoveFor(PathOf(*pWindow));
        CloseCurrentSubWindow();
    }
    // The closed models' textures leave GL memory; what the docks still hold
    // goes with their contexts.
    ReleaseUnheldTextures();
    m_pPropertyBarWidget->SetSelection({}, true);
    pEvent->accept();
}

void MainWindow::ProgressEnded()
{
    m_pCloseAfterRun->RunEnded();
}
