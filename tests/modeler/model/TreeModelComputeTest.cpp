#include "ModelTestFixture.h"

#include "../node/StandInNode.h"

#include "CSplineProperty.h"
#include "ZelMasterXMLInterface.h"
#include "generation/CLink.h"
#include "model/PassProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{

// A host whose progress dialog can be refused or cancelled after a number of
// steps, and whose multithreading switch sets the OpenMP thread count.
class ComputeTestApp : public ModelTestApp
{
public:
    // The attempt is counted even when it is refused, so m_nBegins tells how often a display was
    // asked for, not how often one opened.
    bool BeginProgress(const char* pTitle, int nSteps, bool bFlag) override
    {
        (void)nSteps;
        (void)bFlag;
        m_vTitles.emplace_back(pTitle);
        ++m_nBegins;
        return m_bAllowProgress;
    }
    // The step is counted before it is compared. With m_nCancelAfter at 2, steps 1 and 2 answer
    // true and step 3 cancels; with 0 the very first step cancels.
    bool StepProgress(int nStep, const char* pMessage) override
    {
        (void)nStep;
        m_strLastStep = pMessage;
        ++m_nSteps;
        return m_nCancelAfter < 0 || m_nSteps <= m_nCancelAfter;
    }
    void EndProgress() override { ++m_nEnds; }
    // Counted apart from EndProgress, because a compute cancelled inside a pass must not ask for
    // the current action to be reverted.
    void CancelCurrentAction() override { ++m_nReverts; }
    // Reads m_nThreads at the time of the call, so a test has to set that field first. Without
    // OpenMP the call does nothing, and the thread tests then compare runs made under the same
    // conditions.
    void SetMultithreading(bool bOn) override
    {
#ifdef _OPENMP
        omp_set_num_threads(bOn ? m_nThreads : 1);
#else
        (void)bOn;
#endif
    }

    bool m_bAllowProgress = true;
    int m_nCancelAfter = -1; // steps answered true before the cancel; -1 never
    int m_nThreads = 1;
    int m_nBegins = 0;
    int m_nSteps = 0;
    int m_nEnds = 0;
    int m_nReverts = 0;
    std::string m_strLastStep;
    std::vector<std::string> m_vTitles;
};

// Every node below the root, depth first, with what must not depend on the
// thread count: kind, seed id, start percents, size and length, bit for bit.
std::string DumpTree(CNode* pRoot)
{
    // Copies the float's bit pattern into an integer. Printing the float itself would round it to
    // a few digits and could hide a small difference between two runs.
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof(u));
        return u;
    };
    std::ostringstream out;
    // An explicit stack replaces recursion. Children are pushed last to first, so the first child
    // is popped first and the lines come out in depth-first order, each parent ahead of its
    // children.
    std::vector<std::pair<CNode*, int>> stack = {{pRoot, 0}};
    while (!stack.empty())
    {
        auto [pNode, nDepth] = stack.back();
        stack.pop_back();
        // The depth at the start of a line and the child count at its end fix the shape of the
        // tree, so two dumps match only if structure and values both do.
        out << nDepth << " " << pNode->GetGenerator()->AsDisplayObject()->GetName() << " id " << pNode->m_uiSeedId
            << " start " << bits(pNode->GetAbsoluteStartPercent()) << " " << bits(pNode->GetRelativeStartPercent())
            << " " << bits(pNode->GetAngleStartPercent()) << " size " << bits(pNode->GetSizeScalar()) << " length "
            << bits(pNode->GetLength()) << " pos " << bits(pNode->GetPosition().x) << " "
            << bits(pNode->GetPosition().y) << " " << bits(pNode->GetPosition().z) << " children "
            << pNode->GetChildren().size() << "\n";
        for (auto it = pNode->GetChildren().rbegin(); it != pNode->GetChildren().rend(); ++it)
        {
            if (auto* pChild = dynamic_cast<CNode*>(*it))
                stack.emplace_back(pChild, nDepth + 1);
        }
    }
    return out.str();
}

// Tree -> Spine -> Leaf with stand-in node kinds. Three spines are hung
// below the root by hand first; the root's own placement (Absolute, 3) then
// takes them over, so the counts stay 3 either way. The leaves are generated
// in Absolute mode, 3 per spine.
// With a Branch generator (Absolute 6) between spine and leaf, the tree is
// big enough for every thread to get work.
struct TreeFixture
{
    // The templates build their properties before MakeGenerator uses them, since it looks up and
    // sets properties on each new generator. Without branches the computed tree has 3 spines and 9
    // leaves; with them it has 3 spines, 18 branches and 54 leaves.
    explicit TreeFixture(bool bBranches)
    {
        for (StandInNode* pTemplate : {&m_spineTemplate, &m_branchTemplate, &m_leafTemplate})
            pTemplate->BuildPropertyTemplate();
        CGenerator* pTree = m_model.GetTreeGenerator();
        m_pSpine = MakeGenerator(&m_spineTemplate, "Spine", 3);
        m_pLeaf = MakeGenerator(&m_leafTemplate, "Leaf", 3);
        CreateLink(&m_model, pTree, m_pSpine);
        if (bBranches)
        {
            m_pBranch = MakeGenerator(&m_branchTemplate, "Branch", 6);
            CreateLink(&m_model, m_pSpine, m_pBranch);
            CreateLink(&m_model, m_pBranch, m_pLeaf);
        }
        else
            CreateLink(&m_model, m_pSpine, m_pLeaf);
        for (int i = 0; i < 3; ++i)
        {
            // A node made by hand has to be tied in on both sides: to its generator through
            // m_pGenerator and AddNode, and to its parent through AddChild. The properties are
            // applied last, when the node already has its generator, seed id and parent.
            CNode* pNode = m_pSpine->CreateNode();
            pNode->m_pGenerator = m_pSpine;
            // The spines share one generator and so one generation seed; the ids 0, 1 and 2 tell
            // them apart.
            pNode->m_uiSeedId = static_cast<uint32_t>(i);
            m_pSpine->AddNode(pNode);
            m_model.GetRootNode()->AddChild(pNode, true);
            m_pSpine->ApplyPropertiesToNode(pNode, true, true);
        }
        // Leaves a compute request pending, which the tests rely on when they call Compute without
        // asking for one.
        m_model.GetCompute().InvalidateTree();
    }

    CGenerator* MakeGenerator(StandInNode* pTemplate, const char* pName, int nNumber)
    {
        CGenerator* pGenerator = CreateGenerator(&m_model, pTemplate);
        pGenerator->SetName(pName);
        // The fixed seed makes separately built fixtures comparable: the thread tests expect two
        // models made this way to come out identical.
        pGenerator->GetOwnProperties().m_pGenerationSeedProperty->SetInt(7);
        pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
        auto* pNumber = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty("Generation:Absolute:Number"));
        EXPECT_NE(pNumber, nullptr);
        // EXPECT_NE records a failure but lets the function run on, so the pointer still has to be
        // checked before it is used.
        if (pNumber != nullptr)
        {
            pNumber->SetCurveValue(static_cast<float>(nNumber));
            // With no variance the curve value is the exact number of children per parent, which
            // the fixed node counts in the tests depend on.
            pNumber->SetVariance(0.0f);
            pNumber->Changed();
        }
        // The mode was set through its property; the check below reads it back from the generator
        // after this update.
        pGenerator->UpdateProperties();
        EXPECT_EQ(pGenerator->GetMode(), CGenerator::ModeAbsolute);
        return pGenerator;
    }

    // The templates are declared ahead of the model, so they are destroyed after it and outlive
    // the generators created from them.
    StandInNode m_spineTemplate;
    StandInNode m_branchTemplate;
    StandInNode m_leafTemplate;
    CTreeModel m_model;
    CGenerator* m_pSpine = nullptr;
    CGenerator* m_pBranch = nullptr;
    CGenerator* m_pLeaf = nullptr;
};

// The tree computed by a fresh model on a number of threads.
std::string ComputeOnThreads(ComputeTestApp& app, int nThreads)
{
    // The count must be stored before SetMultithreading, which reads it. It stays in force after
    // this function returns.
    app.m_nThreads = nThreads;
    app.SetMultithreading(true);
    TreeFixture tree(true);
    // The fatal ASSERT macros need a function that returns void, so failures in this one are
    // recorded with EXPECT and the dump is still returned.
    EXPECT_TRUE(tree.m_model.GetCompute().Compute());
    EXPECT_EQ(tree.m_pBranch->GetNodes().size(), 18u);
    EXPECT_EQ(tree.m_pLeaf->GetNodes().size(), 54u);
    return DumpTree(tree.m_model.GetRootNode());
}

class TreeModelComputeTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the tree is assembled under whatever thread
    // count was in force before. The computes in the tests come later and see one thread.
    TreeModelComputeTest()
    {
        // One thread unless a test asks for more: cancels land on known nodes.
        m_app.m_nThreads = 1;
        m_app.SetMultithreading(true);
    }
    ~TreeModelComputeTest() override
    {
#ifdef _OPENMP
        omp_set_num_threads(omp_get_num_procs()); // the process default for later tests
#endif
    }

    ComputeTestApp m_app;
    // Must stay ahead of the references below, which bind to its members, and behind m_app, so
    // that the host exists before the model does.
    TreeFixture m_tree{false};
    CTreeModel& m_model = m_tree.m_model;
    CGenerator*& m_pSpine = m_tree.m_pSpine;
    CGenerator*& m_pLeaf = m_tree.m_pLeaf;
};

TEST_F(TreeModelComputeTest, ComputesEveryLevelToTheFrequency)
{
    // The request comes from the fixture's InvalidateTree; the test makes none of its own before
    // the first compute.
    ASSERT_TRUE(m_model.GetCompute().IsComputeRequested());
    ASSERT_TRUE(m_model.GetCompute().Compute());
    EXPECT_EQ(m_pSpine->GetNodes().size(), 3u);
    // Three spines with three leaves each.
    EXPECT_EQ(m_pLeaf->GetNodes().size(), 9u);
    for (CNode* pSpine : m_pSpine->GetNodes())
        EXPECT_EQ(pSpine->GetChildren().size(), 3u);
    EXPECT_FALSE(m_model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(m_model.GetCompute().HasComputedOnce());
    EXPECT_TRUE(m_model.GetCompute().WasRecomputed());
    EXPECT_TRUE(m_model.GetRootSettings().IsLeafPassPending());
    EXPECT_EQ(m_app.m_vTitles, std::vector<std::string>{"Compute"});
    EXPECT_EQ(m_app.m_nEnds, 1);
    EXPECT_EQ(m_app.m_strLastStep, "Computing...");
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u);

    // Nothing changed: a second compute keeps the same nodes.
    const std::vector<CNode*> leaves = m_pLeaf->GetNodes();
    // This asks for a compute without invalidating the tree. The lists compared afterwards hold
    // pointers, so the check covers the node objects and their order, not just their number.
    m_model.RequestCompute();
    ASSERT_TRUE(m_model.GetCompute().Compute());
    EXPECT_EQ(m_pLeaf->GetNodes(), leaves);
}

TEST_F(TreeModelComputeTest, OneAndEightThreadsGiveIdenticalTrees)
{
    // Each call builds its own model, so the second result owes nothing to nodes left by the
    // first.
    const std::string strOne = ComputeOnThreads(m_app, 1);
    const std::string strEight = ComputeOnThreads(m_app, 8);
    // One line for the root, 3 for the spines, 3 * 6 = 18 for the branches and 18 * 3 = 54 for the
    // leaves. Without this count, two dumps cut short in the same way would still compare equal.
    EXPECT_EQ(std::count(strOne.begin(), strOne.end(), '\n'), 1 + 3 + 18 + 54);
    EXPECT_EQ(strOne, strEight);
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u);
}

// Children are made where the compute joins each level, parent by parent in
// level order: the identifiers new nodes take from the host follow the tree
// on any thread count, so a saved model does not depend on it.
TEST_F(TreeModelComputeTest, NewNodesTakeIdentifiersInTheSameOrderOnOneAndEightThreads)
{
    auto identifiers = [this](int nThreads) {
        m_app.m_nThreads = nThreads;
        m_app.SetMultithreading(true);
        TreeFixture tree(true);
        EXPECT_TRUE(tree.m_model.GetCompute().Compute());
        // Counted from the tree's first identifier: the host's counter runs on.
        std::vector<uint64_t> counts;
        std::vector<CNode*> stack = {tree.m_model.GetRootNode()};
        while (!stack.empty())
        {
            CNode* pNode = stack.back();
            stack.pop_back();
            // Joins two words of the identifier into one 64-bit count, with word 2 as the high
            // half: words 1 and 5 give 4294967296 + 5 = 4294967301. A carry out of the low word
            // therefore keeps the order.
            counts.push_back((static_cast<uint64_t>(pNode->m_guid.m_auiData[2]) << 32) | pNode->m_guid.m_auiData[3]);
            const auto& children = pNode->GetChildren();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(dynamic_cast<CNode*>(*it));
        }
        // The smallest count is subtracted from all of them, so 100, 101 and 103 become 0, 1 and
        // 3. The order and the gaps survive while the starting point, which differs from model to
        // model, drops out.
        const uint64_t uiFirst = *std::min_element(counts.begin(), counts.end());
        for (uint64_t& uiCount : counts)
            uiCount -= uiFirst;
        return counts;
    };
    const std::vector<uint64_t> one = identifiers(1);
    EXPECT_EQ(one.size(), 1u + 3u + 18u + 54u);
    // Thread timing varies from run to run, so an order that depends on it might not show in a
    // single try.
    for (int nRun = 0; nRun < 4; ++nRun)
        EXPECT_EQ(identifiers(8), one);
}

// The threads add the nodes they make to the generators in whatever order
// they finish; after the compute each generator lists its nodes in the
// tree's depth-first order, so sums over them match on any thread count.
TEST_F(TreeModelComputeTest, GeneratorsListTheirNodesInTreeOrderOnEightThreads)
{
    m_app.m_nThreads = 8;
    m_app.SetMultithreading(true);
    TreeFixture tree(true);
    ASSERT_TRUE(tree.m_model.GetCompute().Compute());
    std::vector<CNode*> depthFirst;
    std::vector<CNode*> stack = {tree.m_model.GetRootNode()};
    while (!stack.empty())
    {
        CNode* pNode = stack.back();
        stack.pop_back();
        depthFirst.push_back(pNode);
        const auto& children = pNode->GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(dynamic_cast<CNode*>(*it));
    }
    // Filtering the depth-first list keeps its order, so each expected list holds the generator's
    // nodes exactly as the walk met them. Since pointers are compared, a right set in a wrong
    // order fails too.
    for (CGenerator* pGenerator : {tree.m_pSpine, tree.m_pBranch, tree.m_pLeaf})
    {
        SCOPED_TRACE(pGenerator->GetName());
        std::vector<CNode*> expected;
        std::copy_if(depthFirst.begin(), depthFirst.end(), std::back_inserter(expected),
                     [pGenerator](const CNode* pNode) { return pNode->GetGenerator() == pGenerator; });
        EXPECT_EQ(pGenerator->GetNodes(), expected);
    }
}

TEST_F(TreeModelComputeTest, FrozenComputeChangesNothing)
{
    m_model.GetCompute().ToggleComputeFreeze();
    // A frozen compute still returns true, so the result alone does not tell whether the tree was
    // updated. The checks below do: no leaves appear, the root stays dirty and the request
    // remains.
    EXPECT_TRUE(m_model.GetCompute().Compute());
    EXPECT_TRUE(m_pLeaf->GetNodes().empty());
    EXPECT_TRUE(m_model.GetRootNode()->Flags().IsSkeletonDirty());
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    EXPECT_FALSE(m_model.GetCompute().HasComputedOnce());
    EXPECT_EQ(m_app.m_nBegins, 0);

    // Unfreezing marks the root dirty so the next compute runs.
    m_model.GetCompute().ToggleComputeFreeze();
    EXPECT_TRUE(m_model.GetRootNode()->Flags().IsSkeletonDirty());
    EXPECT_TRUE(m_model.GetCompute().Compute());
    EXPECT_EQ(m_pLeaf->GetNodes().size(), 9u);
}

TEST_F(TreeModelComputeTest, CancelAndRefusalKeepTheRequest)
{
    struct Case
    {
        const char* pName;
        bool bAllow;
        int nCancelAfter;
        int nReverts;
        int nEnds;
        size_t nLeaves; // nodes computed before the cancel keep their state
    };
    // One thread: the root is step 1, the spines steps 2 to 4.
    const Case cases[] = {
        {"cancel in the first level", true, 0, 1, 1, 0},
        {"cancel at the second spine", true, 2, 1, 1, 3},
        {"another dialog open", false, -1, 0, 0, 3},
    };
    // The cases share one tree and run in order. The first cancels on the root's step, leaving no
    // leaves. The second lets the root and the first spine through and cancels on step 3, leaving
    // that spine's 3 leaves. The third is refused before any step, so it still finds those 3;
    // reordering the cases would change the expected counts.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_app.m_bAllowProgress = c.bAllow;
        m_app.m_nCancelAfter = c.nCancelAfter;
        m_app.m_nSteps = 0;
        m_app.m_nReverts = 0;
        m_app.m_nEnds = 0;
        EXPECT_FALSE(m_model.GetCompute().Compute());
        EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
        EXPECT_FALSE(m_model.GetCompute().HasComputedOnce());
        // Only a cancel reverts the current action and closes the display. A refusal does neither,
        // since no display was opened.
        EXPECT_EQ(m_app.m_nReverts, c.nReverts);
        EXPECT_EQ(m_app.m_nEnds, c.nEnds);
        EXPECT_EQ(m_pLeaf->GetNodes().size(), c.nLeaves);
    }

    // The next frame tries again and succeeds.
    m_app.m_bAllowProgress = true;
    m_app.m_nCancelAfter = -1;
    // No new request is made here: the one kept through the cancels and the refusal is what makes
    // this update compute.
    m_model.UpdateForDraw(nullptr);
    EXPECT_FALSE(m_model.GetCompute().IsComputeRequested());
    EXPECT_EQ(m_pLeaf->GetNodes().size(), 9u);
}

TEST_F(TreeModelComputeTest, InsideAPassTheComputeStepsThePassesDisplayAndLeavesItToThePass)
{
    struct Case
    {
        const char* pName;
        int nCancelAfter; // host steps answered true, the pass's own first one included
        bool bComputed;
    };
    // One thread: the pass's step is step 1, the root step 2, the spines steps 3 to 5.
    const Case cases[] = {
        {"runs to the end", -1, true},
        {"cancel at the second spine", 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // A fresh tree for each case, so a finished compute in one case cannot supply the leaves
        // or clear the request for the next.
        TreeFixture tree(false);
        m_app.m_bAllowProgress = true;
        // With 3, the pass's own step, the root and the first spine are answered true, and step 4,
        // the second spine, cancels.
        m_app.m_nCancelAfter = c.nCancelAfter;
        m_app.m_nSteps = 0;
        m_app.m_nBegins = 0;
        m_app.m_nEnds = 0;
        m_app.m_nReverts = 0;
        PassProgress pass(m_app);
        pass.Begin("Pass", 2);
        // Uses up the first host step and sets the text "Rendering shot_1", which must still be
        // the last message once the compute has stepped the display itself.
        ASSERT_TRUE(pass.Step(0, "Rendering %s", "shot_1"));
        // The host refuses a second display while the pass's is open.
        m_app.m_bAllowProgress = false;
        EXPECT_EQ(tree.m_model.GetCompute().ComputeInsidePass(pass), c.bComputed);
        EXPECT_EQ(tree.m_model.GetCompute().IsComputeRequested(), !c.bComputed);
        // The compute result is matched against the full count of 9 only; after the cancel any
        // smaller number of leaves will do.
        EXPECT_EQ(tree.m_pLeaf->GetNodes().size() == 9u, c.bComputed);
        EXPECT_EQ(m_app.m_nBegins, 1) << "the compute opens no display of its own";
        // The pass and the root account for two steps, so a higher count shows that stepping went
        // on below the root.
        EXPECT_GT(m_app.m_nSteps, 2) << "the compute keeps the pass's display answering";
        EXPECT_EQ(m_app.m_strLastStep, "Rendering shot_1");
        EXPECT_EQ(m_app.m_nEnds, 0) << "the pass's display stays open";
        EXPECT_EQ(m_app.m_nReverts, 0) << "no edit started the compute";
        pass.End();
        EXPECT_EQ(m_app.m_nEnds, 1);
    }
}

TEST_F(TreeModelComputeTest, TimelinePlaybackComputesWithoutProgress)
{
    // Playback has to begin before the compute: it is what keeps the compute from opening a
    // display or reporting steps.
    m_model.GetCompute().BeginTimelinePlayback();
    ASSERT_TRUE(m_model.GetCompute().Compute());
    EXPECT_EQ(m_app.m_nBegins, 0);
    EXPECT_EQ(m_app.m_nSteps, 0);
    EXPECT_EQ(m_app.m_nEnds, 0);
    m_model.GetCompute().EndTimelinePlayback();
    EXPECT_FALSE(m_model.GetCompute().IsTimelinePlaying());
}

TEST_F(TreeModelComputeTest, AmbientOcclusionBakeLeavesTheLeafPassAlone)
{
    // A normal compute leaves the leaf pass pending, so the flag is cleared first; finding it
    // still clear afterwards shows that baking kept the compute from setting it.
    m_model.GetRootSettings().SetLeafPassPending(false);
    m_model.GetBakeTools().SetAmbientOcclusionBaking(true);
    ASSERT_TRUE(m_model.GetCompute().Compute());
    EXPECT_FALSE(m_model.GetRootSettings().IsLeafPassPending());
}

TEST_F(TreeModelComputeTest, DegradedComputeWhileDraggingThenFullOnceTheDragEnds)
{
    // Allowing degradation is not enough to trigger it: without a drag in progress this first
    // compute is still a full one.
    m_model.GetCompute().SetInteractiveDegradation(true);
    ASSERT_TRUE(m_model.GetCompute().Compute());
    EXPECT_TRUE(m_model.GetCompute().IsFullCompute());

    m_app.m_bInteractiveDrag = true;
    // The previous compute used up the request, so the tree is invalidated again to give the next
    // one work to do.
    m_model.GetCompute().InvalidateTree();
    ASSERT_TRUE(m_model.GetCompute().Compute());
    EXPECT_TRUE(m_model.GetCompute().IsDegraded());
    EXPECT_TRUE(m_model.GetCompute().IsDegradedResultShown());
    EXPECT_FALSE(m_model.GetCompute().IsFullCompute());

    // The drag ends: the next compute is a full one and ends the degraded state.
    m_app.m_bInteractiveDrag = false;
    m_model.GetCompute().InvalidateTree();
    ASSERT_TRUE(m_model.GetCompute().Compute());
    EXPECT_FALSE(m_model.GetCompute().IsDegraded());
    EXPECT_TRUE(m_model.GetCompute().IsDegradationEnded());
    EXPECT_FALSE(m_model.GetCompute().IsDegradedResultShown());
    EXPECT_TRUE(m_model.GetCompute().IsFullCompute());
}

TEST_F(TreeModelComputeTest, IsolationHidesEverythingButTheObjectAndItsLine)
{
    ASSERT_TRUE(m_model.GetCompute().Compute());
    CNode* pSpine = m_pSpine->GetNodes()[1];
    m_model.GetVisibility().ShowOnlyObjects({pSpine});
    for (CNode* pNode : m_pSpine->GetNodes())
        EXPECT_EQ(pNode->IsHiddenSelf(), pNode != pSpine);
    // A leaf is judged by its parent: the 3 leaves on the chosen spine stay visible and the other
    // 6 are hidden.
    for (CNode* pLeaf : m_pLeaf->GetNodes())
        EXPECT_EQ(pLeaf->IsHiddenSelf(), pLeaf->GetParent() != pSpine);
    EXPECT_FALSE(m_model.GetRootNode()->IsHiddenSelf());
    EXPECT_EQ(m_pSpine->GetVisibleNodes().size(), 1u);
    // The compute at the start left the leaf pass pending, so the clear flag here is an effect of
    // isolating the object.
    EXPECT_FALSE(m_model.GetRootSettings().IsLeafPassPending());

    m_model.GetVisibility().ShowAllNodes();
    EXPECT_EQ(m_pSpine->GetVisibleNodes().size(), 3u);
    EXPECT_EQ(m_pLeaf->GetVisibleNodes().size(), 9u);
}

// What a fill writes into a node: its seed streams' places and its length record.
std::string FilledState(CNode* pNode)
{
    std::ostringstream out;
    // The place in each seed stream is recorded along with the length, so a fill that drew a
    // different number of random values shows up even when the length happens to agree.
    for (int i = 0; i < StandInNode::kSeedCount; ++i)
        out << pNode->GetSeed(i)->GetIndex() << " ";
    out << pNode->Records().GetPropertyRecord(StandInNode::kLengthProperty)->GetValue().GetFloat();
    return out.str();
}

// A fill skipped while the compute is frozen is made up once it thaws: each
// spine node then holds what a whole fill of it gives now.
TEST_F(TreeModelComputeTest, FillsSkippedWhileFrozenAreRedoneOnThawing)
{
    struct Case
    {
        const char* pName;
        // Makes a spine node's fill go stale while the compute is frozen.
        void (*fnEditWhileFrozen)(CTreeModel& model, CGenerator& spine);
    };
    const Case cases[] = {
        {"a seed edited while frozen by hand",
         [](CTreeModel& model, CGenerator& spine) {
             model.GetCompute().ToggleComputeFreeze();
             ZelProperty* pSeed = spine.FindProperty("Random Seeds:Shape");
             ASSERT_NE(pSeed, nullptr);
             // Changing the seed makes every earlier fill of the spines out of date while the
             // freeze holds back the new one.
             pSeed->SetInt(pSeed->GetInt() + 17);
             spine.UpdateProperties();
             model.GetCompute().ToggleComputeFreeze();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        TreeFixture tree(false);
        ASSERT_TRUE(tree.m_model.GetCompute().Compute());
        c.fnEditWhileFrozen(tree.m_model, *tree.m_pSpine);
        // An ASSERT that fails inside the edit function returns from that function only. If the
        // seed property were missing, the edit would return with the compute still frozen, and
        // this check stops the case there.
        ASSERT_FALSE(tree.m_model.GetCompute().IsComputeFrozen());
        const std::vector<CNode*>& visible = tree.m_pSpine->GetVisibleNodes();
        ASSERT_FALSE(visible.empty());
        for (CNode* pNode : visible)
        {
            // The state has to be taken before the fill below overwrites it. If thawing had not
            // redone the fill, this text would still come from the old seed and differ from the
            // new one.
            const std::string thawed = FilledState(pNode);
            tree.m_pSpine->ApplyPropertiesToNode(pNode, false, true);
            EXPECT_EQ(thawed, FilledState(pNode));
        }
    }
}

// --- level of detail -----------------------------------------------------------------------------------

TEST_F(TreeModelComputeTest, NearEqualToFarIsReportedEveryFrame)
{
    m_model.GetRootSettings().SetLodDistances(100.0f, 100.0f);
    // The list is emptied at the end of each round, so finding exactly one error every time shows
    // that each frame reports it anew.
    for (int nFrame = 0; nFrame < 3; ++nFrame)
    {
        m_model.UpdateForDraw(nullptr);
        ASSERT_EQ(m_model.GetLevelOfDetail().GetLodErrors().size(), 1u);
        EXPECT_EQ(m_model.GetLevelOfDetail().GetLodErrors()[0], "LOD Error: 'Near' must be less than 'Far'");
        EXPECT_FALSE(m_model.GetLevelOfDetail().IsLodValid());
        m_model.GetLevelOfDetail().GetLodErrors().clear(); // the tree window empties it each frame
    }
    m_model.GetRootSettings().SetLodDistances(10.0f, 100.0f);
    m_model.UpdateForDraw(nullptr);
    EXPECT_TRUE(m_model.GetLevelOfDetail().GetLodErrors().empty());
    EXPECT_TRUE(m_model.GetLevelOfDetail().IsLodValid());
}

TEST_F(TreeModelComputeTest, DistanceStyleChecksBillboardsToo)
{
    struct Case
    {
        float fNear, fFar, fStart, fEnd;
        size_t nErrors;
    };
    // The counts follow three strict rules: near below far, far below the billboard start, and
    // start below end. Equal values break a rule, as 100 and 100 do in the second row. The last
    // row, 100, 10, 5, 1, breaks all three.
    const Case cases[] = {
        {10, 100, 200, 300, 0},
        {100, 100, 200, 300, 1},
        {10, 100, 100, 300, 1},
        {10, 100, 200, 200, 1},
        {100, 10, 5, 1, 3},
    };
    m_model.GetRootSettings().SetLodPreviewStyle(2);
    for (const Case& c : cases)
    {
        m_model.GetRootSettings().SetLodDistances(c.fNear, c.fFar);
        m_model.GetRootSettings().SetBillboardRange(c.fStart, c.fEnd);
        // ValidateLod adds to the list, so it is emptied first to keep one case's errors out of
        // the next count.
        m_model.GetLevelOfDetail().GetLodErrors().clear();
        m_model.GetLevelOfDetail().ValidateLod(nullptr);
        EXPECT_EQ(m_model.GetLevelOfDetail().GetLodErrors().size(), c.nErrors)
            << c.fNear << " " << c.fFar << " " << c.fStart;
        EXPECT_EQ(m_model.GetLevelOfDetail().IsLodValid(), c.nErrors == 0);
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test.
        for (const std::string& strError : m_model.GetLevelOfDetail().GetLodErrors())
            EXPECT_EQ(strError.rfind("LOD Error: ", 0), 0u);
    }
}

TEST_F(TreeModelComputeTest, CurrentLodStaysWithinTheLevels)
{
    m_model.GetRootSettings().SetLodEnabled(true);
    m_model.GetRootSettings().SetLodCount(3);
    m_model.GetRootSettings().SetLodDistances(0.0f, 1.0f);
    // Over distances 0 to 1 with three levels, the expected level fits the manual value times 2,
    // rounded down and held at 2: 0.49 gives 0.98 and level 0, 0.5 gives level 1, and 5.0 stops at
    // level 2.
    const struct
    {
        float fManual;
        int nLod;
    } cases[] = {{0.0f, 0}, {0.49f, 0}, {0.5f, 1}, {0.99f, 1}, {1.0f, 2}, {5.0f, 2}};
    for (const auto& c : cases)
    {
        m_model.GetLevelOfDetail().SetManualLod(c.fManual);
        m_model.GetLevelOfDetail().ValidateLod(nullptr);
        EXPECT_EQ(m_model.GetLevelOfDetail().GetCurrentLod(), c.nLod) << c.fManual;
    }
    // The result follows the number of active levels: 3 here, and 1 once level of detail is off,
    // although the stored count is still 3.
    EXPECT_EQ(m_model.GetCompute().ComputeBones(), 3);
    m_model.GetRootSettings().SetLodEnabled(false);
    EXPECT_EQ(m_model.GetRootSettings().GetActiveLodCount(), 1);
    EXPECT_EQ(m_model.GetCompute().ComputeBones(), 1);
}

// --- timeline -----------------------------------------------------------------------------------------------

TEST_F(TreeModelComputeTest, TimelineRecordStoresRatesAndMarksShaders)
{
    // Computing first clears the fixture's request, so the one found below must come from storing
    // the timeline record.
    ASSERT_TRUE(m_model.GetCompute().Compute());
    TreeCompute::TimelineData data = m_model.GetCompute().GetTimelineState();
    EXPECT_EQ(data.m_pGrowthCurve, m_model.GetGrowthCurve());
    EXPECT_EQ(data.m_uiEndFrame, 300u);
    // The GUI field holds ten times the rate that is used, so 2.5 is stored as a branch rate of
    // 0.25.
    data.m_fBranchRateGUI = 2.5f;
    data.m_bGrowth = true;
    m_model.GetCompute().SetTimelineState(data);
    EXPECT_FLOAT_EQ(m_model.GetCompute().GetTimelineState().m_fBranchRate, 0.25f);
    EXPECT_FALSE(m_model.GetBatches().AreShadersDirty()) << "only a rate changed";
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(m_model.GetRootNode()->Flags().IsSkeletonDirty());

    // Season is the one field changed since the last call, so the shaders turning dirty is down to
    // it.
    data.m_bSeason = true;
    m_model.GetCompute().SetTimelineState(data);
    EXPECT_TRUE(m_model.GetBatches().AreShadersDirty());

    // Every compute switches growth and season off.
    ASSERT_TRUE(m_model.GetCompute().Compute());
    EXPECT_FALSE(m_model.GetCompute().GetTimelineState().m_bGrowth);
    EXPECT_FALSE(m_model.GetCompute().GetTimelineState().m_bSeason);

    m_model.GetCompute().BeginTimelinePlayback();
    m_model.GetCompute().AdvanceTimeline(0.5f);
    // The steps add up: 0.5 and then 0.25 give a timeline time of 0.75.
    m_model.GetCompute().AdvanceTimeline(0.25f);
    EXPECT_FLOAT_EQ(m_model.GetCompute().GetTimelineTime(), 0.75f);
    EXPECT_TRUE(m_model.GetCompute().IsWindOnTimeline());
    m_model.GetCompute().EndTimelinePlayback();
    EXPECT_FALSE(m_model.GetCompute().IsWindOnTimeline());
}

TEST_F(TreeModelComputeTest, TimelineRecordRoundTripsAndMissingElementsKeepValues)
{
    TreeCompute::TimelineData data = m_model.GetCompute().GetTimelineState();
    // The branch rate goes in through its GUI field and the leaf rate directly. The reading model
    // must return 0.3 for the first, derived from 3.0, and 0.5 for the second as given.
    data.m_fBranchRateGUI = 3.0f;
    data.m_fLeafRate = 0.5f;
    data.m_uiEndFrame = 120;
    data.m_uiCurrentFrame = 7;
    data.m_bSeason = true;
    m_model.GetCompute().SetTimelineState(data);
    m_model.GetGrowthCurve()->SetCurveValue(0.625f);

    ZelMasterXMLInterface xml;
    xml.New("Verdaxion");
    ASSERT_TRUE(xml.AddChild("Model"));
    m_model.WriteXml(xml);

    // Reading into a second model makes sure the values come from the XML and are not left over in
    // the model that wrote it.
    TreeFixture other(false);
    // Writing moved through the document, so the position is brought back to the Model element
    // before reading.
    ASSERT_TRUE(xml.ToTop());
    ASSERT_TRUE(xml.ToChild("Model"));
    other.m_model.ReadXml(xml);
    const TreeCompute::TimelineData read = other.m_model.GetCompute().GetTimelineState();
    EXPECT_FLOAT_EQ(read.m_fBranchRate, 0.3f);
    EXPECT_FLOAT_EQ(read.m_fBranchRateGUI, 3.0f);
    EXPECT_FLOAT_EQ(read.m_fLeafRate, 0.5f);
    EXPECT_EQ(read.m_uiEndFrame, 120u);
    EXPECT_EQ(read.m_uiCurrentFrame, 7u);
    EXPECT_TRUE(read.m_bSeason);
    EXPECT_FLOAT_EQ(other.m_model.GetGrowthCurve()->GetCurveValue(), 0.625f);

    // An element without the record or the curves: nothing changes.
    ZelMasterXMLInterface empty;
    empty.New("Verdaxion");
    ASSERT_TRUE(empty.AddChild("Model"));
    // The frame count is unsigned, so a plain conversion of -5 would give 4294967291; the 120 read
    // earlier must stay instead.
    empty.WriteInt("m_sTimelineData.m_uiEndFrame", -5);
    other.m_model.ReadXml(empty);
    EXPECT_EQ(other.m_model.GetCompute().GetTimelineState().m_uiEndFrame, 120u) << "a negative frame count is refused";
    EXPECT_FLOAT_EQ(other.m_model.GetGrowthCurve()->GetCurveValue(), 0.625f);
}

} // namespace

// Frond ripples in growth mode scale by the leaf rate as the timeline shows
// it, divided by 10.
TEST_F(TreeModelComputeTest, TimelineGrowthValueIsTheShownLeafRateOverTen)
{
    // Holds before any record is stored, which puts the default shown leaf rate at 1.
    EXPECT_FLOAT_EQ(0.1f, m_model.GetGrowthTimeline().m_fGrowthValue);
    TreeCompute::TimelineData data = m_model.GetCompute().GetTimelineState();
    data.m_fLeafRateGUI = 2.5f;
    // The branch rate is given a different value on purpose: a growth value taken from the wrong
    // rate would be 0.7 and not 0.25.
    data.m_fBranchRateGUI = 7.0f;
    m_model.GetCompute().SetTimelineState(data);
    EXPECT_FLOAT_EQ(0.25f, m_model.GetGrowthTimeline().m_fGrowthValue);
}
