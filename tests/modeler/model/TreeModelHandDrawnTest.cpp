#include "ModelTestFixture.h"

#include "../generation/FixedSeedClock.h"

#include "TestDataFiles.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "forces/CControlPoint.h"
#include "generation/CLink.h"
#include "model/HandDrawnSeed.h"
#include "node/HandDrawnRecord.h"
#include "nodes/spine/SpineNode.h"
#include "meshing/spine/SpinePart.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Description carried by the undo pushes of a stroke; the tests compare it with the recorded text.
const char* const kStrokeLabel = "hand drawn node";

// A spine whose current spine is a given number of points along +z, standing
// in until the spine node answers its own points.
class StandInSpine : public CSpineNode
{
public:
    explicit StandInSpine(int nPoints) : m_nPoints(nPoints) {}
    NodeHandDrawnEditing& GetHandDrawnEditing() override { return m_editing; }

private:
    class Editing : public SpineHandDrawnEditing
    {
    public:
        // Keeps a reference to the node that holds this object as a member, so the reference stays
        // valid as long as the editing object exists.
        explicit Editing(StandInSpine& node)
            : SpineHandDrawnEditing(node)
            , m_node(node)
        {
        }
        void FinishHandDrawnConversion(std::vector<ZelVector3>& points) const override
        {
            // Appends without clearing. A count of 3 gives the points at z = 0, 1 and 2, so
            // neighbours are one unit apart.
            for (int i = 0; i < m_node.m_nPoints; ++i)
                points.push_back(ZelVector3(0.0f, 0.0f, static_cast<float>(i)));
        }

    private:
        StandInSpine& m_node;
    };

    // Declared ahead of m_editing, so the count is already set when the editing object is handed
    // the node.
    int m_nPoints;
    Editing m_editing{*this};
};

// A document whose window is the active display system; the application
// directory leads to the shipped templates of the source tree. A trunk
// generator T (level 1) with one node t0 below the root.
class HandDrawn : public ::testing::Test
{
protected:
    HandDrawn()
    {
        m_app.m_pActiveDisplaySystem = &m_document;
        // "<data>/.." + "/../templates/_Hand Drawn/..." is the source tree's templates folder.
        m_app.m_strAppDirectory = TestDataPath("..");
        // Fixed seeds: a trunk whose base leans a little and whose drawn form
        // needs a large roll to keep its side axis.
        FixedSeedClock clock(1797248591u);
        // The clock object lives until this constructor ends, so the generator and its node below
        // are both created while it exists. Nodes made later in a test body are not.
        m_pTrunk = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        m_pTrunk->SetName("T");
        // The tests rely on this level: a stroke on T's node gives a generator at level 2.
        m_pTrunk->SetLevel(1);
        CreateLink(&Model(), Model().GetTreeGenerator(), m_pTrunk);
        m_pTrunkNode = AddNode(m_pTrunk, Model().GetRootNode(), m_pTrunk->CreateNode());
        // Whatever the set-up recorded is dropped, so a test finds the pushes of its own steps.
        m_app.ClearRecords();
    }

    CTreeModel& Model() { return m_document.GetTreeModel(); }

    // A node belongs to two structures, its generator's list and its parent's children, and points
    // back to the generator. All three are set here, and the node is returned so that a call can
    // wrap a new expression.
    static CNode* AddNode(CGenerator* pGenerator, CNode* pParent, CNode* pNode)
    {
        pNode->m_pGenerator = pGenerator;
        pGenerator->AddNode(pNode);
        pParent->AddChild(pNode, true);
        return pNode;
    }

    // The parent has to be set first, because beginning the node takes no parent of its own. The
    // values 0.5 and 0.25 come back as the node's start percent and angle percent, and the three
    // points as its path points.
    void Stroke(CNode* pParent)
    {
        Model().GetEditTools().SetHandDrawParent(pParent);
        Model().GetEditTools().BeginHandDrawnNode(0.5f, 0.25f, 0);
        Model().GetEditTools().ApplyHandDrawnStroke({ZelVector3(0, 0, 0), ZelVector3(0, 0, 1), ZelVector3(0, 1, 2)});
        Model().GetEditTools().EndHandDrawnStroke();
    }

    std::vector<CGenerator*> ChildrenOf(const CGenerator* pGenerator)
    {
        std::vector<CGenerator*> children;
        Model().GetGraph().GetChildGenerators(pGenerator, children);
        return children;
    }

    // Declared ahead of the document, so it is destroyed after it and is still there while the
    // document goes.
    ModelTestApp m_app;
    CTreeDocument m_document;
    CGenerator* m_pTrunk = nullptr;
    CNode* m_pTrunkNode = nullptr;
};

TEST_F(HandDrawn, FirstStrokeLoadsTheBranchTemplateAndASecondJoinsIt)
{
    // Counted before the stroke, so the test does not depend on how many generators a new document
    // starts with.
    const size_t nBefore = Model().GetGenerators().size();
    Stroke(m_pTrunkNode);

    ASSERT_EQ(nBefore + 1, Model().GetGenerators().size());
    const std::vector<CGenerator*> children = ChildrenOf(m_pTrunk);
    ASSERT_EQ(1u, children.size());
    CGenerator* pBranches = children[0];
    EXPECT_STREQ("Branches", pBranches->GetName());
    // One below T, which the fixture puts at level 1.
    EXPECT_EQ(2, pBranches->GetLevel());
    EXPECT_TRUE(pBranches->IsHandDrawn());
    EXPECT_TRUE(pBranches->GetLinkRoles().IsHandDrawnTarget());
    EXPECT_TRUE(pBranches->GetLinkRoles().HasEverBeenLinked());
    EXPECT_STREQ("Spine", pBranches->GetTemplate()->GetTypeName());
    ASSERT_EQ(1u, pBranches->GetNodes().size());
    CNode* pFirst = pBranches->GetNodes()[0];
    EXPECT_EQ(m_pTrunkNode, pFirst->GetParentNode());
    EXPECT_NE(nullptr, pFirst->m_pHandDrawn);
    EXPECT_FLOAT_EQ(0.5f, pFirst->GetAbsoluteStartPercent());
    EXPECT_FLOAT_EQ(0.25f, pFirst->GetAngleStartPercent());
    EXPECT_EQ(3u, pFirst->m_pHandDrawn->m_vPathPoints.size());
    // Ending the stroke lets go of its node and sets the start back to -1, the value that stands
    // for no stroke.
    EXPECT_EQ(nullptr, Model().GetEditTools().GetStrokeNode());
    EXPECT_FLOAT_EQ(-1.0f, Model().GetEditTools().GetStrokeStart());

    // The second stroke: no template, the undo step holds parent, target and node.
    m_app.ClearRecords();
    Stroke(m_pTrunkNode);
    // The generator count is unchanged: the node joins the generator of the first stroke as its
    // second node.
    EXPECT_EQ(nBefore + 1, Model().GetGenerators().size());
    ASSERT_EQ(2u, pBranches->GetNodes().size());
    CNode* pSecond = pBranches->GetNodes()[1];
    const auto pushes = m_app.UndoPushes();
    ASSERT_EQ(3u, pushes.size());
    // The pushes come in a fixed order. The parent and the target existed before the stroke and
    // are recorded as changed, the node as created.
    EXPECT_EQ(m_pTrunkNode, pushes[0].m_pObject);
    EXPECT_FALSE(pushes[0].m_bCreated);
    EXPECT_EQ(pBranches, pushes[1].m_pObject);
    EXPECT_FALSE(pushes[1].m_bCreated);
    EXPECT_EQ(pSecond, pushes[2].m_pObject);
    EXPECT_TRUE(pushes[2].m_bCreated);
    for (const auto& push : pushes)
        EXPECT_EQ(kStrokeLabel, push.m_strDescription);
}

TEST_F(HandDrawn, StrokeOnTheRootNodeLoadsTheTrunkTemplate)
{
    Stroke(Model().GetRootNode());
    const std::vector<CGenerator*> children = ChildrenOf(Model().GetTreeGenerator());
    // T was linked below the tree generator by the fixture, so the generator made by the stroke
    // comes second.
    ASSERT_EQ(2u, children.size());
    CGenerator* pTrunk = children[1];
    EXPECT_STREQ("Trunk", pTrunk->GetName());
    EXPECT_EQ(1, pTrunk->GetLevel());
    EXPECT_TRUE(pTrunk->GetLinkRoles().IsHandDrawnTarget());
    EXPECT_EQ(1u, pTrunk->GetNodes().size());
    // The new generator and its link are recorded as made.
    const auto created = m_app.UndoPushesOf(kStrokeLabel);
    EXPECT_TRUE(std::find(created.begin(), created.end(), pTrunk) != created.end());
}

TEST_F(HandDrawn, AFailedTemplateLoadGivesANewSpineGenerator)
{
    // A directory that does not exist makes the template load fail. It replaces the path the
    // fixture set and has to be in place before the stroke starts.
    m_app.m_strAppDirectory = "/nonexistent/bin";
    const size_t nBefore = Model().GetGenerators().size();
    Stroke(m_pTrunkNode);
    ASSERT_EQ(nBefore + 1, Model().GetGenerators().size());
    // A new generator goes to the end of the list, so the last one is the stroke's.
    CGenerator* pNew = Model().GetGenerators().back();
    // Without the file the model's own spine template is used, and the generator still gets the
    // name that the loaded template would have brought.
    EXPECT_EQ(Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine), pNew->GetTemplate());
    EXPECT_STREQ("Branches", pNew->GetName());
    EXPECT_EQ(1u, pNew->GetNodes().size());
    EXPECT_EQ(1u, ChildrenOf(m_pTrunk).size());
}

TEST_F(HandDrawn, AStrokeWhoseNodeOrParentGoesEndsWithoutTouchingThem)
{
    // The stroke is begun but not ended, so the deletion below hits it halfway.
    Model().GetEditTools().SetHandDrawParent(m_pTrunkNode);
    Model().GetEditTools().BeginHandDrawnNode(0.5f, 0.0f, 0);
    CNode* pNode = Model().GetEditTools().GetStrokeNode();
    ASSERT_NE(nullptr, pNode);
    // Deleting the node has to clear the stroke's pointer to it. The apply and end calls that
    // follow then run without a node; with a stale pointer they would work on a deleted object.
    Model().DeleteNode(pNode);
    EXPECT_EQ(nullptr, Model().GetEditTools().GetStrokeNode());
    Model().GetEditTools().ApplyHandDrawnStroke({ZelVector3(0, 0, 0), ZelVector3(0, 0, 1)});
    Model().GetEditTools().EndHandDrawnStroke();

    // The parent going with its subtree.
    Model().GetEditTools().SetHandDrawParent(m_pTrunkNode);
    Model().GetEditTools().BeginHandDrawnNode(0.5f, 0.0f, 0);
    ASSERT_NE(nullptr, Model().GetEditTools().GetStrokeNode());
    // The trunk node is taken out of its parent first and then deleted through the model. The
    // stroke's node hangs below it, so both the remembered parent and the stroke node must be
    // forgotten.
    m_pTrunkNode->GetParentNode()->RemoveChild(m_pTrunkNode, true);
    Model().DeleteNode(m_pTrunkNode);
    EXPECT_EQ(nullptr, Model().GetEditTools().GetHandDrawParent());
    EXPECT_EQ(nullptr, Model().GetEditTools().GetStrokeNode());
    Model().GetEditTools().ApplyHandDrawnStroke({ZelVector3(0, 0, 0), ZelVector3(0, 0, 1)});
    Model().GetEditTools().EndHandDrawnStroke();
    // The stroke state is reset even though there was no node left to finish.
    EXPECT_FLOAT_EQ(-1.0f, Model().GetEditTools().GetStrokeStart());
}

TEST(HandDrawnSeedTest, PartsPickTheParity)
{
    for (uint32_t uiTime = 0; uiTime < 64; ++uiTime)
    {
        SCOPED_TRACE(uiTime);
        // The id for zero parts serves as the unadjusted one. If it is 6, one part gives 6 and two
        // parts give 7; if it is 7, they give 8 and 7. Three parts leave it alone.
        const uint32_t uiDrawn = HandDrawnSeed::Make(uiTime, 0);
        EXPECT_EQ(0u, HandDrawnSeed::Make(uiTime, 1) % 2);
        EXPECT_EQ(1u, HandDrawnSeed::Make(uiTime, 2) % 2);
        // Only a wrong parity moves the id, by one.
        EXPECT_LE(HandDrawnSeed::Make(uiTime, 1) - uiDrawn, 1u);
        // The difference is unsigned, so an id that moved down would wrap to a huge number and
        // fail. Passing means the id is the same or one higher.
        EXPECT_LE(HandDrawnSeed::Make(uiTime, 2) - uiDrawn, 1u);
        EXPECT_EQ(uiDrawn, HandDrawnSeed::Make(uiTime, 3));
    }
}

TEST_F(HandDrawn, ConversionResamplesToAtLeastAHundredPoints)
{
    struct Case
    {
        int nPoints;
        size_t nExpected;
    };
    // 12 points lie under the minimum and are resampled to 100; 250 are above it and keep their
    // number.
    for (const Case& c : {Case{12, 100}, Case{250, 250}})
    {
        SCOPED_TRACE(c.nPoints);
        CNode* pNode = AddNode(m_pTrunk, Model().GetRootNode(), new StandInSpine(c.nPoints));
        m_app.ClearRecords();
        // The call answers 0 when it converts and also when the node is already drawn, so the
        // record and the undo pushes are what tell the two apart.
        EXPECT_EQ(0, Model().GetEditTools().SetNodeHandDrawn(pNode, true, true, false));
        ASSERT_NE(nullptr, pNode->m_pHandDrawn);
        std::vector<ZelVector3> points;
        pNode->GetHandDrawnEditing().GetHandDrawnPoints(points);
        EXPECT_EQ(c.nExpected, points.size());
        EXPECT_EQ(1u, m_app.UndoPushesOf("Toggle hand drawn").size());

        // Explicitly on again: nothing changes and nothing is recorded.
        m_app.ClearRecords();
        EXPECT_EQ(0, Model().GetEditTools().SetNodeHandDrawn(pNode, true, true, false));
        EXPECT_TRUE(m_app.UndoPushes().empty());
        points.clear();
        pNode->GetHandDrawnEditing().GetHandDrawnPoints(points);
        EXPECT_EQ(c.nExpected, points.size());

        // A toggle switches it off.
        Model().GetEditTools().SetNodeHandDrawn(pNode, false, false, false);
        EXPECT_EQ(nullptr, pNode->m_pHandDrawn);
    }
}

TEST_F(HandDrawn, ConvertingAGeneratorOnceOnly)
{
    CNode* pNode = AddNode(m_pTrunk, Model().GetRootNode(), new StandInSpine(20));
    // Marks the generator as hand drawn and as a target for strokes, and converts those of its
    // nodes that can supply points.
    Model().GetEditTools().ToggleHandDrawn(m_pTrunk);
    EXPECT_TRUE(m_pTrunk->IsHandDrawn());
    EXPECT_TRUE(m_pTrunk->GetLinkRoles().IsHandDrawnTarget());
    EXPECT_NE(nullptr, pNode->m_pHandDrawn);
    // The plain trunk node has no spine to take over yet: it stays as it is.
    EXPECT_EQ(nullptr, m_pTrunkNode->m_pHandDrawn);

    m_app.ClearRecords();
    // Unlike the toggle of a single node, a second call on a generator does not switch back:
    // nothing is recorded and the drawn node keeps its record.
    Model().GetEditTools().ToggleHandDrawn(m_pTrunk);
    EXPECT_TRUE(m_app.UndoPushes().empty());
    EXPECT_NE(nullptr, pNode->m_pHandDrawn);
}

TEST_F(HandDrawn, RemovingControlPointsKeepsAllWhileOneIsSelected)
{
    // This vector owns the points and the edit tools get raw pointers. Their list is emptied by
    // the end of the test, before the vector goes.
    std::vector<std::unique_ptr<CControlPoint>> points;
    for (int i = 0; i < 3; ++i)
    {
        points.push_back(std::make_unique<CControlPoint>());
        points.back()->SetNode(m_pTrunkNode);
        // The indices are 0, 3 and 6.
        points.back()->SetIndex(3 * i);
        Model().GetEditTools().AddControlPoint(points.back().get());
    }
    ASSERT_EQ(3u, Model().GetEditTools().GetControlPoints().size());
    points[1]->SetSelected(true);
    EXPECT_EQ(1, Model().GetEditTools().CountSelectedControlPoints());
    // One selected point holds back the whole call, so the two unselected points stay as well. The
    // call with true below removes them all regardless of the selection.
    Model().GetEditTools().RemoveControlPoints(m_pTrunkNode, false);
    EXPECT_EQ(3u, Model().GetEditTools().GetControlPoints().size());
    Model().GetEditTools().RemoveControlPoints(m_pTrunkNode, true);
    EXPECT_TRUE(Model().GetEditTools().GetControlPoints().empty());
    EXPECT_EQ(0, Model().GetEditTools().CountSelectedControlPoints());
}
} // namespace

namespace
{
TEST_F(HandDrawn, TogglingTheSelectionSwitchesSelectedNodesBackAndForth)
{
    CNode* pNode = AddNode(m_pTrunk, Model().GetRootNode(), new StandInSpine(30));
    // Has to be on before the node is selected, since outside node editing SetSelected would
    // select the generator.
    Model().GetEditTools().SetNodeEditing(true);
    pNode->SetSelected(true);
    Model().GetEditTools().ToggleHandDrawnOnSelection();
    EXPECT_NE(nullptr, pNode->m_pHandDrawn);
    EXPECT_EQ(nullptr, m_pTrunkNode->m_pHandDrawn);
    // The selection is untouched by the first toggle, so the second acts on the same node and
    // switches it back.
    Model().GetEditTools().ToggleHandDrawnOnSelection();
    EXPECT_EQ(nullptr, pNode->m_pHandDrawn);
    // One push for each of the two toggles; the records are not cleared between them.
    EXPECT_EQ(2u, m_app.UndoPushesOf("Toggle hand drawn").size());
}
} // namespace

namespace
{
TEST_F(HandDrawn, ConversionKeepsTheSideAxisAtTheBase)
{
    // The grown mesh is needed first: the base frame it holds is the reference that the converted
    // spine is compared with.
    ASSERT_TRUE(Model().GetCompute().Compute());
    auto* pSpine = dynamic_cast<CSpineNode*>(m_pTrunkNode);
    ASSERT_NE(nullptr, pSpine);
    ASSERT_FALSE(pSpine->m_mesh.m_vLods.empty());
    ASSERT_FALSE(pSpine->m_mesh.m_vLods[0].m_apParts[0]->m_vSpine.empty());
    ASSERT_NE(nullptr, pSpine->m_mesh.m_vLods[0].m_apParts[0]->m_pBranchSkin);
    // Copied, so the value outlasts the builds below.
    const ZelMatrix3 before = pSpine->m_mesh.m_vLods[0].m_apParts[0]->m_vSpine.front().m_mFrame;
    // The first three floats of the frame are its side axis; the three from index 6 on, read
    // further down, are its forward axis.
    const ZelVector3 vSide = ZelVector3::Load(before.m_af);

    EXPECT_EQ(0, Model().GetEditTools().SetNodeHandDrawn(pSpine, true, true, false));
    ASSERT_NE(nullptr, pSpine->m_pHandDrawn);
    // The conversion only leaves a reference behind. The next compute turns it into an alignment
    // and clears the flag.
    EXPECT_TRUE(pSpine->m_pHandDrawn->m_bHasTarget);
    ASSERT_TRUE(Model().GetCompute().Compute());

    // The drawn base points along the first stretch of the resampled spine,
    // a little off the grown base frame's forward axis: the roll about the
    // drawn forward axis is what the conversion keeps.
    auto RollAngle = [&vSide](const ZelMatrix3& frame) {
        const ZelVector3 vForward = Normalised(ZelVector3::Load(frame.m_af + 6));
        // Takes the part of the old side axis along the new forward axis away, so that a change of
        // lean does not count as roll. With side (1, 0, 0) and forward (0.6, 0, 0.8) the rest is
        // (0.64, 0, -0.48), which lies along (0.8, 0, -0.6): a frame with that side axis has a
        // roll of 0 degrees.
        return AngleDegrees(vSide - vForward * Dot(vSide, vForward), ZelVector3::Load(frame.m_af));
    };
    const ZelMatrix3 after = pSpine->m_mesh.m_vLods[0].m_apParts[0]->m_vSpine.front().m_mFrame;
    const ZelVector3 vAfter = ZelVector3::Load(after.m_af);
    EXPECT_LT(RollAngle(after), 0.5f) << "side axis " << vAfter.x << ", " << vAfter.y << ", " << vAfter.z;
    // The mesher took the reference in; the alignment stays for later builds.
    EXPECT_FALSE(pSpine->m_pHandDrawn->m_bHasTarget);
    const float fAlignment = pSpine->m_pHandDrawn->m_fTargetValue;
    // Marking the node dirty makes the compute build it again, now without a pending reference.
    // The alignment must come out exactly equal, or the roll would drift from build to build.
    pSpine->MarkDirty();
    ASSERT_TRUE(Model().GetCompute().Compute());
    EXPECT_EQ(fAlignment, pSpine->m_pHandDrawn->m_fTargetValue);
    EXPECT_LT(RollAngle(pSpine->m_mesh.m_vLods[0].m_apParts[0]->m_vSpine.front().m_mFrame), 0.5f);
}

TEST_F(HandDrawn, TheShippedSpineTemplatesHoldHandDrawnSpineGenerators)
{
    for (const char* pFile : {"Branch.vtp", "Trunk.vtp"})
    {
        SCOPED_TRACE(pFile);
        CTreeDocument document;
        CTreeModel& model = document.GetTreeModel();
        // Loading adds to the generators a new document already has, so the loop starts at this
        // index and looks at the loaded ones.
        const size_t nBefore = model.GetGenerators().size();
        ASSERT_TRUE(document.LoadTemplate(TestDataPath(std::string("../../templates/_Hand Drawn/") + pFile), true, true)
                        .Report(ZelSysApp::Instance()));
        int nSpines = 0;
        for (size_t i = nBefore; i < model.GetGenerators().size(); ++i)
        {
            CGenerator* pGenerator = model.GetGenerators()[i];
            // The null check has to come first, as the type name is read through the template. The
            // name is wrapped in a string to compare its text and not the pointers.
            if (pGenerator->GetTemplate() == nullptr ||
                std::string(pGenerator->GetTemplate()->GetTypeName()) != "Spine")
                continue;
            ++nSpines;
            EXPECT_TRUE(pGenerator->IsHandDrawn());
            const std::vector<ZelProperty*>& properties = pGenerator->GetDerivedProperties();
            // The list is indexed by a property constant, so its size is asserted before the
            // access.
            ASSERT_GT(properties.size(), static_cast<size_t>(CSpineNode::kSpinePerturbance));
            ASSERT_NE(nullptr, properties[CSpineNode::kSpinePerturbance]);
            EXPECT_FALSE(properties[CSpineNode::kSpinePerturbance]->GetBool()) << "hand-drawn spines are not perturbed";
        }
        // Also makes sure that the checks in the loop ran at all.
        EXPECT_EQ(1, nSpines);
    }
}
} // namespace
