#pragma once

struct SConsoleViewSetup;
class CActionBar;
class CAtlasPane;
class CCompileState;
class CConsoleView;
class CPropertyBar;
class CSettingsBar;
class QAction;
class QCheckBox;
class QDockWidget;
class QHBoxLayout;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;

// The widgets of the Compiler's main window, with their object names: the
// atlas pane in the centre, the menus and actions, and four docks (Actions,
// Output with the console, Settings, Properties). Setup builds them into
// the window; the window owns them.
struct MainWindowForm
{
    // The atlas pane's compiles use the window's compile state.
    void Setup(QMainWindow* pWindow, const SConsoleViewSetup& console, CCompileState& compileState);
    void Retranslate(QMainWindow* pWindow);

    QWidget* centralWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    CAtlasPane* m_pwView = nullptr;

    QMenuBar* menuBar = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuEdit = nullptr;
    QMenu* menuTools = nullptr;
    QMenu* menuWindow = nullptr;
    QMenu* menuHelp = nullptr;

    QAction* actionNew = nullptr;
    QAction* actionOpen = nullptr;
    QAction* actionSave = nullptr;
    QAction* actionSaveIncremental = nullptr;
    QAction* actionSaveAs = nullptr;
    QAction* actionRecentFiles = nullptr;
    QAction* actionExit = nullptr;
    QAction* actionUndo = nullptr;
    QAction* actionRedo = nullptr;
    QAction* actionPreferences = nullptr;
    QAction* actionCompile_extra_shaders = nullptr;
    QAction* actionActions = nullptr;
    QAction* actionProperties = nullptr;
    QAction* actionSettings = nullptr;
    QAction* actionOutput = nullptr;
    QAction* m_pwMenuResetLayout = nullptr;
    QAction* actionUser_manual = nullptr;
    QAction* actionAbout_Verdaxion_Compiler = nullptr;

    CActionBar* dockActions = nullptr;
    QPushButton* m_pwCompile = nullptr;
    QPushButton* m_pwExportMesh = nullptr;
    QCheckBox* m_pwSkipImageCreation = nullptr;
    QDockWidget* dockOutput = nullptr;
    CConsoleView* m_pwOutputText = nullptr;
    // Its contents are built by the window (CSettingsBar::BuildContents).
    CSettingsBar* dockSettings = nullptr;
    CPropertyBar* dockPropertyBar = nullptr;
};
