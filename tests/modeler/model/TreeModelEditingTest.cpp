/*
 * Exercises the editing commands reached through the model's edit tools and draw state, from node
 * editing and selection style to setting properties by name, scaling the scene and targeting
 * hand-drawn generators. The usual path is to build a small scene, empty the records kept by the
 * host object m_app, run one command, and then compare both the model's state and what the host
 * was asked to do. The records are emptied after the setup because the setup may itself leave undo
 * steps or update requests that would spoil the counts. Two fixtures share a setup between tests:
 * one offers properties of several types, the other nodes that carry edits.
 */
#include "EditingTestFixture.h"

#include "CSplineProperty.h"
#include "DecimalCommaLocale.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "forces/CCollisionObject.h"
#include "node/TreeStatistics.h"
#include "nodes/start/StartNode.h"
#include "wind/CFan.h"

#include <cfloat>
#include <string>
#include <vector>

namespace
{

using Editing = EditingTest;

// Leaving node mode turns the node selection into a selection of the owning generators, and
// entering it again restores the nodes from remembered indices. A also has nodes, but none
// selected, so it must not become selected along with B.
TEST_F(Editing, NodeEditingReselectsTheRememberedIndices)
{
    CGenerator* pA = MakeGenerator("A", m_model.GetTreeGenerator());
    CGenerator* pB = MakeGenerator("B", m_model.GetTreeGenerator());
    std::vector<CNode*> nodes = AddNodes(pB, m_model.GetRootNode(), 4);
    AddNodes(pA, m_model.GetRootNode(), 2);
    m_model.GetEditTools().SetNodeEditing(true);
    nodes[1]->SetSelected(true);
    nodes[3]->SetSelected(true);
    // The single recompute request expected below has to come from the toggle alone.
    m_app.ClearRecords();

    m_model.GetEditTools().ToggleNodeEditing();
    EXPECT_FALSE(m_model.IsNodeEditingMode());
    EXPECT_EQ((std::vector<CGenerator*>{pB}), SelectedOf(m_model.GetGenerators()));
    EXPECT_TRUE(SelectedOf(nodes).empty());
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
    EXPECT_EQ(1, m_app.RecomputeRequests());

    m_model.GetEditTools().ToggleNodeEditing();
    EXPECT_TRUE(m_model.IsNodeEditingMode());
    EXPECT_EQ((std::vector<CNode*>{nodes[1], nodes[3]}), SelectedOf(nodes));
    EXPECT_TRUE(SelectedOf(m_model.GetGenerators()).empty());

    // B's nodes are made anew, one fewer than before: the indices wrap.
    m_model.GetEditTools().ToggleNodeEditing();
    // Node mode is left before this, so B has already remembered indices 1 and 3 when its nodes
    // go. The old pointers must not be used from here on, which is why the vector is refilled at
    // once.
    pB->GetNodeList().DiscardNodes();
    nodes = AddNodes(pB, m_model.GetRootNode(), 3);
    m_model.GetEditTools().ToggleNodeEditing();
    // With three nodes, index 1 stays 1 and index 3 becomes 3 % 3 = 0, so the first two nodes end
    // up selected.
    EXPECT_EQ((std::vector<CNode*>{nodes[0], nodes[1]}), SelectedOf(nodes));
}

TEST_F(Editing, SelectionStyleKeepsOutlineWireframeOrBox)
{
    EXPECT_EQ(1, m_model.GetDrawState().GetSelectionStyle());

    struct Case
    {
        int nStored;
        int nRequested;
        int nExpected;
        bool bAllBatches;
        int nViewUpdates;
    };
    // Request 0 ends as style 1 and marks all batches dirty, while 3 and 5 end as 4 and leave the
    // batches alone. The view update depends on the request differing from the stored style, not
    // on the outcome: style 1 asked for 0 stays 1 yet updates the view once, but 2 asked for 2
    // updates nothing.
    const Case cases[] = {
        {1, 0, 1, true, 1},  {2, 0, 1, true, 1},  {2, 3, 4, false, 1}, {4, 5, 4, false, 1},
        {1, 2, 2, false, 1}, {2, 2, 2, false, 0}, {4, 4, 4, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nStored) + " -> " + std::to_string(c.nRequested));
        m_model.GetDrawState().SetSelectionStyle(c.nStored);
        // The starting style goes in through the same setter that is being tested, and a case
        // requesting 0 leaves the dirty flag set. Both the flag and the records are reset here so
        // that a case sees the effects of its own request only.
        m_model.GetDrawState().SetAllBatchesDirty(false);
        m_app.ClearRecords();
        m_model.GetDrawState().SetSelectionStyle(c.nRequested);
        EXPECT_EQ(c.nExpected, m_model.GetDrawState().GetSelectionStyle());
        EXPECT_EQ(c.bAllBatches, m_model.GetDrawState().AreAllBatchesDirty());
        EXPECT_EQ(c.nViewUpdates, m_app.ViewUpdateRequests());
    }
}

// Gives a generator named "Branches" one added property each of real, text and color type, plus
// its built-in size scalar curve. Tests call Set() with names and text as the command would
// receive them, then read the results through the typed pointers kept here.
class PropertyByName : public EditingTest
{
protected:
    void SetUp() override
    {
        m_pGenerator = MakeGenerator("Branches", m_model.GetTreeGenerator());
        m_pReal = m_pGenerator->CreateUniqueProperty("Test:Real", ZEL_TYPE_REAL, true);
        m_pText = m_pGenerator->CreateUniqueProperty("Test:Text", ZEL_TYPE_STRING, true);
        m_pColor = m_pGenerator->CreateUniqueProperty("Test:Color", ZEL_TYPE_COLOR, true);
        m_pCurve = m_pGenerator->GetOwnProperties().m_pSizeScalarProperty;
        m_app.ClearRecords();
    }

    // What the call printed on the error stream.
    std::string Set(const char* pGenerator, const char* pProperty, const char* pValue)
    {
        // Captures cannot be nested: each one has to be collected before the next begins, so the
        // call under test sits between the two and its output is returned whole. An empty string
        // means that the command reported nothing.
        testing::internal::CaptureStderr();
        m_model.GetEditTools().SetGeneratorPropertyByName(pGenerator, pProperty, pValue);
        return testing::internal::GetCapturedStderr();
    }

    CGenerator* m_pGenerator = nullptr;
    ZelProperty* m_pReal = nullptr;
    ZelProperty* m_pText = nullptr;
    ZelProperty* m_pColor = nullptr;
    CSplineProperty* m_pCurve = nullptr;
};

TEST_F(PropertyByName, EachTypeReadsTheText)
{
    // ASSERT rather than EXPECT, because a null pointer has to end the test before the lines below
    // dereference it.
    ASSERT_NE(nullptr, m_pReal);
    ASSERT_NE(nullptr, m_pCurve);
    ZelProperty* pBool = m_pGenerator->FindProperty("Forces:Allow forces");
    ZelProperty* pInt = m_pGenerator->FindProperty("Generation:Degradation style");
    ASSERT_NE(nullptr, pBool);
    ASSERT_NE(nullptr, pInt);

    EXPECT_EQ("", Set("Branches", "Forces:Allow forces", "true"));
    EXPECT_TRUE(pBool->GetBool());
    // The property was set to true just before, so this shows that other text actively writes
    // false instead of leaving the old value.
    EXPECT_EQ("", Set("Branches", "Forces:Allow forces", "TRUE"));
    EXPECT_FALSE(pBool->GetBool()) << "only the exact text \"true\" is true";
    EXPECT_EQ("", Set("Branches", "Generation:Degradation style", "2"));
    EXPECT_EQ(2, pInt->GetInt());
    EXPECT_EQ("", Set("Branches", "Test:Real", "0.25"));
    EXPECT_DOUBLE_EQ(0.25, m_pReal->GetFloat());
    EXPECT_EQ("", Set("Branches", "Test:Text", "bark 2.png"));
    EXPECT_EQ("bark 2.png", m_pText->GetString());
    EXPECT_EQ("", Set("Branches", "Generation:Size scalar", "2.5"));
    EXPECT_FLOAT_EQ(2.5f, m_pCurve->GetCurveValue());
    // Setting a property by name records no undo step, even when it succeeds.
    EXPECT_TRUE(m_app.UndoPushes().empty());
}

TEST_F(PropertyByName, FailuresGoToTheErrorStreamAndChangeNothing)
{
    struct Case
    {
        const char* pGenerator;
        const char* pProperty;
    };
    // In order: an unknown generator, a name differing only in case, a property name cut short,
    // and a property that exists but whose color type the command does not accept. All four must
    // give the same message, so names have to match exactly and in full.
    const Case cases[] = {
        {"Twigs", "Forces:Allow forces"},
        {"branches", "Forces:Allow forces"},
        {"Branches", "Forces:Allow"},
        {"Branches", "Test:Color"},
    };
    // Read before the loop, since the last case finds the color property and must still leave its
    // value untouched.
    const uint32_t uiColor = m_pColor->GetColor();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.pGenerator) + " / " + c.pProperty);
        EXPECT_EQ(std::string("<verdaxion error> Unable to set property '") + c.pProperty + "' on generator '" +
                      c.pGenerator + "'.\n",
                  Set(c.pGenerator, c.pProperty, "7"));
    }
    EXPECT_EQ(uiColor, m_pColor->GetColor());
    EXPECT_TRUE(m_app.UndoPushes().empty());
    EXPECT_TRUE(m_app.ConsoleText().empty()) << "the console is not the error stream";
}

TEST_F(PropertyByName, NumbersReadWithAPointWhateverTheLocale)
{
    // Under a locale with a decimal comma, a parser that follows the locale stops at the point and
    // would read "1.5" as 1 and "0.75" as 0. The test is skipped where no such locale can be
    // activated.
    DecimalCommaLocale locale(LC_ALL);
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    Set("Branches", "Test:Real", "1.5");
    Set("Branches", "Generation:Size scalar", "0.75");
    // The former locale is back before the checks run, so only the two Set() calls see the decimal
    // comma.
    locale.Restore();
    EXPECT_DOUBLE_EQ(1.5, m_pReal->GetFloat());
    EXPECT_FLOAT_EQ(0.75f, m_pCurve->GetCurveValue());
}

// Generator B with four nodes: two edited, one edited but deleted, one plain.
class NodeEditLoss : public EditingTest
{
protected:
    void SetUp() override
    {
        m_pB = MakeGenerator("B", m_model.GetTreeGenerator());
        m_vNodes = AddNodes(m_pB, m_model.GetRootNode(), 4);
        m_vNodes[0]->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
        m_vNodes[2]->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
        m_vNodes[3]->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
        // Node 3 is both edited and deleted, which separates the two conditions: the tests expect
        // it to be left out of the number of edits the user is asked about and out of the undo
        // records.
        m_vNodes[3]->Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true);
        m_pB->SetSelected(true);
        m_pSeed = m_pB->GetOwnProperties().m_pGenerationSeedProperty;
        m_pB->UpdateProperties();
        // Dropping any pending request lets the tests tell whether the command itself asked for a
        // compute.
        m_model.GetCompute().ClearComputeRequest();
        m_app.ClearRecords();
    }

    CGenerator* m_pB = nullptr;
    std::vector<CNode*> m_vNodes;
    ZelProperty* m_pSeed = nullptr;
};

TEST_F(NodeEditLoss, DecliningChangesNothing)
{
    ASSERT_NE(nullptr, m_pSeed);
    const int nSeed = m_pSeed->GetInt();
    m_app.m_bConfirm = false;

    m_model.GetEditTools().RandomizeSelectedGenerators(true);
    m_model.GetEditTools().ClearNodeEditsOfSelectedGenerators();
    // Both commands ask once, each with the count 2 for nodes 0 and 2. Refusal must come before
    // any side effect: no new seed, no undo step, no compute request.
    EXPECT_EQ((std::vector<unsigned>{2, 2}), m_app.m_vConfirmations);
    EXPECT_EQ(nSeed, m_pSeed->GetInt());
    EXPECT_EQ(4u, m_pB->GetNodes().size());
    EXPECT_TRUE(m_vNodes[0]->Flags().IsEdited());
    EXPECT_TRUE(m_app.UndoPushes().empty());
    EXPECT_FALSE(m_model.GetCompute().IsComputeRequested());
}

TEST_F(NodeEditLoss, ClearingRecordsEachEditedNodeAsReset)
{
    m_model.GetEditTools().ClearNodeEditsOfSelectedGenerators();
    // Only nodes 0 and 2 get an undo record, yet the loop below expects the deleted node 3 to
    // report itself unedited as well.
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{m_vNodes[0], m_vNodes[2]}), Pushed("reset"));
    for (CNode* pNode : m_vNodes)
        EXPECT_FALSE(pNode->Flags().IsEdited());
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
}

TEST_F(NodeEditLoss, RandomizingAllGivesNewSeedsAfterAgreement)
{
    // With nothing selected, passing false must still reach every generator, so one "randomize"
    // record is expected for each. The question about the two edited nodes of B is asked here too.
    m_pB->SetSelected(false);
    m_model.GetEditTools().RandomizeSelectedGenerators(false);
    EXPECT_EQ((std::vector<unsigned>{2}), m_app.m_vConfirmations);
    EXPECT_EQ(m_model.GetGenerators().size(), Pushed("randomize").size());
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
}

TEST_F(Editing, ScaleSceneScalesTheTreeForcesAndCollisionObjects)
{
    CGenerator* pTree = m_model.GetTreeGenerator();
    auto* pSize = dynamic_cast<CSplineProperty*>(pTree->FindProperty("Generation:Size scalar"));
    ASSERT_NE(nullptr, pSize);
    pSize->SetCurveValue(1.5f);
    const char* const apPaths[] = {"Shape:Sink", "Level of Detail:Near", "Level of Detail:Far",
                                   "Level of Detail:Billboard start", "Level of Detail:Billboard end"};
    for (const char* pPath : apPaths)
        pTree->FindProperty(pPath)->SetFloat(3.0);
    KindForce* pForce = AddForce(0);
    CCollisionObject* pCollision = CreateCollisionObject(&m_model);
    // A capsule from z = 3 to z = 5 with radius 0.5. Scaling by 2 must give z = 6 to z = 10 and
    // radius 1, so its height grows from 2 to 4.
    pCollision->SetShape(ZelVector3(1, 2, 3), 0.5f, true, ZelVector3(1, 2, 5));
    m_model.GetCompute().ClearComputeRequest();
    m_app.ClearRecords();

    m_model.GetEditTools().ScaleScene(2.0f, "Scene unit conversion");
    EXPECT_FLOAT_EQ(3.0f, pSize->GetCurveValue());
    for (const char* pPath : apPaths)
        EXPECT_DOUBLE_EQ(6.0, pTree->FindProperty(pPath)->GetFloat()) << pPath;
    // The force receives the factor exactly once; a second call would show up as another entry.
    EXPECT_EQ((std::vector<float>{2.0f}), pForce->m_vScales);
    ZelVector3 vFirst;
    ZelVector3 vSecond;
    float fRadius = 0.0f;
    bool bCapsule = false;
    std::string strUserData;
    pCollision->GetShape(vFirst, fRadius, bCapsule, vSecond, strUserData);
    EXPECT_EQ(1.0f, fRadius);
    EXPECT_EQ(6.0f, vFirst.z);
    EXPECT_EQ(10.0f, vSecond.z) << "the capsule's height doubles with its position";
    // Every object joins the step before it changes.
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{m_model.GetRootNode(), pTree, m_model.GetFan(), pForce,
                                                  pCollision}),
              Pushed("Scene unit conversion"));
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());

    // Without a root node nothing is scaled.
    m_model.Clear(true, false);
    m_app.ClearRecords();
    m_model.GetEditTools().ScaleScene(2.0f, "Scene unit conversion");
    EXPECT_TRUE(m_app.UndoPushes().empty());
}

TEST_F(Editing, LockAndTargetOfHandDrawnGenerators)
{
    CGenerator* pA = MakeGenerator("A", m_model.GetTreeGenerator());
    CGenerator* pFirst = MakeGenerator("First", pA);
    CGenerator* pSecond = MakeGenerator("Second", pA);
    CGenerator* pComputed = MakeGenerator("Computed", pA);
    pFirst->SetHandDrawnFlag(true);
    pSecond->SetHandDrawnFlag(true);
    pFirst->GetLinkRoles().SetHandDrawnTarget(true);
    // Second and Computed are selected and First is not, so the lock must change Second alone,
    // while First keeps its source role and its target role for now.
    pSecond->SetSelected(true);
    pComputed->SetSelected(true);
    m_app.ClearRecords();

    m_model.GetEditTools().ToggleLockSelectedGenerators();
    EXPECT_FALSE(pSecond->GetLinkRoles().IsHandDrawnSource());
    EXPECT_TRUE(pFirst->GetLinkRoles().IsHandDrawnSource());
    EXPECT_EQ(1, m_app.EditorRedrawRequests());

    // One target per source; a target selected again stops being one.
    m_model.GetEditTools().TargetSelectedGenerators();
    EXPECT_FALSE(pFirst->GetLinkRoles().IsHandDrawnTarget());
    EXPECT_TRUE(pSecond->GetLinkRoles().IsHandDrawnTarget());
    EXPECT_FALSE(pComputed->GetLinkRoles().IsHandDrawnTarget()) << "only hand-drawn generators are targets";
    m_model.GetEditTools().TargetSelectedGenerators();
    EXPECT_FALSE(pSecond->GetLinkRoles().IsHandDrawnTarget());

    // Several selected siblings at once: the last in model order wins.
    pFirst->SetSelected(true);
    // Neither sibling is a target at this point, so both qualify and the result depends on their
    // order alone.
    m_model.GetEditTools().TargetSelectedGenerators();
    EXPECT_FALSE(pFirst->GetLinkRoles().IsHandDrawnTarget());
    EXPECT_TRUE(pSecond->GetLinkRoles().IsHandDrawnTarget());
}

TEST_F(Editing, ComputePassAndHighlight)
{
    // Highlighting starts switched off, so the pass during a save must leave it off and the
    // ordinary pass after it must switch it on.
    m_model.GetDrawState().SetHighlighting(false);
    m_app.m_bSavingDocument = true;
    m_model.GetDrawState().BeginComputePass();
    EXPECT_FALSE(m_model.GetDrawState().IsHighlighting()) << "a save shows no highlight";
    EXPECT_EQ(1, m_model.GetDrawState().GetComputePass());
    EXPECT_TRUE(m_model.GetOverlays().AreGuidesDirty());
    m_app.m_bSavingDocument = false;
    m_model.GetDrawState().BeginComputePass();
    EXPECT_TRUE(m_model.GetDrawState().IsHighlighting());

    // The host answers the preference with its default: drop the highlight.
    EXPECT_TRUE(m_model.GetDrawState().DropHighlightOnEdit());
    EXPECT_FALSE(m_model.GetDrawState().IsHighlighting());
}

TEST_F(Editing, LastForceAndEmptyStatistics)
{
    EXPECT_EQ(nullptr, m_model.GetEditTools().GetLastForce());
    AddForce(0);
    KindForce* pLast = AddForce(0);
    EXPECT_EQ(pLast, m_model.GetEditTools().GetLastForce());

    TreeStatistics statistics;
    // Non-default values go into the last-checked fields beforehand, at scattered indices, so that
    // a reset which skips an entry is noticed.
    statistics.m_aCategories[16].m_uiTriangles = 9;
    statistics.m_aCategories[3].m_nPrimitiveType = TreeStatistics::kQuads;
    statistics.m_total.m_uiTriangles = 9;
    statistics.m_bounds = ZelBox(0, 0, 0, 1, 1, 1);
    InitTreeStatistics(statistics);
    for (const TreeStatistics::Count& count : statistics.m_aCategories)
    {
        EXPECT_EQ(0u, count.m_uiTriangles);
        EXPECT_EQ(TreeStatistics::kTriangles, count.m_nPrimitiveType);
    }
    EXPECT_EQ(0u, statistics.m_total.m_uiTriangles);
    EXPECT_EQ(TreeStatistics::kTriangles, statistics.m_total.m_nPrimitiveType);
    // The empty box is inside out, with its minimum at FLT_MAX and its maximum at -FLT_MAX.
    // Growing it by a first point at x = 2 then gives 2 for both ends, whereas a box of zeros
    // would always include the origin.
    EXPECT_EQ(ZelBox(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX), statistics.m_bounds);
}

} // namespace
