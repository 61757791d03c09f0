/*
 * Checks how a subdivision branch takes part in the lightmap, drawing, bounds and occlusion
 * passes, which the tests start at its parent cage. For a lightmap, RemapTexCoordsForLightmap
 * enters the skins into a layout and may untwist their base coordinates, GatherUnwrappedUvs maps
 * them into the packed rectangles, and RestoreTexCoords brings the base coordinates back.
 * PassRecorder hangs below a branch to show which passes still reach its subtree. The unwrap
 * settings outlive a single test, so the fixture saves and restores them.
 */
#include "SubDivTestTree.h"

#include "ZelBox.h"
#include "model/PlaceholderNode.h"
#include "node/LightmapLayout.h"
#include "node/RenderBatch.h"
#include "node/UnwrapSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A quad skin whose texture coordinates carry a twist of 0.5: the base U
// grows by 0.5 x V, so untwisted the quad spans 1 x 2.
void FillTwistedSkin(NodeSkin& skin)
{
    std::vector<NodeSkinVertex> vertices(4);
    // Taking 0.5 x V off the corners at V = 2 gives U = 2 - 1 = 1 and 1 - 1 = 0, which lines them
    // up with the corners at V = 0.
    const float afUv[4][2] = {{0, 0}, {1, 0}, {2, 2}, {1, 2}};
    for (size_t k = 0; k < 4; ++k)
    {
        vertices[k].m_afPosition[0] = afUv[k][0];
        vertices[k].m_afPosition[1] = afUv[k][1];
        vertices[k].m_afTexCoord[0] = afUv[k][0];
        vertices[k].m_afTexCoord[1] = afUv[k][1];
    }
    skin.SetVertices(vertices.data(), 4);
    const uint32_t auiQuad[4] = {0, 1, 2, 3};
    skin.SetQuads(auiQuad, 4, false);
}

// A node of no kind that records which passes reached it.
class PassRecorder : public CPlaceholderNode
{
public:
    PassRecorder() : CPlaceholderNode("Recorder") {}
    NodeLightmapPass& GetLightmapPass() override { return m_lightmap; }
    void ExpandBounds(ZelBox& box) const override
    {
        // Each override notes its pass and then calls the base version, so the recorder does not
        // change how the pass goes on.
        m_vPasses.push_back("bounds");
        CNode::ExpandBounds(box);
    }
    class Drawing : public DefaultNodeDrawing
    {
    public:
        explicit Drawing(PassRecorder& node)
            : DefaultNodeDrawing(node)
            , m_node(node)
        {
        }
        void AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant, RenderBatch* pBatch,
                         RenderBatch* pSecond) override
        {
            // AddGeometry serves several passes; only the subdivision one is noted.
            if (ePass == GeometryPass::SubDiv)
                m_node.m_vPasses.push_back("geometry");
            DefaultNodeDrawing::AddGeometry(ePass, nLod, bRecurse, nMaterial, nVariant, pBatch, pSecond);
        }
        void DrawOverlays(bool bDrawLit, int nLod) override
        {
            m_node.m_vPasses.push_back("overlays");
            DefaultNodeDrawing::DrawOverlays(bDrawLit, nLod);
        }
        void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                 bool bSelectedOnly) override
        {
            m_node.m_vPasses.push_back("batches");
            DefaultNodeDrawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
        }

    private:
        PassRecorder& m_node;
    };
    NodeDrawing& GetDrawing() override { return m_recorderDrawing; }

    // Mutable because ExpandBounds is const and still has to note its call. The order of the
    // entries is the order in which the passes arrived.
    mutable std::vector<std::string> m_vPasses;
    // Holds a reference back to this node, as the lightmap recorder does, so the node must stay at
    // one address while they are in use.
    Drawing m_recorderDrawing{*this};

private:
    class LightmapRecorder : public NodeChildrenLightmapPass
    {
    public:
        explicit LightmapRecorder(PassRecorder& node)
            : NodeChildrenLightmapPass(node)
            , m_node(node)
        {
        }
        void RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout) override
        {
            m_node.m_vPasses.push_back("remap");
            NodeChildrenLightmapPass::RemapTexCoordsForLightmap(nLod, nFlag, layout);
        }
        void GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                std::vector<uint32_t>& indexTable, int nReserved, bool bFinal) override
        {
            m_node.m_vPasses.push_back("gather");
            NodeChildrenLightmapPass::GatherUnwrappedUvs(nLod, nFlag, layout, coordinates, indexTable, nReserved,
                                                         bFinal);
        }
        void RestoreTexCoords(int nLod) override
        {
            m_node.m_vPasses.push_back("restore");
            NodeChildrenLightmapPass::RestoreTexCoords(nLod);
        }

    private:
        PassRecorder& m_node;
    };

    LightmapRecorder m_lightmap{*this};
};

class SubDivLightmap : public SubDivTestTree
{
protected:
    void SetUp() override
    {
        SubDivTestTree::SetUp();
        m_savedSettings = GetUnwrapSettings();
        m_pCage = AddCage();
        m_pBranch = AddBranch(m_pCage, 3);
        // The skin is filled by hand instead of being grown, so the valid-position state is set by
        // hand too, on every node from the root down to the branch.
        for (CNode* pNode : {static_cast<CNode*>(m_model.GetRootNode()), static_cast<CNode*>(m_pCage),
                             static_cast<CNode*>(m_pBranch)})
            pNode->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        FillTwistedSkin(m_pBranch->m_sBranchSkin);
        // Different materials for branch and cap let their layout entries be told apart and looked
        // up.
        m_pBranch->m_nBranchMaterial = 7;
        m_pBranch->m_nCapMaterial = 8;
    }
    void TearDown() override { GetUnwrapSettings() = m_savedSettings; }

    // Sets the twist that the remap reads from the branch's records; whether the flip reverses it
    // also depends on the node's seed.
    void SetTwist(float fTwist, bool bFlip)
    {
        m_pBranch->SetRecordFloat(CSubDivNode::kBaseTwist, fTwist, nullptr);
        m_pBranch->SetRecordValue(CSubDivNode::kBaseFlipTwist, ZelVariant::FromBool(bFlip), nullptr);
    }

    UnwrapSettings m_savedSettings;
    CCageNode* m_pCage = nullptr;
    CSubDivNode* m_pBranch = nullptr;
};

// In mode 2 the skin gets an entry of its own, flagged 1, and is untwisted; in mode 1 the entry is
// shared, flagged 0, and keeps the full width of 2. With the flip on and an even seed the twist
// counts as -0.5, so U grows by another 0.5 x V: the corners move to 0, 1, 3 and 2, a width of 3.
TEST_F(SubDivLightmap, AnEntryOfItsOwnIsUntwistedAndASharedOneIsNot)
{
    struct Case
    {
        int nMode;
        bool bFlip;
        uint32_t uiSeed;
        float fWidth; // of the piece in the layout
        unsigned char uiFlags;
    };
    const Case aCases[] = {
        {2, false, 3, 1.0f, 1},
        {2, false, 4, 1.0f, 1},
        {2, true, 3, 1.0f, 1}, // odd seeds keep the twist's sign
        {2, true, 4, 3.0f, 1}, // even seeds turn it, doubling the shear
        {1, false, 3, 2.0f, 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.nMode << " flip " << c.bFlip << " seed " << c.uiSeed);
        GetUnwrapSettings().m_nBranchMode = c.nMode;
        m_pBranch->m_uiSeedId = c.uiSeed;
        SetTwist(0.5f, c.bFlip);
        LightmapLayout layout;
        m_pCage->GetLightmapPass().RemapTexCoordsForLightmap(0, 0, layout);
        // The cap skin has no triangles and no entry.
        ASSERT_EQ(1u, layout.GetCount());
        const LightmapLayoutEntry& entry = layout.GetEntry(0);
        EXPECT_EQ(7u, entry.m_uiSub);
        EXPECT_EQ(c.uiFlags, entry.m_uiFlags);
        EXPECT_FLOAT_EQ(c.fWidth, entry.m_afMaxUv[0] - entry.m_afMinUv[0]);
        EXPECT_FLOAT_EQ(2.0f, entry.m_afMaxUv[1] - entry.m_afMinUv[1]);
        // Brings back the twisted coordinates, so that the next case does not start from ones
        // already untwisted.
        m_pCage->GetLightmapPass().RestoreTexCoords(0);
    }
}

TEST_F(SubDivLightmap, PackedRectanglesReachBothSkinsAndTheBaseCoordinatesComeBack)
{
    GetUnwrapSettings().m_nBranchMode = 2;
    GetUnwrapSettings().m_nCapMode = 2;
    SetTwist(0.5f, false);
    // The cap gets the same twisted quad as the branch, so any difference between the two entries
    // comes from how each skin is treated.
    FillTwistedSkin(m_pBranch->m_sCapSkin);
    LightmapLayout layout;
    m_pCage->GetLightmapPass().RemapTexCoordsForLightmap(0, 0, layout);
    ASSERT_EQ(2u, layout.GetCount());
    // The cap keeps its twist and is keyed as piece 1 by its own material.
    LightmapLayoutEntry* pCap = layout.Find(m_pBranch, 1, 8);
    LightmapLayoutEntry* pBranch = layout.Find(m_pBranch, 0, 7);
    ASSERT_NE(nullptr, pCap);
    ASSERT_NE(nullptr, pBranch);
    EXPECT_FLOAT_EQ(2.0f, pCap->m_afMaxUv[0] - pCap->m_afMinUv[0]);
    EXPECT_EQ(0u, pCap->m_uiFlags);
    for (LightmapLayoutEntry* pEntry : {pBranch, pCap})
    {
        // Stands in for the packer: both entries get the rectangle from 0.5 to 0.75 in U and from
        // 0.25 to 0.75 in V.
        pEntry->m_sPack.m_fU = 0.5f;
        pEntry->m_sPack.m_fV = 0.25f;
        pEntry->m_sPack.m_fDu = 0.25f;
        pEntry->m_sPack.m_fDv = 0.5f;
    }

    std::vector<float> coordinates;
    std::vector<uint32_t> indexTable;
    m_pCage->GetLightmapPass().GatherUnwrappedUvs(0, 0, layout, coordinates, indexTable, 0, true);
    const uint32_t uiIndices =
        m_pBranch->m_sBranchSkin.GetIndexCount() + m_pBranch->m_sCapSkin.GetIndexCount();
    // Two floats are gathered per index rather than per vertex, so shared corners appear more than
    // once.
    ASSERT_EQ(2u * uiIndices, coordinates.size());
    for (size_t i = 0; i < coordinates.size(); i += 2)
    {
        EXPECT_GE(coordinates[i], 0.5f - 1e-6f);
        EXPECT_LE(coordinates[i], 0.75f + 1e-6f);
    }
    // The untwisted branch quad fills its rectangle's width at both V ends;
    // the cap (no scale curve) maps V linearly too.
    const NodeSkinVertexExtra* pBranchUv = m_pBranch->m_sBranchSkin.GetExtras();
    // Vertices 1 and 2 both have an untwisted U of 1 and land on the right edge, 0.5 + 0.25;
    // vertex 3 has 0 and lands on the left edge.
    EXPECT_FLOAT_EQ(0.75f, pBranchUv[1].m_afUnwrappedUv[0]);
    EXPECT_FLOAT_EQ(0.75f, pBranchUv[2].m_afUnwrappedUv[0]);
    EXPECT_FLOAT_EQ(0.5f, pBranchUv[3].m_afUnwrappedUv[0]);
    const NodeSkinVertexExtra* pCapUv = m_pBranch->m_sCapSkin.GetExtras();
    // The cap is still 2 wide, so its vertex 3 at U = 1 lies half way across, at 0.625. Vertex 2
    // at the full V of 2 reaches 0.25 + 0.5 = 0.75.
    EXPECT_FLOAT_EQ(0.5f + 0.25f * 0.5f, pCapUv[3].m_afUnwrappedUv[0]);
    EXPECT_FLOAT_EQ(0.75f, pCapUv[2].m_afUnwrappedUv[1]);

    // Nothing gathered on other levels.
    coordinates.clear();
    m_pCage->GetLightmapPass().GatherUnwrappedUvs(1, 0, layout, coordinates, indexTable, 0, true);
    EXPECT_TRUE(coordinates.empty());

    m_pCage->GetLightmapPass().RestoreTexCoords(0);
    // Vertex 2 had its U reduced from 2 to 1 by the untwisting, so a 2 here proves that the backup
    // was copied back; the backups themselves are then gone.
    EXPECT_EQ(2.0f, m_pBranch->m_sBranchSkin.GetVertices()[2].m_afTexCoord[0]);
    EXPECT_FALSE(m_pBranch->m_sBranchSkin.HasTexCoordBackup());
    EXPECT_FALSE(m_pBranch->m_sCapSkin.HasTexCoordBackup());
}

TEST_F(SubDivLightmap, TheSelectedOnlyPassSkipsAnUnselectedBranch)
{
    GetUnwrapSettings().m_nBranchMode = 2;
    LightmapLayout layout;
    // The second argument of 1 limits the pass to selected nodes. The same layout is used for both
    // calls, which is sound here because the first one must leave it empty.
    m_pCage->GetLightmapPass().RemapTexCoordsForLightmap(0, 1, layout);
    EXPECT_EQ(0u, layout.GetCount());
    m_pBranch->SetSelected(true);
    m_pCage->GetLightmapPass().RemapTexCoordsForLightmap(0, 1, layout);
    EXPECT_EQ(1u, layout.GetCount());
    m_pCage->GetLightmapPass().RestoreTexCoords(0);
}

// Disabling a branch stops drawing from going below it, while bounds, occlusion and lightmap
// passes leave out only the branch's own skin and still visit its children. The enabled sibling
// carries the same quad and shows that the passes themselves do their work.
TEST_F(SubDivLightmap, ADisabledBranchHidesItsSubtreeFromDrawingButNotFromBoundsBakeAndLightmap)
{
    GetUnwrapSettings().m_nBranchMode = 2;
    auto pRecorder = std::make_unique<PassRecorder>();
    m_pBranch->AddChild(pRecorder.get(), true);
    CSubDivNode* pSibling = AddBranch(m_pCage, 4);
    pSibling->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    FillTwistedSkin(pSibling->m_sBranchSkin);
    m_pBranch->SetDisabled(true);

    RenderBatch batch;
    m_pCage->GetDrawing().AddGeometry(GeometryPass::SubDiv, 0, true, -1, 0, &batch, nullptr);
    m_pCage->GetDrawing().AddInstanceGeometry(&m_model, 0, 0, 1, false);
    m_pCage->GetDrawing().DrawOverlays(true, 0);
    // Only the enabled sibling's quad is drawn.
    EXPECT_EQ(4u, batch.GetVertexCount());

    // The box starts inverted, with its minimum above its maximum, so that the first point added
    // sets both ends.
    ZelBox box(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX);
    m_pCage->ExpandBounds(box);
    // Four values per vertex make exactly enough for one quad; the cursor would move past 16 if
    // the disabled branch used up samples as well.
    std::vector<float> samples(16, 0.5f);
    size_t nCursor = 0;
    m_pCage->GetOcclusionPass().ApplyOcclusion(0, 1, samples, nCursor);
    EXPECT_EQ(16u, nCursor); // the sibling's four vertices only
    LightmapLayout layout;
    m_pCage->GetLightmapPass().RemapTexCoordsForLightmap(0, 0, layout);
    std::vector<float> coordinates;
    std::vector<uint32_t> indexTable;
    m_pCage->GetLightmapPass().GatherUnwrappedUvs(0, 0, layout, coordinates, indexTable, 0, true);
    m_pCage->GetLightmapPass().RestoreTexCoords(0);

    // The disabled branch itself enters no pass; the sibling enters the layout.
    ASSERT_EQ(1u, layout.GetCount());
    // One entry alone could belong to either branch, so the skin pointer settles which one was
    // entered.
    EXPECT_EQ(&pSibling->m_sBranchSkin, layout.GetEntry(0).m_pSkin);
    EXPECT_FALSE(m_pBranch->m_sBranchSkin.HasTexCoordBackup());
    // The three drawing calls ran before these passes and left no entry, so a missing "geometry",
    // "batches" or "overlays" is as much part of the check as the four names listed.
    const std::vector<std::string> expected = {"bounds", "remap", "gather", "restore"};
    EXPECT_EQ(expected, pRecorder->m_vPasses);
}
} // namespace
