/*
 * Exercises how the control points of a hand-drawn node are listed, selected, deleted and hidden
 * through the model's edit tools and draw state. The fixture builds a chain of seven linked
 * points, and the tests refer to them by position 0 to 6. Selection steps asked for through a
 * point's properties are held as requests and carried out by UpdateForDraw, so a test has to
 * press, then draw, then look. The fixture owns the points while the model lists them by plain
 * pointer, which is why lifetime is tested in both directions.
 */
#include "EditingTestFixture.h"

#include "ZelProperty.h"
#include "forces/CControlPoint.h"
#include "node/HandDrawnRecord.h"
#include "nodes/start/StartNode.h"

#include <memory>
#include <vector>

namespace
{

// One hand-drawn node with a spine of seven curve points p0..p6, each
// linked to its neighbours and listed by the model.
class ControlPoints : public EditingTest
{
protected:
    void SetUp() override
    {
        CGenerator* pB = MakeGenerator("B", m_model.GetTreeGenerator());
        m_pNode = AddNodes(pB, m_model.GetRootNode(), 1)[0];
        // All points must exist before the second loop, because each is linked to the point after
        // it as well as to the one before.
        for (int i = 0; i < 7; ++i)
        {
            m_vOwned.push_back(std::make_unique<CControlPoint>());
            m_vPoints.push_back(m_vOwned.back().get());
        }
        for (int i = 0; i < 7; ++i)
        {
            m_vPoints[i]->SetNode(m_pNode);
            // Positions 0 to 6 get the indices 0, 3, 6 and so on up to 18; the deletion test
            // overrides two of them.
            m_vPoints[i]->SetIndex(3 * i);
            m_vPoints[i]->SetNeighbours(i > 0 ? m_vPoints[i - 1] : nullptr, i < 6 ? m_vPoints[i + 1] : nullptr);
            m_model.GetEditTools().AddControlPoint(m_vPoints[i]);
        }
        m_model.GetCompute().ClearComputeRequest();
    }

    void Select(std::initializer_list<int> indices)
    {
        // Clearing first makes the selection exactly the given set, so cases can follow one
        // another. The indices are positions in m_vPoints, not GetIndex values.
        m_model.GetEditTools().SelectAll(false);
        for (int i : indices)
            m_vPoints[i]->SetSelected(true);
    }

    std::vector<int> Selected() const
    {
        std::vector<int> indices;
        // Walking by position gives an ascending list that compares directly with the expected
        // ones, whatever order the points were selected in.
        for (int i = 0; i < 7; ++i)
        {
            if (m_vPoints[i]->IsSelected())
                indices.push_back(i);
        }
        return indices;
    }

    // A point's action property, as the property bar presses it, then the frame.
    void Press(int nPoint, const char* pAction)
    {
        ZelProperty* pProperty = m_vPoints[nPoint]->FindProperty(pAction);
        ASSERT_NE(nullptr, pProperty);
        // Going through false first makes the write of true a change even if the property already
        // reads true.
        pProperty->SetBool(false);
        pProperty->SetBool(true);
    }

    CNode* m_pNode = nullptr;
    // Resetting an entry destroys that point while the model still lives. As members of the
    // derived fixture, the remaining points also go before the inherited model.
    std::vector<std::unique_ptr<CControlPoint>> m_vOwned;
    // Keeps a point's address even after its owner is reset, so such an entry must not be
    // dereferenced any more.
    std::vector<CControlPoint*> m_vPoints;
};

TEST_F(ControlPoints, IdentityAndListing)
{
    CControlPoint point;
    EXPECT_STREQ("Control Point", point.GetTypeName());
    EXPECT_EQ((ZelGuid{{0x5CE6FFCCu, 0x4A6D9F1Eu, 0x8F7FEEBCu, 0x2F3CA1CDu}}), point.GetClassId());
    EXPECT_EQ(CControlPoint::kPoint, point.GetKind());
    EXPECT_EQ(-1, point.GetIndex());

    EXPECT_EQ(m_vPoints, m_model.GetEditTools().GetControlPoints());
    EXPECT_TRUE(m_vPoints[0]->IsListed());
    EXPECT_EQ(std::vector<ZelDisplayObject*>(m_vPoints.begin(), m_vPoints.end()), m_view.m_vAdded);

    // Without a view the model lists nothing.
    m_app.m_pActiveDisplaySystem = nullptr;
    m_model.GetEditTools().AddControlPoint(&point);
    EXPECT_FALSE(point.IsListed());
    EXPECT_EQ(7u, m_model.GetEditTools().GetControlPoints().size());
}

TEST_F(ControlPoints, GrowAndShrinkRunAtTheNextFrame)
{
    struct Case
    {
        const char* pName;
        // Refers to an array that lives as long as cases, which holds because Case is an aggregate
        // initialized with braces; a constructor would leave it dangling.
        std::initializer_list<int> start;
        const char* pAction;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"grow of a middle point takes both neighbours", {3}, "Select:Grow", {2, 3, 4}},
        {"grow again takes the next two", {2, 3, 4}, "Select:Grow", {1, 2, 3, 4, 5}},
        {"grow stops at the spine's ends", {0, 6}, "Select:Grow", {0, 1, 5, 6}},
        {"shrink drops the ends of every run", {0, 1, 2, 4, 5}, "Select:Shrink", {1}},
        {"shrink of a single point", {3}, "Select:Shrink", {}},
    };
    // The press goes to point 3 in every case, even where it is not selected, as with {0, 6}: the
    // step acts on the whole selection. In the first shrink case the runs are 0 to 2 and 4 to 5,
    // so dropping 0, 2, 4 and 5 leaves 1.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Select(c.start);
        Press(3, c.pAction);
        EXPECT_EQ(std::vector<int>(c.start), Selected()) << "nothing changes before the frame";
        m_model.UpdateForDraw(nullptr);
        EXPECT_EQ(c.expected, Selected());
        EXPECT_FALSE(m_model.GetEditTools().IsControlPointGrowRequested());
        EXPECT_FALSE(m_model.GetEditTools().IsControlPointShrinkRequested());
    }

    // Any number of requests in one frame make one step; with nothing
    // selected both only clear their flags.
    Select({3});
    // Two presses give {2, 3, 4}; one step for each press would have reached {1, 2, 3, 4, 5}.
    Press(3, "Select:Grow");
    Press(3, "Select:Grow");
    m_model.UpdateForDraw(nullptr);
    EXPECT_EQ((std::vector<int>{2, 3, 4}), Selected());
    Select({});
    Press(0, "Select:Grow");
    Press(0, "Select:Shrink");
    m_model.UpdateForDraw(nullptr);
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(m_model.GetEditTools().IsControlPointGrowRequested());
    EXPECT_FALSE(m_model.GetEditTools().IsControlPointShrinkRequested());
}

TEST_F(ControlPoints, ListedPointsNeverOutliveTheirObjects)
{
    // Points 1 and 3 are still linked to this one, so both are relinked before the selection
    // grows; otherwise a walk over the neighbours would reach a destroyed point.
    m_vOwned[2].reset();
    EXPECT_EQ(6u, m_model.GetEditTools().GetControlPoints().size());
    m_vPoints[3]->SetSelected(true);
    m_vPoints[1]->SetNeighbours(m_vPoints[0], nullptr);
    m_vPoints[3]->SetNeighbours(nullptr, m_vPoints[4]);
    m_model.GetEditTools().GrowControlPointSelection();

    // While one of the node's points is selected, none leaves with bAll false.
    m_model.GetEditTools().RemoveControlPoints(m_pNode, false);
    EXPECT_EQ(6u, m_model.GetEditTools().GetControlPoints().size());
    EXPECT_TRUE(m_vPoints[0]->IsListed());
    EXPECT_TRUE(m_view.m_vRemoved.empty());
    m_model.GetEditTools().RemoveControlPoints(m_pNode, true);
    EXPECT_TRUE(m_model.GetEditTools().GetControlPoints().empty());
    EXPECT_FALSE(m_vPoints[0]->IsListed());
    EXPECT_EQ(6u, m_view.m_vRemoved.size());

    // A point that outlives its model is no longer listed anywhere.
    auto pModel = std::make_unique<CTreeModel>();
    CControlPoint point;
    pModel->GetEditTools().AddControlPoint(&point);
    ASSERT_TRUE(point.IsListed());
    pModel.reset();
    EXPECT_FALSE(point.IsListed());
}

TEST_F(ControlPoints, DeletingASelectedCurvePointTakesItsHandles)
{
    m_pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    // Of seven entries four are left after index 3 is deleted, so the curve point takes two more
    // with it. Point 2 is selected too, but at index 4 it adds nothing to the loss.
    m_pNode->m_pHandDrawn->m_vTransformedControlPoints.assign(7, ZelVector3());
    // Handles (index 4) are not deleted by themselves.
    m_vPoints[1]->SetIndex(3);
    m_vPoints[2]->SetIndex(4);
    Select({1, 2});
    m_app.ClearRecords();

    m_model.DeleteSelection();
    EXPECT_EQ(4u, m_pNode->m_pHandDrawn->m_vTransformedControlPoints.size());
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{m_pNode}), Pushed("object deletion"));
    EXPECT_TRUE(m_model.GetEditTools().GetControlPoints().empty()) << "the node's points leave with its edit";
}

TEST_F(ControlPoints, HighlightingShowsTheControlPoints)
{
    // Setting the flag before each toggle fixes the starting state, so neither half depends on the
    // default or on the half before it.
    m_model.GetDrawState().SetHighlighting(false);
    m_model.GetDrawState().ToggleHighlighting();
    EXPECT_TRUE(m_vPoints[0]->IsHidden());
    m_model.GetDrawState().SetHighlighting(true);
    m_model.GetDrawState().ToggleHighlighting();
    EXPECT_FALSE(m_vPoints[6]->IsHidden());
}

} // namespace
