#pragma once

class QAction;
class QMenu;
class QString;

// What the tree window's add-geometry menus ask of the generation editor:
// its template folders and files as menu entries, and the receiver of the
// "Add default" entries.
class CTemplateMenuBuilder
{
public:
    virtual ~CTemplateMenuBuilder() = default;
    // One submenu per subfolder, one entry per template and, at the top
    // level (an empty folder name), "From file...".
    virtual void BuildTemplateMenu(QMenu* pMenu, const QString& strFolder) = 0;
    // Connects an "Add default" entry (its data: the node-template index).
    virtual void ConnectAddDefault(QAction* pAction) = 0;
};
