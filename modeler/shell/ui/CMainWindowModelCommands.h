#pragma once

#include <QObject>

class DocumentCommandTarget;
class Ui_MainWindowMenus;
class HostServices;

// The menu commands that act on the active tree window's model alone: the
// draw flags and edges of the View menu, selection undo, and the ambient
// occlusion, asset and lightmap clean-ups. Without a tree window they do
// nothing.
class CMainWindowModelCommands : public QObject
{
    Q_OBJECT

public:
    CMainWindowModelCommands(HostServices& app, DocumentCommandTarget& documents);

    void ConnectActions(Ui_MainWindowMenus& menus);

public Q_SLOTS:
    void UndoSelection();
    void RedoSelection();
    void SlotDrawEdges();
    // The sending action's data is the mask of draw flags it toggles.
    void SlotDrawFlag();
    void SlotClearAmbientOcclusion();
    void SlotRemoveUnusedAssets();
    void SlotResetLightmapScalars();

private:
    HostServices& m_app;
    DocumentCommandTarget& m_documents;
};
