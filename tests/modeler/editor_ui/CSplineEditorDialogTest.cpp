/*
 * Drives the curve editor window through its form widgets and synthetic mouse events, then reads
 * the bound curves back to see what an edit did. The fixture gives three objects one curve each; a
 * test binds the first few of them with Open, acts on a widget or on the editor's model, and
 * compares the curves and the recorded undo pushes. Records are cleared right before the step
 * whose pushes are counted, because opening the window or filling its fields comes first. The
 * window is one member that several tests open more than once, so a later Open has to replace what
 * the earlier one left.
 */
#include "CSplineEditorDialog.h"

#include "CDoubleSpinBox.h"
#include "CNoWheelComboBox.h"
#include "CSplineProperty.h"
#include "EditorUiFixture.h"
#include "RecordingEditorHost.h"
#include "TestPropertyContainer.h"
#include "gl/CBezierSplineEditor.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace
{

// Three objects with a curve property "Length" that has both curves.
class CurveDialogTest : public EditorUiTest
{
protected:
    void SetUp() override
    {
        EditorUiTest::SetUp();
        for (int i = 0; i < 3; ++i)
        {
            m_apCurves[i] = new CSplineProperty("Length", &m_objects[i]);
            m_objects[i].AddProperty(m_apCurves[i]);
            // Both curve flags are set so that a test can open either mode. The title test clears
            // the profile flag again to reach the fallback to parent mode.
            m_apCurves[i]->SetAllFlags(CSplineProperty::kHasValue | CSplineProperty::kHasParentCurve |
                                           CSplineProperty::kHasProfileCurve,
                                       CSplineProperty::kHasParentLevel);
        }
    }
    // Copies the first nCount pointers, converted to the base type that Open takes. nCount must
    // stay within 0 to 3, the size of the array, since nothing checks it.
    std::vector<ZelProperty*> Bound(int nCount) const
    {
        return std::vector<ZelProperty*>(m_apCurves, m_apCurves + nCount);
    }
    // The X range 0 to 1 equals the curve's own x range. The point field test calls the dialog
    // directly because it needs another range.
    void Open(int nCount, int nMode) { m_dialog.Open(Bound(nCount), nMode, QPoint(100, 100), 0.0f, 1.0f); }
    // Sends a mouse event to the editor at a curve position of the view -0.5 .. 1.5.
    void Mouse(QEvent::Type eType, float x, float y, Qt::MouseButton eButton, Qt::MouseButtons buttons)
    {
        // Maps curve coordinates to pixels over a view two units wide and high. Widget y grows
        // downwards, so y is subtracted from the height: y = 1.0 gives 1.5 / 2 = 0.75 of the
        // height from the bottom, a quarter from the top. The result is right only while the
        // model's view is -0.5 to 1.5 on both axes, so a caller sets that view first.
        CBezierSplineEditor* pEditor = m_dialog.Form().m_pwEditor;
        const QPointF pt((x + 0.5f) / 2.0f * pEditor->width(), pEditor->height() - (y + 0.5f) / 2.0f * pEditor->height());
        QMouseEvent event(eType, pt, pEditor->mapToGlobal(pt), eButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(pEditor, &event);
    }
    // Counts the "curve edit" pushes that name this object, so a push under another label does not
    // disturb the result.
    size_t PushesFor(const ZelPropertyContainer* pObject) const
    {
        const auto pushes = m_app.UndoPushesOf("curve edit");
        return static_cast<size_t>(std::count(pushes.begin(), pushes.end(), pObject));
    }

    RecordingEditorHost m_host;
    TestPropertyContainer m_objects[3] = {TestPropertyContainer("Branches"), TestPropertyContainer("B"),
                                          TestPropertyContainer("C")};
    CSplineProperty* m_apCurves[3] = {};
    // Declared last and therefore destroyed first, while the objects whose curves it may still be
    // bound to exist.
    CSplineEditorDialog m_dialog{nullptr};
};

TEST_F(CurveDialogTest, TitleNamesTheCurvesAndAPropertyWithoutProfileOpensInParentMode)
{
    const struct
    {
        int nCount;
        int nMode;
        // Flag bits taken away from and added to the first curve before the window opens. The
        // third case asks for profile mode without a profile curve and must end up in parent mode;
        // the fourth keeps profile mode but changes the last word of the title.
        uint8_t uiClearA;
        uint8_t uiSetA;
        const char* pTitle;
    } aCases[] = {
        {1, CSplineEditorDialog::ParentMode, 0, 0, "Curve - Branches.Length.Parent"},
        {3, CSplineEditorDialog::ProfileMode, 0, 0, "Curve - (3 selected).Profile"},
        {1, CSplineEditorDialog::ProfileMode, CSplineProperty::kHasProfileCurve, 0, "Curve - Branches.Length.Parent"},
        {1, CSplineEditorDialog::ProfileMode, 0, CSplineProperty::kProfileIsDistribution,
         "Curve - Branches.Length.Distribution"},
    };
    for (const auto& c : aCases)
    {
        const uint8_t uiFlags = m_apCurves[0]->GetFlagsA();
        m_apCurves[0]->SetAllFlags((uiFlags & ~c.uiClearA) | c.uiSetA, m_apCurves[0]->GetFlagsB());
        Open(c.nCount, c.nMode);
        EXPECT_EQ(m_dialog.windowTitle().toStdString(), c.pTitle);
        // Compares against the mode the window settled on, not the requested one, which differs in
        // the third case.
        EXPECT_EQ(m_dialog.Form().m_pwEditor->Model().IsProfile(), m_dialog.IsProfileMode());
        // Puts the flags back so that the next case starts from the fixture's state.
        m_apCurves[0]->SetAllFlags(uiFlags, m_apCurves[0]->GetFlagsB());
    }
    EXPECT_EQ(m_dialog.Form().m_pwEditor->Model().GetSplineProperty(), *m_dialog.BoundProperties().begin());
}

TEST_F(CurveDialogTest, TheLevelListSpansTheCommonLevelsAndStoresTheChoiceInAll)
{
    // The ranges 1 to 8 and 2 to 8 share the levels 2 to 8, which makes seven entries. The list
    // counts from one, so it runs from "3" to "9".
    m_apCurves[0]->SetParentLevelClamp(1, 8);
    m_apCurves[1]->SetParentLevelClamp(2, 8);
    m_apCurves[0]->SetParentLevel(2);
    m_apCurves[1]->SetParentLevel(2);
    Open(2, CSplineEditorDialog::ParentMode);
    CNoWheelComboBox* pList = m_dialog.Form().m_pwParent;
    ASSERT_EQ(pList->count(), 7);
    EXPECT_EQ(pList->itemText(0), "3");
    EXPECT_EQ(pList->itemText(6), "9");
    EXPECT_TRUE(pList->isEnabled());
    // The text "4" stands for the stored level 3, one less than what is shown.
    pList->setCurrentIndex(pList->findText("4"));
    EXPECT_EQ(m_apCurves[0]->GetParentLevel(), 3u);
    EXPECT_EQ(m_apCurves[1]->GetParentLevel(), 3u);
    // Profile mode has no level.
    Open(2, CSplineEditorDialog::ProfileMode);
    EXPECT_FALSE(pList->isEnabled());
    EXPECT_EQ(pList->count(), 0);
}

TEST_F(CurveDialogTest, APresetReachesEveryBoundCurveAndTheListReturnsToItsTitle)
{
    Open(3, CSplineEditorDialog::ProfileMode);
    // Drops whatever opening the window recorded, so the counts at the end belong to the preset
    // alone.
    m_app.ClearRecords();
    CNoWheelComboBox* pPresets = m_dialog.Form().m_pwPresets;
    ASSERT_EQ(pPresets->count(), 14);
    EXPECT_EQ(pPresets->itemText(10), "Bell");
    EXPECT_FALSE(pPresets->itemIcon(10).isNull()) << "the preset pictures are compiled in";
    pPresets->setCurrentIndex(10);
    for (CSplineProperty* pCurve : m_apCurves)
    {
        const auto& points = pCurve->GetProfileCurve()->GetControlPoints();
        ASSERT_EQ(points.size(), 3u);
        EXPECT_FLOAT_EQ(points[1].y, 1.0f);
        EXPECT_FLOAT_EQ(points[1].length, 0.2f);
    }
    // Back on the title entry, choosing the same preset again is once more a change of index; a
    // combo box does not signal a change to the index it already has.
    EXPECT_EQ(pPresets->currentIndex(), 0);
    EXPECT_EQ(m_dialog.Form().m_pwEditor->Model().Knots().size(), 3u);
    for (const TestPropertyContainer& object : m_objects)
        EXPECT_EQ(PushesFor(&object), 1u);
}

// One "curve edit" per object per drag; while the model may not recompute
// during the drag, the other objects follow at the release.
TEST_F(CurveDialogTest, ADragEditsEveryBoundCurveWithOneUndoRecordPerObject)
{
    for (bool bForbid : {false, true})
    {
        // Restores the starting shape for the second round, with its middle point at (0.5, 1.0),
        // where the mouse presses. Without it that round would start from the point the first one
        // dragged away.
        for (CSplineProperty* pCurve : m_apCurves)
            pCurve->EnableParentSpline()->SetPreset(10);
        Open(3, CSplineEditorDialog::ParentMode);
        // Mouse() computes its pixels for exactly this view.
        m_dialog.Form().m_pwEditor->Model().SetView({-0.5f, 1.5f, -0.5f, 1.5f});
        m_app.ClearRecords();
        m_host.m_bForbidCurveEditCompute = bForbid;
        // The application's input state is kept in step with the left button in the events: set
        // for the drag, cleared just before the release.
        m_app.m_abNavigationInput[0] = true;
        Mouse(QEvent::MouseMove, 0.5f, 1.0f, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, 0.5f, 1.0f, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, 0.55f, 0.9f, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, 0.6f, 0.8f, Qt::NoButton, Qt::LeftButton);
        // The editor edits the first bound property; the window copies.
        const ZelBezierSpline* pEdited = (*m_dialog.BoundProperties().begin())->GetParentCurve();
        const CSplineProperty* pOther = *m_dialog.BoundProperties().rbegin();
        ASSERT_NEAR(pEdited->GetControlPoints()[1].x, 0.6f, 0.01f);
        // With computing forbidden the other curve still has its old x of 0.5 here. Otherwise it
        // has already followed to 0.6.
        EXPECT_NEAR(pOther->GetParentCurve()->GetControlPoints()[1].x, bForbid ? 0.5f : 0.6f, 0.01f);
        m_app.m_abNavigationInput[0] = false;
        Mouse(QEvent::MouseButtonRelease, 0.6f, 0.8f, Qt::LeftButton, Qt::NoButton);
        for (CSplineProperty* pCurve : m_apCurves)
        {
            const auto& points = pCurve->GetParentCurve()->GetControlPoints();
            EXPECT_FLOAT_EQ(points[1].x, pEdited->GetControlPoints()[1].x) << bForbid;
            EXPECT_FLOAT_EQ(points[1].y, pEdited->GetControlPoints()[1].y) << bForbid;
        }
        // Two moves and, in the forbidden round, a late copy still add up to a single push per
        // object.
        for (const TestPropertyContainer& object : m_objects)
            EXPECT_EQ(PushesFor(&object), 1u) << bForbid;
    }
}

TEST_F(CurveDialogTest, DeactivationHidesUnpinnedAndReleasesPinned)
{
    Open(1, CSplineEditorDialog::ParentMode);
    ASSERT_TRUE(m_dialog.isVisible());
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&m_dialog, &deactivate);
    EXPECT_FALSE(m_dialog.isVisible());

    Open(1, CSplineEditorDialog::ParentMode);
    m_dialog.Form().m_pwPin->click();
    ASSERT_TRUE(m_dialog.IsPinned());
    EXPECT_TRUE(m_dialog.Form().m_pwPin->isChecked());
    // A pinned window loses its curves but stays on screen, so its title turns neutral and its
    // editing widgets are disabled; nothing is bound that they could change.
    QApplication::sendEvent(&m_dialog, &deactivate);
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(m_dialog.windowTitle(), "Curve Editor");
    EXPECT_TRUE(m_dialog.BoundProperties().empty());
    EXPECT_TRUE(m_dialog.Form().m_pwEditor->Model().IsDisabled());
    for (QWidget* pWidget : std::initializer_list<QWidget*>{
             m_dialog.Form().m_pwParent, m_dialog.Form().m_pwCascade, m_dialog.Form().m_pwPresets,
             m_dialog.Form().m_pwX, m_dialog.Form().m_pwY, m_dialog.Form().m_pwEditor, m_dialog.Form().m_pwParentLabel})
        EXPECT_FALSE(pWidget->isEnabled()) << pWidget->objectName().toStdString();
    // Opened again, it is enabled and keeps its place.
    const QPoint ptPlace = m_dialog.pos();
    // Asks for another position than before. The pinned window must ignore it and stay at the
    // place read above.
    m_dialog.Open(Bound(1), CSplineEditorDialog::ParentMode, QPoint(300, 300), 0.0f, 1.0f);
    EXPECT_TRUE(m_dialog.Form().m_pwPresets->isEnabled());
    EXPECT_FALSE(m_dialog.Form().m_pwEditor->Model().IsDisabled());
    EXPECT_EQ(m_dialog.pos(), ptPlace);
}

TEST_F(CurveDialogTest, EscapeDoesNotClose)
{
    Open(1, CSplineEditorDialog::ParentMode);
    // By default Escape closes a QDialog and Return presses its default button. Neither key may
    // hide this window.
    QTest::keyClick(&m_dialog, Qt::Key_Escape);
    QTest::keyClick(&m_dialog, Qt::Key_Return);
    EXPECT_TRUE(m_dialog.isVisible());
}

// The fields show the selected point over the dialog's X range and type it back.
TEST_F(CurveDialogTest, PointFieldsShowAndSetTheSelectedPointOverTheXRange)
{
    m_apCurves[0]->EnableProfileSpline()->SetPreset(10);
    m_apCurves[0]->SetCurveValue(2.0f);
    m_dialog.Open(Bound(1), CSplineEditorDialog::ProfileMode, QPoint(100, 100), 10.0f, 20.0f);
    CBezierSplineEditor* pEditor = m_dialog.Form().m_pwEditor;
    pEditor->Model().Knots()[1].point.selected = true;
    // The selection flag was written straight into the knot, so the model has to report it before
    // the fields show the point. The X field reads 10 + 0.5 * (20 - 10) = 15, the Y field 1.0 *
    // 2.0 = 2.
    pEditor->Model().ReportSelection();
    EXPECT_DOUBLE_EQ(m_dialog.Form().m_pwX->value(), 15.0);
    EXPECT_DOUBLE_EQ(m_dialog.Form().m_pwY->value(), 2.0) << "y is shown times the value";
    m_dialog.Form().m_pwX->setValue(14.0);
    m_dialog.Form().m_pwY->setValue(1.0);
    // Cleared after both fields are set, so the one push counted below comes from finishing the
    // entry.
    m_app.ClearRecords();
    m_dialog.XYEditingFinished();
    EXPECT_EQ(PushesFor(&m_objects[0]), 1u) << "a typed position can be undone";
    const auto& point = m_apCurves[0]->GetProfileCurve()->GetControlPoints()[1];
    // The typed values are converted back: (14 - 10) / 10 = 0.4 for x and 1.0 / 2.0 = 0.5 for y.
    EXPECT_NEAR(point.x, 0.4f, 1e-5f);
    EXPECT_NEAR(point.y, 0.5f, 1e-5f);
}

} // namespace
