/*
 * Tests how pointer movement becomes the points of a hand-drawn stroke on a branch. Start asks the
 * branch's editing object for a range and lets the stroke model begin a drawn node; Continue
 * projects the pointer and passes the collected points to the model; Stop ends the stroke. A fake
 * model and a stub branch record these calls and let a test refuse the stroke at either stage. The
 * model's stroke node is the shared state: once it is null, the capture must stop drawing.
 */
#include "view/StrokeCapture.h"

#include "model/RenderContext.h"
#include "view/StrokeModel.h"

#include "ZelViewMath.h"

#include "RecordingSysApp.h"
#include "nodes/spine/SpineNode.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// A branch 10 long that takes strokes everywhere.
class StrokeBranch : public CSpineNode
{
public:
    float GetLength() const override { return 10.0f; }
    NodeHandDrawnEditing& GetHandDrawnEditing() override { return m_editing; }

    bool m_bTakesStrokes = true;

private:
    class Editing : public SpineHandDrawnEditing
    {
    public:
        explicit Editing(StrokeBranch& node)
            : SpineHandDrawnEditing(node)
            , m_node(node)
        {
        }
        // The range is fixed at 0.25 to 0.5 of the branch, and the return value decides whether a
        // stroke may start. The switch is read from the node on each call, so a test can flip it
        // between strokes.
        bool GetHandDrawnRange(const ZelVector3&, float& fFrom, float& fTo, int& nPart, const ZelVector3&,
                               const ZelVector3&, const ZelVector3&) const override
        {
            fFrom = 0.25f;
            fTo = 0.5f;
            nPart = 0;
            return m_node.m_bTakesStrokes;
        }

    private:
        StrokeBranch& m_node;
    };

    Editing m_editing{*this};
};

class FakeStrokeModel : public StrokeModel
{
public:
    void SetHandDrawParent(CNode* pNode) override { m_pParent = pNode; }
    void BeginHandDrawnNode(float fStart, float, int) override
    {
        m_fStart = fStart;
        // From here until the stroke ends, the model reports its own member as the node being
        // drawn.
        m_pStroke = &m_drawn;
    }
    CNode* GetStrokeNode() const override { return m_pStroke; }
    // Answers from a switch whatever the node, so a test can have a begun node turn out not to be
    // drawn by hand.
    bool IsHandDrawnNode(const CNode&) const override { return m_bHandDrawn; }
    void ApplyHandDrawnStroke(const std::vector<ZelVector3>& points) override { m_nApplied = points.size(); }
    void EndHandDrawnStroke() override
    {
        ++m_nEnded;
        m_pStroke = nullptr;
    }

    StrokeBranch m_drawn;
    CNode* m_pParent = nullptr;
    CNode* m_pStroke = nullptr;
    // -1 lies outside the range the branch hands out, so a start of 0.25 must have come through
    // BeginHandDrawnNode.
    float m_fStart = -1.0f;
    bool m_bHandDrawn = true;
    size_t m_nApplied = 0;
    int m_nEnded = 0;
};

// Looking along -y at the x-z plane: world (x, z) at pixel (50 - 10 x, 50 + 10 z).
class StrokeCaptureTest : public testing::Test
{
protected:
    StrokeCaptureTest()
    {
        ZelViewMath::Ortho(-5.0, 5.0, -5.0, 5.0, 1.0, 20.0, m_view.m_adProjection);
        const double adEye[3] = {0.0, 10.0, 0.0};
        const double adCentre[3] = {0.0, 0.0, 0.0};
        const double adUp[3] = {0.0, 0.0, 1.0};
        ZelViewMath::LookAt(adEye, adCentre, adUp, m_view.m_adModelview);
        const int32_t aiViewport[4] = {0, 0, 100, 100};
        std::copy_n(aiViewport, 4, m_view.m_aiViewport);
        const float afDirection[3] = {0.0f, -1.0f, 0.0f};
        const float afRight[3] = {-1.0f, 0.0f, 0.0f};
        const float afUp[3] = {0.0f, 0.0f, 1.0f};
        std::copy_n(afDirection, 3, m_view.m_vecDirection);
        std::copy_n(afRight, 3, m_view.m_vecRight);
        std::copy_n(afUp, 3, m_view.m_vecUp);
    }

    RecordingSysApp m_app;
    RenderContext m_view;
    StrokeBranch m_branch;
    FakeStrokeModel m_model;
    // Declared after the model it is bound to, since members are built in order of declaration and
    // destroyed in reverse.
    CStrokeCapture m_stroke{m_model};
};

TEST_F(StrokeCaptureTest, PointsFollowThePointerInThePlaneThroughTheStartEverySpacing)
{
    // 0.05 of the branch's length: half a unit, 5 pixels.
    ASSERT_TRUE(m_stroke.Start(&m_branch, ZelVector3(0.0f, 2.0f, 0.0f), m_view));
    EXPECT_EQ(m_model.m_pParent, &m_branch);
    // The lower end of the branch's range is passed on as the start of the drawn node.
    EXPECT_EQ(m_model.m_fStart, 0.25f);
    EXPECT_FLOAT_EQ(m_stroke.GetSpacing(), 0.5f);
    // 3 pixels are 0.3 units, less than the spacing of 0.5.
    EXPECT_FALSE(m_stroke.Continue(m_view, 50, 53)) << "within the spacing";
    EXPECT_TRUE(m_stroke.Continue(m_view, 50, 60));
    // The start point plus one. The pointer is a full unit away, twice the spacing, yet a call
    // adds a single point and fills in none between.
    ASSERT_EQ(m_stroke.GetPoints().size(), 2u);
    // In the plane y = 2 through the start, one unit up.
    EXPECT_NEAR(m_stroke.GetPoints()[1].y, 2.0f, 1e-4f);
    EXPECT_NEAR(m_stroke.GetPoints()[1].z, 1.0f, 1e-4f);
    EXPECT_EQ(m_model.m_nApplied, 2u);
    m_stroke.Stop();
    EXPECT_EQ(m_model.m_nEnded, 1);
    EXPECT_FALSE(m_stroke.IsDrawing());
}

TEST_F(StrokeCaptureTest, AStrokeStopsAtOnceWhenTheGeneratorDoesNotDrawByHandOrTheNodeTakesNoStroke)
{
    m_model.m_bHandDrawn = false;
    EXPECT_FALSE(m_stroke.Start(&m_branch, ZelVector3(), m_view));
    EXPECT_FALSE(m_stroke.IsDrawing());
    // The drawn node had already been begun when the model turned it down, so the capture has to
    // end it again.
    EXPECT_EQ(m_model.m_nEnded, 1);
    // 40 pixels are 4 units, far beyond the spacing, so the refusal can only come from the stroke
    // not being active.
    EXPECT_FALSE(m_stroke.Continue(m_view, 50, 90));
    EXPECT_EQ(m_model.m_nApplied, 0u);

    m_model.m_bHandDrawn = true;
    m_branch.m_bTakesStrokes = false;
    EXPECT_FALSE(m_stroke.Start(&m_branch, ZelVector3(), m_view));
    EXPECT_EQ(m_model.m_pStroke, nullptr) << "no drawn node was begun";
}

TEST_F(StrokeCaptureTest, TheStrokeEndsWhenItsDrawnNodeIsGone)
{
    ASSERT_TRUE(m_stroke.Start(&m_branch, ZelVector3(), m_view));
    // A compute deleted the drawn node: the model forgets it.
    m_model.m_pStroke = nullptr;
    // The capture asks the model for the stroke node again before it adds a point, so no points
    // are applied to a node that no longer exists.
    EXPECT_FALSE(m_stroke.Continue(m_view, 50, 90));
    EXPECT_FALSE(m_stroke.IsDrawing());
    EXPECT_EQ(m_model.m_nApplied, 0u);
}
} // namespace
