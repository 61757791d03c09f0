// The tree window's side of the mouse and drops: the events go to its
// pointer role; the menus of the slider and the light corner, the mesh-force
// question of a drop and the space-bar state stay here.

#include "treewindow/ui/CTreeWindow.h"

#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"

#include "ZelLight.h"
#include "ZelSysApp.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace
{
ZelSysApp* App()
{
    return ZelSysApp::Instance();
}
} // namespace

// Asks for the key's state at the time of the call; nothing is remembered between calls. Without
// an application the answer is false.
bool CTreeWindow::IsSpaceBarNavigation() const
{
    ZelSysApp* pApp = App();
    return pApp != nullptr && pApp->IsKeyDown(' ');
}

// --- events: the pointer role handles them -------------------------------------------------------

void CTreeWindow::OnMousePress(ZelMouseState& state)
{
    m_input.OnMousePress(state);
}

bool CTreeWindow::OnMouseMove(ZelMouseState& state, float fDx, float fDy, bool& bResync)
{
    // The caller's flag is cleared on every move, so this window never asks for a resync, whatever
    // the flag held before.
    bResync = false;
    return m_input.OnMouseMove(state, fDx, fDy);
}

void CTreeWindow::OnMouseRelease(ZelMouseState& state)
{
    m_input.OnMouseRelease(state);
}

void CTreeWindow::OnMouseDoubleClick(ZelMouseState& state)
{
    m_input.OnMouseDoubleClick(state);
}

void CTreeWindow::OnMouseWheel(ZelMouseState& state, int32_t nDelta)
{
    m_input.OnMouseWheel(state, nDelta);
}

void CTreeWindow::DragMove(QDragMoveEvent* pEvent)
{
    m_input.DragMove(pEvent);
}

void CTreeWindow::Drop(QDropEvent* pEvent)
{
    m_input.Drop(pEvent);
}

// --- menus ----------------------------------------------------------------------------------------------

void CTreeWindow::ShowLodMenu()
{
    CStartNode* pRoot = m_cTreeModel.GetRootNode();
    ZelSysApp* pApp = App();
    // exec() below waits for someone to choose, which would stall a batch run, so the menu is not
    // opened there.
    if (pRoot == nullptr || pApp == nullptr || pApp->IsBatchMode())
        return;
    QMenu menu;
    QAction* pLod = menu.addAction(QStringLiteral("LOD enabled"));
    pLod->setCheckable(true);
    pLod->setChecked(m_cTreeModel.IsLodEnabled());
    menu.addSeparator();
    const char* const apStyles[] = {"Manual", "Use screen area", "Use near/far"};
    // An entry's place in this array is the style number it stands for, both when the check mark
    // is set and when the choice is applied. Reordering the labels would change which style gets
    // set.
    QAction* apStyle[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        apStyle[i] = menu.addAction(QString::fromLatin1(apStyles[i]));
        apStyle[i]->setCheckable(true);
        apStyle[i]->setChecked(m_cTreeModel.GetRootSettings().GetLodPreviewStyle() == i);
    }
    // The third entry is hidden but stays in the array, so the loops and the numbering hold. While
    // the model's style is 2, no visible style entry carries a check mark.
    apStyle[2]->setVisible(false);
    // Blocks until the menu closes and returns null if it is dismissed. Null matches neither the
    // LOD entry nor a style, so the model is left as it was.
    QAction* pChosen = menu.exec(QCursor::pos());
    if (pChosen == pLod)
        pRoot->ToggleLod();
    for (int i = 0; i < 3; ++i)
    {
        // For example, choosing "Use screen area" matches at i = 1 and sets style 1.
        if (pChosen != nullptr && pChosen == apStyle[i])
            pRoot->SetLodPreviewStyle(i);
    }
}

void CTreeWindow::ShowLightClipboardMenu()
{
    ZelLight* pLight = m_cTreeModel.GetLight();
    ZelSysApp* pApp = App();
    if (pLight == nullptr || pApp == nullptr || pApp->IsBatchMode())
        return;
    QMenu menu(GetHostWidget());
    QAction* pCopy = menu.addAction(QStringLiteral("Copy"));
    QAction* pPaste = menu.addAction(QStringLiteral("Paste"));
    // Paste is offered only once light settings have been copied. The check is a static one on
    // ZelLight, so the copy need not come from this window's light.
    pPaste->setEnabled(ZelLight::HasCopiedSettings());
    QAction* pChosen = menu.exec(QCursor::pos());
    if (pChosen == pCopy)
        pLight->CopySettings();
    else if (pChosen == pPaste)
        pLight->PasteSettings();
    // Both refreshes run however the menu was closed, even after a copy or a dismissal that
    // changed nothing.
    pApp->RequestViewUpdate();
    pApp->RefreshPropertyBar(false, false);
}

// --- drag and drop --------------------------------------------------------------------------------

bool CTreeWindow::AskToAddMeshForce()
{
    // With no application, in batch mode or without a host widget the question is not asked and
    // counts as declined.
    ZelSysApp* pApp = App();
    if (pApp == nullptr || pApp->IsBatchMode() || GetHostWidget() == nullptr)
        return false;
    QMenu menu(GetHostWidget());
    QAction* pAdd = menu.addAction(QStringLiteral("Add mesh force to the scene"));
    menu.addAction(QStringLiteral("Cancel"));
    // Only the first entry gives true. Cancel returns another action and a dismissed menu returns
    // null, so both mean no.
    return menu.exec(QCursor::pos()) == pAdd;
}
