#pragma once

#include "shell/ui/Ui_MainWindowMenus.h"

class CConsoleView;
class CGenerationEditorDockWidget;
class QAction;
class QDockWidget;
class QMainWindow;
class QMdiArea;
class QMenu;
class QMenuBar;
class QStatusBar;
class QVBoxLayout;
class QWidget;

// The main window's form: the document area, the menu bar, the output dock
// with the console, the generation editor's dock, the status bar and the
// actions that show the docks, switch full screen and reset the layout.
// The window builds the other docks and arranges them. The menus are built
// by setupMenus (Ui_MainWindowMenus.cpp).
class Ui_MainWindow : public Ui_MainWindowMenus
{
public:
    void setupUi(QMainWindow* pWindow);

    QWidget* centralWidget = nullptr;
    QMdiArea* mdiArea = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* menuFile = nullptr;
    QMenu* menuWindow = nullptr;
    QDockWidget* dockOutput = nullptr;
    QWidget* dockOutputContents = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    CConsoleView* textOutput = nullptr;
    // The generation editor's dock, seen as a dock and as itself.
    QDockWidget* dockGenerationEditor = nullptr;
    CGenerationEditorDockWidget* generationEditorDock = nullptr;
    QWidget* dockWidgetContents_3 = nullptr;
    QStatusBar* statusBar = nullptr;

    QAction* actionExit = nullptr;
    QAction* actionProperties = nullptr;
    QAction* actionColor_Sets = nullptr;
    QAction* actionMaterials_2 = nullptr;
    QAction* actionMeshes_2 = nullptr;
    QAction* actionMasks = nullptr;
    QAction* actionDisplacements = nullptr;
    QAction* actionGeneration_Editor = nullptr;
    QAction* actionOutput = nullptr;
    QAction* actionTimeline = nullptr;
    QAction* actionNormal = nullptr;
    QAction* actionFullscreen_2 = nullptr;
    QAction* actionFullscreen_no_bars = nullptr;
    QAction* m_pwMenuResetLayout = nullptr;
    // Their captions name the newest undo and redo steps.
    QAction* actionUndo = nullptr;
    QAction* actionRedo = nullptr;

private:
    void setupMenus(QMainWindow* pWindow);
};

namespace Ui
{
class MainWindow : public Ui_MainWindow
{
};
} // namespace Ui
