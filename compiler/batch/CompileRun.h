#pragma once

#include "batch/SCompileRequest.h"
#include "batch/SCompileRunResult.h"
#include "batch/SStagedAtlas.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCompileRenderer;
class CCompileView;
class CCompilerServices;
class CSettingsAtlas;
class CSettingsGeneral;
class IRunChoices;
class QProcess;

// The Compiler's road from a settings file to the exporter's files, without
// a window: open the settings document, load each atlas's tree models,
// compile the atlases, write the raw tree files, run the exporter and report.
// A batch run goes through Run; the main window's commands call the steps.
// Everything it prints, asks and shows goes through the services it is given
// (the application), so a window built on them shows its progress and keeps
// its console.
class CompileRun
{
public:
    // The exporter name that compiles only and keeps the raw tree files.
    static const char* const kRawExporterName;

    explicit CompileRun(CCompilerServices& services);
    // A running exporter is killed and its raw tree files deleted.
    ~CompileRun();

    CompileRun(const CompileRun&) = delete;
    CompileRun& operator=(const CompileRun&) = delete;

    // The batch run: the settings file named by the request (none named, or
    // one that does not load, compiles nothing), then CompileAndExport.
    // Exit code 0 when the file loaded, the run went through and no
    // "<error>", "<alert>" or "<fatal>" text was printed; 1 otherwise.
    SCompileRunResult Run(const SCompileRequest& request);

    // Opens a settings file as the File Open command does: a new document
    // that then loads the file, and a new one again when it does not load.
    // True when it loaded.
    bool OpenSettingsFile(const std::string& strPath);

    // Compiles the document's atlases and then runs the exporter on the raw
    // tree files: a mesh exporter of the exporters folder chosen by name
    // when bExport, the exporter utility otherwise; "raw" compiles only and
    // keeps the raw files. Refuses with an error, compiling nothing, when
    // the output folder is not set, the named exporter is not there or no
    // name was given, or an atlas or tree name cannot name a file of the
    // output. True when the run went through: the compile was not cancelled
    // and had a GL context, every tree's raw file was written (only those
    // written by this run are exported), and an exporter that ran (batch)
    // started and ended with 0. An interactive run returns while the
    // exporter runs; its end comes through ExportDone or ExportError.
    bool CompileAndExport(bool bExport, const std::string& strExporterName, bool bSkipTextures);
    // The compile driver: for every atlas its tree models (once per change
    // of a tree's file name), the layout, the page images, the copied
    // textures, the raw tree files (OpenMP) and the image writes, into
    // "<output folder>/<atlas name>/". bSkipImages leaves out pages,
    // billboards and copied textures. Each atlas is written beside its old
    // output and replaces it only when nothing of the atlas failed (a tree
    // that did not load or write, an error printed meanwhile); a failed
    // atlas leaves its old output as it was. False when it stopped (no
    // output folder, no GL context, cancelled: nothing is replaced) or an
    // atlas failed. The raw files this run put in place, and the count of
    // trees that wrote none, are kept until the next.
    bool CompileAtlases(bool bSkipImages);
    // The window's atlas view, or none (a batch run has none). An
    // interactive compile renders in the view's context, and with
    // "Memory:Unload hidden data" unloads every atlas but the one it shows.
    // Not owned; it outlives this run or is set back to none first.
    void SetCompileView(CCompileView* pView) { m_pView = pView; }
    // Who chooses the exporter and the output folder the run was not given;
    // none (a batch run) refuses instead. Not owned.
    void SetChoices(IRunChoices* pChoices) { m_pChoices = pChoices; }
    const std::vector<std::string>& GetWrittenRawFiles() const { return m_vWrittenRawFiles; }
    int CountTreesNotWritten() const { return m_nTreesNotWritten; }

    // The exporter's relay and end (connected to its process).
    void ExportOutputAvailable(QProcess* pProcess);
    // Kills a running exporter, deletes the raw tree files and ends the
    // progress display. The compiled atlases replace their old output only
    // when the exporter ended by itself with 0 and printed no failure;
    // otherwise they are dropped and the old output stays.
    void ExportDone();
    // Kills a running exporter without waiting for it and deletes the raw
    // files handed to it; true when it had ended by itself with 0 and
    // printed no failure.
    bool StopExporter();
    // ExportDone, then the alert that the exporter failed.
    void ExportError();
    // The user cancelled while the exporter ran.
    void CancelExport();
    // Whether an exporter process runs.
    bool IsExporting() const;
    // The raw tree files handed to the running exporter.
    const std::vector<std::string>& GetRawFiles() const { return m_vRawFiles; }

private:
    // CompileAtlases without putting anything in place: each atlas's output
    // waits in its staging folder (m_vStaged).
    bool StageAtlases(bool bSkipImages);
    // Puts the atlases that did not fail in place when bCommit, else drops
    // every one; the raw files kept in place become the written ones.
    // False when an atlas failed or could not be put in place (reported).
    bool FinishStaged(bool bCommit);
    // ExportDone; true when the exporter succeeded and every compiled atlas
    // was put in place.
    bool ExportDoneAndPlace();
    // Reads the model of every tree of the atlas whose file name changed
    // since its last read.
    static void LoadModels(CSettingsAtlas& atlas);
    // The view's renderer in an interactive run that has one, else a new
    // one of the compile's own; none (reported) when no GL context could
    // be made.
    CCompileRenderer* StartRenderer();
    // "General:Output directory"; when empty and bAsk, the choices ask for
    // one (stored), else the refusal is printed. Empty when there is none.
    std::string OutputFolder(CSettingsGeneral& general, bool bAsk);

    CCompilerServices& m_services;
    // The exporter process's parent and the receiver of its notices.
    QObject m_processOwner;
    // The running exporter and its raw tree files.
    QProcess* m_pExportProcess = nullptr;
    std::vector<std::string> m_vRawFiles;
    // What the last compile wrote: only these raw files are exported and
    // deleted, never one an earlier run left.
    std::vector<std::string> m_vWrittenRawFiles;
    int m_nTreesNotWritten = 0;
    // The atlases of the last compile until they are put in place or dropped.
    std::vector<SStagedAtlas> m_vStaged;
    // Failure texts printed before the exporter started.
    uint64_t m_nFailuresBeforeExport = 0;
    CCompileView* m_pView = nullptr;
    IRunChoices* m_pChoices = nullptr;
    // The compile's own render context while a compile runs without a view.
    std::unique_ptr<CCompileRenderer> m_pOwnRenderer;
};
