/*
 * Tests what a cage with a branch and a child branch draws: the vertex counts of its geometry
 * passes, its bounds, its baked occlusion and the patch quads of its overlay. A shared fixture
 * builds the chain of nodes and fills the skins by hand with flat quads at different heights, so a
 * bound or a vertex count can be traced to the skins behind it. The last test swaps in a renderer
 * that records the quads instead of drawing them, then walks a table of selection, isolation and
 * key states.
 */
#include "SubDivTestTree.h"

#include "ZelBox.h"
#include "node/NodeDrawTable.h"
#include "node/RenderBatch.h"
#include "nodes/CageWireRenderer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace
{
// A quad skin at height z.
void FillSkin(NodeSkin& skin, float z)
{
    std::vector<NodeSkinVertex> vertices(4);
    const float afCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k)
    {
        vertices[static_cast<size_t>(k)].m_afPosition[0] = afCorners[k][0];
        vertices[static_cast<size_t>(k)].m_afPosition[1] = afCorners[k][1];
        vertices[static_cast<size_t>(k)].m_afPosition[2] = z;
    }
    skin.SetVertices(vertices.data(), 4);
    const uint32_t auiQuad[4] = {0, 1, 2, 3};
    skin.SetQuads(auiQuad, 4, false);
}

// Records what a branch hands to the GL side.
class RecordingWireRenderer : public CageWireRenderer
{
public:
    // Keeps a copy of the quads of each call in call order, so a test can count the calls and read
    // the colours afterwards.
    void DrawCageWire(const WireQuads& quads) override { m_vDrawn.push_back(quads); }
    std::vector<WireQuads> m_vDrawn;
};

class SubDivDrawing : public SubDivTestTree
{
protected:
    void SetUp() override
    {
        SubDivTestTree::SetUp();
        m_pCage = AddCage();
        m_pBranch = AddBranch(m_pCage);
        m_pChild = AddBranch(m_pBranch, 1);
        for (CNode* pNode : {static_cast<CNode*>(m_model.GetRootNode()), static_cast<CNode*>(m_pCage), static_cast<CNode*>(m_pBranch),
                             static_cast<CNode*>(m_pChild)})
            pNode->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        // Heights 1, 5 and 6 tell the branch skin, the child's branch skin and the child's cap
        // skin apart.
        FillSkin(m_pBranch->m_sBranchSkin, 1.0f);
        FillSkin(m_pChild->m_sBranchSkin, 5.0f);
        FillSkin(m_pChild->m_sCapSkin, 6.0f);
    }

    // Runs both passes from the cage into one fresh batch, so the count covers branch and cap
    // skins together and nothing carries over from an earlier call.
    uint32_t DrawnVertices()
    {
        RenderBatch batch;
        m_pCage->GetDrawing().AddGeometry(GeometryPass::SubDiv, 0, true, -1, 0, &batch, nullptr);
        m_pCage->GetDrawing().AddGeometry(GeometryPass::SubDivCap, 0, true, -1, 0, &batch, nullptr);
        return batch.GetVertexCount();
    }

    CCageNode* m_pCage = nullptr;
    CSubDivNode* m_pBranch = nullptr;
    CSubDivNode* m_pChild = nullptr;
};

TEST_F(SubDivDrawing, ADisabledBranchHidesItsSubtreeFromTheGeometryPasses)
{
    // Three filled skins of four vertices give 12. Disabling the branch takes away the child's
    // eight along with its own four.
    EXPECT_EQ(12u, DrawnVertices());
    m_pBranch->SetDisabled(true);
    EXPECT_EQ(0u, DrawnVertices());
}

TEST_F(SubDivDrawing, BoundsAndBakePassesStillVisitTheChildrenOfAnInactiveBranch)
{
    // A culled branch is inactive itself, but its children are not.
    m_pBranch->Flags().SetStateFlag(NodeFlags::kStateCulled, true);

    // The box starts inverted, so the first point added sets both limits and the result comes only
    // from skins that were visited.
    ZelBox box(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX);
    m_pCage->ExpandBounds(box);
    // The branch's own skin at height 1 would pull the minimum down to 1. A minimum of 5 shows
    // that the culled branch is left out while its child still counts.
    EXPECT_EQ(5.0f, box.m_vMin.z);
    EXPECT_EQ(6.0f, box.m_vMax.z);

    // Samples go to the child's branch skin, then its cap skin.
    std::vector<float> samples;
    // Eight samples of four floats, one for each vertex of the child's two skins. The first float
    // is a tenth of the index, so it tells which sample a vertex received.
    for (int i = 0; i < 8; ++i)
        samples.insert(samples.end(), {0.1f * static_cast<float>(i), 0.0f, 0.0f, 0.5f});
    size_t nCursor = 0;
    m_pCage->GetOcclusionPass().ApplyOcclusion(0, 1, samples, nCursor);
    // The cursor counts floats, not samples, so it ends at 32.
    EXPECT_EQ(samples.size(), nCursor);
    // Sample 3 lands on the last branch vertex and sample 4 on the first cap vertex. Had the
    // culled branch taken four samples first, both would be off.
    EXPECT_FLOAT_EQ(0.3f, m_pChild->m_sBranchSkin.GetExtras()[3].m_afAmbientOcclusion[0]);
    EXPECT_FLOAT_EQ(0.4f, m_pChild->m_sCapSkin.GetExtras()[0].m_afAmbientOcclusion[0]);
}

TEST_F(SubDivDrawing, PatchQuadsShowOnlyWhenTheAttachmentFailed)
{
    SkinPatch patch;
    // Only x differs between the corners, running from 0 to 3, so a corner can be recognised in
    // the flattened output.
    for (int k = 0; k < 4; ++k)
        patch.m_aCorners[k].m_afPosition[0] = static_cast<float>(k);
    m_pBranch->m_vecPatches.assign(2, patch);
    EXPECT_TRUE(m_pBranch->BuildPatchQuads(ZelRgba(1, 0.5f, 0, 1)).m_vColors.empty());
    m_pBranch->m_bAttachFailed = 1;
    const CageWireRenderer::WireQuads quads = m_pBranch->BuildPatchQuads(ZelRgba(1, 0.5f, 0, 1));
    ASSERT_EQ(2u, quads.m_vColors.size());
    EXPECT_EQ(24u, quads.m_vCorners.size());
    // Two patches of four corners with three floats each make 24 floats. Index 9 is the x of
    // corner 3 in the first patch.
    EXPECT_EQ(3.0f, quads.m_vCorners[9]);
    EXPECT_EQ(1.0f, quads.m_fLineWidth);
}

TEST_F(SubDivDrawing, PatchQuadsShowWhenSelectedIsolatedOrSpaceHeld)
{
    RecordingWireRenderer renderer;
    CageWireRenderer::Install(&renderer);
    SkinPatch patch;
    m_pBranch->m_vecPatches.assign(1, patch);
    m_pBranch->m_bAttachFailed = 1;

    enum Trigger
    {
        kNone,
        kBranchSelected,
        kBranchesGeneratorSelected,
        kCageIsolated,
        kSpaceHeld
    };
    struct Case
    {
        const char* pName;
        Trigger eTrigger;
        bool bCages;
        bool bAttachFailed;
        bool bNonManifold;
        bool bShown;
    };
    // The quads show when the Cages flag is set, the attachment failed and one trigger asks for
    // them. The first row lacks the trigger, and the last two each drop one of the other
    // conditions while isolation is on.
    const Case aCases[] = {
        {"nothing asks", kNone, true, true, false, false},
        {"branch selected", kBranchSelected, true, true, false, true},
        {"generator selected", kBranchesGeneratorSelected, true, true, true, true},
        {"cage generator isolated", kCageIsolated, true, true, false, true},
        {"isolated, non-manifold", kCageIsolated, true, true, true, true},
        {"space held", kSpaceHeld, true, true, false, true},
        {"isolated without the Cages flag", kCageIsolated, false, true, false, false},
        {"isolated, attached", kCageIsolated, true, false, false, false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        // These inputs are written whether on or off, so no value from the previous row carries
        // over.
        m_model.GetDrawState().SetDrawFlags(c.bCages ? NodeDrawTable::kFlagCagePreview : 0u);
        m_pBranch->m_bAttachFailed = c.bAttachFailed ? 1 : 0;
        m_pBranch->m_bNonManifold = c.bNonManifold ? 1 : 0;
        // The node itself, as node editing selects it (outside it a node
        // passes its selection to its generator).
        m_pBranch->ZelDisplayObject::SetSelected(c.eTrigger == kBranchSelected);
        m_pBranchGenerator->SetSelected(c.eTrigger == kBranchesGeneratorSelected);
        m_pCageGenerator->SetSelected(c.eTrigger == kCageIsolated);
        m_app.m_bSpaceHeld = c.eTrigger == kSpaceHeld;
        // Isolation keeps what is selected at that moment, so the cage generator is selected first
        // and deselected once isolation is active.
        if (c.eTrigger == kCageIsolated)
        {
            // Only the cage generator stays shown; the branch is not selected.
            m_model.GetVisibility().ApplyVisibilityAction(TreeVisibility::kToggleIsolation);
            ASSERT_TRUE(m_model.GetVisibility().IsIsolationActive());
            m_pCageGenerator->SetSelected(false);
        }
        renderer.m_vDrawn.clear();
        m_pCage->GetDrawing().DrawOverlays(true, 0);
        // Isolation would outlast this row, so it is lifted before the checks and before the
        // continue below.
        if (c.eTrigger == kCageIsolated)
        {
            m_model.GetVisibility().ApplyVisibilityAction(TreeVisibility::kShowAll);
            ASSERT_FALSE(m_model.GetVisibility().IsIsolationActive());
        }
        ASSERT_EQ(c.bShown ? 1u : 0u, renderer.m_vDrawn.size());
        if (!c.bShown)
            continue;
        const CageWireRenderer::WireQuads& quads = renderer.m_vDrawn[0];
        ASSERT_EQ(1u, quads.m_vColors.size());
        EXPECT_EQ(1.0f, quads.m_vColors[0].r);
        // Green falls from 0.5 to 0 when the branch is also non-manifold, which turns the orange
        // quads red.
        EXPECT_EQ(c.bNonManifold ? 0.0f : 0.5f, quads.m_vColors[0].g);
        EXPECT_EQ(0.0f, quads.m_vColors[0].b);
    }
    m_app.m_bSpaceHeld = false;
    CageWireRenderer::Install(nullptr);
}
} // namespace
