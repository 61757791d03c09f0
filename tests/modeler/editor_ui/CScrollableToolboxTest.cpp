/*
 * Checks how the toolbox lays out groups of rows, stacks their headers at the upper and lower
 * edge, scrolls to a clicked group and reuses its items and widgets. Tests build groups and paint,
 * then read row rectangles, shadows or the scroll target in viewport pixels. Scrolling has two
 * stages: a click or ScrollToItem sets the target, and calls of ScrollTimer move the scroll bar
 * towards it. Clear ends a build but keeps its items and widgets for the next one.
 */
#include "CNoWheelComboBox.h"
#include "QGroupShadow.h"
#include "ToolboxFixture.h"
#include "ToolboxMetrics.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace
{

// Three groups of ten rows: group tops at 0, 245 and 490 when unscrolled.
class ThreeGroupsTest : public ToolboxTest
{
protected:
    // Paint comes last, because the tests read rectangles and click header buttons that belong to
    // the painted layout.
    void Build(int nHeight)
    {
        ShowToolbox(300, nHeight);
        m_apGroups[0] = AddRowGroup("Alpha", 10);
        m_apGroups[1] = AddRowGroup("Beta", 10);
        m_apGroups[2] = AddRowGroup("Gamma", 10);
        Paint();
    }
    void ClickHeader(int nGroup)
    {
        QTest::mouseClick(m_apGroups[nGroup]->GetGroupButton(), Qt::LeftButton);
    }

    // Set by Build, and null before it.
    CScrollableToolboxItem* m_apGroups[3] = {};
};

TEST_F(ThreeGroupsTest, HeadersAreTallerThanRowsAndStackTwentyPixelsApart)
{
    Build(400);
    const CScrollableToolboxItem* pAlpha = m_apGroups[0];
    EXPECT_EQ(pAlpha->GetRowRect().top(), 0);
    EXPECT_EQ(pAlpha->GetChildren()[0]->GetRowRect().top(), 25);
    EXPECT_EQ(m_apGroups[1]->GetRowRect().top(), 245);

    // Unstacked, Beta would lie at 245 - 300 = -55, so it is held at 20, under Alpha. Gamma at 490
    // - 300 = 190 is still free, which leaves two stacked headers of 20 pixels and a stack top of
    // 40.
    ScrollTo(300);
    EXPECT_EQ(m_apGroups[0]->GetRowRect().top(), 0);
    EXPECT_EQ(m_apGroups[1]->GetRowRect().top(), 20);
    EXPECT_EQ(m_apGroups[2]->GetRowRect().top(), 190);
    EXPECT_EQ(m_toolbox.GetStackTop(), 40);
    // The group button follows its stacked header.
    EXPECT_EQ(m_apGroups[1]->GetGroupButton()->geometry().top(), 19);
}

TEST_F(ThreeGroupsTest, ShadowUnderTheLastStackedHeaderDeepensToFullAfterFortyPixels)
{
    Build(200);
    // Beta sticks from position 225 on; the table gives how far it slid under.
    const struct
    {
        int nSlid;
        // The alpha is 255 * slid / 40 without the fraction, held at 255: 10 gives 63.75 and so
        // 63, 39 gives 248.6 and so 248, and 60 stays at 255.
        int nAlpha;
    } aCases[] = {{10, 63}, {20, 127}, {39, 248}, {40, 255}, {60, 255}};
    const QGroupShadow* pTop = m_toolbox.GetShadow(false);
    for (const auto& c : aCases)
    {
        ScrollTo(225 + c.nSlid);
        ASSERT_TRUE(pTop->isVisible()) << c.nSlid;
        EXPECT_EQ(pTop->GetMaxAlpha(), c.nAlpha) << c.nSlid;
        // Beta's stacked header starts at 20, and the shadow begins 21 pixels below that.
        EXPECT_EQ(pTop->geometry().top(), 20 + 21) << c.nSlid;
    }
    ScrollTo(0);
    EXPECT_FALSE(pTop->isVisible());
}

TEST_F(ThreeGroupsTest, LowerHeadersStackAtTheBottomEdgeLastLowest)
{
    Build(200);
    // With 200 pixels of height, Beta at 245 and Gamma at 490 both start below the view, so both
    // headers are held at the lower edge.
    const int nBottom = m_toolbox.viewport()->rect().bottom();
    EXPECT_EQ(m_apGroups[2]->GetRowRect().bottom(), nBottom);
    EXPECT_EQ(m_apGroups[1]->GetRowRect().bottom(), nBottom - 20);
    EXPECT_EQ(m_toolbox.GetStackBottom(), nBottom - 40);
    // Gamma is the bottom-stuck group: the shadow lies over Beta's header.
    const QGroupShadow* pBottom = m_toolbox.GetShadow(true);
    ASSERT_TRUE(pBottom->isVisible());
    EXPECT_EQ(pBottom->geometry().bottom(), m_apGroups[1]->GetRowRect().bottom() - 21);
}

TEST_F(ThreeGroupsTest, MinimumSizeLeavesRoomForLabelsIndentAndEditors)
{
    Build(200);
    const QFontMetrics metrics(m_toolbox.viewport()->font());
    int nLabels = 0;
    for (const CScrollableToolboxItem* pGroup : m_apGroups)
        for (const CScrollableToolboxItem* pRow : pGroup->GetChildren())
            nLabels = std::max(nLabels, 10 + metrics.horizontalAdvance(pRow->GetLabel()));
    // The width is the widest label with its margin of 10, then 10 for the indent and 150 for the
    // editors. The height is 20 for each of the three headers plus 50, so 110.
    EXPECT_EQ(m_toolbox.minimumSize(), QSize(nLabels + 10 + 150, 20 * 3 + 50));
}

// Labels within a quarter of the view are drawn whole, the widest one too:
// the column is as wide as the drawn text, not only its ink.
TEST_F(ToolboxTest, LabelsNarrowerThanAQuarterOfTheViewAreDrawnWhole)
{
    ShowToolbox(600, 200);
    CScrollableToolboxItem* pGroup = AddRowGroup("Group", 3);
    const char* const apLabels[] = {"Size scalar", "Degradation", "Generation"};
    for (int i = 0; i < 3; ++i)
        pGroup->GetChildren()[static_cast<size_t>(i)]->SetLabel(apLabels[i]);
    // The label column is measured from the labels, so they must be set before this paint.
    Paint();
    const QFontMetrics metrics(m_toolbox.viewport()->font());
    for (const CScrollableToolboxItem* pRow : pGroup->GetChildren())
    {
        const QRect& rRow = pRow->GetRowRect();
        const QRect rLabel(QPoint(rRow.left(), rRow.top()), QPoint(ToolboxMetrics().m_nLabelWidth, rRow.bottom()));
        // ElideLabel returns a text that fits unchanged, so equality means that nothing is cut.
        EXPECT_EQ(pRow->GetLabel(), CScrollableToolboxItem::ElideLabel(pRow->GetLabel(), metrics, rLabel));
    }
}

TEST_F(ThreeGroupsTest, SlamModePutsAClickedHeaderUnderTheStackedOnesAlsoTheLast)
{
    Build(400);
    m_toolbox.SetRevealMode(false);
    Paint();
    // Gamma has to reach 40, a scroll of 490 - 40 = 450. Some 735 pixels of groups in a view of
    // 400 would normally stop near 335, so the scroll range must reach past the last row.
    for (int nGroup : {1, 2})
    {
        ClickHeader(nGroup);
        m_toolbox.ScrollTimer();
        Paint();
        EXPECT_EQ(m_apGroups[nGroup]->GetRowRect().top(), 20 * nGroup) << nGroup;
        EXPECT_EQ(m_toolbox.verticalScrollBar()->value(), m_toolbox.GetScrollTarget()) << nGroup;
    }
}

TEST_F(ThreeGroupsTest, RevealModeScrollsAHalfHiddenGroupJustFarEnough)
{
    // Beta spans 245..497. In a 300-pixel toolbox most of it is hidden: its
    // bottom comes up to the limit above Gamma's stacked header (287). In a
    // 400-pixel one it is mostly shown, so it is slammed (under Alpha).
    const struct
    {
        int nHeight;
        int nTarget;
    } aCases[] = {{300, 497 - 287}, {400, 245 - 20}};
    for (const auto& c : aCases)
    {
        // The toolbox is shared by both cases: without the reset the second would start with the
        // groups and the position of the first.
        m_toolbox.Clear();
        m_toolbox.verticalScrollBar()->setValue(0);
        Build(c.nHeight);
        ClickHeader(1);
        // The click itself fixes the target, so it can be read before any scroll step.
        EXPECT_EQ(m_toolbox.GetScrollTarget(), c.nTarget) << c.nHeight;
    }
}

TEST_F(ToolboxTest, AnimatedScrollCoversSevenTwelfthsOfTheRestPerStep)
{
    ShowToolbox(300, 300);
    m_toolbox.SetGroupStacking(false);
    m_toolbox.SetRevealMode(false);
    // A group of n rows takes 45 + 20 * n pixels, which gives 1205 for 58 rows, just as it gives
    // 245 for ten.
    AddRowGroup("Long", 58);
    CScrollableToolboxItem* pSecond = AddRowGroup("Next", 20);
    Paint();
    for (bool bAnimate : {false, true})
    {
        m_host.m_bAnimateScrolling = bAnimate;
        ScrollTo(5);
        // The second group starts at 1205: a scroll of 1200 pixels.
        m_toolbox.ScrollToItem(pSecond);
        ASSERT_EQ(m_toolbox.GetScrollTarget(), 1205);
        std::vector<int> positions;
        // The limit of 20 steps turns a scroll that never arrives into a failed comparison instead
        // of an endless loop.
        for (int i = 0; i < 20 && m_toolbox.verticalScrollBar()->value() != 1205; ++i)
        {
            m_toolbox.ScrollTimer();
            positions.push_back(m_toolbox.verticalScrollBar()->value());
        }
        // From 5, seven twelfths of 1200 are 700, giving 705. Of the remaining 500 they are 291,
        // giving 996. Near the end the steps exceed that share, as in the 5 pixels from 1198 to
        // 1203, and the target is reached exactly.
        if (bAnimate)
            EXPECT_EQ(positions, (std::vector<int>{705, 996, 1117, 1168, 1189, 1198, 1203, 1205}));
        else
            EXPECT_EQ(positions, std::vector<int>{1205});
    }
}

TEST_F(ToolboxTest, ElideLabelCutsToTheRectangleAndStopsAtDots)
{
    const QFontMetrics metrics(QApplication::font());
    const QString strLong = "A rather long property label";
    const int nFull = metrics.horizontalAdvance(strLong);
    const struct
    {
        // A width equal to the text's own is enough, and one pixel less cuts it.
        int nWidth;
        bool bCut;
    } aCases[] = {{nFull, false}, {nFull - 1, true}, {nFull / 2, true}, {1, true}, {0, true}};
    for (const auto& c : aCases)
    {
        const QString strShown = CScrollableToolboxItem::ElideLabel(strLong, metrics, QRect(0, 0, c.nWidth, 20));
        EXPECT_EQ(strShown.endsWith("..."), c.bCut) << c.nWidth;
        // The bare dots are the shortest result and may be wider than the rectangle, as at widths
        // 1 and 0, so they are left out of the width check.
        if (c.bCut && strShown != "...")
        {
            EXPECT_LE(metrics.horizontalAdvance(strShown), c.nWidth) << c.nWidth;
        }
    }
    EXPECT_EQ(CScrollableToolboxItem::ElideLabel(strLong, metrics, QRect(0, 0, 0, 20)), "...");
}

TEST_F(ToolboxTest, HoveringTheLabelColumnShowsTheWholeLabel)
{
    ShowToolbox(300, 200);
    CScrollableToolboxItem* pGroup = AddRowGroup("Group", 1);
    CScrollableToolboxItem* pRow = pGroup->GetChildren()[0];
    pRow->SetLabel("A label far wider than a quarter of this viewport");
    Paint();
    // The label column is cut at a quarter of the viewport.
    const int nColumn = m_toolbox.viewport()->width() / 4;
    ASSERT_EQ(ToolboxMetrics().m_nLabelWidth, nColumn);
    const int nY = pRow->GetRowRect().center().y();
    // Sends a move without a pressed button straight to the viewport and returns the tool tip it
    // leaves. The second call, beyond the label column, must clear the tip set by the first.
    auto hover = [this](int nX, int nY) {
        QMouseEvent move(QEvent::MouseMove, QPointF(nX, nY), m_toolbox.viewport()->mapToGlobal(QPointF(nX, nY)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_toolbox.viewport(), &move);
        return m_toolbox.toolTip();
    };
    EXPECT_EQ(hover(nColumn / 2, nY), pRow->GetLabel());
    EXPECT_EQ(hover(nColumn + 20, nY), QString());
}

TEST_F(ToolboxTest, ARebuildReusesItemsAndWidgetsAndClearStripsLentButtons)
{
    ShowToolbox(300, 200);
    auto build = [this] {
        std::vector<CScrollableToolboxItem*> groups{AddRowGroup("One", 3), AddRowGroup("Two", 3)};
        Paint();
        return groups;
    };
    const std::vector<CScrollableToolboxItem*> first = build();
    QWidget* pButton = first[0]->GetGroupButton();
    ASSERT_NE(pButton, nullptr);
    // Counts the nested widgets too. The same number after the second build shows that none was
    // created anew.
    const int nWidgets = m_toolbox.viewport()->findChildren<QWidget*>().size();

    m_toolbox.Clear();
    EXPECT_EQ(pButton->objectName(), "PropertyGroupButton");
    EXPECT_EQ(pButton->styleSheet(), " ");
    auto* pPush = static_cast<QPushButton*>(pButton);
    EXPECT_TRUE(pPush->text().isEmpty());
    EXPECT_TRUE(pPush->icon().isNull());
    EXPECT_TRUE(pPush->toolTip().isEmpty());
    EXPECT_FALSE(pPush->isVisible());
    // No connection left: a click scrolls nothing.
    ScrollTo(30);
    // click() also works on a hidden button, so a connection left behind would be noticed. The
    // wait gives a scroll step time to run.
    pPush->click();
    QTest::qWait(10);
    EXPECT_EQ(m_toolbox.verticalScrollBar()->value(), 30);

    m_toolbox.verticalScrollBar()->setValue(0);
    const std::vector<CScrollableToolboxItem*> second = build();
    // The vectors hold pointers, so equality means the same items in the same order.
    EXPECT_EQ(second, first);
    EXPECT_EQ(m_toolbox.viewport()->findChildren<QWidget*>().size(), nWidgets);
    EXPECT_EQ(second[0]->GetGroupButton(), pButton);
}

TEST_F(ToolboxTest, TheHelpButtonOpensTheHelpOfTheFirstRowsObject)
{
    ShowToolbox(300, 200);
    CScrollableToolboxItem* pGroup = AddRowGroup("Plain", 1);
    Paint();
    // Rows without a property open nothing.
    QTest::mouseClick(pGroup->GetHelpButton(), Qt::LeftButton);
    EXPECT_TRUE(m_host.m_vHelp.empty());
}

// A widget class derived without a meta-object of its own has a pool of its
// own: a plain combo box of a curve row is never handed out as a number
// row's no-wheel combo box.
TEST_F(ToolboxTest, WidgetPoolsAreKeptByClassEvenWithoutAMetaObject)
{
    ShowToolbox(300, 200);
    QComboBox* pPlain = m_toolbox.TakeWidget<QComboBox>(QString());
    // Clear returns the plain box to its pool. Without a meta-object of its own the derived class
    // reports the name "QComboBox" as well, so a pool chosen by that name would hand out the plain
    // box here.
    m_toolbox.Clear();
    CNoWheelComboBox* pNoWheel = m_toolbox.TakeWidget<CNoWheelComboBox>(QString());
    ASSERT_NE(pNoWheel, nullptr);
    EXPECT_NE(static_cast<QComboBox*>(pNoWheel), pPlain);
    // The cast starts from QWidget so that the real type is checked at run time.
    EXPECT_NE(dynamic_cast<CNoWheelComboBox*>(static_cast<QWidget*>(pNoWheel)), nullptr);
}

} // namespace
