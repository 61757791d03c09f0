/*
 * Drives the generation editor's mouse handling and commands on a small fixed tree and checks the
 * outcome in the model, the layout and the application's records. Tests place the mouse in the
 * layout's grid; the interaction reads it from there to find the hovered generator, the cursor and
 * the drop slots, then selects, links or moves generators. The commands work on the selection
 * instead. A drag needs its order kept: hover, press, move, begin the drag, refresh the hover,
 * drop.
 */
#include "../model/ModelTestFixture.h"

#include "generation/CLink.h"
#include "node/CNode.h"
#include "generation_editor/GenerationEditorCommands.h"
#include "generation_editor/GenerationEditorInteraction.h"
#include "generation_editor/GenerationEditorLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Cursor = GenerationEditorInteraction::Cursor;

// The application's "deselect everything" reaches the model, as the tree
// window's does.
class SelectingApp : public ModelTestApp
{
public:
    // The base call keeps the application's own handling, then the model's selection follows.
    // Until SetUp has set the model pointer, only the base part runs.
    void SelectAll(bool bSelect) override
    {
        ModelTestApp::SelectAll(bSelect);
        if (m_pModel != nullptr)
            m_pModel->GetEditTools().SelectAll(bSelect);
    }
    CTreeModel* m_pModel = nullptr;
};

// Tree on row 0; A (-2, 4) and B (2, 4) below it; C (-4, 8) and D (0, 8)
// below A, E (4, 8) below B. The view is 20 units over 2000 pixels, so 5
// pixels are 0.05 units.
class GenerationEditorInteractionTest : public ::testing::Test
{
protected:
    // The generators are added before the layout gets the model, and Settle comes last because it
    // copies the targets that the layout has given them.
    void SetUp() override
    {
        m_app.m_pModel = &m_model;
        m_pTree = m_model.GetTreeGenerator();
        m_pA = Add("A", m_pTree, 1);
        m_pB = Add("B", m_pTree, 1);
        m_pC = Add("C", m_pA, 2);
        m_pD = Add("D", m_pA, 2);
        m_pE = Add("E", m_pB, 2);
        m_layout.InitializeView();
        m_layout.Resize(2000, 2000);
        m_layout.SetModel(&m_model);
        m_layout.UpdateDescendantFlags();
        m_layout.GetGrid().SetView(ZelRect(-10.0f, -10.0f, 10.0f, 10.0f));
        Settle();
    }

    // The level is set by hand and not derived from the parent, so callers pass one below the
    // parent's. With a null parent the generator stays unlinked.
    CGenerator* Add(const char* pName, CGenerator* pParent, int nLevel,
                    CTreeModel::NodeTemplate eTemplate = CTreeModel::kTemplateSpine)
    {
        CGenerator* pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(eTemplate));
        pGenerator->SetName(pName);
        pGenerator->SetLevel(nLevel);
        if (pParent != nullptr)
            CreateLink(&m_model, pParent, pGenerator);
        return pGenerator;
    }

    // Every generator stands at its target.
    void Settle()
    {
        // The tests name mouse points by target places, so each generator has to stand at its
        // target already and not be on its way there.
        for (CGenerator* pGenerator : m_model.GetGenerators())
            pGenerator->GetEditorState().SetEditorPosition(pGenerator->GetEditorState().GetEditorTarget(), true);
    }

    // The view starts at -10 and has 100 pixels to a unit, so x = -1.6 becomes pixel 840. Rounding
    // is needed because the float product may fall just under the whole number and a plain cast
    // would lose a pixel. The returned point is not used: the call is made for the mouse place it
    // leaves in the grid.
    void MouseAt(float fX, float fY)
    {
        m_layout.GetGrid().PixelToWorld(static_cast<int>(std::lround((fX + 10.0f) * 100.0f)),
                                        static_cast<int>(std::lround((fY + 10.0f) * 100.0f)));
        m_interaction.UpdateLevelUnderMouse();
        m_interaction.UpdateHover();
    }

    // Press on the first point, drag to the second (hover and slots as the
    // move leaves them); the drop is left to the test.
    void DragFromTo(float fX0, float fY0, float fX1, float fY1)
    {
        // The press has to be taken while the mouse is still over the first point. If the
        // assertion fails, it leaves only this helper, and the test that called it goes on.
        MouseAt(fX0, fY0);
        m_interaction.CheckPressOnGenerator();
        ASSERT_TRUE(m_interaction.IsPressedOnGenerator());
        MouseAt(fX1, fY1);
        m_interaction.BeginGeneratorDrag(m_layout.GetMouseGraph());
        m_interaction.UpdateHover();
    }

    // Asks for exactly one parent, so a relink that added the new link but left the old one in
    // place fails here too.
    bool Linked(const CGenerator* pParent, const CGenerator* pChild) const
    {
        std::vector<CGenerator*> parents;
        m_model.GetParentGenerators(pChild, parents);
        return parents.size() == 1 && parents.front() == pParent;
    }

    // Names come in the order of the model's generators, not in the order of the clicks, and the
    // expected lists are written that way.
    std::vector<std::string> Selected() const
    {
        std::vector<std::string> names;
        for (const CGenerator* pGenerator : m_model.GetGenerators())
        {
            if (pGenerator->IsSelected())
                names.emplace_back(pGenerator->GetName());
        }
        return names;
    }

    // Gives the first link into the child, or null when it has none. That is enough here because
    // SetUp gives each generator below the tree one parent.
    CLink* LinkInto(const CGenerator* pChild) const
    {
        std::vector<CLink*> links;
        m_model.GetGraph().GetLinksTo(pChild, links);
        return links.empty() ? nullptr : links.front();
    }

    static void ExpectPoint(float fX, float fY, const EditorPoint& point)
    {
        EXPECT_NEAR(fX, point.x, 1e-4f);
        EXPECT_NEAR(fY, point.y, 1e-4f);
    }

    // The order of these members matters: the interaction is built with the layout, and the
    // commands with both, so each must be declared after what it refers to.
    SelectingApp m_app;
    CTreeModel m_model;
    GenerationEditorLayout m_layout;
    GenerationEditorInteraction m_interaction{m_layout};
    GenerationEditorCommands m_commands{m_layout, m_interaction};
    CGenerator* m_pTree = nullptr;
    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    CGenerator* m_pC = nullptr;
    CGenerator* m_pD = nullptr;
    CGenerator* m_pE = nullptr;
};

TEST_F(GenerationEditorInteractionTest, ClicksSelectGeneratorsLinksOrNothing)
{
    // A click selects one generator alone; Ctrl toggles others in and out.
    m_pC->SetSelected(true);
    // This point is 0.4 across and 0.3 down from A's centre, 0.5 away, and still hits it. C was
    // selected beforehand and must drop out.
    MouseAt(-1.6f, 4.3f);
    EXPECT_TRUE(m_interaction.SelectAt(true, false));
    EXPECT_EQ(std::vector<std::string>{"A"}, Selected());
    m_app.m_bControlDown = true;
    MouseAt(2.0f, 4.0f);
    EXPECT_TRUE(m_interaction.SelectAt(true, false));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), Selected());
    EXPECT_FALSE(m_interaction.SelectAt(true, false)); // toggled off again
    EXPECT_EQ(std::vector<std::string>{"A"}, Selected());

    // Ctrl on empty space keeps the selection; a plain click there clears it.
    MouseAt(7.0f, 1.0f);
    EXPECT_FALSE(m_interaction.SelectAt(true, false));
    EXPECT_EQ(std::vector<std::string>{"A"}, Selected());
    m_app.m_bControlDown = false;
    EXPECT_FALSE(m_interaction.SelectAt(true, false));
    EXPECT_TRUE(Selected().empty());

    // The link Tree-A has its middle at (-1, 2): 0.15 away selects it, 0.25
    // away (and 0.22 from the chord, beyond 5 pixels) does not.
    CLink* pLink = LinkInto(m_pA);
    MouseAt(-0.75f, 2.0f);
    EXPECT_FALSE(m_interaction.SelectAt(true, false));
    EXPECT_FALSE(pLink->IsSelected());
    MouseAt(-0.85f, 2.0f);
    // The result speaks of generators only: it is false here although the click selected the link,
    // just as it is for a toggle off or a click on empty space.
    EXPECT_FALSE(m_interaction.SelectAt(true, false));
    EXPECT_TRUE(pLink->IsSelected());
    EXPECT_TRUE(Selected().empty());
}

// C and D are both children of A and both hand drawn, and D holds the target role at first. The
// space click must give it to C and take it from D, so that one sibling holds it.
TEST_F(GenerationEditorInteractionTest, ASpaceClickMakesAHandDrawnGeneratorItsSiblingsTarget)
{
    m_pC->SetHandDrawnFlag(true);
    m_pD->SetHandDrawnFlag(true);
    m_pD->GetLinkRoles().SetHandDrawnTarget(true);
    MouseAt(-4.0f, 8.0f);
    EXPECT_TRUE(m_interaction.SelectAt(true, false));
    EXPECT_FALSE(m_pC->GetLinkRoles().IsHandDrawnTarget()); // no space bar, no change
    m_app.m_bSpaceHeld = true;
    EXPECT_TRUE(m_interaction.SelectAt(true, false));
    EXPECT_TRUE(m_pC->GetLinkRoles().IsHandDrawnTarget());
    EXPECT_FALSE(m_pD->GetLinkRoles().IsHandDrawnTarget());
    MouseAt(2.0f, 4.0f); // B is not hand drawn
    m_interaction.SelectAt(true, false);
    EXPECT_FALSE(m_pB->GetLinkRoles().IsHandDrawnTarget());
}

TEST_F(GenerationEditorInteractionTest, BandsReachIconsWithinSevenTenthsAndOtherwiseTakeLinks)
{
    struct Case
    {
        ZelRect band;
        std::vector<std::string> generators;
    };
    const Case cases[] = {
        {ZelRect(-1.35f, 3.5f, 0.0f, 4.5f), {"A"}}, // A's centre 0.65 outside
        {ZelRect(-1.25f, 3.5f, 0.0f, 4.5f), {}},    // 0.75 outside
        {ZelRect(-5.0f, 7.0f, 5.0f, 9.0f), {"C", "D", "E"}},
    };
    for (const Case& c : cases)
    {
        // Each band replaces the selection of the one before: the second case expects nothing,
        // although the first had selected A.
        m_interaction.SelectInBox(c.band);
        EXPECT_EQ(c.generators, Selected()) << c.band.left;
    }
    // A band over the middles of Tree-A and Tree-B, clear of every icon.
    m_interaction.SelectInBox(ZelRect(-1.5f, 1.5f, 1.5f, 2.5f));
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(LinkInto(m_pA)->IsSelected());
    EXPECT_TRUE(LinkInto(m_pB)->IsSelected());
    EXPECT_FALSE(LinkInto(m_pC)->IsSelected());
}

// The steps share one state and run in order, so whether a step counts as a change depends on the
// hover that the step before left.
TEST_F(GenerationEditorInteractionTest, HoverAnswersOnlyChangesAndPicksTheCursor)
{
    struct Step
    {
        float fX, fY;
        bool bChanged;
        bool bOnA;
        Cursor eCursor;
        bool bIcon;
    };
    const Step steps[] = {
        {-2.5f, 4.2f, true, true, Cursor::kPoint, false},    // onto A
        {-1.5f, 3.8f, false, true, Cursor::kPoint, false},   // still A
        {1.98f, -1.5f, true, false, Cursor::kArrow, true},     // the mesh forces icon
        {7.0f, 1.0f, true, false, Cursor::kArrow, false},      // empty space
        {7.0f, 2.0f, false, false, Cursor::kArrow, false},
    };
    for (const Step& step : steps)
    {
        // The grid is set directly and not through MouseAt, which updates the hover itself and
        // would use up the change that the next call has to report.
        m_layout.GetGrid().PixelToWorld(static_cast<int>(std::lround((step.fX + 10.0f) * 100.0f)),
                                        static_cast<int>(std::lround((step.fY + 10.0f) * 100.0f)));
        EXPECT_EQ(step.bChanged, m_interaction.UpdateHover()) << step.fX << ", " << step.fY;
        EXPECT_EQ(step.bOnA ? m_pA : nullptr, m_layout.GetHoveredGenerator());
        EXPECT_EQ(step.eCursor, m_interaction.GetCursor());
        EXPECT_EQ(step.bIcon, m_interaction.IsIconHovered());
    }
}

TEST_F(GenerationEditorInteractionTest, DraggingOntoAHigherGeneratorLinksTheSubtreeBelowIt)
{
    DragFromTo(2.0f, 4.0f, -2.0f, 4.0f); // B with E onto A
    EXPECT_EQ(m_pA, m_layout.GetHoveredGenerator());
    EXPECT_EQ(Cursor::kGrab, m_interaction.GetCursor());
    // SetUp and the drag may have left records, so they are cleared to count the undo entries of
    // the drop alone.
    m_app.ClearRecords();
    m_interaction.DropGenerators(m_layout.GetMouseGraph());

    EXPECT_TRUE(Linked(m_pA, m_pB));
    EXPECT_TRUE(Linked(m_pB, m_pE));
    // B goes one below A's level 1, and E moves by the same step, from 2 to 3, which keeps the
    // subtree's shape.
    EXPECT_EQ(2, m_pB->GetLevel());
    EXPECT_EQ(3, m_pE->GetLevel());
    // One new link recorded; the old link into B went with it.
    int nCreated = 0;
    for (const auto& push : m_app.UndoPushes())
    {
        if (push.m_strDescription == "link creation" && push.m_bCreated)
        {
            ++nCreated;
            EXPECT_EQ(static_cast<ZelPropertyContainer*>(LinkInto(m_pB)), push.m_pObject);
        }
    }
    EXPECT_EQ(1, nCreated);
    EXPECT_TRUE(m_layout.GetDragged().empty());
    EXPECT_FALSE(m_interaction.IsPressedOnGenerator());
}

// When the user keeps B's node edits, the old link stays: the drop is no link
// and B's subtree keeps its levels and goes home.
TEST_F(GenerationEditorInteractionTest, ADeclinedRelinkSendsTheSubtreeHome)
{
    // The question comes up only if relinking would cost edits, so B gets a node in the tree that
    // is marked as edited, and the application is set to answer no.
    CNode* pNode = m_pB->CreateNode();
    pNode->m_pGenerator = m_pB;
    m_pB->AddNode(pNode);
    m_model.GetRootNode()->AddChild(pNode, true);
    pNode->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
    m_app.m_bConfirm = false;

    DragFromTo(2.0f, 4.0f, -2.0f, 4.0f); // B with E onto A
    m_interaction.DropGenerators(m_layout.GetMouseGraph());
    EXPECT_EQ(1u, m_app.m_vConfirmations.size());
    EXPECT_TRUE(Linked(m_pTree, m_pB));
    EXPECT_EQ(1, m_pB->GetLevel());
    EXPECT_EQ(2, m_pE->GetLevel());
    ExpectPoint(2.0f, 4.0f, m_pB->GetEditorState().GetEditorTarget());
    EXPECT_TRUE(m_layout.GetDragged().empty());
}

TEST_F(GenerationEditorInteractionTest, DroppingOnTheOwnParentSendsItHome)
{
    DragFromTo(-4.0f, 8.0f, -2.0f, 4.0f); // C onto A, its parent
    EXPECT_EQ(Cursor::kForbidden, m_interaction.GetCursor());
    EXPECT_TRUE(m_layout.GetDropSlots().empty()); // level 1 is A's own
    // A copy taken before the drop, to show that a refused drop does not reorder the generators
    // either.
    const std::vector<CGenerator*> order = m_model.GetGenerators();
    m_interaction.DropGenerators(m_layout.GetMouseGraph());

    EXPECT_TRUE(Linked(m_pA, m_pC));
    EXPECT_EQ(2, m_pC->GetLevel());
    EXPECT_EQ(order, m_model.GetGenerators());
    ExpectPoint(-4.0f, 8.0f, m_pC->GetEditorState().GetEditorTarget());
}

TEST_F(GenerationEditorInteractionTest, DroppingIntoAGapMovesTheSubtreeWithoutNewLinks)
{
    DragFromTo(2.0f, 4.0f, -2.0f, 8.0f); // B with E between C and D
    // E travels with B, which leaves C and D on row 2. They give three slots, and the second is
    // the gap between them.
    ASSERT_EQ(3u, m_layout.GetDropSlots().size());
    EXPECT_EQ(DropSlot::kBetween, m_layout.GetDropSlots()[1].nKind);
    EXPECT_EQ(Cursor::kGrab, m_interaction.GetCursor());
    m_interaction.DropGenerators(m_layout.GetMouseGraph());

    EXPECT_TRUE(Linked(m_pTree, m_pB));
    EXPECT_TRUE(Linked(m_pB, m_pE));
    EXPECT_EQ(2, m_pB->GetLevel());
    EXPECT_EQ(3, m_pE->GetLevel());
    ExpectPoint(-4.0f, 8.0f, m_pC->GetEditorState().GetEditorTarget());
    // Row 2 now holds three generators, 4 units apart and centred on 0: C at -4, B at 0, D at 4. E
    // is alone on row 3 and stands at 0.
    ExpectPoint(0.0f, 8.0f, m_pB->GetEditorState().GetEditorTarget());
    ExpectPoint(4.0f, 8.0f, m_pD->GetEditorState().GetEditorTarget());
    ExpectPoint(0.0f, 12.0f, m_pE->GetEditorState().GetEditorTarget());
}

TEST_F(GenerationEditorInteractionTest, NoPlaceAtOrAboveTheParentsLevelAndNoDragOfTheTree)
{
    // C's parent A is on level 1, so C may only go to level 2 or deeper, and row 1 offers no slot
    // even where it is empty.
    DragFromTo(-4.0f, 8.0f, 6.0f, 4.0f); // C to the empty end of row 1
    EXPECT_EQ(nullptr, m_layout.GetHoveredGenerator());
    EXPECT_TRUE(m_layout.GetDropSlots().empty());
    EXPECT_EQ(Cursor::kForbidden, m_interaction.GetCursor());
    // The drag is still on, so moving the mouse is enough to work out the slots again for the new
    // row.
    MouseAt(6.0f, 12.0f); // row 3 is free
    ASSERT_EQ(1u, m_layout.GetDropSlots().size());
    EXPECT_EQ(Cursor::kGrab, m_interaction.GetCursor());
    // The drag has to end first, so that the last check shows the tree generator refusing a press
    // and not the remains of C's drag.
    m_interaction.ClearDrag();

    MouseAt(0.0f, 0.0f);
    m_interaction.CheckPressOnGenerator();
    EXPECT_FALSE(m_interaction.IsPressedOnGenerator());
}

TEST_F(GenerationEditorInteractionTest, CollapseTogglesAndHidingTakesTheSubtreeAlong)
{
    m_interaction.ToggleCollapse(m_pA);
    EXPECT_TRUE(m_pA->GetEditorState().IsCollapsed());
    EXPECT_TRUE(m_pC->GetEditorState().IsHiddenByCollapse());
    m_pA->SetSelected(true);
    // Only A is selected, yet C and D are hidden with it, while E under B is not. Being hidden and
    // being hidden by a collapse are separate states: the second toggle shows C and D again while
    // A is still collapsed.
    m_commands.ToggleVisibilityOfSelected();
    EXPECT_TRUE(m_pA->IsHidden());
    EXPECT_TRUE(m_pC->IsHidden());
    EXPECT_TRUE(m_pD->IsHidden());
    EXPECT_FALSE(m_pE->IsHidden());
    m_commands.ToggleVisibilityOfSelected();
    EXPECT_FALSE(m_pC->IsHidden());
    EXPECT_FALSE(m_pD->IsHidden());

    m_interaction.ToggleCollapse(m_pA);
    EXPECT_FALSE(m_pA->GetEditorState().IsCollapsed());
    EXPECT_FALSE(m_pC->GetEditorState().IsHiddenByCollapse());
    m_interaction.ToggleCollapse(m_pC); // no children: nothing
    EXPECT_FALSE(m_pC->GetEditorState().IsCollapsed());
}

TEST_F(GenerationEditorInteractionTest, AddDefaultHangsUnderTheFirstParentOrGoesOnTheLevelUnderTheMouse)
{
    CGenerator* pLeaf = Add("Leaf", m_pE, 3, CTreeModel::kTemplateLeaf);
    pLeaf->SetSelected(true);
    m_pB->SetSelected(true); // the leaf takes no children
    m_commands.AddDefaultGenerator(CTreeModel::kTemplateLeaf);
    CGenerator* pNew = m_model.GetGenerators().back();
    // A new generator goes to the end of the list. Had none been made, the last entry would still
    // be the leaf, and the checks below would look at the wrong one.
    ASSERT_NE(pLeaf, pNew);
    EXPECT_TRUE(Linked(m_pB, pNew));
    EXPECT_EQ(2, pNew->GetLevel());
    EXPECT_EQ(std::vector<std::string>{pNew->GetName()}, Selected());

    // Nothing selected: unlinked on the level under the mouse, never on 0.
    m_model.GetEditTools().SelectAll(false);
    const size_t nCount = m_model.GetGenerators().size();
    // Rows are 4 units apart, so y = 0.5 falls on row 0, where nothing may be added, and y = 12.5
    // falls on row 3.
    MouseAt(8.0f, 0.5f);
    m_commands.AddDefaultGenerator(CTreeModel::kTemplateSpine);
    EXPECT_EQ(nCount, m_model.GetGenerators().size());
    MouseAt(8.0f, 12.5f);
    m_commands.AddDefaultGenerator(CTreeModel::kTemplateSpine);
    ASSERT_EQ(nCount + 1, m_model.GetGenerators().size());
    pNew = m_model.GetGenerators().back();
    EXPECT_EQ(3, pNew->GetLevel());
    EXPECT_EQ(nullptr, LinkInto(pNew));
    EXPECT_TRUE(pNew->IsSelected());
}

TEST_F(GenerationEditorInteractionTest, DeletingKeepsTheTreeGeneratorWithAWarning)
{
    m_pTree->SetSelected(true);
    m_pE->SetSelected(true);
    m_commands.DeleteSelected();
    EXPECT_EQ(1u, m_app.CountConsole("<warning>The 'Tree Generator' cannot be deleted.\n"));
    // There were six generators. E goes, and the tree generator stays although it was selected
    // too, so one refusal does not stop the rest of the deletion.
    EXPECT_EQ(5u, m_model.GetGenerators().size());
    EXPECT_EQ(m_pTree, m_model.GetGenerators().front());
}

TEST_F(GenerationEditorInteractionTest, LevelAndOrderMovesAndTheirMessages)
{
    m_app.ClearRecords();
    m_pTree->SetSelected(true);
    m_pA->SetSelected(true);
    // Up means a higher level number. A would go from 1 to 2, where its child C stands, and a
    // child must stay above its parent. The tree generator and A each give their own message, in
    // generator order.
    m_commands.MoveSelectedUp(); // C is on the level right above
    m_commands.MoveSelectedDown();
    m_model.GetEditTools().SelectAll(false);
    m_pC->SetSelected(true);
    // The same rule from the child's side: C would go from 2 to 1, the level of its parent A.
    m_commands.MoveSelectedDown(); // A is on the level right below
    EXPECT_EQ(std::vector<std::string>({"<warning>The 'Tree Generator' cannot be moved.\n",
                                        "<warning>'A' cannot move up a level due to its link to 'C'\n",
                                        "<warning>The 'Tree Generator' cannot be moved.\n",
                                        "<warning>'A' can not go below level 1.\n",
                                        "<warning>'C' cannot move down a level due to its link from 'A'.\n"}),
              m_app.ConsoleLines());
    EXPECT_EQ(1, m_pA->GetLevel());
    EXPECT_EQ(2, m_pC->GetLevel());

    // E up to row 3 is free; D trades places with C on its row and back.
    m_model.GetEditTools().SelectAll(false);
    m_pE->SetSelected(true);
    m_commands.MoveSelectedUp();
    EXPECT_EQ(3, m_pE->GetLevel());
    m_model.GetEditTools().SelectAll(false);
    m_pD->SetSelected(true);
    m_commands.MoveSelectedLeft();
    // A move changes the order on the row, and the targets follow only when the layout is updated,
    // so the update comes before each comparison.
    m_layout.UpdateLayout();
    EXPECT_LT(m_pD->GetEditorState().GetEditorTarget().x, m_pC->GetEditorState().GetEditorTarget().x);
    m_commands.MoveSelectedRight();
    m_layout.UpdateLayout();
    EXPECT_GT(m_pD->GetEditorState().GetEditorTarget().x, m_pC->GetEditorState().GetEditorTarget().x);
}
} // namespace
