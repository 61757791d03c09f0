#pragma once

#include "shell/TreeWindowShell.h"

class MainWindow;

// The Modeler's main window as its tree windows ask it: the property bar,
// the file dialogs with their remembered folders, the ambient-occlusion
// command, and the store job's compile and end.
class CMainWindowTreeWindowShell : public CTreeWindowShell
{
public:
    explicit CMainWindowTreeWindowShell(MainWindow& window) : m_window(window) {}

    void ResetPropertyBar() override;
    std::string GetOpenFileName(const std::string& strCaption, const std::string& strFilter) override;
    void StepTimeline(int nFrames) override;
    void RefreshTimeline() override;
    void ComputeAmbientOcclusion() override;
    std::string GetSaveFileName(const std::string& strCaption, const std::string& strFilter,
                                const std::string& strStart) override;
    std::unique_ptr<ExportOptionsDialog> CreateExportDialog() override;
    // The active model, which the store job has just saved at strPath.
    bool CompileTree(const std::string& strPath, std::string& strError) override;
    void ExitProcess(int nCode) override;

private:
    MainWindow& m_window;
};
