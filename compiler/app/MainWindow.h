#pragma once

#include "CEditorHost.h"
#include "app/MainWindowForm.h"
#include "batch/CompileRun.h"
#include "batch/IRunChoices.h"
#include "services/CCompilerServices.h"
#include "services/CSettingsUndo.h"
#include "settings_bar/ISettingsBarHost.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QList>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class CCompilerMessageService;
class CExtraCompileDialog;
class CFileChooser;
class CMiniColorDialog;
class CProgressDialog;
class CSettingsTree;
class CShaderLodDialog;
class CWindLodDialog;
class QAction;
class QProcess;
class QPushButton;
class QTabBar;
class QTimer;
class QUrl;

// The Compiler's main window: the atlas pane in the centre, the Actions,
// Output, Settings and Properties docks, the menus, and the application
// services it extends (printing, paths, the document, the host services)
// with what needs widgets: the console, the progress dialog, undo, the idle
// pass that serves the refresh requests, and the input state seen by its
// event filter. Its commands call the compile run.
//
// A batch run builds no window at all (CompilerMain runs CompileRun on the
// services alone); a window built with interactive false behaves as those
// services do, builds no widget and is never shown.
//
// Boxes and browser pages go through one replaceable message service, file
// dialogs through one replaceable chooser, so tests answer without either.
class MainWindow : public QMainWindow, public CCompilerServices, public CEditorHost, public ISettingsBarHost,
                   public IRunChoices
{
public:
    // The base title; the open file's path follows " - ".
    static const char* const kTitle;

    // The services' start-up (see CCompilerServices); an interactive window
    // then builds its form, restores the stored layout and size (not yet
    // shown: ShowRestored), applies the preferences and the theme, prints
    // the banner and watches every event of the application.
    MainWindow(QWidget* pParent, bool bInteractive, bool bForceSoftware);
    // An interactive window then stores its window settings (unless the
    // layout was reset) and preferences; a batch one stores nothing. The
    // services remove the atlases afterwards.
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Shows the window maximized when it was stored so, else normally.
    void ShowRestored();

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
    // Opens a settings file: on success it becomes the current file (title,
    // recent list) and its folder the settings files' folder; a file that
    // does not load leaves a new document and leaves the recent list.
    bool OpenSettingsFile(const std::string& strPath);

    // The widgets; all null in a batch window.
    const MainWindowForm& GetForm() const { return m_form; }
    CSettingsUndo& GetUndo() { return m_undo; }
    // The open progress dialog, or null.
    CProgressDialog* GetProgressDialog() const { return m_pProgress; }
    // The objects the idle pass gives the property bar and the atlas pane
    // until the user next selects in the Settings dock; otherwise the idle
    // pass takes the dock's selection.
    void SetSelectedObjects(const std::vector<ZelPropertyContainer*>& objects)
    {
        m_vSelection = objects;
        m_bSelectionFixed = true;
    }
    const std::vector<ZelPropertyContainer*>& GetSelectedObjects() const { return m_vSelection; }

    void SetMessageService(std::unique_ptr<CCompilerMessageService> pService);
    void SetFileChooser(std::unique_ptr<CFileChooser> pChooser);
    // The three file choosers (CFileChooser); the Settings-file commands'
    // busy bit is set while one is open; a view update follows.
    QString GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                            const QString& strDefaultName);
    QStringList GetOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                 const QString& strDefaultName);

    // --- settings-file commands -------------------------------------------------------------------
    static const char* const kSettingsFilter;
    static const char* const kRecentFilesKey;
    static const int kMaxRecentFiles = 8;
    void FileOpen();
    // False when the document was not saved.
    bool FileSave();
    bool FileSaveAs();
    // Saves under the next numbered name, never over an existing file.
    void FileSaveIncremental();
    // Opens the file of the recent-file action that sent it.
    void SlotFileRecentFile();
    // Every 2 s while the window is active: asks whether to reload the
    // trees of the shown atlas whose files changed on disk.
    void CheckExternallyModified();
    // The recent list (unless empty) and the title.
    void SetCurrentFile(const std::string& strPath);
    // Whether the document may be dropped: unchanged, or the user answered
    // No, or Yes and the save went through.
    bool MaybeSave();
    void UpdateRecentFileActions();
    const QList<QAction*>& GetRecentFileActions() const { return m_vRecentFileActions; }

    // --- the interactive run ------------------------------------------------------------------------
    // The raw entry of the exporter menu.
    static const char* const kRawMeshEntry;
    static const int kRawMeshChoice = 999;
    // Compile: the exporter utility; the button is raised again after.
    void SlotCompile();
    // Export meshes: the exporter menu opens at the button.
    void SlotExportMesh();
    // The menu of the descriptors' names, then the raw entry.
    std::string ChooseExporter(const std::vector<SExporterDescriptor>& vDescriptors) override;
    // "Select Output Directory".
    std::string ChooseOutputFolder() override;

    // --- commands ---------------------------------------------------------------------------------
    // A new document with nothing to undo, the title without a file.
    void FileNew();
    // File New: FileNew once the unsaved changes may go.
    void SlotFileNew();
    void EditUndo();
    void EditRedo();
    // The dark style sheet of the application data, when it can be read.
    void SlotWindowChangeTheme();
    // After a confirmation: the stored layout and size are removed and not
    // stored at exit, so the next start has the form's layout.
    void WindowResetLayout();
    void HelpAbout();
    void HelpUserManual();
    void ShowOutputDock();
    // The dock tabs of the bar are put in the order the user dragged them
    // to, in the idle pass once the mouse button is up.
    void SlotRearrangeTab(QTabBar* pTabBar);

    // The idle pass: carries out the requests gathered since the last one
    // (once the progress dialog is closed) and opens a new undo group.
    void OnIdle();

    // --- ZelSysApp -------------------------------------------------------------------------------
    // The actions' texts and states, the dock check marks and the dock tab
    // bars.
    void UpdateMainWindowState() override;
    // Records the document before its change (CSettingsUndo), one record
    // per idle cycle.
    void PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated) override;
    // A dialog shown only after one second. While it shows, the window's
    // contents take no input, but a close request still comes through.
    bool BeginProgress(const char* pTitle, int nSteps, bool bCancellable) override;
    // Interactive: into the console view, from any thread (the view keeps
    // each text whole); batch: standard output.
    void PrintConsole(const char* pText) override;
    bool StepProgress(int nStep, const char* pMessage) override;
    void EndProgress() override;
    // The application's busy pointer, nested: each SetWaitCursor is undone by one RestoreCursor.
    void SetWaitCursor() override;
    void RestoreCursor() override;

    // --- CCompilerHost ---------------------------------------------------------------------------
    // The wind-LOD or effect-LOD dialog for the selected trees (with none
    // selected, every tree): trees with different LOD counts are refused
    // with a warning; on OK one undo step per tree.
    void EditWindLod() override;
    void EditEffectLod() override;
    // Every tree, or only the selected ones and those of selected atlases.
    std::vector<CSettingsTree*> CollectTrees(bool bSelectedOnly);
    bool IsImageCreationSkipped() override;
    void ShowLodWarning(const std::string& strTreeName) override;
    void ShowInformation(const std::string& strTitle, const std::string& strText) override;
    // The atlas pane's zoom box; nothing in batch mode.
    void UpdateZoomText() override;
    // As the services do, with the atlas view's context current for the
    // purge (the context current before is current again after).
    void InvalidateTexture(const std::string& strFileName) override;

    // --- CCompilerServices -----------------------------------------------------------------------
    void ClearConsole() override;

    // --- CEditorHost -----------------------------------------------------------------------------
    EProgram GetProgram() const override { return EProgram::Compiler; }
    void OpenColorDialog(const QString& strTitle, const QColor& cColor, QObject* pReceiver, const char* pSlot,
                         const QPoint& ptScreen) override;
    QString GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                            const QString& strStartFile) override;
    // The page "compiler_<type name>#<label>", lower case, blanks as '_'.
    void ShowPropertyHelp(ZelPropertyContainer* pContainer, const QString& strLabel) override;
    bool PasteProperties(const std::string& strGroup, ZelProperty* pTarget, bool bTestOnly) override;
    bool IsAnimateScrolling() const override;
    void StoreGroupStacking(bool bStacking) override;
    void DetachColorDialog(QObject* pReceiver, const char* pSlot) override;
    // No tree model here: no nodes, assets, forces or wind, and neither a
    // simple page, help pages nor curve properties in the bar.
    ModelerEditorRequests* GetModelerRequests() override { return nullptr; }

    // --- ISettingsBarHost ------------------------------------------------------------------------
    QStringList ChooseTreeFiles(QWidget* pParent) override;
    bool ConfirmRemoveAtlas(QWidget* pParent, const QString& strAtlasName) override;
    CSettingsAtlas* GetShownAtlas() override;
    void ForgetSelection() override;
    void SettingsSelectionChanged() override { m_bSelectionFixed = false; }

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
    // Every event of the application passes here (never consumed): mouse
    // buttons (Alt with the left button is the middle one), keys and
    // modifiers into the input state; a deactivated application releases
    // everything.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;
    // Asks first while a compile runs, then about unsaved changes; a run
    // that goes on is stopped (StopRunOnClose).
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void BuildWindow();
    // The window closes: a compile is cancelled, an exporter stopped, and the
    // run's raw tree files removed.
    void StopRunOnClose();
    // The trees the LOD commands edit, and their common LOD count; empty
    // (after the warning titled strTitle) when the counts differ.
    std::vector<CSettingsTree*> LodTreesToEdit(const QString& strTitle, int& nLodCount);
    // A box through the message service (parented to the window when no
    // parent is given); the button that closed it.
    QMessageBox::StandardButton Ask(QMessageBox::Icon eIcon, const QString& strTitle, const QString& strText,
                                    QMessageBox::StandardButtons buttons, const QString& strInformative = QString(),
                                    QWidget* pParent = nullptr);
    // A compile started by the button, which is raised again after.
    void RunFromButton(QPushButton* pButton, bool bExport);
    void ConnectDock(QAction* pAction, QDockWidget* pDock);
    void ApplyPreferences();
    void SetTitleFile(const std::string& strPath);
    // Undo or redo, then the refreshes either way.
    void RestoreUndoState(bool bUndo);
    void RearrangeDockTabs(QTabBar* pTabBar);
    // The page in the desktop's browser; a box says so when none starts.
    void OpenPage(const QUrl& url);
    void ReleaseAllInput();
    // The menus, the docks and the atlas pane take input or not; the frame
    // (its close box) always does.
    void SetContentEnabled(bool bEnabled);
    void StartIdleTimer(int nMilliseconds);
    // The window's size, state and dock layout, into the Compiler's store.
    void StoreWindowSettings();

    MainWindowForm m_form;
    QTimer* m_pIdleTimer = nullptr; // child of the window; none in a batch run
    CMiniColorDialog* m_pColorDialog = nullptr;
    std::unique_ptr<CCompilerMessageService> m_pMessages;
    std::unique_ptr<CFileChooser> m_pChooser;
    CSettingsUndo m_undo;
    std::vector<ZelPropertyContainer*> m_vSelection;
    bool m_bSelectionFixed = false;
    // While a Compile or Export meshes command runs its compile.
    bool m_bCompiling = false;
    QPointer<QTabBar> m_pPendingTabBar;
    // Where the focus was when the progress box disabled the contents.
    QPointer<QWidget> m_pFocusBeforeProgress;
    CProgressDialog* m_pProgress = nullptr;
    double m_dProgressLastUpdate = 0.0;
    bool m_bProgressCursor = false;
    CompileRun m_run;
    std::unique_ptr<CExtraCompileDialog> m_pExtraCompileDialog;
    QList<QAction*> m_vRecentFileActions;
    QTimer* m_pExternalCheckTimer = nullptr;
    // Set while the external-modification question is open (its event loop
    // runs the timer again).
    bool m_bCheckingExternal = false;
    // Made at first use, kept for the window's life (children of it).
    CWindLodDialog* m_pWindLodDialog = nullptr;
    CShaderLodDialog* m_pEffectLodDialog = nullptr;
};
