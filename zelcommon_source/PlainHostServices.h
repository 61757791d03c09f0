#pragma once

#include "HostServices.h"

// Host services without a host: nothing is shown or recorded, queries answer
// as a batch run without a window would (paths pass through unchanged).
// Headless code and tests use it; a test overrides what it records.
class PlainHostServices : public HostServices
{
public:
    void PrintConsole(const char* pText) override { (void)pText; }
    void PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated) override;
    void RequestRecompute() override {}
    void SelectAll(bool bSelect) override { (void)bSelect; }
    void RefreshPropertyBar(bool bRebuild, bool bNow) override;
    void RequestRedraw() override {}
    void RequestViewUpdate() override {}
    void SetPropertyFilter(const char* pText) override { (void)pText; }
    bool IsBatchMode() override { return false; }
    bool IsLoadingModelFile() override { return false; }
    bool IsActiveViewBusy() override { return false; }
    bool IsApplyingUndo() override { return false; }
    bool IsAutoSaving() override { return false; }
    bool IsInteractiveDrag() override { return false; }
    bool UseVertexBuffers() override { return false; }
    void OnRenderingFailure(const char* pReason) override { (void)pReason; }
    ZelDisplaySystem* GetActiveDisplaySystem() override { return nullptr; }
    bool HideGuides() override { return false; }
    bool IsRenderingScreenshot() override { return false; }
    float GetHandleScale() override { return 1.0f; }
    // Nothing is held: no widget feeds any input.
    bool IsControlDown() override { return false; }
    bool IsShiftDown() override { return false; }
    bool IsAltDown() override { return false; }
    bool IsKeyDown(int nCharacter) override { (void)nCharacter; return false; }
    bool IsNavigationInput(int nKind) override { (void)nKind; return false; }
    bool UsesShaders() override { return true; }
    void SetBatchMode(bool bBatch) override { (void)bBatch; }
    bool IsSavingDocument() override { return false; }
    double GetTimeSeconds() override { return 0.0; }
    void MakeCurrent() override {}
    void SwapBuffers() override {}
    int GetSampleCount() override { return 1; }
    void UpdateMainWindowState() override {}
    // No windows, editor or panes: there is nothing to refresh, lay out or show.
    void RequestEditorRedraw(bool bAlsoViews) override { (void)bAlsoViews; }
    void UpdateGenerationEditor(int nValue) override { (void)nValue; }
    void RequestTreeWindowRefresh() override {}
    void RequestAnotherPass() override {}
    void InvalidateTreeWindow() override {}
    void RequestManipulatorRefresh() override {}
    bool AreExtrasShown() override { return false; }
    void RefreshTimeline() override {}
    void RequestAssetPaneRefresh() override {}
    void RequestMeshPaneRefresh(int nValue) override { (void)nValue; }
    void NotifyRenderModeChanged() override {}
    void NotifyNodeEdited(float fValue) override { (void)fValue; }
    void StartDegradationRecovery() override {}
    void ShowWindowProperties() override {}
    void RenameSelected() override {}
    void ShowGlobalProperties() override {}
    void OpenPropertyGroup(const char* pName) override { (void)pName; }
    bool AreSlidersShown() override { return true; }
    void ToggleSliders() override {}
    float GetOverlaySize() override { return 0.0f; }
    bool IsGradientBackground() override { return false; }
    int GetWindDisplayMode() override { return 0; }
    void SetWindDisplayMode(int nMode) override { (void)nMode; }
    void GetSceneCameras(std::vector<Zel3dCamera*>& cameras) override { cameras.clear(); }
    // No generators are made here, so no curve cells either.
    ZelProperty* CreateCurveProperty(ZelPropertyContainer* pContainer, const char* pName, bool bPersistent) override;
    // No mouse: the default scheme, and no gesture is ever under way.
    int GetControlScheme() override { return 0; }
    bool IsRotateInput() override { return false; }
    bool IsPanInput(bool bAlsoPlainMiddle) override { (void)bAlsoPlainMiddle; return false; }
    bool IsZoomInput(bool bAlsoPlain) override { (void)bAlsoPlain; return false; }
    bool IsAltNavigation() override { return false; }
    bool UsesAlternateScheme() override { return false; }
    bool IsReversedScheme() override { return false; }
    // No display: every step goes on, nothing to cancel.
    bool BeginProgress(const char* pTitle, int nSteps, bool bFlag) override;
    bool StepProgress(int nStep, const char* pMessage) override;
    void EndProgress() override {}
    void CancelCurrentAction() override {}
    void SetMultithreading(bool bOn) override { (void)bOn; }
    void SetWaitCursor() override {}
    void RestoreCursor() override {}
    // No one to ask: a loss of node edits is accepted, a conflict cancels,
    // nothing is highlighted.
    bool WarnOnNodeEditLoss() override { return true; }
    bool ConfirmNodeEditLoss(unsigned int nCount) override { (void)nCount; return true; }
    int ResolveNodeGeneratorConflict(const char* pText, const char* pDetails) override;
    bool HighlightsSelectedGeneratorsNodes() override { return false; }
    std::string GetAppDirectory() override { return std::string(); }
    std::string MakeRelativePath(const char* pPath) override;
    std::string MakeAbsolutePath(const char* pPath) override;

    // A shared object for code that was handed no host; it keeps no state.
    static PlainHostServices& Shared();
};
