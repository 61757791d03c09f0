// The settings-file commands of the main window: open, save, save as,
// incremental save, the recent files, the unsaved-changes and exit
// questions and the check for tree files changed by other programs.

#include "app/MainWindow.h"

#include "CProgressDialog.h"
#include "CPropertyBar.h"
#include "app/CCompilerMessageService.h"
#include "app/CFileChooser.h"
#include "app/ElideMiddle.h"
#include "app/IncrementalSaveName.h"
#include "atlas_view/CAtlasPane.h"
#include "preferences/CompilerSettingsStore.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsTree.h"
#include "settings_bar/CSettingsBar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

const char* const MainWindow::kSettingsFilter = "Verdaxion Compiler Settings Files (*.vqs)";
const char* const MainWindow::kRecentFilesKey = "RecentFileList";

namespace
{
const int kRecentTextWidth = 300;

// A store without this key gives an empty list. The list is read anew at each call, so callers
// change their copy and write it back with StoreRecentFiles.
QStringList StoredRecentFiles()
{
    return OpenCompilerSettingsStore()->value(QString::fromLatin1(MainWindow::kRecentFilesKey)).toStringList();
}

void StoreRecentFiles(const QStringList& files)
{
    OpenCompilerSettingsStore()->setValue(QString::fromLatin1(MainWindow::kRecentFilesKey), files);
}
} // namespace

// Loads the document through m_run and then brings the window in line with it. The settings bar,
// the property bar and the window state are refreshed after a failed load too, so they do not go
// on showing what was there before.
bool MainWindow::OpenSettingsFile(const std::string& strPath)
{
    const bool bCursor = !IsBatchMode();
    // Qt keeps override cursors on a stack, so this call needs exactly one matching restore. An
    // early return added in between would leave the wait cursor on.
    if (bCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    ForgetSelection();
    const bool bLoaded = m_run.OpenSettingsFile(strPath);
    const QString strFile = QString::fromStdString(strPath);
    if (bLoaded)
    {
        SetCurrentFile(strPath);
        // These times are the baseline for CheckExternallyModified; without them changes made
        // before the load could be taken for new ones.
        for (CSettingsAtlas* pAtlas : GetDocument().GetAtlases())
            for (CSettingsTree* pTree : pAtlas->GetTrees())
                pTree->StoreFileTimes();
        if (!IsBatchMode())
            OpenCompilerSettingsStore()->setValue(CFileChooser::FolderKey(QString::fromLatin1(kSettingsFilter)),
                                                  QFileInfo(strFile).absolutePath());
    }
    else if (!IsBatchMode())
    {
        // A file that failed to load leaves the recent list. The empty path given to
        // SetCurrentFile then changes only the title and not the list.
        QStringList files = StoredRecentFiles();
        files.removeAll(strFile);
        StoreRecentFiles(files);
        UpdateRecentFileActions();
        SetCurrentFile(std::string());
    }
    if (m_form.dockSettings != nullptr)
        m_form.dockSettings->SetDocument(&GetDocument(), true);
    if (bCursor)
        QApplication::restoreOverrideCursor();
    RefreshPropertyBar(true, false);
    UpdateMainWindowState();
    RequestRecompute();
    return bLoaded;
}

// Moves the path to the front of the recent files and shows it in the title. An empty path only
// resets the title. Batch runs touch neither the stored list nor the window.
void MainWindow::SetCurrentFile(const std::string& strPath)
{
    if (IsBatchMode())
        return;
    if (!strPath.empty())
    {
        const QString strFile = QString::fromStdString(strPath);
        QStringList files = StoredRecentFiles();
        // Removing the path first keeps it listed once: with A, B, C stored, opening B gives B, A,
        // C.
        files.removeAll(strFile);
        files.prepend(strFile);
        // A loop, because a stored list may be longer than the limit by more than one entry.
        while (files.size() > kMaxRecentFiles)
            files.removeLast();
        StoreRecentFiles(files);
        UpdateRecentFileActions();
    }
    SetTitleFile(strPath);
}

// Rebuilds the entries from the stored list: the new actions are inserted first, then the old ones
// are taken out and m_vRecentFileActions is replaced. Call it after each change of the stored
// list.
void MainWindow::UpdateRecentFileActions()
{
    if (m_form.menuFile == nullptr || m_form.actionRecentFiles == nullptr)
        return;
    const QStringList files = StoredRecentFiles();
    QList<QAction*> actions;
    const QFontMetrics metrics(m_form.menuFile->font());
    for (int k = 0; k < files.size() && k < kMaxRecentFiles; ++k)
    {
        // The number becomes the menu's access key, so the first file reads "&1 name". The path is
        // filled in last, so a percent sign in it is not mistaken for a place marker.
        auto* pAction = new QAction(
            QStringLiteral("&%1 %2").arg(k + 1).arg(ElideMiddle(files[k], kRecentTextWidth, metrics)), this);
        // The full path travels as data because the visible text may be shortened.
        // SlotFileRecentFile opens this value.
        pAction->setData(files[k]);
        connect(pAction, &QAction::triggered, this, &MainWindow::SlotFileRecentFile);
        // Inserting each action before the placeholder keeps the order of the list, newest first.
        m_form.menuFile->insertAction(m_form.actionRecentFiles, pAction);
        actions.push_back(pAction);
    }
    // Later: the action that opened a recent file is still sending.
    for (QAction* pOld : m_vRecentFileActions)
    {
        m_form.menuFile->removeAction(pOld);
        pOld->deleteLater();
    }
    m_vRecentFileActions = actions;
    // The placeholder stays in the menu (hidden) as the list's place; it
    // shows, disabled, while the list is empty.
    m_form.actionRecentFiles->setEnabled(false);
    m_form.actionRecentFiles->setVisible(files.isEmpty());
}

// Returns true when the caller may discard or replace the document: nothing was changed, the user
// declined to save, or the save succeeded.
bool MainWindow::MaybeSave()
{
    if (HasStateFlag(STATE_DOCUMENT_UNCHANGED))
        return true;
    switch (Ask(QMessageBox::Warning, windowTitle(), tr("Some changed settings are unsaved."),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, tr("Do you wish to save your changes?")))
    {
    case QMessageBox::No:
        return true;
    case QMessageBox::Yes:
        FileSave();
        // The flag and not the call's result decides. FileSave sets it only after a successful
        // write, so a cancelled file dialog or a failed save holds the caller back like Cancel.
        return HasStateFlag(STATE_DOCUMENT_UNCHANGED);
    default:
        return false;
    }
}

void MainWindow::FileOpen()
{
    if (!MaybeSave())
        return;
    const QString strPath = GetOpenFileName(this, tr("Open Verdaxion Compiler Settings File"),
                                            QString::fromLatin1(kSettingsFilter), QString());
    if (!strPath.isEmpty())
        OpenSettingsFile(strPath.toStdString());
}

void MainWindow::SlotFileRecentFile()
{
    // sender() gives the action only while this slot runs from a signal; a direct call gets null
    // and does nothing.
    auto* pAction = qobject_cast<QAction*>(sender());
    if (pAction == nullptr || !MaybeSave())
        return;
    OpenSettingsFile(pAction->data().toString().toStdString());
}

bool MainWindow::FileSave()
{
    // A document without a path goes through FileSaveAs, which asks for one. The unchanged flag is
    // set only once SaveFile has succeeded, as MaybeSave relies on it.
    const std::string strPath = GetDocument().GetPath();
    if (strPath.empty())
        return FileSaveAs();
    if (!GetDocument().SaveFile(strPath).Report(this))
        return false;
    SetCurrentFile(strPath);
    SetStateFlags(STATE_DOCUMENT_UNCHANGED);
    UpdateMainWindowState();
    return true;
}

bool MainWindow::FileSaveAs()
{
    QString strDefault = QString::fromStdString(GetDocument().GetPath());
    // Without a separator the index is -1 and the whole string is taken as the name. For
    // "C:\work\~tmp.vqs" the index is 7 and the name "~tmp.vqs"; its leading tilde clears the
    // default, so the dialog does not propose that file.
    const int nSlash = static_cast<int>(strDefault.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]"))));
    if (strDefault.mid(nSlash + 1).startsWith(QLatin1Char('~')))
        strDefault.clear();
    const QString strPath = GetSaveFileName(this, tr("Save Verdaxion Compiler Settings File"),
                                            QString::fromLatin1(kSettingsFilter), strDefault);
    if (strPath.isEmpty())
        return false;
    if (!GetDocument().SaveFile(strPath.toStdString()).Report(this))
        return false;
    SetCurrentFile(strPath.toStdString());
    SetStateFlags(STATE_DOCUMENT_UNCHANGED);
    UpdateMainWindowState();
    return true;
}

void MainWindow::FileSaveIncremental()
{
    const std::string strCurrent = GetDocument().GetPath();
    if (strCurrent.empty())
        PrintConsole("<alert>Cannot save incremental version with no current save file.\n");
    else
    {
        const std::string strPath = IncrementalSaveName(strCurrent);
        // Any file of that name blocks the save, readable or not.
        const QFileInfo target(QString::fromStdString(strPath));
        // QFileInfo::exists follows a link and is false when its target is gone, so links are
        // tested separately.
        if (target.exists() || target.isSymLink())
            PrintConsole("<alert>Incremented file already exists. File not saved.\n");
        else if (GetDocument().SaveFile(strPath).Report(this))
        {
            SetCurrentFile(strPath);
            SetStateFlags(STATE_DOCUMENT_UNCHANGED);
        }
    }
    UpdateMainWindowState();
}

void MainWindow::closeEvent(QCloseEvent* pEvent)
{
    // The disabled Compile button serves as the sign of a run in progress. Both questions come
    // before StopRunOnClose, so a user who backs out of either leaves the run untouched.
    if (m_form.m_pwCompile != nullptr && !m_form.m_pwCompile->isEnabled())
    {
        if (Ask(QMessageBox::Warning, windowTitle(), tr("A compilation process is currently executing."),
                QMessageBox::Yes | QMessageBox::No, tr("Do you still wish to exit?")) != QMessageBox::Yes)
        {
            pEvent->ignore();
            return;
        }
    }
    if (!MaybeSave())
    {
        pEvent->ignore();
        return;
    }
    pEvent->accept();
    StopRunOnClose();
}

void MainWindow::StopRunOnClose()
{
    // A compile stops at its next progress step and removes its raw files.
    if (m_bCompiling && m_pProgress != nullptr)
        m_pProgress->Cancel();
    // The window does not wait for the exporter: it is killed, and the raw
    // files handed to it go now.
    if (m_run.IsExporting())
    {
        m_run.ExportDone();
        PrintConsole("\nCompilation cancelled.\n");
    }
}

// Looks only at the trees of the shown atlas, and only while the window is active.
void MainWindow::CheckExternallyModified()
{
    if (m_bCheckingExternal || !isActiveWindow())
        return;
    CSettingsAtlas* pAtlas = GetShownAtlas();
    if (pAtlas == nullptr)
        return;
    // Guards against re-entry: the question box takes the activation from the window and gives it
    // back, which could start this check again. Returns belong above this line, or the flag would
    // stay set and block later checks.
    m_bCheckingExternal = true;
    std::vector<CSettingsTree*> changed;
    for (CSettingsTree* pTree : pAtlas->GetTrees())
        if (pTree->IsExternallyModified())
            changed.push_back(pTree);
    if (!changed.empty())
    {
        const bool bReload =
            Ask(QMessageBox::Question, tr("Trees Modified"),
                tr("One or more trees or textures have been modified externally. Do you wish to reload them?"),
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        // The box's own events may have changed the document: only trees still in it.
        for (CSettingsTree* pTree : changed)
        {
            // The atlas is compared before it is used, so pAtlas is not followed once another
            // atlas is shown. The tree pointer is only compared, not followed, until it is found
            // in the list.
            if (GetShownAtlas() != pAtlas ||
                std::find(pAtlas->GetTrees().begin(), pAtlas->GetTrees().end(), pTree) == pAtlas->GetTrees().end())
                continue;
            // Declining stores the present file times as the new baseline, so the same change is
            // not asked about again.
            if (bReload)
                pTree->LoadModel(true);
            else
                pTree->StoreFileTimes();
        }
        RequestRecompute();
        RequestViewUpdate();
    }
    m_bCheckingExternal = false;
}
