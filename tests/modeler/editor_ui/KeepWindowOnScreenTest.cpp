/*
 * Checks the shift that brings a window back into the available screen area, first as plain
 * rectangle arithmetic and then on a real window.
 */
#include "EditorUiFixture.h"
#include "KeepWindowOnScreen.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

namespace
{

using KeepWindowOnScreenTest = EditorUiTest;

TEST(OnScreenShift, MovesBackByWhatHangsOver)
{
    // The overhang of each side is measured on the unmoved frame and the shifts are added up,
    // which is why the too wide frame gets -80.
    const QRect available(0, 0, 1000, 800);
    const struct
    {
        QRect frame;
        QPoint shift;
    } aCases[] = {
        {QRect(100, 100, 200, 100), QPoint(0, 0)},
        {QRect(830, 100, 200, 100), QPoint(-30, 0)},   // 30 over the right edge
        {QRect(100, -10, 200, 100), QPoint(0, 10)},    // 10 above the top
        {QRect(-5, 750, 200, 100), QPoint(5, -50)},    // left and bottom at once
        {QRect(-10, 0, 1100, 100), QPoint(-80, 0)},    // wider than the area: -90 then +10
    };
    for (const auto& c : aCases)
        EXPECT_EQ(OnScreenShift(c.frame, available), c.shift) << c.frame.x() << "," << c.frame.y();
}

TEST_F(KeepWindowOnScreenTest, AWindowOverTheRightEdgeComesBack)
{
    QWidget window(nullptr, Qt::Tool);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    // QRect::right() is x + width - 1, so adding 31 puts the frame's right edge 30 pixels past the
    // area.
    window.move(available.right() - window.frameGeometry().width() + 31, available.top() + 50);
    // The window system may apply a move later, so the test waits until the frame has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return window.frameGeometry().right() == available.right() + 30; }));
    const QPoint before = window.pos();
    KeepWindowOnScreen(&window);
    EXPECT_EQ(window.pos(), before - QPoint(30, 0));
}

} // namespace
