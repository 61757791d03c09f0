#include "CNoWheelComboBox.h"
#include "EditorUiFixture.h"

#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace
{

using CNoWheelComboBoxTest = EditorUiTest;

// Whether the widget took the wheel turn for itself.
bool TurnWheel(QWidget* pWidget)
{
    const QPointF at(pWidget->width() / 2.0, pWidget->height() / 2.0);
    QWheelEvent wheel(at, pWidget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Sent, not spontaneous: the application does not hand it on, so the
    // acceptance is the box's own answer.
    QApplication::sendEvent(pWidget, &wheel);
    return wheel.isAccepted();
}

TEST_F(CNoWheelComboBoxTest, AnUnfocusedBoxLetsItsPanelScroll)
{
    QScrollArea area;
    auto* pContents = new QWidget();
    auto* pLayout = new QVBoxLayout(pContents);
    auto* pCombo = new CNoWheelComboBox();
    pCombo->addItems({"One", "Two", "Three"});
    pLayout->addWidget(pCombo);
    pLayout->addSpacing(1000);
    area.setWidget(pContents);
    area.resize(200, 150);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    EXPECT_EQ(pCombo->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(pCombo->maxVisibleItems(), 100);

    // Ignored, so the application hands the turn on to the scrolling panel.
    EXPECT_FALSE(TurnWheel(pCombo));
    EXPECT_EQ(pCombo->currentIndex(), 0);

    // With the focus the box takes the wheel itself.
    area.activateWindow();
    pCombo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([pCombo]() { return pCombo->hasFocus(); }));
    EXPECT_TRUE(TurnWheel(pCombo));
    EXPECT_EQ(pCombo->currentIndex(), 1);
}

} // namespace
