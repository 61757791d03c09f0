#pragma once

#include <QObject>
#include <QPointer>
#include <QTabBar>

#include <functional>
#include <utility>
#include <vector>

class CMessageService;
class QAction;
class QDockWidget;
class QMainWindow;
class Ui_MainWindow;
class ZelSysApp;

// The main window's docks and layout: the Window menu's dock entries follow
// the docks, the three screen modes (0 maximized, 1 full screen, 2 full
// screen without docks), and the stored layout with its reset.
class CMainWindowLayout : public QObject
{
    Q_OBJECT

public:
    // fnMessages: the window's current message service; fnRequestIdle arms
    // the idle pass.
    CMainWindowLayout(QMainWindow& window, Ui_MainWindow& form, ZelSysApp& app,
                      std::function<CMessageService&()> fnMessages, std::function<void()> fnRequestIdle);

    // Every dock with the action that shows it; until given (and in batch
    // mode) the entries are not updated.
    void SetDocks(std::vector<std::pair<QAction*, QDockWidget*>> docks) { m_vDocks = std::move(docks); }
    // Wires the dock entries that toggle and raise their dock, the screen
    // mode entries and the reset.
    void ConnectActions(const std::vector<std::pair<QAction*, QDockWidget*>>& toggled);
    int GetFullscreenMode() const { return m_iFullscreenMode; }
    void SetFullscreenMode(int nMode);
    void UpdateDockActions();
    // The window's layout into the settings store.
    void SaveLayout();
    // Set once the stored layout was reset: the window stores none at exit.
    bool IsLayoutReset() const { return m_bLayoutReset; }
    // The docks' tab bars never elide and may be reordered by dragging.
    void DecorateTabBars();
    // A dock tab bar waits for its order to be applied to the docks.
    bool HasRearrangedTabBar() const { return !m_pRearrangedTabBar.isNull(); }
    // The idle pass's step for a moved dock tab: false (still pending) while
    // the left button is held; otherwise the docks take the tab bar's order.
    bool RetabDocks();

public Q_SLOTS:
    // Asks; on OK the four layout keys go and the next start builds the
    // default layout. The current one stays.
    void ResetLayout();
    // The sending action's mode (its data), else the next one.
    void ToggleFullscreen();
    void SlotToggleVisibilityAndRaise();
    void DockingBarsChanged(bool bVisible);
    void ShowOutputDock();
    // Remembers the moved tab's bar; the idle pass applies its order.
    void SlotRearrangeTab(int nFrom, int nTo);

private:
    QMainWindow& m_window;
    Ui_MainWindow& m_form;
    ZelSysApp& m_app;
    std::function<CMessageService&()> m_fnMessages;
    std::function<void()> m_fnRequestIdle;
    std::vector<std::pair<QAction*, QDockWidget*>> m_vDocks;
    int m_iFullscreenMode = 0;
    bool m_bLayoutReset = false;
    // The dock tab bar whose tab was moved last; null when nothing waits.
    QPointer<QTabBar> m_pRearrangedTabBar;
};
