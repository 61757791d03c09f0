/*
 * Tests the cage node from its property template up to its wire overlay. A cage passes child
 * placement on to its parent, collects the branches registered with it during a compute, and draws
 * its faces coloured by the branch each came from. Some tests build nodes by hand and set their
 * flags directly, while the queue edit test runs whole computes through the model. Calls that
 * register branches come after the cage's own compute step, because that step empties the queue.
 */
#include "../subdiv/SubDivTestTree.h"
#include "node/NodeGeneratorRules.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "node/NodeDrawTable.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/CageWireRenderer.h"
#include "node/TemplateFlagBytes.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

namespace
{
using CageNode = SubDivTestTree;

TEST(CageTemplate, TwoRecordsWithTheLevelHeldAsARealAndTheRelaxAsACurve)
{
    // The level is declared as an integer, yet its default is stored as a real. Code reading the
    // default must go by the value's own type and not by the record's.
    CCageNode cage;
    const std::vector<PropertyTemplateRecord>& templ = cage.GetPropertyTemplate();
    ASSERT_EQ(2u, templ.size());
    EXPECT_EQ((std::vector<int32_t>{0, 1}), cage.GetPropertyOrder());
    EXPECT_EQ((std::vector<std::string>{"Random Seeds:Cage"}), cage.GetSeedNames());

    const PropertyTemplateRecord& level = templ[CCageNode::kSubdivisionLevel];
    EXPECT_EQ("Subdivision:Level", level.m_strName);
    EXPECT_EQ(static_cast<uint32_t>(ZEL_TYPE_INTEGER), level.m_eType);
    EXPECT_EQ(static_cast<uint32_t>(ZEL_TYPE_REAL), level.m_vDefault.GetType());
    EXPECT_EQ(1.0f, level.m_vDefault.GetFloat());
    EXPECT_EQ(0.0f, level.m_fMin);
    EXPECT_EQ(12.0f, level.m_fMax);
    EXPECT_FALSE(level.IsCurve());
    EXPECT_EQ(FlagBytes(0xE0, 0x00, 0x00, 0x01), GetFlagBytes(level));

    const PropertyTemplateRecord& relax = templ[CCageNode::kSubdivisionRelax];
    EXPECT_EQ("Subdivision:Relax", relax.m_strName);
    EXPECT_EQ(0.25f, relax.m_vDefault.GetFloat());
    EXPECT_TRUE(relax.IsCurve());
    EXPECT_TRUE(relax.m_bAffectsSkeleton);
    EXPECT_TRUE(relax.m_bAffectsGeometry);
    // Both records draw on seed 0, the only stream a cage has.
    for (const PropertyTemplateRecord& record : templ)
        EXPECT_EQ(0, record.m_nSeedIndex) << record.m_strName;
}

TEST(CageTemplate, SeedStreamsBeyondTheOneAnswerNull)
{
    CCageNode cage;
    // The valid range is one index wide, so both neighbours, 1 and -1, must give null instead of
    // an address outside the array.
    EXPECT_EQ(&cage.m_aSeedStreams[0], cage.GetSeed(0));
    EXPECT_EQ(nullptr, cage.GetSeed(1));
    EXPECT_EQ(nullptr, cage.GetSeed(-1));
}

TEST_F(CageNode, WithoutAParentItHasNoPositionAndPlacesNothing)
{
    CCageNode cage;
    // Computing without a parent is allowed. It leaves the position invalid and the subdivision
    // still pending.
    cage.ComputeSkeleton();
    EXPECT_FALSE(cage.HasValidPosition());
    EXPECT_TRUE(cage.m_bSubdivisionPending);
    EXPECT_FALSE(cage.IsDrawable(false));
    ZelVector3 vPosition;
    ZelMatrix3 matFrame;
    ZelMatrix3 matStart;
    float fBaseDistance = 0.0f;
    // The false result is the only signal of failure, so callers must test it before using the
    // output arguments.
    EXPECT_FALSE(
        cage.ComputeChildFrame(0.5f, 0.25f, vPosition, matFrame, matStart, fBaseDistance, nullptr, 0, nullptr, true));
}

TEST_F(CageNode, OnAParentItForwardsPlacementsAndDrawsWithoutASkin)
{
    CCageNode* pCage = AddCage();
    // The root is not computed here, so its position is marked valid by hand; the cage takes its
    // own validity from its parent.
    m_model.GetRootNode()->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    pCage->ComputeSkeleton();
    pCage->ComputeGeometry();
    ASSERT_TRUE(pCage->HasValidPosition());
    // The cage is drawable although it has no skin, so a skin test cannot stand in for IsDrawable.
    EXPECT_FALSE(pCage->Flags().HasSkin());
    EXPECT_TRUE(pCage->IsDrawable(true));

    ZelVector3 vCage;
    ZelVector3 vRoot;
    ZelMatrix3 matCage;
    ZelMatrix3 matRoot;
    ZelMatrix3 matStart;
    float fBaseDistance = 0.0f;
    ASSERT_TRUE(
        pCage->ComputeChildFrame(0.5f, 0.25f, vCage, matCage, matStart, fBaseDistance, nullptr, 3, nullptr, true));
    // Same arguments as the call on the cage, so position and frame can be compared exactly. The
    // start frame and base distance are overwritten here and not compared.
    ASSERT_TRUE(m_model.GetRootNode()->ComputeChildFrame(0.5f, 0.25f, vRoot, matRoot, matStart, fBaseDistance, nullptr,
                                                         3, nullptr, true));
    EXPECT_EQ(vRoot, vCage);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(matRoot.m_af[i], matCage.m_af[i]);

    // The position is still valid, so the disabled flag alone makes the cage undrawable.
    pCage->Flags().SetNodeFlag(NodeFlags::kNodeDisabled, true);
    EXPECT_FALSE(pCage->IsDrawable(false));
}

TEST(CageQueue, BranchesFromManyThreadsAreAllKept)
{
    CCageNode cage;
    // Sized once before the threads start, so the branch addresses stay fixed while they run.
    std::vector<CSubDivNode> branches(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < branches.size(); ++t)
    {
        // The index is captured by value because the loop variable changes while the thread may
        // still be running.
        threads.emplace_back([&cage, &branches, t] {
            for (int i = 0; i < 100; ++i)
                cage.RegisterBranch(&branches[t]);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Eight threads with 100 calls each. Registering does not drop duplicates, so a total below
    // 800 would mean a lost update.
    ASSERT_EQ(800u, cage.m_vecBranches.size());
    std::map<const CSubDivNode*, int> counts;
    for (const CageBranchRecord& record : cage.m_vecBranches)
    {
        ++counts[record.pNode];
        // A fresh record carries just the node; its buffers start empty.
        EXPECT_TRUE(record.aVertices[0].empty() && record.aIndices[1].empty());
    }
    for (const CSubDivNode& branch : branches)
        EXPECT_EQ(100, counts[&branch]);

    // Each compute step starts the queue afresh.
    cage.ComputeGeometry();
    EXPECT_TRUE(cage.m_vecBranches.empty());
}

// The generator places exactly nNumber children on each parent.
void PlaceAbsolute(CGenerator* pGenerator, int nNumber)
{
    // A fixed seed keeps the placement the same from run to run.
    pGenerator->GetOwnProperties().m_pGenerationSeedProperty->SetInt(7);
    pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
    auto* pNumber = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty("Generation:Absolute:Number"));
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_NE(nullptr, pNumber);
    pNumber->SetCurveValue(static_cast<float>(nNumber));
    // Without variance the curve gives the exact count asked for.
    pNumber->SetVariance(0.0f);
    pNumber->Changed();
    pGenerator->UpdateProperties();
}

TEST_F(CageNode, AnEditOfTheSubdivisionGeneratorQueuesEachBranchOnce)
{
    PlaceAbsolute(m_pCageGenerator, 1);
    PlaceAbsolute(m_pBranchGenerator, 3);
    // Without length the branches grow no skeleton and build no patches.
    auto* pNoLength = dynamic_cast<CSplineProperty*>(m_pBranchGenerator->FindProperty("Spine:Length"));
    ASSERT_NE(nullptr, pNoLength);
    pNoLength->SetCurveValue(0.0f);
    pNoLength->SetVariance(0.0f);
    pNoLength->Changed();
    m_pBranchGenerator->UpdateProperties();
    ASSERT_TRUE(m_model.GetCompute().Compute());
    ASSERT_EQ(1u, m_pCageGenerator->GetNodes().size());
    auto* pCage = static_cast<CCageNode*>(m_pCageGenerator->GetNodes().front());
    // A copy of the node pointers, looked up again after later computes. The test therefore also
    // relies on an edit keeping the same nodes.
    const std::vector<CNode*> branches = m_pBranchGenerator->GetNodes();
    ASSERT_EQ(3u, branches.size());
    // Branches without patches have nothing to hand over.
    EXPECT_TRUE(pCage->m_vecBranches.empty());

    // Two rounds show that the queue is rebuilt and not added to: the second must again hold three
    // records, not six.
    for (int nEdit = 0; nEdit < 2; ++nEdit)
    {
        SCOPED_TRACE(nEdit);
        ZelProperty* pLength = m_pBranchGenerator->FindProperty("Spine:Length");
        ASSERT_NE(nullptr, pLength);
        // pLength and pNoLength are the same property, found by the same name. The length goes
        // from 30 to 31 between rounds, so each round is a real change.
        pLength->SetFloat(30.0 + nEdit);
        pNoLength->SetCurveValue(30.0f + static_cast<float>(nEdit)); // the branches grow and build patches
        pNoLength->Changed();
        m_pBranchGenerator->UpdateProperties();
        // Checked before the compute, since the edit was made on the child generator and has to
        // reach the cage above it.
        EXPECT_TRUE(pCage->Flags().IsSkeletonDirty()) << "the cage above the edited generator rebuilds";
        ASSERT_TRUE(m_model.GetCompute().Compute());
        std::map<const CSubDivNode*, int> counts;
        for (const CageBranchRecord& record : pCage->m_vecBranches)
            ++counts[record.pNode];
        EXPECT_EQ(branches.size(), pCage->m_vecBranches.size());
        for (CNode* pNode : branches)
            EXPECT_EQ(1, counts[static_cast<CSubDivNode*>(pNode)]);
    }
}

TEST_F(CageNode, ForcesAreOffOnTheGeneratorAndTheNode)
{
    CCageNode* pCage = AddCage();
    // The edit properties must be created before they can be reset and read.
    pCage->Edits().CreateNodeEditProperties(pCage->GetPropertyTemplate());
    pCage->Edits().ResetEditProperties(pCage->GetPropertyTemplate());
    const NodeEditRecord* pEdits = pCage->Edits().GetNodeEdits();
    ASSERT_NE(nullptr, pEdits);
    // Forces and the children count are off while the position and the cage's own records stay
    // editable, so the rule picks out single properties and does not lock the node.
    EXPECT_FALSE(pCage->IsPropertyEnabled(pEdits->m_pAllowForces));
    EXPECT_FALSE(pCage->IsPropertyEnabled(pEdits->m_pChildrenCount));
    EXPECT_TRUE(pCage->IsPropertyEnabled(pEdits->m_pPosition));
    EXPECT_TRUE(pCage->IsPropertyEnabled(pCage->Records().GetPropertyRecord(0)->GetEditProperty()));

    const CNode::GeneratorProperties& properties = m_pCageGenerator->GetDerivedProperties();
    ZelProperty* pAllow = m_pCageGenerator->FindProperty("Forces:Allow forces");
    ASSERT_NE(nullptr, pAllow);
    // The generator side answers through its own rules object, so forces have to be excluded in
    // both places.
    EXPECT_FALSE(pCage->GetGeneratorRules().IsPropertyShown(pAllow, properties, false));
    EXPECT_TRUE(pCage->GetGeneratorRules().IsPropertyShown(m_pCageGenerator->FindProperty("Subdivision:Level"),
                                                           properties, false));
}

TEST_F(CageNode, AnEditOfEitherRecordRebuildsTheCage)
{
    for (int nRecord : {CCageNode::kSubdivisionLevel, CCageNode::kSubdivisionRelax})
    {
        SCOPED_TRACE(nRecord);
        // A new cage for each record, so the edited flag left by the first cannot make the second
        // pass.
        CCageNode* pCage = AddCage();
        pCage->Edits().CreateNodeEditProperties(pCage->GetPropertyTemplate());
        pCage->Edits().ResetEditProperties(pCage->GetPropertyTemplate());
        // Dirty flags and the compute request are cleared first, so what is found set below comes
        // from this edit.
        pCage->Flags().SetStateFlag(kAllDirty, false);
        m_model.GetCompute().ClearComputeRequest();

        EditRecord(*pCage->Records().GetPropertyRecord(nRecord));
        pCage->UpdateProperties();
        EXPECT_TRUE(pCage->Flags().IsSkeletonDirty());
        EXPECT_TRUE(pCage->Flags().IsEdited());
        EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    }
}

// Records what a cage hands to the GL side.
class RecordingWireRenderer : public CageWireRenderer
{
public:
    void DrawCageWire(const WireQuads& quads) override { m_vDrawn.push_back(quads); }
    // Copies of the quads in call order, so they stay readable after the draw call returns.
    std::vector<WireQuads> m_vDrawn;
};

TEST_F(CageNode, TheWireOverlayColoursQuadsByBranchSelectionAndRejection)
{
    RecordingWireRenderer renderer;
    CageWireRenderer::Install(&renderer);
    CCageNode* pCage = AddCage();
    CSubDivNode* pPlain = AddBranch(pCage, 0);
    CSubDivNode* pRejected = AddBranch(pCage, 1);
    pCage->ComputeSkeleton();
    // Registered after ComputeSkeleton so the records survive. The order matters too: pPlain
    // becomes record 0 and pRejected record 1.
    pCage->RegisterBranch(pPlain);
    pCage->RegisterBranch(pRejected);
    pRejected->m_bNonManifold = 1;
    // A unit square used by two faces, the second with its corners in reverse order, so the corner
    // checks can tell the faces apart.
    pCage->m_vecCageVertices = {ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(1, 1, 0), ZelVector3(0, 1, 0)};
    pCage->m_vecCageFaceVertices = {0, 1, 2, 3, 3, 2, 1, 0};
    // One entry per face, holding the index of its branch in registration order: face 0 is plain,
    // face 1 rejected.
    pCage->m_vecCageFaceBranch = {0, 1};

    // Not shown while neither the cage nor its generator is selected.
    pCage->GetDrawing().DrawOverlays(false, 0);
    EXPECT_TRUE(renderer.m_vDrawn.empty());

    struct Case
    {
        const char* pName;
        bool bBranchesSelected;
        ZelRgba plain;
        ZelRgba rejected;
    };
    // Selection and rejection combine: a rejected branch turns from red to yellow when selected
    // instead of taking the plain selected colour.
    const Case cases[] = {
        {"unselected branches", false, ZelRgba(0.9f, 1, 1, 1), ZelRgba(1, 0, 0, 1)},
        {"selected branches", true, ZelRgba(0, 1, 1, 1), ZelRgba(1, 1, 0, 1)},
    };
    // Selecting the cage's generator is enough to show the overlay; the branch generator's
    // selection changes only the colours.
    m_pCageGenerator->SetSelected(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_pBranchGenerator->SetSelected(c.bBranchesSelected);
        renderer.m_vDrawn.clear();
        pCage->GetDrawing().DrawOverlays(false, 0);
        ASSERT_EQ(1u, renderer.m_vDrawn.size());
        const CageWireRenderer::WireQuads& quads = renderer.m_vDrawn[0];
        ASSERT_EQ(2u, quads.m_vColors.size());
        for (const auto& [color, expected] : {std::make_pair(quads.m_vColors[0], c.plain),
                                              std::make_pair(quads.m_vColors[1], c.rejected)})
        {
            EXPECT_EQ(expected.r, color.r);
            EXPECT_EQ(expected.g, color.g);
            EXPECT_EQ(expected.b, color.b);
            EXPECT_EQ(expected.a, color.a);
        }
        // Corners are a flat list in which an axis sits at quad * 12 + corner * 3 + axis. Index 12
        // is thus the x of the second quad's first corner and 13 its y, matching vertex 3 at (0,
        // 1, 0).
        ASSERT_EQ(24u, quads.m_vCorners.size());
        EXPECT_EQ(1.0f, quads.m_vCorners[3]) << "corner 1 of quad 0 is vertex 1";
        EXPECT_EQ(0.0f, quads.m_vCorners[12]) << "corner 0 of quad 1 is vertex 3";
        EXPECT_EQ(1.0f, quads.m_vCorners[13]);
    }

    // A disabled cage draws nothing at all.
    pCage->Flags().SetNodeFlag(NodeFlags::kNodeDisabled, true);
    renderer.m_vDrawn.clear();
    pCage->GetDrawing().DrawOverlays(true, 0);
    EXPECT_TRUE(renderer.m_vDrawn.empty());
    // The renderer is a local of this test, so it is uninstalled before it goes out of scope.
    CageWireRenderer::Install(nullptr);
}

TEST_F(CageNode, CagesAndBranchesAnswerTheirKindQuestions)
{
    CCageNode* pCage = AddCage();
    CSubDivNode* pBranch = AddBranch(pCage);
    CSubDivNode* pChild = AddBranch(pBranch);
    EXPECT_TRUE(pCage->GetKindTraits().m_bCage);
    EXPECT_TRUE(pCage->GetKindTraits().m_bNeedsLeafPass);
    EXPECT_TRUE(pCage->GetKindTraits().m_bCanParentGenerators);
    // A fixed length of 1, although the cage has no skin to measure.
    EXPECT_EQ(1.0f, pCage->GetLength());
    EXPECT_EQ(pCage, pBranch->GetCage());
    EXPECT_EQ(pCage, pChild->GetCage()) << "the nearest cage, however deep";
    // With no parent the search ends in null, so callers must handle a branch without a cage.
    EXPECT_EQ(nullptr, CSubDivNode().GetCage());
    EXPECT_STREQ("Cage", pCage->GetTypeName());
    EXPECT_STREQ("SubDiv", pBranch->GetKindName());
    // Cages and branches share one kind id, so the id cannot tell them apart; the m_bCage trait
    // marks a cage.
    EXPECT_EQ(pCage->GetKindId(), pBranch->GetKindId());
}
} // namespace
