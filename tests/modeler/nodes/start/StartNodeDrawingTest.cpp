/*
 * Checks the guides and the ground disc that the root node produces, by counting vertices and
 * reading colours instead of rendering. The ring builder is tested on its own first. The root's
 * two line-drawing methods are then called with fresh buffers under different selection and
 * visibility states, and the disc is followed through the draw batches into the render batches.
 * The fixture gives the root a radius of 1 and a sink of 0.5, on which the expected 84 line
 * vertices and single point rest.
 */
#include "../../node/StandInNode.h"

#include "RecordingSysApp.h"
#include "ZelImmediateModeBufferDef.h"
#include "generation/CGenerator.h"
#include "model/RenderBatchTable.h"
#include "model/TreeModel.h"
#include "node/NodeDrawBuffers.h"
#include "node/NodePropertyRecord.h"
#include "nodes/GroundDiscGuide.h"
#include "nodes/start/StartNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// Lets a case switch the answer to HideGuides while it runs. The default shows guides, so the
// other tests need no setup.
class GuideApp : public RecordingSysApp
{
public:
    bool HideGuides() override { return m_bHideGuides; }
    bool m_bHideGuides = false;
};

size_t VertexCount(ZelImmediateModeBuffer& buffer)
{
    return static_cast<size_t>(buffer.GetVertexCount());
}

// The alpha byte of every staged colour of the buffer.
std::vector<int> Alphas(ZelImmediateModeBuffer& buffer)
{
    std::vector<int> alphas;
    // Alpha sits in the top byte: 0x1C000000 shifted right by 24 gives 28.
    for (uint32_t uiColor : buffer.GetImmediateDef().m_vColors)
        alphas.push_back(static_cast<int>(uiColor >> 24));
    return alphas;
}

class RootDrawing : public ::testing::Test
{
protected:
    // The values go directly into the records, so the skeleton is computed afterwards for the root
    // to draw with them.
    RootDrawing()
    {
        Root()->Records().GetPropertyRecord(CStartNode::kShapeRadius)->AssignFloat(1.0f, nullptr);
        Root()->Records().GetPropertyRecord(CStartNode::kShapeSink)->AssignFloat(0.5f, nullptr);
        Root()->ComputeSkeleton();
    }

    CStartNode* Root() const { return m_model.GetRootNode(); }

    GuideApp m_app;
    CTreeModel m_model;
};

TEST(GroundDiscGuide, RingSegmentsAndThePointOnTheXAxis)
{
    RecordingSysApp app;
    // The first three results fit 32 plus ten times the radius, cut to a whole number: 2.55 gives
    // 57.5 and so 57, 0.05 gives 32.5 and so 32.
    EXPECT_EQ(GroundDiscGuide::SegmentCount(1.0f), 42);
    EXPECT_EQ(GroundDiscGuide::SegmentCount(2.55f), 57);
    EXPECT_EQ(GroundDiscGuide::SegmentCount(0.05f), 32);
    // Zero, negative and NaN radii all mean no ring, and a huge radius is capped, so neither can
    // turn into a senseless vertex count.
    EXPECT_EQ(GroundDiscGuide::SegmentCount(0.0f), 0);
    EXPECT_EQ(GroundDiscGuide::SegmentCount(-1.0f), 0);
    EXPECT_EQ(GroundDiscGuide::SegmentCount(std::nanf("")), 0);
    EXPECT_EQ(GroundDiscGuide::SegmentCount(1e30f), GroundDiscGuide::kMaxSegments);

    NodeDrawBuffers buffers;
    GroundDiscGuide::Append(1.0f, 0.5f, 0.11f, buffers.Lines(), buffers.Points());
    // 42 segments with two vertices each; neighbouring segments do not share vertices.
    ASSERT_EQ(VertexCount(buffers.Lines()), 84u);
    const std::vector<float>& coords = buffers.Lines().GetImmediateDef().m_vCoords;
    ASSERT_GE(coords.size(), 84u * 3u);
    // Derived from the data because a vertex may hold more than three floats. The check above
    // makes it at least 3, which keeps the offsets 0 to 2 in range.
    const size_t nStride = coords.size() / 84u;
    // Each segment runs from ring point i to i + 1; the last one closes the ring.
    for (size_t v = 0; v < 84; ++v)
    {
        // Vertices 0 and 1 give ring points 0 and 1, vertices 2 and 3 give 1 and 2. Vertex 83
        // gives 41 + 1 = 42, a full turn back to the start.
        const size_t nRingPoint = v / 2 + v % 2;
        const float fAngle = static_cast<float>(nRingPoint) / 42.0f * 6.2831853f;
        EXPECT_NEAR(coords[v * nStride], std::cos(fAngle), 1e-5f) << v;
        EXPECT_NEAR(coords[v * nStride + 1], std::sin(fAngle), 1e-5f) << v;
        EXPECT_EQ(coords[v * nStride + 2], -0.5f) << v;
    }
    const std::vector<uint32_t>& indices = buffers.Lines().GetDef().m_vIndices;
    ASSERT_EQ(indices.size(), 84u);
    for (uint32_t i = 0; i < 84; ++i)
        EXPECT_EQ(indices[i], i);
    // An opacity of 0.11 times 255 is 28.05, stored as 28.
    EXPECT_EQ(Alphas(buffers.Lines()), std::vector<int>(84, 28));

    ASSERT_EQ(VertexCount(buffers.Points()), 1u);
    const std::vector<float>& point = buffers.Points().GetImmediateDef().m_vCoords;
    EXPECT_EQ(point[0], 1.0f);
    EXPECT_EQ(point[1], 0.0f);
    EXPECT_EQ(point[2], -0.5f);
    EXPECT_EQ(buffers.Points().GetDef().m_vIndices, std::vector<uint32_t>{0});
    EXPECT_TRUE(buffers.Solid().IsEmpty());

    // A radius of 0 must suppress the point too, not just the ring.
    NodeDrawBuffers none;
    GroundDiscGuide::Append(0.0f, 0.5f, 1.0f, none.Lines(), none.Points());
    EXPECT_EQ(VertexCount(none.Lines()), 0u);
    EXPECT_EQ(VertexCount(none.Points()), 0u);
}

// An edited root draws into the selected set if there is one. Otherwise the guides go to the plain
// set, except that an unselected root draws nothing when a selected set is given.
TEST_F(RootDrawing, HelperLinesGoToTheSetTheSelectionChooses)
{
    enum Selection
    {
        kNone,
        kNode,
        kGenerator
    };
    struct Case
    {
        const char* pName;
        Selection eSelection;
        bool bEdited;
        bool bSelectedSet;
        size_t nPlain;    // guide vertices in the plain set (lines + point)
        size_t nSelected; // ... and in the selected set
        // Expected alpha of the point. An unselected root is drawn with alpha 0, so its vertices
        // are still counted.
        int nAlpha;
    };
    const Case cases[] = {
        {"no selected set", kNone, false, false, 85, 0, 0},
        {"unselected with a selected set", kNone, false, true, 0, 0, 0},
        {"selected", kNode, false, true, 85, 0, 28},
        {"generator selected", kGenerator, false, true, 85, 0, 28},
        {"selected and edited", kNode, true, true, 0, 85, 53},
        {"edited, no selected set", kNode, true, false, 85, 0, 53},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // The qualified name calls the base class version directly, so no override in CStartNode
        // takes part.
        Root()->ZelSandboxIcon::SetSelected(c.eSelection == kNode);
        m_model.GetTreeGenerator()->SetSelected(c.eSelection == kGenerator);
        Root()->Flags().SetNodeFlag(NodeFlags::kNodeEdited, c.bEdited);
        NodeDrawBuffers plain;
        NodeDrawBuffers selected;
        Root()->DrawHelperLines(false, 0, &plain, c.bSelectedSet ? &selected : nullptr);
        EXPECT_EQ(VertexCount(plain.Lines()) + VertexCount(plain.Points()), c.nPlain);
        EXPECT_EQ(VertexCount(selected.Lines()) + VertexCount(selected.Points()), c.nSelected);
        // In the case that draws nothing this is the empty plain set, and the alpha check below is
        // skipped.
        NodeDrawBuffers& drawn = c.nSelected > 0 ? selected : plain;
        if (VertexCount(drawn.Points()) > 0)
        {
            EXPECT_EQ(Alphas(drawn.Points()), std::vector<int>{c.nAlpha});
        }
    }
}

TEST_F(RootDrawing, NoGuidesForAnEmptyHiddenOrDisabledRoot)
{
    struct Case
    {
        const char* pName;
        // Each change is paired with its undo because all cases share one root. A state left
        // behind would suppress the guides of the next case and let it pass for the wrong reason.
        std::function<void(CStartNode&, CTreeModel&)> apply;
        std::function<void(CStartNode&, CTreeModel&)> undo;
    };
    const Case cases[] = {
        {"radius 0", [](CStartNode& r, CTreeModel&) { r.m_fRadius = 0.0f; },
         [](CStartNode& r, CTreeModel&) { r.m_fRadius = 1.0f; }},
        {"disabled", [](CStartNode& r, CTreeModel&) { r.SetDisabled(true); },
         [](CStartNode& r, CTreeModel&) { r.SetDisabled(false); }},
        {"deleted", [](CStartNode& r, CTreeModel&) { r.Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true); },
         [](CStartNode& r, CTreeModel&) { r.Flags().SetNodeFlag(NodeFlags::kNodeDeleted, false); }},
        {"generator hidden", [](CStartNode&, CTreeModel& m) { m.GetTreeGenerator()->ZelNode::SetHidden(true); },
         [](CStartNode&, CTreeModel& m) { m.GetTreeGenerator()->ZelNode::SetHidden(false); }},
    };
    // Selected, and forced in the second call below, so that only the state set by the case can
    // suppress the guides.
    Root()->ZelSandboxIcon::SetSelected(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        c.apply(*Root(), m_model);
        NodeDrawBuffers buffers;
        Root()->DrawHelperLines(false, 0, &buffers, nullptr);
        Root()->DrawSelectedHelperLines(false, 0, &buffers, true, false);
        EXPECT_EQ(VertexCount(buffers.Lines()) + VertexCount(buffers.Points()), 0u);
        c.undo(*Root(), m_model);
        Root()->DrawHelperLines(false, 0, &buffers, nullptr);
        EXPECT_EQ(VertexCount(buffers.Points()), 1u) << "drawn again once restored";
    }
}

// Skipping and hidden guides win over both selection and force. Force draws an unselected root
// too, but the alpha still follows the selection and stays 0.
TEST_F(RootDrawing, SelectedGuidesNeedSelectionOrForceAndVisibleGuides)
{
    struct Case
    {
        const char* pName;
        bool bSelected;
        bool bForce;
        bool bSkip;
        bool bHideGuides;
        bool bDrawn;
        int nAlpha;
    };
    const Case cases[] = {
        {"selected", true, false, false, false, true, 28},
        {"unselected", false, false, false, false, false, 0},
        {"unselected, forced", false, true, false, false, true, 0},
        {"skipped", true, true, true, false, false, 0},
        {"guides hidden for a screenshot", true, true, false, true, false, 0},
    };
    StandInNode child;
    Root()->AddChild(&child, true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Root()->ZelSandboxIcon::SetSelected(c.bSelected);
        m_app.m_bHideGuides = c.bHideGuides;
        NodeDrawBuffers buffers;
        const int nPasses = child.m_nSelectionPasses;
        // The first argument marks the first pass, the one that also visits the children. They are
        // visited even when the root's own guides are skipped or hidden.
        Root()->DrawSelectedHelperLines(true, 0, &buffers, c.bForce, c.bSkip);
        EXPECT_EQ(VertexCount(buffers.Lines()), c.bDrawn ? 84u : 0u);
        if (c.bDrawn)
        {
            EXPECT_EQ(Alphas(buffers.Points()), std::vector<int>{c.nAlpha});
        }
        EXPECT_EQ(child.m_nSelectionPasses, nPasses + 1) << "the children's pass runs on the first pass";
        Root()->DrawSelectedHelperLines(false, 0, &buffers, c.bForce, c.bSkip);
        EXPECT_EQ(child.m_nSelectionPasses, nPasses + 1);
    }
    // The child is a local object while the model belongs to the fixture and is destroyed later,
    // so it has to leave the tree before the function returns.
    Root()->RemoveChild(&child, true);
    // A null buffer set is accepted even with force on; the check is that the call returns.
    Root()->DrawSelectedHelperLines(true, 0, nullptr, true, false);
}

TEST_F(RootDrawing, TheDiscGoesIntoOneTranslucentBatch)
{
    m_model.GetBatches().RebuildDrawBatches();
    const uint32_t uiDiscVertices = Root()->GetGroundDisc().GetVertexCount();
    ASSERT_EQ(uiDiscVertices, 44u);
    struct Case
    {
        const char* pName;
        bool bSelectedBatches;
        bool bRootSelected;
        uint32_t uiVertices;
    };
    const Case cases[] = {
        {"full batches", false, false, 44},
        {"selected batches, root not selected", true, false, 0},
        {"selected batches, root selected", true, true, 44},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Selection has to be set before the batches are rebuilt, since the selected batches
        // depend on it. The draw batches come first, then the render batches.
        Root()->ZelSandboxIcon::SetSelected(c.bRootSelected);
        m_model.GetBatches().RebuildDrawBatches();
        m_model.GetBatches().RebuildRenderBatches(0, c.bSelectedBatches);
        const RenderBatchTable::Row* pRow = m_model.GetBatches().GetRenderBatches().GetRow(0);
        ASSERT_NE(pRow, nullptr);
        uint32_t uiVertices = 0;
        int nCells = 0;
        for (size_t nColumn = 0; nColumn < pRow->size(); ++nColumn)
        {
            for (const auto& entry : (*pRow)[nColumn])
            {
                EXPECT_EQ(entry.first.first, 14) << "the disc is the only geometry";
                const RenderBatch& batch = c.bSelectedBatches ? entry.second->m_selected : entry.second->m_full;
                // Summed over all cells, so a disc spread over several would still give 44; the
                // cell count below rules that out. It allows zero cells for the unselected case.
                uiVertices += batch.GetVertexCount();
                if (batch.GetVertexCount() > 0)
                {
                    ++nCells;
                    // The node seed picks the column: a seed of 10 with 4 columns would give
                    // column 2.
                    EXPECT_EQ(nColumn, static_cast<size_t>(Root()->m_iNodeSeed) % pRow->size());
                }
            }
        }
        EXPECT_EQ(uiVertices, c.uiVertices);
        EXPECT_LE(nCells, 1);
    }
}
} // namespace
