// The main window's menus, their state, the dock tabs, the theme and the
// help links, through the real window under the test display.
#include "ActivateWindow.h"
#include "../RecordingMessageService.h"
#include "EditorUiFixture.h"
#include "ScreenshotBaseline.h"
#include "TestDataFiles.h"

#include "CEditorHost.h"
#include "document/TreeDocument.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "CPropertyBar.h"
#include "shell/ui/CConsoleView.h"
#include "shell/ui/CMainWindowHelp.h"
#include "shell/ui/CMainWindowLayout.h"
#include "shell/ui/CModelerEditorHost.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/CMainWindowAssetPanes.h"
#include "shell/ui/CMainWindowRecentFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace
{
// Opens up the count of a signal's connections (a pointer to the protected
// member, no cast of the tab bar).
class TabBarReceivers : public QTabBar
{
public:
    static int TabMovedConnections(QTabBar* pBar)
    {
        // Access to a protected member is checked against the class named in the expression, so
        // the name has to go through TabBarReceivers; &QObject::receivers would not compile here.
        // The pointer still belongs to QObject, where the function is declared, and so can be
        // applied to a plain QTabBar.
        int (QObject::*pReceivers)(const char*) const = &TabBarReceivers::receivers;
        // The lookup goes by signature text, so SIGNAL has to spell tabMoved with its two int
        // arguments; an unknown signature gives 0 however many slots are connected.
        return (pBar->*pReceivers)(SIGNAL(tabMoved(int, int)));
    }
};

// Texts come in menu order with their mnemonic ampersands. Visibility is read from the action
// itself, so the menu need not be open, and a disabled but visible entry is still listed.
QStringList VisibleTexts(const QMenu* pMenu)
{
    QStringList texts;
    for (const QAction* pAction : pMenu->actions())
        if (pAction->isVisible() && !pAction->isSeparator())
            texts << pAction->text();
    return texts;
}

// Each test gets a window, a settings store, a folder and a list of opened addresses of its own.
// The store outlives the window, so a test can close the window and open a second one on the same
// settings.
class MainWindowMenusTest : public ::testing::Test
{
protected:
    // The Qt application has to exist before the first widget is built, so it is ensured once,
    // ahead of the first SetUp.
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        OpenWindow();
    }
    // The window must go here and not with the members: m_vOpened is declared after m_pWindow and
    // would be destroyed first, while the window's URL opener still refers to it through this.
    void TearDown() override { m_pWindow.reset(); }

    // Used by SetUp and again by a test that restarts the window. The message service and the URL
    // opener are handed to one window object, so a new window needs both again.
    void OpenWindow()
    {
        m_pWindow = std::make_unique<MainWindow>(true);
        m_pWindow->SetMessageService(std::make_unique<RecordingMessageService>());
        // Addresses are collected in the order they are opened, so a test reads the newest with
        // back() or a run of them by index.
        m_pWindow->GetHelp().SetUrlOpener([this](const QUrl& url) { m_vOpened.push_back(url); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
        WaitForIdle();
    }
    // Events run until the idle timer is no longer pending (at most 3 s).
    void WaitForIdle()
    {
        QElapsedTimer clock;
        clock.start();
        // This wait is unconditional because queued events may be what starts the timer; without
        // it the loop could find the timer inactive and end at once.
        QTest::qWait(20);
        // Reaching the limit is not reported as a failure: the function simply returns and the
        // caller's own expectations decide.
        while (m_pWindow->GetIdleTimer()->isActive() && clock.elapsed() < 3000)
            QTest::qWait(5);
    }
    // Writes a default document to oak.vpm in the test's folder and opens that file through the
    // window, so the result has a file name and counts as saved. The checks are EXPECT because
    // ASSERT needs a function returning void.
    CTreeDocument& OpenSavedModel()
    {
        const QString strModel = m_folder.filePath("oak.vpm");
        {
            // The inner scope ends the writing document before the window opens the file, so the
            // two never exist side by side.
            CTreeDocument document;
            EXPECT_TRUE(document.Save(strModel.toStdString(), false));
        }
        EXPECT_TRUE(m_pWindow->OpenFile(strModel));
        WaitForIdle();
        return *m_pWindow->GetActiveTreeWindow();
    }
    // Shortcuts are delivered only to the active window, so it is activated first. The last call
    // handles events the shortcut has queued before the caller looks at the menus.
    void Press(const QKeySequence& keys)
    {
        EXPECT_TRUE(ActivateForKeys(m_pWindow.get()));
        QTest::keySequence(m_pWindow.get(), keys);
        QCoreApplication::processEvents();
    }
    // QMainWindow makes the tab bars of its docks as its own direct children, so the parent check
    // leaves out bars nested deeper, such as those inside a dock or the MDI area. The label must
    // match exactly; null means no bar has it. Look the bar up again after the docks were
    // re-tabbed, as the old pointer may be stale.
    QTabBar* TabBarHolding(const QString& strTab)
    {
        for (QTabBar* pBar : m_pWindow->findChildren<QTabBar*>())
            if (pBar->parent() == m_pWindow.get())
                for (int i = 0; i < pBar->count(); ++i)
                    if (pBar->tabText(i) == strTab)
                        return pBar;
        return nullptr;
    }
    // Gives the first tab with exactly this label, or -1 when there is none.
    static int TabIndex(QTabBar* pBar, const QString& strTab)
    {
        for (int i = 0; i < pBar->count(); ++i)
            if (pBar->tabText(i) == strTab)
                return i;
        return -1;
    }

    TempSettingsStore m_store;
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_pWindow;
    std::vector<QUrl> m_vOpened;
};

TEST_F(MainWindowMenusTest, TheMenusHoldTheirEntriesDataAndStartStates)
{
    MainWindow& w = *m_pWindow;
    QStringList titles;
    // The qualification is needed because QMainWindow has a function menuBar() as well, which
    // makes the bare name ambiguous.
    for (const QAction* pAction : w.Ui::MainWindow::menuBar->actions())
        titles << pAction->text();
    EXPECT_EQ(titles,
              QStringList({"&File", "&Edit", "&Add Geometry", "&View", "&Tools", "&Window", "Media", "&Help "}));

    // The value is a mask of draw flags: 3 is bits 0 and 1, and 1048576 is 1 << 20. The check mark
    // test below sets these same bits and expects the same two actions to follow them.
    EXPECT_EQ(w.actionLeaves->data().toInt(), 3);
    EXPECT_EQ(w.actionCages->data().toInt(), 1048576);
    std::vector<int> fullscreenModes;
    for (const QAction* pAction : w.menuFull_screen->actions())
        fullscreenModes.push_back(pAction->data().toInt());
    // The modes are expected in the order of the menu entries, which is not their numeric order.
    EXPECT_EQ(fullscreenModes, std::vector<int>({0, 2, 1}));
    // The list is compared in order: Ctrl+Y comes first and is therefore the primary shortcut, the
    // one a menu displays. The undo test presses both.
    EXPECT_EQ(w.actionRedo->shortcuts(),
              QList<QKeySequence>(
                  {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));

    EXPECT_EQ(VisibleTexts(w.menuAssets), QStringList({"&Materials", "M&eshes", "&Displacements", "M&asks"}));
    // No file has been opened in this window yet, so the entry stays in the menu but is greyed out
    // and keeps its general text.
    EXPECT_TRUE(w.actionRecentFiles->isVisible());
    EXPECT_FALSE(w.actionRecentFiles->isEnabled());
    EXPECT_EQ(w.actionRecentFiles->text(), "&Recent files");
    EXPECT_EQ(w.actionOpen->toolTip(), "Open a new Verdaxion file");
    // Hidden and disabled from the start.
    for (QAction* pAction : {w.actionExport, w.actionExportSelected, w.actionExport_variations,
                             w.actionExport_growth_sequence, w.actionExport_cages, w.actionExport_image_sequence,
                             w.actionCheck_for_updates})
    {
        EXPECT_FALSE(pAction->isVisible()) << pAction->objectName().toStdString();
        EXPECT_FALSE(pAction->isEnabled()) << pAction->objectName().toStdString();
    }
    EXPECT_FALSE(w.actionGrowth_wizard->isVisible());
    EXPECT_FALSE(w.actionSwitch_to_Substances_where_possible->isVisible());
    for (QAction* pAction : {w.actionFollow_us_on_Twitter, w.actionYouTube_channel, w.actionFacebook, w.actionWeb_site})
        EXPECT_FALSE(pAction->icon().isNull()) << pAction->objectName().toStdString();
    EXPECT_EQ(w.actionWeb_site->text(), "www.example.com");
}

// Runs both halves on one window: first the off states without a document, then the on states
// after a model is opened. That way the second half shows the change and not just a start value.
TEST_F(MainWindowMenusTest, WithoutATreeWindowTheDocumentCommandsAndMenusAreOff)
{
    MainWindow& w = *m_pWindow;
    for (QAction* pAction : {w.actionSave, w.actionSaveAs, w.actionSaveAsWithAssets, w.actionClose,
                             w.actionSave_screenshot, w.actionExport_material, w.actionImport_material_asset,
                             w.actionImport_mesh_asset, w.actionSaveIncremental})
        EXPECT_FALSE(pAction->isEnabled()) << pAction->objectName().toStdString();
    // A menu is greyed out in the menu bar through its menuAction, so that is the action to ask,
    // not the entries inside the menu.
    for (QMenu* pMenu : {w.menuView, w.menuTools, w.menuGeometry})
        EXPECT_FALSE(pMenu->menuAction()->isEnabled()) << pMenu->objectName().toStdString();
    EXPECT_FALSE(w.actionLeaves->isEnabled());
    EXPECT_FALSE(w.menuTree_window->menuAction()->isEnabled());
    EXPECT_EQ(w.actionUndo->text(), "Nothing to undo");
    EXPECT_EQ(w.actionRedo->text(), "Nothing to redo");
    EXPECT_FALSE(w.actionUndo->isEnabled());

    // A saved model: everything on, Save incremental too; nothing selected.
    CTreeDocument& document = OpenSavedModel();
    for (QAction* pAction : {w.actionSave, w.actionSaveIncremental, w.actionClose, w.actionImport_mesh_asset})
        EXPECT_TRUE(pAction->isEnabled()) << pAction->objectName().toStdString();
    for (QMenu* pMenu : {w.menuView, w.menuTools, w.menuGeometry})
        EXPECT_TRUE(pMenu->menuAction()->isEnabled()) << pMenu->objectName().toStdString();
    EXPECT_TRUE(w.actionClear_ambient_occlusion->isEnabled());
    // A document alone is not enough for this tool, as nothing is selected yet; it turns on
    // further down once the generator is selected.
    EXPECT_FALSE(w.actionGenerate_mesh_asset_from_selection->isEnabled());
    EXPECT_FALSE(w.actionExport->isEnabled());

    // A selection turns the two selection tools on; the model's tab shows
    // its unsaved changes.
    // The current sub-window: the active one is null while the test window
    // itself is not active (a loaded display without a window manager).
    QMdiSubWindow* pSubWindow = w.mdiArea->currentSubWindow();
    ASSERT_NE(pSubWindow, nullptr);
    // Selection and modified flag are set directly on the model and the document, past the
    // window's commands, so the window is told to update explicitly before its menus and tab are
    // read.
    document.GetTreeModel().GetTreeGenerator()->SetSelected(true);
    document.SetModified(true);
    w.UpdateMainWindowState();
    EXPECT_TRUE(w.actionGenerate_mesh_asset_from_selection->isEnabled());
    EXPECT_TRUE(w.actionCreate_collection_from_selection->isEnabled());
    EXPECT_TRUE(pSubWindow->isWindowModified());
}

// The counterpart to a model opened from disk, where Save and Save incremental are both on: a
// document that has no file yet offers only the plain Save.
TEST_F(MainWindowMenusTest, AnUntitledModelCanBeSavedButNotIncrementally)
{
    MainWindow& w = *m_pWindow;
    w.actionNew->trigger();
    WaitForIdle();
    // When New yields no tree window the test counts as skipped, not failed; the checks below are
    // about a document and mean nothing without one.
    if (w.GetActiveTreeWindow() == nullptr)
        GTEST_SKIP() << "New is wired by the document commands";
    EXPECT_TRUE(w.actionSave->isEnabled());
    EXPECT_FALSE(w.actionSaveIncremental->isEnabled());
}

TEST_F(MainWindowMenusTest, UndoAndRedoNameTheStepAndAnswerTheirKeys)
{
    MainWindow& w = *m_pWindow;
    CTreeDocument& document = OpenSavedModel();
    CTreeModel& model = document.GetTreeModel();
    // The step is pushed on the app and not through a menu command, so a redraw request and an
    // idle wait come before the texts are read. Its label "rename" is what the Undo and Redo
    // entries then show.
    w.GetApp().PushUndo(model.GetTreeGenerator(), "rename", false);
    w.GetApp().RequestRedraw();
    WaitForIdle();
    EXPECT_EQ(w.actionUndo->text(), "Undo rename");
    EXPECT_EQ(w.actionRedo->text(), "Nothing to redo");

    // Each key moves the single step from one side to the other: Ctrl+Z leaves nothing to undo and
    // "rename" to redo, and Ctrl+Shift+Z brings it back.
    Press(QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(w.actionUndo->text(), "Nothing to undo");
    EXPECT_EQ(w.actionRedo->text(), "Redo rename");
    Press(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    EXPECT_EQ(w.actionUndo->text(), "Undo rename");
    EXPECT_EQ(w.actionRedo->text(), "Nothing to redo");
    // Undone once more through the menu, so that Ctrl+Y, the second redo key, has a step to bring
    // back.
    w.actionUndo->trigger();
    Press(QKeySequence(QStringLiteral("Ctrl+Y")));
    EXPECT_EQ(w.actionUndo->text(), "Undo rename");

    // Hidden entries keep their keys to themselves.
    QSignalSpy exported(w.actionExport, &QAction::triggered);
    // Counting the triggered signals shows that a key did not reach its action, even where the
    // action would change nothing visible.
    QSignalSpy colourSets(w.actionColor_Sets, &QAction::triggered);
    Press(QKeySequence(QStringLiteral("Ctrl+E")));
    Press(QKeySequence(Qt::Key_F7));
    EXPECT_EQ(exported.count(), 0);
    EXPECT_EQ(colourSets.count(), 0);
    EXPECT_FALSE(w.GetAssetPanes().GetColorSetPane()->isVisible());
}

TEST_F(MainWindowMenusTest, CheckMarksFollowTheDrawFlagsTheFanModeAndTheDocks)
{
    MainWindow& w = *m_pWindow;
    CTreeModel& model = OpenSavedModel().GetTreeModel();
    // Keeps every draw flag except the two leaf bits, so the loop varies those two alone.
    const uint32_t uiOthers = model.GetDrawState().GetDrawFlags() & ~3u;
    const struct
    {
        uint32_t uiLeafBits;
        bool bChecked;
    } leaves[] = {{3u, true}, {1u, false}, {2u, false}, {0u, false}};
    // Leaves stands for two bits and is checked only when both are set: with 1 or 2 alone half the
    // mask is missing and the mark must be off, just as with 0.
    for (const auto& c : leaves)
    {
        model.GetDrawState().SetDrawFlags(uiOthers | c.uiLeafBits);
        w.UpdateMainWindowState();
        EXPECT_EQ(w.actionLeaves->isChecked(), c.bChecked) << c.uiLeafBits;
    }
    // This replaces the whole flag word: bit 2 turns Branches on and bit 20 turns Cages on, while
    // Fronds finds its flag cleared.
    model.GetDrawState().SetDrawFlags((1u << 2) | (1u << 20));
    w.UpdateMainWindowState();
    EXPECT_TRUE(w.actionBranches->isChecked());
    EXPECT_TRUE(w.actionCages->isChecked());
    EXPECT_FALSE(w.actionFronds->isChecked());

    const std::pair<QAction*, int> fans[] = {{w.actionNever, 2}, {w.actionWhen_wind_is_on, 1}, {w.actionAlways, 0}};
    for (const auto& [pAction, nMode] : fans)
    {
        pAction->trigger();
        EXPECT_EQ(w.GetPreferences().m_nFanVisibility, nMode);
        EXPECT_TRUE(pAction->isChecked());
        // The three bools are added as 0 or 1, so a sum of 1 means that choosing one mode has
        // unchecked the others.
        EXPECT_EQ(w.actionAlways->isChecked() + w.actionWhen_wind_is_on->isChecked() + w.actionNever->isChecked(), 1);
    }

    // The start value is read first, so the check holds whichever way edges are set by default. No
    // explicit update follows the trigger; the command itself has to bring the check mark along.
    const bool bEdges = model.GetDrawState().IsShowingEdges();
    w.actionEdges->trigger();
    EXPECT_EQ(model.GetDrawState().IsShowingEdges(), !bEdges);
    EXPECT_EQ(w.actionEdges->isChecked(), !bEdges);

    // The dock is hidden behind the menu's back, so the mark is only looked at after an update.
    w.GetAssetPanes().GetMeshPane()->hide();
    w.UpdateMainWindowState();
    EXPECT_FALSE(w.actionMeshes_2->isChecked());
    w.GetAssetPanes().GetMeshPane()->show();
    w.UpdateMainWindowState();
    EXPECT_TRUE(w.actionMeshes_2->isChecked());
    // Comparing two bools with != is an exclusive or: exactly one of the two themes is marked.
    EXPECT_TRUE(w.actionDark->isChecked() != w.actionDefault->isChecked());
}

TEST_F(MainWindowMenusTest, EachDockTabBarHoldsOneConnectionHoweverOftenTheMenusUpdate)
{
    QTabBar* pBar = TabBarHolding(QStringLiteral("Materials"));
    ASSERT_NE(pBar, nullptr);
    EXPECT_TRUE(pBar->isMovable());
    // The number itself is left open, since others may be connected to the signal too. What counts
    // is that it stays: an update that connected anew each time would end ten higher.
    const int nConnections = TabBarReceivers::TabMovedConnections(pBar);
    for (int i = 0; i < 10; ++i)
        m_pWindow->UpdateMainWindowState();
    EXPECT_EQ(TabBarReceivers::TabMovedConnections(pBar), nConnections);
    // The text setting is checked on every tab bar below the window, not only on those of the
    // docks.
    for (QTabBar* pOther : m_pWindow->findChildren<QTabBar*>())
        EXPECT_EQ(pOther->elideMode(), Qt::ElideNone);
}

TEST_F(MainWindowMenusTest, AMovedDockTabKeepsItsPlaceAfterARestart)
{
    QTabBar* pBar = TabBarHolding(QStringLiteral("Materials"));
    ASSERT_NE(pBar, nullptr);
    const int nMaterials = TabIndex(pBar, QStringLiteral("Materials"));
    const int nMeshes = TabIndex(pBar, QStringLiteral("Meshes"));
    // The move below only reverses the order if Materials starts out in front, so this is a
    // precondition and ends the test when it does not hold.
    ASSERT_LT(nMaterials, nMeshes);
    // Takes Meshes to the place of Materials; with indices 0 and 1, for example, Materials moves
    // on to 1. The call emits tabMoved just as dragging a tab does.
    pBar->moveTab(nMeshes, nMaterials);
    const QString strCurrent = pBar->tabText(pBar->currentIndex());
    // The move is only noted at first; the note is gone again after the idle wait, by which time
    // the docks have been re-tabbed.
    EXPECT_TRUE(m_pWindow->GetLayout().HasRearrangedTabBar());
    WaitForIdle();
    EXPECT_FALSE(m_pWindow->GetLayout().HasRearrangedTabBar());
    // Re-tabbing the docks keeps the tab the user looked at.
    pBar = TabBarHolding(QStringLiteral("Materials"));
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->tabText(pBar->currentIndex()), strCurrent);
    EXPECT_LT(TabIndex(pBar, QStringLiteral("Meshes")), TabIndex(pBar, QStringLiteral("Materials")));

    // The old window has to go before OpenWindow: its assignment would otherwise build the new
    // window while the old one still exists, and the new one would read the settings before the
    // old one had finished with them.
    m_pWindow.reset();
    OpenWindow();
    pBar = TabBarHolding(QStringLiteral("Materials"));
    ASSERT_NE(pBar, nullptr);
    EXPECT_LT(TabIndex(pBar, QStringLiteral("Meshes")), TabIndex(pBar, QStringLiteral("Materials")));
}

TEST_F(MainWindowMenusTest, ATreeWindowTabsSystemMenuShowsTheStylePictures)
{
    // A plain widget is enough here, as the menu belongs to the sub-window around it. The MDI area
    // owns both.
    auto* pSubWindow = m_pWindow->mdiArea->addSubWindow(new QWidget());
    pSubWindow->show();
    m_pWindow->UpdateMainWindowState();
    const QString strStyle = QString::fromStdString(m_pWindow->GetApp().GetAppDirectory()) + "/../app_data/AppStyle/";
    const std::pair<const char*, const char*> entries[] = {
        {"&Close", "close-button.png"}, {"&Restore", "float-button.png"}, {"Mi&nimize", "minimize.png"}};
    int nFound = 0;
    for (QAction* pAction : pSubWindow->systemMenu()->actions())
        for (const auto& [pText, pFile] : entries)
            if (pAction->text() == pText)
            {
                ++nFound;
                // QImage's comparison also looks at the pixel format, so both sides are converted
                // to the same one. The icon is asked for at the size of the file's picture to
                // compare pixels without scaling.
                const QImage expected = QImage(strStyle + pFile).convertToFormat(QImage::Format_ARGB32_Premultiplied);
                ASSERT_FALSE(expected.isNull()) << pFile;
                const QImage shown = pAction->icon().pixmap(expected.size()).toImage();
                EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected)
                    << pText;
            }
    // Entries that match no label are passed over in the loop, so the count is what proves that
    // all three were found and compared.
    EXPECT_EQ(nFound, 3);
    // Copies of one icon share their cache key, so equal keys mean the sub-window carries the main
    // window's own icon.
    EXPECT_EQ(pSubWindow->windowIcon().cacheKey(), m_pWindow->windowIcon().cacheKey());
}

TEST_F(MainWindowMenusTest, AMissingStyleSheetKeepsThePreviousOneAndAMissingBackgroundLeavesGrey)
{
    MainWindow& w = *m_pWindow;
    QFile sheet(QString::fromStdString(w.GetApp().GetAppDirectory()) + "/../app_data/AppStyle_Dark.css");
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(sheet.readAll()));
    EXPECT_FALSE(w.mdiArea->background().textureImage().isNull());

    // A style sheet that no theme file contains: if it is still set after the trigger, the missing
    // file has replaced nothing, not even with an empty sheet.
    const QString strMarker = QStringLiteral("QLabel { color: #010203; }");
    qApp->setStyleSheet(strMarker);
    QTemporaryDir elsewhere;
    // Style files are looked up at ../app_data below the app directory, so the bin folder must
    // exist for that path to resolve, here to a place without app_data.
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir("bin"));
    w.GetApp().SetAppDirectory((elsewhere.path() + "/bin").toStdString());
    w.actionDark->trigger();
    EXPECT_EQ(qApp->styleSheet(), strMarker);
    EXPECT_EQ(w.mdiArea->background().color(), QColor(96, 96, 96));
    EXPECT_TRUE(w.mdiArea->background().textureImage().isNull());
    // Grabbing the viewport checks what is really painted, not just the brush that was set.
    const QImage area = w.mdiArea->viewport()->grab().toImage();
    EXPECT_EQ(area.pixelColor(area.width() / 2, area.height() / 2), QColor(96, 96, 96));

    // The style sheet belongs to the application, which later tests share, so the real directory
    // and theme are put back. Choosing the theme is also expected to leave the working directory
    // at the app directory.
    const std::string strAppDirectory = QCoreApplication::applicationDirPath().toStdString();
    w.GetApp().SetAppDirectory(strAppDirectory);
    w.actionDark->trigger();
    EXPECT_EQ(QDir::currentPath().toStdString(), strAppDirectory);
}

TEST_F(MainWindowMenusTest, HelpSearchAndPropertyHelpOpenTheirAddresses)
{
    MainWindow& w = *m_pWindow;
    QLineEdit* pField = w.GetHelp().GetSearchField();
    pField->setText(QStringLiteral("leaf mesh"));
    QTest::keyClick(pField, Qt::Key_Return);
    ASSERT_EQ(m_vOpened.size(), 1u);
    EXPECT_TRUE(m_vOpened.back().toString().endsWith("do=search&id=leaf+mesh"))
        << m_vOpened.back().toString().toStdString();
    EXPECT_TRUE(pField->text().isEmpty());
    // Characters that would cut the address stay inside the search text.
    pField->setText(QStringLiteral("bark & moss #2"));
    QTest::keyClick(pField, Qt::Key_Return);
    // FullyDecoded turns the percent codes back into & and #, but QUrlQuery leaves + alone, which
    // is why the spaces still read as plus signs.
    EXPECT_EQ(QUrlQuery(m_vOpened.back()).queryItemValue("id", QUrl::FullyDecoded), "bark+&+moss+#2");
    // An unescaped # would start the fragment here and cut "2" off the search text.
    EXPECT_TRUE(m_vOpened.back().fragment().isEmpty());

    // The property bar's simple-mode buttons open their pages here too.
    QAbstractButton* pGettingStarted = nullptr;
    for (QAbstractButton* pButton : w.GetPropertyBar()->findChildren<QAbstractButton*>())
        if (pButton->text() == "Getting started")
            pGettingStarted = pButton;
    ASSERT_NE(pGettingStarted, nullptr);
    pGettingStarted->click();
    EXPECT_TRUE(m_vOpened.back().toString().endsWith("doku.php?id=gettingstarted"))
        << m_vOpened.back().toString().toStdString();

    CTreeDocument& document = OpenSavedModel();
    CTreeModel& model = document.GetTreeModel();
    CEditorHost* pHost = CEditorHost::Instance();
    // The static instance has to be this window's host; the cast to the base class gives both
    // pointers the same type for the comparison.
    ASSERT_EQ(pHost, static_cast<CEditorHost*>(&w.GetEditorHost()));
    CForceObject* pForce = CreateForceObject(&model);
    ASSERT_NE(pForce, nullptr);
    // The object's kind decides the page and the property's name the anchor: "Level of Detail"
    // becomes level_of_detail. The cases cover a generator, a force and the document itself.
    const std::pair<ZelPropertyContainer*, QString> cases[] = {
        {model.GetTreeGenerator(), "tree_generator#level_of_detail"},
        {pForce, "force_object#level_of_detail"},
        {&document, "tree_window#level_of_detail"},
    };
    for (const auto& [pObject, strEnd] : cases)
    {
        pHost->ShowPropertyHelp(pObject, QStringLiteral("Level of Detail"));
        EXPECT_TRUE(m_vOpened.back().toString().endsWith("doku.php?id=" + strEnd))
            << m_vOpened.back().toString().toStdString();
    }

    // Earlier steps have already recorded addresses, so the five links are checked relative to
    // this count, in the order they are triggered.
    const size_t nBefore = m_vOpened.size();
    for (QAction* pAction : {w.actionUser_manual, w.actionWeb_site, w.actionSupport_for_modeling_issues,
                             w.actionVideo_tutorials, w.actionShop_for_tree_models_2})
        pAction->trigger();
    ASSERT_EQ(m_vOpened.size(), nBefore + 5);
    EXPECT_TRUE(m_vOpened[nBefore].toString().endsWith("doku.php?id=modeler"));
    EXPECT_EQ(m_vOpened[nBefore + 1].host(), "www.example.com");
    EXPECT_TRUE(m_vOpened[nBefore + 2].toString().endsWith("/forum/"));
    EXPECT_EQ(m_vOpened[nBefore + 3].path().section('/', -1), "playlist");
    EXPECT_TRUE(QUrlQuery(m_vOpened[nBefore + 3]).hasQueryItem("list"));
}

// A link nothing opens (no browser) says so in the Output, with its address;
// one that opens says nothing there.
TEST_F(MainWindowMenusTest, ALinkThatCannotBeOpenedSaysSoInTheOutput)
{
    MainWindow& w = *m_pWindow;
    for (const bool bOpens : {true, false})
    {
        SCOPED_TRACE(bOpens ? "opens" : "does not open");
        // The opener's return value tells the window whether the address was opened, so the two
        // rounds differ in nothing else.
        w.GetHelp().SetUrlOpener([bOpens](const QUrl&) { return bOpens; });
        w.textOutput->clear();
        w.actionWeb_site->trigger();
        w.textOutput->UpdateConsole();
        const QString strOutput = w.textOutput->toPlainText();
        // One line covers both rounds: the text must be there when the opener fails and must be
        // absent when it succeeds.
        EXPECT_EQ(!bOpens, strOutput.contains(QLatin1String("could not be opened"))) << strOutput.toStdString();
        EXPECT_EQ(!bOpens, strOutput.contains(QLatin1String("www.example.com"))) << strOutput.toStdString();
    }
}

// The timeline's six player buttons say what they do: each shows a picture
// (or a text) of its own, not a blank square.
TEST_F(MainWindowMenusTest, TheTimelinesPlayerButtonsEachShowWhatTheyDo)
{
    QDockWidget* pTimeline = m_pWindow->GetTimelineDock();
    ASSERT_NE(pTimeline, nullptr);
    // A button reports itself visible only when all its parents are, so the dock is shown before
    // the buttons are asked.
    pTimeline->show();
    QCoreApplication::processEvents();
    std::vector<QImage> pictures;
    for (const char* pName : {"m_pwRewind", "m_pwStop", "m_pwPlay", "m_pwLoop", "m_pwStepBack", "m_pwStepForward"})
    {
        SCOPED_TRACE(pName);
        const auto* pButton = pTimeline->findChild<QAbstractButton*>(QString::fromLatin1(pName));
        ASSERT_NE(pButton, nullptr);
        ASSERT_TRUE(pButton->isVisible());
        ASSERT_FALSE(pButton->icon().isNull() && pButton->text().isEmpty());
        const QImage picture = pButton->icon().pixmap(16).toImage();
        // Each picture is compared with all earlier ones, so the six buttons give 15 pairs and a
        // picture used twice is found wherever it sits.
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other);
        pictures.push_back(picture);
    }
}

// The dark theme with a sample model open; the menus' states show in the
// menu bar and in the File and View menus beside it. After a deliberate
// change, rewrite under the test display with
//   VERDAXION_REWRITE_BASELINES=1 tests/modeler_ui_gl_tests --gtest_filter='MainWindowMenusTest.Screenshot*'
TEST_F(MainWindowMenusTest, ScreenshotOfTheThemedWindowWithASampleModel)
{
    MainWindow& w = *m_pWindow;
    ASSERT_TRUE(w.OpenFile(QString::fromStdString(TestDataPath("../../samples/broadleaf.vpm"))));
    WaitForIdle();
    // Filling the available screen ties the picture's size to the test display, so the baseline
    // only fits a display of the same size.
    w.setGeometry(w.screen()->availableGeometry());
    QTest::qWait(200);
    // The load's lines and the recent-file entry name the checkout's folder.
    QSettings().remove(QStringLiteral("recentFileList"));
    w.GetRecentFiles().UpdateActions();
    w.textOutput->Reset();
    w.textOutput->UpdateConsole();
    // So does the material pane's file line.
    w.GetAssetPanes().GetMaterialPane()->findChild<QLineEdit*>(QStringLiteral("m_pwFilename"))->setText("samples/broadleaf_bark.tga");
    QCoreApplication::processEvents();
    ExpectMatchesBaseline(w.grab().toImage(), "shell", "main_window_themed");
    for (QMenu* pMenu : {w.menuFile, w.menuView})
    {
        // The menus are never popped up, so nothing has given them their size yet; grab() then
        // paints them without showing them.
        pMenu->adjustSize();
        ExpectMatchesBaseline(pMenu->grab().toImage(), "shell",
                              pMenu == w.menuFile ? "main_window_file_menu" : "main_window_view_menu");
    }
}
} // namespace
