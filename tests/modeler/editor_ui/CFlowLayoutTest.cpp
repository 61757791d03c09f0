/*
 * Places fixed-size buttons with the flow layout and compares their rectangles with the height and
 * minimum size the layout reports. The tests cover wrapping, margins, an item too wide for its
 * row, and access by index.
 */
#include "CFlowLayout.h"
#include "EditorUiFixture.h"

#include <QPushButton>
#include <QWidget>

namespace
{

using CFlowLayoutTest = EditorUiTest;

QPushButton* FixedButton(QWidget* pParent, int nWidth)
{
    auto* pButton = new QPushButton(pParent);
    pButton->setFixedSize(nWidth, 20);
    return pButton;
}

TEST_F(CFlowLayoutTest, WrapsIntoRowsThatHeightForWidthCovers)
{
    QWidget host;
    auto* pLayout = new CFlowLayout(&host, 0, 2, 2);
    QPushButton* apButtons[3];
    for (QPushButton*& pButton : apButtons)
    {
        pButton = FixedButton(&host, 40);
        pLayout->addWidget(pButton);
    }
    // Two buttons take 40 + 2 + 40 = 82 of the 100 pixels. A third would end at 124, so it starts
    // a row at y = 20 + 2 = 22, and the total height is 42.
    pLayout->setGeometry(QRect(0, 0, 100, 100));
    EXPECT_EQ(apButtons[0]->geometry(), QRect(0, 0, 40, 20));
    EXPECT_EQ(apButtons[1]->geometry(), QRect(42, 0, 40, 20));
    EXPECT_EQ(apButtons[2]->geometry(), QRect(0, 22, 40, 20));
    EXPECT_EQ(pLayout->heightForWidth(100), 42);
    EXPECT_EQ(pLayout->minimumSize(), QSize(40, 20));

    // Margins frame the rows and add to the height.
    pLayout->setContentsMargins(4, 4, 4, 4);
    // 108 less the two margins of 4 leaves the same 100 pixels and the same rows, so the height is
    // 42 + 8 = 50.
    EXPECT_EQ(pLayout->heightForWidth(108), 50);
    EXPECT_EQ(pLayout->minimumSize(), QSize(48, 28));
}

TEST_F(CFlowLayoutTest, AnItemWiderThanTheRectangleStaysOnTheFirstRow)
{
    QWidget host;
    auto* pLayout = new CFlowLayout(&host, 0, 2, 2);
    QPushButton* pWide = FixedButton(&host, 150);
    pLayout->addWidget(pWide);
    pLayout->setGeometry(QRect(0, 0, 100, 100));
    EXPECT_EQ(pWide->geometry().topLeft(), QPoint(0, 0));
    // The height of one row shows that no empty row is put before an item that cannot fit.
    EXPECT_EQ(pLayout->heightForWidth(100), 20);
}

TEST_F(CFlowLayoutTest, IndexesOutOfRangeGiveNothingAndTakeAtRemoves)
{
    CFlowLayout layout(0, 2, 2);
    QWidget host;
    layout.addWidget(FixedButton(&host, 10));
    EXPECT_EQ(layout.itemAt(1), nullptr);
    EXPECT_EQ(layout.itemAt(-1), nullptr);
    EXPECT_EQ(layout.takeAt(5), nullptr);
    QLayoutItem* pItem = layout.takeAt(0);
    ASSERT_NE(pItem, nullptr);
    // A taken item belongs to the caller. Deleting it leaves the button alone, which its parent
    // widget owns.
    delete pItem;
    EXPECT_EQ(layout.count(), 0);
}

} // namespace
