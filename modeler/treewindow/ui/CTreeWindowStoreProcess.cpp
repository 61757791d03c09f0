// The command-line store process: over three frames the window bakes the
// ambient occlusion, saves the model into the store folder with a shot and
// its triangle count, compiles it and ends the program: with 0, or with 1
// and the reason once anything failed.

#include "treewindow/ui/CTreeWindowShots.h"

#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "shell/TreeWindowShell.h"
#include "treewindow/TreeWindowShotHost.h"
#include "treewindow/TreeWindowShotRules.h"
#include "treewindow/TreeWindowStatistics.h"
#include "wind/CFan.h"

#include "ZelSysApp.h"

#include <QDir>

#include <cstdio>

namespace
{
// Drives the store job as a countdown in m_nStoreProcessStep, one step for each call of
// StepStoreProcess. BeginStoreProcess must run first, as it sets the folder and the count of 3.
// Steps 3 and 2 each request another view update before they return, and step 1 does the saving,
// the shot, the count and the compile in a single call. One failure text is carried through that
// last step: it holds the first reason, blocks the compile and decides the exit code.
const int kRealisticMode = 11;

void PrintMessage(const std::string& strText)
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PrintConsole(strText.c_str());
}

void RequestViewUpdate()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}
} // namespace

void CTreeWindowShots::BeginStoreProcess(const std::string& strFolder)
{
    // mkpath also creates missing parent folders and accepts a folder that already exists.
    QDir().mkpath(QString::fromStdString(strFolder));
    // Done before the later steps save the model, so the stored copy is written after the removal.
    m_model.GetAssetTools().RemoveUnusedAssets();
    m_nStoreProcessStep = 3;
    m_strStoreProcessFolder = strFolder;
    RequestViewUpdate();
}

void CTreeWindowShots::StepStoreProcess()
{
    // This step lets one update pass without work, so the bake starts in a later call.
    if (m_nStoreProcessStep == 3)
    {
        RequestViewUpdate();
        m_nStoreProcessStep = 2;
        return;
    }
    if (m_nStoreProcessStep == 2)
    {
        if (m_pShell != nullptr)
            m_pShell->ComputeAmbientOcclusion();
        if (CFan* pFan = m_model.GetFan())
            pFan->DisableGusting();
        m_nStoreProcessStep = 1;
        RequestViewUpdate();
        return;
    }
    // Covers the idle value 0 as well, so a call with no job under way does nothing.
    if (m_nStoreProcessStep != 1)
    {
        m_nStoreProcessStep = 0;
        return;
    }

    const std::string strName = TreeWindowShotRules::FileNameOf(m_document.GetFileName());
    const std::string strTarget = m_strStoreProcessFolder + "/" + strName;
    std::string strFailure;
    if (!m_document.Save(strTarget, true).Report(ZelSysApp::Instance()))
        strFailure = "the model could not be saved to " + strTarget;
    // The shot is the left operand, so it is tried even after a failed save; the save's reason
    // then stays the one reported.
    if (!StoreScreenshot() && strFailure.empty())
        strFailure = "the shot could not be written";
    // Reset ahead of the compile and the exit, so a further call during either of them finds no
    // step to run.
    m_nStoreProcessStep = 0;

    const std::string strCounts = m_strStoreProcessFolder + "/triangle_counts.txt";
    // Opened for appending, so runs that share a store folder collect their lines in one file. A
    // failure here is a warning and leaves the exit code alone.
    if (FILE* pFile = std::fopen(strCounts.c_str(), "a"))
    {
        const TreeWindowStatistics statistics(m_model.GetSceneDrawing().GetDrawStatistics().m_tree, true, false,
                                              false, 0, 0);
        const std::string strLine = TreeWindowShotRules::TriangleCountLine(strName, statistics.GetTotal());
        std::fputs(strLine.c_str(), pFile);
        std::fclose(pFile);
    }
    else
    {
        PrintMessage("<warning>The triangle count could not be added to " + strCounts + ".\n");
    }

    // A target whose path contains "_Maker" is saved, shot and counted but not compiled, and can
    // still end with 0.
    if (strFailure.empty() && strTarget.find("_Maker") == std::string::npos && m_pShell != nullptr)
    {
        std::string strError;
        if (!m_pShell->CompileTree(strTarget, strError))
            strFailure = "the compile failed: " + strError;
    }
    if (!strFailure.empty())
        PrintMessage("<error>Store process: " + strFailure + ".\n");
    if (m_pShell != nullptr)
        m_pShell->ExitProcess(strFailure.empty() ? 0 : 1);
}

bool CTreeWindowShots::StoreScreenshot()
{
    // Asked before anything is changed, so a refusal leaves render mode, view and visibility as
    // they were.
    if (!CanRenderJobPicture())
        return false;
    m_model.GetDrawState().SetRenderMode(kRealisticMode);
    // A model file need not hold a view: the shot frames the tree.
    m_host.ZoomExtents(0);
    // Neither this nor the render mode is put back here; the job goes on to end the program.
    if (CGenerator* pTree = m_model.GetTreeGenerator())
        pTree->SetHidden(true);
    const std::string strPath = TreeWindowShotRules::FolderOf(m_document.GetFileName()) + "/" +
                                TreeWindowShotRules::BaseNameOf(m_document.GetFileName()) + ".jpg";
    std::string strUnused;
    // The picture is rendered just when ShowExportDialog returned true.
    return ShowExportDialog(strUnused, false, 0, true) && RenderScreenshot(strPath, false, 0, true);
}
