#pragma once

#include "shell/TreeWindowShell.h"

class MainWindow;

// The Modeler's main window as its tree windows ask it: the property bar,
// the file dialogs with their remembered folders and the ambient-occlusion
// command.
class CMainWindowTreeWindowShell : public CTreeWindowShell
{
public:
    explicit CMainWindowTreeWindowShell(MainWindow& window) : m_window(window) {}

    void ResetPropertyBar() override;
    std::string GetOpenFileName(const std::string& strCaption, const std::string& strFilter) override;
    void ComputeAmbientOcclusion() override;
    std::string GetSaveFileName(const std::string& strCaption, const std::string& strFilter,
                                const std::string& strStart) override;
    std::unique_ptr<ExportOptionsDialog> CreateExportDialog() override;

private:
    MainWindow& m_window;
};
