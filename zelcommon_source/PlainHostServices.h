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
    void UpdateGenerationEditor(int nValue) override { (void)nValue; }
    void NotifyNodeEdited(float fValue) override { (void)fValue; }
    void ShowGlobalProperties() override {}
    void OpenPropertyGroup(const char* pName) override { (void)pName; }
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
    bool IsAltDown() override { return false; }
    bool IsKeyDown(int nCharacter) override { (void)nCharacter; return false; }
    bool IsNavigationInput(int nKind) override { (void)nKind; return false; }
    bool IsSavingDocument() override { return false; }
    double GetTimeSeconds() override { return 0.0; }
    void MakeCurrent() override {}
    void SwapBuffers() override {}
    int GetSampleCount() override { return 1; }
    void RequestEditorRedraw(bool bAlsoViews) override { (void)bAlsoViews; }
    void RequestTreeWindowRefresh() override {}
    void RequestAssetPaneRefresh() override {}
    void RequestMeshPaneRefresh(int nValue) override { (void)nValue; }
    void UpdateMainWindowState() override {}
    void NotifyRenderModeChanged() override {}
    void StartDegradationRecovery() override {}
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
