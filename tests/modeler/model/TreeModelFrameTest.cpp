#include "ModelTestFixture.h"

#include "../node/StandInNode.h"

#include "generation/CLink.h"
#include "model/FrameView.h"
#include "model/FrameViewSource.h"
#include "model/RenderModeFlags.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{

// A view that can describe the frame it is about to draw.
class ViewDisplay : public RecordingDisplaySystem, public FrameViewSource
{
public:
    ViewDisplay()
    {
        m_view.m_aiViewport[2] = 100;
        m_view.m_aiViewport[3] = 100;
    }
    bool GetFrameView(FrameView& view) const override
    {
        view = m_view;
        return true;
    }

    FrameView m_view;
};

// --- the view record -------------------------------------------------------------------------------

TEST(FrameView, ProjectsAsOpenGLMapsToTheWindow)
{
    // A perspective projection looking down -z (w = -z in eye space).
    const double adPerspective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -0.2, 0};
    struct Case
    {
        bool bPerspective;
        int aiViewport[4];
        double adPoint[3];
        double adWindow[3];
    };
    const Case cases[] = {
        {false, {0, 0, 100, 100}, {0, 0, 0}, {50, 50, 0.5}},
        {false, {10, 20, 100, 50}, {1, -1, 1}, {110, 20, 1}},
        {false, {0, 0, 200, 100}, {0.5, 0.5, -1}, {150, 75, 0}},
        {true, {0, 0, 100, 100}, {1, 1, -2}, {75, 75, 0.5 * ((2 - 0.2) / 2) + 0.5}},
    };
    for (const Case& c : cases)
    {
        FrameView view;
        std::copy(c.aiViewport, c.aiViewport + 4, view.m_aiViewport);
        if (c.bPerspective)
            std::copy(adPerspective, adPerspective + 16, view.m_adProjection);
        double adWindow[3] = {0, 0, 0};
        ASSERT_TRUE(view.ProjectToWindow(c.adPoint, adWindow));
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(adWindow[i], c.adWindow[i], 1e-9) << c.adPoint[0] << " axis " << i;
    }

    // A point in the eye's plane maps to w = 0: no window position.
    FrameView view;
    std::copy(adPerspective, adPerspective + 16, view.m_adProjection);
    const double adEye[3] = {3, 4, 0};
    double adWindow[3] = {-7, -7, -7};
    EXPECT_FALSE(view.ProjectToWindow(adEye, adWindow));
    EXPECT_EQ(adWindow[0], -7);
}

TEST(RenderModeFlags, ModeBitsReplaceTheOldOnesAndShadersSetTheirBit)
{
    const struct
    {
        int nMode;
        uint32_t uiBits;
    } modes[] = {{0, 0x1000},  {1, 0x48000}, {2, 0},      {3, 0x4000}, {4, 0xC000}, {5, 0xC000}, {6, 0x20000},
                 {7, 0x4A000}, {8, 0x2000},  {9, 0x6000}, {10, 0xE000}, {11, 0xE000}, {12, 0x2000}, {13, 0}};
    for (const auto& m : modes)
    {
        for (bool bShaders : {true, false})
        {
            // Every old render-mode bit and the shader bit go; other bits stay.
            const uint32_t uiFlags = RenderModeFlags::Derive(0xFFFFFFFFu, m.nMode, bShaders);
            EXPECT_EQ(uiFlags, (0xFFFFFFFFu & ~0x7F800u) | m.uiBits | (bShaders ? 0x800u : 0u)) << m.nMode;
            EXPECT_EQ(RenderModeFlags::Derive(0x5u, m.nMode, bShaders), 0x5u | m.uiBits | (bShaders ? 0x800u : 0u));
        }
    }
}

// --- level of detail from the view ---------------------------------------------------------------------

class TreeModelFrameLodTest : public ModelTest
{
protected:
    TreeModelFrameLodTest()
    {
        m_model.GetRootSettings().SetLodEnabled(true);
        m_model.GetRootSettings().SetLodCount(3);
    }

    // A box whose half diagonal is fRadius, centred on the origin.
    void SetTreeRadius(float fRadius) { m_model.SetBounds(ZelBox(-fRadius, 0, 0, fRadius, 0, 0)); }

    ViewDisplay m_display;
};

TEST_F(TreeModelFrameLodTest, ScreenAreaPicksTheLevelFromTheTreesShareOfTheView)
{
    // 100 x 100 pixels, identity projection: the projected radius is 50 r,
    // so the share of the view is r^2 / 4 against the range 0.005 .. 0.05.
    const double c = std::sqrt(0.5);
    const double adTilted[16] = {1, 0, 0, 0, 0, c, c, 0, 0, -c, c, 0, 0, 0, 0, 1}; // 45 degrees about x
    struct Case
    {
        float fRadius;
        bool bTilted;
        int nLod;
    };
    const Case cases[] = {
        {0.1f, false, 2},            // below the range: the least detailed level
        {1.0f, false, 0},            // above it: the most detailed
        {std::sqrt(0.06f), false, 1}, // t = 0.22, fraction 0.78
        {std::sqrt(0.06f), true, 1},  // measured along the camera's up axis, whatever the tilt
        {1.0f, true, 0},
    };
    m_model.GetRootSettings().SetLodPreviewStyle(1);
    for (const Case& c : cases)
    {
        SetTreeRadius(c.fRadius);
        if (c.bTilted)
            std::copy(adTilted, adTilted + 16, m_display.m_view.m_adModelview);
        else
            m_display.m_view = ViewDisplay().m_view;
        m_model.GetLevelOfDetail().ValidateLod(&m_display);
        EXPECT_EQ(m_model.GetLevelOfDetail().GetCurrentLod(), c.nLod) << c.fRadius << (c.bTilted ? " tilted" : "");
    }

    // Nothing to measure with or in: the most detailed level.
    SetTreeRadius(0.1f);
    m_model.GetLevelOfDetail().ValidateLod(&m_display);
    ASSERT_EQ(m_model.GetLevelOfDetail().GetCurrentLod(), 2);
    RecordingDisplaySystem plain;
    m_model.GetLevelOfDetail().ValidateLod(&plain);
    EXPECT_EQ(m_model.GetLevelOfDetail().GetCurrentLod(), 0);
    m_model.GetLevelOfDetail().ValidateLod(&m_display);
    m_model.SetBounds(ZelBox()); // empty: nothing computed
    m_model.GetLevelOfDetail().ValidateLod(&m_display);
    EXPECT_EQ(m_model.GetLevelOfDetail().GetCurrentLod(), 0);
}

TEST_F(TreeModelFrameLodTest, DistanceStyleUsesTheCameraDistanceAndKeepsTheLastOne)
{
    m_model.GetRootSettings().SetLodPreviewStyle(2);
    m_model.GetRootSettings().SetLodDistances(0.0f, 100.0f);
    m_model.GetLevelOfDetail().ValidateLod(nullptr); // no camera yet: distance 1
    EXPECT_EQ(m_model.GetLevelOfDetail().GetCurrentLod(), 0);

    const struct
    {
        float afPosition[3];
        int nLod;
    } cases[] = {{{30, 40, 0}, 1}, {{0, 0, 100}, 2}, {{0, -1, 0}, 0}, {{0, 70, 70}, 1}};
    for (const auto& c : cases)
    {
        std::copy(c.afPosition, c.afPosition + 3, m_display.m_view.m_afCameraPosition);
        m_model.GetLevelOfDetail().ValidateLod(&m_display);
        EXPECT_EQ(m_model.GetLevelOfDetail().GetCurrentLod(), c.nLod) << c.afPosition[0] << " " << c.afPosition[1];
    }
    // A view without a camera leaves the distance where the last one put it.
    RecordingDisplaySystem plain;
    m_model.GetLevelOfDetail().ValidateLod(&plain);
    EXPECT_EQ(m_model.GetLevelOfDetail().GetCurrentLod(), 1);
}

// --- the rest of the frame -------------------------------------------------------------------------------

class TreeModelFrameTest : public ModelTest
{
};

TEST_F(TreeModelFrameTest, FrameDerivesTheDrawFlagsOfTheRenderMode)
{
    m_model.UpdateForDraw(nullptr);
    // Bones, frame, hints and normals stay hidden; realistic mode with shaders.
    EXPECT_EQ(m_model.GetDrawState().GetDrawFlags(), 0xFFF8EE1Fu);
    // The frame's drawing starts in white.
    EXPECT_EQ(m_model.GetDrawState().GetFrameColor().r, 1.0f);
    EXPECT_EQ(m_model.GetDrawState().GetFrameColor().a, 1.0f);

    m_model.GetDrawState().SetRenderMode(0);
    m_model.UpdateForDraw(nullptr);
    EXPECT_EQ(m_model.GetDrawState().GetDrawFlags(), 0xFFF81E1Fu);
}

TEST_F(TreeModelFrameTest, EditedNodesLoseTheirControlPointsUnlessTheViewKeepsThem)
{
    CGenerator* pGenerator = MakeGenerator("Spine");
    std::vector<CNode*> nodes = AddNodes(pGenerator, m_model.GetRootNode(), 2);
    nodes[0]->SetSelected(true);
    for (CNode* pNode : nodes)
        m_model.GetEditTools().AddEditedNode(pNode);
    m_model.GetCompute().ClearComputeRequest();

    ViewDisplay keeping;
    keeping.m_view.m_bKeepEditedNodes = true;
    m_model.UpdateForDraw(&keeping);
    EXPECT_EQ(m_model.GetEditTools().GetEditedNodes().size(), 2u);

    // The compute of this frame deletes the nodes (the root places no
    // children of an unlinked generator); the list must not reach them.
    m_model.GetCompute().InvalidateTree();
    m_model.UpdateForDraw(nullptr);
    EXPECT_TRUE(pGenerator->GetNodes().empty());
    EXPECT_TRUE(m_model.GetEditTools().GetEditedNodes().empty());
}

// --- render batches ---------------------------------------------------------------------------------------

// A node kind that adds one triangle to the batches, in the column of its
// seed id, under its category and material.
class BatchNode : public CNodeKind<BatchNode, StandInNode>
{
public:
    BatchNode()
    {
        m_skin.ResizeVertices(3);
        for (uint32_t i = 0; i < 3; ++i)
        {
            m_skin.GetVertices()[i].InitComplete();
            m_skin.GetExtras()[i] = NodeSkinVertexExtra();
        }
        m_skin.ResizeIndices(3);
        for (uint32_t i = 0; i < 3; ++i)
            m_skin.GetIndices()[i] = i;
    }
    class Drawing : public StandInDrawing
    {
    public:
        explicit Drawing(BatchNode& node)
            : StandInDrawing(node)
            , m_node(node)
        {
        }
        void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                 bool bSelectedOnly) override
        {
            const uint32_t uiSeedId = m_node.m_uiSeedId;
            if (nThreadCount > 0 && static_cast<int>(uiSeedId % static_cast<uint32_t>(nThreadCount)) == nThread)
            {
                if (pModel != nullptr)
                    pModel->AddToRenderBatch(static_cast<int>(uiSeedId % 2) * 5, nLod, nThread, kMaterial,
                                             &m_node.m_skin, 1, 3);
            }
            StandInDrawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
        }

    private:
        BatchNode& m_node;
    };
    NodeDrawing& GetDrawing() override { return m_batchDrawing; }

    static constexpr uint32_t kMaterial = 7;
    NodeSkin m_skin;
    Drawing m_batchDrawing{*this};
};

// Five batch nodes below the root, kept by a hand-drawn generator.
class TreeModelBatchTest : public ModelTest
{
protected:
    TreeModelBatchTest()
    {
        m_template.BuildPropertyTemplate();
        m_pGenerator = CreateGenerator(&m_model, &m_template);
        m_pGenerator->SetHandDrawnFlag(true);
        CreateLink(&m_model, m_model.GetTreeGenerator(), m_pGenerator);
        for (uint32_t i = 0; i < kNodes; ++i)
        {
            CNode* pNode = m_pGenerator->CreateNode();
            pNode->m_pGenerator = m_pGenerator;
            pNode->m_uiSeedId = i;
            m_pGenerator->AddNode(pNode);
            m_model.GetRootNode()->AddChild(pNode, true);
        }
        m_model.GetCompute().InvalidateTree();
    }
    ~TreeModelBatchTest() override
    {
#ifdef _OPENMP
        omp_set_num_threads(omp_get_num_procs());
#endif
    }

    // Vertices of the test's material per (level, column, category), for
    // the cells holding any.
    std::map<std::vector<int>, uint32_t> Vertices() const
    {
        std::map<std::vector<int>, uint32_t> counts;
        const RenderBatchTable& table = m_model.GetBatches().GetRenderBatches();
        for (size_t nRow = 0; nRow < table.GetRowCount(); ++nRow)
        {
            const RenderBatchTable::Row& row = *table.GetRow(nRow);
            for (size_t nColumn = 0; nColumn < row.size(); ++nColumn)
            {
                for (const auto& entry : row[nColumn])
                {
                    if (entry.first.second != BatchNode::kMaterial || entry.second->m_full.GetVertexCount() == 0)
                        continue;
                    EXPECT_EQ(entry.second->m_full.GetTotal(0) * 3, entry.second->m_full.GetVertexCount());
                    counts[{static_cast<int>(nRow), static_cast<int>(nColumn), entry.first.first}] +=
                        entry.second->m_full.GetVertexCount();
                }
            }
        }
        return counts;
    }

    static constexpr uint32_t kNodes = 5;
    BatchNode m_template;
    CGenerator* m_pGenerator = nullptr;
};

TEST_F(TreeModelBatchTest, FrameFillsTheCurrentLevelOnceEachNodeInItsColumn)
{
    for (int nThreads : {1, 3})
    {
        SCOPED_TRACE(nThreads);
#ifdef _OPENMP
        omp_set_num_threads(nThreads);
#else
        if (nThreads != 1)
            continue;
#endif
        m_model.GetCompute().InvalidateTree();
        m_model.UpdateForDraw(nullptr);
        ASSERT_EQ(m_pGenerator->GetNodes().size(), kNodes);
        // One row per level of detail, whether levels are on or not.
        ASSERT_EQ(m_model.GetBatches().GetRenderBatches().GetRowCount(), static_cast<size_t>(m_model.GetLodCount()));
        EXPECT_EQ(m_model.GetBatches().GetRenderBatches().GetColumnCount(0), static_cast<size_t>(nThreads));
        EXPECT_FALSE(m_model.GetBatches().IsLodBatchDirty(0));

        // Node i: column i mod threads, category 0 for even ids, 5 for odd.
        std::map<std::vector<int>, uint32_t> expected;
        for (uint32_t i = 0; i < kNodes; ++i)
            expected[{0, static_cast<int>(i) % nThreads, static_cast<int>(i % 2) * 5}] += 3;
        EXPECT_EQ(Vertices(), expected);

        // An unchanged frame does not refill: the counts stay, not doubled.
        m_model.UpdateForDraw(nullptr);
        EXPECT_EQ(Vertices(), expected);
    }
}

TEST_F(TreeModelBatchTest, OnlyTheShownLevelIsFilledAndTheOthersStayMarked)
{
    m_model.UpdateForDraw(nullptr);
    m_model.GetRootSettings().SetLodEnabled(true);
    m_model.GetRootSettings().SetLodCount(3);
    ASSERT_EQ(m_model.GetBatches().GetRenderBatches().GetRowCount(), 3u);
    EXPECT_TRUE(Vertices().empty()); // the marks emptied every batch

    m_model.GetLevelOfDetail().SetManualLod(1.0f);
    m_model.UpdateForDraw(nullptr);
    ASSERT_EQ(m_model.GetLevelOfDetail().GetCurrentLod(), 2);
    uint32_t uiTotal = 0;
    for (const auto& entry : Vertices())
    {
        EXPECT_EQ(entry.first[0], 2);
        uiTotal += entry.second;
    }
    EXPECT_EQ(uiTotal, 3 * kNodes);
    EXPECT_TRUE(m_model.GetBatches().IsLodBatchDirty(0));
    EXPECT_TRUE(m_model.GetBatches().IsLodBatchDirty(1));
    EXPECT_FALSE(m_model.GetBatches().IsLodBatchDirty(2));

    // A level outside the table is left alone.
    m_model.GetBatches().RebuildRenderBatches(5, false);
    m_model.GetBatches().RebuildRenderBatches(-1, false);
    EXPECT_EQ(m_model.GetBatches().GetRenderBatches().GetRowCount(), 3u);
}

} // namespace
