#include "view/gl/ViewPicking.h"

#include "view/DisplaySystemOwner.h"
#include "view/NodeHandleGeometry.h"
#include "model/RenderContext.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/Projection.h"
#include "view/gl/TransformManipulator.h"
#include "view/TransformTool.h"
#include "view/ManipulatorSegments.h"

#include "ZelDisplayObject.h"
#include "ZelMouseState.h"
#include "ZelViewportOffset.h"

#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Answers the display's questions with constants: no preview scene, overlay shown, no hand
// drawing, no focus mode. Hence no owner-side mode changes between tests. Errors and cursor
// changes are kept in call order; warnings and timeline steps are dropped.
class OwnerStandIn : public CDisplaySystemOwner
{
public:
    FbxPreviewHolder* GetFbxScene() override { return nullptr; }
    void StepTimelineFrames(int) override {}
    void ReportError(const char* pText) override { m_vErrors.emplace_back(pText); }
    void ReportWarning(const char*) override {}
    void SetViewCursor(Cursor eCursor) override { m_vCursors.push_back(eCursor); }
    bool IsOverlayShown() const override { return true; }
    bool IsHandDrawing() const override { return false; }
    bool IsFocusModeArmed() const override { return false; }

    std::vector<std::string> m_vErrors;
    std::vector<Cursor> m_vCursors;
};

// The top face of its box as a quad in the current colour.
class Slab : public ZelDisplayObject
{
public:
    Slab(const char* pName, const ZelBox& box)
    {
        // The transform properties give the object a translation that a drag can change, which the
        // manipulator test reads back through GetTranslation. The bounds double as the geometry,
        // since Draw takes its corners from them.
        SetName(pName);
        CreateTransformProperties(true, true, true);
        SetBounds(box);
    }
    ZelGuid GetClassId() const override { return ZelGuid{{7, 7, 7, 8}}; }
    const char* GetTypeName() const override { return "Slab"; }
    // Sets no colour of its own, so whatever the caller made current reaches the pixels; the
    // colour pick relies on that to write an index. Only the maximum z is used, so a box with
    // equal minimum and maximum z is drawn exactly where its bounds lie.
    void Draw(int, bool, RenderContext*) override
    {
        const ZelBox& box = GetBounds();
        glBegin(GL_QUADS);
        glVertex3f(box.m_vMin.x, box.m_vMin.y, box.m_vMax.z);
        glVertex3f(box.m_vMax.x, box.m_vMin.y, box.m_vMax.z);
        glVertex3f(box.m_vMax.x, box.m_vMax.y, box.m_vMax.z);
        glVertex3f(box.m_vMin.x, box.m_vMax.y, box.m_vMax.z);
        glEnd();
    }
};

// The button is both the current one and the one whose state is set. With bDown false this
// describes a release or, with kNoButton, a plain hover.
ZelMouseState MouseAt(int nX, int nY, int nButton, bool bDown)
{
    ZelMouseState state;
    state.SetPosition(static_cast<float>(nX), static_cast<float>(nY));
    state.SetCurrentButton(nButton);
    state.SetButton(nButton, bDown);
    return state;
}

// One top view (the XY plane) filling a 64 x 64 window.
class ViewPickingTest : public testing::Test
{
protected:
    // The display keeps a pointer to the owner, so the owner must outlive it. The hover slot is
    // set by hand because the click tests send no mouse move before the press that could tell the
    // display which view the pointer is in.
    ViewPickingTest()
    {
        m_display.SetOwner(&m_owner);
        m_display.SetLayout(CViewportLayout::LO_SINGLE);
        m_display.GetViewportLayout().SetSingleSlot(CViewportLayout::PT_UPPER_LEFT);
        m_display.GetViewportLayout().SetCurrentSlot(CViewportLayout::PT_UPPER_LEFT);
        m_display.GetFrame().GetPickState().m_nHoverSlot = CViewportLayout::PT_UPPER_LEFT;
    }
    // The viewport offset is set through a free function and not held by the fixture, so it is
    // zeroed here to keep one test's 64 x 64 window from reaching the next.
    ~ViewPickingTest() override { ZelSetViewportOffset(0, 0, 0, 0, 0, 0); }

    void Render()
    {
        ZelSetViewportOffset(0, 0, 64, 64, 64, 64);
        m_display.Resize(64, 64);
        // The window clears before each frame.
        glClearDepth(1.0);
        // Both buffers matter: depth left from an earlier frame could hide an object that should
        // win the pick, and old colours could show through where nothing is drawn.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_display.Render();
    }

    // Press and release without moving: the press frame and the pick frame.
    void Click(int nX, int nY)
    {
        ZelMouseState press = MouseAt(nX, nY, 0, true);
        // The app's record of button 0 is switched before each event is sent, so the handler and
        // the following frame see the same state as the event carries.
        m_app.m_abNavigationInput[0] = true;
        m_display.OnMousePress(press);
        Render();
        // The press frame's pick starts a screen-space drag of the object.
        m_vPressPicks.push_back(m_display.GetPicking().GetResolver().GetPicked());
        ZelMouseState release = MouseAt(nX, nY, 0, false);
        m_app.m_abNavigationInput[0] = false;
        m_display.OnMouseRelease(release);
        Render();
    }

    // Declaration order is also lifetime order: the app and the owner are built before the display
    // and destroyed after it.
    RecordingSysApp m_app;
    OwnerStandIn m_owner;
    C3dDisplaySystem m_display;
    std::vector<ZelDisplayObject*> m_vPressPicks;
};

// The lowest byte of the index goes to red, the next to green and the third to blue. For 0x010203
// that gives red 3, green 2 and blue 1; three different bytes make any swapped channel show up.
TEST_F(ViewPickingTest, ANodeIndexReadsBackAsItsColourBytes)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    Slab quad("quad", ZelBox(-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f));
    // With both matrices at identity, the quad from -1 to 1 covers the whole viewport, so the
    // centre pixel is sure to lie on it. The depth test is off because this test clears only the
    // colour buffer.
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    m_display.GetPicking().DrawForColorPick(quad, 0x010203u, *m_display.GetCurrentView());
    // RGBA with red in the high byte.
    const unsigned int uiPixel = context.readPixel(32, 32);
    EXPECT_EQ((uiPixel >> 24) & 0xFFu, 3u);
    EXPECT_EQ((uiPixel >> 16) & 0xFFu, 2u);
    EXPECT_EQ((uiPixel >> 8) & 0xFFu, 1u);
}

// Walks through the steps of a viewport pick by hand instead of through a frame, so that the
// result of the colour pass can be checked before the resolver uses it.
TEST_F(ViewPickingTest, TheWhiteBackgroundPicksNoNode)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    Render();
    CViewPicking& picking = m_display.GetPicking();
    RenderContext& view = *m_display.GetCurrentView();
    m_display.SetDrawingSlot(CViewportLayout::PT_UPPER_LEFT);
    m_display.GetProjection(CViewportLayout::PT_UPPER_LEFT)->SetPickRequested(true);
    ZelMouseState pointer = MouseAt(32, 32, 0, false);
    // The press hands the display the pointer position at which the pick will read; the button
    // state in the event is up.
    m_display.OnMousePress(pointer);
    picking.BeginViewportPick(view, true);
    ASSERT_TRUE(m_display.GetFrame().GetPickState().m_bPickPending);
    // With the click flag off, the pick is resolved without acting as a selecting click.
    m_display.GetFrame().GetPickState().m_bClickSelect = false;
    ASSERT_TRUE(picking.PickByColor(view));
    EXPECT_EQ(picking.GetColorPickedNode(), nullptr);
    // White in all four channels, alpha included, is what the pass leaves where no object was
    // drawn, and it must map to no node rather than to the index 0xFFFFFF.
    EXPECT_EQ(context.readPixel(32, 32), 0xFFFFFFFFu);
    picking.ResolveViewportPick(view);
    EXPECT_EQ(picking.GetResolver().GetPicked(), nullptr);
    EXPECT_FALSE(picking.GetResolver().IsPickPointValid());
}

// The view looks down on the XY plane, so the slab at z 3 is nearer than the one at z 0. Both
// cover the centre pixel.
TEST_F(ViewPickingTest, AClickSelectsTheNearerOfTwoOverlappingObjects)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    Slab low("low", ZelBox(-4.0f, -4.0f, 0.0f, 4.0f, 4.0f, 0.0f));
    Slab high("high", ZelBox(-2.0f, -2.0f, 3.0f, 2.0f, 2.0f, 3.0f));
    // The far one drawn last: the depth test alone must decide.
    m_display.AddDisplayObject(&high);
    m_display.AddDisplayObject(&low);
    m_display.ZoomAll(true);
    Click(32, 32);
    EXPECT_EQ(m_display.GetPicking().GetResolver().GetPicked(), &high);
    EXPECT_TRUE(high.IsSelected());
    EXPECT_FALSE(low.IsSelected());
    ASSERT_TRUE(m_display.GetPicking().GetResolver().IsPickPointValid());
    // The pick point is unprojected from the depth under the pointer, so its z should be the upper
    // slab's 3; the tolerance allows for limited depth precision.
    EXPECT_NEAR(m_display.GetPicking().GetResolver().GetPickPoint()[2], 3.0f, 0.05f);
    // The press already picked it, for a screen-space drag, but selected
    // nothing; the drag ended at the release.
    EXPECT_EQ(m_vPressPicks, std::vector<ZelDisplayObject*>{&high});
    EXPECT_EQ(m_app.UndoPushesOf("screen space translation"), std::vector<ZelPropertyContainer*>{&high});
    EXPECT_FALSE(m_display.GetPicking().GetScreenDrag().HasBegun());

    // Beside the high one only the low one is under the pointer.
    high.SetSelected(false);
    ZelVector3 vBeside;
    // The scale is chosen by ZoomAll, so the pixel is projected rather than written down. The
    // point (3, 3) lies inside the low slab, which reaches 4, and outside the high one, which ends
    // at 2.
    ASSERT_TRUE(NodeHandleGeometry::ProjectToWindow(*m_display.GetCurrentView(), ZelVector3(3.0f, 3.0f, 0.0f), vBeside));
    Click(static_cast<int>(vBeside.x), static_cast<int>(vBeside.y));
    EXPECT_EQ(m_display.GetPicking().GetResolver().GetPicked(), &low);
    EXPECT_TRUE(low.IsSelected());
    m_display.ForgetObject(&low);
    m_display.ForgetObject(&high);
    // Forgetting an object also clears it from the resolver, which would otherwise keep a pointer
    // to a slab about to be destroyed.
    EXPECT_EQ(m_display.GetPicking().GetResolver().GetPicked(), nullptr);
}

// Only the pick of a click ends with a compute request (the new selection
// reaches the panels); the press pick and hover picks ask for none.
TEST_F(ViewPickingTest, OnlyAClickPickRequestsACompute)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    Slab slab("slab", ZelBox(-2.0f, -2.0f, 0.0f, 2.0f, 2.0f, 0.0f));
    m_display.AddDisplayObject(&slab);
    m_display.ZoomAll(true);
    Render();
    // Counts are compared with this value, since adding the object, zooming and the first frame
    // may have made requests already.
    const int nBefore = m_app.RecomputeRequests();
    ZelMouseState press = MouseAt(32, 32, 0, true);
    m_app.m_abNavigationInput[0] = true;
    m_display.OnMousePress(press);
    Render();
    EXPECT_EQ(m_app.RecomputeRequests(), nBefore) << "the press frame's pick";
    ZelMouseState release = MouseAt(32, 32, 0, false);
    m_app.m_abNavigationInput[0] = false;
    m_display.OnMouseRelease(release);
    Render();
    EXPECT_TRUE(slab.IsSelected());
    EXPECT_EQ(m_app.RecomputeRequests(), nBefore + 1) << "the click's pick";
    Render();
    EXPECT_EQ(m_app.RecomputeRequests(), nBefore + 1) << "a frame without a pick";

    // Hover picks run only on request, so tracking is switched on before the move. No button is
    // down, which separates this from a drag.
    m_display.GetPicking().SetHoverTracking(true);
    ZelMouseState over = MouseAt(30, 30, ZelMouseState::kNoButton, false);
    bool bIgnored = false;
    m_display.OnMouseMove(over, 1.0f, 0.0f, bIgnored);
    Render();
    EXPECT_EQ(m_display.GetHotObject(), &slab);
    EXPECT_EQ(m_app.RecomputeRequests(), nBefore + 1) << "a hover pick";
    m_display.ForgetObject(&slab);
}

// From x 10 to 400 is a jump of 390, above the limit. The call then returns false, sets the
// ignored flag and leaves the stored position at 10, so the next move is still measured from
// there. The same 390 on y is accepted.
TEST_F(ViewPickingTest, AJumpOfMoreThan300PixelsOnXIsIgnoredAndChangesNothing)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    ZelMouseState start = MouseAt(10, 10, 4, false);
    bool bIgnored = false;
    m_display.OnMouseMove(start, 1.0f, 1.0f, bIgnored);
    ASSERT_FALSE(bIgnored);
    ZelMouseState jump = MouseAt(400, 10, 4, false);
    EXPECT_FALSE(m_display.OnMouseMove(jump, 390.0f, 0.0f, bIgnored));
    EXPECT_TRUE(bIgnored);
    EXPECT_EQ(m_display.GetMouseState().GetX(), 10) << "the state stays at the last move";

    bIgnored = false;
    ZelMouseState up = MouseAt(10, 400, 4, false);
    m_display.OnMouseMove(up, 0.0f, 390.0f, bIgnored);
    EXPECT_FALSE(bIgnored) << "only x jumps are ignored";
    EXPECT_EQ(m_display.GetMouseState().GetY(), 400);
}
} // namespace

namespace
{
// The pick in the frame after each move sets the hot object. A pointer over empty background must
// clear it, not leave the last one hot.
TEST_F(ViewPickingTest, AHoverMoveWithTrackingMakesTheObjectUnderThePointerHot)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    Slab slab("slab", ZelBox(-2.0f, -2.0f, 0.0f, 2.0f, 2.0f, 0.0f));
    m_display.AddDisplayObject(&slab);
    m_display.ZoomAll(true);
    Render();
    m_display.GetPicking().SetHoverTracking(true);
    ZelMouseState over = MouseAt(32, 32, ZelMouseState::kNoButton, false);
    bool bIgnored = false;
    EXPECT_TRUE(m_display.OnMouseMove(over, 1.0f, 0.0f, bIgnored));
    Render();
    EXPECT_EQ(m_display.GetHotObject(), &slab);
    EXPECT_FALSE(slab.IsSelected()) << "hovering selects nothing";

    ZelMouseState away = MouseAt(1, 1, ZelMouseState::kNoButton, false);
    m_display.OnMouseMove(away, 1.0f, 0.0f, bIgnored);
    Render();
    EXPECT_EQ(m_display.GetHotObject(), nullptr);
    m_display.ForgetObject(&slab);
}

// Needs no GL context, because the box test compares bounds and draws nothing. The second slab's
// minimum x of -2 equals the selection box's own, and that contact alone keeps it out; every other
// side of both slabs lies strictly inside.
TEST_F(ViewPickingTest, BoxSelectionTakesOnlyBoxesStrictlyInsideAndAFailedRayUsesTheDefault)
{
    Slab inside("inside", ZelBox(-1.0f, -1.0f, 0.5f, 1.0f, 1.0f, 0.5f));
    Slab touching("touching", ZelBox(-2.0f, -1.0f, 0.5f, 1.0f, 1.0f, 0.5f));
    m_display.AddDisplayObject(&inside);
    m_display.AddDisplayObject(&touching);
    m_display.SelectInBox(ZelBox(-2.0f, -2.0f, 0.0f, 2.0f, 2.0f, 1.0f));
    EXPECT_TRUE(inside.IsSelected());
    EXPECT_FALSE(touching.IsSelected());

    // No view captured yet: the pointer's ray cannot be unprojected.
    std::fill_n(m_display.GetCurrentView()->m_adProjection, 16, 0.0);
    float afRay[6];
    m_display.ComputeForceLocation(afRay);
    EXPECT_EQ(m_app.CountConsole("<warning> Failed to compute automatic force location\n"), 1u);
    const float afExpected[6] = {0.0f, -10.0f, 0.0f, 0.0f, 10.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(afRay[i], afExpected[i]) << i;
    m_display.ForgetObject(&inside);
    m_display.ForgetObject(&touching);
}
} // namespace

namespace
{
// A press on the selection's X arrow is the transform manipulator's, not a
// pick or a screen-space drag; each drag step moves the object by that
// step only, along X, with one undo step recorded at the press.
TEST_F(ViewPickingTest, APressOnATranslateArrowDragsTheSelectionAlongItsAxis)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    Slab slab("slab", ZelBox(-8.0f, -8.0f, 0.0f, 8.0f, 8.0f, 0.0f));
    m_display.AddDisplayObject(&slab);
    m_display.ZoomAll(true);
    slab.SetSelected(true);
    CTransformManipulator& manipulator = m_display.GetTransformManipulator();
    manipulator.SetToolFlags(TransformTool::FlagsFromMode(1));
    m_display.RefreshManipulators();
    Render();
    // Handle segments are in window pixels and depend on the view, so they are rebuilt after the
    // frame has set up the zoomed view and before one is looked up.
    manipulator.RebuildHandles(*m_display.GetCurrentView());
    const auto& segments = manipulator.GetSegments();
    const auto arrow = std::find_if(segments.begin(), segments.end(),
                                    [](const SHandleSegment& s) { return s.nHandle == TransformTool::kMoveX; });
    ASSERT_NE(arrow, segments.end());
    // The middle of the segment keeps the press clear of both ends, where other handles may meet
    // it.
    const int nX = static_cast<int>(std::lround(0.5f * (arrow->x0 + arrow->x1)));
    const int nY = static_cast<int>(std::lround(0.5f * (arrow->y0 + arrow->y1)));

    ZelMouseState press = MouseAt(nX, nY, 0, true);
    m_app.m_abNavigationInput[0] = true;
    m_display.OnMousePress(press);
    Render();
    EXPECT_EQ(manipulator.GetActiveHandle(), TransformTool::kMoveX);
    EXPECT_EQ(m_app.UndoPushesOf("manipulation"), std::vector<ZelPropertyContainer*>{&slab});
    EXPECT_TRUE(m_app.UndoPushesOf("screen space translation").empty());

    std::vector<float> vX;
    for (int nStep = 1; nStep <= 2; ++nStep)
    {
        // Each step moves the pointer 4 pixels on x and passes that same 4 as its delta. The small
        // y part must have no effect, since the X handle locks the motion to its axis.
        ZelMouseState move = MouseAt(nX + 4 * nStep, nY + 1, 0, true);
        bool bIgnored = false;
        m_display.OnMouseMove(move, 4.0f, 1.0f, bIgnored);
        Render();
        vX.push_back(slab.GetTranslation().x);
        EXPECT_EQ(slab.GetTranslation().y, 0.0f);
    }
    ASSERT_GT(vX[0], 0.0f);
    // Two equal steps should give twice the first distance. If each step applied the whole offset
    // since the press, 4 and then 8 pixels would add up to 12, three times the first step.
    EXPECT_NEAR(vX[1], 2.0f * vX[0], 0.02f * vX[1]) << "each step moves by its own pixels only";
    ZelMouseState release = MouseAt(nX + 8, nY + 2, 0, false);
    m_app.m_abNavigationInput[0] = false;
    m_display.OnMouseRelease(release);
    EXPECT_TRUE(slab.IsSelected()) << "a handle drag keeps the selection";
    m_display.ForgetObject(&slab);
}
} // namespace
