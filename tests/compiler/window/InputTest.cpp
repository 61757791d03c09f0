// Input tracking: every event of the application passes the window's
// filter on its way.

#include "WindowFixture.h"

#include "atlas_view/CAtlasPane.h"
#include "atlas_view/gl/CAtlasView.h"

namespace
{
TEST_F(CompilerWindowTest, AltWithTheLeftButtonIsTheMiddleButton)
{
    ShowWindow();
    // The events go to the inner view, not to the window that is asked about them.
    QWidget* pView = Form().m_pwView->GetView();
    struct SCase
    {
        Qt::KeyboardModifiers modifiers;
        bool bLeft;
        bool bMiddle;
    };
    // Index 0 is the left button and 1 the middle one. Alt alone turns left into middle, but with
    // Shift added both count as down.
    for (const SCase& c : {SCase{Qt::NoModifier, true, false}, SCase{Qt::AltModifier, false, true},
                           SCase{Qt::AltModifier | Qt::ShiftModifier, true, true}})
    {
        QTest::mousePress(pView, Qt::LeftButton, c.modifiers, QPoint(20, 20));
        QTest::mouseMove(pView, QPoint(40, 30));
        EXPECT_EQ(m_pWindow->IsNavigationInput(0), c.bLeft) << c.modifiers.toInt();
        EXPECT_EQ(m_pWindow->IsNavigationInput(1), c.bMiddle) << c.modifiers.toInt();
        EXPECT_FALSE(m_pWindow->IsNavigationInput(2));
        QTest::mouseRelease(pView, Qt::LeftButton, c.modifiers, QPoint(40, 30));
        EXPECT_FALSE(m_pWindow->IsNavigationInput(0));
        EXPECT_FALSE(m_pWindow->IsNavigationInput(1));
    }
}

TEST_F(CompilerWindowTest, AKeyIsDownFromItsPressToItsReleaseOrTheFocusLoss)
{
    ShowWindow();
    QTest::keyPress(m_pWindow.get(), Qt::Key_W, Qt::ShiftModifier);
    // The key was pressed once; the question may use either case.
    EXPECT_TRUE(m_pWindow->IsKeyDown('w'));
    EXPECT_TRUE(m_pWindow->IsKeyDown('W'));
    EXPECT_TRUE(m_pWindow->IsShiftDown());
    // This release carries no Shift modifier, and that alone ends the Shift state: no release of
    // the Shift key itself is sent.
    QTest::keyRelease(m_pWindow.get(), Qt::Key_W);
    EXPECT_FALSE(m_pWindow->IsKeyDown('w'));
    EXPECT_FALSE(m_pWindow->IsShiftDown());

    QTest::keyPress(m_pWindow.get(), Qt::Key_W);
    QTest::mousePress(Form().m_pwView->GetView(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_TRUE(m_pWindow->IsKeyDown('w'));
    // Releases made while another application has the focus do not arrive here, so keys and
    // buttons would stay down if the deactivation did not clear both.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(m_pWindow->IsKeyDown('w'));
    EXPECT_FALSE(m_pWindow->IsNavigationInput(0));
    // Balances the press above, so that no held button is carried into the next test.
    QTest::mouseRelease(Form().m_pwView->GetView(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
}
} // namespace
