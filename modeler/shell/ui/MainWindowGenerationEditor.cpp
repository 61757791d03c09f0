// The main window's part in the generation editor: its dock's contents, the
// active tree window and the simplify-running flag.

#include "shell/ui/MainWindow.h"

#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/CMainWindowAssetPanes.h"

#include "document/TreeDocument.h"
#include "generation_editor/GenerationEditorTreeWindow.h"
#include "generation_editor/ui/CGenerationEditor.h"
#include "assetpanes/ui/CAssetMeshPane.h"
#include "generation_editor/ui/CGenerationEditorDockWidget.h"
#include "imagetools/ui/CSimplifyShotView.h"
#include "imagetools/ui/SimplifyTool.h"
#include "shell/HostedTreeWindow.h"
#include "view/ui/CDisplaySystemGroupWidget.h"
#include "view/ui/CDisplaySystemWidget.h"

#include "gl/ZelGlTexture.h"

#include <QGuiApplication>

namespace
{
// The active tree window as the editor's commands see it. Scene commands the
// tree window does not offer yet do nothing.
class ActiveTreeWindow : public GenerationEditorTreeWindow
{
public:
    explicit ActiveTreeWindow(MainWindow& window) : m_window(window) {}
    CTreeDocument* GetDocument() override { return m_window.GetActiveTreeWindow(); }
    void AddForceOfKind(int nKind) override
    {
        if (CTreeDocument* pDocument = GetDocument())
            pDocument->AddForceOfKind(nKind);
    }
    void AddCollisionSphere() override {}
    void AddCollisionCapsule() override {}
    void GenerateCollisionPrimitives() override {}
    void DeleteSelectedSceneObjects() override {}

private:
    MainWindow& m_window;
};
} // namespace

void MainWindow::BuildGenerationEditorDock()
{
    // The editor's GL widget makes its window draw through GL, which the
    // offscreen and minimal platforms cannot: the dock stays empty there.
    const QString strPlatform = QGuiApplication::platformName();
    if (generationEditorDock == nullptr || strPlatform == "offscreen" || strPlatform == "minimal")
        return;
    generationEditorDock->BuildContents();
    CGenerationEditor* pEditor = generationEditorDock->GetEditor();
    if (CAssetMeshPane* pMeshPane = m_pAssetPanes->GetAssetMeshPane())
        pMeshPane->SetGenerationEditor(pEditor);
    m_pEditorTreeWindow = std::make_unique<ActiveTreeWindow>(*this);
    // A hosted tree window answers the scene commands itself.
    pEditor->SetTreeWindowSource([this]() -> GenerationEditorTreeWindow* {
        CTreeDocument* pActive = GetActiveTreeWindow();
        if (HostedTreeWindow* pHosted = GetHostedTreeWindow(pActive))
            return pHosted;
        return pActive != nullptr ? m_pEditorTreeWindow.get() : nullptr;
    });
    // Each simplify dialog gets its own shot view of the active document; a
    // batch run draws nothing, so its dialog keeps the placeholder.
    auto fnShotView = [this]() -> SimplifyTool::ShotView {
        if (m_pApp->IsBatchMode())
            return {};
        auto* pView = new CSimplifyShotView(GetActiveTreeWindow());
        return {pView, pView};
    };
    pEditor->SetSimplifier(SimplifyTool::MakeFactory([this]() { return GetActiveTreeWindow(); }, fnShotView),
                           [this](bool bRunning) { m_bSimplifyRunning = bRunning; });
}

void MainWindow::RebuildGenerationEditor()
{
    CGenerationEditor* pEditor = generationEditorDock != nullptr ? generationEditorDock->GetEditor() : nullptr;
    if (pEditor == nullptr || pEditor->GetModel() == nullptr)
        return;
    // The generator under the pointer may be gone (undo); the next move finds it again.
    pEditor->GetLayout().SetHoveredGenerator(nullptr);
    pEditor->UpdateLayout();
}

void MainWindow::ReloadTexture(const QString& strFile)
{
    for (const auto& pWindow : m_vTreeWindows)
        pWindow->GetTreeModel().GetAssets().ReloadTexture(strFile.toStdString());
    // Else the next load finds the old texture in the cache and never reads the file.
    ReleaseUnheldTextures();
}

void MainWindow::ReleaseUnheldTextures()
{
    CDisplaySystemGroupWidget* pGroup =
        generationEditorDock != nullptr ? generationEditorDock->GetGroupWidget() : nullptr;
    CDisplaySystemWidget* pWidget = pGroup != nullptr ? pGroup->GetGLWidget() : nullptr;
    if (pWidget == nullptr || pWidget->context() == nullptr)
        return;
    pWidget->makeCurrent();
    ZelTextureCachePurge(false);
    pWidget->doneCurrent();
}
