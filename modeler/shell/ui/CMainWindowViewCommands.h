#pragma once

#include <QObject>

#include <functional>

class HostedTreeWindow;
class Ui_MainWindowMenus;
class ZelSysApp;

// View › Tree window and Tools › Generate collision primitives on the
// active tree window; each toggle brings the menus up to date.
class CMainWindowViewCommands : public QObject
{
    Q_OBJECT

public:
    // fnActiveWindow: the hosted form of the active tree window, or null.
    CMainWindowViewCommands(ZelSysApp& app, std::function<HostedTreeWindow*()> fnActiveWindow);

    void ConnectActions(Ui_MainWindowMenus& menus);

public Q_SLOTS:
    // The slot's name is spelled as the menu's table has it.
    void SlotToggleOverlay();
    void SlotToggleLight();
    void SlotToggleAxisIndicator();
    void SlotToggleHeightIndicator();
    void SlotToggleGroundShadow();
    void SlotToggleGrid();
    void SlotToggleExtras();
    void SlotGenerateCollsionPrimitives();

private:
    void ToggleViewItem(int nItem);

    ZelSysApp& m_app;
    std::function<HostedTreeWindow*()> m_fnActiveWindow;
};
