/*
 * Exercises the state that places, collapses and fades generator boxes in the graph editor, and
 * how selected forces mark generators. The fixture links five generators into a small tree with
 * known positions, so expected points can be worked out by hand. Collapsing a box walks the links
 * below it, hides what it reaches, sends those boxes towards the collapsed one and starts their
 * fades. Time enters only as the fraction passed to each call, and reading a fade factor at its
 * end also advances the fade policy, so the order of the calls is part of what is tested.
 */
#include "../model/ModelTestFixture.h"

#include "CSplineProperty.h"
#include "ZelMasterXMLInterface.h"
#include "forces/CForceObject.h"
#include "generation/CLink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Exact comparison is fine here, since the expected coordinates are whole numbers and nearly all
// the fractions are powers of two.
bool SamePoint(const EditorPoint& a, const EditorPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// A -> B, B -> C, B -> D; E stands alone. Every box stands at its own place.
class GeneratorEditorStateTest : public ModelTest
{
protected:
    void SetUp() override
    {
        m_pA = MakeGenerator("A");
        m_pB = MakeGenerator("B");
        m_pC = MakeGenerator("C");
        m_pD = MakeGenerator("D");
        m_pE = MakeGenerator("E");
        CreateLink(&m_model, m_pA, m_pB);
        CreateLink(&m_model, m_pB, m_pC);
        CreateLink(&m_model, m_pB, m_pD);
        float fX = 0.0f;
        for (CGenerator* pGenerator : {m_pA, m_pB, m_pC, m_pD, m_pE})
        {
            // The second argument makes the box jump instead of glide. The places become A (0, 0),
            // B (10, 20), C (20, 40), D (30, 60) and E (40, 80), which the tests rely on.
            pGenerator->GetEditorState().SetEditorPosition({fX, 2.0f * fX}, true);
            fX += 10.0f;
        }
    }

    // The policy as a model file would bring it.
    static void SetFadePolicy(CGenerator* pGenerator, int nPolicy)
    {
        // Goes through ReadXml() with this one field, so a test can start from a chosen policy,
        // even an invalid one such as -1.
        ZelMasterXMLInterface xml;
        xml.New("Object");
        xml.WriteInt("m_eFadePolicy", nPolicy);
        pGenerator->ReadXml(xml);
    }

    // Registers the force under the given name and returns a plain pointer, which the tests use
    // without deleting it.
    CForceObject* AddForce(const char* pName)
    {
        auto* pForce = new CForceObject(&m_model.GetForceModel());
        m_model.GetForceRegistry().AddForce(pForce, pName);
        return pForce;
    }

    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    CGenerator* m_pC = nullptr;
    CGenerator* m_pD = nullptr;
    CGenerator* m_pE = nullptr;
};
} // namespace

TEST_F(GeneratorEditorStateTest, TheBoxMovesFromWhereItStandsTowardsItsTarget)
{
    CGenerator* pGenerator = m_pE; // stands at (40, 80)
    pGenerator->GetEditorState().SetEditorPosition({0.0f, 0.0f}, false);
    EXPECT_TRUE(SamePoint(pGenerator->GetEditorState().GetEditorTarget(), {0.0f, 0.0f}));
    // A quarter of the way from (40, 80) to (0, 0) is (30, 60), and the call also stores the
    // result as the current position.
    EXPECT_TRUE(SamePoint(pGenerator->GetEditorState().AnimateEditorPosition(0.25f), {30.0f, 60.0f}));
    EXPECT_TRUE(SamePoint(pGenerator->GetEditorState().GetEditorPosition(), {30.0f, 60.0f}));

    // A new target mid-way starts from the current position.
    pGenerator->GetEditorState().SetEditorPosition({130.0f, 60.0f}, false);
    // Fraction 0 reveals the start of the new glide: (30, 60), not the (40, 80) of the first one.
    // Half of the way to x = 130 is then 80, while y stays at 60.
    EXPECT_TRUE(SamePoint(pGenerator->GetEditorState().AnimateEditorPosition(0.0f), {30.0f, 60.0f}));
    EXPECT_TRUE(SamePoint(pGenerator->GetEditorState().AnimateEditorPosition(0.5f), {80.0f, 60.0f}));
    EXPECT_TRUE(SamePoint(pGenerator->GetEditorState().AnimateEditorPosition(1.0f), {130.0f, 60.0f}));

    // A jump stands there at once.
    pGenerator->GetEditorState().SetEditorPosition({-5.0f, 5.0f}, true);
    EXPECT_TRUE(SamePoint(pGenerator->GetEditorState().AnimateEditorPosition(0.3f), {-5.0f, 5.0f}));
}

TEST_F(GeneratorEditorStateTest, CollapsingAGeneratorWithoutChildrenChangesNothing)
{
    m_pE->GetEditorState().ToggleCollapsed(0.5f);
    EXPECT_FALSE(m_pE->GetEditorState().IsCollapsed());
    EXPECT_TRUE(SamePoint(m_pE->GetEditorState().GetEditorPosition(), {40.0f, 80.0f}));
    // C is a leaf with a parent and a sibling; its toggle must not reach D through their common
    // parent.
    m_pC->GetEditorState().ToggleCollapsed(0.5f);
    EXPECT_FALSE(m_pC->GetEditorState().IsCollapsed());
    EXPECT_FALSE(m_pD->GetEditorState().IsHiddenByCollapse());
}

TEST_F(GeneratorEditorStateTest, CollapseGathersTheSubtreeAndExpandLetsItOut)
{
    m_pA->GetEditorState().ToggleCollapsed(1.0f);
    EXPECT_TRUE(m_pA->GetEditorState().IsCollapsed());
    // The collapsed generator itself stays visible; only what hangs below it is hidden.
    EXPECT_FALSE(m_pA->GetEditorState().IsHiddenByCollapse());
    const EditorPoint origin = {0.0f, 0.0f};
    // C and D are grandchildren, so the walk has to go deeper than the direct children. They are
    // hidden without being marked as collapsed themselves.
    for (CGenerator* pGenerator : {m_pB, m_pC, m_pD})
    {
        SCOPED_TRACE(pGenerator->GetName());
        EXPECT_TRUE(pGenerator->GetEditorState().IsHiddenByCollapse());
        EXPECT_FALSE(pGenerator->GetEditorState().IsCollapsed());
        // Policy 3 is a running fade-out and 2 a finished one. This must be read before
        // GetFadeFactor(1.0f) below, which moves the policy from 3 to 2.
        EXPECT_EQ(pGenerator->GetEditorState().GetFadePolicy(), 3);
        // Glides from where it stood into A.
        EXPECT_TRUE(SamePoint(pGenerator->GetEditorState().GetEditorTarget(), origin));
        // At fraction 0 the box is still at its old place, for B (10, 20), although its target is
        // already A's.
        EXPECT_FALSE(SamePoint(pGenerator->GetEditorState().AnimateEditorPosition(0.0f), origin));
        EXPECT_FLOAT_EQ(pGenerator->GetEditorState().GetFadeFactor(1.0f), 0.0f);
        EXPECT_EQ(pGenerator->GetEditorState().GetFadePolicy(), 2);
    }
    EXPECT_FALSE(m_pE->GetEditorState().IsHiddenByCollapse());

    m_pA->GetEditorState().ToggleCollapsed(1.0f);
    EXPECT_FALSE(m_pA->GetEditorState().IsCollapsed());
    for (CGenerator* pGenerator : {m_pB, m_pC, m_pD})
    {
        SCOPED_TRACE(pGenerator->GetName());
        EXPECT_FALSE(pGenerator->GetEditorState().IsHiddenByCollapse());
        // Policy 1 is a running fade-in; it ends in 0, the plain visible state.
        EXPECT_EQ(pGenerator->GetEditorState().GetFadePolicy(), 1);
        // Comes out of A: it stands there until the layout moves it.
        EXPECT_TRUE(SamePoint(pGenerator->GetEditorState().AnimateEditorPosition(0.5f), origin));
    }
}

TEST_F(GeneratorEditorStateTest, ExpandingShowsACollapsedChildButNotItsSubtree)
{
    m_pB->GetEditorState().ToggleCollapsed(1.0f);
    EXPECT_TRUE(m_pC->GetEditorState().IsHiddenByCollapse());
    // Called for its side effect: the last step takes C from policy 3 to 2. With C and D in
    // different states, a collapse of A that restarted or ended their fades would show.
    m_pC->GetEditorState().GetFadeFactor(1.0f); // C's fade-out finished; D's is still running
    m_pA->GetEditorState().ToggleCollapsed(1.0f);
    EXPECT_TRUE(m_pB->GetEditorState().IsHiddenByCollapse());
    EXPECT_EQ(m_pB->GetEditorState().GetFadePolicy(), 3);
    // Already hidden: their fades go on as they were.
    EXPECT_EQ(m_pC->GetEditorState().GetFadePolicy(), 2);
    EXPECT_EQ(m_pD->GetEditorState().GetFadePolicy(), 3);

    // Expanding A brings B back but stops there, because B is still collapsed and keeps its own
    // subtree hidden.
    m_pA->GetEditorState().ToggleCollapsed(1.0f);
    EXPECT_FALSE(m_pB->GetEditorState().IsHiddenByCollapse());
    EXPECT_TRUE(m_pB->GetEditorState().IsCollapsed());
    EXPECT_EQ(m_pB->GetEditorState().GetFadePolicy(), 1);
    for (CGenerator* pGenerator : {m_pC, m_pD})
        EXPECT_TRUE(pGenerator->GetEditorState().IsHiddenByCollapse()) << pGenerator->GetName();
    // Still 2 and not 1: no fade-in was started for a box that remains hidden.
    EXPECT_EQ(m_pC->GetEditorState().GetFadePolicy(), 2);
}

TEST_F(GeneratorEditorStateTest, CollapsedSubtreesFollowTheirGeneratorAfterALayout)
{
    m_pB->GetEditorState().ToggleCollapsed(1.0f); // B stands at (10, 20)
    m_pB->GetEditorState().SetEditorPosition({50.0f, 20.0f}, false);
    m_pA->GetEditorState().SetEditorPosition({0.0f, 100.0f}, false);
    // The walk starts at A and reaches B, the collapsed one. B is half way from (10, 20) to (50,
    // 20), so its hidden boxes are sent to (30, 20), where B is now, not to where B will end.
    m_pA->GetEditorState().FollowCollapsedParent(0.5f);
    for (CGenerator* pGenerator : {m_pC, m_pD})
        EXPECT_TRUE(SamePoint(pGenerator->GetEditorState().GetEditorTarget(), {30.0f, 20.0f})) << pGenerator->GetName();
    // A is not collapsed: it was not animated.
    EXPECT_TRUE(SamePoint(m_pA->GetEditorState().GetEditorPosition(), {0.0f, 0.0f}));
}

TEST_F(GeneratorEditorStateTest, ACyclicGraphEndsTheWalks)
{
    // Closes the ring A -> B -> C -> A. The point is that the calls below return at all; a walk
    // that did not remember where it had been would go round without end.
    auto* pLink = new CLink(&m_model);
    pLink->SetSource(m_pC);
    pLink->SetTarget(m_pA);
    m_model.AppendLink(pLink);
    m_pB->GetEditorState().ToggleCollapsed(1.0f);
    // Reached from B by way of C, although A is also B's parent.
    EXPECT_TRUE(m_pA->GetEditorState().IsHiddenByCollapse());
    m_pA->GetEditorState().ToggleCollapsed(1.0f);
    m_pA->GetEditorState().FollowCollapsedParent(1.0f);
    m_pB->GetEditorState().ToggleCollapsed(1.0f);
    EXPECT_FALSE(m_pC->GetEditorState().IsHiddenByCollapse());
}

TEST_F(GeneratorEditorStateTest, FadesEaseAndEndAtTheirLastStep)
{
    struct Case
    {
        int nPolicy;
        float fT;
        float fFactor;
        // The policy left behind by the call: a fade that reaches 1 changes 1 to 0 or 3 to 2,
        // otherwise it stays.
        int nPolicyAfter;
    };
    // A fade-out follows (1 - t) to the power 1.5. At t = 0.25 that is about 0.65, and the fade-in
    // gives the complement, about 0.35.
    const float fEase = std::pow(0.75f, 1.5f);
    // Out of range fractions are covered too: 2 counts as finished, while -1 and NaN count as the
    // start, so a fade-out still gives 1. The unknown policy -1 draws at full strength and is left
    // as it is.
    const Case cases[] = {
        {0, 0.25f, 1.0f, 0},         {1, 0.0f, 0.0f, 1},         {1, 0.25f, 1.0f - fEase, 1},
        {1, 1.0f, 1.0f, 0},          {1, 2.0f, 1.0f, 0},         {2, 0.5f, 0.0f, 2},
        {3, 0.0f, 1.0f, 3},          {3, 0.25f, fEase, 3},       {3, 1.0f, 0.0f, 2},
        {3, -1.0f, 1.0f, 3},         {3, std::nanf(""), 1.0f, 3}, {-1, 0.5f, 1.0f, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "policy " << c.nPolicy << " at " << c.fT);
        // Set afresh for each case, since the previous call may have advanced the policy.
        SetFadePolicy(m_pE, c.nPolicy);
        EXPECT_FLOAT_EQ(m_pE->GetEditorState().GetFadeFactor(c.fT), c.fFactor);
        EXPECT_EQ(m_pE->GetEditorState().GetFadePolicy(), c.nPolicyAfter);
    }
    // Exactly one message: the table has a single invalid policy, and neither loading it nor
    // reading it back reports anything.
    EXPECT_EQ(m_app.CountConsole("<error>INTERNAL ERROR:  Invalid fade policy for E.\n"), 1u);
}

TEST_F(GeneratorEditorStateTest, AllChildrenHiddenAsksTheChildGenerators)
{
    // Without children the answer is true, as there is no visible child to contradict it.
    EXPECT_TRUE(m_pE->AreAllChildrenHidden());
    EXPECT_FALSE(m_pB->AreAllChildrenHidden());
    m_pC->SetHidden(true);
    // One visible child, here D, is enough for false.
    EXPECT_FALSE(m_pB->AreAllChildrenHidden());
    m_pD->SetHidden(true);
    EXPECT_TRUE(m_pB->AreAllChildrenHidden());

    // Has no model, and the answer is false although it has no children either, unlike E above.
    CGenerator orphan(nullptr, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    EXPECT_FALSE(orphan.AreAllChildrenHidden());
}

TEST_F(GeneratorEditorStateTest, ASelectedForceMarksTheGeneratorsItActsOn)
{
    CForceObject* pWind = AddForce("Wind");
    CForceObject* pGravity = AddForce("Gravity");
    // A new force comes selected.
    pWind->SetSelected(false);
    pGravity->SetSelected(false);
    CGenerator* pGenerator = MakeGenerator("F");
    // One group per force; the fixed indices 0 and 1 used below depend on it.
    ASSERT_EQ(pGenerator->GetForceGroups().GetGroups().size(), 2u);
    // A generator made while unselected gets its groups off; switch them on.
    for (const ForceGroup& group : pGenerator->GetForceGroups().GetGroups())
        group.m_pProperty->SetCurveEnabled(true);
    // Groups that are switched on do not count by themselves: a force must also be selected.
    EXPECT_FALSE(pGenerator->GetForceGroups().IsAffectedBySelectedForce());
    pWind->SetSelected(true);
    EXPECT_TRUE(pGenerator->GetForceGroups().IsAffectedBySelectedForce());
    // Group 0 belongs to Wind, the first force added. With it off, the only group left on is that
    // of Gravity, which is not selected.
    pGenerator->GetForceGroups().GetGroups()[0].m_pProperty->SetCurveEnabled(false);
    EXPECT_FALSE(pGenerator->GetForceGroups().IsAffectedBySelectedForce());

    // Force groups never go into templates; with forces the seed is listed.
    EXPECT_TRUE(pGenerator->CanSkipWhenSaving(pGenerator->GetForceGroups().GetGroups()[1].m_pProperty));
    EXPECT_FALSE(pGenerator->CanSkipWhenSaving(pGenerator->GetOwnProperties().m_pAllowForcesProperty));
    EXPECT_TRUE(pGenerator->IsPropertyEnabled(pGenerator->GetOwnProperties().m_pForcesSeedProperty));
    CGenerator* pTree = m_model.GetTreeGenerator();
    ASSERT_NE(pTree, nullptr);
    ASSERT_FALSE(pTree->GetForceGroups().GetGroups().empty());
    // The tree generator has force groups as well, but they are not offered for editing there.
    EXPECT_FALSE(pTree->IsPropertyEnabled(pTree->GetForceGroups().GetGroups()[0].m_pProperty));
}
