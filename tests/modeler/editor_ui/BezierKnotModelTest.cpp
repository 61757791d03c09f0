/*
 * Drives a spline curve editor with simulated mouse, key and menu input and checks what reaches
 * the stored curve. The fixture ties a spline property, the knot model and a recording bar
 * together: a test loads points, sends gestures in curve units that become pixels, then compares
 * the property's curve with the model's knots. The two can differ during a gesture, because an
 * invalid step may move a knot while the property keeps its last valid state. Undo points and
 * coordinate reports are read from the bar, modifier keys are set on the application object.
 * Loading must come before the gestures, since it writes the points and then builds the knots from
 * them.
 */
#include "BezierKnotModel.h"
#include "CSplineProperty.h"
#include "CurveClipboard.h"
#include "EditorUiFixture.h"
#include "RecordingSplineBar.h"
#include "TestPropertyContainer.h"

#include <Qt>

#include <cmath>
#include <initializer_list>

namespace
{

using EButton = CBezierKnotModel::EButton;

// One control point for Load. The tangent is not part of it because Load gives each point the same
// one, (1, 0).
struct Point
{
    float x;
    float y;
    // Distance from the point to either handle. With 0.1 on a point at x 0.5 the handles sit at x
    // 0.4 and 0.6; with 0 they lie on the point itself.
    float length;
};

// A 1000 x 1000 pixel editor over the unit square: one pixel is 0.001.
class KnotModelTest : public EditorUiTest
{
protected:
    void SetUp() override
    {
        EditorUiTest::SetUp();
        m_pCurve = new CSplineProperty("Length", &m_object);
        m_object.AddProperty(m_pCurve);
        m_model.SetBar(&m_bar);
        m_model.SetViewportSize(1000, 1000);
        // These switches are static and outlive a test, so they are set again here. The test that
        // turns negative scaling off would otherwise change the ones run after it.
        CBezierKnotModel::s_bApplyScaleToHandles = true;
        CBezierKnotModel::s_bAllowNegativeScaling = true;
        // The clipboard is shared by the whole process. The copy test expects it empty at its
        // start, whatever ran before.
        CurveClipboard().m_curve.Clear();
    }
    // Points with tangent (1, 0); the editor edits the profile curve.
    void Load(std::initializer_list<Point> points)
    {
        ZelBezierSpline* pCurve = m_pCurve->EnableProfileSpline();
        // Tests call Load several times on the same property, so the points of the previous call
        // have to go first.
        pCurve->Clear();
        for (const Point& p : points)
            pCurve->AddPoint(p.x, p.y, 1.0f, 0.0f, p.length);
        // The points must be in the property by now, since the knots are rebuilt from it.
        Attach();
    }
    void Attach()
    {
        m_model.SetSplineProperty(m_pCurve, true);
        m_model.SetDisabled(false);
        m_model.RebuildKnots();
    }
    // Rounds instead of truncating, because a product such as 0.7f * 1000 may fall just below the
    // whole number. The factor fits only while the view is the unit square; tests that change the
    // view work out their own pixels. Values above 1 give pixels outside the viewport, which the
    // tests use on purpose.
    static int Px(float f) { return static_cast<int>(std::lround(f * 1000.0f)); }
    void Move(float x, float y) { m_model.MouseMove(Px(x), Px(y)); }
    // Moves the pointer to the spot first, so the model already has it there when the button goes
    // down.
    void Press(float x, float y)
    {
        Move(x, y);
        m_model.MousePress(EButton::Left, Px(x), Px(y), false);
    }
    void Click(float x, float y)
    {
        Press(x, y);
        m_model.MouseRelease(EButton::Left);
    }
    // The whole way is covered by a single move event, so the model sees no positions between
    // start and end.
    void Drag(float x0, float y0, float x1, float y1)
    {
        Press(x0, y0);
        Move(x1, y1);
        m_model.MouseRelease(EButton::Left);
    }
    // Reads the property's curve, not the model's knots. Comparing the two shows whether a step
    // was stored or only displayed.
    const ZelBezierControlPoint& Stored(size_t i) const { return m_pCurve->GetProfileCurve()->GetControlPoints()[i]; }
    size_t StoredCount() const { return m_pCurve->GetProfileCurve()->GetControlPoints().size(); }
    bool PointSelected(size_t i) const { return m_model.Knots()[i].point.selected; }
    std::vector<CBezierKnotModel::MenuEntry> Menu(float x, float y) { return m_model.PrepareMenu(Px(x), Px(y)); }
    // Finds the first entry whose text begins with the prefix, or nullptr. The pointer refers into
    // the caller's vector, so the menu must be kept in a variable while the entry is used.
    static const CBezierKnotModel::MenuEntry* Entry(const std::vector<CBezierKnotModel::MenuEntry>& menu,
                                                     const QString& strPrefix)
    {
        for (const auto& e : menu)
            if (e.strText.startsWith(strPrefix))
                return &e;
        return nullptr;
    }

    TestPropertyContainer m_object{"Branches"};
    CSplineProperty* m_pCurve = nullptr;
    // Gathers undo points, coordinate reports and edits for one test. Load does not reset it, so
    // the undo counts cover everything since the start of the test.
    RecordingSplineBar m_bar;
    CBezierKnotModel m_model;
};

TEST_F(KnotModelTest, APointDraggedPastItsNeighbourLeavesTheLastValidCurveAndJumpsBackOnRelease)
{
    Load({{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}, {1.0f, 1.0f, 0.0f}});
    Press(0.5f, 0.5f);
    Move(0.7f, 0.5f);
    EXPECT_FLOAT_EQ(Stored(1).x, 0.7f);
    EXPECT_TRUE(m_model.IsSnapshotShown());
    // 1.1 lies beyond the last point at x 1.0, so the points would no longer be in order along x.
    Move(1.1f, 0.5f);
    EXPECT_FLOAT_EQ(Stored(1).x, 0.7f) << "the property keeps its last valid curve";
    EXPECT_FLOAT_EQ(m_model.Knots()[1].point.x, 1.1f) << "the knot stays under the mouse";
    EXPECT_EQ(m_model.Status(), "Invalid curve created");
    m_model.MouseRelease(EButton::Left);
    EXPECT_FLOAT_EQ(m_model.Knots()[1].point.x, 0.7f);
    EXPECT_TRUE(m_model.Status().isEmpty());
    EXPECT_EQ(m_bar.m_nUndo, 1) << "one undo point per gesture";
}

// Dragging or typing moves an end point only in y; alone, its X is disabled.
TEST_F(KnotModelTest, EndPointsMoveOnlyVertically)
{
    const struct
    {
        size_t iKnot;
        float fX;
        float fY;
    } aCases[] = {{0, 0.0f, 0.0f}, {2, 1.0f, 1.0f}};
    for (const auto& c : aCases)
    {
        Load({{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}, {1.0f, 1.0f, 0.0f}});
        // Drags halfway towards the middle and 0.2 inwards in height: knot 0 goes from (0, 0) to
        // (0.25, 0.2), knot 2 from (1, 1) to (0.75, 0.8). Only the height may arrive in the curve.
        Drag(c.fX, c.fY, c.fX - 0.5f * (c.fX - 0.5f), c.fY + 0.2f * (c.iKnot == 0 ? 1.0f : -1.0f));
        EXPECT_FLOAT_EQ(Stored(c.iKnot).x, c.fX);
        EXPECT_NEAR(Stored(c.iKnot).y, c.fY + (c.iKnot == 0 ? 0.2f : -0.2f), 1e-5f);
        ASSERT_TRUE(PointSelected(c.iKnot));
        // Emptied so that the last entry read below comes from this report and not from the drag.
        m_bar.m_vCoordinates.clear();
        m_model.ReportSelection();
        EXPECT_FALSE(m_bar.m_vCoordinates.back().bXEnabled);
        EXPECT_TRUE(m_bar.m_vCoordinates.back().bYEnabled);
        m_model.SetSelectionPosition(0.3f, 0.6f);
        EXPECT_FLOAT_EQ(Stored(c.iKnot).x, c.fX) << "a typed x is ignored";
        EXPECT_FLOAT_EQ(Stored(c.iKnot).y, 0.6f);
    }
    // An interior point alone takes a typed x.
    Click(0.5f, 0.5f);
    m_model.SetSelectionPosition(0.4f, 0.3f);
    EXPECT_FLOAT_EQ(Stored(1).x, 0.4f);
    EXPECT_TRUE(m_bar.m_vCoordinates.back().bXEnabled);
}

TEST_F(KnotModelTest, ATangentHandleMovesItsPartnerOppositeAndAnInvalidStepMovesNeither)
{
    Load({{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.1f}, {1.0f, 1.0f, 0.0f}});
    Press(0.6f, 0.5f);
    Move(0.6f, 0.6f);
    ASSERT_EQ(m_model.Grab(), 5) << "the out-handle of the middle knot";
    // The reference is read again after another move, so the test relies on a move leaving the
    // knots where they are in memory.
    const BezierKnot& knot = m_model.Knots()[1];
    EXPECT_NEAR(knot.out.y, 0.6f, 1e-5f);
    EXPECT_NEAR(knot.in.y, 0.4f, 1e-5f);
    EXPECT_NEAR(knot.in.x, 0.4f, 1e-5f);
    // Past the point the handles cross: the curve would fold back.
    Move(0.2f, 0.6f);
    EXPECT_NEAR(knot.out.x, 0.6f, 1e-5f);
    EXPECT_NEAR(knot.in.x, 0.4f, 1e-5f);
    // The length of the last valid step: the handle at (0.6, 0.6) is 0.1 away from (0.5, 0.5) on
    // both axes, about 0.141. The refused move has not altered it.
    EXPECT_NEAR(Stored(1).length, std::hypot(0.1f, 0.1f), 1e-5f);
    m_model.MouseRelease(EButton::Left);
}

// Shift locks the axis of the larger motion since the press; releasing it
// lets the point catch up with the mouse.
TEST_F(KnotModelTest, ShiftLocksTheAxisOfTheLargerMotionAndReleasingItCatchesUp)
{
    const struct
    {
        float fDx;
        float fDy;
        bool bMovesX;
    } aCases[] = {{0.05f, 0.01f, true}, {0.01f, 0.05f, false}};
    for (const auto& c : aCases)
    {
        Load({{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}, {1.0f, 1.0f, 0.0f}});
        Press(0.5f, 0.5f);
        m_app.m_bShiftDown = true;
        Move(0.5f + c.fDx, 0.5f + c.fDy);
        // This step is equal on both axes and could not decide the lock by itself. Since the press
        // the first case has moved 0.07 in x and 0.03 in y, so x stays free and y remains at 0.5.
        Move(0.5f + c.fDx + 0.02f, 0.5f + c.fDy + 0.02f);
        const BezierKnot& knot = m_model.Knots()[1];
        EXPECT_NEAR(knot.point.x, c.bMovesX ? 0.5f + c.fDx + 0.02f : 0.5f, 1e-4f);
        EXPECT_NEAR(knot.point.y, c.bMovesX ? 0.5f : 0.5f + c.fDy + 0.02f, 1e-4f);
        m_app.m_bShiftDown = false;
        Move(0.5f + c.fDx + 0.03f, 0.5f + c.fDy + 0.03f);
        EXPECT_NEAR(knot.point.x, 0.5f + c.fDx + 0.03f, 1e-4f);
        EXPECT_NEAR(knot.point.y, 0.5f + c.fDy + 0.03f, 1e-4f);
        m_model.MouseRelease(EButton::Left);
    }
}

TEST_F(KnotModelTest, AClickOnEmptySpaceClearsTheSelectionUnlessControl)
{
    for (bool bControl : {false, true})
    {
        Load({{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}, {1.0f, 1.0f, 0.0f}});
        Click(0.5f, 0.5f);
        ASSERT_TRUE(PointSelected(1));
        m_app.m_bControlDown = bControl;
        // (0.2, 0.8) is far from the diagonal curve and its points, so the click hits nothing.
        Click(0.2f, 0.8f);
        EXPECT_EQ(PointSelected(1), bControl);
        m_app.m_bControlDown = false;
    }
}

TEST_F(KnotModelTest, ABandSelectsTogglesWithControlAndZoomsWithAlt)
{
    Load({{0.0f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.7f, 0.7f, 0.0f}, {1.0f, 1.0f, 0.0f}});
    // The band runs from the upper left to the lower right and covers x 0.45 to 0.75 and y 0.4 to
    // 0.9. That takes in the points at 0.5 and 0.7 and leaves out the one at 0.3.
    Press(0.45f, 0.9f);
    Move(0.75f, 0.4f);
    EXPECT_TRUE(m_model.IsBandActive());
    m_model.MouseRelease(EButton::Left);
    EXPECT_FALSE(PointSelected(1));
    EXPECT_TRUE(PointSelected(2));
    EXPECT_TRUE(PointSelected(3));
    // Control: the points inside flip, the one outside stays.
    m_app.m_bControlDown = true;
    // Covers the points at 0.3 and 0.5. The first was unselected and turns on, the second was
    // selected and turns off, and 0.7 lies outside.
    Drag(0.25f, 0.9f, 0.55f, 0.2f);
    EXPECT_TRUE(PointSelected(1));
    EXPECT_FALSE(PointSelected(2));
    EXPECT_TRUE(PointSelected(3));
    m_app.m_bControlDown = false;
    // Alt held at the release: the band becomes the view.
    m_app.m_bAltDown = true;
    // Kept as the last gesture, because afterwards the view is no longer the unit square and Px
    // would not hit the intended places.
    Drag(0.2f, 0.1f, 0.6f, 0.4f);
    m_app.m_bAltDown = false;
    const CBezierKnotModel::View& view = m_model.GetView();
    EXPECT_NEAR(view.left, 0.2f, 1e-4f);
    EXPECT_NEAR(view.right, 0.6f, 1e-4f);
    EXPECT_NEAR(view.bottom, 0.1f, 1e-4f);
    EXPECT_NEAR(view.top, 0.4f, 1e-4f);
}

// Near the curve a double-click inserts a point on it; anywhere else it zooms all.
TEST_F(KnotModelTest, DoubleClickInsertsNearTheCurveAndZoomsAllElsewhere)
{
    // The curve is the straight line y = x. The first spot is 0.02 above it, the second 0.15, and
    // the third is close to the end point but beyond x 1, where no point may be inserted.
    const struct
    {
        float fX;
        float fY;
        size_t nPoints;
    } aCases[] = {{0.25f, 0.27f, 3}, {0.25f, 0.4f, 2}, {1.02f, 1.0f, 2}};
    for (const auto& c : aCases)
    {
        Load({{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}});
        // Wider than a view that frames the curve, so zooming all shows as a right edge that falls
        // from 1.5 to below 1.2. One pixel is now 0.0015.
        m_model.SetView({0.0f, 1.5f, 0.0f, 1.5f});
        const int nX = static_cast<int>(std::lround(c.fX / 1.5f * 1000.0f));
        const int nY = static_cast<int>(std::lround(c.fY / 1.5f * 1000.0f));
        m_model.MouseMove(nX, nY);
        m_model.MouseDoubleClick(nX, nY);
        EXPECT_EQ(StoredCount(), c.nPoints) << c.fX << ", " << c.fY;
        if (c.nPoints == 3)
        {
            // The tolerance allows for pixel rounding: 0.25 becomes pixel 167, which stands for
            // 0.2505.
            EXPECT_NEAR(Stored(1).x, 0.25f, 2e-3f);
            EXPECT_NEAR(Stored(1).y, Stored(1).x, 1e-3f) << "the new point lies on the curve";
            EXPECT_FLOAT_EQ(Stored(1).length, 0.0f);
        }
        else
            EXPECT_LT(m_model.GetView().right, 1.2f) << "zoomed all";
    }
}

TEST_F(KnotModelTest, HCollapsesAndExpandsTheSelectedHandles)
{
    Load({{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.2f}, {1.0f, 1.0f, 0.0f}});
    Click(0.5f, 0.5f);
    ASSERT_TRUE(m_model.KeyPress(Qt::Key_H, false));
    EXPECT_FLOAT_EQ(Stored(1).length, 0.0f);
    EXPECT_FALSE(m_model.Knots()[1].in.visible);
    m_model.KeyPress(Qt::Key_H, false);
    // Expanding gives a fixed short length of 0.05 and does not bring back the 0.2 from before the
    // collapse. The direction survives, so the handles return at 0.45 and 0.55.
    EXPECT_NEAR(Stored(1).length, 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(Stored(1).tangentX, 1.0f);
    EXPECT_NEAR(m_model.Knots()[1].in.x, 0.45f, 1e-6f);
    EXPECT_NEAR(m_model.Knots()[1].out.x, 0.55f, 1e-6f);
    EXPECT_EQ(m_bar.m_nUndo, 2);
}

TEST_F(KnotModelTest, OutsideTheUnitRangeEveryInsertIsRefused)
{
    Load({{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}});
    for (float fX : {-0.05f, 0.0f, 1.0f, 1.05f})
    {
        m_model.SetView({-0.1f, 1.1f, -0.1f, 1.1f});
        // The view is 1.2 wide and starts at -0.1. Rounding puts 0 on pixel 83, about -0.0004, and
        // 1 on pixel 917, about 1.0004, so both borders are tried from just outside.
        const auto menu = m_model.PrepareMenu(static_cast<int>(std::lround((fX + 0.1f) / 1.2f * 1000.0f)), 500);
        for (const char* pText : {"Cannot insert pulse to here", "Cannot insert step point here",
                                  "Cannot insert point here", "Cannot insert collapsed point here"})
        {
            const auto* pEntry = Entry(menu, pText);
            ASSERT_NE(pEntry, nullptr) << pText << " at " << fX;
            EXPECT_FALSE(pEntry->bEnabled);
        }
    }
    // The view is still the wide one, but pixel 500 is the centre of both views and so means 0.5
    // here too.
    const auto inside = Menu(0.5f, 0.5f);
    for (const char* pText : {"Insert pulse to here", "Insert step here", "Insert point here"})
        EXPECT_TRUE(Entry(inside, pText)->bEnabled) << pText;
}

TEST_F(KnotModelTest, InsertStepMakesAStepBetweenTheNeighboursHeights)
{
    Load({{0.0f, 0.2f, 0.0f}, {0.4f, 0.3f, 0.0f}, {0.8f, 0.9f, 0.0f}, {1.0f, 1.0f, 0.0f}});
    const auto menu = Menu(0.6f, 0.1f);
    ASSERT_TRUE(Entry(menu, "Insert step here")->bEnabled);
    // The step is centred on the x given to Menu, 0.6, with its two points 0.0025 to either side.
    // Their heights come from the neighbours, 0.3 and 0.9; the mouse height of 0.1 plays no part.
    m_model.RunMenuCommand(CBezierKnotModel::InsertStep);
    ASSERT_EQ(StoredCount(), 6u);
    EXPECT_NEAR(Stored(2).x, 0.5975f, 1e-5f);
    EXPECT_FLOAT_EQ(Stored(2).y, 0.3f);
    EXPECT_NEAR(Stored(3).x, 0.6025f, 1e-5f);
    EXPECT_FLOAT_EQ(Stored(3).y, 0.9f);
    EXPECT_NEAR(Stored(3).x - Stored(2).x, 0.005f, 1e-5f);
    EXPECT_EQ(m_bar.m_nUndo, 1);
}

TEST_F(KnotModelTest, DeletingNeverRemovesTheEndPoints)
{
    Load({{0.0f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.0f}, {0.6f, 0.4f, 0.0f}, {1.0f, 1.0f, 0.0f}});
    m_model.RunMenuCommand(CBezierKnotModel::SelectAll);
    // Leaves points 0, 2 and 3 selected. Both ends are spared, so only the point at 0.6 is removed
    // and three remain.
    m_model.Knots()[1].point.selected = false;
    m_model.KeyPress(Qt::Key_Delete, false);
    ASSERT_EQ(StoredCount(), 3u);
    EXPECT_FLOAT_EQ(Stored(1).x, 0.3f);
    // Only the end points selected: the command is offered disabled.
    m_model.Knots()[1].point.selected = false;
    const auto menu = Menu(0.5f, 0.9f);
    const auto* pDelete = Entry(menu, "Delete selected control points");
    ASSERT_NE(pDelete, nullptr);
    EXPECT_FALSE(pDelete->bEnabled);
    m_model.KeyPress(Qt::Key_Backspace, false);
    EXPECT_EQ(StoredCount(), 3u);
    // Still the one from the first delete: a delete that finds nothing to remove adds no undo
    // point.
    EXPECT_EQ(m_bar.m_nUndo, 1);
}

TEST_F(KnotModelTest, AFailedMakeCyclicalLeavesTheCurveAndSetsItsStatus)
{
    // A curve read from a file that folds back in its middle: no cyclic variant is valid.
    Load({{0.0f, 0.0f, 0.0f}, {0.7f, 0.5f, 0.0f}, {0.3f, 0.6f, 0.0f}, {1.0f, 1.0f, 0.0f}});
    Menu(0.5f, 0.5f);
    m_model.RunMenuCommand(CBezierKnotModel::MakeCyclical);
    EXPECT_EQ(m_model.Status(), "Could not make curve cyclical");
    // Closing the curve would have brought the last point down to the first one's height, 0.
    EXPECT_FLOAT_EQ(Stored(3).y, 1.0f);
    // A valid curve closes at its end.
    Load({{0.0f, 0.2f, 0.0f}, {0.5f, 0.8f, 0.0f}, {1.0f, 1.0f, 0.0f}});
    Menu(0.5f, 0.5f);
    m_model.RunMenuCommand(CBezierKnotModel::MakeCyclical);
    // The end takes the height of the start, 0.2, and the knots on display follow the stored
    // curve.
    EXPECT_FLOAT_EQ(Stored(2).y, 0.2f);
    EXPECT_FLOAT_EQ(m_model.Knots()[2].point.y, 0.2f);
}

TEST_F(KnotModelTest, ScaleFromMaxWithoutNegativeScalingFlattensAtOneAndNoFurther)
{
    Load({{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}});
    CBezierKnotModel::s_bAllowNegativeScaling = false;
    Move(0.5f, 0.5f);
    Menu(0.5f, 0.5f);
    m_model.RunMenuCommand(CBezierKnotModel::ScaleFromMax);
    ASSERT_TRUE(m_model.IsScaleMode());
    // A jump of 200 pixels. At the rate seen below, 0.01 per pixel, it would flatten the curve if
    // it counted.
    Move(0.5f, 0.3f);
    EXPECT_FLOAT_EQ(Stored(0).y, 0.0f) << "the first move does not scale";
    float fY = 0.3f;
    // Twenty moves of 10 pixels are twice what it takes to get from scale 1 to 0, so the second
    // half tests the stop at 0.
    for (int i = 0; i < 20; ++i)
    {
        fY -= 0.01f;
        Move(0.5f, fY);
    }
    EXPECT_FLOAT_EQ(Stored(0).y, 1.0f);
    EXPECT_FLOAT_EQ(Stored(1).y, 1.0f);
    EXPECT_FLOAT_EQ(m_model.Scale(), 0.0f);
    // Back up a little: the scale grows again from 0, not from below it.
    Move(0.5f, fY + 0.001f);
    Move(0.5f, fY + 0.002f);
    // Two pixels up give a scale of 0.02, and the lower point is measured from the maximum: 1 -
    // 0.02 * (1 - 0) = 0.98. Had the scale run on below 0, it would still be negative here.
    EXPECT_NEAR(Stored(0).y, 0.98f, 1e-5f);
    // Any press ends scale mode and does nothing else.
    EXPECT_FALSE(m_model.MousePress(EButton::Right, 500, 500, false));
    EXPECT_FALSE(m_model.IsScaleMode());
}

TEST_F(KnotModelTest, ZoomAllZoomLimitAndWheelDirection)
{
    Load({{0.0f, 0.0f, 0.5f}, {1.0f, 1.0f, 0.5f}});
    m_model.FrameView(false);
    CBezierKnotModel::View view = m_model.GetView();
    EXPECT_LE(view.left, -0.1f);
    EXPECT_GE(view.right, 1.1f);
    EXPECT_LE(view.bottom, -0.1f);
    EXPECT_GE(view.top, 1.1f);
    // Zoom selected with nothing selected keeps the view.
    m_model.FrameView(true);
    EXPECT_FLOAT_EQ(m_model.GetView().right, view.right);

    // A positive wheel step widens the view, a negative one narrows it.
    m_model.Wheel(120);
    EXPECT_GT(m_model.GetView().right - m_model.GetView().left, view.right - view.left);
    for (int i = 0; i < 200; ++i)
        m_model.Wheel(-600);
    view = m_model.GetView();
    // The limit applies to the larger side of the view, so the smaller one is not checked. The
    // small allowance is for float rounding.
    EXPECT_GE(std::max(view.right - view.left, view.top - view.bottom), 0.1f - 1e-6f);
    // A both-button drag zooms no further in either.
    m_model.MousePress(EButton::Middle, 500, 500, false);
    m_model.MousePress(EButton::Left, 500, 500, false);
    m_model.MouseMove(500, 100);
    m_model.MouseRelease(EButton::Left);
    m_model.MouseRelease(EButton::Middle);
    view = m_model.GetView();
    EXPECT_GE(std::max(view.right - view.left, view.top - view.bottom), 0.1f - 1e-6f);
}

TEST_F(KnotModelTest, FlipsMirrorTheCurve)
{
    Load({{0.0f, 0.0f, 0.0f}, {0.3f, 0.6f, 0.1f}, {1.0f, 1.0f, 0.0f}});
    // Each x becomes 1 - x and the order of the points is reversed, so x still rises along the
    // curve. The old end (1, 1) is now the first point at (0, 1), and 0.3 turns into 0.7.
    m_model.RunMenuCommand(CBezierKnotModel::FlipHorizontal);
    EXPECT_FLOAT_EQ(Stored(0).y, 1.0f);
    EXPECT_NEAR(Stored(1).x, 0.7f, 1e-6f);
    EXPECT_FLOAT_EQ(Stored(1).y, 0.6f);
    EXPECT_FLOAT_EQ(Stored(2).x, 1.0f);
    EXPECT_FLOAT_EQ(Stored(2).y, 0.0f);
    // Works on the curve already flipped once: the first height goes from 1 back to 0 and the
    // middle one from 0.6 to 0.4.
    m_model.RunMenuCommand(CBezierKnotModel::FlipVertical);
    EXPECT_FLOAT_EQ(Stored(0).y, 0.0f);
    EXPECT_NEAR(Stored(1).y, 0.4f, 1e-6f);
    EXPECT_EQ(m_bar.m_nUndo, 2);
}

// Copy and paste through the shared clipboard; C and V without Control do nothing.
TEST_F(KnotModelTest, CopyAndPasteGoThroughTheSharedClipboard)
{
    Load({{0.0f, 0.0f, 0.0f}, {0.5f, 0.8f, 0.0f}, {1.0f, 1.0f, 0.0f}});
    m_model.KeyPress(Qt::Key_C, false);
    EXPECT_TRUE(CurveClipboard().IsEmpty());
    m_model.KeyPress(Qt::Key_C, true);
    EXPECT_EQ(CurveClipboard().m_curve.GetControlPoints().size(), 3u);
    // A curve with two points, so that pasting the copied three shows in the count.
    Load({{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}});
    m_model.KeyPress(Qt::Key_V, false);
    EXPECT_EQ(StoredCount(), 2u);
    m_model.KeyPress(Qt::Key_V, true);
    EXPECT_EQ(StoredCount(), 3u);
    EXPECT_EQ(m_model.Knots().size(), 3u);
    ASSERT_FALSE(m_bar.m_vEdits.empty());
    EXPECT_TRUE(m_bar.m_vEdits.back());
}

} // namespace
