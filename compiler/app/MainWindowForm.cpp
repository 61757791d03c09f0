/*
 * Builds the main window's actions, menus, central atlas view and docks, and gives them their
 * texts. Setup creates the objects with names and parents but without visible text, arranges them
 * in layouts and menus, and ends by calling Retranslate. Retranslate uses the pointers that Setup
 * stored in the form, so it must not run before they exist. Small helpers make the actions, the
 * buttons and the contents of a dock alike. Qt's parent links own the objects, and the form's
 * members are plain pointers to them.
 */
#include "app/MainWindowForm.h"

#include "CConsoleView.h"
#include "CPropertyBar.h"
#include "app/CActionBar.h"
#include "atlas_view/CAtlasPane.h"
#include "settings_bar/CSettingsBar.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace
{
// The window is the parent and deletes the action with itself. The action has no text until
// Retranslate sets it, so a new one needs a line there too.
QAction* NewAction(QMainWindow* pWindow, const char* pName, bool bCheckable = false)
{
    auto* pAction = new QAction(pWindow);
    pAction->setObjectName(QString::fromLatin1(pName));
    pAction->setCheckable(bCheckable);
    return pAction;
}

// The contents widget of a dock with its vertical layout.
QVBoxLayout* DockContents(QDockWidget* pDock, const char* pContents, const char* pLayout, int nSpacing, int nMargin)
{
    auto* pContentsWidget = new QWidget();
    pContentsWidget->setObjectName(QString::fromLatin1(pContents));
    auto* pLayoutObject = new QVBoxLayout(pContentsWidget);
    pLayoutObject->setObjectName(QString::fromLatin1(pLayout));
    pLayoutObject->setSpacing(nSpacing);
    pLayoutObject->setContentsMargins(nMargin, nMargin, nMargin, nMargin);
    // setWidget makes the dock the owner of the contents, which were created without a parent.
    // Setup reaches them again through the dock's widget().
    pDock->setWidget(pContentsWidget);
    return pLayoutObject;
}

// The height stays at the button's own size hint, while the width may grow with the row.
QPushButton* ActionButton(QWidget* pParent, const char* pName)
{
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(QString::fromLatin1(pName));
    pButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return pButton;
}
} // namespace

// Creates a full set of objects at each call, so it is meant to run once per window. The order
// within it matters: docks need their contents before widgets are placed in them, and the texts
// come last.
void MainWindowForm::Setup(QMainWindow* pWindow, const SConsoleViewSetup& console, CCompileState& compileState)
{
    pWindow->setObjectName(QStringLiteral("MainWindow"));
    pWindow->resize(851, 562);
    pWindow->setTabShape(QTabWidget::Rounded);
    pWindow->setDockNestingEnabled(true);
    // setDockOptions replaces the whole set of options, including the nesting turned on just
    // above. AllowNestedDocks must therefore stay in this list.
    pWindow->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                            QMainWindow::AllowTabbedDocks);

    actionNew = NewAction(pWindow, "actionNew");
    // Keeps an icon out of the menu entry even if the action is given one.
    actionNew->setIconVisibleInMenu(false);
    actionOpen = NewAction(pWindow, "actionOpen");
    actionSave = NewAction(pWindow, "actionSave");
    actionSaveIncremental = NewAction(pWindow, "actionSaveIncremental");
    actionSaveAs = NewAction(pWindow, "actionSaveAs");
    actionRecentFiles = NewAction(pWindow, "actionRecentFiles");
    actionExit = NewAction(pWindow, "actionExit");
    actionUndo = NewAction(pWindow, "actionUndo");
    actionRedo = NewAction(pWindow, "actionRedo");
    actionPreferences = NewAction(pWindow, "actionPreferences");
    actionCompile_extra_shaders = NewAction(pWindow, "actionCompile_extra_shaders");
    // This action and the next three are checkable, so their entries in the Window menu can show a
    // check mark.
    actionActions = NewAction(pWindow, "actionActions", true);
    actionProperties = NewAction(pWindow, "actionProperties", true);
    actionSettings = NewAction(pWindow, "actionSettings", true);
    actionOutput = NewAction(pWindow, "actionOutput", true);
    m_pwMenuResetLayout = NewAction(pWindow, "m_pwMenuResetLayout");
    actionUser_manual = NewAction(pWindow, "actionUser_manual");
    actionAbout_Verdaxion_Compiler = NewAction(pWindow, "actionAbout_Verdaxion_Compiler");

    centralWidget = new QWidget(pWindow);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    horizontalLayout = new QHBoxLayout(centralWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    // With no margins and no spacing the atlas view fills the whole central area.
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_pwView = new CAtlasPane(compileState, centralWidget);
    m_pwView->setObjectName(QStringLiteral("m_pwView"));
    m_pwView->setStyleSheet(QString());
    horizontalLayout->addWidget(m_pwView);
    pWindow->setCentralWidget(centralWidget);

    menuBar = new QMenuBar(pWindow);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setGeometry(QRect(0, 0, 851, 25));
    // The menu bar owns the menus, but being its child does not make a menu appear in it; that
    // takes the addAction calls with each menuAction below.
    menuFile = new QMenu(menuBar);
    menuFile->setObjectName(QStringLiteral("menuFile"));
    menuEdit = new QMenu(menuBar);
    menuEdit->setObjectName(QStringLiteral("menuEdit"));
    menuTools = new QMenu(menuBar);
    menuTools->setObjectName(QStringLiteral("menuTools"));
    menuWindow = new QMenu(menuBar);
    menuWindow->setObjectName(QStringLiteral("menuWindow"));
    menuHelp = new QMenu(menuBar);
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    pWindow->setMenuBar(menuBar);

    dockActions = new CActionBar(pWindow);
    // QMainWindow's saveState and restoreState recognise docks by object name. Renaming a dock
    // means that a layout saved under the earlier name no longer applies to it.
    dockActions->setObjectName(QStringLiteral("dockActions"));
    QVBoxLayout* pActions = DockContents(dockActions, "dockWidgetContents_5", "verticalLayout_4", 2, 4);
    // Valid only after DockContents has set the widget; before that it would be null.
    QWidget* pActionsContents = dockActions->widget();
    auto* pButtonRow = new QHBoxLayout();
    pButtonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    pButtonRow->setSpacing(4);
    m_pwCompile = ActionButton(pActionsContents, "m_pwCompile");
    m_pwExportMesh = ActionButton(pActionsContents, "m_pwExportMesh");
    // Equal stretch factors split the row evenly. In a row 204 pixels wide the spacing takes 4 and
    // each button gets 100, as long as neither text needs more.
    pButtonRow->addWidget(m_pwCompile, 1);
    pButtonRow->addWidget(m_pwExportMesh, 1);
    // The row was made without a parent; addLayout hands it to the dock's layout, which owns it
    // from here.
    pActions->addLayout(pButtonRow);
    auto* pCheckRow = new QHBoxLayout();
    pCheckRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    pCheckRow->setSpacing(4);
    // An expanding spacer on each side of the check box shares the free width and so keeps it
    // centred.
    pCheckRow->addItem(new QSpacerItem(5, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pwSkipImageCreation = new QCheckBox(pActionsContents);
    m_pwSkipImageCreation->setObjectName(QStringLiteral("m_pwSkipImageCreation"));
    m_pwSkipImageCreation->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pCheckRow->addWidget(m_pwSkipImageCreation);
    pCheckRow->addItem(new QSpacerItem(5, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pActions->addLayout(pCheckRow);
    // Takes up the spare height, so that both rows stay at the top when the dock is made taller.
    pActions->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    pWindow->addDockWidget(Qt::LeftDockWidgetArea, dockActions);

    dockOutput = new QDockWidget(pWindow);
    dockOutput->setObjectName(QStringLiteral("dockOutput"));
    QVBoxLayout* pOutput = DockContents(dockOutput, "dockWidgetContents_4", "verticalLayout", 0, 0);
    // The view is a child of the dock's contents, so DockContents has to come first.
    m_pwOutputText = new CConsoleView(console, dockOutput->widget());
    m_pwOutputText->setObjectName(QStringLiteral("m_pwOutputText"));
    pOutput->addWidget(m_pwOutputText);
    pWindow->addDockWidget(Qt::BottomDockWidgetArea, dockOutput);

    dockSettings = new CSettingsBar(pWindow);
    dockSettings->setObjectName(QStringLiteral("dockSettings"));
    dockSettings->setMinimumSize(80, 150);
    // The docks of the left area are stacked in the order they are added: actions, settings, then
    // properties. Moving one of these calls changes the default layout.
    pWindow->addDockWidget(Qt::LeftDockWidgetArea, dockSettings);

    dockPropertyBar = new CPropertyBar(pWindow, CPropertyBar::EForm::Compiler);
    dockPropertyBar->setObjectName(QStringLiteral("dockPropertyBar"));
    dockPropertyBar->setMinimumSize(80, 200);
    pWindow->addDockWidget(Qt::LeftDockWidgetArea, dockPropertyBar);

    // Raising matters when docks share a place as tabs: the raised one comes to the front.
    dockOutput->raise();
    dockActions->raise();

    menuBar->addAction(menuFile->menuAction());
    menuBar->addAction(menuEdit->menuAction());
    menuBar->addAction(menuTools->menuAction());
    menuBar->addAction(menuWindow->menuAction());
    menuBar->addAction(menuHelp->menuAction());
    menuFile->addAction(actionNew);
    menuFile->addAction(actionOpen);
    menuFile->addSeparator();
    menuFile->addAction(actionSave);
    menuFile->addAction(actionSaveIncremental);
    menuFile->addAction(actionSaveAs);
    menuFile->addSeparator();
    // This entry marks the place of the recent files: UpdateRecentFileActions inserts them before
    // it. It must stay in menuFile, between these separators, for the list to appear here.
    menuFile->addAction(actionRecentFiles);
    menuFile->addSeparator();
    menuFile->addAction(actionExit);
    menuEdit->addAction(actionUndo);
    menuEdit->addAction(actionRedo);
    menuEdit->addSeparator();
    menuEdit->addAction(actionPreferences);
    menuTools->addAction(actionCompile_extra_shaders);
    menuWindow->addAction(actionActions);
    menuWindow->addAction(actionProperties);
    menuWindow->addAction(actionSettings);
    menuWindow->addAction(actionOutput);
    menuWindow->addSeparator();
    menuWindow->addAction(m_pwMenuResetLayout);
    menuHelp->addAction(actionUser_manual);
    menuHelp->addAction(actionAbout_Verdaxion_Compiler);

    // Has to come last, since Retranslate follows the pointers set above without checking them.
    Retranslate(pWindow);
}

// Sets texts and shortcuts only and creates nothing, so it can be run again after a change of
// language.
void MainWindowForm::Retranslate(QMainWindow* pWindow)
{
    // The texts are looked up in the QMainWindow translation context, so translations must be
    // filed under that class name.
    auto tr = [](const char* pText) { return QMainWindow::tr(pText); };
    pWindow->setWindowTitle(tr("Verdaxion Compiler"));
    actionNew->setText(tr("&New"));
    // The key goes through translation too, so a language may choose another one, but its text
    // must stay in a form that QKeySequence can parse.
    actionNew->setShortcut(QKeySequence(tr("Ctrl+N")));
    actionOpen->setText(tr("&Open..."));
    actionOpen->setToolTip(tr("Open a new Verdaxion file"));
    actionOpen->setShortcut(QKeySequence(tr("Ctrl+O")));
    actionSave->setText(tr("&Save"));
    actionSave->setShortcut(QKeySequence(tr("Ctrl+S")));
    // The ampersand marks the access key. The letters in the File menu are all different (N, O, S,
    // V, A, R, X), and the recent files use digits; a new entry should avoid those taken.
    actionSaveIncremental->setText(tr("Sa&ve incremental"));
    actionSaveAs->setText(tr("S&ave as..."));
    actionSaveAs->setShortcut(QKeySequence(tr("Ctrl+Shift+S")));
    actionRecentFiles->setText(tr("&Recent Files"));
    actionExit->setText(tr("E&xit"));
    actionUndo->setText(tr("&Undo"));
    actionUndo->setShortcut(QKeySequence(tr("Ctrl+Z")));
    actionRedo->setText(tr("&Redo"));
    actionRedo->setShortcut(QKeySequence(tr("Ctrl+Y")));
    actionPreferences->setText(tr("&Preferences..."));
    actionCompile_extra_shaders->setText(tr("Compile extra shaders..."));
    actionCompile_extra_shaders->setShortcut(QKeySequence(tr("Ctrl+K")));
    actionActions->setText(tr("Actions"));
    actionProperties->setText(tr("&Properties"));
    actionSettings->setText(tr("&Settings"));
    actionOutput->setText(tr("&Output"));
    m_pwMenuResetLayout->setText(tr("&Reset layout..."));
    actionUser_manual->setText(tr("&User manual..."));
    actionUser_manual->setShortcut(QKeySequence(tr("F1")));
    actionAbout_Verdaxion_Compiler->setText(tr("&About Verdaxion Compiler..."));
    menuFile->setTitle(tr("&File"));
    menuEdit->setTitle(tr("&Edit"));
    menuTools->setTitle(tr("&Tools"));
    menuWindow->setTitle(tr("&Window"));
    menuHelp->setTitle(tr("&Help"));
    dockActions->setWindowTitle(tr("Actions"));
    // The button texts affect the row's width, because a button does not normally shrink below
    // what its text needs.
    m_pwCompile->setText(tr("Compile"));
    m_pwExportMesh->setText(tr("Export meshes"));
    m_pwSkipImageCreation->setText(tr("Skip image creation"));
    dockOutput->setWindowTitle(tr("Output"));
    dockSettings->setWindowTitle(tr("Settings"));
    dockPropertyBar->setWindowTitle(tr("Properties"));
}
