/*
 * Checks how the main window arranges its docks, stores that arrangement on exit and restores it
 * at the next start, along with the full screen modes, a dock's menu action and the OpenGL format.
 * Tests get their window from Open(), which shows it, installs a recording message service with a
 * preset answer and runs the event loop once. The settings store belongs to the fixture and
 * outlives each window, so a second Open() within a test reads what the first window wrote when it
 * was destroyed.
 */
#include "shell/ui/MainWindow.h"

#include "RecordingMessageService.h"
#include "TempSettingsStore.h"
#include "WidgetsApplication.h"

#include "shell/ui/CConsoleView.h"
#include "shell/ui/CMainWindowAssetPanes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QTabBar>

#include <memory>

namespace
{
// The exit test expects these to be present or absent together.
const char* const kLayoutKeys[] = {"MainWindow/Geometry", "MainWindow/Width", "MainWindow/Height",
                                   "MainWindow/Maximized"};

class MainWindowLayoutTest : public ::testing::Test
{
protected:
    MainWindowLayoutTest() { EnsureWidgetsApplication(); }
    void SetUp() override { ASSERT_TRUE(m_store.IsValid()); }

    // A shown window answering its boxes with eAnswer.
    std::unique_ptr<MainWindow> Open(QMessageBox::StandardButton eAnswer = QMessageBox::Ok)
    {
        auto pWindow = std::make_unique<MainWindow>(true);
        auto pService = std::make_unique<RecordingMessageService>();
        pService->m_eAnswer = eAnswer;
        // Each Open() points this at the newest window's service. Once that window is destroyed
        // the pointer must not be used until the next call.
        m_pService = pService.get();
        pWindow->SetMessageService(std::move(pService));
        // Handles the events posted while the window was built and shown, so that callers read a
        // settled layout.
        QCoreApplication::processEvents();
        return pWindow;
    }

    TempSettingsStore m_store;
    RecordingMessageService* m_pService = nullptr;
};

// The dock tab groups: titles in tab order, the front one marked with '*'.
QStringList TabGroups(const MainWindow& window)
{
    QStringList groups;
    // QMainWindow makes the tab bars of its dock areas its own direct children. A recursive search
    // would also find tab bars that belong to widgets inside the window.
    for (const QTabBar* pTabs : window.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
    {
        QStringList titles;
        for (int i = 0; i < pTabs->count(); ++i)
            titles << (i == pTabs->currentIndex() ? "*" : "") + pTabs->tabText(i);
        // A tab bar without tabs stands for no group and would add an empty entry.
        if (!titles.isEmpty())
            groups << titles.join(',');
    }
    // The order of child objects says nothing about the screen, so sorting makes the result
    // comparable. '*' sorts before letters, which puts "*Materials,..." ahead of
    // "Output,*Generation".
    groups.sort();
    return groups;
}

TEST_F(MainWindowLayoutTest, FirstStartBuildsTheDefaultLayout)
{
    auto pWindow = Open();
    MainWindow& window = *pWindow;
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window.windowTitle(), "Verdaxion Modeler v7.1.7");
    EXPECT_EQ(window.dockWidgetArea(window.GetPropertyBarDock()), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(window.GetPropertyBarDock()->isVisible());
    EXPECT_EQ(window.dockWidgetArea(window.GetAssetPanes().GetMaterialPane()), Qt::RightDockWidgetArea);
    // Two groups are expected: the four asset panes with Materials in front, and Output with
    // Generation in front.
    EXPECT_EQ(TabGroups(window).join('|').toStdString(), "*Materials,Meshes,Masks,Displacements|Output,*Generation");
    // The asset tabs sit above the output group.
    EXPECT_LT(window.GetAssetPanes().GetMaterialPane()->geometry().bottom(), window.dockGenerationEditor->geometry().top());
    EXPECT_FALSE(window.GetTimelineDock()->isVisible());
    EXPECT_FALSE(window.GetAssetPanes().GetColorSetPane()->isVisible());
    EXPECT_FALSE(window.actionColor_Sets->isVisible());
    window.textOutput->UpdateConsole();
    const QString strConsole = window.textOutput->toPlainText().simplified();
    EXPECT_TRUE(strConsole.startsWith(QString::fromUtf8("> Verdaxion\u00AE Modeler v7.1.7"))) << strConsole.toStdString();
    EXPECT_TRUE(strConsole.endsWith("> Ready.")) << strConsole.toStdString();
    for (const char* pName : {"dockPropertyBar", "AssetColorSetPane", "AssetMaterialPane", "AssetMeshPane",
                              "AssetMaskPane", "AssetDisplacementPane", "dockGenerationEditor", "dockOutput",
                              "dockTimeline"})
        EXPECT_NE(window.findChild<QDockWidget*>(pName), nullptr) << pName;
    EXPECT_NE(window.findChild<QWidget*>("mdiArea"), nullptr);
    // The menu row: the menus, then the search field at its right end.
    ASSERT_NE(window.menuWidget(), nullptr);
    EXPECT_EQ(window.menuWidget()->objectName(), "MenuWrapper");
    // The qualified name picks the menu bar member of the form class, not the function
    // QMainWindow::menuBar().
    EXPECT_EQ(window.Ui::MainWindow::menuBar->parentWidget(), window.menuWidget());
    auto* pSearch = window.menuWidget()->findChild<QLineEdit*>();
    ASSERT_NE(pSearch, nullptr);
    EXPECT_GT(pSearch->geometry().left(), window.Ui::MainWindow::menuBar->geometry().right());
    EXPECT_EQ(window.QMainWindow::centralWidget()->objectName(), "mdiArea");
}

TEST_F(MainWindowLayoutTest, ExitStoresTheLayoutUnlessItWasReset)
{
    struct SCase
    {
        bool bReset;
        QMessageBox::StandardButton eAnswer;
        bool bKeysAfter;
    };
    // A plain exit stores the layout, and so does a reset answered with Cancel. Only a confirmed
    // reset leaves the keys out.
    for (const SCase& c : {SCase{false, QMessageBox::Ok, true}, SCase{true, QMessageBox::Cancel, true},
                           SCase{true, QMessageBox::Ok, false}})
    {
        // Each case begins like a first start. Otherwise keys stored by the case before could pass
        // for this one's.
        QSettings().clear();
        {
            // The inner scope matters: destroying the window at its end is what writes the
            // settings read below.
            auto pWindow = Open(c.eAnswer);
            pWindow->GetAssetPanes().GetMaterialPane()->hide();
            if (c.bReset)
            {
                pWindow->m_pwMenuResetLayout->trigger();
                ASSERT_FALSE(m_pService->m_vMessages.empty());
                EXPECT_EQ(m_pService->m_vMessages[0].strTitle, "Reset Layout");
                // Cancel ends after the question, giving 1 message. OK is followed by a second
                // one, giving 2.
                EXPECT_EQ(m_pService->m_vMessages.size(), c.eAnswer == QMessageBox::Ok ? 2u : 1u);
                // The arrangement on screen stays as it is.
                EXPECT_FALSE(pWindow->GetAssetPanes().GetMaterialPane()->isVisible());
            }
        }
        QSettings store;
        for (const char* pKey : kLayoutKeys)
            EXPECT_EQ(store.contains(pKey), c.bKeysAfter) << pKey << " " << c.bReset << c.eAnswer;
        // Preferences are stored in all three cases, so a confirmed reset holds back the layout
        // and not the whole save.
        EXPECT_TRUE(store.contains("preferences/m_nSamples"));
        // The stored arrangement comes back at the next start.
        if (c.bKeysAfter)
        {
            // The temporary window lives until the end of this statement. Its Materials pane must
            // start hidden, because the first window hid it before exit.
            EXPECT_FALSE(Open()->GetAssetPanes().GetMaterialPane()->isVisible());
        }
    }
}

TEST_F(MainWindowLayoutTest, AltEnterCyclesTheFullScreenModes)
{
    auto pWindow = Open();
    MainWindow& window = *pWindow;
    auto altEnter = [&window]()
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
        QApplication::sendEvent(&window, &key);
        // Lets the change of window state take effect before the caller looks at it.
        QCoreApplication::processEvents();
    };
    // The modes run 0, 1, 2 and back to 0: full screen with docks, full screen without them, then
    // the maximized window again.
    altEnter();
    EXPECT_EQ(window.GetFullscreenMode(), 1);
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(window.GetPropertyBarDock()->isVisible());
    altEnter();
    EXPECT_EQ(window.GetFullscreenMode(), 2);
    for (const QDockWidget* pDock : window.findChildren<QDockWidget*>())
        EXPECT_FALSE(pDock->isVisible()) << pDock->objectName().toStdString();
    altEnter();
    EXPECT_EQ(window.GetFullscreenMode(), 0);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(window.GetPropertyBarDock()->isVisible());
    // These two docks share a tab group, so it is enough that either one is visible.
    EXPECT_TRUE(window.dockOutput->isVisible() || window.dockGenerationEditor->isVisible());
    EXPECT_FALSE(window.GetTimelineDock()->isVisible());

    // The mode in force: not even the arrangement is saved.
    QSettings().remove("MainWindow/Geometry");
    // Mode 0 is already in force. With the key removed beforehand, any save made by this trigger
    // would show up as a new key.
    window.actionNormal->trigger();
    EXPECT_EQ(window.GetFullscreenMode(), 0);
    EXPECT_FALSE(QSettings().contains("MainWindow/Geometry"));
    EXPECT_TRUE(window.actionNormal->isChecked());
    // Full screen from "no bars" brings the docks back.
    window.actionFullscreen_no_bars->trigger();
    window.actionFullscreen_2->trigger();
    EXPECT_EQ(window.GetFullscreenMode(), 1);
    EXPECT_TRUE(window.GetPropertyBarDock()->isVisible());
}

TEST_F(MainWindowLayoutTest, DockActionShowsAndRaisesThenHides)
{
    auto pWindow = Open();
    MainWindow& window = *pWindow;
    // With Meshes in front, merely showing Materials again could leave it behind another tab. The
    // action has to raise it as well, which the "*Materials" check below proves.
    window.GetAssetPanes().GetMeshPane()->raise();
    window.GetAssetPanes().GetMaterialPane()->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.actionMaterials_2->isChecked());
    EXPECT_EQ(window.actionMaterials_2->shortcut(), QKeySequence("F5"));
    window.actionMaterials_2->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.GetAssetPanes().GetMaterialPane()->isVisible());
    EXPECT_TRUE(window.actionMaterials_2->isChecked());
    EXPECT_TRUE(TabGroups(window).join('|').contains("*Materials")) << TabGroups(window).join('|').toStdString();
    // The pane is now visible and in front, so the same action hides it.
    window.actionMaterials_2->trigger();
    EXPECT_FALSE(window.GetAssetPanes().GetMaterialPane()->isVisible());
}

TEST_F(MainWindowLayoutTest, GLFormatFollowsTheMultisamplingPreference)
{
    auto pWindow = Open();
    // Preferences 0 to 3 give 0, 2, 4 and 8 samples. Values outside that range, here 4 and -1,
    // turn multisampling off.
    for (const auto& [nPreference, nSamples] : {std::pair{0, 0}, {1, 2}, {2, 4}, {3, 8}, {4, 0}, {-1, 0}})
    {
        // Changed on the live window: GetGLFormat() must use the current preference at each call.
        pWindow->GetPreferences().m_nSamples = nPreference;
        const QSurfaceFormat format = pWindow->GetGLFormat();
        // QSurfaceFormat reports -1 when no sample count was set, which means the same here as 0.
        EXPECT_EQ(std::max(format.samples(), 0), nSamples) << nPreference;
        EXPECT_EQ(format.profile(), QSurfaceFormat::CompatibilityProfile);
        EXPECT_EQ(format.depthBufferSize(), 24);
        EXPECT_EQ(format.stencilBufferSize(), 8);
        EXPECT_EQ(format.alphaBufferSize(), 8);
        EXPECT_EQ(format.swapInterval(), 1);
    }
}
} // namespace
