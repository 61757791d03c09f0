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
    std::string GetAppDirectory() override { return std::string(); }
    std::string MakeRelativePath(const char* pPath) override;
    std::string MakeAbsolutePath(const char* pPath) override;

    // A shared object for code that was handed no host; it keeps no state.
    static PlainHostServices& Shared();
};
