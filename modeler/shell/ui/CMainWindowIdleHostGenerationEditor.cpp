// The idle pass's view of the generation editor's dock.

#include "shell/ui/CMainWindowIdleHost.h"

#include "document/TreeDocument.h"
#include "generation_editor/ui/CGenerationEditor.h"
#include "generation_editor/ui/CGenerationEditorDockWidget.h"
#include "shell/ui/MainWindow.h"
#include "view/ui/CDisplaySystemGroupWidget.h"
#include "view/ui/CDisplaySystemWidget.h"

namespace
{
// Finds the editor through its dock; null when there is no dock or the dock has no editor, so
// callers need a single check.
CGenerationEditor* EditorOf(const MainWindow& window)
{
    return window.generationEditorDock != nullptr ? window.generationEditorDock->GetEditor() : nullptr;
}
} // namespace

bool CMainWindowIdleHost::HasGenerationEditor() const
{
    return EditorOf(m_window) != nullptr;
}

void CMainWindowIdleHost::ShowActiveModelInEditor()
{
    CGenerationEditor* pEditor = EditorOf(m_window);
    if (pEditor == nullptr)
        return;
    CTreeDocument* pDocument = m_window.GetActiveTreeWindow();
    // Without an active document the editor is given a null model, so it does not keep the one set
    // before.
    pEditor->SetModel(pDocument != nullptr ? &pDocument->GetTreeModel() : nullptr);
    // The layout follows SetModel because it has to be worked out for the new model.
    pEditor->UpdateLayout();
}

bool CMainWindowIdleHost::AdvanceEditorAnimation()
{
    CGenerationEditor* pEditor = EditorOf(m_window);
    // False also when there is no editor to animate.
    return pEditor != nullptr && pEditor->Animate();
}

void CMainWindowIdleHost::RefreshGenerationEditorDock()
{
    // The buttons belong to the dock, so only the dock is checked and not its editor.
    if (m_window.generationEditorDock != nullptr)
        m_window.generationEditorDock->UpdateButtons();
}

void CMainWindowIdleHost::RedrawGenerationEditor()
{
    // The drawing widget sits two levels below the dock, and each level can be missing.
    if (m_window.generationEditorDock == nullptr || m_window.generationEditorDock->GetGroupWidget() == nullptr)
        return;
    if (CDisplaySystemWidget* pWidget = m_window.generationEditorDock->GetGroupWidget()->GetGLWidget())
        pWidget->update();
}
