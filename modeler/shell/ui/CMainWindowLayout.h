#pragma once

#include <QObject>

#include <functional>
#include <utility>
#include <vector>

class CMessageService;
class QAction;
class QDockWidget;
class QMainWindow;
class Ui_MainWindow;

// The main window's docks and layout: the Window menu's dock entries follow
// the docks, the three screen modes (0 maximized, 1 full screen, 2 full
// screen without docks), and the stored layout with its reset.
class CMainWindowLayout : public QObject
{
    Q_OBJECT

public:
    // fnMessages: the window's current message service.
    CMainWindowLayout(QMainWindow& window, Ui_MainWindow& form, std::function<CMessageService&()> fnMessages);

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

public Q_SLOTS:
    // Asks; on OK the four layout keys go and the next start builds the
    // default layout. The current one stays.
    void ResetLayout();
    // The sending action's mode (its data), else the next one.
    void ToggleFullscreen();
    void SlotToggleVisibilityAndRaise();
    void DockingBarsChanged(bool bVisible);
    void ShowOutputDock();

private:
    QMainWindow& m_window;
    Ui_MainWindow& m_form;
    std::function<CMessageService&()> m_fnMessages;
    std::vector<std::pair<QAction*, QDockWidget*>> m_vDocks;
    int m_iFullscreenMode = 0;
    bool m_bLayoutReset = false;
};
