// Saving the active document, the question before it closes and the
// Compiler run after a save.
#include "shell/ui/CMainWindowSaving.h"

#include "ZelSysApp.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "model/TreeBakeTools.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "shell/BackupFile.h"
#include "shell/CompileSettingsText.h"
#include "shell/CompilerRun.h"
#include "shell/SAppPreferences.h"
#include "shell/ui/CMainWindowAutoSave.h"
#include "shell/ui/CMainWindowFileDialogs.h"
#include "shell/ui/CMessageService.h"
#include "shell/ui/DocumentCommandTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace
{
const char* const kModelFilter = "Verdaxion Model Files (*.vpm)";
const char* const kLauncherName = "Verdaxion Compiler Orvane.com";
} // namespace

CMainWindowSaving::CMainWindowSaving(ZelSysApp& app, DocumentCommandTarget& documents,
                                     const SAppPreferences& preferences, CMainWindowFileDialogs& fileDialogs,
                                     CMainWindowAutoSave& autoSave, SWindowParts parts)
    : m_app(app), m_documents(documents), m_sPreferences(preferences), m_fileDialogs(fileDialogs),
      m_autoSave(autoSave), m_parts(std::move(parts))
{
}

// --- Save -----------------------------------------------------------------------------------------------

bool CMainWindowSaving::Save()
{
    CTreeDocument* pWindow = m_documents.ActiveDocument();
    if (pWindow == nullptr)
        return false;
    const QString strPath = QString::fromLocal8Bit(pWindow->GetFileName());
    // Save As compiles after its own save.
    if (strPath.isEmpty() || CBackupFile::IsBackup(strPath))
    {
        if (!SaveAs(false))
            return false;
        m_autoSave.RestartAutoSaveTimer();
        return true;
    }
    AmbientOcclusionOnSave();
    if (!pWindow->Save(std::string(), false).Report(&m_app))
        return false;
    m_parts.fnSetCurrentFile(QString::fromLocal8Bit(pWindow->GetFileName()));
    CompileTree();
    m_autoSave.RestartAutoSaveTimer();
    return true;
}

void CMainWindowSaving::SlotSave()
{
    Save();
}

bool CMainWindowSaving::SaveAs(bool bWithAssets)
{
    CTreeDocument* pWindow = m_documents.ActiveDocument();
    if (pWindow == nullptr)
        return false;
    const QString strOldPath = QString::fromLocal8Bit(pWindow->GetFileName());
    const QString strStart = CBackupFile::IsBackup(strOldPath) ? QString() : strOldPath;
    const QString strPath =
        m_fileDialogs.GetSaveFileName(m_parts.pWindow, tr("Save Verdaxion Model File"), tr(kModelFilter), strStart);
    if (strPath.isEmpty())
        return false;
    CBackupFile::RemoveFor(strOldPath);
    AmbientOcclusionOnSave();
    if (!pWindow->Save(strPath.toLocal8Bit().toStdString(), bWithAssets).Report(&m_app))
        return false;
    m_parts.fnSetCurrentFile(strPath);
    CompileTree();
    return true;
}

void CMainWindowSaving::SlotSaveAs()
{
    SaveAs(false);
}

void CMainWindowSaving::SlotSaveAsWithAssets()
{
    SaveAs(true);
}

void CMainWindowSaving::SlotSaveIncremental()
{
    // A numbered copy: no compile follows.
    if (CTreeDocument* pWindow = m_documents.ActiveDocument())
    {
        AmbientOcclusionOnSave();
        if (pWindow->SaveIncremental().Report(&m_app))
            m_parts.fnSetCurrentFile(QString::fromLocal8Bit(pWindow->GetFileName()));
    }
    m_parts.fnUpdateMainWindowState();
}

bool CMainWindowSaving::MaybeSave()
{
    if (m_parts.pWindow->isMinimized())
        m_parts.pWindow->showMaximized();
    CTreeDocument* pWindow = m_documents.ActiveDocument();
    if (pWindow == nullptr)
        return true;

    std::vector<std::string> meshes;
    pWindow->GetTreeModel().GetAssets().GetUnembeddedMeshes(meshes);
    if (!meshes.empty())
    {
        CMessageService::SMessage message;
        message.eIcon = QMessageBox::Warning;
        message.strTitle = m_parts.pWindow->windowTitle();
        message.strText = tr("The following meshes were unembedded but their ") +
                          tr("associated files have not been confirmed via ") + tr("reloading or reassigning.\n\n");
        for (const std::string& strMesh : meshes)
            message.strText += QString::fromLocal8Bit(strMesh) + QLatin1Char('\n');
        message.strInformative = tr("Close anyway?");
        message.buttons = QMessageBox::Close | QMessageBox::Cancel;
        if (m_parts.fnMessages().Show(m_parts.pWindow, message) != QMessageBox::Close)
            return false;
    }
    if (!pWindow->IsModified())
        return true;
    const QString strPath = QString::fromLocal8Bit(pWindow->GetFileName());
    CMessageService::SMessage question;
    question.eIcon = QMessageBox::Warning;
    question.strTitle = m_parts.pWindow->windowTitle();
    question.strText = strPath.isEmpty()
                           ? tr("This tree has been modified.")
                           : tr("The tree [%1] has been modified.").arg(CBackupFile::FileNameOf(strPath));
    question.strInformative = tr("Do you wish to save your changes?");
    question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    switch (m_parts.fnMessages().Show(m_parts.pWindow, question))
    {
    case QMessageBox::No:
        return true;
    case QMessageBox::Yes:
        return Save();
    default:
        return false;
    }
}

// --- the Compiler -----------------------------------------------------------------------------------------

bool CMainWindowSaving::CompileTree()
{
    std::string strReason;
    if (!CompileTree(strReason) && !strReason.empty())
        ZelPrintf(&m_app, "<warning> There may have been a problem with the Verdaxion Compiler.\n");
    return false;
}

bool CMainWindowSaving::CompileTree(std::string& strReason)
{
    strReason.clear();
    CTreeDocument* pWindow = m_documents.GetActiveTreeWindow();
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
    m_app.BeginProgress("Compiling Tree", 0, false);
    const QString strExpectedLauncher =
        !m_strCompilerLauncher.isEmpty()
            ? m_strCompilerLauncher
            : QString::fromStdString(m_app.GetAppDirectory()) + QLatin1Char('/') + QLatin1String(kLauncherName);
    const QString strLauncher =
        !m_strCompilerLauncher.isEmpty() ? m_strCompilerLauncher : QDir(strExpectedLauncher).canonicalPath();
    const CCompilerRun::SResult result =
        CCompilerRun::Run(strLauncher, strSettings, [this, pLabel]() { m_app.StepProgress(0, pLabel); });
    const QString strModelFolder = QFileInfo(strModelPath).absolutePath();
    const QStringList copied = CCompilerRun::CopyResults(strTemp + QString::fromLocal8Bit(strAtlas), strModelFolder);
    const int nRunTimeFiles =
        static_cast<int>(copied.filter(QRegularExpression(QStringLiteral("\\.vrt$"))).size());
    m_app.EndProgress();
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
        ZelPrintf(&m_app, "Compiled [%s]: wrote %s into [%s]\n", strModel.c_str(),
                  copied.join(QStringLiteral(", ")).toLocal8Bit().constData(),
                  strModelFolder.toLocal8Bit().constData());
    return strReason.empty();
}

void CMainWindowSaving::AmbientOcclusionOnSave()
{
    if (!m_sPreferences.m_bAoOnSave)
        return;
    CTreeDocument* pDocument = m_documents.ActiveDocument();
    // A bake still valid for the geometry is not redone (nor recorded again).
    if (pDocument == nullptr || pDocument->GetTreeModel().GetBakeTools().IsAmbientOcclusionCurrent())
        return;
    // The bake draws the tree in the view's context.
    m_app.MakeCurrent();
    pDocument->GetTreeModel().GetBakeTools().ComputeAmbientOcclusion();
}
