/*
 * Exercises the spin box through its value, its inner line edit and hand-made mouse and focus
 * events. The tests cover rounding for display, dragging to change the value, when the end of
 * editing is signalled, and how typed text outside the range is treated.
 */
#include "CDoubleSpinBox.h"
#include "EditorUiFixture.h"

#include <QCursor>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace
{

using CDoubleSpinBoxTest = EditorUiTest;

TEST_F(CDoubleSpinBoxTest, ShowsItsValueRoundedToTheStep)
{
    CDoubleSpinBox box;
    box.setDecimals(5);
    box.setSingleStep(0.01);
    box.setValue(2.34567);
    // The step, not the five decimals, decides the text: 2.34567 is nearest to 235 steps of 0.01,
    // which gives 2.35.
    EXPECT_EQ(box.text(), "2.35");
}

TEST_F(CDoubleSpinBoxTest, AVerticalDragChangesTheValueAndKeepsTheCursor)
{
    CDoubleSpinBox box;
    box.setRange(-100.0, 100.0);
    box.setSingleStep(1.0);
    box.resize(80, 24);
    box.move(200, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Pressed in the text, away from the arrows, so the press steps nothing.
    const QPoint press(10, 12);
    QSignalSpy starts(&box, &CDoubleSpinBox::StartSpin);
    QSignalSpy ends(&box, &CDoubleSpinBox::EndSpin);
    QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, press);
    EXPECT_EQ(starts.count(), 1);
    // Read after the press, so the drag is measured from the value it really starts with.
    const double dStart = box.value();
    QMouseEvent move(QEvent::MouseMove, QPointF(press.x(), press.y() - 20), box.mapToGlobal(QPointF(press.x(), press.y() - 20)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    // Moving up 20 pixels adds 4 steps of 1.0, which is one step for five pixels.
    EXPECT_DOUBLE_EQ(box.value(), dStart + 4.0);
    QApplication::processEvents();
    // The pointer is back at the pressed spot although the move was 20 pixels away, so a long drag
    // is not stopped by the screen edge.
    EXPECT_EQ(QCursor::pos(), box.mapToGlobal(press));
    QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, press);
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Sends the focus event straight to the widget, so the test does not depend on which window is
// active.
void SendFocus(QWidget* pWidget, QEvent::Type eType)
{
    QFocusEvent focus(eType, Qt::TabFocusReason);
    QApplication::sendEvent(pWidget, &focus);
}

TEST_F(CDoubleSpinBoxTest, EditingFinishedOnlyAfterAChangeAndAnEmptyFieldIsZero)
{
    CDoubleSpinBox box;
    box.setRange(0.0, 10.0);
    box.setValue(3.0);
    QSignalSpy finished(&box, &QDoubleSpinBox::editingFinished);

    // Gaining and losing focus with the value unchanged must not signal the end of editing.
    SendFocus(&box, QEvent::FocusIn);
    SendFocus(&box, QEvent::FocusOut);
    EXPECT_EQ(finished.count(), 0);

    // A change is reported by the base and once more explicitly.
    SendFocus(&box, QEvent::FocusIn);
    box.setValue(5.0);
    SendFocus(&box, QEvent::FocusOut);
    EXPECT_EQ(finished.count(), 2);

    // Emptying the line edit bypasses setValue; Return then turns the empty text into 0.
    box.findChild<QLineEdit*>()->clear();
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.value(), 0.0);
}

TEST_F(CDoubleSpinBoxTest, TypedTextIsNotClampedButTheNextInteractionIs)
{
    CDoubleSpinBox box;
    box.setRange(0.0, 10.0);
    box.setValue(2.0);
    QTest::keyClick(&box, Qt::Key_Return);
    // 25 is above the maximum of 10 and is still returned as the value until the next Return
    // brings it down to 10.
    box.findChild<QLineEdit*>()->setText("25");
    EXPECT_EQ(box.value(), 25.0);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.value(), 10.0);
}

} // namespace
