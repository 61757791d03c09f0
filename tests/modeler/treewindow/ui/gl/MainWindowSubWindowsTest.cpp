// How the tree windows share the document area through the real main window
// with copies of the broadleaf sample open: a close by any road leaves the
// others maximized (or tiled, once tiled), a tab click maximizes its window,
// and neither tiling, cascading nor a pane that asks for more room makes the
// main window larger than the screen.
#include "ActivateWindow.h"
#include "SampleMainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabBar>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
class MainWindowSubWindowsTest : public SampleMainWindowFixture
{
protected:
    QMdiArea& Area() const { return *m_pWindow->findChild<QMdiArea*>(); }
    QTabBar* Tabs() const { return Area().findChild<QTabBar*>(); }
    // Opens copies until nCount tree windows are open.
    void OpenWindows(int nCount)
    {
        while (SubWindowCount() < nCount)
            ASSERT_NE(OpenSample(), nullptr);
    }
    void ExpectWithinTheScreen(const char* pAfter) const
    {
        const QSize available = m_pWindow->screen()->availableGeometry().size();
        EXPECT_LE(m_pWindow->frameGeometry().width(), available.width()) << pAfter;
        EXPECT_LE(m_pWindow->frameGeometry().height(), available.height()) << pAfter;
    }
};

TEST_F(MainWindowSubWindowsTest, AfterACloseByAnyRoadTheOthersStayMaximizedAndATabClickMaximizesItsWindow)
{
    enum class How
    {
        CtrlW,
        CtrlF4,
        CloseBox,
        FileClose
    };
    const std::pair<const char*, How> cases[] = {{"Ctrl+W", How::CtrlW},
                                                 {"Ctrl+F4", How::CtrlF4},
                                                 {"close box", How::CloseBox},
                                                 {"File > Close", How::FileClose}};
    for (const auto& [pName, eHow] : cases)
    {
        SCOPED_TRACE(pName);
        OpenWindows(3);
        QMdiSubWindow* pFront = Area().currentSubWindow();
        ASSERT_NE(pFront, nullptr);
        ASSERT_TRUE(pFront->isMaximized());
        switch (eHow)
        {
        case How::CtrlW:
        case How::CtrlF4:
            ASSERT_TRUE(ActivateForKeys(m_pWindow.get()));
            View()->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            if (eHow == How::CtrlW)
                QTest::keyClick(View(), Qt::Key_W, Qt::ControlModifier);
            else
                QTest::keyClick(View(), Qt::Key_F4, Qt::ControlModifier);
            break;
        case How::CloseBox:
        {
            // The close box on the front window's tab.
            QTabBar* pTabs = Tabs();
            ASSERT_NE(pTabs, nullptr);
            QWidget* pBox = pTabs->tabButton(pTabs->currentIndex(), QTabBar::RightSide);
            ASSERT_NE(pBox, nullptr);
            QTest::mouseClick(pBox, Qt::LeftButton);
            break;
        }
        case How::FileClose:
            m_pWindow->actionClose->trigger();
            break;
        }
        Settle();
        ASSERT_EQ(SubWindowCount(), 2);
        ASSERT_NE(Area().currentSubWindow(), nullptr);
        EXPECT_TRUE(Area().currentSubWindow()->isMaximized());

        // The tab of the window behind.
        QTabBar* pTabs = Tabs();
        ASSERT_NE(pTabs, nullptr);
        const int nOther = pTabs->currentIndex() == 0 ? 1 : 0;
        QTest::mouseClick(pTabs, Qt::LeftButton, Qt::NoModifier, pTabs->tabRect(nOther).center());
        Settle();
        QMdiSubWindow* pShown = Area().currentSubWindow();
        ASSERT_NE(pShown, nullptr);
        EXPECT_EQ(pShown, Area().subWindowList().at(nOther));
        EXPECT_TRUE(pShown->isMaximized());
    }
}

TEST_F(MainWindowSubWindowsTest, TilingAndCascadingKeepTheWindowWithinTheScreenAndTiledWindowsTileAgainAfterAClose)
{
    OpenWindows(4);
    const QSize before = m_pWindow->size();
    m_pWindow->actionTile->trigger();
    Settle();
    ExpectWithinTheScreen("Tile");
    EXPECT_EQ(m_pWindow->size(), before);

    m_pWindow->actionClose->trigger();
    Settle();
    ASSERT_EQ(SubWindowCount(), 3);
    // The three left share the area again, none maximized.
    int nArea = 0;
    for (const QMdiSubWindow* pSubWindow : Area().subWindowList())
    {
        EXPECT_FALSE(pSubWindow->isMaximized());
        nArea += pSubWindow->width() * pSubWindow->height();
    }
    const QRect area = Area().viewport()->rect();
    EXPECT_GT(nArea, area.width() * area.height() * 9 / 10);

    m_pWindow->actionCascade->trigger();
    Settle();
    ExpectWithinTheScreen("Cascade");
    EXPECT_EQ(m_pWindow->size(), before);
}
} // namespace

TEST_F(MainWindowSubWindowsTest, APaneAskingForMoreThanTheScreenLeavesTheWindowWithinIt)
{
    // The output pane's contents ask for more than the whole screen, as a
    // long list of property groups or a wide tiling did.
    const QSize available = m_pWindow->screen()->availableGeometry().size();
    m_pWindow->dockOutput->show();
    QWidget* pContents = m_pWindow->dockOutput->widget();
    ASSERT_NE(pContents, nullptr);
    pContents->setMinimumSize(available + QSize(300, 300));
    Settle();
    ExpectWithinTheScreen("a pane asking for more");
    // The window gets back what the layout needs once the pane asks less.
    pContents->setMinimumSize(0, 0);
    Settle();
    ExpectWithinTheScreen("the pane asking less again");
    EXPECT_EQ(m_pWindow->minimumSize(), m_pWindow->layout()->totalMinimumSize().boundedTo(available));
}

// While another window is active the document area keeps naming the tree
// window it showed last as its current one, even while that window is being
// destroyed: no activation a close causes may bring the closing model back
// (the editor, the panes and the menus would take it up again).
TEST_F(MainWindowSubWindowsTest, AClosingTreeWindowIsNeverActiveAgainWhileAnotherWindowIsActive)
{
    QWidget other;
    other.resize(120, 80);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // Per activation: the sub-window activated and the tree window the main
    // window then acts on (after its own handling of the same signal).
    std::vector<std::pair<const QMdiSubWindow*, const CTreeDocument*>> vActivated;
    QObject::connect(&Area(), &QMdiArea::subWindowActivated, &other,
                     [this, &vActivated](QMdiSubWindow* pActivated)
                     { vActivated.emplace_back(pActivated, m_pWindow->GetActiveTreeWindow()); });
    const std::pair<const char*, bool> cases[] = {{"File > Close", false}, {"the main window's close", true}};
    for (const auto& [pName, bWhole] : cases)
    {
        SCOPED_TRACE(pName);
        OpenWindows(2);
        // The front one goes first.
        const CTreeDocument* pClosing = m_pWindow->GetActiveTreeWindow();
        ASSERT_NE(pClosing, nullptr);
        const QMdiSubWindow* pClosingSubWindow = Area().currentSubWindow();
        ASSERT_TRUE(ActivateForKeys(&other));
        vActivated.clear();
        if (bWhole)
            EXPECT_TRUE(m_pWindow->close());
        else
            m_pWindow->actionClose->trigger();
        Settle();
        EXPECT_EQ(SubWindowCount(), bWhole ? 0 : 1);
        // The close itself activates the closing sub-window first, as every
        // close does; any other activation must not name its model.
        EXPECT_EQ(std::count_if(vActivated.begin(), vActivated.end(),
                                [&](const auto& activation)
                                { return activation.first != pClosingSubWindow && activation.second == pClosing; }),
                  0)
            << "the closing model was made active again";
        EXPECT_NE(m_pWindow->GetActiveTreeWindow(), pClosing);
    }
}
