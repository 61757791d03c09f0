/*
 * Drives a shown curve editor with mouse and key events and checks the outcome in the control
 * points stored in the property rather than in the widget. The fixture gives the editor a known
 * three-point curve and a bar that counts undo steps, then fixes the view so that pixels and curve
 * positions convert exactly. Tests with the mouse send a move to the spot before they press there,
 * then read the stored points back.
 */
#include "gl/CBezierSplineEditor.h"

#include "CSplineProperty.h"
#include "EditorUiFixture.h"
#include "RecordingSplineBar.h"
#include "TestPropertyContainer.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace
{

// A shown 400 x 400 editor over the unit square (one pixel is 0.0025) on a
// three-point profile curve.
class CurveEditorWidgetTest : public EditorUiTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first; the rest of this method works on top of it.
        EditorUiTest::SetUp();
        m_pCurve = new CSplineProperty("Length", &m_object);
        m_object.AddProperty(m_pCurve);
        ZelBezierSpline* pSpline = m_pCurve->EnableProfileSpline();
        // Enabling hands back a spline whose content the tests do not rely on; clearing it makes
        // indexes 0, 1 and 2 the three points added next.
        pSpline->Clear();
        pSpline->AddPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        pSpline->AddPoint(0.5f, 0.5f, 1.0f, 0.0f, 0.0f);
        pSpline->AddPoint(1.0f, 1.0f, 1.0f, 0.0f, 0.0f);
        m_editor.SetBar(&m_bar);
        m_editor.SetSplineProperty(m_pCurve, true);
        m_editor.RebuildKnots();
        m_editor.SetDisabled(false);
        m_editor.resize(400, 400);
        m_editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_editor));
        // At() is right only for this view: 400 pixels span 0 to 1 on both axes, with y pointing
        // up. A test that changes the view must restore it before using At() again.
        m_editor.Model().SetView({0.0f, 1.0f, 0.0f, 1.0f});
        // Drops what the set-up itself recorded, so a refresh seen later comes from the test's own
        // actions.
        m_app.ClearRecords();
    }
    // Widget pixel of a curve position.
    static QPoint At(float x, float y) { return {qRound(x * 400.0f), 400 - qRound(y * 400.0f)}; }
    const ZelBezierControlPoint& Stored(size_t i) const { return m_pCurve->GetProfileCurve()->GetControlPoints()[i]; }
    size_t StoredCount() const { return m_pCurve->GetProfileCurve()->GetControlPoints().size(); }
    // QTest's moves do not reach a widget under the test display reliably:
    // the event is sent as the window system would.
    void MoveTo(QPoint pt, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // A move is caused by no button, so the button argument stays NoButton and the held ones
        // go into the buttons argument; a drag needs Qt::LeftButton there.
        QMouseEvent event(QEvent::MouseMove, QPointF(pt), QPointF(m_editor.mapToGlobal(pt)), Qt::NoButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&m_editor, &event);
    }
    // Right-clicks at the position; the menu's items are recorded as
    // "text|enabled" and the item named strChoice (if any) is chosen.
    QStringList RightClick(QPoint pt, const QString& strChoice)
    {
        QStringList items;
        // Armed before the click because the items are returned right after the release: the open
        // menu has to hold that call in its own event loop while the timer fires. The captured
        // references to locals depend on this too.
        QTimer::singleShot(50, [&]() {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (pMenu == nullptr)
                return;
            QAction* pChoice = nullptr;
            for (QAction* pAction : pMenu->actions())
            {
                if (pAction->isSeparator() || pAction->menu() != nullptr)
                    continue;
                items << pAction->text() + (pAction->isEnabled() ? "|on" : "|off");
                if (pAction->text() == strChoice)
                    pChoice = pAction;
            }
            // Return runs the active item and closes the menu. Without a match the menu is closed
            // by hand, since an open one would keep the click from returning.
            if (pChoice != nullptr)
            {
                pMenu->setActiveAction(pChoice);
                QTest::keyClick(pMenu, Qt::Key_Return);
            }
            else
                pMenu->close();
        });
        MoveTo(pt);
        QTest::mousePress(&m_editor, Qt::RightButton, Qt::NoModifier, pt);
        QTest::mouseRelease(&m_editor, Qt::RightButton, Qt::NoModifier, pt);
        return items;
    }

    TestPropertyContainer m_object{"Branches"};
    CSplineProperty* m_pCurve = nullptr;
    RecordingSplineBar m_bar;
    CBezierSplineEditor m_editor;
};

TEST_F(CurveEditorWidgetTest, AMouseDragMovesThePointAndTheReleaseRefreshesThePropertyBar)
{
    MoveTo(At(0.5f, 0.5f));
    QTest::mousePress(&m_editor, Qt::LeftButton, Qt::NoModifier, At(0.5f, 0.5f));
    // The point goes from pixel (200, 200) to (240, 120), because 0.6 * 400 = 240 and 400 - 0.7 *
    // 400 = 120. Both are whole pixels, which allows the tight tolerance below.
    MoveTo(At(0.6f, 0.7f), Qt::LeftButton);
    QTest::mouseRelease(&m_editor, Qt::LeftButton, Qt::NoModifier, At(0.6f, 0.7f));
    EXPECT_NEAR(Stored(1).x, 0.6f, 1e-4f);
    EXPECT_NEAR(Stored(1).y, 0.7f, 1e-4f);
    // The whole drag counts as one undo step.
    EXPECT_EQ(m_bar.m_nUndo, 1);
    ASSERT_FALSE(m_app.PropertyBarRefreshes().empty());
    EXPECT_FALSE(m_app.PropertyBarRefreshes().back().m_bRebuild);
    EXPECT_FALSE(m_app.PropertyBarRefreshes().back().m_bNow);
}

TEST_F(CurveEditorWidgetTest, TheMenuOffersTheInsertsInsideTheRangeAndRunsTheChosenOne)
{
    // With this view pixel 20 lies at x = -0.5 + 20 / 400 * 2 = -0.4, left of the curve's range,
    // so the insert items appear in their disabled wording. Delete is off as well, while selecting
    // everything stays possible.
    m_editor.Model().SetView({-0.5f, 1.5f, -0.5f, 1.5f});
    const QStringList outside = RightClick({20, 200}, QString());
    for (const char* pItem : {"Cannot insert pulse to here|off", "Cannot insert step point here|off",
                              "Cannot insert point here|off", "Cannot insert collapsed point here|off",
                              "Delete selected control points\tDEL|off", "Select all control points\tCtrl-A|on"})
        EXPECT_TRUE(outside.contains(pItem)) << pItem << "\n" << outside.join("\n").toStdString();
    m_editor.Model().SetView({0.0f, 1.0f, 0.0f, 1.0f});
    const QStringList inside = RightClick(At(0.25f, 0.6f), "Insert point here");
    EXPECT_TRUE(inside.contains("Insert point here|on"));
    ASSERT_EQ(StoredCount(), 4u);
    // The new point sits between x = 0 and x = 0.5 and so takes index 1. The tolerance is just
    // over one pixel, 0.0025.
    EXPECT_NEAR(Stored(1).x, 0.25f, 3e-3f);
    EXPECT_NEAR(Stored(1).y, 0.6f, 3e-3f);
    EXPECT_NEAR(Stored(1).length, 0.05f, 1e-6f);
}

TEST_F(CurveEditorWidgetTest, KeysSelectZoomAndDelete)
{
    QTest::keyClick(&m_editor, Qt::Key_A, Qt::ControlModifier);
    for (const BezierKnot& knot : m_editor.Model().Knots())
        EXPECT_TRUE(knot.point.selected);
    // Without Ctrl the same key changes the view, whose left edge was 0, and keeps the selection
    // that Delete then acts on.
    QTest::keyClick(&m_editor, Qt::Key_A);
    EXPECT_LT(m_editor.Model().GetView().left, -0.1f);
    QTest::keyClick(&m_editor, Qt::Key_Delete);
    // Three points were selected and two remain, so deleting a full selection does not empty the
    // curve.
    EXPECT_EQ(StoredCount(), 2u);
}

TEST_F(CurveEditorWidgetTest, ADoubleClickOnTheCurveInsertsAPoint)
{
    // This is pixel (100, 296), four pixels above the straight line between the first two points,
    // so the click need not hit the curve exactly.
    MoveTo(At(0.25f, 0.26f));
    QTest::mouseDClick(&m_editor, Qt::LeftButton, Qt::NoModifier, At(0.25f, 0.26f));
    ASSERT_EQ(StoredCount(), 4u);
    EXPECT_NEAR(Stored(1).x, 0.25f, 3e-3f);
}

TEST_F(CurveEditorWidgetTest, ADisabledEditorIgnoresTheMouse)
{
    // Repeats the gestures of the drag test, which would move the point and record an undo step if
    // the editor were enabled.
    m_editor.SetDisabled(true);
    MoveTo(At(0.5f, 0.5f));
    QTest::mousePress(&m_editor, Qt::LeftButton, Qt::NoModifier, At(0.5f, 0.5f));
    MoveTo(At(0.6f, 0.7f), Qt::LeftButton);
    QTest::mouseRelease(&m_editor, Qt::LeftButton, Qt::NoModifier, At(0.6f, 0.7f));
    EXPECT_FLOAT_EQ(Stored(1).x, 0.5f);
    EXPECT_EQ(m_bar.m_nUndo, 0);
    EXPECT_EQ(m_editor.sizeHint(), QSize(300, 200));
}

} // namespace
