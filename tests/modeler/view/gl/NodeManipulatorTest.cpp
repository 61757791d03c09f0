/*
 * Drives CNodeManipulator through attaching, drawing, hovering and dragging, and checks what it
 * picks and which properties it edits. Spine nodes publish hand-made handle records when attached,
 * and the fixture supplies a fixed orthographic view whose pixels convert to world units by simple
 * arithmetic. The usual order is to set the records, Attach, Draw, HoverTest, BeginDrag, Drag and
 * EndDrag. A GL context must exist before Draw, so each test creates one first. Results are read
 * from the properties, the nodes' edited flags and the calls and console lines recorded by the
 * app.
 */
#include "view/gl/NodeManipulator.h"

#include "model/RenderContext.h"

#include "ZelPropertyType.h"
#include "ZelProperty.h"
#include "ZelViewMath.h"

#include "RecordingSysApp.h"
#include "TestPropertyContainer.h"
#include "gl/GlTestContext.h"
#include "nodes/spine/SpineNode.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A spine that publishes the records it is given, as the spine fills its
// own: appended at the list's end, refilled in place.
class HandleSpine : public CSpineNode
{
public:
    // Without a type name the node reports the spine's own, so two such nodes count as one kind. A
    // name given here makes it another kind.
    explicit HandleSpine(const char* pType = nullptr) : m_pType(pType) {}
    const char* GetTypeName() const override { return m_pType != nullptr ? m_pType : CSpineNode::GetTypeName(); }
    NodeManipulators& GetManipulators() override { return m_handles; }

    std::vector<NodeManipulatorRecord> m_vRecords;
    int m_nUpdates = 0;

private:
    // Holds a reference to the node that contains it, so it belongs to that one node and has to go
    // with it.
    class PublishedHandles : public NodeManipulators
    {
    public:
        explicit PublishedHandles(HandleSpine& node)
            : m_node(node)
        {
        }
        void AddManipulators(std::vector<NodeManipulatorRecord>& records, int, float, float) override
        {
            // Taken before anything is appended, so it is the index of this node's first record in
            // the shared list, not the number of its records. For nodes with 1, 1 and 2 records it
            // is 0, 1 and 2.
            m_node.m_nManipulatorCount = static_cast<int32_t>(records.size());
            // Iterates by value: the owner is stamped on the copy, and the test's own records can
            // be published again by the next Attach.
            for (NodeManipulatorRecord record : m_node.m_vRecords)
            {
                record.m_pNode = &m_node;
                records.push_back(record);
            }
        }
        void RefreshManipulators(std::vector<NodeManipulatorRecord>&, int, float, float) override
        {
            // The records are left as they were added, so an edited property does not shift the
            // handles and the pixel positions used by the tests stay valid.
            ++m_node.m_nUpdates;
        }

    private:
        HandleSpine& m_node;
    };

    const char* m_pType;
    PublishedHandles m_handles{*this};
};

// Builds an arrow whose direction is column 2 of the frame, with columns 0 and 1 completing a
// right-handed basis. fRange is the property change for one world unit of drag along the axis.
NodeManipulatorRecord Arrow(ZelProperty* pProperty, const ZelVector3& vPosition, const ZelVector3& vAxis, float fRange)
{
    NodeManipulatorRecord record;
    record.m_nKind = 2;
    record.m_pProperty = pProperty;
    // An axis along x has no cross product with x, so the zero vector is replaced by y: the axis
    // (1, 0, 0) gets the columns y, z and x. The replacement suits only axes parallel to x.
    ZelVector3 vX = Normalised(Cross(vAxis, ZelVector3(1.0f, 0.0f, 0.0f)));
    if (LengthSquared(vX) == 0.0f)
        vX = ZelVector3(0.0f, 1.0f, 0.0f);
    record.m_matFrame.SetColumn(0, vX);
    record.m_matFrame.SetColumn(1, Cross(Normalised(vAxis), vX));
    record.m_matFrame.SetColumn(2, Normalised(vAxis));
    record.m_vPosition = vPosition;
    record.m_fScale = 2.0f;
    record.m_fRange = fRange;
    return record;
}

// A ring tilted 45 degrees back from the horizontal: its front half shows
// above its centre, its back half below.
NodeManipulatorRecord TiltedRing(ZelProperty* pProperty, const ZelVector3& vPosition)
{
    NodeManipulatorRecord record;
    record.m_nKind = 0;
    record.m_pProperty = pProperty;
    const float s = std::sqrt(0.5f);
    // Columns 0 and 1 span the ring's plane and column 2 is its normal. With scale 2 the top point
    // is 2 (0, s, s) from the centre, at y = z = 1.41. The camera looks down from y = 10, so the
    // top is also the nearest part.
    record.m_matFrame.SetColumn(0, ZelVector3(1.0f, 0.0f, 0.0f));
    record.m_matFrame.SetColumn(1, ZelVector3(0.0f, s, s));
    record.m_matFrame.SetColumn(2, ZelVector3(0.0f, -s, s));
    record.m_vPosition = vPosition;
    record.m_fScale = 2.0f;
    record.m_fRange = 1.0f;
    record.m_uiActive = 1;
    return record;
}

// Looking along -y from (0, 10, 0) at a 10 x 10 square: world (x, z) shows at
// pixel (50 - 10 x, 50 + 10 z) of the 100 x 100 view.
class NodeManipulatorTest : public testing::Test
{
protected:
    NodeManipulatorTest()
    {
        // The depth range 1 to 20 is measured from the eye at y = 10, so world heights from 9 down
        // to -10 are inside the view.
        ZelViewMath::Ortho(-5.0, 5.0, -5.0, 5.0, 1.0, 20.0, m_view.m_adProjection);
        const double adEye[3] = {0.0, 10.0, 0.0};
        const double adCentre[3] = {0.0, 0.0, 0.0};
        const double adUp[3] = {0.0, 0.0, 1.0};
        ZelViewMath::LookAt(adEye, adCentre, adUp, m_view.m_adModelview);
        const int32_t aiViewport[4] = {0, 0, 100, 100};
        std::copy_n(aiViewport, 4, m_view.m_aiViewport);
        // These vectors have to agree with the LookAt above: direction x up = (0, -1, 0) x (0, 0,
        // 1) = (-1, 0, 0). World +x therefore runs to the left on the screen.
        const float afDirection[3] = {0.0f, -1.0f, 0.0f};
        const float afRight[3] = {-1.0f, 0.0f, 0.0f};
        const float afUp[3] = {0.0f, 0.0f, 1.0f};
        std::copy_n(afDirection, 3, m_view.m_vecDirection);
        std::copy_n(afRight, 3, m_view.m_vecRight);
        std::copy_n(afUp, 3, m_view.m_vecUp);
        // The three lengths share a name but live in separate containers, so a test can tell
        // whether an edit reached a property by its name and its node's kind.
        m_pLengthA = m_propertiesA.CreateProperty("Length", ZEL_TYPE_REAL, false);
        m_pLengthB = m_propertiesB.CreateProperty("Length", ZEL_TYPE_REAL, false);
        m_pLengthOther = m_propertiesOther.CreateProperty("Length", ZEL_TYPE_REAL, false);
        m_pAngle = m_propertiesB.CreateProperty("Angle", ZEL_TYPE_REAL, false);
        // The left button held: the drag's primary action runs.
        m_app.m_abNavigationInput[0] = true;
    }

    // Loads the matrices held in m_view into GL, so that the drawing and the later hover tests use
    // the same projection.
    void Draw()
    {
        glViewport(0, 0, 100, 100);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(m_view.m_adProjection);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(m_view.m_adModelview);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_manipulator.Draw(m_view, true);
    }

    RecordingSysApp m_app;
    RenderContext m_view;
    TestPropertyContainer m_propertiesA{"A"};
    TestPropertyContainer m_propertiesB{"B"};
    TestPropertyContainer m_propertiesOther{"Other"};
    ZelProperty* m_pLengthA = nullptr;
    ZelProperty* m_pLengthB = nullptr;
    ZelProperty* m_pLengthOther = nullptr;
    ZelProperty* m_pAngle = nullptr;
    // A and B report the same type name and the third node a different one. That difference
    // decides which nodes a drag edits together.
    HandleSpine m_a;
    HandleSpine m_b;
    HandleSpine m_other{"OtherKind"};
    CNodeManipulator m_manipulator;
};

TEST_F(NodeManipulatorTest, OnlyTheLastSelectedNodeShowsHandlesYetADragEditsItsKindsSameNamedProperties)
{
    GlTestContext context(100, 100);
    REQUIRE_GL_CONTEXT(context);
    // Arrows along +x: from x = 0 to 2 (pixels 50 to 30) at heights z = 2, 0, -2.
    m_a.m_vRecords = {Arrow(m_pLengthA, ZelVector3(0.0f, 0.0f, 2.0f), ZelVector3(1.0f, 0.0f, 0.0f), 1.0f)};
    m_b.m_vRecords = {Arrow(m_pLengthB, ZelVector3(0.0f, 0.0f, 0.0f), ZelVector3(1.0f, 0.0f, 0.0f), 1.0f),
                      Arrow(m_pAngle, ZelVector3(0.0f, 0.0f, -2.0f), ZelVector3(1.0f, 0.0f, 0.0f), 1.0f)};
    m_other.m_vRecords = {Arrow(m_pLengthOther, ZelVector3(0.0f, 0.0f, 2.0f), ZelVector3(1.0f, 0.0f, 0.0f), 1.0f)};
    // The order given is the order of selection. Handle 0 belongs to A, 1 to the other kind, and 2
    // and 3 to B, which is last and so becomes the active node.
    m_manipulator.Attach({&m_a, &m_other, &m_b});
    ASSERT_EQ(m_manipulator.GetHandles().size(), 4u);
    EXPECT_EQ(m_manipulator.GetActiveNode(), &m_b);
    Draw();
    EXPECT_EQ(m_manipulator.GetPolylineCount(0), 0);
    EXPECT_EQ(m_manipulator.GetPolylineCount(1), 0);
    // An arrow is a line of two points. The hidden nodes' handles above keep their place in the
    // list with no points.
    EXPECT_EQ(m_manipulator.GetPolylineCount(2), 2);

    // Over A's arrow: not shown, not picked. Over B's length arrow: picked.
    EXPECT_FALSE(m_manipulator.HoverTest(40, 70, m_view));
    EXPECT_FALSE(m_manipulator.HasHoveredHandle());
    // Pixel (40, 51) is world x = 1, z = 0.1: halfway along the arrow and one pixel beside it, so
    // a near hit is enough.
    EXPECT_TRUE(m_manipulator.HoverTest(40, 51, m_view));
    EXPECT_EQ(m_manipulator.GetHoveredHandle(), 2);
    EXPECT_EQ(m_manipulator.GetHoveredPropertyName(), "Length");

    ASSERT_TRUE(m_manipulator.BeginDrag(m_view, 40, 51));
    const std::vector<ZelPropertyContainer*> undo = m_app.UndoPushesOf("node manipulation");
    // Handles that are not shown get their undo step too, 1 + 1 + 2 in all. They are pushed by
    // BeginDrag, while the lengths are still 0.
    ASSERT_EQ(undo.size(), 4u) << "one step per handle, before any change";
    EXPECT_EQ(m_pLengthB->GetFloat(), 0.0);
    EXPECT_EQ(m_manipulator.GetHoveredPropertyName(), "") << "nothing shown while dragging";

    // 10 pixels left is one unit along +x.
    EXPECT_TRUE(m_manipulator.Drag(m_view, 30, 51, -10.0f, 0.0f));
    EXPECT_NEAR(m_pLengthB->GetFloat(), 1.0, 1e-4);
    EXPECT_NEAR(m_pLengthA->GetFloat(), 1.0, 1e-4) << "same name, same kind";
    EXPECT_EQ(m_pLengthOther->GetFloat(), 0.0) << "another node kind";
    EXPECT_EQ(m_pAngle->GetFloat(), 0.0) << "another property";
    // Only nodes whose property really changed are flagged as edited.
    EXPECT_TRUE(m_b.Flags().IsEdited());
    EXPECT_TRUE(m_a.Flags().IsEdited());
    EXPECT_FALSE(m_other.Flags().IsEdited());

    // Backwards decreases.
    EXPECT_TRUE(m_manipulator.Drag(m_view, 35, 51, 5.0f, 0.0f));
    // From pixel 30 back to 35 is half a unit against the axis, so 1.0 becomes 0.5: a drag adds to
    // the value reached so far.
    EXPECT_NEAR(m_pLengthB->GetFloat(), 0.5, 1e-4);
    // The first call ends the drag and the second finds none to end, which its result tells the
    // caller.
    EXPECT_TRUE(m_manipulator.EndDrag());
    EXPECT_FALSE(m_manipulator.EndDrag());
    EXPECT_FALSE(m_manipulator.HasHoveredHandle());
}

TEST_F(NodeManipulatorTest, OnlyTheFrontHalfOfARingPicksAndArrowsPickFromBothSides)
{
    GlTestContext context(100, 100);
    REQUIRE_GL_CONTEXT(context);
    // An arrow pointing away from the camera and up: its whole length lies
    // behind its start.
    m_b.m_vRecords = {TiltedRing(m_pAngle, ZelVector3(0.0f, 0.0f, 0.0f)),
                      Arrow(m_pLengthB, ZelVector3(3.0f, 0.0f, 0.0f), ZelVector3(0.0f, -1.0f, 1.0f), 1.0f)};
    // A single selected node is the active one, so its ring is handle 0 and its arrow handle 1.
    m_manipulator.Attach({&m_b});
    Draw();
    const int nRingPoints = NodeManipulatorRecord::kRingPoints;
    ASSERT_EQ(m_manipulator.GetPolylineCount(0), nRingPoints);
    // The ring's top (front) at z = 2 sin 45 = 1.41 (pixel 64), its bottom
    // (back) at pixel 36.
    EXPECT_TRUE(m_manipulator.HoverTest(50, 64, m_view));
    EXPECT_EQ(m_manipulator.GetHoveredHandle(), 0);
    EXPECT_TRUE(m_manipulator.HoverTest(50, 36, m_view));
    // The call above returned true although no handle is hovered now: it took the hover off the
    // ring. Its result must not be read as a hit.
    EXPECT_FALSE(m_manipulator.HasHoveredHandle());
    // The arrow from pixel (20, 50) up to (20, 64).
    EXPECT_TRUE(m_manipulator.HoverTest(21, 60, m_view));
    // At pixel row 60 the arrow is at z = 1 and y = -1, behind its start point, and still picks.
    // The depth rule for rings does not apply to arrows.
    EXPECT_EQ(m_manipulator.GetHoveredHandle(), 1);

    // The ring drags by the screen distance: 8 pixels along the front half's
    // direction (towards +x, pixels to the left) is +8.
    EXPECT_TRUE(m_manipulator.HoverTest(50, 64, m_view));
    ASSERT_TRUE(m_manipulator.BeginDrag(m_view, 50, 64));
    m_manipulator.Drag(m_view, 42, 64, -8.0f, 0.0f);
    // Only the size is compared, so the test does not fix the sign that the ring's direction
    // gives.
    EXPECT_NEAR(std::fabs(m_pAngle->GetFloat()), 8.0, 1e-3);
    m_app.m_bShiftDown = true;
    // Comparing with the value before this move isolates its share: the same 8 pixels now add 8 /
    // 4 = 2.
    const double dBefore = m_pAngle->GetFloat();
    m_manipulator.Drag(m_view, 34, 64, -8.0f, 0.0f);
    EXPECT_NEAR(std::fabs(m_pAngle->GetFloat() - dBefore), 2.0, 1e-3) << "a quarter with Shift";
}

TEST_F(NodeManipulatorTest, AKindOutsideTheFourIsReportedOncePerPass)
{
    GlTestContext context(100, 100);
    REQUIRE_GL_CONTEXT(context);
    NodeManipulatorRecord record = Arrow(m_pLengthB, ZelVector3(), ZelVector3(1.0f, 0.0f, 0.0f), 1.0f);
    // Arrow sets a valid kind, which is replaced here by the first number past the four.
    record.m_nKind = 4;
    m_b.m_vRecords = {record};
    m_manipulator.Attach({&m_b});
    Draw();
    // One Draw reports the bad record twice because drawing makes two passes over the handles. It
    // must also leave no GL error behind.
    EXPECT_EQ(m_app.CountConsole("<error>[INTERNAL ERROR]Default reached in CNodeManipulator::Draw( )\n"), 2u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(NodeManipulatorTest, AFailedUnprojectionWarnsAndARangeOfZeroChangesNothing)
{
    GlTestContext context(100, 100);
    REQUIRE_GL_CONTEXT(context);
    // The last argument is the range. The drag below covers 20 pixels, or two units, and 2 x 0 = 0
    // leaves the length as it was, so the node is not flagged as edited either.
    m_b.m_vRecords = {Arrow(m_pLengthB, ZelVector3(), ZelVector3(1.0f, 0.0f, 0.0f), 0.0f)};
    m_manipulator.Attach({&m_b});
    Draw();
    ASSERT_TRUE(m_manipulator.HoverTest(40, 50, m_view));
    ASSERT_TRUE(m_manipulator.BeginDrag(m_view, 40, 50));
    EXPECT_TRUE(m_manipulator.Drag(m_view, 20, 50, -20.0f, 0.0f)) << "the drag goes on";
    EXPECT_EQ(m_pLengthB->GetFloat(), 0.0);
    EXPECT_FALSE(m_b.Flags().IsEdited());

    RenderContext broken = m_view;
    // A projection of zeros cannot be inverted, which forces the failure. It is done on a copy so
    // that the fixture's view stays usable.
    std::fill_n(broken.m_adProjection, 16, 0.0);
    m_manipulator.ComputeAxisPoint(broken, 10, 10);
    // A count of one also shows that the drag with range zero gave no such warning.
    EXPECT_EQ(m_app.CountConsole("<warning> Failed to compute property manipulation data 0 0\n"), 1u);
}

TEST_F(NodeManipulatorTest, TheHoveredHandleNeverOutlivesItsHandleOrItsNode)
{
    GlTestContext context(100, 100);
    REQUIRE_GL_CONTEXT(context);
    m_b.m_vRecords = {Arrow(m_pAngle, ZelVector3(0.0f, 0.0f, -2.0f), ZelVector3(1.0f, 0.0f, 0.0f), 1.0f),
                      Arrow(m_pLengthB, ZelVector3(), ZelVector3(1.0f, 0.0f, 0.0f), 1.0f)};
    m_manipulator.Attach({&m_b});
    Draw();
    ASSERT_TRUE(m_manipulator.HoverTest(40, 50, m_view));
    // The length arrow is second on purpose: its index 1 is the one that stops existing when the
    // list shrinks to one record.
    ASSERT_EQ(m_manipulator.GetHoveredHandle(), 1);
    // The same handles again: the hover stays.
    m_manipulator.Attach({&m_b});
    EXPECT_EQ(m_manipulator.GetHoveredHandle(), 1);
    // Fewer handles: it goes.
    m_b.m_vRecords.resize(1);
    m_manipulator.Attach({&m_b});
    EXPECT_FALSE(m_manipulator.HasHoveredHandle());
    EXPECT_EQ(m_manipulator.GetHoveredPropertyName(), "");

    m_manipulator.Attach({&m_a, &m_b});
    m_manipulator.RemoveObject(&m_b);
    // Removing the active node leaves none active, even though A is still attached and has not
    // been removed.
    EXPECT_EQ(m_manipulator.GetActiveNode(), nullptr);
    m_manipulator.RemoveObject(&m_a);
    EXPECT_TRUE(m_manipulator.GetHandles().empty());

    // Turned off: nothing hovers, nothing is drawn.
    m_manipulator.Attach({&m_b});
    Draw();
    m_manipulator.SetEnabled(false);
    EXPECT_FALSE(m_manipulator.HoverTest(50, 30, m_view));
    // Pixel (50, 30) is the start of the remaining arrow, at x = 0 and z = -2, so it is the
    // disabled state and not a miss that refuses the hover and the drag.
    EXPECT_FALSE(m_manipulator.BeginDrag(m_view, 50, 30));
}
} // namespace
