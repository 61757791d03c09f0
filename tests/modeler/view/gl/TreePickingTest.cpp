// Picking on a tree's nodes: a left double-click with Alt isolates a node
// (only it, its node ancestors and descendants stay shown), without Alt the
// view looks at the pick point; while the space bar draws strokes only
// nodes that take them can be picked; a drop picks the material under it,
// so the leaves must be drawn where they hang.

#include "assets/CAssets.h"
#include "generation/CGenerator.h"
#include "model/AssetDropRecord.h"
#include "model/ObjectManager.h"
#include "model/RenderModeFlags.h"
#include "model/TreeModel.h"
#include "node/NodeDrawTable.h"
#include "nodes/leaf/LeafNode.h"
#include "nodes/start/StartNode.h"
#include "view/PickResolver.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/SceneTraversal.h"
#include "view/gl/ViewPicking.h"

#include "ZelMouseState.h"
#include "ZelVariant.h"
#include "gl/ZelGlRenderers.h"

#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "../../generation/FixedSeedClock.h"
#include "gl/GlTestContext.h"
#include "view/ModelViewFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace
{
// Deselecting everything reaches the model, as the Modeler's host does it.
class SelectingApp : public RecordingSysApp
{
public:
    void SelectAll(bool bSelect) override
    {
        m_vSelectAll.push_back(bSelect);
        if (m_pModel != nullptr)
            m_pModel->GetEditTools().SelectAll(bSelect);
    }
    CTreeModel* m_pModel = nullptr;
    std::vector<bool> m_vSelectAll;
};

class TreePickingTest : public testing::Test, protected ModelView<SelectingApp>
{
protected:
    TreePickingTest()
    {
        m_app.m_pModel = &m_model;
        m_pA = Make("A", 2);
        m_pB = Make("B", 1);
        m_pLeaves = Make("Leaves", 1, CTreeModel::kTemplateLeaf);
    }

    CGenerator* Make(const char* pName, int nNodes, CTreeModel::NodeTemplate eKind = CTreeModel::kTemplateSpine)
    {
        CGenerator* pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(eKind));
        pGenerator->SetName(pName);
        pGenerator->SetLevel(1);
        CreateLink(&m_model, m_model.GetTreeGenerator(), pGenerator);
        for (int i = 0; i < nNodes; ++i)
        {
            CNode* pNode = pGenerator->CreateNode();
            pNode->m_pGenerator = pGenerator;
            pGenerator->AddNode(pNode);
            m_model.GetRootNode()->AddChild(pNode, true);
        }
        return pGenerator;
    }

    void Render() { ModelView::Render(64); }

    // The frame's resolution as it ends on a click over the object: picked
    // at mid depth, with a pick point.
    void Pick(ZelDisplayObject* pObject)
    {
        PickResolver::Candidates candidates;
        candidates.m_pDepthObject = pObject;
        candidates.m_fDepth = 0.5f;
        m_display.GetPicking().GetResolver().Resolve(candidates, PickResolver::Click(), false);
        ASSERT_TRUE(m_display.GetPicking().GetResolver().IsPickPointValid());
    }

    void DoubleClick(bool bAlt)
    {
        m_app.m_bAltDown = bAlt;
        ZelMouseState state;
        state.SetPosition(32.0f, 32.0f);
        state.SetCurrentButton(0);
        m_display.OnMouseDoubleClick(state);
        m_app.m_bAltDown = false;
    }

    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    CGenerator* m_pLeaves = nullptr;
};
} // namespace

TEST_F(TreePickingTest, AltDoubleClickOnANodeIsolatesItAndClearsTheSelection)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    Render();
    CNode* pPicked = m_pA->GetNodes()[0];
    m_pB->GetNodes()[0]->SetSelected(true);
    Pick(pPicked);

    // Without Alt the view only turns to the point.
    DoubleClick(false);
    EXPECT_FALSE(pPicked->IsHiddenSelf());
    EXPECT_FALSE(m_pB->GetNodes()[0]->IsHiddenSelf());
    EXPECT_TRUE(m_app.m_vSelectAll.size() == 1u && !m_app.m_vSelectAll[0]) << "looking at deselects";

    m_pB->GetNodes()[0]->SetSelected(true);
    const int nUpdates = m_app.ViewUpdateRequests();
    DoubleClick(true);
    EXPECT_FALSE(pPicked->IsHiddenSelf());
    EXPECT_TRUE(m_pA->GetNodes()[1]->IsHiddenSelf());
    EXPECT_TRUE(m_pB->GetNodes()[0]->IsHiddenSelf());
    EXPECT_FALSE(m_model.GetRootNode()->IsHiddenSelf());
    EXPECT_EQ(m_pA->GetVisibleNodes().size(), 1u);
    EXPECT_TRUE(m_pB->GetVisibleNodes().empty());
    EXPECT_FALSE(m_pB->GetNodes()[0]->IsSelected());
    EXPECT_GT(m_app.ViewUpdateRequests(), nUpdates);

    // A generator is no node: nothing is hidden, the view looks at it.
    m_model.GetVisibility().ShowAllNodes();
    Pick(m_model.GetTreeGenerator());
    DoubleClick(true);
    EXPECT_FALSE(m_pA->GetNodes()[1]->IsHiddenSelf());
    EXPECT_FALSE(m_pB->GetNodes()[0]->IsHiddenSelf());
}

// The frame's pick test: a leaf never counts while strokes are drawn; a
// spine node always may be picked.
TEST_F(TreePickingTest, WhileDrawingStrokesOnlyStrokeTakingNodesArePicked)
{
    SceneTraversal::Frame& frame = m_display.GetFrame();
    CNode* pSpine = m_pA->GetNodes()[0];
    CNode* pLeaf = m_pLeaves->GetNodes()[0];
    ASSERT_TRUE(pSpine->GetKindTraits().m_bSupportsHandDrawn);
    ASSERT_FALSE(pLeaf->GetKindTraits().m_bSupportsHandDrawn);
    for (bool bHandDrawing : {false, true})
    {
        m_owner.m_bHandDrawing = bHandDrawing;
        EXPECT_FALSE(frame.IsOutsidePick(*pSpine, true)) << bHandDrawing;
        EXPECT_EQ(frame.IsOutsidePick(*pLeaf, true), bHandDrawing);
        EXPECT_FALSE(frame.IsOutsidePick(*m_model.GetTreeGenerator(), false)) << "not a node";
    }
}

namespace
{
// Counts the asset panes' refresh requests a drop makes.
class DropApp : public RecordingSysApp
{
public:
    void RequestAssetPaneRefresh() override { ++m_nPaneRefreshes; }
    int m_nPaneRefreshes = 0;
};

// A computed trunk with leaves, the leaves given a material of their own.
// Only the leaves are drawn, so a covered pixel is a leaf's. The seeds are
// fixed so that the leaves lie where they did in every run.
class DropPickTest : public testing::Test, protected ModelView<DropApp>
{
protected:
    static constexpr int kSize = 96;
    static constexpr int kLeafMaterial = 7;

    // The shipped programs, which turn the facing cards to the camera, and
    // the framework's renderers, through which a node draws itself in the
    // pick frame.
    void LoadPrograms()
    {
        InstallZelGlRenderers();
        m_model.GetAssets().LoadDisplayResources();
        m_app.m_strAppDirectory = TestDataPath("../../app_data/standard_shaders");
        m_model.GetDrawState().SetUseShaders(true);
        m_model.GetBatches().LoadShaders();
        m_model.GetBatches().SetShadersDirty(false);
    }

    void Build()
    {
        LoadPrograms();
        ASSERT_TRUE(m_model.GetBatches().AreShadersInUse()) << m_app.ConsoleText();
        CGenerator* pTrunk = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        CreateLink(&m_model, m_model.GetTreeGenerator(), pTrunk);
        CGenerator* pLeaves = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
        m_pLeafGenerator = pLeaves;
        CreateLink(&m_model, pTrunk, pLeaves);
        m_model.GetAssets().AddMaterial("Leaf", kLeafMaterial);
        m_model.GetCompute().Compute();
        m_model.GetCompute().ClearComputeRequest();
        for (CNode* pNode : pLeaves->GetNodes())
            if (auto* pLeaf = dynamic_cast<CLeafNode*>(pNode))
            {
                pLeaf->SetRecordValue(CLeafNode::kLeavesType, ZelVariant::FromInt(kLeafMaterial), nullptr);
                m_vLeaves.push_back(pLeaf);
            }
        m_display.GetGrids().SetShown(false);
        // The height ruler follows the drawn bounds: it is no leaf.
        m_display.GetRenderSettings().m_bShowHeight = false;
        m_display.ZoomExtents(0);
    }

    // One frame with the categories of the flags, through the programs.
    std::vector<uint8_t> Frame(uint32_t uiDrawFlags)
    {
        m_model.GetDrawState().SetDrawFlags(uiDrawFlags | RenderModeFlags::kShaderBit);
        m_model.GetDrawState().MarkBatchesDirty();
        m_model.UpdateForDraw(&m_display);
        // Not black: without a colour set the leaves draw black.
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        ModelView::Render(kSize);
        std::vector<uint8_t> vPixels(static_cast<size_t>(kSize) * kSize * 4u);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, vPixels.data());
        return vPixels;
    }

    // The first pixel (rows from the bottom) that the leaves cover and the
    // first they leave as it was; the leaves stay drawn.
    void FindLeafAndBackground(int& nLeafPixel, int& nBackgroundPixel)
    {
        const uint32_t uiLeaves = 0x3;
        const std::vector<uint8_t> vEmpty = Frame(0);
        const std::vector<uint8_t> vLeaves = Frame(uiLeaves);
        for (int i = 0; i < kSize * kSize; ++i)
        {
            const bool bSame = std::equal(vEmpty.begin() + i * 4, vEmpty.begin() + i * 4 + 3, vLeaves.begin() + i * 4);
            if (!bSame && nLeafPixel < 0)
                nLeafPixel = i;
            if (bSame && nBackgroundPixel < 0)
                nBackgroundPixel = i;
        }
    }

    // A drop at the pixel (bottom row 0, as the window hands the display
    // system its pointer); the pick runs in the next frame.
    void DropAt(int nX, int nY, int nKind = AssetDropRecord::kColorSet, int nAssetId = 0)
    {
        AssetDropRecord record;
        record.m_nKind = nKind;
        record.m_nAssetId = nAssetId;
        m_display.PickAtDropPoint(record, nX, nY);
        ModelView::Render(kSize);
    }

    FixedSeedClock m_seeds{1000u};
    CGenerator* m_pLeafGenerator = nullptr;
    std::vector<CLeafNode*> m_vLeaves;
};
} // namespace

// The pick at a drop point leaves the material under the pointer for the
// drop to read: the leaf's over a leaf, nothing new over the background.
TEST_F(DropPickTest, ADropOverALeafPicksTheLeafsMaterial)
{
    GlTestContext context(kSize, kSize);
    REQUIRE_GL_CONTEXT(context);
    Build();
    ASSERT_FALSE(m_vLeaves.empty());
    int nLeafPixel = -1;
    int nBackgroundPixel = -1;
    FindLeafAndBackground(nLeafPixel, nBackgroundPixel);
    ASSERT_GE(nLeafPixel, 0) << "no leaf in view";
    ASSERT_GE(nBackgroundPixel, 0);
    CAssets& assets = m_model.GetAssets();

    assets.GetDrawState().SetPickedMaterial(-1, -1);
    DropAt(nBackgroundPixel % kSize, nBackgroundPixel / kSize);
    EXPECT_EQ(assets.GetPickedMaterialId(), -1);

    DropAt(nLeafPixel % kSize, nLeafPixel / kSize);
    EXPECT_EQ(assets.GetPickedMaterialId(), kLeafMaterial);
}

// A drop on the background goes to the generator the pointer hovers, when
// it hovers one; over nothing hovered it changes nothing. A colour-set drop
// asks the asset panes to refresh, other kinds do not.
TEST_F(DropPickTest, ADropOnNothingGoesToTheHoveredGenerator)
{
    GlTestContext context(kSize, kSize);
    REQUIRE_GL_CONTEXT(context);
    Build();
    int nLeafPixel = -1;
    int nBackgroundPixel = -1;
    FindLeafAndBackground(nLeafPixel, nBackgroundPixel);
    ASSERT_GE(nBackgroundPixel, 0);
    const int kMask = 5;
    m_model.GetAssets().AddMask("Dropped", kMask);
    auto HasMask = [&]() {
        std::set<int> materials, meshes, displacements, masks;
        m_pLeafGenerator->GetAssetReferences().CollectUsedAssets(materials, meshes, displacements, masks);
        return masks.count(kMask) == 1;
    };
    const int nX = nBackgroundPixel % kSize;
    const int nY = nBackgroundPixel / kSize;

    m_display.SetHotObject(nullptr);
    DropAt(nX, nY, AssetDropRecord::kMask, kMask);
    EXPECT_FALSE(HasMask()) << "nothing hovered";

    m_display.SetHotObject(m_vLeaves[0]);
    DropAt(nX, nY, AssetDropRecord::kMask, kMask);
    EXPECT_FALSE(HasMask()) << "a hovered node is no generator";

    m_display.SetHotObject(m_pLeafGenerator);
    DropAt(nX, nY, AssetDropRecord::kMask, kMask);
    EXPECT_TRUE(HasMask());
    EXPECT_EQ(m_app.m_nPaneRefreshes, 0);

    DropAt(nX, nY, AssetDropRecord::kColorSet, 0);
    EXPECT_EQ(m_app.m_nPaneRefreshes, 1);
}

// The fixture's leaf hangs near the top of the trunk, so in the frame it
// reaches above the trunk's middle, as a camera-facing card and as a mesh
// (whose vertices are offsets from the leaf); a leaf drawn around the
// origin would cover only the trunk's foot.
TEST_F(DropPickTest, LeavesAreDrawnWhereTheyHangNotAroundTheTrunksFoot)
{
    GlTestContext context(kSize, kSize);
    REQUIRE_GL_CONTEXT(context);
    Build();
    ASSERT_FALSE(m_vLeaves.empty());
    // The lowest and highest row (from the bottom) that the categories of
    // the flags change.
    const std::vector<uint8_t> vEmpty = Frame(0);
    const auto coveredRows = [&](uint32_t uiFlags) {
        const std::vector<uint8_t> vFrame = Frame(uiFlags);
        std::pair<int, int> rows(kSize, -1);
        for (int i = 0; i < kSize * kSize; ++i)
        {
            if (!std::equal(vEmpty.begin() + i * 4, vEmpty.begin() + i * 4 + 3, vFrame.begin() + i * 4))
            {
                rows.first = std::min(rows.first, i / kSize);
                rows.second = std::max(rows.second, i / kSize);
            }
        }
        return rows;
    };
    const std::pair<int, int> trunk = coveredRows(NodeDrawTable::kFlagBranches);
    ASSERT_LT(trunk.first, trunk.second) << "no trunk in view";

    struct Case
    {
        const char* pName;
        int nMesh;
        int nCategory;
    };
    const Case cases[] = {{"card", 0, 5}, {"built-in mesh", -3, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        for (CLeafNode* pLeaf : m_vLeaves)
        {
            pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(c.nMesh));
            pLeaf->ComputeGeometry();
            ASSERT_EQ(pLeaf->GetDrawCategory(), c.nCategory);
        }
        const std::pair<int, int> leaves =
            coveredRows(NodeDrawTable::kFlagFacingLeaves | NodeDrawTable::kFlagLeafMeshes);
        ASSERT_LE(leaves.first, leaves.second) << "no leaf in view";
        EXPECT_GT(leaves.second, (trunk.first + trunk.second) / 2)
            << "trunk rows " << trunk.first << ".." << trunk.second << ", leaf rows " << leaves.first << ".."
            << leaves.second;
    }
}
