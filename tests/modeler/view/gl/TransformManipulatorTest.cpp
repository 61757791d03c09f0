/*
 * Tests the gizmo that moves, turns and scales objects with the mouse. Each test places objects,
 * attaches the manipulator to them for a tool and a coordinate system, presses on a handle and
 * drags, then compares the objects' properties. The order is fixed: world matrices must be cached
 * before attaching, and a press must hit a handle before a drag can move anything. In the top view
 * the world origin lies at pixel (200, 200) and one unit is 20 pixels, with y growing upwards,
 * which is where most of the mouse positions and expected distances come from. Undo steps and
 * console messages are read from the recording application object.
 */
#include "StandInNode.h"
#include "forces/CControlPoint.h"
#include "node/HandDrawnRecord.h"
#include "view/ManipulatorFrame.h"
#include "view/TransformTool.h"
#include "view/gl/TransformManipulator.h"
#include "wind/CFan.h"

#include "Zel3dCamera.h"
#include "ZelDisplayObject.h"
#include "ZelLight.h"
#include "ZelMouseState.h"

#include "RecordingSysApp.h"
#include "view/ManipulatorViews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace TransformTool;

namespace
{
// The smallest object that can be attached: it has translation, rotation and scale properties and
// nothing to draw.
class Placed : public ZelDisplayObject
{
public:
    Placed() { CreateTransformProperties(true, true, true); }
    ZelGuid GetClassId() const override { return ZelGuid{{0x7a, 0x11, 0x2b, 0x33}}; }
    const char* GetTypeName() const override { return "Placed"; }
};

// A camera that turns towards a target from wherever it stands.
class TargetCamera : public Zel3dCamera
{
public:
    TargetCamera() { CreateTransformProperties(true, true, true); }
    ZelGuid GetClassId() const override { return ZelGuid{{0x7a, 0x11, 0x2b, 0x34}}; }
    const char* GetTypeName() const override { return "TargetCamera"; }
    void ApplyToRenderContext(RenderContext*) override {}
    // Having a target is what sets this camera apart from other objects in local mode.
    bool HasTarget() const override { return true; }
};

// Sets the transform and caches the world matrix as the traversal would.
void Place(ZelDisplayObject& object, const ZelVector3& translation, const ZelAxisAngle& rotation = {0, 0, 1, 0})
{
    object.SetTranslation(translation);
    object.SetRotation(rotation);
    ZelMatrix4 own;
    object.GetMatrix(own);
    ZelMatrix4 world = own;
    // World is the parent's cached matrix times the object's own. The parent must therefore be
    // placed first, or the child is computed from an outdated matrix.
    if (object.GetParent() != nullptr)
        object.GetParent()->GetLocalMatrix().Multiply(world, own);
    // What is stored is the world matrix, in spite of the name of the method.
    object.SetLocalMatrix(world);
}

void ExpectVector(const ZelVector3& actual, const ZelVector3& expected, float fTolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, fTolerance);
    EXPECT_NEAR(actual.y, expected.y, fTolerance);
    EXPECT_NEAR(actual.z, expected.z, fTolerance);
}

// Matrices are stored column by column, so column n starts at element 4 * n: 0 to 2 are the axes
// and 3 is the position.
ZelVector3 Column(const ZelMatrix4& m, int n) { return ZelVector3::Load(m.m_af + 4 * n); }

// Button 0 is held down, as it is both at a press and during a drag.
ZelMouseState Mouse(float fX, float fY)
{
    ZelMouseState mouse;
    mouse.SetButton(0, true);
    mouse.SetPosition(fX, fY);
    return mouse;
}

class TransformManipulatorTest : public ::testing::Test
{
protected:
    // Attaches the manipulator to the objects in the view.
    void Attach(int32_t nFlags, int32_t nSystem, const std::vector<ZelDisplayObject*>& objects,
                const RenderContext& view)
    {
        // The tool and the coordinate system are set before attaching, because Attach builds the
        // frame and the handles from them.
        m_manipulator.SetToolFlags(nFlags);
        m_manipulator.SetCoordinateSystem(nSystem);
        m_manipulator.Attach(view, objects);
    }

    // Presses at (x, y) and drags to (x + dx, y + dy) in one step.
    bool PressAndDrag(const RenderContext& view, float fX, float fY, float fDx, float fDy,
                      const CTransformManipulator::SnapSettings& snap = {})
    {
        // A press that misses all handles ends here without a drag, and callers assert on the
        // result so that a miss is not taken for an object that did not move.
        if (!m_manipulator.BeginManipulation(view, Mouse(fX, fY)))
            return false;
        // The mouse state holds the end position while the deltas are passed beside it; some tools
        // use the one and some the other.
        m_manipulator.Drag(view, Mouse(fX + fDx, fY + fDy), fDx, fDy, snap);
        return true;
    }

    RecordingSysApp m_app;
    CTransformManipulator m_manipulator;
};
} // namespace

TEST_F(TransformManipulatorTest, OneObjectStandsAtItsWorldPositionWithTheAxesOfItsSystem)
{
    Placed parent;
    Placed child;
    parent.AddChild(&child, true);
    Place(parent, ZelVector3(10, 0, 0), {1, 0, 0, 90});
    // The parent's quarter turn about x takes (1, 2, 3) to (1, -3, 2), and its position adds 10 to
    // x, which gives the pivot (11, -3, 2).
    Place(child, ZelVector3(1, 2, 3), {0, 0, 1, 90});
    struct Case
    {
        int32_t nSystem;
        ZelVector3 aAxes[3];
    };
    // For the local system both turns apply: the child's x axis first becomes y, which the parent
    // then turns into z, so it ends as (0, 0, 1).
    const Case aCases[] = {
        {kGlobal, {ZelVector3(1, 0, 0), ZelVector3(0, 1, 0), ZelVector3(0, 0, 1)}},
        {kParent, {ZelVector3(1, 0, 0), ZelVector3(0, 0, 1), ZelVector3(0, -1, 0)}},
        {kLocal, {ZelVector3(0, 0, 1), ZelVector3(-1, 0, 0), ZelVector3(0, -1, 0)}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nSystem);
        Attach(kTranslate, c.nSystem, {&child}, TopView());
        ASSERT_EQ(m_manipulator.GetAttached().size(), 1u);
        ExpectVector(m_manipulator.GetPivot(), ZelVector3(11, -3, 2));
        ExpectVector(Column(m_manipulator.GetFrame(), 3), ZelVector3(11, -3, 2));
        for (int n = 0; n < 3; ++n)
            ExpectVector(Column(m_manipulator.GetDisplayFrame(), n), c.aAxes[n]);
    }
    // Two objects: world axes at their average, whatever the system.
    Placed other;
    // The average of (11, -3, 2) and (1, -1, 4) is (6, -2, 3).
    Place(other, ZelVector3(1, -1, 4));
    Attach(kTranslate, kLocal, {&child, &other}, TopView());
    ASSERT_EQ(m_manipulator.GetAttached().size(), 2u);
    ExpectVector(Column(m_manipulator.GetFrame(), 3), ZelVector3(6, -2, 3));
    ExpectVector(Column(m_manipulator.GetFrame(), 0), ZelVector3(1, 0, 0));
    ExpectVector(Column(m_manipulator.GetFrame(), 2), ZelVector3(0, 0, 1));
}

TEST_F(TransformManipulatorTest, ControlPointsLimitWhatIsAttached)
{
    Placed a;
    Placed b;
    Place(a, ZelVector3(1, 0, 0));
    Place(b, ZelVector3(3, 0, 0));
    CControlPoint first;
    // Index 0 is the first point of the spine. Objects listed before it are still attached.
    first.SetIndex(0);
    CControlPoint point;
    point.SetIndex(3);
    Place(point, ZelVector3(5, 5, 5));
    CControlPoint tangent;
    tangent.SetIndex(4);
    tangent.SetKind(CControlPoint::kInHandle);
    Place(tangent, ZelVector3(6, 5, 5));

    // The spine's first point ends the list.
    Attach(kTranslate, kGlobal, {&a, &first, &b}, TopView());
    ASSERT_EQ(m_manipulator.GetAttached().size(), 1u);
    EXPECT_EQ(m_manipulator.GetAttached()[0].m_pObject, &a);
    // A curve point gives the pivot.
    Attach(kTranslate, kGlobal, {&a, &point, &b}, TopView());
    EXPECT_EQ(m_manipulator.GetAttached().size(), 3u);
    // The average of the three objects would have x = 3, so the 5 shows that the curve point
    // overrides it.
    ExpectVector(m_manipulator.GetPivot(), ZelVector3(5, 5, 5));
    // A lone tangent handle moves but does not turn.
    Attach(kTranslate, kGlobal, {&tangent}, TopView());
    EXPECT_EQ(m_manipulator.GetAttached().size(), 1u);
    Attach(kRotate, kGlobal, {&tangent}, TopView());
    // With nothing attached there are no handles to hit either, so the list of segments is empty
    // too.
    EXPECT_TRUE(m_manipulator.GetAttached().empty());
    EXPECT_TRUE(m_manipulator.GetSegments().empty());
    // Nothing attaches without a tool.
    Attach(0, kGlobal, {&a}, TopView());
    EXPECT_TRUE(m_manipulator.GetAttached().empty());
}

TEST_F(TransformManipulatorTest, LightAndFanGetAHalfSizeGizmoInTheTopRightCorner)
{
    ZelLight light;
    CFan fan(nullptr);
    struct Case
    {
        ZelDisplayObject* pObject;
        bool bOrthographic;
        float fExpectedY;
    };
    // The fan's gizmo sits 65 pixels below that of the light, so the two do not cover each other.
    // The corner is the same for both kinds of projection.
    const Case aCases[] = {{&light, false, 368.0f}, {&light, true, 368.0f}, {&fan, false, 303.0f}, {&fan, true, 303.0f}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.fExpectedY);
        SCOPED_TRACE(c.bOrthographic);
        const RenderContext view =
            c.bOrthographic ? TopView() : ManipulatorView(0, -20, 5, 0, 0, 1, false);
        Attach(kRotate, kGlobal, {c.pObject}, view);
        ASSERT_TRUE(m_manipulator.IsSingleLightOrFan());
        const ZelVector3 pivot = m_manipulator.GetPivot();
        float fX, fY;
        // The pivot is a world position, so it is projected back to pixels before comparing; this
        // works for both projections.
        WindowOf(view, pivot.x, pivot.y, pivot.z, fX, fY);
        EXPECT_NEAR(fX, 368.0f, 0.05f);
        EXPECT_NEAR(fY, c.fExpectedY, 0.05f);
        // Half of the rotate tool's 70 pixels.
        const ZelVector3 end = pivot + m_manipulator.GetHandleLength() * ZelVector3::Load(view.m_vecRight);
        float fEndX, fEndY;
        WindowOf(view, end.x, end.y, end.z, fEndX, fEndY);
        EXPECT_NEAR(fEndX - fX, 35.0f, 0.2f);
    }
    EXPECT_EQ(m_app.CountConsole("Failed to compute overlay"), 0u);

    // A view that cannot be unprojected: reported once, the gizmo still placed.
    RenderContext broken = TopView();
    // A projection of all zeros has no inverse, so no window position can be turned into a world
    // position.
    for (double& d : broken.m_adProjection)
        d = 0.0;
    Attach(kRotate, kGlobal, {&light}, broken);
    EXPECT_EQ(m_app.CountConsole("<error>Failed to compute overlay manipulator position\n"), 1u);
    EXPECT_EQ(m_manipulator.GetAttached().size(), 1u);
    EXPECT_TRUE(std::isfinite(m_manipulator.GetPivot().x));
}

TEST_F(TransformManipulatorTest, HoverLabelsAndReadouts)
{
    Placed a;
    Placed b;
    Place(a, ZelVector3(0, 0, 0));
    Place(b, ZelVector3(0, 0, 0));
    Attach(kTranslate, kGlobal, {&a}, TopView());
    // 50 pixels along the x arrow and 3 pixels beside it: a handle is hit within a small distance,
    // not just exactly on its line.
    EXPECT_EQ(m_manipulator.HitTest(250, 203, false), kMoveX);
    EXPECT_EQ(m_manipulator.GetHoverLabel(), "global: translate [x]");
    Attach(kScale, kGlobal, {&a}, TopView());
    EXPECT_EQ(m_manipulator.HitTest(250, 203, false), kSizeX);
    // Scaling works in the object's own axes, and the label says so when another system is chosen.
    EXPECT_EQ(m_manipulator.GetHoverLabel(), "global (using local for scale): scale [x]");
    Attach(kScale, kLocal, {&a}, TopView());
    m_manipulator.HitTest(203, 250, false);
    EXPECT_EQ(m_manipulator.GetHoverLabel(), "local: scale [y]");

    Attach(kTranslate, kGlobal, {&a}, TopView());
    // 20 pixels are one unit, which is what both readouts show for an object that started at the
    // origin.
    ASSERT_TRUE(PressAndDrag(TopView(), 250, 200, 20, 0));
    EXPECT_EQ(m_manipulator.GetRelativeReadout(), "r[1.00, 0.00, 0.00]");
    EXPECT_EQ(m_manipulator.GetAbsoluteReadout(), "a[1.00, 0.00, 0.00]");
    Attach(kTranslate, kGlobal, {&a, &b}, TopView());
    ASSERT_TRUE(PressAndDrag(TopView(), 270, 200, 20, 0));
    // Two objects have no single position to show, so text takes the place of the numbers.
    EXPECT_EQ(m_manipulator.GetAbsoluteReadout(), "a[multiple selections]");
}

TEST_F(TransformManipulatorTest, TranslationFollowsTheArrowAndSnapsEveryCoordinate)
{
    Placed object;
    // None of the coordinates is whole, so the snap shows on each axis, including those the drag
    // does not move.
    Place(object, ZelVector3(0.3f, -1.6f, 2.5f));
    Attach(kTranslate, kGlobal, {&object}, TopView());
    float fX, fY;
    // A point on the x arrow, 2.5 units or 50 pixels to the right of the object.
    WindowOf(TopView(), 2.8f, -1.6f, 2.5f, fX, fY);
    CTransformManipulator::SnapSettings snap;
    snap.m_bTranslate = true;
    // Along x by one unit (20 pixels); the vertical movement is ignored.
    ASSERT_TRUE(PressAndDrag(TopView(), fX, fY, 20, 12, snap));
    EXPECT_EQ(m_manipulator.GetActiveHandle(), kMoveX);
    // x goes to 0.3 + 1 = 1.3 and snaps to 1, -1.6 snaps to -2, and the half in 2.5 goes up to 3.
    ExpectVector(object.GetTranslation(), ZelVector3(1, -2, 3), 1e-6f);

    // Looking down z the x arrow moves in the x-y plane, looking along y in
    // the x-z plane; either way along x alone.
    struct Case
    {
        RenderContext view;
        ZelVector3 normal;
    };
    const Case aCases[] = {{TopView(), ZelVector3(0, 0, 1)}, {FrontView(), ZelVector3(0, 1, 0)}};
    for (const Case& c : aCases)
    {
        Place(object, ZelVector3(0, 0, 0));
        Attach(kTranslate, kGlobal, {&object}, c.view);
        // 40 pixels across are 2 units; the 30 pixels upwards have no part along x and are
        // dropped.
        ASSERT_TRUE(PressAndDrag(c.view, 250, 201, 40, 30));
        const ManipulatorConstraint::Plane& plane = m_manipulator.GetConstraintPlane();
        // The drag is followed on a plane that contains the arrow and faces the viewer, so its
        // normal changes with the view while the movement stays the same.
        ExpectVector(ZelVector3(plane.a, plane.b, plane.c), c.normal);
        ExpectVector(object.GetTranslation(), ZelVector3(2, 0, 0));
        ExpectVector(m_manipulator.GetDragOffset(), ZelVector3(2, 0, 0));
    }
}

TEST_F(TransformManipulatorTest, RingsTurnByThePixelsAlongTheGrabbedSegment)
{
    Placed object;
    struct Case
    {
        bool bAlong;
        float fDistance;
        float fExpected;
    };
    const Case aCases[] = {{true, 30.0f, 30.0f}, {true, -30.0f, -30.0f}, {false, 30.0f, 0.0f}};
    for (const Case& c : aCases)
    {
        Place(object, ZelVector3(0, 0, 0));
        Attach(kRotateZ, kLocal, {&object}, TopView());
        ASSERT_FALSE(m_manipulator.GetSegments().empty());
        // Copied before the press, because the drag direction is worked out from the segment's two
        // ends.
        const SHandleSegment grabbed = m_manipulator.GetSegments().front();
        float dx = grabbed.x1 - grabbed.x0;
        float dy = grabbed.y1 - grabbed.y0;
        const float fLength = std::hypot(dx, dy);
        // Brought to length 1 and then to the wanted number of pixels, as one pixel along the
        // segment turns by one degree.
        dx = dx / fLength * c.fDistance;
        dy = dy / fLength * c.fDistance;
        if (!c.bAlong)
        {
            // Turned a quarter: across the segment.
            const float fAlong = dx;
            // The old dx was saved above because it is overwritten here and still needed for dy.
            dx = dy;
            dy = -fAlong;
        }
        ASSERT_TRUE(PressAndDrag(TopView(), grabbed.x0, grabbed.y0, dx, dy));
        EXPECT_EQ(m_manipulator.GetActiveHandle(), kRingZ);
        const ZelAxisAngle rotation = object.GetRotation();
        // A turn backwards may come out as a positive angle about -z, so the sign of the axis is
        // folded into the angle before comparing.
        EXPECT_NEAR(rotation.angle * (rotation.z < 0.0f ? -1.0f : 1.0f), c.fExpected, 1e-2f) << c.fDistance;
    }
    // Snapped at 15 degrees, 37 pixels turn 30.
    Place(object, ZelVector3(0, 0, 0));
    Attach(kRotateZ, kLocal, {&object}, TopView());
    const SHandleSegment grabbed = m_manipulator.GetSegments().front();
    const float fLength = std::hypot(grabbed.x1 - grabbed.x0, grabbed.y1 - grabbed.y0);
    CTransformManipulator::SnapSettings snap;
    snap.m_bRotate = true;
    // 37 / 15 is about 2.47, so two whole steps of 15 are applied.
    snap.m_fRotateStep = 15.0f;
    ASSERT_TRUE(PressAndDrag(TopView(), grabbed.x0, grabbed.y0, (grabbed.x1 - grabbed.x0) / fLength * 37.0f,
                             (grabbed.y1 - grabbed.y0) / fLength * 37.0f, snap));
    EXPECT_NEAR(object.GetRotation().angle, 30.0f, 1e-3f);
}

TEST_F(TransformManipulatorTest, GlobalRotationTurnsAboutThePivotOthersInPlace)
{
    Placed a;
    Placed b;
    for (int32_t nSystem : {kGlobal, kParent, kLocal})
    {
        SCOPED_TRACE(nSystem);
        Place(a, ZelVector3(1, 0, 0));
        Place(b, ZelVector3(3, 0, 0));
        Attach(kRotateZ, nSystem, {&a, &b}, TopView());
        const SHandleSegment grabbed = m_manipulator.GetSegments().front();
        const float fLength = std::hypot(grabbed.x1 - grabbed.x0, grabbed.y1 - grabbed.y0);
        ASSERT_TRUE(PressAndDrag(TopView(), grabbed.x0, grabbed.y0, (grabbed.x1 - grabbed.x0) / fLength * 90.0f,
                                 (grabbed.y1 - grabbed.y0) / fLength * 90.0f));
        const bool bGlobal = nSystem == kGlobal;
        // The shared pivot is (2, 0, 0). A quarter turn takes the offset (-1, 0, 0) to (0, -1, 0),
        // so a lands on (2, -1, 0), and b lands opposite it on (2, 1, 0). In the other two systems
        // the positions stay.
        ExpectVector(a.GetTranslation(), bGlobal ? ZelVector3(2, -1, 0) : ZelVector3(1, 0, 0));
        ExpectVector(b.GetTranslation(), bGlobal ? ZelVector3(2, 1, 0) : ZelVector3(3, 0, 0));
        // The object's own rotation changes by the same 90 degrees in all three systems.
        EXPECT_NEAR(b.GetRotation().angle, 90.0f, 1e-2f);
        EXPECT_NEAR(b.GetRotation().z, 1.0f, 1e-3f);
    }
}

TEST_F(TransformManipulatorTest, ScaleAddsTenthsOfVerticalPixels)
{
    Placed object;
    Place(object, ZelVector3(0, 0, 0));
    struct Case
    {
        float fPressX;
        float fPressY;
        float fDx;
        float fDy;
        ZelVector3 expected;
    };
    // Each pixel upwards adds 0.1: 50 pixels make 1 + 5 = 6 and -5 pixels make 0.5. Sideways
    // movement counts for nothing, even on the x handle, and the handle at (300, 297) changes all
    // three axes together.
    const Case aCases[] = {
        {250, 200, 0, 50, ZelVector3(6, 1, 1)},   {250, 200, 50, 0, ZelVector3(1, 1, 1)},
        {200, 250, 0, -5, ZelVector3(1, 0.5f, 1)}, {300, 297, 0, 50, ZelVector3(6, 6, 6)},
    };
    for (const Case& c : aCases)
    {
        // Put back to 1 each time, since the drag adds to the scale it finds.
        object.SetScale(ZelVector3(1, 1, 1));
        Attach(kScale, kGlobal, {&object}, TopView());
        ASSERT_TRUE(PressAndDrag(TopView(), c.fPressX, c.fPressY, c.fDx, c.fDy)) << c.fPressX << ", " << c.fPressY;
        ExpectVector(object.GetScale(), c.expected);
    }
}

TEST_F(TransformManipulatorTest, AChildOfASelectedParentMovesOnlyWithIt)
{
    Placed parent;
    Placed child;
    parent.AddChild(&child, true);
    Place(parent, ZelVector3(0, 0, 0));
    Place(child, ZelVector3(1, 0, 0));
    // Both are marked as selected, not just attached: this is how the child can be recognised as
    // moving along with its parent.
    parent.SetSelected(true);
    child.SetSelected(true);
    Attach(kTranslate, kGlobal, {&parent, &child}, TopView());
    ASSERT_EQ(m_manipulator.GetAttached().size(), 2u);
    ASSERT_TRUE(PressAndDrag(TopView(), 230, 200, 20, 0));
    ExpectVector(parent.GetTranslation(), ZelVector3(1, 0, 0));
    // The child's translation is relative to the parent and stays at 1, so in the world it moves
    // by one unit. Moving both would carry it two units.
    ExpectVector(child.GetTranslation(), ZelVector3(1, 0, 0));
}

TEST_F(TransformManipulatorTest, ScalingAnAnchorScalesItsTangents)
{
    CControlPoint point;
    CControlPoint in;
    CControlPoint out;
    point.SetIndex(3);
    in.SetIndex(4);
    in.SetKind(CControlPoint::kInHandle);
    out.SetIndex(5);
    out.SetKind(CControlPoint::kOutHandle);
    // The links run from the in handle through the point to the out handle, and the scaling
    // reaches the two tangents through them.
    point.SetLinks(&in, &out);
    in.SetLinks(nullptr, &point);
    out.SetLinks(&point, nullptr);
    Place(point, ZelVector3(0, 0, 0));
    Place(in, ZelVector3(-1, 0, 0));
    Place(out, ZelVector3(1, 0, 0));
    Attach(kScale, kGlobal, {&point}, TopView());
    // Two steps of 10 pixels: 1.1 each time.
    ASSERT_TRUE(m_manipulator.BeginManipulation(TopView(), Mouse(250, 200)));
    m_manipulator.Drag(TopView(), Mouse(250, 210), 0, 10, {});
    m_manipulator.Drag(TopView(), Mouse(250, 220), 0, 10, {});
    // The steps multiply: 1.1 * 1.1 = 1.21, where adding them up would give 1.2. Here 10 pixels
    // change the length by a tenth, unlike the whole unit they add to an ordinary scale.
    ExpectVector(out.GetTranslation(), ZelVector3(1.21f, 0, 0));
    ExpectVector(in.GetTranslation(), ZelVector3(-1.21f, 0, 0));
    // The point's own scale is left alone; only the distances of its tangents change.
    ExpectVector(point.GetScale(), ZelVector3(1, 1, 1));
}

TEST_F(TransformManipulatorTest, APressRecordsOneUndoStepPerObjectBeforeAnythingMoves)
{
    Placed a;
    Placed b;
    Place(a, ZelVector3(1, 0, 0));
    Place(b, ZelVector3(3, 0, 0));
    Attach(kTranslate, kGlobal, {&a, &b}, TopView());
    // Off every handle: nothing is grabbed or recorded.
    EXPECT_FALSE(m_manipulator.BeginManipulation(TopView(), Mouse(20, 20)));
    EXPECT_TRUE(m_app.UndoPushes().empty());
    // The pivot at x = 2 is at pixel 240, so 270 lies 30 pixels along the arrow.
    ASSERT_TRUE(m_manipulator.BeginManipulation(TopView(), Mouse(270, 200)));
    EXPECT_EQ(m_app.UndoPushesOf("manipulation"), (std::vector<ZelPropertyContainer*>{&a, &b}));
    EXPECT_EQ(m_app.UndoPushes().size(), 2u);
    // At this moment the undo steps hold the old positions, because nothing has moved between the
    // press and the first drag.
    ExpectVector(a.GetTranslation(), ZelVector3(1, 0, 0));
    m_manipulator.Drag(TopView(), Mouse(290, 200), 20, 0, {});
    ExpectVector(a.GetTranslation(), ZelVector3(2, 0, 0));
    // Dragging adds no further steps, so one undo takes back the whole movement of an object.
    EXPECT_EQ(m_app.UndoPushes().size(), 2u);
}

TEST_F(TransformManipulatorTest, APointOfACurveRecordsItsNodeOnce)
{
    StandInNode node;
    node.m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    CControlPoint point;
    point.SetIndex(3);
    Place(point, ZelVector3(0, 0, 0));
    point.SetNode(&node);
    Placed other;
    Place(other, ZelVector3(2, 0, 0));
    Attach(kTranslate, kGlobal, {&point, &other}, TopView());
    ASSERT_EQ(m_manipulator.GetAttached().size(), 2u);
    // The pivot is the curve point.
    ASSERT_TRUE(m_manipulator.BeginManipulation(TopView(), Mouse(250, 200)));
    // The curve belongs to the node, so the node is recorded in place of the point, under a name
    // of its own. Plain objects in the same selection are still recorded themselves.
    EXPECT_EQ(m_app.UndoPushesOf("cp manipulation"), (std::vector<ZelPropertyContainer*>{&node}));
    EXPECT_EQ(m_app.UndoPushesOf("manipulation"), (std::vector<ZelPropertyContainer*>{&other}));
    // The hand-drawn data is already marked as changed by the press, before any drag.
    EXPECT_TRUE(node.m_pHandDrawn->m_bFrameChanged);
    // Cuts the link between the point and the node before the local objects are destroyed.
    point.SetNode(nullptr);
}

TEST_F(TransformManipulatorTest, LocalModeLeavesCamerasWithATargetWhereTheyAre)
{
    TargetCamera camera;
    Placed other;
    Place(camera, ZelVector3(-1, 0, 0));
    Place(other, ZelVector3(1, 0, 0));
    for (int32_t nSystem : {kGlobal, kLocal})
    {
        // The message count is checked for each system, so earlier messages are removed first.
        m_app.ClearRecords();
        Place(camera, ZelVector3(-1, 0, 0));
        Place(other, ZelVector3(1, 0, 0));
        Attach(kTranslate, nSystem, {&camera, &other}, TopView());
        ASSERT_TRUE(PressAndDrag(TopView(), 250, 200, 20, 0));
        const bool bLocal = nSystem == kLocal;
        // In global mode the camera moves one unit from -1 to 0. In local mode it stays and the
        // refusal is reported once, while the other object moves in both.
        ExpectVector(camera.GetTranslation(), ZelVector3(bLocal ? -1.0f : 0.0f, 0, 0));
        ExpectVector(other.GetTranslation(), ZelVector3(2, 0, 0));
        EXPECT_EQ(m_app.CountConsole("can not be transformed with manipulators in \"Local\" mode"), bLocal ? 1u : 0u);
    }
}

TEST_F(TransformManipulatorTest, AStepWithoutAHitMovesNothing)
{
    Placed object;
    Place(object, ZelVector3(0, 0, 0));
    Attach(kTranslate, kGlobal, {&object}, TopView());
    // The x-y corner, then a step seen edge-on (along y) and one whose
    // projection cannot be inverted.
    ASSERT_TRUE(m_manipulator.BeginManipulation(TopView(), Mouse(298, 298)));
    ASSERT_EQ(m_manipulator.GetActiveHandle(), kMoveXY);
    // Seen from the front, the x-y plane is a line, so the mouse ray has no usable intersection
    // with it.
    m_manipulator.Drag(FrontView(), Mouse(320, 320), 22, 22, {});
    RenderContext broken = TopView();
    for (double& d : broken.m_adProjection)
        d = 0.0;
    m_manipulator.Drag(broken, Mouse(340, 340), 20, 20, {});
    // A tolerance of zero: the two failed steps must leave the position exactly as it was.
    ExpectVector(object.GetTranslation(), ZelVector3(0, 0, 0), 0.0f);
    // The next step starts again from the start values.
    m_manipulator.Drag(TopView(), Mouse(318, 338), -22, -2, {});
    ExpectVector(object.GetTranslation(), ZelVector3(1, 2, 0));
}

TEST_F(TransformManipulatorTest, AnObjectDeletedDuringADragIsDropped)
{
    Placed a;
    // Held by pointer so that it can be destroyed in the middle of the drag, while the manipulator
    // still has it in its list.
    auto pB = std::make_unique<Placed>();
    Placed c;
    Place(a, ZelVector3(1, 0, 0));
    Place(*pB, ZelVector3(2, 0, 0));
    Place(c, ZelVector3(3, 0, 0));
    Attach(kTranslate, kGlobal, {&a, pB.get(), &c}, TopView());
    ASSERT_TRUE(m_manipulator.BeginManipulation(TopView(), Mouse(270, 200)));
    // Deleted (as an undo deletes), then destroyed outright.
    c.Delete();
    pB.reset();
    // The drag must drop both objects from the list before it touches any of them, and then move
    // the one that is left.
    m_manipulator.Drag(TopView(), Mouse(290, 200), 20, 0, {});
    ASSERT_EQ(m_manipulator.GetAttached().size(), 1u);
    EXPECT_EQ(m_manipulator.GetAttached()[0].m_pObject, &a);
    ExpectVector(a.GetTranslation(), ZelVector3(2, 0, 0));
    ExpectVector(c.GetTranslation(), ZelVector3(3, 0, 0));
}
