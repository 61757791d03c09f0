// View › Tree window and Tools › Generate collision primitives on the active
// tree window.
#include "shell/ui/CMainWindowViewCommands.h"

#include "ZelSysApp.h"
#include "shell/HostedTreeWindow.h"
#include "shell/ui/Ui_MainWindowMenus.h"

#include <QAction>

// The QObject gets no parent, so Qt does not delete it and its creator owns it. app is kept by
// reference and has to outlive this object.
CMainWindowViewCommands::CMainWindowViewCommands(ZelSysApp& app, std::function<HostedTreeWindow*()> fnActiveWindow)
    : QObject(nullptr), m_app(app), m_fnActiveWindow(std::move(fnActiveWindow))
{
}

// Connecting twice to the same menus would run a slot twice per click, and a toggle would then
// undo itself.
void CMainWindowViewCommands::ConnectActions(Ui_MainWindowMenus& menus)
{
    connect(menus.actionOverlay, &QAction::triggered, this, &CMainWindowViewCommands::SlotToggleOverlay);
    connect(menus.actionLight, &QAction::triggered, this, &CMainWindowViewCommands::SlotToggleLight);
    connect(menus.actionAxis_indicator, &QAction::triggered, this, &CMainWindowViewCommands::SlotToggleAxisIndicator);
    connect(menus.actionHeight_indicator, &QAction::triggered, this,
            &CMainWindowViewCommands::SlotToggleHeightIndicator);
    connect(menus.actionGround_shadow, &QAction::triggered, this, &CMainWindowViewCommands::SlotToggleGroundShadow);
    connect(menus.actionGrid, &QAction::triggered, this, &CMainWindowViewCommands::SlotToggleGrid);
    connect(menus.actionGenerate_collision_primitives, &QAction::triggered, this,
            &CMainWindowViewCommands::SlotGenerateCollsionPrimitives);
}

// The item travels as an int because the header only forward-declares HostedTreeWindow, so its
// nested ViewItem cannot be named there; the slots cast to int and this casts back.
void CMainWindowViewCommands::ToggleViewItem(int nItem)
{
    // Looked up at each command and not kept, since the active window can change between two
    // clicks.
    HostedTreeWindow* pHosted = m_fnActiveWindow();
    if (pHosted == nullptr)
        return;
    pHosted->ToggleViewItem(static_cast<HostedTreeWindow::ViewItem>(nItem));
    // Comes after the toggle, so that the update sees the item's new state.
    m_app.UpdateMainWindowState();
}

void CMainWindowViewCommands::SlotToggleOverlay()
{
    ToggleViewItem(static_cast<int>(HostedTreeWindow::ViewItem::Overlay));
}

void CMainWindowViewCommands::SlotToggleLight()
{
    ToggleViewItem(static_cast<int>(HostedTreeWindow::ViewItem::Light));
}

void CMainWindowViewCommands::SlotToggleAxisIndicator()
{
    ToggleViewItem(static_cast<int>(HostedTreeWindow::ViewItem::AxisIndicator));
}

void CMainWindowViewCommands::SlotToggleHeightIndicator()
{
    ToggleViewItem(static_cast<int>(HostedTreeWindow::ViewItem::HeightIndicator));
}

void CMainWindowViewCommands::SlotToggleGroundShadow()
{
    ToggleViewItem(static_cast<int>(HostedTreeWindow::ViewItem::GroundShadow));
}

void CMainWindowViewCommands::SlotToggleGrid()
{
    ToggleViewItem(static_cast<int>(HostedTreeWindow::ViewItem::Grid));
}

// Unlike ToggleViewItem, this asks for the state update even when no tree window is active.
void CMainWindowViewCommands::SlotToggleExtras()
{
    if (HostedTreeWindow* pHosted = m_fnActiveWindow())
        pHosted->ToggleExtras();
    m_app.UpdateMainWindowState();
}

// Does nothing without an active tree window, and asks for no menu update, unlike the toggles.
void CMainWindowViewCommands::SlotGenerateCollsionPrimitives()
{
    if (HostedTreeWindow* pHosted = m_fnActiveWindow())
        pHosted->GenerateCollisionPrimitives();
}
