// The main window's exports: the cages as OBJ and the database image job.
#include "shell/ui/MainWindow.h"

#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/CMainWindowFileDialogs.h"
#include "shell/ui/CMainWindowAssetPanes.h"

#include "document/TreeDocument.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "model/CageObjExport.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "shell/DatabaseImageJob.h"
#include "shell/ui/CConsoleView.h"
#include "shell/ui/CMessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

namespace
{
// The render mode the job's pictures are taken in.
const int kDatabaseRenderMode = 11;
// A force's own type, as GetForceType returns it; the kinds AddForceOfKind takes are numbered
// differently.
const int kMeshForceType = 6;

// Handed to MakePlan as its test for existing paths. They are in the local 8-bit encoding, and a
// folder counts as existing too.
bool Exists(const std::string& strPath)
{
    return QFileInfo::exists(QString::fromLocal8Bit(strPath.c_str()));
}

void PrintJobError(const std::string& strText)
{
    std::fprintf(stderr, "<verdaxion error> %s\n", strText.c_str());
    std::fflush(stderr);
}

// Only the picture's subject shows: no generator icon, no collision object
// and no force but the mesh forces that belong to the model.
void HideHelpers(CTreeModel& model)
{
    if (CGenerator* pGenerator = model.GetTreeGenerator())
        pGenerator->SetHidden(true);
    for (CCollisionObject* pObject : model.GetCollisionObjects())
        pObject->SetHidden(true);
    // A type 6 force that is included in the model stays as it is; a type 6 force left out of it,
    // or a force of another type, is hidden.
    for (CForceObject* pForce : model.GetForces())
        if (!(pForce->GetForceType() == kMeshForceType && pForce->IsIncludedInModel(false)))
            pForce->SetHidden(true);
}
} // namespace

// Collects the cages, asks for a file and writes them there as OBJ text. A model without cages and
// a failed write are reported; a cancelled file dialog and a success are silent.
void MainWindow::ExportCages()
{
    CTreeDocument* pWindow = GetActiveTreeWindow();
    if (pWindow == nullptr || pWindow->GetTreeModel().GetRootNode() == nullptr)
        return;
    const std::vector<const CCageNode*> cages = CageObjExport::CollectCages(*pWindow->GetTreeModel().GetRootNode());
    CMessageService::SMessage message;
    message.eIcon = QMessageBox::Warning;
    message.strTitle = tr("File error");
    if (cages.empty())
    {
        message.strText = tr("There are no cages in this model to be exported.");
        m_pMessages->Show(this, message);
        return;
    }
    const QString strStart =
        QString::fromLocal8Bit(CageObjExport::DefaultFileName(GetDocumentPath(*pWindow)).c_str());
    const QString strPath =
        m_pFileDialogs->GetSaveFileName(this, tr("Export Cages"), QStringLiteral("Wavefront OBJ (*.obj)"), strStart);
    if (strPath.isEmpty())
        return;
    if (!CageObjExport::WriteFile(strPath.toLocal8Bit().toStdString(),
                                  CageObjExport::WriteText(CageObjExport::MeshesOf(cages))))
    {
        message.strText = tr("Cages could not be exported");
        m_pMessages->Show(this, message);
    }
}

// A batch run has no sub-window to close, so the tree window OpenFile noted as last opened is
// removed directly. Otherwise closing the sub-window removes its tree window too.
void MainWindow::CloseJobTreeWindow()
{
    if (!m_pApp->IsBatchMode())
    {
        CloseCurrentSubWindow();
        m_pAssetPanes->SetModel();
        return;
    }
    CTreeDocument* pWindow = m_pLastOpenedTreeWindow;
    // Cleared before the removal, so that the member does not point to a removed tree window.
    m_pLastOpenedTreeWindow = nullptr;
    RemoveTreeWindow(pWindow);
}

// Each record is checked, planned, opened, then saved and rendered as its plan says, and closed. A
// failed record does not stop the others; the result is 1 if the job file was unreadable or
// something failed, else 0.
int MainWindow::RunDatabaseImageJob(const QString& strJobFile)
{
    DatabaseImageJob job;
    if (!job.Read(strJobFile.toLocal8Bit().toStdString()))
    {
        PrintJobError("The job file [" + strJobFile.toStdString() + "] cannot be read.");
        return 1;
    }
    const DatabaseImageJob::Header& header = job.GetHeader();
    bool bFailed = false;
    // The state to put back at the end. The loop leaves failed records with continue, not return,
    // so that the restoring lines after it are reached.
    const bool bWasSuspended = m_pApp->IsUndoSuspended();
    m_pApp->SetUndoSuspended(true);
    m_bRunningJob = true;
    // The console's alerts go to standard error: the job waits for no box.
    if (textOutput != nullptr)
        textOutput->SetMessageService(nullptr);
    for (const DatabaseImageJob::Record& record : job.GetRecords())
    {
        // The name becomes a folder below "Trees".
        if (!DatabaseImageJob::IsSafeName(record.strName))
        {
            PrintJobError("The record name [" + record.strName + "] is not a folder name; the record is skipped.");
            bFailed = true;
            continue;
        }
        const DatabaseImageJob::Plan plan = job.MakePlan(record, Exists);
        // A skipped record is no failure: the job's result stays as it was.
        if (plan.bSkip)
            continue;
        // A failed open reports itself and leaves no tree window.
        if (record.strModel.empty() || !OpenFile(QString::fromLocal8Bit(record.strModel.c_str())))
        {
            PrintJobError("The model [" + record.strModel + "] of the record [" + record.strName +
                          "] could not be opened.");
            bFailed = true;
            continue;
        }
        CTreeDocument* pWindow = GetActiveTreeWindow();
        CTreeModel& model = pWindow->GetTreeModel();
        model.GetRootSettings().ApplyLeafCollisionAndCulling(false);
        if (plan.bSave)
        {
            const QString strFolder = QString::fromLocal8Bit(plan.strSaveFolder.c_str());
            // The copy keeps the model's file name: in/Oak.vpm with the save folder out/Oak is
            // saved as out/Oak/Oak.vpm.
            const QString strSaved =
                QDir(strFolder).filePath(QFileInfo(QString::fromLocal8Bit(record.strModel.c_str())).fileName());
            // mkpath also succeeds for a folder that already exists. If it fails, no save is
            // tried, but a planned picture is still taken.
            if (!QDir().mkpath(strFolder) ||
                !pWindow->Save(strSaved.toLocal8Bit().toStdString(), true).Report(m_pApp.get()))
            {
                PrintJobError("The model of the record [" + record.strName + "] could not be saved into [" +
                              plan.strSaveFolder + "].");
                bFailed = true;
            }
        }
        // Rendering comes after the save, so the render mode and the hidden helpers set here stay
        // out of the saved file.
        if (plan.bRender)
        {
            // A model file need not hold a view: the picture frames the tree.
            pWindow->ZoomExtents(0);
            model.GetDrawState().SetRenderMode(kDatabaseRenderMode);
            HideHelpers(model);
            model.GetDrawState().MarkBatchesDirty();
            // The job holds up the normal event loop, so waiting events and one idle pass are run
            // by hand before the picture is taken.
            QCoreApplication::processEvents();
            OnIdle();
            const QString strPicture = QString::fromLocal8Bit(record.strPicture.c_str());
            if (!m_fnDatabaseImageRenderer ||
                !m_fnDatabaseImageRenderer(*pWindow, strPicture, header.PictureSize(), header.nBackground))
            {
                PrintJobError("The picture [" + record.strPicture + "] could not be rendered.");
                bFailed = true;
            }
        }
        // Reached after a failed save or picture too, so the next record starts without this
        // model.
        CloseJobTreeWindow();
        QCoreApplication::processEvents();
    }
    m_pApp->SetUndoSuspended(bWasSuspended);
    m_bRunningJob = false;
    if (textOutput != nullptr)
        textOutput->SetMessageService(m_pMessages.get());
    return bFailed ? 1 : 0;
}
