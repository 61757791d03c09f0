/*
 * Checks how moving, styling and selecting the control points of a hand-drawn node reach the
 * node's record, the edit tools and the compute request. The fixture builds three points and four
 * handles on one node, links them and registers them with the edit tools. Tests then act on these
 * objects and read back offsets, styles, pending inserts and the selection. Settle separates
 * preparation from the action under test: without it, a compute request left over from the setup
 * could pass for an effect of the action.
 */
#include "../model/EditingTestFixture.h"

#include "ZelMatrix3.h"
#include "ZelProperty.h"
#include "forces/CControlPoint.h"
#include "node/HandDrawnRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// One hand-drawn node with three curve points along +x and their handles,
// in the node's order: p0 (0), out0 (1), in1 (2), p1 (3), out1 (4), in2 (5),
// p2 (6), one unit apart and placed with zero offset.
class ControlPointEditing : public EditingTest
{
protected:
    void SetUp() override
    {
        CGenerator* pB = MakeGenerator("B", m_model.GetTreeGenerator());
        m_pNode = AddNodes(pB, m_model.GetRootNode(), 1)[0];
        m_pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
        // Both arrays need one entry per control point, because offsets and styles are looked up
        // by the index each object gets below.
        m_pNode->m_pHandDrawn->m_vControlPointOffsets.assign(kCount, ZelVector3());
        m_pNode->m_pHandDrawn->m_vControlPointStyles.assign(kCount, 0);
        // All objects are created before any is linked, since the second loop also passes on
        // pointers to objects with a higher index.
        for (int i = 0; i < kCount; ++i)
        {
            m_vOwned.push_back(std::make_unique<CControlPoint>());
            m_vObjects.push_back(m_vOwned.back().get());
        }
        for (int i = 0; i < kCount; ++i)
        {
            CControlPoint* pObject = m_vObjects[i];
            // In-handle 2, point 3 and out-handle 4 all give 1, the middle point.
            const int nKnot = (i + 1) / 3; // the point a handle belongs to
            pObject->SetNode(m_pNode);
            pObject->SetIndex(i);
            pObject->SetKind(i % 3 == 0 ? CControlPoint::kPoint : (i % 3 == 1 ? CControlPoint::kOutHandle
                                                                               : CControlPoint::kInHandle));
            // Links run along the curve as previous and next: point 3 gets handles 2 and 4,
            // out-handle 4 gets only point 3 and in-handle 5 only point 6. The outer sides of the
            // first and last point stay null.
            if (i % 3 == 0)
                pObject->SetLinks(i > 0 ? m_vObjects[i - 1] : nullptr, i + 1 < kCount ? m_vObjects[i + 1] : nullptr);
            else if (i % 3 == 1)
                pObject->SetLinks(m_vObjects[i - 1], nullptr);
            else
                pObject->SetLinks(nullptr, m_vObjects[i + 1]);
            const int nPoint = i % 3 == 1 ? (i - 1) / 3 : nKnot;
            // Neighbours are whole points, not handles, and a handle gets those of its own point:
            // handle 4 gets p0 and p2, just as p1 does.
            pObject->SetNeighbours(nPoint > 0 ? Point(nPoint - 1) : nullptr, nPoint < 2 ? Point(nPoint + 1) : nullptr);
            const ZelVector3 vPosition(static_cast<float>(i), 0.0f, 0.0f);
            pObject->Place(vPosition, vPosition, vPosition);
            m_model.GetEditTools().AddControlPoint(pObject);
        }
        Settle();
    }

    CControlPoint* Point(int nPoint) const { return m_vObjects[static_cast<size_t>(3 * nPoint)]; }
    CControlPoint* At(int nIndex) const { return m_vObjects[static_cast<size_t>(nIndex)]; }
    // Refers into the node's record, so it shows what an edit has stored there. Don't keep the
    // reference across a change of the array's size.
    const ZelVector3& Offset(int nIndex) const { return m_pNode->m_pHandDrawn->m_vControlPointOffsets[nIndex]; }

    // Runs pending property updates, then forgets compute requests and records.
    void Settle()
    {
        // The updates have to run first, so that whatever they request or record is wiped along
        // with the rest.
        for (CControlPoint* pObject : m_vObjects)
            pObject->UpdateProperties();
        m_model.GetCompute().ClearComputeRequest();
        m_app.ClearRecords();
    }

    // Works an action property like a button. Setting false first makes the following true a
    // change, whatever the value was before. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    void Press(CControlPoint* pObject, const char* pAction)
    {
        ZelProperty* pProperty = pObject->FindProperty(pAction);
        ASSERT_NE(nullptr, pProperty);
        pProperty->SetBool(false);
        pProperty->SetBool(true);
    }

    static constexpr int kCount = 7;
    CNode* m_pNode = nullptr;
    // Owns the objects; m_vObjects lists the same ones in the same order as plain pointers.
    std::vector<std::unique_ptr<CControlPoint>> m_vOwned;
    std::vector<CControlPoint*> m_vObjects;
};

void ExpectNear(const ZelVector3& expected, const ZelVector3& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

TEST_F(ControlPointEditing, AMoveBecomesTheNodesLocalOffsetButTheRootNeverMoves)
{
    Point(0)->SetTranslation(ZelVector3(0, 5, 0));
    EXPECT_EQ(ZelVector3(), Offset(0));
    EXPECT_FALSE(m_model.GetCompute().IsComputeRequested()) << "dragging the root changes nothing";

    // In a frame turned a quarter about z the world +y is the local +x.
    ZelMatrix3 frame;
    frame.SetIdentity();
    frame.RotateZ(90.0f);
    ASSERT_TRUE(Point(1)->SetFrames(frame, frame));
    // The point was placed at (3, 0, 0), so the world move is (0, 2, 0), which the turned frame
    // stores as (2, 0, 0).
    Point(1)->SetTranslation(ZelVector3(3, 2, 0));
    ExpectNear(ZelVector3(2, 0, 0), Offset(3));
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(m_pNode->Flags().IsSkeletonDirty());

    ZelMatrix3 flat;
    flat.SetIdentity();
    // Clearing the last diagonal element flattens the third axis, so the determinant is 0.
    flat[8] = 0.0f;
    EXPECT_FALSE(Point(2)->SetFrames(flat, flat)) << "a frame without inverse";
}

TEST_F(ControlPointEditing, MovesBelowATenMillionthOfTheLinkDistanceAreIgnored)
{
    // out1 sits one unit from its point: the tolerance is 1e-7.
    At(4)->SetTranslation(ZelVector3(4, 5e-8f, 0));
    EXPECT_EQ(ZelVector3(), Offset(4));
    EXPECT_FALSE(m_model.GetCompute().IsComputeRequested());
    At(4)->SetTranslation(ZelVector3(4, 2e-7f, 0));
    // The stored offset is the full distance from the placed position, as the ignored move left
    // nothing behind.
    EXPECT_FLOAT_EQ(2e-7f, Offset(4).y);
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
}

// Dragging the selected out-handle of p1 (at x 3) to (3, 2, 0): its in-handle
// (at x 2, one unit away) follows the point's style.
TEST_F(ControlPointEditing, TheOppositeHandleFollowsThePointsStyle)
{
    struct Case
    {
        int nStyle;
        ZelVector3 vInHandle;
    };
    const Case aCases[] = {
        {CControlPoint::kSmooth, ZelVector3(3, -2, 0)}, // mirrored, same distance
        {CControlPoint::kLinear, ZelVector3(3, -1, 0)}, // in line, its own length
        {CControlPoint::kCorner, ZelVector3(2, 0, 0)},  // left alone
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nStyle);
        // The cases share one node, so both handles, the offsets and the selection are put back
        // before each one.
        At(2)->Place(ZelVector3(2, 0, 0), ZelVector3(2, 0, 0), ZelVector3(2, 0, 0));
        At(4)->Place(ZelVector3(4, 0, 0), ZelVector3(4, 0, 0), ZelVector3(4, 0, 0));
        m_pNode->m_pHandDrawn->m_vControlPointOffsets.assign(kCount, ZelVector3());
        m_model.GetEditTools().SelectAll(false);
        Point(1)->SetStyle(c.nStyle);
        Point(1)->SetSelected(true);
        Settle();
        EXPECT_EQ(c.nStyle, m_pNode->m_pHandDrawn->m_vControlPointStyles[3]);
        ASSERT_TRUE(At(4)->IsSelected()) << "a point carries its handles";
        EXPECT_EQ(c.nStyle, At(4)->GetStyle());

        At(4)->SetTranslation(ZelVector3(3, 2, 0));
        ExpectNear(c.vInHandle, At(2)->GetTranslation());
        // Offsets count from the placed positions: the smooth case stores (3, -2, 0) - (2, 0, 0) =
        // (1, -2, 0) for the in-handle, and the dragged handle stores (3, 2, 0) - (4, 0, 0) = (-1,
        // 2, 0).
        ExpectNear(c.vInHandle - ZelVector3(2, 0, 0), Offset(2));
        ExpectNear(ZelVector3(-1, 2, 0), Offset(4));
    }
}

TEST_F(ControlPointEditing, AddControlPointRecordsTheKnotToInsertAfter)
{
    Point(1)->SetSelected(true);
    Settle();
    // Inserting before p1 means inserting after the previous point, so index 0 is recorded.
    // Inserting after p1 records its own index, 3, and replaces the first entry, as there is one
    // per node.
    Press(Point(1), "Add Control Point:Before");
    ASSERT_EQ(1u, m_model.GetEditTools().GetPendingControlPointInserts().count(m_pNode));
    EXPECT_EQ(0, m_model.GetEditTools().GetPendingControlPointInserts().at(m_pNode));
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    Press(Point(1), "Add Control Point:After");
    EXPECT_EQ(3, m_model.GetEditTools().GetPendingControlPointInserts().at(m_pNode));

    m_model.GetEditTools().SelectAll(false);
    Point(0)->SetSelected(true);
    Settle();
    // Settle has cleared the compute request but not the pending inserts, so the 3 from above is
    // still there and the absence of a new request shows that this press did nothing.
    Press(Point(0), "Add Control Point:Before");
    EXPECT_EQ(3, m_model.GetEditTools().GetPendingControlPointInserts().at(m_pNode)) << "nothing before the root";
    EXPECT_FALSE(m_model.GetCompute().IsComputeRequested());
}

TEST_F(ControlPointEditing, SelectNextMovesASingleSelectionOnly)
{
    Point(0)->SetSelected(true);
    Point(1)->SetSelected(true);
    Settle();
    EXPECT_FALSE(Point(0)->FindProperty("Select:Next")->IsEnabled());
    // The action is pressed although it is disabled, to show that the selection stays put even
    // then.
    Press(Point(0), "Select:Next");
    EXPECT_TRUE(Point(0)->IsSelected());
    EXPECT_TRUE(Point(1)->IsSelected());
    EXPECT_FALSE(Point(2)->IsSelected()) << "two points selected: nothing moves";

    m_model.GetEditTools().SelectAll(false);
    Point(0)->SetSelected(true);
    Settle();
    EXPECT_TRUE(Point(0)->FindProperty("Select:Next")->IsEnabled());
    Press(Point(0), "Select:Next");
    EXPECT_FALSE(Point(0)->IsSelected());
    EXPECT_FALSE(At(1)->IsSelected()) << "the handles leave with their point";
    EXPECT_TRUE(Point(1)->IsSelected());
    EXPECT_TRUE(At(4)->IsSelected());
    // Must stop the test when the list is empty, because back() on an empty vector is undefined.
    ASSERT_FALSE(m_app.PropertyBarRefreshes().empty());
    EXPECT_TRUE(m_app.PropertyBarRefreshes().back().m_bRebuild);
}

TEST_F(ControlPointEditing, AltExtendsTheSelectionToTheLastPoint)
{
    // With Alt held, selecting p1 also selects the points after it but not p0 before it. The count
    // is 2 although handles are selected too, so it covers points only.
    m_app.m_bAltDown = true;
    Point(1)->SetSelected(true);
    EXPECT_FALSE(Point(0)->IsSelected());
    EXPECT_TRUE(Point(1)->IsSelected());
    EXPECT_TRUE(Point(2)->IsSelected());
    EXPECT_TRUE(At(5)->IsSelected());
    EXPECT_EQ(2, m_model.GetEditTools().CountSelectedControlPoints());
}

TEST_F(ControlPointEditing, StyleAndNavigationFollowTheOwnersSelection)
{
    CControlPoint* pOut = At(4);
    ZelProperty* pStyle = pOut->FindProperty("Settings:Style");
    EXPECT_FALSE(pOut->IsPropertyEnabled(pStyle));
    Point(1)->SetSelected(true);
    EXPECT_TRUE(pOut->IsPropertyEnabled(pStyle));
    EXPECT_TRUE(pOut->IsPropertyEnabled(pOut->FindProperty("Select:Next")));
    EXPECT_TRUE(pOut->IsPropertyEnabled(pOut->FindProperty("Transform:Translation:X")));
    EXPECT_FALSE(pOut->IsPropertyEnabled(pOut->FindProperty("Transform:Scale:X"))) << "the scale group is off";
    EXPECT_FALSE(Point(1)->IsPropertyEnabled(Point(1)->FindProperty("Transform:Scale:Uniform")));

    // This handle is selected itself but linked to no point, which shows that its own selection is
    // not enough to enable the properties. It also writes nothing to the console, unlike the
    // invalid kind below.
    CControlPoint lone;
    lone.SetKind(CControlPoint::kOutHandle);
    lone.SetSelected(true);
    for (const char* pPath : {"Settings:Style", "Select:Next", "Select:Previous", "Select:To end (Alt + click)",
                              "Add Control Point:After", "Add Control Point:Before"})
        EXPECT_FALSE(lone.IsPropertyEnabled(lone.FindProperty(pPath))) << "no point to follow: " << pPath;
    EXPECT_TRUE(m_app.ConsoleLines().empty());

    CControlPoint broken;
    broken.SetKind(5);
    m_app.ClearRecords();
    EXPECT_FALSE(broken.IsPropertyEnabled(broken.FindProperty("Settings:Style")));
    EXPECT_EQ((std::vector<std::string>{"<error>INTERNAL ERROR: Invalid control point style.\n"}),
              m_app.ConsoleLines());
}

TEST_F(ControlPointEditing, ScaleHandlesMovesEveryHandleOfThePoint)
{
    // Both handles are now one unit from p1, in different directions. The call doubles each
    // distance and keeps the direction: (3, -1, 0) goes to (3, -2, 0) and (4, 0, 0) to (5, 0, 0).
    At(2)->SetTranslation(ZelVector3(3, -1, 0)); // in1 one unit below p1
    Point(1)->ScaleHandles(10.0f);
    ExpectNear(ZelVector3(3, -2, 0), At(2)->GetTranslation());
    ExpectNear(ZelVector3(5, 0, 0), At(4)->GetTranslation());
    // The first point has only an out-handle.
    Point(0)->ScaleHandles(10.0f);
    ExpectNear(ZelVector3(2, 0, 0), At(1)->GetTranslation());
    At(1)->ScaleHandles(10.0f); // handles scale nothing themselves
    ExpectNear(ZelVector3(2, 0, 0), At(1)->GetTranslation());
}

TEST_F(ControlPointEditing, ActionsOpenTheHandDrawingSettingsAndResetToThePlacedPosition)
{
    Press(Point(1), "Settings:Edit global properties");
    EXPECT_EQ((std::vector<std::string>{"show", "Hand Drawing"}), m_app.m_vGlobalProperties);

    Point(1)->SetTranslation(ZelVector3(3, 4, 0));
    // The reset clears the stored offset as well as the position, so the record and the object
    // agree again.
    Press(Point(1), "Transform:Translation:Reset translation");
    EXPECT_EQ(ZelVector3(3, 0, 0), Point(1)->GetTranslation());
    ExpectNear(ZelVector3(), Offset(3));

    Press(Point(1), "Select:Grow");
    EXPECT_TRUE(m_model.GetEditTools().IsControlPointGrowRequested());
}

} // namespace
