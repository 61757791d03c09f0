// The tree window's editing slots: relative selection, the clipboard,
// deletion, visibility, hand drawing and the ambient-occlusion request.
#include "treewindow/ui/CTreeWindowEditing.h"

#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "shell/TreeWindowShell.h"
#include "treewindow/TreeWindowToolbarState.h"
#include "treewindow/ui/SenderAction.h"

#include "ZelSysApp.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QVariant>

namespace
{
// Does nothing without an application instance, so callers needn't check.
void RequestViewUpdate()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}
} // namespace

CTreeWindowEditing::CTreeWindowEditing(CTreeDocument& document, const TreeWindowToolbarState& toolbar,
                                       CTreeWindowShell* pShell)
    : m_document(document), m_toolbar(toolbar), m_pShell(pShell)
{
}

// --- selection navigation ------------------------------------------------------------------------

void CTreeWindowEditing::SlotSelection()
{
    // A local menu is enough because exec() blocks until it closes, and a chosen action runs its
    // slot while the menu still exists.
    QMenu menu;
    const char* const apTexts[] = {"Parent\tDown", "Next sibling\tRight", "Previous sibling\tLeft",
                                   "All siblings", "Child\tUp",         "All children"};
    for (int i = 0; i < 6; ++i)
    {
        QAction* pAction = menu.addAction(QString::fromLatin1(apTexts[i]), this, &CTreeWindowEditing::SlotSelectAction);
        // The index is the action number SlotSelectAction reads back; "Child" sends 4. The context
        // menu numbers these six the same way, so both lists must keep their order.
        pAction->setData(i);
    }
    ZelSysApp* pApp = ZelSysApp::Instance();
    // In batch mode nobody could close the menu, and exec() would wait for ever.
    if (pApp == nullptr || pApp->IsBatchMode())
        return;
    menu.exec(QCursor::pos());
}

void CTreeWindowEditing::SlotSelectAction()
{
    QVariant data;
    // Without data from the sending action there is no telling which step is meant, so the
    // selection stays as it is.
    if (!SenderAction::Data(sender(), data))
        return;
    m_document.GetTreeModel().GetEditTools().ApplySelectionAction(data.toInt());
    RequestViewUpdate();
}

// --- clipboard and deletion --------------------------------------------------------------------------

void CTreeWindowEditing::SlotCut()
{
    // Cut and copy share one call; the flag alone makes this the cut.
    m_document.WriteSelection(nullptr, true);
}

void CTreeWindowEditing::SlotCopy()
{
    m_document.WriteSelection(nullptr, false);
}

void CTreeWindowEditing::SlotPaste()
{
    m_document.PasteObjects(nullptr);
}

void CTreeWindowEditing::SlotDuplicate()
{
    m_document.DuplicateSelection();
}

void CTreeWindowEditing::SlotDelete()
{
    m_document.DeleteSelection();
}

// --- visibility and hand drawing ------------------------------------------------------------------

void CTreeWindowEditing::SlotVisibilityAction(bool bChecked)
{
    (void)bChecked;
    // Skips signals caused by the toolbar's own update, which would otherwise change visibility.
    if (m_toolbar.IsUpdatingToolbar())
        return;
    QVariant data;
    // A sender without data falls back to action 0, the context menu's "Toggle selected". The
    // conditional guarantees that data is filled before it is read.
    m_document.GetTreeModel().GetVisibility().ApplyVisibilityAction(SenderAction::Data(sender(), data) ? data.toInt() : 0);
}

void CTreeWindowEditing::SlotConvertToHandDrawn()
{
    m_document.GetTreeModel().GetEditTools().ToggleHandDrawnOnSelection();
}

// --- services for the shell ------------------------------------------------------------------------

void CTreeWindowEditing::SlotAO()
{
    // The work is done by the shell; without one the request is dropped silently.
    if (m_pShell != nullptr)
        m_pShell->ComputeAmbientOcclusion();
}
