/*
 * Checks which skins of a cage's branch tree each pass visits, using hand-filled quads instead of
 * computed geometry. The fixture chains cage, branch and child, and gives every skin its own
 * height, so a vertex count or a bound shows which skins took part. Drawing stops at a disabled
 * branch, while bounds and occlusion go past a culled one to its children.
 */
#include "SubDivTestTree.h"

#include "ZelBox.h"
#include "node/RenderBatch.h"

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
    // Four vertices and one quad per skin, so vertex counts below are multiples of four.
    skin.SetVertices(vertices.data(), 4);
    const uint32_t auiQuad[4] = {0, 1, 2, 3};
    skin.SetQuads(auiQuad, 4, false);
}

class SubDivDrawing : public SubDivTestTree
{
protected:
    void SetUp() override
    {
        SubDivTestTree::SetUp();
        m_pCage = AddCage();
        m_pBranch = AddBranch(m_pCage);
        m_pChild = AddBranch(m_pBranch, 1);
        // No compute runs in these tests, so the positions are marked valid by hand.
        for (CNode* pNode : {static_cast<CNode*>(m_model.GetRootNode()), static_cast<CNode*>(m_pCage), static_cast<CNode*>(m_pBranch),
                             static_cast<CNode*>(m_pChild)})
            pNode->SetStateFlag(CNode::kStateValidPosition, true);
        FillSkin(m_pBranch->m_sBranchSkin, 1.0f);
        FillSkin(m_pChild->m_sBranchSkin, 5.0f);
        // The child alone has a cap. The tree then holds three skins, at heights 1, 5 and 6.
        FillSkin(m_pChild->m_sCapSkin, 6.0f);
    }

    uint32_t DrawnVertices()
    {
        RenderBatch batch;
        m_pCage->AddSubDivGeometry(true, -1, 0, &batch, nullptr);
        m_pCage->AddSubDivCapGeometry(true, -1, 0, &batch, nullptr);
        return batch.GetVertexCount();
    }

    CCageNode* m_pCage = nullptr;
    CSubDivNode* m_pBranch = nullptr;
    CSubDivNode* m_pChild = nullptr;
};

TEST_F(SubDivDrawing, ADisabledBranchHidesItsSubtreeFromTheGeometryPasses)
{
    // Three skins of four vertices: the branch, the child and the child's cap.
    EXPECT_EQ(12u, DrawnVertices());
    m_pBranch->SetDisabled(true);
    EXPECT_EQ(0u, DrawnVertices());
}

TEST_F(SubDivDrawing, BoundsAndBakePassesStillVisitTheChildrenOfAnInactiveBranch)
{
    // A culled branch is inactive itself, but its children are not.
    m_pBranch->SetStateFlag(CNode::kStateCulled, true);

    // The box starts inverted, so the first point added sets both ends. A minimum of 5 shows that
    // the culled branch's skin at height 1 was left out.
    ZelBox box(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX);
    m_pCage->ExpandBounds(box);
    EXPECT_EQ(5.0f, box.m_vMin.z);
    EXPECT_EQ(6.0f, box.m_vMax.z);

    // Samples go to the child's branch skin, then its cap skin.
    std::vector<float> samples;
    // Eight samples of four floats, one sample per vertex of the child's two skins.
    for (int i = 0; i < 8; ++i)
        samples.insert(samples.end(), {0.1f * static_cast<float>(i), 0.0f, 0.0f, 0.5f});
    size_t nCursor = 0;
    m_pCage->ApplyOcclusion(0, 1, samples, nCursor);
    // The cursor counts floats, so it ends at 32. Samples 0 to 3 go to the branch skin and 4 to 7
    // to the cap, which is why the cap's first vertex reads 0.4.
    EXPECT_EQ(samples.size(), nCursor);
    EXPECT_FLOAT_EQ(0.3f, m_pChild->m_sBranchSkin.GetExtras()[3].m_afAmbientOcclusion[0]);
    EXPECT_FLOAT_EQ(0.4f, m_pChild->m_sCapSkin.GetExtras()[0].m_afAmbientOcclusion[0]);
}

TEST_F(SubDivDrawing, PatchQuadsShowOnlyWhenTheAttachmentFailed)
{
    SkinPatch patch;
    for (int k = 0; k < 4; ++k)
        patch.m_aCorners[k].m_afPosition[0] = static_cast<float>(k);
    m_pBranch->m_vecPatches.assign(2, patch);
    EXPECT_TRUE(m_pBranch->BuildPatchQuads(ZelRgba(1, 0.5f, 0, 1)).m_vColors.empty());
    m_pBranch->m_bAttachFailed = 1;
    const CageWireRenderer::WireQuads quads = m_pBranch->BuildPatchQuads(ZelRgba(1, 0.5f, 0, 1));
    ASSERT_EQ(2u, quads.m_vColors.size());
    // Two patches of four corners with three floats each make 24. Index 9 is the x of corner 3 in
    // the first patch, set to 3 above.
    EXPECT_EQ(24u, quads.m_vCorners.size());
    EXPECT_EQ(3.0f, quads.m_vCorners[9]);
    EXPECT_EQ(1.0f, quads.m_fLineWidth);
}
} // namespace
