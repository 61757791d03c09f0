#pragma once

#include "batch/CompileRun.h"
#include "services/CCompilerServices.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

class CExtraCompileDialog;
class QProcess;
class QTimer;

// The Compiler's main window: a thin GUI over the window-free application
// services it extends (printing, paths, the document, the host services)
// and the compile run its commands call. It adds the idle timer that serves
// the requests and the window settings it stores at exit.
//
// A batch run builds no window at all (CompilerMain runs CompileRun on the
// services alone); a window built with interactive false behaves as those
// services do and is never shown.
class MainWindow : public QMainWindow, public CCompilerServices
{
public:
    // The services' start-up (see CCompilerServices).
    MainWindow(QWidget* pParent, bool bInteractive, bool bForceSoftware);
    // An interactive window then stores its window settings and
    // preferences; a batch one stores nothing. The services remove the
    // atlases afterwards.
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The menu commands, run by the compile run (see CompileRun).
    bool CompileAndExport(bool bExport, const std::string& strExporterName, bool bSkipTextures)
    {
        return m_run.CompileAndExport(bExport, strExporterName, bSkipTextures);
    }
    bool CompileAtlases(bool bSkipImages) { return m_run.CompileAtlases(bSkipImages); }
    void SetCompileView(CCompileView* pView) { m_run.SetCompileView(pView); }
    const std::vector<std::string>& GetWrittenRawFiles() const { return m_run.GetWrittenRawFiles(); }
    int CountTreesNotWritten() const { return m_run.CountTreesNotWritten(); }
    void ExportOutputAvailable(QProcess* pProcess) { m_run.ExportOutputAvailable(pProcess); }
    void ExportDone() { m_run.ExportDone(); }
    void ExportError() { m_run.ExportError(); }
    void CancelExport() { m_run.CancelExport(); }
    const std::vector<std::string>& GetRawFiles() const { return m_run.GetRawFiles(); }
    bool OpenSettingsFile(const std::string& strPath) { return m_run.OpenSettingsFile(strPath); }

    // The atlas's compile summary, modal; nothing in a batch run.
    void ShowAtlasSummary(CSettingsAtlas* pAtlas) override;

    // The preferences dialog on the window's record; on OK the record is
    // stored and put into effect (navigation, the property bar).
    void EditPreferences();
    // "Compile extra shaders...": the window's one extra compile dialog, modal.
    void CompileExtraShaders();
    // None in a batch window, which builds no widgets.
    CExtraCompileDialog* GetExtraCompileDialog() const { return m_pExtraCompileDialog.get(); }

protected:
    // Starts the idle timer without delay, when the window has one, it is
    // not running and the caller is not an OpenMP worker.
    void ScheduleIdle() override;

private:
    // The window's size, state and dock layout, into the Compiler's store.
    void StoreWindowSettings();

    QTimer* m_pIdleTimer = nullptr; // child of the window; none in a batch run
    CompileRun m_run;
    std::unique_ptr<CExtraCompileDialog> m_pExtraCompileDialog;
};
