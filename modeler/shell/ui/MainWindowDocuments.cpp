// The main window's document commands: the file dialogs with their
// remembered folders, New, Open, Save, Close, the recent files and the
// Compiler run after a save.
#include "shell/ui/MainWindow.h"

#include "shell/ui/CMainWindowAppServices.h"

#include "shell/ui/CMainWindowAutoSave.h"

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
const char* const kRecentFilesKey = "recentFileList";
// The document a sub-window shows.
const char* const kTreeWindowProperty = "treeWindow";
const char* const kLauncherName = "Verdaxion Compiler Orvane.com";

QString FileNameOf(const QString& strPath)
{
    return CBackupFile::FileNameOf(strPath);
}

QString PathOf(const CTreeDocument& document)
{
    return QString::fromLocal8Bit(document.GetFileName());
}
} // namespace

// --- file dialogs -----------------------------------------------------------------------------------

QStringList MainWindow::AskInRememberedFolder(const QString& strFilter, const QString& strStartPath, bool bSave,
                                              const std::function<QStringList(const QString&)>& fnAsk)
{
    // A batch run never waits for a dialog.
    if (m_pApp->IsBatchMode())
        return QStringList();
    QSettings store;
    CFolderMemory folders(store);
    const QString strStart =
        bSave ? folders.SaveDialogStart(strFilter, strStartPath,
                                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
              : folders.OpenDialogStart(strFilter, strStartPath,
                                        QString::fromStdString(m_pApp->GetAppDirectory()) +
                                            QStringLiteral("/../samples/"));
    // An animating view does not keep the idle loop busy meanwhile.
    const bool bWasOpen = m_bFileDialogOpen;
    m_bFileDialogOpen = true;
    const QStringList paths = fnAsk(strStart);
    m_bFileDialogOpen = bWasOpen;
    if (!paths.isEmpty())
        folders.Remember(strFilter, paths.first());
    m_pApp->RequestViewUpdate();
    return paths;
}

QString MainWindow::GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                    const QString& strStartPath, QString* pSelectedFilter,
                                    QFileDialog::Options options)
{
    const QStringList paths = AskInRememberedFolder(
        strFilter, strStartPath, true,
        [&](const QString& strStart)
        {
            return QStringList{
                m_pMessages->AskSaveFileName(pParent, strCaption, strStart, strFilter, pSelectedFilter, options)};
        });
    return paths.isEmpty() ? QString() : paths.first();
}

QStringList MainWindow::GetOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                         const QString& strStartPath, QFileDialog::Options options)
{
    return AskInRememberedFolder(strFilter, strStartPath, false,
                                 [&](const QString& strStart)
                                 { return m_pMessages->AskOpenFileNames(pParent, strCaption, strStart, strFilter, options); });
}

QString MainWindow::GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                    const QString& strStartFile)
{
    const QStringList paths = AskInRememberedFolder(
        strFilter, strStartFile, false,
        [&](const QString& strStart)
        { return QStringList{m_pMessages->AskOpenFileName(pParent, strCaption, strStart, strFilter, {})}; });
    return paths.isEmpty() ? QString() : paths.first();
}

std::string MainWindow::GetSaveFileName(const char* pTitle, const char* pFilter)
{
    return GetSaveFileName(this, QString::fromUtf8(pTitle), QString::fromUtf8(pFilter), QString())
        .toLocal8Bit()
        .toStdString();
}

std::string MainWindow::GetOpenFileName(const char* pTitle, const char* pFilter)
{
    return GetOpenFileName(this, QString::fromUtf8(pTitle), QString::fromUtf8(pFilter), QString())
        .toLocal8Bit()
        .toStdString();
}

std::string MainWindow::GetOpenFileNameIn(const char* pTitle, const char* pFilter, const std::string& strStartPath)
{
    return GetOpenFileName(this, QString::fromUtf8(pTitle), QString::fromUtf8(pFilter),
                           QString::fromLocal8Bit(strStartPath.c_str()))
        .toLocal8Bit()
        .toStdString();
}

std::vector<std::string> MainWindow::GetOpenFileNames(const char* pTitle, const char* pFilter)
{
    std::vector<std::string> paths;
    for (const QString& strPath : GetOpenFileNames(this, QString::fromUtf8(pTitle), QString::fromUtf8(pFilter),
                                                   QString()))
        paths.push_back(strPath.toLocal8Bit().toStdString());
    return paths;
}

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
    for (CAssetPane* pPane : m_apAssetPanes)
        if (pPane != nullptr)
            pPane->SetModel(nullptr);
    delete pSubWindow;
    if (m_pLastOpenedTreeWindow == pWindow)
        m_pLastOpenedTreeWindow = nullptr;
    RemoveTreeWindow(pWindow);
    FollowActiveSubWindow();
    // The activation that follows may not reach the editor (the closed
    // sub-window was the last one handled): it must not keep the freed model.
    m_pIdleHost->ShowActiveModelInEditor();
    SetAssetPanesModel();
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
    return GetOpenFileNames(this, tr("Open Verdaxion Model File"), QLatin1String(kModelFilter), strStartPath);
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

void MainWindow::SlotRecentFile()
{
    if (auto* pAction = qobject_cast<QAction*>(sender()))
        OpenFile(pAction->data().toString());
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
        ForgetRecentFile(strPath);
        UpdateRecentFileActions();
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
        m_pApp->RequestRedraw();
        QSettings store;
        CFolderMemory(store).Remember(QLatin1String(kModelFilter), strPath);
        SetAssetPanesModel();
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
    {
        QSettings store;
        store.setValue(QLatin1String(kRecentFilesKey),
                       CRecentFileList::Push(store.value(QLatin1String(kRecentFilesKey)).toStringList(), strPath));
        UpdateRecentFileActions();
    }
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

void MainWindow::ForgetRecentFile(const QString& strPath)
{
    if (m_pApp->IsBatchMode())
        return;
    QSettings store;
    QStringList recent = store.value(QLatin1String(kRecentFilesKey)).toStringList();
    recent.removeAll(strPath);
    store.setValue(QLatin1String(kRecentFilesKey), recent);
}

void MainWindow::UpdateRecentFileActions()
{
    if (m_pApp->IsBatchMode() || menuFile == nullptr)
        return;
    // The menus may not hold the anchor yet: then it goes before Exit.
    auto* pAnchor = findChild<QAction*>(QStringLiteral("actionRecentFiles"));
    if (pAnchor == nullptr)
    {
        pAnchor = new QAction(tr("Recent Files"), this);
        pAnchor->setObjectName(QStringLiteral("actionRecentFiles"));
        menuFile->insertAction(actionExit, pAnchor);
    }
    const QStringList recent = QSettings().value(QLatin1String(kRecentFilesKey)).toStringList();
    std::vector<QAction*> entries;
    const QFontMetrics metrics(menuFile->font());
    for (int i = 0; i < std::min<int>(static_cast<int>(recent.size()), CRecentFileList::kMaxEntries); ++i)
    {
        auto* pEntry = new QAction(ElideTextMiddle(CRecentFileList::EntryText(i, recent[i]), 300, metrics), this);
        pEntry->setData(recent[i]);
        connect(pEntry, &QAction::triggered, this, &MainWindow::SlotRecentFile);
        menuFile->insertAction(pAnchor, pEntry);
        entries.push_back(pEntry);
    }
    // An entry may be the sender that opened the file: it goes later.
    for (QAction* pOld : m_vRecentFileActions)
    {
        menuFile->removeAction(pOld);
        pOld->deleteLater();
    }
    m_vRecentFileActions = std::move(entries);
    pAnchor->setVisible(recent.isEmpty());
    pAnchor->setEnabled(false);
}

// --- Save -----------------------------------------------------------------------------------------------

bool MainWindow::Save()
{
    CTreeDocument* pWindow = ActiveDocument();
    if (pWindow == nullptr)
        return false;
    const QString strPath = PathOf(*pWindow);
    // Save As compiles after its own save.
    if (strPath.isEmpty() || CBackupFile::IsBackup(strPath))
    {
        if (!SaveAs(false))
            return false;
        m_pAutoSave->RestartAutoSaveTimer();
        return true;
    }
    AmbientOcclusionOnSave();
    if (!pWindow->Save(std::string(), false).Report(m_pApp.get()))
        return false;
    SetCurrentFile(PathOf(*pWindow));
    CompileTree();
    m_pAutoSave->RestartAutoSaveTimer();
    return true;
}

void MainWindow::SlotSave()
{
    Save();
}

bool MainWindow::SaveAs(bool bWithAssets)
{
    CTreeDocument* pWindow = ActiveDocument();
    if (pWindow == nullptr)
        return false;
    const QString strOldPath = PathOf(*pWindow);
    const QString strStart = CBackupFile::IsBackup(strOldPath) ? QString() : strOldPath;
    const QString strPath =
        GetSaveFileName(this, tr("Save Verdaxion Model File"), tr(kModelFilter), strStart);
    if (strPath.isEmpty())
        return false;
    CBackupFile::RemoveFor(strOldPath);
    AmbientOcclusionOnSave();
    if (!pWindow->Save(strPath.toLocal8Bit().toStdString(), bWithAssets).Report(m_pApp.get()))
        return false;
    SetCurrentFile(strPath);
    CompileTree();
    return true;
}

void MainWindow::SlotSaveAs()
{
    SaveAs(false);
}

void MainWindow::SlotSaveAsWithAssets()
{
    SaveAs(true);
}

void MainWindow::SlotSaveIncremental()
{
    // A numbered copy: no compile follows.
    if (CTreeDocument* pWindow = ActiveDocument())
    {
        AmbientOcclusionOnSave();
        if (pWindow->SaveIncremental().Report(m_pApp.get()))
            SetCurrentFile(PathOf(*pWindow));
    }
    UpdateMainWindowState();
}

// --- Close ----------------------------------------------------------------------------------------------

bool MainWindow::MaybeSave()
{
    if (isMinimized())
        showMaximized();
    CTreeDocument* pWindow = ActiveDocument();
    if (pWindow == nullptr)
        return true;

    std::vector<std::string> meshes;
    pWindow->GetTreeModel().GetAssets().GetUnembeddedMeshes(meshes);
    if (!meshes.empty())
    {
        CMessageService::SMessage message;
        message.eIcon = QMessageBox::Warning;
        message.strTitle = windowTitle();
        message.strText = tr("The following meshes were unembedded but their ") +
                          tr("associated files have not been confirmed via ") + tr("reloading or reassigning.\n\n");
        for (const std::string& strMesh : meshes)
            message.strText += QString::fromLocal8Bit(strMesh) + QLatin1Char('\n');
        message.strInformative = tr("Close anyway?");
        message.buttons = QMessageBox::Close | QMessageBox::Cancel;
        if (m_pMessages->Show(this, message) != QMessageBox::Close)
            return false;
    }
    if (!pWindow->IsModified())
        return true;
    const QString strPath = PathOf(*pWindow);
    CMessageService::SMessage question;
    question.eIcon = QMessageBox::Warning;
    question.strTitle = windowTitle();
    question.strText = strPath.isEmpty() ? tr("This tree has been modified.")
                                         : tr("The tree [%1] has been modified.").arg(FileNameOf(strPath));
    question.strInformative = tr("Do you wish to save your changes?");
    question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    switch (m_pMessages->Show(this, question))
    {
    case QMessageBox::No:
        return true;
    case QMessageBox::Yes:
        return Save();
    default:
        return false;
    }
}

void MainWindow::SlotClose()
{
    if (CurrentSubWindow() != nullptr && MaybeSave())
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
    SetAssetPanesModel();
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
        if (!MaybeSave())
        {
            m_idleRequests.SetClosing(false);
            pEvent->ignore();
            return;
        }
        if (const CTreeDocument* pWindow = GetActiveTreeWindow())
            CBackupFile::RemoveFor(PathOf(*pWindow));
        CloseCurrentSubWindow();
    }
    m_pPropertyBarWidget->SetSelection({}, true);
    pEvent->accept();
}

// --- the Compiler -----------------------------------------------------------------------------------------

bool MainWindow::CompileTree()
{
    std::string strReason;
    if (!CompileTree(strReason) && !strReason.empty())
        ZelPrintf(m_pApp.get(), "<warning> There may have been a problem with the Verdaxion Compiler.\n");
    return false;
}

bool MainWindow::CompileTree(std::string& strReason)
{
    strReason.clear();
    CTreeDocument* pWindow = GetActiveTreeWindow();
    if (pWindow == nullptr)
        return false;
    bool bHorizontal = false;
    int nAtlasSize = 4;
    const CStartNode* pRoot = pWindow->GetTreeModel().GetRootNode();
    const bool bBillboards = pRoot != nullptr && pRoot->GetBillboardSettings(bHorizontal, nAtlasSize);

    // Only a model file that exists and may be written is compiled; the
    // check creates no file.
    const std::string strModel = pWindow->GetFileName();
    const QString strModelPath = QString::fromLocal8Bit(strModel);
    {
        QFile model(strModelPath);
        if (strModelPath.isEmpty() || !model.exists() || !model.open(QIODevice::Append))
            return false;
    }
    const QString strTemp = CCompilerRun::MakePrivateTempFolder();
    if (strTemp.isEmpty())
    {
        strReason = "no private temporary folder could be made";
        return false;
    }
    const std::string strAtlas = CompileSettingsText::AtlasName(strModel);
    const QString strSettings = strTemp + QStringLiteral("temp.vqs");
    {
        QFile settings(strSettings);
        if (settings.open(QIODevice::WriteOnly))
            settings.write(QByteArray::fromStdString(CompileSettingsText::Write(
                strTemp.toLocal8Bit().toStdString(), strAtlas, nAtlasSize, {{strModel, bBillboards, bHorizontal}})));
    }

    const char* pLabel = bBillboards ? "Rendering billboards" : "Creating atlas";
    m_pApp->BeginProgress("Compiling Tree", 0, false);
    const QString strExpectedLauncher =
        !m_strCompilerLauncher.isEmpty()
            ? m_strCompilerLauncher
            : QString::fromStdString(m_pApp->GetAppDirectory()) + QLatin1Char('/') + QLatin1String(kLauncherName);
    const QString strLauncher =
        !m_strCompilerLauncher.isEmpty() ? m_strCompilerLauncher : QDir(strExpectedLauncher).canonicalPath();
    const CCompilerRun::SResult result =
        CCompilerRun::Run(strLauncher, strSettings, [this, pLabel]() { m_pApp->StepProgress(0, pLabel); });
    const QString strModelFolder = QFileInfo(strModelPath).absolutePath();
    const QStringList copied = CCompilerRun::CopyResults(strTemp + QString::fromLocal8Bit(strAtlas), strModelFolder);
    const int nRunTimeFiles =
        static_cast<int>(copied.filter(QRegularExpression(QStringLiteral("\\.vrt$"))).size());
    m_pApp->EndProgress();
    QDir(strTemp).removeRecursively();
    // The launcher ends with the Compiler's code; a run that brought no
    // run-time file back failed too.
    if (!result.bStarted)
        strReason = "the Compiler's launcher [" + strExpectedLauncher.toLocal8Bit().toStdString() + "] did not start";
    else if (result.bCrashed)
        strReason = "the Compiler crashed";
    else if (result.nExitCode != 0)
        strReason = "the Compiler ended with code " + std::to_string(result.nExitCode);
    else if (nRunTimeFiles == 0)
        strReason = "the Compiler brought no run-time file back";
    // Says where the run-time model went: nothing else shows it.
    if (strReason.empty())
        ZelPrintf(m_pApp.get(), "Compiled [%s]: wrote %s into [%s]\n", strModel.c_str(),
                  copied.join(QStringLiteral(", ")).toLocal8Bit().constData(),
                  strModelFolder.toLocal8Bit().constData());
    return strReason.empty();
}
