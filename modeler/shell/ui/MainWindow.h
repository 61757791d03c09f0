#pragma once

#include "generation_editor/GenerationEditorTreeWindow.h"
#include "model/ShaderFailureHandler.h"
#include "wind/WindWizardPrompt.h"
#include "shell/IdleRequests.h"
#include "shell/SAppPreferences.h"
#include "shell/ui/AppServicesWindow.h"
#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/DocumentCommandTarget.h"
#include "shell/ui/EditorCommandTarget.h"
#include "shell/ui/Ui_MainWindow.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QSurfaceFormat>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTimelineDockWidget;
class QEventLoop;
class QDialog;
class QAction;
class QCloseEvent;

class CCloseAfterRun;
class CMainWindowAssetPanes;
class CMainWindowAutoSave;
class CMainWindowCommandLine;
class CMainWindowDialogs;
class CMainWindowFileDialogs;
class CMainWindowRecentFiles;
class CMainWindowSaving;
class CMainWindowHelp;
class CMainWindowImageExports;
class CMainWindowLayout;
class CMainWindowModelCommands;
class CMainWindowTheme;
class CMainWindowViewCommands;
class CModelerEditorHost;
class CMainWindowIdleHost;
class CMdiAreaWithImage;
class CSubWindowArrangement;
class CModelerCursors;
class CProgressService;
class CPropertyBar;
class CQtIdleTimer;
class QCursor;
class QMdiSubWindow;
class QTimer;
class CMessageService;
class QDockWidget;
class CTreeDocument;
class CTreeModel;
class CTreeWindowFactory;
class CTreeWindowShell;
class HostedTreeWindow;
class SequenceRenderer;
class QFontMetrics;
class QTabBar;

// The Modeler's top-level window. It owns the one application object
// (CMainWindowAppServices), through which every part of the Modeler reaches
// the console, undo, paths, images, time and the preferences.
//
// Built to be shown or in batch mode. A batch window (the command line's
// raw export) builds no widget and no timer, never reads or writes the
// settings store and keeps the preferences' defaults; it owns the tree
// windows it opens and acts on the one opened last.
//
// The tree windows are documents here; the screen form with its document
// area and docks grows on this class.
//
// Nothing recomputes, refreshes or redraws in answer to an edit: every
// request sets a flag (CIdleRequests) and arms the single-shot idle timer;
// its pass (CIdlePass) serves them all in one fixed order.
//
// Every box and question of the window goes through its message service;
// a shown window installs the seams the model and the wind object leave
// open (the shader failure box, the model's Yes/No questions, the wind
// wizard) through it. A batch window installs none: the model then prints
// and answers No, and the wizard does not run.
class MainWindow : public QMainWindow,
                   public Ui::MainWindow,
                   public ShaderFailureHandler,
                   public WindWizardPrompt,
                   public AppServicesWindow,
                   public DocumentCommandTarget,
                   public EditorCommandTarget
{
    Q_OBJECT

public:
    // bShow false: batch mode.
    explicit MainWindow(bool bShow);
    // A shown window stores its preferences; a batch one stores nothing.
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The tree window being opened while a load runs, else the one opened
    // last; null without one.
    CTreeDocument* GetActiveTreeWindow() const override;
    // A copy of the document's file path (empty for a new document).
    static std::string GetDocumentPath(const CTreeDocument& document);
    // The application object: every ZelSysApp request lands there.
    CMainWindowAppServices& GetApp() { return *m_pApp; }

    // Opens a model file in a new tree window, which becomes the one opened
    // last. On failure (the document says why) the path leaves the recent
    // files, no window is left and false is answered.
    bool OpenFile(const QString& strPath);

    // --- documents (MainWindowDocuments.cpp) and file dialogs ------------------------------------
    CMainWindowFileDialogs& GetFileDialogs() { return *m_pFileDialogs; }
    // The active document's file: first in the recent files, in the title.
    void SetCurrentFile(const QString& strPath);
    CMainWindowRecentFiles& GetRecentFiles() { return *m_pRecentFiles; }
    // Save, Save As, the question before a close and the Compiler run.
    CMainWindowSaving& GetSaving() { return *m_pSaving; }

    // Replaces the message service (tests, jobs); never null.
    void SetMessageService(std::unique_ptr<CMessageService> pService);
    CMessageService& GetMessageService() override { return *m_pMessages; }
    // The model's questions go to the message service (Yes/No); a batch
    // window leaves them unanswered (No). Done for every model opened.
    void InstallQuestionHandler(CTreeModel& model);

    // --- the shared editor widgets' host (installed by a shown window) ---------------------------
    CModelerEditorHost& GetEditorHost() { return *m_pEditorHost; }
    // The commands it passes on.
    QString GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                            const QString& strStartFile) override;

    // --- seams installed by a shown window -------------------------------------------------------
    // A "Shader Error" box; then, when bMayExit, the message on standard
    // output and the process ends with -1. While a command-line job runs, the
    // message goes to standard error and the job goes on (its pictures fail).
    void ShowShaderFailure(const std::string& strMessage, const std::string& strDetails, bool bMayExit) override;
    bool Ask(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers) override;

    // The format of every viewport: 2, 4 or 8 samples for the multisampling
    // preference 1, 2 or 3 (none otherwise), 24-bit depth, 8-bit stencil
    // and alpha, compatibility profile, swap interval 1. Qt 6 offers no
    // accumulation buffer.
    QSurfaceFormat GetGLFormat() const;
    int GetFullscreenMode() const;
    // The docks, the screen modes and the stored layout.
    CMainWindowLayout& GetLayout() { return *m_pLayout; }
    QDockWidget* GetPropertyBarDock() const { return m_pPropertyBar; }
    QDockWidget* GetTimelineDock() const { return m_pTimeline; }
    // The asset panes and the asset commands of the menus.
    CMainWindowAssetPanes& GetAssetPanes() { return *m_pAssetPanes; }

    // --- the editor host's asset requests (CMainWindowAssetPanes) ----------------------------------
    void ShowAsset(int nKind, int nValue, bool bIsIndex) override;

    // --- idle loop --------------------------------------------------------------------------------
    // Arms the idle timer (see CIdleRequests::RequestIdle).
    void RequestIdle(float fMilliseconds) { m_idleRequests.RequestIdle(fMilliseconds); }
    CIdleRequests& GetIdleRequests() { return m_idleRequests; }
    // Null in batch mode.
    QTimer* GetIdleTimer() const;
    bool IsConstructing() const { return m_bConstructing; }
    CPropertyBar* GetPropertyBar() const override { return m_pPropertyBarWidget; }

    // --- auto-save and preferences (CMainWindowAutoSave, MainWindowPreferences.cpp) --------------
    CMainWindowAutoSave& GetAutoSave() { return *m_pAutoSave; }

    SAppPreferences& GetPreferences() { return m_sPreferences; }
    const SAppPreferences& GetPreferences() const { return m_sPreferences; }

    // --- menus (MainWindowActions.cpp, MainWindowMenuState.cpp) ------------------------------------
    // Wires the actions once the form and the docks are built.
    void SetupActions();

    // --- help and web links (CMainWindowHelp) ------------------------------------------------------
    CMainWindowHelp& GetHelp() { return *m_pHelp; }

public Q_SLOTS:
    // --- idle loop -------------------------------------------------------------------------------
    void OnIdle();
    // The generation editor follows the active sub-window.
    void WindowActivated();

    // Asks for model files and opens them.
    void fileOpen();

    // The preferences dialog on the page (0 General, 2 Property Bar); on OK
    // the record takes its values and they are applied.
    void slotPreferences() { slotPreferences(0); }
    void slotPreferences(int nPage) override;

    // --- documents (MainWindowDocuments.cpp) ------------------------------------------------------
    void fileNew();
    void OpenSampleTree() override;
    void SlotClose();
    void SlotCloseTab(int nWhich);

    // --- the command line's operations, on the tree window opened last ------------------------
    // The store job on the tree window opened last, in the frames of its
    // view (shown on its own): a full compute, then the window bakes, saves
    // the model into the folder, writes its shot and triangle count and
    // compiles it. Runs its own event loop until the window ends the job;
    // the process's exit code: 0 when stored and compiled, 1 with the reason
    // on the error stream when not (also without a view, or when the view
    // draws no frame for a minute).
    int StoreProcess(const QString& strFolder);
    // The tree window's end of the store job: its event loop returns the
    // code. Nothing while no store job runs.
    void EndStoreProcess(int nCode);
    // Starts the system-information tool beside the application, detached.
    void SystemInformation();

    // --- menu commands (MainWindowActions.cpp) ------------------------------------------------------
    void SlotUndo();
    void SlotRedo();
    void Cascade();
    void Tile();
    void SlotWindWizard() override;
    // The next idle pass saves the active document and ends the process
    // with -1.
    void SaveAndExit();

public:
    // Runs the commands' dialogs modally (QDialog::exec by default); tests
    // answer in place of the user.
    void SetDialogRunner(std::function<int(QDialog&)> fnRunner) { m_fnDialogRunner = std::move(fnRunner); }
    // The ambient occlusion, scene scale, unit conversion and About dialogs.
    CMainWindowDialogs& GetDialogs() { return *m_pDialogs; }
    CTimelineDockWidget* GetTimelineWidget() const { return m_pTimelineWidget; }
    // The timeline moves by the step, clamped to its range.
    void StepTimeline(int nStep);

private:
    int RunDialog(QDialog& dialog);
    void BuildTimelineDock();

    std::function<int(QDialog&)> m_fnDialogRunner;
    std::unique_ptr<CMainWindowDialogs> m_pDialogs;
    CTimelineDockWidget* m_pTimelineWidget = nullptr;

public:
    // --- the application services' window side ---------------------------------------------------
    void PrintToConsole(const char* pText) override;
    void UpdateMainWindowState() override;
    bool IsAutoSaving() const override;
    void RebuildGenerationEditor() override;
    void RefreshTimeline() override;
    // A close asked during the run happens now, from the event loop.
    void ProgressEnded() override;

protected:
    // Asks for every modified document; a Cancel keeps the window open.
    // During a run with a progress box (or an image sequence) the run is
    // cancelled and the window closes, asking as ever, once it has returned.
    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    // On the application: keeps the key table and opens file-open events.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    void BuildLayout();
    // The loaded preferences at start: navigation, property bar, threads,
    // then the auto-save timer.
    void ApplyStartPreferences();
    void ApplyPropertyBarPreferences();
    void ApplyUndoStep(bool bRedo);
    // UpdateMainWindowState's steps apart from the captions.
    void UpdateMenuChecks(const CTreeDocument* pWindow);
    // --- documents (MainWindowDocuments.cpp) ---
    // Shows the document in a new sub-window of the document area.
    void CreateViewportWindow(CTreeDocument* pWindow);
    CTreeDocument* GetTreeWindowOf(QMdiSubWindow* pSubWindow) const;
    // The document area's current sub-window, else the one active last.
    QMdiSubWindow* CurrentSubWindow() const;
    // The tree window the commands act on: none in batch mode.
    CTreeDocument* ActiveDocument() override;
    // The active tree window follows the document area's current sub-window.
    void FollowActiveSubWindow();
    // Deletes the current sub-window and its document.
    void CloseCurrentSubWindow();
    // File › Close on the tree window of the sub-window (asking first).
    void CloseSubWindow(QMdiSubWindow* pSubWindow);
    void AddCloseKey(QMdiSubWindow* pSubWindow);
    QStringList AskModelFiles(const QString& strStartPath);

    SAppPreferences m_sPreferences;
    bool m_bConstructing = true;
    // A close asked during a run waits for the run to return.
    std::unique_ptr<CCloseAfterRun> m_pCloseAfterRun;
    std::unique_ptr<CMainWindowAutoSave> m_pAutoSave;
    // A command-line job runs in the shown window: nothing may wait for a box.
    bool m_bRunningJob = false;
    const bool m_bForJob;
    // Batch mode owns its tree windows; the shown form keeps them in its
    // document area.
    std::vector<std::unique_ptr<CTreeDocument>> m_vTreeWindows;
    CTreeDocument* m_pLastOpenedTreeWindow = nullptr;
    CTreeDocument* m_pLoadingTreeWindow = nullptr;
    std::unique_ptr<CMessageService> m_pMessages;
    CMdiAreaWithImage* m_pMdiArea = nullptr;
    // Owned by the document area.
    CSubWindowArrangement* m_pArrangement = nullptr;
    QDockWidget* m_pPropertyBar = nullptr;
    QDockWidget* m_pTimeline = nullptr;
    std::unique_ptr<CMainWindowAssetPanes> m_pAssetPanes;
    std::unique_ptr<CMainWindowHelp> m_pHelp;
    std::unique_ptr<CModelerEditorHost> m_pEditorHost;

    CPropertyBar* m_pPropertyBarWidget = nullptr;
    std::unique_ptr<CQtIdleTimer> m_pIdleTimer;
    CIdleRequests m_idleRequests;
    // Built after the idle requests it serves; goes last, once the documents
    // are gone (see the destructor).
    std::unique_ptr<CMainWindowAppServices> m_pApp;
    std::unique_ptr<CMainWindowIdleHost> m_pIdleHost;
    // The sub-window whose activation was handled last.
    QMdiSubWindow* m_pLastSubWindow = nullptr;
    std::unique_ptr<CMainWindowFileDialogs> m_pFileDialogs;
    std::unique_ptr<CMainWindowRecentFiles> m_pRecentFiles;
    std::unique_ptr<CMainWindowCommandLine> m_pCommandLine;
    std::unique_ptr<CMainWindowSaving> m_pSaving;
    std::unique_ptr<CMainWindowTheme> m_pTheme;
    std::unique_ptr<CMainWindowImageExports> m_pImageExports;
    std::unique_ptr<CMainWindowViewCommands> m_pViewCommands;
    std::unique_ptr<CMainWindowModelCommands> m_pModelCommands;
    std::unique_ptr<CMainWindowLayout> m_pLayout;

    // --- the generation editor's dock (MainWindowGenerationEditor.cpp) --------------------------
public:
    // Set while the simplify tool's dialog runs; the views skip painting then.
    bool IsSimplifyRunning() const { return m_bSimplifyRunning; }

    // Every open model reads the texture file again at its next draw.
    void ReloadTexture(const QString& strFile);

private:
    // Builds the dock's editor and hands it the active tree window.
    void BuildGenerationEditorDock();
    // The texture cache lets go of the GL textures nobody holds, in the
    // generation editor's context, which every view shares.
    void ReleaseUnheldTextures();
    bool m_bSimplifyRunning = false;
    std::unique_ptr<GenerationEditorTreeWindow> m_pEditorTreeWindow;

    // --- the active tree window's hosted form, the views' GL context and the idle pass's late steps
    // (MainWindowViewCommands.cpp) ---------------------------------------------------------------
public:
    // The hosted form of the active tree window; null without one.
    HostedTreeWindow* GetActiveHostedTreeWindow() const override;
    // The raw export's and the property edits' operations.
    CMainWindowCommandLine& GetCommandLine() { return *m_pCommandLine; }
    // View › Tree window and Tools › Generate collision primitives.
    CMainWindowViewCommands& GetViewCommands() { return *m_pViewCommands; }
    // The menu commands on the active model alone (draw flags, clean-ups).
    CMainWindowModelCommands& GetModelCommands() { return *m_pModelCommands; }
    // Idle steps: the view's swap countdown after a progress dialog (true
    // while the view must be updated again), the animations of the tree
    // windows but the active one, and a pending save-and-exit.
    bool StepBufferSwapCountdown();
    bool AdvanceOtherTreeWindows();
    void SaveAndExitIfRequested();
    bool IsSaveAndExitRequested() const { return m_bSaveAndExit; }
    // How the process ends after save-and-exit (tests keep it alive).
    void SetProcessExit(std::function<void(int)> fnExit) { m_fnProcessExit = std::move(fnExit); }

private:
    bool m_bSaveAndExit = false;
    std::function<void(int)> m_fnProcessExit;

    // --- tree windows made by the program's factory (MainWindowTreeWindows.cpp) ----------------
public:
    // A shown window with a factory (not owned; it outlives the window)
    // makes every document a tree window shown in its sub-window; a batch
    // window with one makes tree windows whose view shows only for the
    // store job; without one documents are plain and show no view.
    // bForJob: a shown window that runs a command-line job; it offers no
    // backup and shows no shader-failure box (the message goes to standard
    // error), since nobody answers.
    MainWindow(bool bShow, CTreeWindowFactory* pFactory, bool bForJob = false);
    // The hosted form of a document; null for a plain one or null.
    HostedTreeWindow* GetHostedTreeWindow(const CTreeDocument* pDocument) const;
    // Schedules a repaint of the active tree window's view (at once with
    // bNow); false without one.
    bool UpdateActiveView(bool bNow);

public Q_SLOTS:
    // The timeline dock's image sequence of the active tree window.
    void SlotImageSequence();

private:
    void HostTreeWindows();
    CTreeDocument* AddTreeWindow();
    void RemoveTreeWindow(const CTreeDocument* pDocument);
    // The hosted windows' views go before their windows.
    void ReleaseHostedTreeWindows();
    void UpdateImageSequenceAction();
    CTreeWindowFactory* m_pTreeWindowFactory = nullptr;
    // The store job's event loop while it runs.
    QEventLoop* m_pStoreProcessLoop = nullptr;
    std::unique_ptr<CTreeWindowShell> m_pTreeWindowShell;
    std::unique_ptr<SequenceRenderer> m_pActiveSequenceRenderer;
    std::vector<std::unique_ptr<HostedTreeWindow>> m_vHostedTreeWindows;

    // --- exports (MainWindowExports.cpp) and the editor host's asset commands --------------------
public:
    // Renders the tree window's picture into the file, width and height the
    // size, on the packed background colour; false when nothing was written.
    using DatabaseImageRenderer = std::function<bool(CTreeDocument&, const QString&, int, int)>;
    void SetDatabaseImageRenderer(DatabaseImageRenderer fnRenderer)
    {
        m_fnDatabaseImageRenderer = std::move(fnRenderer);
    }
    // The database image job of the file: 0 when every record ran; 1 when the
    // file cannot be read or any record failed (the others still run).
    int RunDatabaseImageJob(const QString& strJobFile);
    void AddMeshAsset() override;

public Q_SLOTS:
    // The active model's cages as a Wavefront OBJ file.
    void ExportCages();
    void ImportMaterialAsset() override;

private:
    // The job's tree window goes without a prompt.
    void CloseJobTreeWindow();
    DatabaseImageRenderer m_fnDatabaseImageRenderer;

    // --- the tree window's image exports (CMainWindowImageExports) ---------------------------------
public:
    // The screenshot and material exports of the active tree window.
    CMainWindowImageExports& GetImageExports() { return *m_pImageExports; }
};
