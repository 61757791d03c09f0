#pragma once

#include <memory>
#include <string>

class ExportOptionsDialog;

// What a tree window asks of the main window that hosts it, beyond what the
// application object offers every scene object. The Modeler's main window
// implements it; a window without a shell asks nothing.
class CTreeWindowShell
{
public:
    virtual ~CTreeWindowShell() = default;
    // The property bar shows no object (a window going away must not stay in it).
    virtual void ResetPropertyBar() = 0;
    // The open-file dialog starting in the folder last used with the filter;
    // empty when the user cancels.
    virtual std::string GetOpenFileName(const std::string& strCaption, const std::string& strFilter) = 0;
    // The timeline moves by that many frames, clamped to its range (the
    // wheel over a view that follows a camera file).
    virtual void StepTimeline(int nFrames) = 0;
    // The timeline reads the active model's frames again at once (a camera
    // file came or went).
    virtual void RefreshTimeline() = 0;
    // Runs the application's ambient occlusion computation; nothing by default.
    virtual void ComputeAmbientOcclusion() {}
    // The image exports' options dialog, asked for once per window on the
    // first export; null: no dialog, nothing renders.
    virtual std::unique_ptr<ExportOptionsDialog> CreateExportDialog();
    // The save-file dialog starting at strProposed (in the folder last used
    // with the filter when it has none); empty when cancelled or by default.
    virtual std::string GetSaveFileName(const std::string& strCaption, const std::string& strFilter,
                                        const std::string& strProposed);
    // The store process: compiles the saved model and waits for the compile;
    // false with the reason when it failed. Nothing (success) by default.
    virtual bool CompileTree(const std::string& strPath, std::string& strError);
    // Ends the program with the exit code; nothing by default.
    virtual void ExitProcess(int nCode) { (void)nCode; }
};
