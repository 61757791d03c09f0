/*
 * Sends synthetic Qt mouse, drag and key events to the GL widget of a test window, or grabs its
 * picture, and checks the outcome. A recording view behind the widget keeps presses, releases,
 * keys, drops and draw counts, which the tests read afterwards. The fixture builds a new view and
 * window for each test, so no record carries over from one test to the next.
 */
#include "view/ViewTestWindow.h"

#include "EditorUiFixture.h"

#include "model/AssetDropRecord.h"
#include "document/QtGuiLayer.h"

#include "ZelMouseState.h"
#include "ZelRgba.h"
#include "ZelSysApp.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QMimeData>
#include <QToolBar>

#include "gl/ZelGlRenderers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A view that records what reaches it.
class RecordingView : public CQtGuiLayer
{
public:
    struct Press
    {
        int m_nButton;
        float m_fX;
        float m_fY;
    };

    int GetObjectKind() const override { return 0; }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "RecordingView"; }
    void OnMousePress(ZelMouseState& state) override
    {
        // GetPosition writes through its arguments, so the record is made with a zero position
        // first and filled in afterwards.
        Press press{state.GetCurrentButton(), 0.0f, 0.0f};
        state.GetPosition(press.m_fX, press.m_fY);
        m_vPresses.push_back(press);
    }
    void OnMouseRelease(ZelMouseState& state) override { m_vReleases.push_back(state.GetCurrentButton()); }
    ZelRgba GetBackgroundColor() const override { return ZelRgba(1.0f, 0.5f, 0.0f, 1.0f); }
    void KeyPress(QKeyEvent* pEvent) override { m_vKeys.push_back(pEvent->key()); }
    // The formats are joined with commas, so a drop that offers a single format is recorded as
    // just that format's name.
    void Drop(QDropEvent* pEvent) override { m_vDrops.push_back(pEvent->mimeData()->formats().join(",").toStdString()); }
    void DragMove(QDragMoveEvent* pEvent) override { (void)pEvent; ++m_nDragMoves; }
    void Draw() override
    {
        // Counted before the nested repaint, so a paint that wrongly got through would show up as
        // an extra draw.
        ++m_nDraws;
        if (m_pWidget != nullptr)
            m_pWidget->repaint(); // a paint inside the paint must do nothing
    }

    std::vector<Press> m_vPresses;
    std::vector<int> m_vReleases;
    std::vector<int> m_vKeys;
    std::vector<std::string> m_vDrops;
    int m_nDragMoves = 0;
    int m_nDraws = 0;
    // Not owned. While it is null, Draw only counts; the nested paint test points it at the GL
    // widget.
    QWidget* m_pWidget = nullptr;
};

class DisplaySystemWidgetTest : public EditorUiTest
{
protected:
    void SetUp() override
    {
        EditorUiTest::SetUp();
        // The GL host of the views: frame start with viewport and clear.
        InstallZelGlRenderers();
        m_pView = new RecordingView;
        m_pWindow = new ViewTestWindow(m_pView, ZelDisplaySystemHost::RefreshKind::ViewUpdate, 300, 400);
    }
    // The window's widget owns the view, so deleting the window is enough; deleting m_pView as
    // well would free it twice.
    void TearDown() override { delete m_pWindow; }

    CDisplaySystemWidget* Gl() const { return m_pWindow->GetGLWidget(); }

    RecordingView* m_pView = nullptr;
    ViewTestWindow* m_pWindow = nullptr;
};

TEST_F(DisplaySystemWidgetTest, GroupHoldsToolBarRibbonAndFramedView)
{
    CDisplaySystemGroupWidget& group = m_pWindow->GetGroup();
    EXPECT_EQ(group.sizeHint(), QSize(300, 400));
    EXPECT_EQ(group.GetRibbon()->objectName(), QString("Ribbon"));
    EXPECT_EQ(group.GetToolBar()->iconSize(), QSize(19, 19));
    QFrame* pFrame = qobject_cast<QFrame*>(Gl()->parentWidget());
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->frameStyle(), 49);
    EXPECT_EQ(Gl()->size(), QSize(300, 400));
    EXPECT_EQ(m_pView->GetHostWidget(), Gl());
    EXPECT_EQ(Gl()->format().profile(), QSurfaceFormat::CompatibilityProfile);
}

TEST_F(DisplaySystemWidgetTest, PressesArriveFlippedAndInButtonOrder)
{
    // Qt counts y from the top, the view from the bottom: in a widget 400 high, y = 0 must arrive
    // as 400 - 0 = 400. The right button goes down while the left is still held and comes up
    // first, hence the releases 2, then 0.
    QTest::mousePress(Gl(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 0));
    QTest::mousePress(Gl(), Qt::RightButton, Qt::NoModifier, QPoint(10, 0));
    QTest::mouseRelease(Gl(), Qt::RightButton, Qt::NoModifier, QPoint(10, 399));
    QTest::mouseRelease(Gl(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 399));
    ASSERT_EQ(m_pView->m_vPresses.size(), 2u);
    EXPECT_EQ(m_pView->m_vPresses[0].m_nButton, 0);
    EXPECT_EQ(m_pView->m_vPresses[1].m_nButton, 2);
    EXPECT_FLOAT_EQ(m_pView->m_vPresses[0].m_fX, 10.0f);
    EXPECT_FLOAT_EQ(m_pView->m_vPresses[0].m_fY, 400.0f);
    EXPECT_EQ(m_pView->m_vReleases, (std::vector<int>{2, 0}));
}

TEST_F(DisplaySystemWidgetTest, OnlyAssetDragsAreTakenAndReachTheView)
{
    struct Case
    {
        const char* m_pFormat;
        bool m_bAccepted;
    };
    const Case aCases[] = {{"text/plain", false},
                           {AssetDropRecord::GetMimeType(AssetDropRecord::kMask), true},
                           {AssetDropRecord::GetMimeType(AssetDropRecord::kColorSet), true}};
    int nAccepted = 0;
    for (const Case& c : aCases)
    {
        QMimeData data;
        // The payload is the same in each case, so only the format name can make the difference.
        data.setData(c.m_pFormat, QByteArray(12, '\0'));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Cleared beforehand so that an accepted event can only come from the handling under test;
        // the drop below is treated the same way.
        enter.ignore();
        QCoreApplication::sendEvent(Gl(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.m_bAccepted) << c.m_pFormat;
        QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Gl(), &move);
        QDropEvent drop(QPointF(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QCoreApplication::sendEvent(Gl(), &drop);
        EXPECT_EQ(drop.isAccepted(), c.m_bAccepted) << c.m_pFormat;
        nAccepted += c.m_bAccepted ? 1 : 0;
    }
    // The text drag must stop at the widget: the three cases add 0 + 1 + 1, so the view sees two
    // moves and two drops.
    EXPECT_EQ(m_pView->m_nDragMoves, nAccepted);
    EXPECT_EQ(m_pView->m_vDrops, (std::vector<std::string>{"KZ_Mask", "KZ_ColorSet"}));
}

TEST_F(DisplaySystemWidgetTest, AltReturnIsLeftToTheWindowOtherKeysReachTheView)
{
    // QTest presses the modifier as a key of its own before the main key, so two clicks leave two
    // Alt entries and neither Return nor Enter.
    QTest::keyClick(Gl(), Qt::Key_Return, Qt::AltModifier);
    QTest::keyClick(Gl(), Qt::Key_Enter, Qt::AltModifier);
    // The Alt key itself does reach the view.
    EXPECT_EQ(m_pView->m_vKeys, (std::vector<int>{Qt::Key_Alt, Qt::Key_Alt}));
    // Drops the Alt entries so that the plain Return is judged alone.
    m_pView->m_vKeys.clear();
    QTest::keyClick(Gl(), Qt::Key_Return);
    EXPECT_EQ(m_pView->m_vKeys, (std::vector<int>{Qt::Key_Return}));
}

TEST_F(DisplaySystemWidgetTest, HeldKeyIsDownUntilReleased)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    ASSERT_NE(pApp, nullptr);
    EXPECT_FALSE(pApp->IsKeyDown('w'));
    QTest::keyPress(Gl(), Qt::Key_W);
    EXPECT_TRUE(pApp->IsKeyDown('w'));
    // Both letter cases must answer for the one key, since Qt::Key_W does not tell them apart.
    EXPECT_TRUE(pApp->IsKeyDown('W'));
    QTest::keyRelease(Gl(), Qt::Key_W);
    EXPECT_FALSE(pApp->IsKeyDown('w'));
}

TEST_F(DisplaySystemWidgetTest, PaintInsidePaintDoesNothingAndTreeWindowCountsDown)
{
    m_pView->m_pWidget = Gl();
    // Earlier paints may already have been counted, so the test compares against the values just
    // before the grab.
    const int nBefore = m_pView->m_nDraws;
    const int nCountBefore = m_pWindow->GetGLWidget()->GetPaintsBeforeSwap();
    m_pWindow->Grab();
    EXPECT_EQ(m_pView->m_nDraws, nBefore + 1);
    // Each paint takes one off the counter and it stops at zero: 3 becomes 2, while 0 stays 0.
    EXPECT_EQ(m_pWindow->GetGLWidget()->GetPaintsBeforeSwap(), nCountBefore > 0 ? nCountBefore - 1 : 0);
}

TEST_F(DisplaySystemWidgetTest, PaintClearsTheWholeViewToItsBackground)
{
    const QImage image = m_pWindow->Grab();
    ASSERT_EQ(image.size(), QSize(300, 400));
    // The outermost pixels of the 300 by 400 picture and its middle: a viewport too small or
    // shifted would leave at least one corner uncleared.
    for (const QPoint& corner : {QPoint(0, 0), QPoint(299, 0), QPoint(0, 399), QPoint(299, 399), QPoint(150, 200)})
    {
        const QColor colour = image.pixelColor(corner);
        EXPECT_EQ(colour.red(), 255) << corner.x() << "," << corner.y();
        // A green of 0.5 is 127.5 of 255, so rounding may give 127 or 128; the tolerance of 1
        // allows both.
        EXPECT_NEAR(colour.green(), 128, 1) << corner.x() << "," << corner.y();
        EXPECT_EQ(colour.blue(), 0) << corner.x() << "," << corner.y();
    }
}
} // namespace
