// The leaf's render passes: batch categories by facing and wind group, one
// thread per leaf, absent levels, removed leaves, the selected-only
// gathering, selection points, material binding and overlays.

#include "LeafDrawnFixture.h"

#include "../../node/StandInGenerator.h"
#include "../../node/StandInTreeModel.h"
#include "ZelImmediateModeBuffer.h"
#include "ZelImmediateModeBufferDef.h"
#include "node/NodeDrawModel.h"
#include "node/RenderBatch.h"
#include "nodes/leaf/LeafOverlayRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
// Records the skins the batch pass hands over.
class BatchRecorder : public StandInTreeModel
{
public:
    // One call of AddToRenderBatch. The skin is borrowed from the leaf and serves as its identity:
    // tests compare the address with SkinOf to find out which leaf was batched.
    struct Entry
    {
        int nCategory;
        int nLod;
        int nThread;
        uint32_t uiMaterial;
        NodeSkin* pSkin;
    };
    // The last two arguments are not recorded, so no test here depends on them.
    void AddToRenderBatch(int nCategory, int nLod, int nThread, uint32_t uiMaterial, NodeSkin* pSkin, int,
                          int) override
    {
        m_vEntries.push_back({nCategory, nLod, nThread, uiMaterial, pSkin});
    }
    std::vector<Entry> m_vEntries;
};

// Records what a selected leaf's overlay pass draws.
class OverlayRecorder : public LeafOverlayRenderer
{
public:
    struct Cross
    {
        ZelVector3 vPoint;
        float fHalf;
        ZelRgba color;
    };
    // Keeps the address of the skin, so the leaf must hold on to that skin until the test has
    // compared it.
    void DrawSkinNormals(const NodeSkin& skin, float fLength, bool bFacing) override
    {
        m_vNormals.push_back({&skin, fLength, bFacing});
    }
    void DrawAnchorCross(const ZelVector3& vPoint, float fHalf, const ZelRgba& color) override
    {
        m_vCrosses.push_back({vPoint, fHalf, color});
    }
    struct Normals
    {
        const NodeSkin* pSkin;
        float fLength;
        bool bFacing;
    };
    std::vector<Normals> m_vNormals;
    std::vector<Cross> m_vCrosses;
};

// Compares exactly, without tolerance, so a color has to reach the recorder unchanged.
bool SameColor(const ZelRgba& a, const ZelRgba& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

using LeafDrawing = LeafDrawnTest;

TEST_F(LeafDrawing, TheBatchCategoryFollowsFacingAndWindGroup)
{
    struct Case
    {
        bool bFacing;
        int nWindOption;
        int nCategory;
    };
    // Facing leaves take 5 and mesh leaves 6, and wind option 1 adds 2: a mesh leaf with option 1
    // is 6 + 2 = 8.
    const Case cases[] = {{true, 0, 5}, {false, 0, 6}, {true, 1, 7}, {false, 1, 8}};
    for (const Case& c : cases)
    {
        CLeafNode* pLeaf = AddDrawnLeaf(c.bFacing, 1, 0, c.nWindOption, 9);
        BatchRecorder recorder;
        // Level 0, thread 0 of 1, not limited to selected leaves. With a single thread no leaf can
        // fall to another one.
        pLeaf->GetDrawing().AddInstanceGeometry(&recorder, 0, 0, 1, false);
        ASSERT_EQ(1u, recorder.m_vEntries.size()) << c.nCategory;
        EXPECT_EQ(c.nCategory, recorder.m_vEntries[0].nCategory);
        EXPECT_EQ(9u, recorder.m_vEntries[0].uiMaterial);
        EXPECT_EQ(&SkinOf(pLeaf, 0), recorder.m_vEntries[0].pSkin);
        EXPECT_EQ(c.nCategory, pLeaf->GetDrawCategory());
        // The leaf stays in the fixture's model after its case, so it is disabled to keep it out
        // of later passes.
        pLeaf->SetDisabled(true);
    }
}

TEST_F(LeafDrawing, FourThreadsBatchEveryLeafOncePerLevelAndAnAbsentLevelNotAtAll)
{
    std::vector<CLeafNode*> leaves;
    for (int i = 0; i < 9; ++i)
    {
        // The leaf with seed 6 is absent at level 2 only.
        leaves.push_back(AddDrawnLeaf(false, 3, i == 6 ? 4u : 0u));
        // The seed decides the thread as seed % 4. The nine leaves have seeds 100 to 108, so 100
        // goes to thread 0 and 106, the one with the absent level, to thread 2.
        leaves.back()->m_iNodeSeed = 100 + i;
    }
    for (int nLod = 0; nLod < 3; ++nLod)
    {
        // A fresh recorder for each level, shared by the four threads, so a leaf batched by two
        // threads would be counted twice.
        BatchRecorder recorder;
        for (int nThread = 0; nThread < 4; ++nThread)
            m_parent.GetDrawing().AddInstanceGeometry(&recorder, nLod, nThread, 4, false);
        std::map<const NodeSkin*, int> counts;
        for (const BatchRecorder::Entry& entry : recorder.m_vEntries)
        {
            ++counts[entry.pSkin];
            EXPECT_EQ(nLod, entry.nLod);
        }
        for (size_t i = 0; i < leaves.size(); ++i)
        {
            const int nExpected = (i == 6 && nLod == 2) ? 0 : 1;
            // Looking up a skin that was never recorded yields 0, which is the count an absent
            // level must have.
            EXPECT_EQ(nExpected, counts[&SkinOf(leaves[i], nLod)]) << "leaf " << i << " level " << nLod;
        }
        for (const BatchRecorder::Entry& entry : recorder.m_vEntries)
        {
            for (CLeafNode* pLeaf : leaves)
            {
                if (entry.pSkin == &SkinOf(pLeaf, nLod))
                {
                    // Checked apart from the counts, because a leaf batched once but by the wrong
                    // thread would pass those.
                    EXPECT_EQ(pLeaf->m_iNodeSeed % 4, entry.nThread);
                }
            }
        }
    }
}

TEST_F(LeafDrawing, ARemovedLeafTakesPartInNoPassAndHidesWhatHangsBelowIt)
{
    enum class Removal
    {
        kCulled,
        kDisabled,
        kDeleted
    };
    for (Removal eRemoval : {Removal::kCulled, Removal::kDisabled, Removal::kDeleted})
    {
        CLeafNode* pLeaf = AddDrawnLeaf(false, 1);
        // Hangs below pLeaf and is itself neither culled, disabled nor deleted, so it can vanish
        // from the passes only through its parent.
        CLeafNode* pBelow = AddDrawnLeaf(false, 1, 0, 0, 5, pLeaf);
        // Both leaves are selected so that the selection overlay would have something to draw if
        // the removal were ignored.
        pLeaf->SetSelected(true);
        pBelow->SetSelected(true);
        if (eRemoval == Removal::kCulled)
            pLeaf->ResetCullState(true);
        else if (eRemoval == Removal::kDisabled)
            pLeaf->SetDisabled(true);
        else
            pLeaf->Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true);

        BatchRecorder recorder;
        // The pass starts at the removed leaf. An empty recorder therefore covers the leaf and the
        // one below it, and the same holds for the two passes that follow.
        pLeaf->GetDrawing().AddInstanceGeometry(&recorder, 0, 0, 1, false);
        EXPECT_TRUE(recorder.m_vEntries.empty()) << static_cast<int>(eRemoval);
        ZelImmediateModeBuffer first;
        ZelImmediateModeBuffer second;
        pLeaf->GetDrawing().AddSelectionOverlay(true, 0, &first, &second, false, true);
        EXPECT_EQ(0, first.GetVertexCount() + second.GetVertexCount()) << static_cast<int>(eRemoval);
        RenderBatch batch;
        // Material -1 accepts any material, so the empty batch is not due to the material filter.
        pLeaf->GetDrawing().AddGeometry(GeometryPass::LeafMesh, 0, true, -1, 1, &batch, nullptr);
        EXPECT_EQ(0u, batch.GetIndexCount()) << static_cast<int>(eRemoval);
        pLeaf->SetDisabled(true);
        pBelow->SetDisabled(true);
    }
}

TEST_F(LeafDrawing, TheGatheringTakesItsWindGroupMaterialAndFacingKindAndSortsBySelection)
{
    struct Case
    {
        bool bFacingPass;
        int nGroup;
        int nMaterial;
        bool bSecondBuffer;
        bool bSelected;
        bool bEdited;
        uint32_t uiFirst;
        uint32_t uiSecond;
    };
    // Each skin has three indices, so 3 means the leaf was gathered once and 0 that a filter
    // refused it. The cases change one condition at a time from the first, which passes every
    // filter.
    const Case cases[] = {
        {false, 1, -1, false, false, false, 3, 0}, // everything into the one buffer
        {false, 1, 5, false, false, false, 3, 0},  // the leaf's material
        {false, 1, 6, false, false, false, 0, 0},  // another material
        {false, 2, -1, false, false, false, 0, 0}, // another wind group
        {true, 1, -1, false, false, false, 0, 0},  // the facing pass skips a mesh leaf
        {false, 1, -1, true, false, false, 0, 0},  // unselected: never gathered with a second buffer
        {false, 1, -1, true, true, false, 3, 0},   // selected
        {false, 1, -1, true, true, true, 0, 3},    // selected and node-edited
    };
    for (const Case& c : cases)
    {
        CLeafNode* pLeaf = AddDrawnLeaf(false, 1);
        pLeaf->SetSelected(c.bSelected);
        pLeaf->Flags().SetNodeFlag(NodeFlags::kNodeEdited, c.bEdited);
        RenderBatch first;
        RenderBatch second;
        // The null pointer selects a different rule, not just a different target: without a second
        // buffer selection is ignored, with one only selected leaves are taken and the edited ones
        // go to the second.
        RenderBatch* pSecond = c.bSecondBuffer ? &second : nullptr;
        if (c.bFacingPass)
            pLeaf->GetDrawing().AddGeometry(GeometryPass::FacingLeaf, 0, true, c.nMaterial, c.nGroup, &first, pSecond);
        else
            pLeaf->GetDrawing().AddGeometry(GeometryPass::LeafMesh, 0, true, c.nMaterial, c.nGroup, &first, pSecond);
        EXPECT_EQ(c.uiFirst, first.GetIndexCount()) << &c - cases;
        EXPECT_EQ(c.uiSecond, second.GetIndexCount()) << &c - cases;
        pLeaf->SetSelected(false);
        pLeaf->SetDisabled(true);
    }
    // A card goes through the facing pass only.
    CLeafNode* pCard = AddDrawnLeaf(true, 1);
    // Separate batches, so that each count shows what its own pass took.
    RenderBatch meshes;
    RenderBatch cards;
    pCard->GetDrawing().AddGeometry(GeometryPass::LeafMesh, 0, true, -1, 1, &meshes, nullptr);
    pCard->GetDrawing().AddGeometry(GeometryPass::FacingLeaf, 0, true, -1, 1, &cards, nullptr);
    EXPECT_EQ(0u, meshes.GetIndexCount());
    EXPECT_EQ(3u, cards.GetIndexCount());
}

TEST_F(LeafDrawing, TheSelectedOnlyBatchPassTakesSelectedLeavesAlone)
{
    CLeafNode* pPlain = AddDrawnLeaf(false, 1);
    CLeafNode* pSelected = AddDrawnLeaf(false, 1);
    pSelected->SetSelected(true);
    BatchRecorder recorder;
    // Called on the parent, so the pass reaches both leaves and has to choose between them by
    // selection.
    m_parent.GetDrawing().AddInstanceGeometry(&recorder, 0, 0, 1, true);
    ASSERT_EQ(1u, recorder.m_vEntries.size());
    EXPECT_EQ(&SkinOf(pSelected, 0), recorder.m_vEntries[0].pSkin);
    (void)pPlain;
}

TEST_F(LeafDrawing, SelectionPointsMarkEditedSelectedAndUnselectedLeaves)
{
    struct Case
    {
        bool bSelected;
        bool bEdited;
        bool bIncludeUnselected;
        bool bSkip;
        int nFirst;
        int nSecond;
        uint32_t uiAlpha; // x 255, truncated
    };
    // The alpha is cut off, not rounded: 0.21 x 255 = 53.55 gives 53 and 0.11 x 255 = 28.05 gives
    // 28. A marked leaf puts two vertices into the first buffer and one into the second.
    const Case cases[] = {
        {true, true, false, false, 2, 1, 53},  // 0.21
        {true, false, false, false, 2, 1, 28}, // 0.11
        {false, false, true, false, 2, 1, 0},
        {false, false, false, false, 0, 0, 0},
        {true, false, false, true, 0, 0, 0}, // skipped
    };
    for (const Case& c : cases)
    {
        CLeafNode* pLeaf = AddDrawnLeaf(false, 1);
        pLeaf->SetSelected(c.bSelected);
        pLeaf->Flags().SetNodeFlag(NodeFlags::kNodeEdited, c.bEdited);
        ZelImmediateModeBuffer first;
        ZelImmediateModeBuffer second;
        pLeaf->GetDrawing().AddSelectionOverlay(true, 0, &first, &second, c.bSkip, c.bIncludeUnselected);
        // The counts are asserted before the loop, since with an unexpected empty buffer the
        // vertex checks below would pass without running.
        ASSERT_EQ(c.nFirst, first.GetVertexCount()) << &c - cases;
        ASSERT_EQ(c.nSecond, second.GetVertexCount()) << &c - cases;
        for (ZelImmediateModeBuffer* pBuffer : {&first, &second})
        {
            const ZelImmediateModeBufferDef& def = pBuffer->GetImmediateDef();
            for (int k = 0; k < pBuffer->GetVertexCount(); ++k)
            {
                ZelStagedVertex vertex;
                ASSERT_TRUE(def.GetStagedVertex(static_cast<size_t>(k), vertex));
                // The alpha sits in the top byte of the packed color.
                EXPECT_EQ(c.uiAlpha, vertex.m_uiColor >> 24) << &c - cases;
                EXPECT_EQ(ZelVector3(10.0f, 20.0f, 30.0f), ZelVector3::Load(vertex.m_pPosition));
                // The wind data of the level's first vertex.
                EXPECT_EQ(0.5f, vertex.m_apTexCoords[6][0]);
            }
        }
        pLeaf->SetSelected(false);
        pLeaf->SetDisabled(true);
    }
}

TEST_F(LeafDrawing, OverlaysDrawForASelectedLeafAloneWithTheDrawFlags)
{
    OverlayRecorder recorder;
    // Install keeps a pointer to this local recorder, so each test that installs one has to
    // install null again before it ends.
    LeafOverlayRenderer::Install(&recorder);
    CLeafNode* pLeaf = AddDrawnLeaf(true, 2);

    // 0x100 turns on the normals and 0x80 the anchor crosses. The sky-sensitivity test sets 0x80
    // alone and gets no normals.
    m_model.GetDrawState().SetDrawFlags(0x100 | 0x80);
    pLeaf->GetDrawing().DrawOverlays(true, 1);
    // The flags are already set here, so only the missing selection keeps the overlays away.
    EXPECT_TRUE(recorder.m_vNormals.empty() && recorder.m_vCrosses.empty()) << "not selected";

    pLeaf->SetSelected(true);
    pLeaf->GetDrawing().DrawOverlays(true, 1);
    ASSERT_EQ(1u, recorder.m_vNormals.size());
    // The overlay uses the skin of the level it was asked for, here level 1 of two.
    EXPECT_EQ(&SkinOf(pLeaf, 1), recorder.m_vNormals[0].pSkin);
    // The fixture's leaf is 2 wide: 0.3 x 2 = 0.6 for the normals, and 0.05 x 2 = 0.1 for half a
    // cross.
    EXPECT_FLOAT_EQ(0.6f, recorder.m_vNormals[0].fLength) << "0.3 x the width";
    EXPECT_TRUE(recorder.m_vNormals[0].bFacing);
    // A card has no sky-sensitivity anchor; its lighting anchor is a cross
    // of 0.05 x the width in orange, when there is one.
    for (const OverlayRecorder::Cross& cross : recorder.m_vCrosses)
    {
        EXPECT_FLOAT_EQ(0.1f, cross.fHalf);
        EXPECT_TRUE(SameColor(ZelRgba(1.0f, 0.5f, 0.0f, 0.5f), cross.color));
    }

    // Emptied so that what is found below can only come from the draw without flags.
    recorder.m_vNormals.clear();
    recorder.m_vCrosses.clear();
    m_model.GetDrawState().SetDrawFlags(0);
    pLeaf->GetDrawing().DrawOverlays(true, 1);
    EXPECT_TRUE(recorder.m_vNormals.empty() && recorder.m_vCrosses.empty()) << "no overlay flags";
    LeafOverlayRenderer::Install(nullptr);
}

TEST_F(LeafDrawing, ASkySensitiveMeshLeafMarksItsSensitivityAnchorInMagenta)
{
    OverlayRecorder recorder;
    LeafOverlayRenderer::Install(&recorder);
    CLeafNode* pLeaf = AddDrawnLeaf(false, 1);
    // The orientation is what gives a mesh leaf this anchor, so it is set before drawing.
    pLeaf->SetRecordValue(CLeafNode::kOrientation, ZelVariant::FromInt(CLeafNode::kOrientationSkySensitive),
                          nullptr);
    pLeaf->SetSelected(true);
    m_model.GetDrawState().SetDrawFlags(0x80);
    pLeaf->GetDrawing().DrawOverlays(true, 0);
    EXPECT_TRUE(recorder.m_vNormals.empty());
    ASSERT_FALSE(recorder.m_vCrosses.empty());
    // The sensitivity anchor is expected first. Crosses after it, such as one for lighting, are
    // not checked here.
    EXPECT_TRUE(SameColor(ZelRgba(1.0f, 0.25f, 1.0f, 0.5f), recorder.m_vCrosses[0].color));
    EXPECT_FLOAT_EQ(0.1f, recorder.m_vCrosses[0].fHalf);
    LeafOverlayRenderer::Install(nullptr);
}
} // namespace

namespace
{
// Records the materials the category preparation binds.
class BindingRecorder : public NodeDrawModel
{
public:
    // The draw model's queries return fixed neutral answers. Its current level is always 0, yet a
    // case for level 1 binds as well, so the binding goes by the level passed in.
    std::uint32_t GetDrawFlags() const override { return 0; }
    bool GetQuadBranches() const override { return false; }
    bool GetQuadSubdivision() const override { return false; }
    bool GetQuadLeaves() const override { return false; }
    int GetCurrentLod() const override { return 0; }
    bool IsPickPass() const override { return false; }
    void BindCategoryShader(int, int) override {}
    void UnbindShader(int, int) override {}
    void CommitBoundMaterial() override {}
    void BindMaterial(int nKind, int nMaterialId) override { m_vBound.push_back({nKind, nMaterialId}); }

    std::vector<std::pair<int, int>> m_vBound;
};

TEST_F(LeafDrawing, EachCategoryOfTheLeafsWindGroupBindsItsMaterial)
{
    struct Case
    {
        int nWindOption;
        int nCategory;
        int nLod;
        bool bBinds;
    };
    // Both categories of the leaf's wind group bind, whatever its facing: this mesh leaf with
    // option 0 binds for 5 as well as 6, with option 1 for 7 and 8. Categories 4 and 9 belong to
    // neither group, and levels 2 and -1 lie outside the leaf's two levels.
    const Case cases[] = {{0, 5, 0, true},  {0, 6, 1, true},  {0, 7, 0, false}, {1, 7, 0, true},
                          {1, 8, 0, true},  {1, 6, 0, false}, {0, 4, 0, false}, {0, 9, 0, false},
                          {0, 5, 2, false}, {0, 5, -1, false}};
    StandInTreeModel model;
    BindingRecorder drawing;
    model.m_pDrawModel = &drawing;
    StandInGenerator* pGenerator = model.AddGenerator("Leaves", 1);
    for (const Case& c : cases)
    {
        CLeafNode* pLeaf = AddDrawnLeaf(false, 2, 0, c.nWindOption, 17);
        CNodeGenerator* pOwn = pLeaf->m_pGenerator;
        pLeaf->m_pGenerator = pGenerator;
        drawing.m_vBound.clear();
        pLeaf->GetDrawing().PrepareGeometryCategory(c.nCategory, c.nLod);
        pLeaf->m_pGenerator = pOwn;
        if (c.bBinds)
        {
            // Asserted so that the entry read below exists, and so that a second bind would fail
            // the case.
            ASSERT_EQ(1u, drawing.m_vBound.size()) << &c - cases;
            EXPECT_EQ(20, drawing.m_vBound[0].first);
            EXPECT_EQ(17, drawing.m_vBound[0].second);
        }
        else
        {
            EXPECT_TRUE(drawing.m_vBound.empty()) << &c - cases;
        }
        pLeaf->SetDisabled(true);
    }
}
} // namespace
