#pragma once

#include "CInputState.h"
#include "HostServices.h"
#include "ZelGuid.h"

#include <cstdint>
#include <string>
#include <vector>

// Types of higher layers are only named here; the programs implement the
// operations that use them.
class Zel3dCamera;
class ZelDisplaySystem;
class ZelProperty;
class ZelPropertyContainer;

// The one door from the framework, the nodes and every other subsystem to the
// host program. Exactly one object of a subclass exists per program; it
// registers itself as the global instance when it is built. Every operation
// has a harmless default (false, 0, an empty text or null), so a bare subclass
// serves batch and test use. The operations keep their slot order. It is
// also the host services (HostServices) the application hands its models.
//
// Request operations (recompute, redraw, refresh) and PrintConsole may be
// called from OpenMP workers; a host only records such requests and serialises
// its console. Everything else is meant for the GUI thread.
class ZelSysApp : public HostServices
{
public:
    // Three 64-bit words answered by one of the reserved queries.
    struct Words3
    {
        uint64_t m_aulWords[3] = {0, 0, 0};
    };

    ZelSysApp();
    virtual ~ZelSysApp();

    ZelSysApp(const ZelSysApp&) = delete;
    ZelSysApp& operator=(const ZelSysApp&) = delete;

    // The registered application, or null before the first one is built.
    static ZelSysApp* Instance();

    // --- identity, requests --------------------------------------------------
    // A new random 128-bit identifier, different on every call.
    virtual ZelGuid NewGuid() = 0;
    // The model must be recomputed and the tree window refreshed soon; the work
    // happens later in idle processing, never inside the call.
    virtual void RequestRecompute() {}
    // Selects or deselects every object of the active tree window, redraws the
    // generation editor and requests a recompute; nothing in batch mode.
    virtual void SelectAll(bool bSelect) { (void)bSelect; }
    // The active tree window refreshes its manipulators at its next draw.
    virtual void RequestManipulatorRefresh() {}
    virtual Words3 ReservedRecordQuery() { return Words3(); }
    // With bNow: rebuild the property bar's groups (bRebuild) or refresh the
    // shown values at once; without: remember the request for idle processing
    // (rebuild requests accumulate). Nothing in batch mode.
    virtual void RefreshPropertyBar(bool bRebuild, bool bNow) { (void)bRebuild; (void)bNow; }
    // Redraw the views in idle processing.
    virtual void RequestRedraw() {}
    // The active tree window draws one more pass.
    virtual void RequestAnotherPass() {}
    // Update the views in idle processing; called after nearly every edit.
    virtual void RequestViewUpdate() {}
    // Redraw the generation editor in idle processing; bAlsoViews also
    // requests a view update.
    virtual void RequestEditorRedraw(bool bAlsoViews) { (void)bAlsoViews; }
    // Marks the active tree window's view for a full refresh (full draw).
    virtual void InvalidateTreeWindow() {}
    // Tells the active tree window that the model's render mode changed; the
    // window refreshes its display system after its next draw.
    virtual void NotifyRenderModeChanged() {}
    // Refresh the active tree window (toolbar state) in idle processing.
    virtual void RequestTreeWindowRefresh() {}
    // Swaps the GL buffers of the current view.
    virtual void SwapBuffers() {}
    // Makes the current view's GL context current; nothing in batch mode.
    virtual void MakeCurrent() {}
    // Refresh the asset panes in idle processing.
    virtual void RequestAssetPaneRefresh() {}
    // Refresh the mesh pane with the given value (reload flag) in idle processing.
    virtual void RequestMeshPaneRefresh(int nValue) { (void)nValue; }
    // Brings the timeline panel up to date.
    virtual void RefreshTimeline() {}

    // --- rendering state -----------------------------------------------------
    // Whether geometry may be drawn from GL vertex buffers; callers draw in
    // immediate mode when false.
    virtual bool UseVertexBuffers() { return false; }
    // A vertex-buffer allocation failed; the host reports it and answers
    // false from UseVertexBuffers from then on.
    virtual void OnRenderingFailure(const char* pReason) { (void)pReason; }
    // Deselects everything, selects the tree window's own settings and shows
    // the property bar.
    virtual void ShowWindowProperties() {}
    // The property bar's filter, taken up in idle processing: the bar then
    // shows the properties whose names match it; an empty text cancels a
    // request not yet carried out.
    virtual void SetPropertyFilter(const char* pText) { (void)pText; }
    // The view of the active tree window, or null (no window, batch mode).
    // Callers must test for null.
    virtual ZelDisplaySystem* GetActiveDisplaySystem() { return nullptr; }
    // While set, GUI work is skipped: refresh requests, selection changes,
    // console output and progress dialogs return at once.
    virtual void SetBatchMode(bool bBatch) { (void)bBatch; }
    // Asks for a new name for the selected objects (one undo step).
    virtual void RenameSelected() {}
    // Lets the generation editor bring its layout up to date.
    virtual void UpdateGenerationEditor(int nValue) { (void)nValue; }
    // Refreshes menus, actions, undo and redo texts and window chrome.
    virtual void UpdateMainWindowState() {}
    // Height of the 3D view's size indicator; drawn only when above 0.
    virtual float GetOverlaySize() { return 6.0f; }
    // After an interactive lower-quality redraw, schedule the return to full
    // quality.
    virtual void StartDegradationRecovery() {}
    // Shadow sample count chosen by a quality setting.
    virtual int GetSampleCount() { return 1; }
    virtual void SetWaitCursor() {}
    // Undoes one SetWaitCursor.
    virtual void RestoreCursor() {}

    // --- preferences ---------------------------------------------------------
    // Ask before actions that discard node edits.
    virtual bool WarnOnNodeEditLoss() { return true; }
    // The preference "hide selection indicator on edit", consulted by the
    // model before edits and after a computation that is not part of a save:
    // while it is true, the highlight of the selected generators' nodes is
    // dropped.
    virtual bool HighlightsSelectedGeneratorsNodes() { return true; }
    // Whether the property bar shows sliders beside numeric fields.
    virtual bool AreSlidersShown() { return true; }
    // Flips that setting and rebuilds the property bar.
    virtual void ToggleSliders() {}
    // True while the user drags a value; computations use lower quality.
    virtual bool IsInteractiveDrag() { return false; }
    // The active tree window draws with shaders (generic vertex attributes).
    virtual bool UsesShaders() { return true; }
    // The active tree window shows its extras.
    virtual bool AreExtrasShown() { return false; }
    // A node's position, rotation or size edit changed.
    virtual void NotifyNodeEdited(float fValue) { (void)fValue; }
    // While true, views skip guide geometry (a screenshot is being rendered).
    virtual bool HideGuides() { return false; }
    // Parallel computation on (all processors) or off (one thread).
    virtual void SetMultithreading(bool bOn) { (void)bOn; }
    // User preference: a tree window without a background image shows the
    // gradient background.
    virtual bool IsGradientBackground() { return false; }
    // Scale of editing handles such as control points and helper icons.
    virtual float GetHandleScale() { return 1.0f; }
    // 0 keep the generator's value, 1 the generator's value clearing the node
    // edit, 2 keep the node edit, 3 cancel.
    virtual int ResolveNodeGeneratorConflict(const char* pText, const char* pDetails)
    {
        (void)pText;
        (void)pDetails;
        return 3;
    }
    // False when the user declines an action that discards nCount node edits.
    virtual bool ConfirmNodeEditLoss(unsigned int nCount) { (void)nCount; return true; }
    // How the wind fan is shown: 0 always, 1 when wind is on, 2 never.
    virtual int GetWindDisplayMode() { return 0; }
    virtual void SetWindDisplayMode(int nMode) { (void)nMode; }

    // --- navigation ----------------------------------------------------------
    // The mouse navigation scheme: 0, 1 or 2.
    virtual int GetControlScheme() { return 0; }
    virtual bool IsRotateInput() { return false; }
    virtual bool IsPanInput(bool bAlsoPlainMiddle) { (void)bAlsoPlainMiddle; return false; }
    virtual bool IsZoomInput(bool bAlsoPlain) { (void)bAlsoPlain; return false; }
    // Scheme 1 with Alt held.
    virtual bool IsAltNavigation() { return false; }
    // Scheme 1 or 2 (the wheel direction is reversed).
    virtual bool UsesAlternateScheme() { return false; }
    // Scheme 2 (the drag-zoom direction is reversed).
    virtual bool IsReversedScheme() { return false; }

    // --- console, undo, document state ----------------------------------------
    // The console sink for every tagged message; may be called from worker
    // threads. ZelPrintf is its front end.
    virtual void PrintConsole(const char* pText) { (void)pText; }
    virtual bool IsBatchMode() { return false; }
    // Records the object in the open undo step named by the description: its
    // current state, or only its identity when bCreated is true.
    virtual void PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated)
    {
        (void)pObject;
        (void)pDescription;
        (void)bCreated;
    }
    // After an interrupted computation: deselect everything, roll the open undo step
    // back, then request a recompute, a property-bar rebuild and a view update.
    virtual void CancelCurrentAction() {}
    // The active document is loading a model file; generators consult it
    // while they read XML.
    // The shell's services also call this IsDocumentLoading; elsewhere that
    // name means IsActiveViewBusy.
    virtual bool IsLoadingModelFile() { return false; }
    // The active document is writing a file, template or undo snapshot.
    virtual bool IsSavingDocument() { return false; }
    // The active document is reading a file, a template, the clipboard or an undo
    // record; clamping, recomputation and reordering are skipped meanwhile.
    virtual bool IsActiveViewBusy() { return false; }
    // An undo or redo record is being applied.
    virtual bool IsApplyingUndo() { return false; }
    // The automatic backup save is running.
    virtual bool IsAutoSaving() { return false; }

    // --- paths, files, images, time -------------------------------------------
    // The program's folder (no trailing '/'); resources lie under "/../app_data/".
    virtual std::string GetAppDirectory() { return std::string(); }
    // The path relative to the current document's folder, for storing in files.
    virtual std::string MakeRelativePath(const char* pPath) { (void)pPath; return std::string(); }
    // The inverse of MakeRelativePath, for paths read from files.
    virtual std::string MakeAbsolutePath(const char* pPath) { (void)pPath; return std::string(); }
    virtual bool CopyFile(const char* pSource, const char* pDestination)
    {
        (void)pSource;
        (void)pDestination;
        return false;
    }
    // Decodes an image file into a new pixel buffer (new[]; the caller owns
    // it): rows bottom first, B, G, R (and A) per pixel. bPadRows widens the
    // image until a row is a multiple of 16 bytes.
    virtual bool LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                           unsigned char*& pPixels)
    {
        (void)pPath;
        (void)bPadRows;
        (void)nWidth;
        (void)nHeight;
        (void)nChannels;
        (void)pPixels;
        return false;
    }
    // A resampled copy (new[]; the caller owns it) of a pixel buffer of the
    // layout above; the input is not released.
    virtual unsigned char* ScaleImage(int nWidth, int nHeight, int nChannels, const unsigned char* pPixels,
                                      int nNewWidth, int nNewHeight)
    {
        (void)nWidth;
        (void)nHeight;
        (void)nChannels;
        (void)pPixels;
        (void)nNewWidth;
        (void)nNewHeight;
        return nullptr;
    }
    // Seconds on a monotonic clock; only differences are meaningful.
    virtual double GetTimeSeconds() { return 0.0; }
    // The application's list of scene cameras (the Modeler leaves it empty).
    virtual void GetSceneCameras(std::vector<Zel3dCamera*>& cameras) { (void)cameras; }
    // A curve property (type 22) in the container, flagged as a table cell,
    // with the default linear curve; null when the container is not a generator.
    virtual ZelProperty* CreateCurveProperty(ZelPropertyContainer* pContainer, const char* pName,
                                             bool bPersistent)
    {
        (void)pContainer;
        (void)pName;
        (void)bPersistent;
        return nullptr;
    }

    // --- keyboard and mouse ----------------------------------------------------
    // The process-wide keys, modifiers and buttons that the view widgets feed
    // from their Qt events; the defaults below answer from it.
    static CInputState& GetInputState();
    virtual bool IsControlDown() { return GetInputState().IsControlDown(); }
    virtual bool IsShiftDown() { return GetInputState().IsShiftDown(); }
    virtual bool IsAltDown() { return GetInputState().IsAltDown(); }
    // Mouse input of kind 0 (left), 1 (middle) or 2 (right) is active, after
    // the control scheme's substitutions.
    virtual bool IsNavigationInput(int nKind) { (void)nKind; return false; }
    // The key of that character (case-insensitive) is held; ' ' is the space bar.
    virtual bool IsKeyDown(int nCharacter) { return GetInputState().IsKeyDown(nCharacter); }

    // --- scene helpers -------------------------------------------------------------
    // A screenshot is being rendered: editing helpers stay out of it.
    virtual bool IsRenderingScreenshot() { return false; }
    // Shows the tree window's global properties; OpenPropertyGroup then
    // unfolds one of their groups by name.
    virtual void ShowGlobalProperties() {}
    virtual void OpenPropertyGroup(const char* pName) { (void)pName; }

    // --- progress ----------------------------------------------------------------
    // Opens a progress dialog; false when one is already open; true without a
    // dialog in batch mode. Callers end with EndProgress on every path.
    virtual bool BeginProgress(const char* pTitle, int nSteps, bool bFlag)
    {
        (void)pTitle;
        (void)nSteps;
        (void)bFlag;
        return true;
    }
    // False once the user has cancelled.
    virtual bool StepProgress(int nStep, const char* pMessage)
    {
        (void)nStep;
        (void)pMessage;
        return true;
    }
    virtual void EndProgress() {}

protected:
    // Makes this object the global instance when none is registered; a second
    // registration is reported through the registered one and refused.
    bool Register();
    // Clears the global instance when it is this object (the destructor does
    // this too, so no caller is left with a destroyed application).
    void Unregister();
};
