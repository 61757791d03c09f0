/*
 * Lays out small generator trees and compares the result with coordinates worked out by hand.
 * Generators are made with a level and a link, the layout is given the model, and the targets it
 * leaves in each generator's editor state are read back. SetModel already lays out once; after
 * later changes to the model a test calls UpdateLayout, or one of the layout's own operations,
 * before it reads targets again. Targets are where generators should end up, while the editor
 * position is where they stand, so tests that depend on the latter first move the generators onto
 * their targets. Time, console lines and redraw requests go through m_app, which lets the glide be
 * stepped without waiting.
 */
#include "../model/ModelTestFixture.h"

#include "generation/CLink.h"
#include "generation_editor/GenerationEditorLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Leaves out the error mark and the number found, which the full line carries in the test with two
// start nodes.
const char* const kStartNodeMessage = "Failure to find exactly one start node";

// The Tree generator on row 0 and generators hung below it, one link each.
class GenerationEditorLayoutTest : public ModelTest
{
protected:
    void SetUp() override { m_pTree = m_model.GetTreeGenerator(); }

    // The level is given by the caller and not derived from the parent, so both have to be kept in
    // step by hand. A null parent leaves the generator unlinked, which is how a second start node
    // or a pair still to be linked is made.
    CGenerator* Add(const char* pName, CGenerator* pParent, int nLevel)
    {
        CGenerator* pGenerator = MakeGenerator(pName);
        pGenerator->SetLevel(nLevel);
        if (pParent != nullptr)
            CreateLink(&m_model, pParent, pGenerator);
        return pGenerator;
    }

    // Rows of 1 (Tree), 3 (A, B, C) and 2 (D, E).
    void MakeRows132()
    {
        // A has to exist before D and E can hang from it. The order of creation is also the order
        // from left to right that the tests expect within a row.
        m_pA = Add("A", m_pTree, 1);
        m_pB = Add("B", m_pTree, 1);
        m_pC = Add("C", m_pTree, 1);
        m_pD = Add("D", m_pA, 2);
        m_pE = Add("E", m_pA, 2);
    }

    // Compares with a tolerance because edges such as 10.15 have no exact float value.
    static void ExpectRect(const ZelRect& expected, const ZelRect& actual)
    {
        EXPECT_NEAR(expected.left, actual.left, 1e-5f);
        EXPECT_NEAR(expected.bottom, actual.bottom, 1e-5f);
        EXPECT_NEAR(expected.right, actual.right, 1e-5f);
        EXPECT_NEAR(expected.top, actual.top, 1e-5f);
    }

    static void ExpectPoint(float fX, float fY, const EditorPoint& point)
    {
        EXPECT_NEAR(fX, point.x, 1e-5f);
        EXPECT_NEAR(fY, point.y, 1e-5f);
    }

    GenerationEditorLayout m_layout;
    CGenerator* m_pTree = nullptr;
    // These stay null until a test creates them; SetUp fills in the tree alone.
    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    CGenerator* m_pC = nullptr;
    CGenerator* m_pD = nullptr;
    CGenerator* m_pE = nullptr;
};

// A row of n generators starts at x = -2 * (n - 1) and goes on in steps of 4, and y is 4 times the
// level. Three generators thus stand at -4, 0 and 4, two at -2 and 2.
TEST_F(GenerationEditorLayoutTest, RowsAreCentredFourApartAndBoundHoldTheSections)
{
    MakeRows132();
    m_layout.SetModel(&m_model);
    ExpectPoint(0.0f, 0.0f, m_pTree->GetEditorState().GetEditorTarget());
    ExpectPoint(-4.0f, 4.0f, m_pA->GetEditorState().GetEditorTarget());
    ExpectPoint(0.0f, 4.0f, m_pB->GetEditorState().GetEditorTarget());
    ExpectPoint(4.0f, 4.0f, m_pC->GetEditorState().GetEditorTarget());
    ExpectPoint(-2.0f, 8.0f, m_pD->GetEditorState().GetEditorTarget());
    ExpectPoint(2.0f, 8.0f, m_pE->GetEditorState().GetEditorTarget());
    // The outermost generators at x -4 and 4 get 1.5 of room on each side, and the top row at y 8
    // gets 2.15 above it. The lower edge of -3.23 is the same one that remains without a model.
    ExpectRect(ZelRect(-5.5f, -3.23f, 5.5f, 10.15f), m_layout.GetBounds());
    EXPECT_EQ(0u, m_app.CountConsole(kStartNodeMessage));

    // Order values run through the rows by x; leaf-only flags follow the
    // templates below (spines here, so none).
    EXPECT_EQ(0, m_pTree->GetEditorState().GetOrderValue());
    // Tree takes 0, A to C take 1 to 3, and D and E take 4 and 5, so counting does not start again
    // on a new row.
    EXPECT_EQ(3, m_pC->GetEditorState().GetOrderValue());
    EXPECT_EQ(5, m_pE->GetEditorState().GetOrderValue());
    EXPECT_FALSE(m_pA->HasOnlyLeavesBelow());
    EXPECT_TRUE(m_pD->HasOnlyLeavesBelow());

    // Without a model (as without generators) only the sections' room is left.
    m_layout.SetModel(nullptr);
    // Laying out has to cope with the null model; the bounds then fall back to a fixed box, wider
    // than this graph needed.
    m_layout.UpdateLayout();
    ExpectRect(ZelRect(-10.0f, -3.23f, 10.0f, 3.23f), m_layout.GetBounds());
}

// A second generator on level 0 without a parent counts as another start node. The report does not
// stop the layout: both share row 0, centred like any other pair at x -2 and 2.
TEST_F(GenerationEditorLayoutTest, TwoStartNodesAreReportedAtEveryLayoutAndBothPlaced)
{
    CGenerator* pSecond = Add("Second", nullptr, 0);
    m_layout.SetModel(&m_model);
    // One report so far, from the layout that SetModel ran; the explicit UpdateLayout below brings
    // the second.
    EXPECT_EQ(1u, m_app.CountConsole("<error>Failure to find exactly one start node (found 2).\n"));
    m_layout.UpdateLayout();
    EXPECT_EQ(2u, m_app.CountConsole("<error>Failure to find exactly one start node (found 2).\n"));
    ExpectPoint(-2.0f, 0.0f, m_pTree->GetEditorState().GetEditorTarget());
    ExpectPoint(2.0f, 0.0f, pSecond->GetEditorState().GetEditorTarget());
}

TEST_F(GenerationEditorLayoutTest, GlideEasesOutAndARelayoutStartsFromTheCurrentPositions)
{
    m_pA = Add("A", m_pTree, 1);
    m_layout.SetModel(&m_model);
    m_pA->GetEditorState().SetEditorPosition(m_pA->GetEditorState().GetEditorTarget(), true); // stands at (0, 4)

    m_pB = Add("B", m_pTree, 1);
    // The clock is set before the restart so that the glide begins at 10.0 and the next reading of
    // 10.1 lies 0.1 seconds into it.
    m_app.m_dTimeSeconds = 10.0;
    m_layout.RestartAnimation();
    m_layout.UpdateLayout(); // A glides to (-2, 4)
    EXPECT_EQ(0.0f, m_layout.GetAnimationFactor());

    m_app.m_dTimeSeconds = 10.1;
    EXPECT_TRUE(m_layout.Animate());
    EXPECT_NEAR(0.75f, m_layout.GetAnimationFactor(), 1e-5f);
    // Three quarters of the way from x 0 to x -2 is -1.5.
    ExpectPoint(-1.5f, 4.0f, m_pA->GetEditorState().AnimateEditorPosition(m_layout.GetAnimationFactor()));

    // A third generator mid-glide: A goes on from where it stands.
    Add("C", m_pTree, 1);
    m_layout.RestartAnimation();
    m_layout.UpdateLayout();
    // At factor 0 A must still be at -1.5, neither at its old start of 0 nor at its old target of
    // -2, or it would jump on screen. With three generators in the row its new target is -4.
    ExpectPoint(-1.5f, 4.0f, m_pA->GetEditorState().AnimateEditorPosition(0.0f));
    ExpectPoint(-4.0f, 4.0f, m_pA->GetEditorState().AnimateEditorPosition(1.0f));

    // The end asks for one last redraw, once.
    const int nRedraws = m_app.EditorRedrawRequests();
    // The second restart was made with the clock at 10.1, so 0.2 seconds have passed and the glide
    // is over.
    m_app.m_dTimeSeconds = 10.3;
    EXPECT_FALSE(m_layout.Animate());
    EXPECT_FALSE(m_layout.Animate());
    EXPECT_EQ(1.0f, m_layout.GetAnimationFactor());
    EXPECT_EQ(nRedraws + 1, m_app.EditorRedrawRequests());
}

TEST_F(GenerationEditorLayoutTest, CollapsedSubtreesGatherOnTheirGeneratorAndLeaveTheRows)
{
    m_pA = Add("A", m_pTree, 1);
    m_pB = Add("B", m_pA, 2);
    m_pC = Add("C", m_pB, 3);
    m_pD = Add("D", m_pTree, 1);
    m_pE = Add("E", m_pD, 2);
    m_layout.SetModel(&m_model);
    // Everything is settled on its target first, so the collapse starts from a finished layout
    // with A at (-2, 4) and D at (2, 4).
    for (CGenerator* pGenerator : m_model.GetGenerators())
        pGenerator->GetEditorState().SetEditorPosition(pGenerator->GetEditorState().GetEditorTarget(), true);
    m_pA->GetEditorState().ToggleCollapsed(1.0f);
    m_layout.UpdateLayout();
    // B and C glide into A; E alone is left on row 2, at its centre.
    ExpectPoint(-2.0f, 4.0f, m_pB->GetEditorState().GetEditorTarget());
    ExpectPoint(-2.0f, 4.0f, m_pC->GetEditorState().GetEditorTarget());
    ExpectPoint(0.0f, 8.0f, m_pE->GetEditorState().GetEditorTarget());
}

TEST_F(GenerationEditorLayoutTest, ArrangeClosesLevelGapsAndListsBreadthFirst)
{
    // Listed deepest first; B hangs at level 5 under A at level 1.
    CGenerator* pB = MakeGenerator("B");
    pB->SetLevel(5);
    CGenerator* pC = MakeGenerator("C");
    pC->SetLevel(1);
    m_pA = MakeGenerator("A");
    m_pA->SetLevel(1);
    // C is linked to the tree before A, and it is listed before A too; the expected order below
    // keeps C ahead of A.
    CreateLink(&m_model, m_pA, pB);
    CreateLink(&m_model, m_pTree, pC);
    CreateLink(&m_model, m_pTree, m_pA);
    m_layout.SetModel(&m_model);

    m_layout.ArrangeGenerators();
    // B moves from level 5 to one below its parent A, which stays on level 1.
    EXPECT_EQ(2, pB->GetLevel());
    EXPECT_EQ(1, m_pA->GetLevel());
    // Breadth first (Tree, C, A, B), then level 1 moved to the front in the
    // order of its parents.
    EXPECT_EQ((std::vector<CGenerator*>{pC, m_pA, m_pTree, pB}), m_model.GetGenerators());
    // Read without another UpdateLayout, because arranging lays the graph out as well. B is alone
    // on row 2 and therefore sits at x 0.
    ExpectPoint(0.0f, 8.0f, pB->GetEditorState().GetEditorTarget());
}

// UnderB is created first and so stands to the left, although its parent B stands to the right of
// A. Sorting has to reorder the model's own list, since the order within a row comes from there.
TEST_F(GenerationEditorLayoutTest, SortLevelByParentLinesChildrenUpWithTheirParents)
{
    m_pA = Add("A", m_pTree, 1);
    m_pB = Add("B", m_pTree, 1);
    CGenerator* pUnderB = Add("UnderB", m_pB, 2);
    CGenerator* pUnderA = Add("UnderA", m_pA, 2);
    m_layout.SetModel(&m_model);
    EXPECT_LT(pUnderB->GetEditorState().GetEditorTarget().x, pUnderA->GetEditorState().GetEditorTarget().x);

    m_layout.SortLevelByParent(2);
    EXPECT_EQ(pUnderA, m_model.GetGenerators()[0]);
    EXPECT_EQ(pUnderB, m_model.GetGenerators()[1]);
    EXPECT_LT(pUnderA->GetEditorState().GetEditorTarget().x, pUnderB->GetEditorState().GetEditorTarget().x);
}

// D at x 3 passes E, whose target is x 2, so the two swap the values 4 and 5. Two changed values
// still cause a single view update.
TEST_F(GenerationEditorLayoutTest, OrderValuesInvalidateTheTreeOnlyWhenOneChanged)
{
    MakeRows132();
    m_layout.SetModel(&m_model);
    const int nUpdates = m_app.ViewUpdateRequests();
    m_layout.UpdateOrderValues();
    EXPECT_EQ(nUpdates, m_app.ViewUpdateRequests());

    // D and E trade places on their row.
    m_pD->GetEditorState().SetEditorPosition(EditorPoint(3.0f, 8.0f), true);
    m_layout.UpdateOrderValues();
    EXPECT_EQ(5, m_pD->GetEditorState().GetOrderValue());
    EXPECT_EQ(4, m_pE->GetEditorState().GetOrderValue());
    EXPECT_EQ(nUpdates + 1, m_app.ViewUpdateRequests());
}

TEST_F(GenerationEditorLayoutTest, AutomaticOrientationSwitchesOnceAndZoomsToAll)
{
    MakeRows132(); // a tall graph: 11 wide, 13.38 high
    m_layout.SetModel(&m_model);
    m_layout.Resize(100, 400);
    m_layout.UpdateAutoLandscape(100, 400);
    EXPECT_TRUE(m_layout.IsLandscape() == false);

    m_layout.Resize(400, 100);
    // Counted after the resize, so that only requests made by the orientation update are measured.
    // The second identical call must not add another.
    const int nRedraws = m_app.EditorRedrawRequests();
    m_layout.UpdateAutoLandscape(400, 100);
    m_layout.UpdateAutoLandscape(400, 100);
    EXPECT_TRUE(m_layout.IsLandscape());
    EXPECT_EQ(nRedraws + 1, m_app.EditorRedrawRequests());
    // Zoomed to the turned bounds: levels run along the wide side.
    const ZelRect& view = m_layout.GetGrid().GetView();
    // The graph's y range of -3.23 to 10.15 now runs horizontally and its x range of -5.5 to 5.5
    // vertically. The view may be larger than that to fit the shape of the widget, hence the
    // inequalities.
    EXPECT_LE(view.left, -3.23f);
    EXPECT_GE(view.right, 10.15f);
    EXPECT_LE(view.bottom, -5.5f);
    EXPECT_GE(view.top, 5.5f);

    // In landscape a graph point (x, y) shows at (y, -x), and back.
    ExpectPoint(8.0f, 2.0f, m_layout.ToView(EditorPoint(-2.0f, 8.0f)));
    ExpectPoint(-2.0f, 8.0f, m_layout.ToGraph(EditorPoint(8.0f, 2.0f)));
    m_layout.SetLandscape(false);
    ExpectPoint(-2.0f, 8.0f, m_layout.ToView(EditorPoint(-2.0f, 8.0f)));
}

TEST_F(GenerationEditorLayoutTest, SelectionVisibleOnlyGrowsTheView)
{
    MakeRows132();
    m_layout.SetModel(&m_model);
    m_layout.Resize(200, 200);
    ZelRect small(-1.0f, -1.0f, 1.0f, 1.0f);
    m_layout.GetGrid().ZoomToBox(small);
    // A copy, because the view is changed further down and the old edges are still needed for
    // comparison.
    const ZelRect before = m_layout.GetGrid().GetView();
    // Nothing is selected yet, so the view must stay exactly as it was.
    m_layout.EnsureSelectionVisible();
    ExpectRect(before, m_layout.GetGrid().GetView());

    for (CGenerator* pGenerator : m_model.GetGenerators())
        pGenerator->GetEditorState().SetEditorPosition(pGenerator->GetEditorState().GetEditorTarget(), true);
    m_pE->SetSelected(true);
    m_layout.EnsureSelectionVisible();
    const ZelRect& after = m_layout.GetGrid().GetView();
    EXPECT_LE(after.left, before.left);
    EXPECT_LE(after.bottom, before.bottom);
    // E stands at (2, 8), so the view has to reach at least 2 beyond it to the right and 1.725
    // above it. The left and lower edges may move outwards but never inwards.
    EXPECT_GE(after.right, 4.0f);
    EXPECT_GE(after.top, 9.725f);
}

// A and B have suitable levels but no links, so A gains its descendant flag only through
// LinkGenerators. The tree stays without one because A does not hang from it.
TEST_F(GenerationEditorLayoutTest, LinkingRecordsUndoAndMarksDescendants)
{
    m_pA = Add("A", nullptr, 1);
    m_pB = Add("B", nullptr, 2);
    m_layout.SetModel(&m_model);
    CLink* pLink = m_layout.LinkGenerators(m_pA, m_pB);
    ASSERT_NE(nullptr, pLink);
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{pLink}), Pushed("link creation"));
    EXPECT_TRUE(m_pA->HasDescendants());
    EXPECT_FALSE(m_pB->HasDescendants());
    EXPECT_FALSE(m_pTree->HasDescendants());
}
} // namespace
