/*
 * Passes requests from a tree window on to the main window's property bar, dialogs, timeline,
 * exports and saving. Nearly every method is a single call through m_window and keeps no state of
 * its own. The file dialog methods also convert strings: captions and filters are read as UTF-8,
 * while paths go in and out in the local 8-bit encoding.
 */
#include "shell/ui/CMainWindowTreeWindowShell.h"

#include "CPropertyBar.h"
#include "imagetools/ExportOptionsDialog.h"
#include "shell/ui/CMainWindowDialogs.h"
#include "shell/ui/CMainWindowFileDialogs.h"
#include "shell/ui/CMainWindowSaving.h"
#include "shell/ui/CMainWindowImageExports.h"
#include "shell/ui/MainWindow.h"

void CMainWindowTreeWindowShell::ResetPropertyBar()
{
    // Without a property bar there is no selection to clear.
    if (CPropertyBar* pBar = m_window.GetPropertyBar())
        pBar->SetSelection({}, false);
}

std::string CMainWindowTreeWindowShell::GetOpenFileName(const std::string& strCaption, const std::string& strFilter)
{
    return m_window.GetFileDialogs()
        .GetOpenFileName(&m_window, QString::fromStdString(strCaption), QString::fromStdString(strFilter), QString())
        .toLocal8Bit()
        .toStdString();
}

void CMainWindowTreeWindowShell::StepTimeline(int nFrames)
{
    m_window.StepTimeline(nFrames);
}

void CMainWindowTreeWindowShell::RefreshTimeline()
{
    m_window.RefreshTimeline();
}

void CMainWindowTreeWindowShell::ComputeAmbientOcclusion()
{
    m_window.GetDialogs().SlotComputeAmbientOcclusion();
}

std::string CMainWindowTreeWindowShell::GetSaveFileName(const std::string& strCaption, const std::string& strFilter,
                                                        const std::string& strStart)
{
    return m_window.GetFileDialogs()
        .GetSaveFileName(&m_window, QString::fromStdString(strCaption), QString::fromStdString(strFilter),
                         QString::fromLocal8Bit(strStart.c_str()))
        .toLocal8Bit()
        .toStdString();
}

// The caller owns the dialog.
std::unique_ptr<ExportOptionsDialog> CMainWindowTreeWindowShell::CreateExportDialog()
{
    return m_window.GetImageExports().MakeExportDialog();
}

bool CMainWindowTreeWindowShell::CompileTree(const std::string& strPath, std::string& strError)
{
    // The active tree window's file is what gets compiled; strPath appears only in the message
    // below.
    if (m_window.GetSaving().CompileTree(strError))
        return true;
    // An empty reason means there was nothing to compile, so one is filled in and a false result
    // always carries a text.
    if (strError.empty())
        strError = "the model [" + strPath + "] could not be handed to the Compiler";
    return false;
}

void CMainWindowTreeWindowShell::ExitProcess(int nCode)
{
    m_window.EndStoreProcess(nCode);
}
