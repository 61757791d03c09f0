#pragma once

#include "treewindow/ui/CTemplateMenuBuilder.h"

#include <QPointer>

class CGenerationEditor;

// The tree window's add-geometry menus filled by the generation editor:
// its template folders, and its "Add default" receiver. Empty once the
// editor is gone.
class CEditorTemplateMenuBuilder : public CTemplateMenuBuilder
{
public:
    explicit CEditorTemplateMenuBuilder(CGenerationEditor* pEditor);

    void BuildTemplateMenu(QMenu* pMenu, const QString& strFolder) override;
    void ConnectAddDefault(QAction* pAction) override;

private:
    QPointer<CGenerationEditor> m_pEditor;
};
