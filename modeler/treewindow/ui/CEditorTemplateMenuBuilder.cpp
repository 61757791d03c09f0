/*
 * Forwards menu building and the add-default action to the generation editor, doing nothing when
 * the editor or the argument is null.
 */
#include "treewindow/ui/CEditorTemplateMenuBuilder.h"

#include "generation_editor/ui/CGenerationEditor.h"

#include <QAction>
#include <QMenu>

CEditorTemplateMenuBuilder::CEditorTemplateMenuBuilder(CGenerationEditor* pEditor) : m_pEditor(pEditor)
{
}

void CEditorTemplateMenuBuilder::BuildTemplateMenu(QMenu* pMenu, const QString& strFolder)
{
    if (m_pEditor != nullptr && pMenu != nullptr)
        m_pEditor->BuildTemplateMenu(*pMenu, strFolder);
}

void CEditorTemplateMenuBuilder::ConnectAddDefault(QAction* pAction)
{
    // With the editor as receiver, Qt drops the connection when either object is destroyed.
    if (m_pEditor != nullptr && pAction != nullptr)
        QObject::connect(pAction, &QAction::triggered, m_pEditor.data(), &CGenerationEditor::SlotAddDefault);
}
