#pragma once

#include "HostServices.h"
#include "ZelSysApp.h"

#include <QCursor>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class AppServicesWindow;
class CIdleRequests;
class CModelerCursors;
class CProgressService;
class CTreeDocument;
class DocumentCommandTarget;
class QTimer;
class QWidget;
struct SAppPreferences;

// The Modeler's one application object, owned by its main window: every part
// of the Modeler reaches the console, undo, paths, images, time, input,
// progress and the preferences through the ZelSysApp operations answered
// here, on the window's active tree window. It is also the host of the
// Modeler's tree models and of every role they ask for (tree windows, the
// generation editor, the timeline, the asset panes, the questions).
//
// In batch mode console output is dropped, except failures ("<error>",
// "<alert>", "<fatal>"), which go to standard error without their tags; a
// fatal one ends the process with 1. Nothing recomputes, refreshes or
// redraws in answer to a request: each one sets a flag in the idle requests.
class CMainWindowAppServices : public QObject, public ZelSysApp, public HostServices
{
    Q_OBJECT

public:
    struct SParts
    {
        // The parent of the boxes and of the progress dialog.
        QWidget* pWindow = nullptr;
        AppServicesWindow* pHost = nullptr;
        DocumentCommandTarget* pDocuments = nullptr;
        SAppPreferences* pPreferences = nullptr;
        CIdleRequests* pIdleRequests = nullptr;
    };
    // bBatch: no widget, box or timer is ever made.
    CMainWindowAppServices(bool bBatch, const SParts& parts);
    ~CMainWindowAppServices() override;

    CMainWindowAppServices(const CMainWindowAppServices&) = delete;
    CMainWindowAppServices& operator=(const CMainWindowAppServices&) = delete;

    // The folder paths in the document's files are relative to, ending with
    // '/': the folder of the file being read or written, else of the last
    // file loaded or saved, else the application folder.
    std::string GetDocumentFolder(const CTreeDocument& document);
    // The folder the application data is found beside (tests).
    void SetAppDirectory(const std::string& strFolder) { m_strAppDirectory = strFolder; }
    // Replaces the clock of GetTimeSeconds (seconds; tests).
    void SetClock(std::function<double()> fnClock) { m_fnClock = std::move(fnClock); }
    // Stops undo recording (PushUndo does nothing) while set.
    void SetUndoSuspended(bool bSuspended) { m_bUndoSuspended = bSuspended; }
    bool IsUndoSuspended() const { return m_bUndoSuspended; }
    // The key table IsKeyDown reads (codes 32 to 126); ReleaseKeys clears it.
    void SetKeyDown(int nKey, bool bDown);
    void ReleaseKeys();
    CProgressService& GetProgress() { return *m_pProgress; }
    bool IsProgressOpen() const;
    // The progress dialog goes before its parent window.
    void ReleaseProgress();
    QTimer* GetRecoveryTimer() const { return m_pRecoveryTimer; }
    // Built once from the application data and kept.
    QCursor GetSizeAllCursor();
    QCursor GetRotateCursor();

    // --- ZelSysApp ------------------------------------------------------------------------------
    HostServices* GetTreeModelHost() override { return this; }
    ZelGuid NewGuid() override;
    // The shown window's active tree window; none in batch mode.
    ZelDisplaySystem* GetActiveDisplaySystem() override;
    void SetBatchMode(bool bBatch) override;
    bool IsBatchMode() override { return m_bBatchMode; }
    int GetSampleCount() override;
    bool WarnOnNodeEditLoss() override;
    bool HighlightsSelectedGeneratorsNodes() override;
    bool AreSlidersShown() override;
    bool IsGradientBackground() override;
    float GetOverlaySize() override;
    int GetWindDisplayMode() override;
    // The fan entries of the View menu follow.
    void SetWindDisplayMode(int nMode) override;
    int GetControlScheme() override;
    // One thread per processor when bOn and the multithreading preference
    // are both on, else one: the next parallel region runs with that.
    void SetMultithreading(bool bOn) override;
    // Serialised; may be called from OpenMP workers.
    void PrintConsole(const char* pText) override;
    // Into the open undo step of the active display system's document;
    // nothing while undo is suspended or without one.
    void PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated) override;
    // The document states of the active tree window, so that a batch load
    // reads like an interactive one.
    bool IsLoadingModelFile() override;
    bool IsSavingDocument() override;
    bool IsActiveViewBusy() override;
    bool IsApplyingUndo() override;
    bool IsAutoSaving() override;
    // The application folder, no trailing '/'.
    std::string GetAppDirectory() override { return m_strAppDirectory; }
    // Against the active tree window's document folder, else the
    // application folder (ResolveStoredPath and RelativeStoredPath).
    std::string MakeRelativePath(const char* pPath) override;
    std::string MakeAbsolutePath(const char* pPath) override;
    bool CopyFile(const char* pSource, const char* pDestination) override;
    bool LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                   unsigned char*& pPixels) override;
    unsigned char* ScaleImage(int nWidth, int nHeight, int nChannels, const unsigned char* pPixels, int nNewWidth,
                              int nNewHeight) override;
    // Seconds since construction, at single precision.
    double GetTimeSeconds() override;
    ZelProperty* CreateCurveProperty(ZelPropertyContainer* pContainer, const char* pName, bool bPersistent) override;
    // Empty: the Modeler keeps no scene cameras (a camera file drives a view of its own).
    void GetSceneCameras(std::vector<Zel3dCamera*>& cameras) override { cameras.clear(); }

    // --- requests (served by the idle pass) ---------------------------------------------------------
    void RequestRecompute() override;
    void RequestRedraw() override;
    void RequestViewUpdate() override;
    void RequestEditorRedraw(bool bAlsoViews) override;
    void RefreshPropertyBar(bool bRebuild, bool bNow) override;
    void RequestTreeWindowRefresh() override;
    void RequestAssetPaneRefresh() override;
    void RequestMeshPaneRefresh(int nValue) override;
    // Both name a property group that becomes the bar's filter in the next pass.
    void SetPropertyFilter(const char* pText) override;
    void OpenPropertyGroup(const char* pName) override { SetPropertyFilter(pName); }
    void StartDegradationRecovery() override;
    void UpdateMainWindowState() override;
    // At once, not in the idle pass: the caller reads the new layout.
    void UpdateGenerationEditor(int nValue) override;
    void RefreshTimeline() override;
    // The tree window's toolbar shows the node edits in the next pass.
    void NotifyNodeEdited(float fValue) override;

    // --- selection and undo (CMainWindowAppServicesInteractive.cpp) -----------------------------------
    void SelectAll(bool bSelect) override;
    // Also ShowGlobalProperties: deselects everything and shows the window's settings.
    void ShowWindowProperties() override;
    void ShowGlobalProperties() override { ShowWindowProperties(); }
    void RenameSelected() override;
    void CancelCurrentAction() override;

    // --- keys, modifiers, navigation ------------------------------------------------------------------
    bool IsControlDown() override;
    bool IsShiftDown() override;
    bool IsAltDown() override;
    // From the key table (codes 32 to 126, letters either case).
    bool IsKeyDown(int nCharacter) override;
    bool IsNavigationInput(int nKind) override;
    bool IsRotateInput() override;
    bool IsPanInput(bool bAlsoPlainMiddle) override;
    bool IsZoomInput(bool bAlsoPlain) override;
    bool IsAltNavigation() override;
    bool UsesAlternateScheme() override;
    bool IsReversedScheme() override;
    bool IsInteractiveDrag() override;

    // --- progress, cursors, questions -------------------------------------------------------------------
    bool BeginProgress(const char* pTitle, int nSteps, bool bFlag) override;
    bool StepProgress(int nStep, const char* pMessage) override;
    void EndProgress() override;
    void SetWaitCursor() override;
    void RestoreCursor() override;
    bool ConfirmNodeEditLoss(unsigned int nCount) override;
    int ResolveNodeGeneratorConflict(const char* pText, const char* pDetails) override;

    // --- rendering state of the active tree window ------------------------------------------------------
    bool UseVertexBuffers() override;
    void OnRenderingFailure(const char* pReason) override;
    void RequestAnotherPass() override;
    void RequestManipulatorRefresh() override;
    void InvalidateTreeWindow() override;
    void NotifyRenderModeChanged() override;
    bool AreExtrasShown() override;
    bool UsesShaders() override;
    float GetHandleScale() override;
    // On the GL widget of the active tree window's view; MakeCurrent does
    // nothing in batch mode.
    void MakeCurrent() override;
    void SwapBuffers() override;
    // Both: a screenshot of the active tree window is being rendered.
    bool IsRenderingScreenshot() override;
    bool HideGuides() override { return IsRenderingScreenshot(); }
    void ToggleSliders() override;

public Q_SLOTS:
    // Back to full quality once the navigation buttons are released.
    void SlotRecoverFromInteractiveDegradation();

private:
    CTreeDocument* ActiveTreeWindow() const;
    // The base of the stored paths: the active tree window's document
    // folder, else the application folder and '/'.
    std::string StoredPathBase();

    SParts m_parts;
    bool m_bBatchMode;
    std::string m_strAppDirectory;
    const std::chrono::steady_clock::time_point m_clockStart;
    std::function<double()> m_fnClock;
    std::mutex m_consoleMutex;
    bool m_bUndoSuspended = false;
    bool m_bVertexBuffersFailed = false;
    bool m_abKeyDown[128] = {};
    std::unique_ptr<CProgressService> m_pProgress;
    std::unique_ptr<CModelerCursors> m_pCursors;
    QTimer* m_pRecoveryTimer = nullptr;
};
