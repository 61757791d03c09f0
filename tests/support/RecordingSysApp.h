#pragma once

#include "ZelNavigationInput.h"
#include "PlainSysApp.h"
#include "ZelSysApp.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A test host: records what the framework sends to the application (console
// lines, undo pushes, refresh requests) and answers queries from settable
// fields. Constructing one registers it as the global application (when none
// is registered); destroying it unregisters it, so a fixture member gives each
// test a fresh host. Install/Uninstall switch it explicitly.
//
// Recording is thread-safe, as workers may print and request refreshes.
class RecordingSysApp : public PlainSysApp
{
public:
    struct UndoPush
    {
        ZelPropertyContainer* m_pObject;
        std::string m_strDescription;
        bool m_bCreated;
    };

    struct PropertyBarRefresh
    {
        bool m_bRebuild;
        bool m_bNow;
    };

    RecordingSysApp();
    ~RecordingSysApp() override;

    // Registers this host when no application is registered; false otherwise.
    bool Install();
    // Unregisters this host when it is the registered one.
    void Uninstall();
    bool IsInstalled() const { return ZelSysApp::Instance() == this; }

    // --- what was recorded ------------------------------------------------------
    std::vector<std::string> ConsoleLines() const;
    // Every console text joined in order.
    std::string ConsoleText() const;
    size_t ConsoleCallCount() const;
    // Number of console texts containing the fragment.
    size_t CountConsole(const std::string& strFragment) const;
    std::vector<UndoPush> UndoPushes() const;
    // The objects pushed under the action name, in order.
    std::vector<ZelPropertyContainer*> UndoPushesOf(const std::string& strAction) const;
    std::vector<PropertyBarRefresh> PropertyBarRefreshes() const;
    int RecomputeRequests() const;
    int RedrawRequests() const;
    int ViewUpdateRequests() const;
    int EditorRedrawRequests() const;
    int TreeWindowRefreshRequests() const;
    std::vector<std::string> PropertyFilters() const;
    int GuidsIssued() const;
    // Forgets everything recorded (the settable answers stay).
    void ClearRecords();

    // --- settable answers ---------------------------------------------------------
    std::string m_strAppDirectory;
    ZelDisplaySystem* m_pActiveDisplaySystem = nullptr;
    bool m_bBatchMode = false;
    bool m_bUseVertexBuffers = false;
    bool m_bLoadingModelFile = false;
    bool m_bSavingDocument = false;
    bool m_bActiveViewBusy = false;
    bool m_bApplyingUndo = false;
    bool m_bAutoSaving = false;
    bool m_bInteractiveDrag = false;
    bool m_bControlDown = false;
    bool m_bShiftDown = false;
    bool m_bAltDown = false;
    // The mouse buttons held: left, middle (or an extra button), right. The
    // navigation queries apply the control scheme's rule to them and to the
    // modifiers above.
    bool m_abNavigationInput[3] = {false, false, false};
    int m_nControlScheme = 0;
    bool m_bRenderingScreenshot = false;
    bool m_bHighlightsSelectedGeneratorsNodes = true;
    float m_fOverlaySize = 6.0f;
    // "show" for each ShowGlobalProperties, then each opened group's name.
    std::vector<std::string> m_vGlobalProperties;
    double m_dTimeSeconds = 0.0;
    // Answers GetSceneCameras.
    std::vector<Zel3dCamera*> m_vSceneCameras;
    // Answers CreateCurveProperty when set.
    std::function<ZelProperty*(ZelPropertyContainer*, const char*, bool)> m_fnCreateCurveProperty;
    // Answer MakeRelativePath and MakeAbsolutePath when set.
    std::function<std::string(const char*)> m_fnMakeRelativePath;
    std::function<std::string(const char*)> m_fnMakeAbsolutePath;

    // --- ZelSysApp ------------------------------------------------------------------
    ZelGuid NewGuid() override;
    void RequestRecompute() override;
    void RefreshPropertyBar(bool bRebuild, bool bNow) override;
    void RequestRedraw() override;
    void RequestViewUpdate() override;
    void RequestEditorRedraw(bool bAlsoViews) override;
    void RequestTreeWindowRefresh() override;
    bool UseVertexBuffers() override { return m_bUseVertexBuffers; }
    void SetPropertyFilter(const char* pText) override;
    ZelDisplaySystem* GetActiveDisplaySystem() override { return m_bBatchMode ? nullptr : m_pActiveDisplaySystem; }
    void SetBatchMode(bool bBatch) override { m_bBatchMode = bBatch; }
    bool IsInteractiveDrag() override { return m_bInteractiveDrag; }
    void PrintConsole(const char* pText) override;
    bool IsBatchMode() override { return m_bBatchMode; }
    void PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated) override;
    bool IsLoadingModelFile() override { return m_bLoadingModelFile; }
    bool IsSavingDocument() override { return m_bSavingDocument; }
    bool IsActiveViewBusy() override { return m_bActiveViewBusy; }
    bool IsApplyingUndo() override { return m_bApplyingUndo; }
    bool IsAutoSaving() override { return m_bAutoSaving; }
    std::string GetAppDirectory() override { return m_strAppDirectory; }
    double GetTimeSeconds() override { return m_dTimeSeconds; }
    void GetSceneCameras(std::vector<Zel3dCamera*>& cameras) override { cameras = m_vSceneCameras; }
    ZelProperty* CreateCurveProperty(ZelPropertyContainer* pContainer, const char* pName, bool bPersistent) override;
    std::string MakeRelativePath(const char* pPath) override;
    std::string MakeAbsolutePath(const char* pPath) override;
    bool IsControlDown() override { return m_bControlDown; }
    bool IsShiftDown() override { return m_bShiftDown; }
    bool IsAltDown() override { return m_bAltDown; }
    // The keys the view widgets fed into the process-wide input state.
    bool IsKeyDown(int nCharacter) override { return GetInputState().IsKeyDown(nCharacter); }
    bool HighlightsSelectedGeneratorsNodes() override { return m_bHighlightsSelectedGeneratorsNodes; }
    float GetOverlaySize() override { return m_fOverlaySize; }
    bool IsNavigationInput(int nKind) override;
    int GetControlScheme() override { return m_nControlScheme; }
    bool IsRotateInput() override;
    bool IsPanInput(bool bAlsoPlainMiddle) override;
    bool IsZoomInput(bool bAlsoPlain) override;
    bool IsAltNavigation() override;
    bool UsesAlternateScheme() override;
    bool IsReversedScheme() override;
    bool IsRenderingScreenshot() override { return m_bRenderingScreenshot; }
    void ShowGlobalProperties() override { m_vGlobalProperties.emplace_back("show"); }
    void OpenPropertyGroup(const char* pName) override { m_vGlobalProperties.emplace_back(pName != nullptr ? pName : ""); }

private:
    ZelNavigationInput CurrentInput() const;

    mutable std::mutex m_mutex;
    std::vector<std::string> m_vConsole;
    std::vector<UndoPush> m_vUndo;
    std::vector<PropertyBarRefresh> m_vPropertyBar;
    std::vector<std::string> m_vPropertyFilters;
    int m_nRecompute = 0;
    int m_nRedraw = 0;
    int m_nViewUpdate = 0;
    int m_nEditorRedraw = 0;
    int m_nTreeWindowRefresh = 0;
    uint64_t m_ulGuidCounter = 0;
    uint64_t m_ulGuidSalt = 0;
};
