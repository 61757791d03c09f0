/*
 * Assembles the main window's fixed parts: the actions, the central document area, the menu bar,
 * two docks at the right and a thin status bar. Everything hangs below the window in Qt's parent
 * tree, so the window deletes it, and the members are plain pointers for other code to use. The
 * actions and the two top menus are created before setupMenus is called. The object names also
 * matter beyond lookup, since Qt matches docks by name when it saves and restores a window layout.
 */
#include "shell/ui/Ui_MainWindow.h"

#include "generation_editor/ui/CGenerationEditorDockWidget.h"
#include "shell/ui/ModelerConsoleSetup.h"

#include <QAction>
#include <QDockWidget>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace
{
// The window becomes the action's parent, but that alone puts it in no menu, and a shortcut works
// only once the action has been added to some widget. An empty shortcut text leaves the action
// without a key.
QAction* MakeAction(QMainWindow* pWindow, const char* pName, const QString& strText, const QString& strShortcut = {},
                    bool bCheckable = false)
{
    auto* pAction = new QAction(strText, pWindow);
    pAction->setObjectName(QLatin1String(pName));
    if (!strShortcut.isEmpty())
        pAction->setShortcut(QKeySequence(strShortcut));
    pAction->setCheckable(bCheckable);
    return pAction;
}
} // namespace

void Ui_MainWindow::setupUi(QMainWindow* pWindow)
{
    // A name the caller has already given is kept, so style rules or lookups that use it go on
    // working.
    if (pWindow->objectName().isEmpty())
        pWindow->setObjectName(QStringLiteral("MainWindow"));
    pWindow->resize(928, 910);
    pWindow->setWindowIcon(QIcon(QStringLiteral(":/APP_ICON")));
    pWindow->setTabShape(QTabWidget::Rounded);
    // Dock options are set as a whole just below, so nesting has to be named there again; leaving
    // it out of that list would undo this line.
    pWindow->setDockNestingEnabled(true);
    pWindow->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                            QMainWindow::AllowTabbedDocks);

    actionExit = MakeAction(pWindow, "actionExit", QObject::tr("E&xit"));
    actionExit->setToolTip(QObject::tr("Exit the Verdaxion Modeler application"));
    // These checkable actions hold an on or off state, which is not linked to any dock in this
    // function.
    actionProperties = MakeAction(pWindow, "actionProperties", QObject::tr("&Properties"), "F3", true);
    actionColor_Sets = MakeAction(pWindow, "actionColor_Sets", QObject::tr("&Color sets"), "F7", true);
    actionMaterials_2 = MakeAction(pWindow, "actionMaterials_2", QObject::tr("&Materials"), "F5", true);
    actionMeshes_2 = MakeAction(pWindow, "actionMeshes_2", QObject::tr("M&eshes"), "F6", true);
    actionMasks = MakeAction(pWindow, "actionMasks", QObject::tr("M&asks"), "F9", true);
    actionDisplacements = MakeAction(pWindow, "actionDisplacements", QObject::tr("&Displacements"), "F8", true);
    actionGeneration_Editor =
        MakeAction(pWindow, "actionGeneration_Editor", QObject::tr("&Generation editor"), "F4", true);
    actionOutput = MakeAction(pWindow, "actionOutput", QObject::tr("&Output"), {}, true);
    actionTimeline = MakeAction(pWindow, "actionTimeline", QObject::tr("Timeline"), {}, true);
    actionUndo = MakeAction(pWindow, "actionUndo", QObject::tr("&Undo"), QStringLiteral("Ctrl+Z"));
    actionRedo = MakeAction(pWindow, "actionRedo", QObject::tr("&Redo"), QStringLiteral("Ctrl+Y"));
    // The three display modes are separate checkable actions with no action group here, so
    // checking one does not clear the others by itself.
    actionNormal = MakeAction(pWindow, "actionNormal", QObject::tr("Normal"), {}, true);
    actionFullscreen_2 = MakeAction(pWindow, "actionFullscreen_2", QObject::tr("Full screen"), {}, true);
    actionFullscreen_no_bars =
        MakeAction(pWindow, "actionFullscreen_no_bars", QObject::tr("Full screen, no bars"), {}, true);
    m_pwMenuResetLayout = MakeAction(pWindow, "m_pwMenuResetLayout", QObject::tr("&Reset layout..."));

    // The document area sits inside a plain widget rather than being the central widget itself,
    // which leaves room for siblings beside it.
    centralWidget = new QWidget(pWindow);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    mdiArea = new QMdiArea(centralWidget);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    pWindow->setCentralWidget(centralWidget);

    menuBar = new QMenuBar(pWindow);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // addMenu creates the menu as a child of the bar and returns it; both menus are still empty at
    // this point.
    menuFile = menuBar->addMenu(QObject::tr("&File"));
    menuFile->setObjectName(QStringLiteral("menuFile"));
    menuWindow = menuBar->addMenu(QObject::tr("&Window"));
    menuWindow->setObjectName(QStringLiteral("menuWindow"));
    pWindow->setMenuBar(menuBar);

    dockOutput = new QDockWidget(pWindow);
    dockOutput->setObjectName(QStringLiteral("dockOutput"));
    dockOutput->setWindowTitle(QObject::tr("Output"));
    dockOutput->setMinimumSize(89, 113);
    dockOutput->setFloating(false);
    // Created without a parent on purpose of the later setWidget call, which hands it to the dock;
    // until then nothing owns it.
    dockOutputContents = new QWidget();
    dockOutputContents->setObjectName(QStringLiteral("dockOutputContents"));
    verticalLayout = new QVBoxLayout(dockOutputContents);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(0, 0, 0, 4);
    // The console takes its setup by way of ModelerConsoleSetup, so saving its text asks for a
    // file through the Modeler's dialogs.
    textOutput = new CConsoleView(ModelerConsoleSetup(), dockOutputContents);
    textOutput->setObjectName(QStringLiteral("textOutput"));
    verticalLayout->addWidget(textOutput);
    dockOutput->setWidget(dockOutputContents);
    // Both docks go to the right area; the one added first is placed ahead of the generation dock,
    // so swapping the calls changes the default arrangement.
    pWindow->addDockWidget(Qt::RightDockWidgetArea, dockOutput);

    statusBar = new QStatusBar(pWindow);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    // Only the horizontal policy changes; the vertical one is read back and passed on unaltered.
    statusBar->setSizePolicy(QSizePolicy::Preferred, statusBar->sizePolicy().verticalPolicy());
    // Six pixels leave a strip with the size grip but no room for message text.
    statusBar->setFixedHeight(6);
    statusBar->setSizeGripEnabled(true);
    pWindow->setStatusBar(statusBar);

    // Two members point at this one dock: generationEditorDock keeps its own class within reach,
    // while dockGenerationEditor serves for the general dock calls. Neither may be replaced
    // without the other.
    generationEditorDock = new CGenerationEditorDockWidget(pWindow);
    dockGenerationEditor = generationEditorDock;
    dockGenerationEditor->setObjectName(QStringLiteral("dockGenerationEditor"));
    dockGenerationEditor->setWindowTitle(QObject::tr("Generation"));
    // Drops are accepted on the dock as well as on its contents, so the frame and title take part
    // too.
    dockGenerationEditor->setAcceptDrops(true);
    dockWidgetContents_3 = new QWidget();
    dockWidgetContents_3->setObjectName(QStringLiteral("dockWidgetContents_3"));
    dockWidgetContents_3->setAcceptDrops(true);
    dockGenerationEditor->setWidget(dockWidgetContents_3);
    pWindow->addDockWidget(Qt::RightDockWidgetArea, dockGenerationEditor);

    // Has to follow the creation of the actions and menus above, whose pointers are set only by
    // then.
    setupMenus(pWindow);

    pWindow->setWindowTitle(QObject::tr("Verdaxion Modeler"));
    // Exit goes through close(), so the window's close event still runs and can refuse, unlike
    // quitting the application directly.
    QObject::connect(actionExit, &QAction::triggered, pWindow, &QWidget::close);
}
