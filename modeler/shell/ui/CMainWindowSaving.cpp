// Saving the active document, the question before it closes and the
// Compiler run after a save.
#include "shell/ui/CMainWindowSaving.h"

#include "HostServices.h"
#include "assets/CAssets.h"
#include "assets/SMaterialAsset.h"
#include "assets/SMeshAsset.h"
#include "document/TreeDocument.h"
#include "geometry/SMeshLod.h"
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
#include <QSet>
#include <QStringList>
#include <QWidget>

namespace
{
const char* const kModelFilter = "Verdaxion Model Files (*.vpm)";
const char* const kLauncherName = "Verdaxion Compiler Orvane.com";
} // namespace

// The references are kept as such, so what they refer to must outlive this object. The functions
// in parts are called without a check, and an empty std::function throws when called, so all three
// must be set.
CMainWindowSaving::CMainWindowSaving(HostServices& app, DocumentCommandTarget& documents,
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
        // Save does not write over a backup: it asks for a name as for an untitled model, and the
        // timer restarts only once that save went through.
        if (!SaveAs(false))
            return false;
        m_autoSave.RestartAutoSaveTimer();
        return true;
    }
    // Comes before the write: a bake made afterwards would miss the file just saved.
    AmbientOcclusionOnSave();
    if (!pWindow->Save(std::string(), false).Report(m_app))
        return false;
    m_parts.fnSetCurrentFile(QString::fromLocal8Bit(pWindow->GetFileName()));
    // The result is ignored: the model is on disk by now, so a failed compile does not turn the
    // save into a failure.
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
    // Taken before the save, after which GetFileName may name the new file.
    const QString strOldPath = QString::fromLocal8Bit(pWindow->GetFileName());
    const QString strStart = CBackupFile::IsBackup(strOldPath) ? QString() : strOldPath;
    const QString strPath =
        m_fileDialogs.GetSaveFileName(m_parts.pWindow, tr("Save Verdaxion Model File"), tr(kModelFilter), strStart);
    if (strPath.isEmpty())
        return false;
    CBackupFile::RemoveFor(strOldPath);
    AmbientOcclusionOnSave();
    // The chosen path becomes the current file, and the Compiler runs, only after the write
    // succeeded.
    if (!pWindow->Save(strPath.toLocal8Bit().toStdString(), bWithAssets).Report(m_app))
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
        // The name is read back after the save, because SaveIncremental picks it and no path is
        // passed in.
        if (pWindow->SaveIncremental().Report(m_app))
            m_parts.fnSetCurrentFile(QString::fromLocal8Bit(pWindow->GetFileName()));
    }
    // Runs in every case: without a document, after a failed copy and after a good one.
    m_parts.fnUpdateMainWindowState();
}

// True lets the close go on. Up to two questions come in turn, first the unconfirmed meshes and
// then the unsaved changes; agreeing to the first does not skip the second.
bool CMainWindowSaving::MaybeSave()
{
    // The window is the parent of the boxes below, so it is brought back before one is shown.
    if (m_parts.pWindow->isMinimized())
        m_parts.pWindow->showMaximized();
    CTreeDocument* pWindow = m_documents.ActiveDocument();
    if (pWindow == nullptr)
        return true;

    std::vector<std::string> meshes;
    // Checked before IsModified, so even an unmodified document can be held open here.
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
    // Yes passes on the result of Save, so a cancelled file dialog or a failed write keeps the
    // document open instead of losing the changes. Cancel takes the default branch and does the
    // same.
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
    // The reason is dropped here: the overload has already printed it on the console, and when
    // there was nothing to compile it leaves it empty.
    std::string strReason;
    CompileTree(strReason);
    return false;
}

namespace
{
// The files the model reads (texture layers, mesh files), each as its
// cleaned absolute path and the canonical path of the file it is: a compile
// never writes over one of them.
QSet<QString> FilesTheModelUses(const CTreeModel& model, const QString& strModelFolder)
{
    QSet<QString> files;
    const QDir folder(strModelFolder);
    auto add = [&files, &folder](const std::string& strFile)
    {
        // An empty name would resolve to the model's folder itself.
        if (strFile.empty())
            return;
        // Relative names count from the model's folder: "../tex/bark.tga" with the folder
        // "/trees/oak" becomes "/trees/tex/bark.tga". An absolute name stays where it is.
        const QString strPath = QDir::cleanPath(folder.absoluteFilePath(QString::fromLocal8Bit(strFile)));
        files.insert(strPath);
        // The canonical path follows links, so a file reached through one is protected under both
        // names. It is empty for a file that does not exist, which is then listed by its cleaned
        // path alone.
        const QString strBehind = QFileInfo(strPath).canonicalFilePath();
        if (!strBehind.isEmpty())
            files.insert(strBehind);
    };
    for (const SMaterialAsset& material : model.GetAssets().GetMaterials())
        for (const std::string& strFile : material.LayerFile)
            add(strFile);
    for (const SMeshAsset& mesh : model.GetAssets().GetMeshes())
        for (const SMeshLod& lod : mesh.Lods)
            add(lod.FileName);
    return files;
}
} // namespace

// Works in stages: check the model file, write the settings into a private temporary folder, run
// the Compiler on them, copy what it made beside the model, and only then decide whether the run
// succeeded. The Compiler is given the model's path, so edits not yet saved are not compiled.
bool CMainWindowSaving::CompileTree(std::string& strReason)
{
    strReason.clear();
    CTreeDocument* pWindow = m_documents.GetActiveTreeWindow();
    if (pWindow == nullptr)
        return false;
    // These values stand when the model has no root node, in which case no billboards are asked
    // for either.
    bool bHorizontal = false;
    int nAtlasSize = 4;
    const CStartNode* pRoot = pWindow->GetTreeModel().GetRootNode();
    const bool bBillboards = pRoot != nullptr && pRoot->GetBillboardSettings(bHorizontal, nAtlasSize);

    // Only a model file that exists and may be written is compiled; the
    // check creates no file.
    const std::string strModel = pWindow->GetFileName();
    const QString strModelPath = QString::fromLocal8Bit(strModel);
    {
        // Append leaves the content alone but would create a missing file, so exists() has to be
        // tested first. The block closes the file again before the Compiler is started on it.
        QFile model(strModelPath);
        if (strModelPath.isEmpty() || !model.exists() || !model.open(QIODevice::Append))
            return false;
    }
    const QString strTemp = CCompilerRun::MakePrivateTempFolder();
    if (strTemp.isEmpty())
    {
        strReason = "no private temporary folder could be made";
        ReportFailedCompile(strModel, strReason, QStringList());
        return false;
    }
    const std::string strAtlas = CompileSettingsText::AtlasName(strModel);
    // File names are joined to strTemp without a separator here and below, so the folder's path
    // must end with one.
    const QString strSettings = strTemp + QStringLiteral("temp.vqs");
    {
        // The block ends the QFile's life, which flushes and closes the settings before the
        // Compiler reads them.
        QFile settings(strSettings);
        if (settings.open(QIODevice::WriteOnly))
            settings.write(QByteArray::fromStdString(CompileSettingsText::Write(
                strTemp.toLocal8Bit().toStdString(), strAtlas, nAtlasSize, {{strModel, bBillboards, bHorizontal}})));
    }

    const char* pLabel = bBillboards ? "Rendering billboards" : "Creating atlas";
    // Nothing returns between here and EndProgress. An early return added in between would leave
    // the progress open and the temporary folder on disk.
    m_app.BeginProgress("Compiling Tree", 0, false);
    // Kept apart from the resolved path for the failure message: canonicalPath is empty when the
    // path does not exist, and the message would then name no launcher. A launcher that was set
    // explicitly is used as given.
    const QString strExpectedLauncher =
        !m_strCompilerLauncher.isEmpty()
            ? m_strCompilerLauncher
            : QString::fromStdString(m_app.GetAppDirectory()) + QLatin1Char('/') + QLatin1String(kLauncherName);
    const QString strLauncher =
        !m_strCompilerLauncher.isEmpty() ? m_strCompilerLauncher : QDir(strExpectedLauncher).canonicalPath();
    const QString strLog = strTemp + QStringLiteral("compiler.log");
    const CCompilerRun::SResult result =
        CCompilerRun::Run(strLauncher, strSettings, strLog, [this, pLabel]() { m_app.StepProgress(0, pLabel); });

    // The run-time files keep the Compiler's layout, in a folder of their
    // own beside the model: a copied texture takes its source's file name,
    // and the run-time file names its textures by those names, so beside
    // the model it would replace the very texture the model uses.
    const QString strModelFolder = QFileInfo(strModelPath).absolutePath();
    // The atlas name serves twice: as the folder the results are looked for in under strTemp, and
    // as the folder they go to. For "/trees/oak.vpm" the second is "/trees/oak_Atlas".
    const QString strAtlasName = QString::fromLocal8Bit(strAtlas);
    const QString strRunTimeFolder = QDir::cleanPath(strModelFolder + QLatin1Char('/') + strAtlasName);
    const QString strResults = strTemp + strAtlasName;
    // Without a texture or run-time file to copy, no folder is made beside the model. The exit
    // code plays no part in this; it is judged further down.
    const bool bAnyResult =
        !QDir(strResults).entryList({QStringLiteral("*.tga"), QStringLiteral("*.vrt")}, QDir::Files).isEmpty();
    CCompilerRun::SCopyResult copy;
    // Starts true so that a run without results is not reported as a folder that could not be
    // made.
    bool bFolder = true;
    if (bAnyResult)
    {
        bFolder = QDir().mkpath(strRunTimeFolder);
        if (bFolder)
            copy = CCompilerRun::CopyResults(strResults, strRunTimeFolder,
                                             FilesTheModelUses(pWindow->GetTreeModel(), strModelFolder));
    }
    // Read while the log still exists: the temporary folder is removed a few lines below.
    const QStringList problems = CCompilerRun::ProblemLines(strLog, 20);
    // Counts the run-time files apart from the textures: with "oak.vrt" and "bark.tga" copied it
    // is 1. Textures alone do not make a compile succeed.
    const int nRunTimeFiles =
        static_cast<int>(copy.copied.filter(QRegularExpression(QStringLiteral("\\.vrt$"))).size());
    m_app.EndProgress();
    // From here on nothing may read files under strTemp. The checks that follow run from the
    // earliest stage to the latest and keep the first that matches, so a launcher that did not
    // start is not reported as a missing run-time file.
    QDir(strTemp).removeRecursively();
    // The launcher ends with the Compiler's code; a run that brought no
    // run-time file back failed too.
    if (!result.bStarted)
        strReason = "the Compiler's launcher [" + strExpectedLauncher.toLocal8Bit().toStdString() + "] did not start";
    else if (result.bCrashed)
        strReason = "the Compiler crashed";
    else if (result.nExitCode != 0)
        strReason = "the Compiler ended with code " + std::to_string(result.nExitCode);
    else if (!bFolder)
        strReason = "the folder [" + strRunTimeFolder.toLocal8Bit().toStdString() + "] could not be made";
    else if (!copy.failed.isEmpty())
        strReason = "[" + copy.failed.join(QStringLiteral(", ")).toLocal8Bit().toStdString() +
                    "] could not be written into [" + strRunTimeFolder.toLocal8Bit().toStdString() + "]";
    else if (nRunTimeFiles == 0 && copy.kept.isEmpty())
        strReason = "the Compiler brought no run-time file back";
    else if (nRunTimeFiles == 0)
        strReason = "its run-time file would replace a file the model uses";
    // A kept file is only warned of: if a run-time file was copied and nothing else failed, the
    // compile still counts as a success.
    for (const QString& strName : copy.kept)
        ZelPrintf(&m_app, "<warning> [%s] in [%s] is a file the model uses: the compiled copy was not written there.\n",
                  strName.toLocal8Bit().constData(), strRunTimeFolder.toLocal8Bit().constData());
    // An empty reason is the mark of success at this point, so a new failure check has to set
    // strReason before this line.
    if (!strReason.empty())
    {
        ReportFailedCompile(strModel, strReason, problems);
        return false;
    }
    // Says where the run-time model went: nothing else shows it.
    ZelPrintf(&m_app, "Compiled [%s]: wrote %s into [%s]\n", strModel.c_str(),
              copy.copied.join(QStringLiteral(", ")).toLocal8Bit().constData(),
              strRunTimeFolder.toLocal8Bit().constData());
    // What the Compiler warned of (geometry without a material, say).
    for (const QString& strLine : problems)
        ZelPrintf(&m_app, "%s\n", strLine.toLocal8Bit().constData());
    return true;
}

// Compiler lines go through "%s" and not as the format itself, because a percent sign in one would
// be read as a conversion. The list is empty when the failure came before the Compiler was run.
void CMainWindowSaving::ReportFailedCompile(const std::string& strModel, const std::string& strReason,
                                            const QStringList& compilerLines)
{
    ZelPrintf(&m_app, "<warning> There may have been a problem with the Verdaxion Compiler.\n");
    ZelPrintf(&m_app, "<warning> [%s] was not compiled: %s.\n", strModel.c_str(), strReason.c_str());
    // The Compiler's own reasons, with their tags.
    for (const QString& strLine : compilerLines)
        ZelPrintf(&m_app, "%s\n", strLine.toLocal8Bit().constData());
}

void CMainWindowSaving::AmbientOcclusionOnSave()
{
    // The preferences are held by reference, so a changed setting counts from the next save on.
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
