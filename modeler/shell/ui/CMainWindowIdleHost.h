/*
 * Declares the main window's side of the IdleHost interface, through which the idle pass reads the
 * window's state and triggers its updates. The overrides are spread over two source files, with
 * those for the generation editor's dock in their own. The main window is only referred to, while
 * the wrapper for the active tree document is owned here.
 */
#pragma once

#include "shell/IdleHost.h"

#include <memory>

class CTreeDocument;
class CTreeDocumentIdleWindow;
class MainWindow;

// The Modeler's main window as the idle pass sees it.
class CMainWindowIdleHost : public IdleHost
{
public:
    explicit CMainWindowIdleHost(MainWindow& window);
    // Has to stay out of line: CTreeDocumentIdleWindow is incomplete here, and an inline
    // destructor could not delete it.
    ~CMainWindowIdleHost() override;

    bool IsConstructing() const override;
    bool IsProgressOpen() const override;
    bool IsFileDialogOpen() const override;
    bool IsNavigationHeld() override;
    IdleTreeWindow* GetActiveTreeWindow() override;
    void UpdateMainWindowState() override;

    void SetPropertyBarSelection(const std::vector<ZelPropertyContainer*>& objects) override;
    void RebuildPropertyBar() override;
    void RefreshPropertyBarValues() override;
    void SetPropertyBarFilter(const std::string& strFilter) override;

    void UpdateAssetPanes() override;
    void RefreshMeshPane(bool bReload) override;
    void RefreshMaterialPane() override;
    bool HasRearrangedTabBar() const override;
    bool RetabDocks() override;
    bool AdvanceTimeline() override;
    void RefreshTimeline() override;
    bool UpdateViewport(bool bRepaintNow) override;
    bool IsMainWindowActive() const override;
    bool AdvanceOtherWindows() override;
    bool StepBufferSwapCountdown() override;
    void SaveAndExitIfRequested() override;

    // The generation editor's dock (CMainWindowIdleHostGenerationEditor.cpp).
    bool HasGenerationEditor() const override;
    void ShowActiveModelInEditor() override;
    bool AdvanceEditorAnimation() override;
    void RefreshGenerationEditorDock() override;
    void RedrawGenerationEditor() override;

private:
    // Not owned; the window has to outlive this host.
    MainWindow& m_window;
    // The pass's view of the active tree document, made again when that changes.
    CTreeDocument* m_pDocument = nullptr;
    // Null exactly when m_pDocument is null; GetActiveTreeWindow changes the two together.
    std::unique_ptr<CTreeDocumentIdleWindow> m_pTreeWindow;
};
