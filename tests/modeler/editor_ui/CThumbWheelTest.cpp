/*
 * Drives a thumb wheel with simulated mouse events through one drag: press, move, reversal, Shift
 * move and release. The pixel delta, step count, running total and signals are checked along the
 * way, and each check builds on the wheel state left by the moves before it, so their order
 * matters.
 */
#include "CThumbWheel.h"
#include "EditorUiFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace
{

using CThumbWheelTest = EditorUiTest;

TEST_F(CThumbWheelTest, ReportsPixelsAndWholeRibSteps)
{
    CThumbWheel wheel;
    wheel.resize(120, 20);
    QSignalSpy values(&wheel, &CThumbWheel::SignalValueChanged);
    QSignalSpy starts(&wheel, &CThumbWheel::SignalStartSpin);
    QTest::mousePress(&wheel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(&wheel, QPoint(55, 10));
    EXPECT_EQ(starts.count(), 1);
    EXPECT_EQ(wheel.GetDelta(), 45);
    EXPECT_EQ(wheel.GetSteps(), 2);
    // A reversal starts the phase over.
    QTest::mouseMove(&wheel, QPoint(52, 10));
    EXPECT_EQ(wheel.GetDelta(), -3);
    EXPECT_EQ(wheel.GetSteps(), 0);
    // The total keeps running across the reversal, 45 - 3 = 42, although delta and steps started
    // over.
    EXPECT_EQ(wheel.GetTotal(), 42);
    ASSERT_EQ(values.count(), 2);
    EXPECT_EQ(values.at(0).at(0).toInt(), 45);

    // Shift makes 3 pixels 30, a step at once.
    m_app.m_bShiftDown = true;
    QTest::mouseMove(&wheel, QPoint(55, 10));
    EXPECT_EQ(wheel.GetDelta(), 30);
    EXPECT_EQ(wheel.GetSteps(), 1);
    QSignalSpy ends(&wheel, &CThumbWheel::SignalEndSpin);
    QTest::mouseRelease(&wheel, Qt::LeftButton, Qt::NoModifier, QPoint(55, 10));
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(wheel.GetDelta(), 0);
}

} // namespace
