#pragma once

#include "shell/HostedTreeWindow.h"
#include "treewindow/ui/CEditorTemplateMenuBuilder.h"
#include "treewindow/ui/CTreeWindowSequenceRenderer.h"

#include <QPointer>

class CTreeWindow;
class CTreeWindowViewWidget;

// A tree window as the main window hosts it: its view widget with the
// ribbon, repaints, the cameras' share of a scene scale, its image
// sequences and the scene commands the generation editor calls.
class CTreeWindowHosting : public HostedTreeWindow
{
public:
    // pEditor (may be null) fills the window's add-geometry menus.
    CTreeWindowHosting(CTreeWindow& window, CGenerationEditor* pEditor);
    ~CTreeWindowHosting() override;

    CTreeWindowHosting(const CTreeWindowHosting&) = delete;
    CTreeWindowHosting& operator=(const CTreeWindowHosting&) = delete;

    // --- GenerationEditorTreeWindow ---
    CTreeDocument* GetDocument() override;
    void AddForceOfKind(int nKind) override;
    void AddCollisionSphere() override;
    void AddCollisionCapsule() override;
    void GenerateCollisionPrimitives() override;
    void DeleteSelectedSceneObjects() override;

    // --- HostedTreeWindow ---
    QWidget* GetViewWidget() override;
    bool UpdateView(bool bNow) override;
    void ScaleView(float fFactor, const char* pUndoName) override;
    SequenceRenderer& GetSequenceRenderer() override { return m_sequence; }
    bool ShowImageExportDialog(std::string& strPath, bool bMaterial, unsigned nFrames, bool bQuiet) override;
    bool RenderScreenshot(const std::string& strPath, bool bMaterial, int nKind) override;
    bool ExportMaterialImages(const std::string& strPath) override;
    bool ConfigureBatchScreenshot(int nSize, int nBackground) override;
    void BeginStoreProcess(const std::string& strFolder) override;
    int GetStoreProcessStep() const override;
    void ToggleViewItem(ViewItem eItem) override;
    bool IsViewItemShown(ViewItem eItem) const override;
    void ToggleExtras() override;
    bool MakeViewCurrent() override;
    void SwapViewBuffers() override;
    int GetSwapCountdown() const override;
    void SetSwapCountdown(int nPaints) override;

    CTreeWindow& GetTreeWindow() { return m_window; }

private:
    // False, with a console message, while the view has no GL context.
    bool MakeViewCurrentForShot();

    CTreeWindow& m_window;
    CEditorTemplateMenuBuilder m_templates;
    CTreeWindowSequenceRenderer m_sequence;
    // Owned by its sub-window once shown.
    QPointer<CTreeWindowViewWidget> m_pView;
};
