/*
 * Checks the toolbox row that edits a curve property: its number field, the variance button, the
 * enable box and combo, and the two curve buttons. AddRow creates the same curve on both objects
 * and binds the pair to one row; Show then puts the group on screen, after which InRow finds the
 * widgets lying on a given row. Most input is expected to reach both objects. The variance switch
 * is shared by the rows through the metrics, so flipping it from one row changes what the others
 * show and edit.
 */
#include "CDoubleSpinBox.h"
#include "CSplineButton.h"
#include "CSplineProperty.h"
#include "CStiSpline.h"
#include "CThumbWheel.h"
#include "TestPropertyContainer.h"
#include "ToolboxFixture.h"
#include "ToolboxMetrics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace
{

// The parts that most rows here are built with: a value, a variance and both curves. Tests add the
// enable flag where they need the check box.
constexpr uint8_t kFull = CSplineProperty::kHasValue | CSplineProperty::kHasVariance |
                          CSplineProperty::kHasParentCurve | CSplineProperty::kHasProfileCurve;

// Curve rows over two objects.
class CurveItemTest : public ToolboxTest
{
protected:
    void SetUp() override
    {
        ToolboxTest::SetUp();
        ShowToolbox(500, 300);
        m_pGroup = m_toolbox.TakeItem<CStiProperty>();
        m_pGroup->SetLabel("Shape");
    }
    // The variance switch is shared state, and some tests here leave it on.
    void TearDown() override { ToolboxMetrics().m_bVarianceMode = false; }

    CStiSpline* AddRow(const char* pName, uint8_t uiFlagsA, uint8_t uiFlagsB, bool bBounded = true)
    {
        std::vector<ZelProperty*> properties;
        for (TestPropertyContainer& object : m_objects)
        {
            auto* pCurve = new CSplineProperty(pName, &object);
            object.AddProperty(pCurve);
            pCurve->SetAllFlags(uiFlagsA, uiFlagsB);
            // The clamp decides which widget sits beside the field: a slider for a bounded value,
            // a thumb wheel for an unbounded one. Tests that reach for the wheel pass false.
            if (bBounded)
                pCurve->SetValueClamp(0.0f, 10.0f);
            properties.push_back(pCurve);
        }
        CStiSpline* pRow = m_toolbox.TakeItem<CStiSpline>();
        pRow->SetLabel(QString(pName).section(':', -1));
        pRow->SetProperties(properties);
        m_pGroup->AddChild(pRow);
        return pRow;
    }
    void Show()
    {
        m_toolbox.AddItem(m_pGroup);
        Paint();
    }
    CSplineProperty* Curve(int nObject, const char* pName)
    {
        return static_cast<CSplineProperty*>(m_objects[nObject].FindProperty(pName));
    }
    // The visible lent widgets of the row's line.
    template <class W> std::vector<W*> InRow(const CStiSpline* pRow, const char* pName = "") const
    {
        // The widgets of different rows are siblings in the viewport, so a row's own are told
        // apart by position: the centre must lie inside the row's rectangle. The order of the
        // result is that of the children, not from left to right.
        std::vector<W*> widgets;
        for (W* pWidget : m_toolbox.viewport()->findChildren<W*>(pName, Qt::FindDirectChildrenOnly))
            if (pWidget->isVisible() && pRow->GetRowRect().contains(pWidget->geometry().center()))
                widgets.push_back(pWidget);
        return widgets;
    }

    TestPropertyContainer m_objects[2] = {TestPropertyContainer("A"), TestPropertyContainer("B")};
    CStiProperty* m_pGroup = nullptr;
};

TEST_F(CurveItemTest, TheVarianceButtonReadsTheVarianceMagnitude)
{
    const struct
    {
        float fVariance;
        const char* pText;
    } aCases[] = {{0.25f, ".25"}, {2.5f, "2.5"}, {42.4f, "42"}, {0.0f, "+/-"}, {5000.0f, "+/-"}, {-0.5f, ".50"}};
    for (const auto& c : aCases)
        EXPECT_EQ(CStiSpline::VarianceText(c.fVariance), c.pText) << c.fVariance;
}

TEST_F(CurveItemTest, TheVarianceButtonSwitchesEveryRowAndFocusesItsField)
{
    CStiSpline* pFirst = AddRow("Shape:Length", kFull, 0);
    CStiSpline* pSecond = AddRow("Shape:Radius", kFull, 0);
    for (int i = 0; i < 2; ++i)
    {
        Curve(i, "Shape:Length")->SetVariance(0.25f);
        Curve(i, "Shape:Radius")->SetVariance(0.75f);
    }
    Show();
    ASSERT_EQ(InRow<QPushButton>(pFirst, "VarianceButton").size(), 1u);
    EXPECT_EQ(InRow<QPushButton>(pFirst, "VarianceButton")[0]->text(), ".25");
    EXPECT_EQ(InRow<QSlider>(pSecond).size(), 1u);

    // The button of the second row is clicked, yet the first must switch too. The focus goes to
    // the field of the clicked row.
    QTest::mouseClick(InRow<QPushButton>(pSecond, "VarianceButton")[0], Qt::LeftButton);
    EXPECT_TRUE(ToolboxMetrics().m_bVarianceMode);
    ASSERT_FALSE(m_app.PropertyBarRefreshes().empty());
    // The click leaves a recorded refresh request; the rows take on their new widgets when the
    // test lays the toolbox out again.
    m_toolbox.Relayout();
    const std::pair<CStiSpline*, double> rows[] = {{pFirst, 0.25}, {pSecond, 0.75}};
    for (const auto& [pRow, dVariance] : rows)
    {
        auto* pSpin = static_cast<CDoubleSpinBox*>(pRow->GetGroupButton());
        EXPECT_DOUBLE_EQ(pSpin->value(), dVariance);
        EXPECT_TRUE(pSpin->styleSheet().contains("VarianceIcon.png"));
        EXPECT_EQ(InRow<QPushButton>(pRow, "VarianceButton")[0]->text(), "#");
        // The slider belongs to the value, so it disappears while the field shows the variance.
        EXPECT_TRUE(InRow<QSlider>(pRow).empty());
    }
    QLineEdit* pEdit = pSecond->GetGroupButton()->findChild<QLineEdit*>();
    // Asks the window for its focus widget, which works even if the test window is not the active
    // one. The field may hand its focus on to its line edit, so either counts.
    const QWidget* pFocus = m_toolbox.window()->focusWidget();
    EXPECT_TRUE(pFocus == pSecond->GetGroupButton() || pFocus == pEdit);
    // The whole text is selected, so that typing replaces the old variance at once.
    EXPECT_EQ(pEdit->selectedText(), pEdit->text());
}

TEST_F(CurveItemTest, TypingInVarianceModeChangesOnlyVariances)
{
    CStiSpline* pRow = AddRow("Shape:Length", kFull, 0);
    // Set before the row is first laid out, so the field starts out showing the variance.
    ToolboxMetrics().m_bVarianceMode = true;
    Show();
    auto* pSpin = static_cast<CDoubleSpinBox*>(pRow->GetGroupButton());
    pSpin->setFocus();
    pSpin->selectAll();
    QTest::keyClicks(pSpin, "0.5");
    QTest::keyClick(pSpin, Qt::Key_Return);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FLOAT_EQ(Curve(i, "Shape:Length")->GetVariance(), 0.5f);
        // The curves still have their initial value of 1, so the typed 0.5 went nowhere else.
        EXPECT_FLOAT_EQ(Curve(i, "Shape:Length")->GetCurveValue(), 1.0f);
    }
    EXPECT_EQ(m_app.UndoPushesOf("property change").size(), 2u);
}

TEST_F(CurveItemTest, AnUncheckedEnableBoxDisablesTheRowsEditors)
{
    CStiSpline* pRow = AddRow("Shape:Length", kFull | CSplineProperty::kHasEnable, 0, false);
    Show();
    ASSERT_EQ(InRow<QCheckBox>(pRow).size(), 1u);
    QCheckBox* pBox = InRow<QCheckBox>(pRow)[0];
    EXPECT_FALSE(pBox->isChecked());
    // Using at(0) makes a missing widget throw, where an index on an empty vector would be
    // undefined. With the two curve buttons added below, the list comes to five.
    std::vector<QWidget*> editors{pRow->GetGroupButton(), InRow<CThumbWheel>(pRow).at(0),
                                  InRow<QPushButton>(pRow, "VarianceButton").at(0)};
    for (CSplineButton* pCurve : InRow<CSplineButton>(pRow, "CurveButton"))
        editors.push_back(pCurve);
    ASSERT_EQ(editors.size(), 5u);
    for (QWidget* pEditor : editors)
        EXPECT_FALSE(pEditor->isEnabled()) << pEditor->metaObject()->className();
    QTest::mouseClick(pBox, Qt::LeftButton);
    // Looks at the second object, to show that the box sets more than the first one bound.
    EXPECT_TRUE(Curve(1, "Shape:Length")->IsCurveEnabled());
    m_toolbox.Relayout();
    // These are the pointers gathered before the click, so the row has to keep the same widgets
    // through the new layout.
    for (QWidget* pEditor : editors)
        EXPECT_TRUE(pEditor->isEnabled()) << pEditor->metaObject()->className();
}

TEST_F(CurveItemTest, AnEnabledComboOfMinusOneShowsGenAndStoresZero)
{
    CStiSpline* pRow = AddRow("Shape:Length", kFull | CSplineProperty::kHasEnable, CSplineProperty::kHasEnabledCombo);
    Curve(0, "Shape:Length")->SetEnabledCombo(-1);
    Show();
    ASSERT_EQ(InRow<QComboBox>(pRow).size(), 1u);
    EXPECT_EQ(InRow<QComboBox>(pRow)[0]->currentText(), "Gen");
    // Showing the row is enough to turn the stored -1 into 0; nobody has touched the combo box.
    EXPECT_EQ(Curve(0, "Shape:Length")->GetEnabledCombo(), 0);
}

TEST_F(CurveItemTest, ARoundedValueMovesByPixelsAndWholeSteps)
{
    CStiSpline* pRow = AddRow("Shape:Count", kFull, CSplineProperty::kRounded, false);
    Show();
    CThumbWheel* pWheel = InRow<CThumbWheel>(pRow).at(0);
    const int nY = pWheel->height() / 2;
    for (auto [eType, nX, buttons] : {std::tuple{QEvent::MouseButtonPress, 5, Qt::MouseButtons(Qt::LeftButton)},
                                      std::tuple{QEvent::MouseMove, 30, Qt::MouseButtons(Qt::LeftButton)},
                                      std::tuple{QEvent::MouseButtonRelease, 30, Qt::MouseButtons(Qt::NoButton)}})
    {
        QMouseEvent event(eType, QPointF(nX, nY), pWheel->mapToGlobal(QPointF(nX, nY)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(pWheel, &event);
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(Curve(i, "Shape:Count")->GetCurveValue(), 1.0f + 0.25f + 1.0f, 1e-5);
}

TEST_F(CurveItemTest, OnlyTheButtonOfDifferingCurvesPaintsTheMixedBackground)
{
    CStiSpline* pRow = AddRow("Shape:Length", kFull, 0);
    // The parent curves are alike and the profile curves differ, so exactly one of the two buttons
    // has mixed content.
    Curve(0, "Shape:Length")->EnableParentSpline()->SetPreset(3);
    Curve(1, "Shape:Length")->EnableParentSpline()->SetPreset(3);
    Curve(0, "Shape:Length")->EnableProfileSpline()->SetPreset(1);
    Curve(1, "Shape:Length")->EnableProfileSpline()->SetPreset(5);
    Show();
    const std::vector<CSplineButton*> buttons = InRow<CSplineButton>(pRow, "CurveButton");
    ASSERT_EQ(buttons.size(), 2u);
    const QColor cMixed = buttons[0]->palette().color(QPalette::Disabled, QPalette::Window).darker(110);
    const QColor cPlain = buttons[0]->palette().color(QPalette::Active, QPalette::Window);
    // Row 1 lies above the thumbnail: the button's background shows there.
    auto distance = [](CSplineButton* pButton, const QColor& cExpected) {
        const QColor cShown = pButton->grab().toImage().pixelColor(pButton->width() / 2, 1);
        // The distance is the largest difference among the three colour channels. Up to 2 is
        // accepted below, which allows for rounding when the button is painted.
        return std::max({std::abs(cShown.red() - cExpected.red()), std::abs(cShown.green() - cExpected.green()),
                         std::abs(cShown.blue() - cExpected.blue())});
    };
    // The left button is the parent curve's. The order in the vector need not match the screen, so
    // the two are told apart by x.
    const bool bParentLeft = buttons[0]->x() < buttons[1]->x();
    EXPECT_LE(distance(bParentLeft ? buttons[0] : buttons[1], cPlain), 2);
    EXPECT_LE(distance(bParentLeft ? buttons[1] : buttons[0], cMixed), 2);
}

} // namespace
