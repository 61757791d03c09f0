#include "ProxyTestFixture.h"

#include "../../node/StandInTreeModel.h"
#include "ZelImmediateModeBuffer.h"
#include "node/NodeEditRecord.h"
#include "node/NodeManipulatorRecord.h"
#include "node/RenderBatch.h"
#include "nodes/SkinFrameRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Records the skins the batch pass hands over.
class BatchRecorder : public StandInTreeModel
{
public:
    // The arguments of one call. The skin is kept by address, so a test can tell that the proxy's
    // own skin was handed over and not a copy.
    struct Entry
    {
        int nCategory;
        int nLod;
        int nColumn;
        uint32_t uiMaterial;
        NodeSkin* pSkin;
    };
    void AddToRenderBatch(int nCategory, int nLod, int nColumn, uint32_t uiMaterial, NodeSkin* pSkin, int nTriangles,
                          int nVertices) override
    {
        // Checked on every call: the proxy pass hands over the skin alone and leaves both counts
        // at 0.
        EXPECT_EQ(0, nTriangles);
        EXPECT_EQ(0, nVertices);
        m_vEntries.push_back({nCategory, nLod, nColumn, uiMaterial, pSkin});
    }
    std::vector<Entry> m_vEntries;
};

// Takes the place of the real frame drawing and notes the skin and frame length of each call.
class RecordingFrameRenderer : public SkinFrameRenderer
{
public:
    void DrawVertexFrames(const NodeSkin& skin, float fLength) override { m_vDrawn.emplace_back(&skin, fLength); }
    std::vector<std::pair<const NodeSkin*, float>> m_vDrawn;
};

class ProxyDrawing : public ProxyTest
{
protected:
    CProxyNode* AddComputedProxy(int nMaterial = 4)
    {
        CProxyNode* pProxy = AddPlainProxy();
        // Mesh 0 means no mesh, so these proxies take the spike form.
        SetMesh(pProxy, 0, nMaterial);
        Compute(pProxy);
        return pProxy;
    }

    // What each pass gives for the proxy: triangles into a batch, records
    // of the batch pass, selection-mark vertices (lines, points).
    struct Output
    {
        uint32_t uiTriangleIndices = 0;
        size_t nBatchEntries = 0;
        int nLineVertices = 0;
        int nPointVertices = 0;
    };
    // Every pass gets a new, empty target, so the counts are those of this one run.
    static Output RunPasses(CProxyNode* pProxy)
    {
        Output out;
        RenderBatch batch;
        pProxy->GetDrawing().AddGeometry(GeometryPass::Proxy, 0, true, -1, 0, &batch, nullptr);
        out.uiTriangleIndices = batch.GetIndexCount();
        BatchRecorder recorder;
        // With one column in all, the proxy falls into column 0 whatever its seed is.
        pProxy->GetDrawing().AddInstanceGeometry(&recorder, 0, 0, 1, false);
        out.nBatchEntries = recorder.m_vEntries.size();
        ZelImmediateModeBuffer lines;
        ZelImmediateModeBuffer points;
        pProxy->GetDrawing().AddSelectionOverlay(true, 0, &lines, &points, false, true);
        out.nLineVertices = lines.GetVertexCount();
        out.nPointVertices = points.GetVertexCount();
        return out;
    }
};

TEST_F(ProxyDrawing, ACulledProxyAddsNothingAnywhere)
{
    CProxyNode* pProxy = AddComputedProxy();
    const Output shown = RunPasses(pProxy);
    // Nine indices are the three triangles of the spike skin; the two line vertices are the one
    // segment that marks its height.
    EXPECT_EQ(9u, shown.uiTriangleIndices);
    EXPECT_EQ(1u, shown.nBatchEntries);
    EXPECT_EQ(2, shown.nLineVertices);

    pProxy->ResetCullState(true);
    ASSERT_TRUE(pProxy->IsCulled());
    const Output culled = RunPasses(pProxy);
    EXPECT_EQ(0u, culled.uiTriangleIndices);
    EXPECT_EQ(0u, culled.nBatchEntries);
    EXPECT_EQ(0, culled.nLineVertices);
    EXPECT_EQ(0, culled.nPointVertices);
    EXPECT_FALSE(pProxy->IsDrawable(false));

    // The culled state is lifted before disabling, so that only the disabled state can account for
    // the empty result.
    pProxy->ResetCullState(false);
    pProxy->SetDisabled(true);
    const Output disabled = RunPasses(pProxy);
    EXPECT_EQ(0u, disabled.uiTriangleIndices + disabled.nBatchEntries);
}

TEST_F(ProxyDrawing, TheBatchPassHandsTheSkinToItsOwnColumnAsCategoryFifteen)
{
    CProxyNode* pProxy = AddComputedProxy(6);
    // Seed 5 over three columns gives 5 % 3 = 2. The loop plays all three threads, and exactly one
    // of them may take the proxy, or it would be drawn twice or not at all.
    pProxy->m_iNodeSeed = 5;
    BatchRecorder recorder;
    for (int nThread = 0; nThread < 3; ++nThread)
        pProxy->GetDrawing().AddInstanceGeometry(&recorder, 2, nThread, 3, false);
    ASSERT_EQ(1u, recorder.m_vEntries.size()) << "one column takes the proxy";
    const BatchRecorder::Entry& entry = recorder.m_vEntries[0];
    EXPECT_EQ(15, entry.nCategory);
    EXPECT_EQ(2, entry.nLod);
    EXPECT_EQ(5 % 3, entry.nColumn);
    EXPECT_EQ(6u, entry.uiMaterial);
    EXPECT_EQ(&pProxy->m_skin, entry.pSkin);
    EXPECT_TRUE(pProxy->m_skin.GetBounds() == pProxy->GetBounds()) << "the render information carries the bounds";

    // The selected-only pass takes selected proxies alone.
    recorder.m_vEntries.clear();
    // Column 2 is the one that takes this proxy; in another column the empty result would say
    // nothing about selection.
    pProxy->GetDrawing().AddInstanceGeometry(&recorder, 0, 2, 3, true);
    EXPECT_TRUE(recorder.m_vEntries.empty());
    m_pGenerator->SetSelected(true);
    pProxy->GetDrawing().AddInstanceGeometry(&recorder, 0, 2, 3, true);
    EXPECT_EQ(1u, recorder.m_vEntries.size());
}

TEST_F(ProxyDrawing, TheMeshFormIsMarkedByAPointTheOthersByASegmentOfTheHeight)
{
    const int nMesh = AddTetrahedronMesh();
    // The first proxy is a spike and the second uses the tetrahedron. Both come from one
    // generator, so a single SetSelected call covers them.
    CProxyNode* pSpike = AddComputedProxy();
    CProxyNode* pMesh = AddPlainProxy();
    SetMesh(pMesh, nMesh);
    Compute(pMesh);
    ASSERT_TRUE(pMesh->IsMeshForm());
    m_pGenerator->SetSelected(true);

    struct Case
    {
        CProxyNode* pProxy;
        int nLines;
        int nPoints;
    };
    for (const Case& c : {Case{pSpike, 2, 0}, Case{pMesh, 0, 1}})
    {
        ZelImmediateModeBuffer lines;
        ZelImmediateModeBuffer points;
        c.pProxy->GetDrawing().AddSelectionOverlay(false, 0, &lines, &points, false, false);
        EXPECT_EQ(c.nLines, lines.GetVertexCount());
        EXPECT_EQ(c.nPoints, points.GetVertexCount());
    }
    // The skip flag spares the node itself.
    ZelImmediateModeBuffer lines;
    ZelImmediateModeBuffer points;
    // The same spike gave two line vertices in the loop; only the skip argument has changed.
    pSpike->GetDrawing().AddSelectionOverlay(false, 0, &lines, &points, true, false);
    EXPECT_EQ(0, lines.GetVertexCount());
}

TEST_F(ProxyDrawing, OnlySelectedProxiesGoToTheSelectionBatches)
{
    CProxyNode* pProxy = AddComputedProxy();
    RenderBatch first;
    RenderBatch second;
    // The third argument is false here and true in RunPasses; with false, an unselected proxy adds
    // nothing to either batch.
    pProxy->GetDrawing().AddGeometry(GeometryPass::Proxy, 0, false, -1, 0, &first, &second);
    EXPECT_EQ(0u, first.GetIndexCount() + second.GetIndexCount());
    m_pGenerator->SetSelected(true);
    pProxy->GetDrawing().AddGeometry(GeometryPass::Proxy, 0, false, -1, 0, &first, &second);
    EXPECT_EQ(9u, first.GetIndexCount());
    pProxy->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
    pProxy->GetDrawing().AddGeometry(GeometryPass::Proxy, 0, false, -1, 0, &first, &second);
    // The batches are not emptied between calls, so exactly 9 also shows that the earlier calls
    // put nothing into the second one.
    EXPECT_EQ(9u, second.GetIndexCount()) << "edited proxies go to the second batch";
    // Another material filters the proxy out.
    RenderBatch other;
    // The proxy has material 4, so a pass for material 5 passes it over; -1 in the other calls
    // takes any material.
    pProxy->GetDrawing().AddGeometry(GeometryPass::Proxy, 0, false, 5, 0, &other, nullptr);
    EXPECT_EQ(0u, other.GetIndexCount());
    // Without a flat render style the pass draws the skin unshaded; flat
    // styles keep the shading on.
    m_model.GetDrawState().SetDrawFlags(m_model.GetDrawState().GetDrawFlags() & ~0xC000u);
    // The mask 0xC000 has cleared bits 14 and 15. Setting bit 14 alone, as done next, is enough to
    // keep the shading.
    pProxy->GetDrawing().AddGeometry(GeometryPass::Proxy, 0, false, -1, 0, &other, nullptr);
    EXPECT_NE(0, pProxy->m_skin.GetFlags() & NodeSkin::kFlagNoShadingThisPass);
    m_model.GetDrawState().SetDrawFlags(m_model.GetDrawState().GetDrawFlags() | 0x4000);
    pProxy->GetDrawing().AddGeometry(GeometryPass::Proxy, 0, false, -1, 0, &other, nullptr);
    // The mark left by the pass before is gone again, so a pass sets it anew each time and does
    // not merely add it.
    EXPECT_EQ(0, pProxy->m_skin.GetFlags() & NodeSkin::kFlagNoShadingThisPass);
}

TEST_F(ProxyDrawing, OverlaysMaterialAndGeometryQueryAnswerForCategoryFifteen)
{
    CProxyNode* pProxy = AddComputedProxy(3);
    RecordingFrameRenderer renderer;
    SkinFrameRenderer::Install(&renderer);
    // Set before both overlay calls, so the selection is the only difference between them.
    m_model.GetDrawState().SetDrawFlags(m_model.GetDrawState().GetDrawFlags() | 0x100);
    pProxy->GetDrawing().DrawOverlays(false, 0);
    EXPECT_TRUE(renderer.m_vDrawn.empty()) << "not selected";
    m_pGenerator->SetSelected(true);
    pProxy->GetDrawing().DrawOverlays(false, 0);
    ASSERT_EQ(1u, renderer.m_vDrawn.size());
    EXPECT_EQ(&pProxy->m_skin, renderer.m_vDrawn[0].first);
    EXPECT_FLOAT_EQ(0.25f * 20.0f, renderer.m_vDrawn[0].second);
    SkinFrameRenderer::Install(nullptr);

    pProxy->GetDrawing().PrepareGeometryCategory(14, 0);
    EXPECT_TRUE(m_model.m_vBound.empty());
    pProxy->GetDrawing().PrepareGeometryCategory(15, 0);
    // Category 14 bound nothing, and the one entry here carries the proxy's material 3.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 3}}), m_model.m_vBound);

    std::vector<NodeSkinVertex> vertices;
    std::vector<uint32_t> indices;
    // No material has this number, so finding it unchanged shows that a refused query leaves the
    // output alone.
    int nMaterial = -7;
    for (int nCategory : {0, 5, 13, 14, 16})
        EXPECT_FALSE(pProxy->CreateMeshAssetGeometry(nCategory, 0, vertices, indices, nMaterial, false)) << nCategory;
    EXPECT_EQ(-7, nMaterial);
    EXPECT_TRUE(vertices.empty());
    // The query answers for proxies active in the tree: placed, with placed
    // ancestors.
    EXPECT_FALSE(pProxy->CreateMeshAssetGeometry(15, 0, vertices, indices, nMaterial, false));
    // Only the parent and the root are marked between the refused query and the granted one, so
    // the ancestors decide the answer.
    m_pParent->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    m_model.GetRootNode()->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    ASSERT_TRUE(pProxy->CreateMeshAssetGeometry(15, 0, vertices, indices, nMaterial, false));
    EXPECT_EQ(3, nMaterial);
    EXPECT_EQ(4u, vertices.size());
    // Nine indices over four vertices: the three triangles share their corners.
    EXPECT_EQ(9u, indices.size());
}

class ProxyHandles : public ProxyDrawing
{
};

TEST_F(ProxyHandles, OddModesAppendFiveHandlesEvenModesNone)
{
    CProxyNode* pProxy = AddComputedProxy();
    std::vector<NodeManipulatorRecord> records(1);
    // Handles work on the node's own edits, so before PrepareNodeEditing the list keeps its one
    // record and the member stays at -1.
    pProxy->GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
    EXPECT_EQ(1u, records.size()) << "no node edits, no handles";
    EXPECT_EQ(-1, pProxy->m_nManipulatorCount);

    pProxy->Edits().PrepareNodeEditing();
    struct Case
    {
        int nMode;
        size_t nAdded;
    };
    for (const Case& c : {Case{2, 0}, Case{0, 0}, Case{1, 5}, Case{3, 5}})
    {
        SCOPED_TRACE(c.nMode);
        records.assign(2, NodeManipulatorRecord());
        pProxy->GetManipulators().AddManipulators(records, c.nMode, 1.0f, 100.0f);
        EXPECT_EQ(2u + c.nAdded, records.size());
        // Despite its name the member holds the number of records found in the list, which is the
        // index where this node's handles begin. It is 2 in the even modes too, where no handle
        // follows.
        EXPECT_EQ(2, pProxy->m_nManipulatorCount);
    }
}

TEST_F(ProxyHandles, TheFiveHandlesTurnMoveAndSizeTheProxy)
{
    CProxyNode* pProxy = AddComputedProxy();
    pProxy->Edits().PrepareNodeEditing();
    const NodeEditRecord& edits = *pProxy->Edits().GetNodeEdits();
    std::vector<NodeManipulatorRecord> records;
    // Tree size 100, culling radius 1: 0.05 x 100 is held to max(0.05, 2) = 2.
    pProxy->GetManipulators().AddManipulators(records, 1, 3.0f, 100.0f);
    // Asserted before the fifth record is touched below.
    ASSERT_EQ(5u, records.size());
    // The scale argument 3 times the held size 2 gives 6, used both as handle scale and as
    // distance from the proxy.
    const float s = 3.0f * 2.0f;
    const ZelVector3 p = m_pParent->m_vStart;
    struct Expected
    {
        int nKind;
        ZelProperty* pProperty;
        ZelVector3 vPosition;
        float fRange;
        uint8_t uiActive;
    };
    // One turning handle at the proxy itself, three moving handles along the axes and the size
    // handle. The last direction has the squared length 0.5 + 0.25 + 0.25 = 1, so the size handle
    // is also 6 away, at about p + (4.24, -3, 3).
    const Expected expected[] = {
        {1, pProxy->Records().GetPropertyRecord(Proxy::kUpRotation)->GetEditProperty(), p, 500.0f, 1},
        {2, edits.m_pX, p + ZelVector3(s, 0, 0), 1.0f, 0},
        {2, edits.m_pY, p + ZelVector3(0, s, 0), 1.0f, 0},
        {2, edits.m_pZ, p + ZelVector3(0, 0, s), 1.0f, 0},
        // Z of the frame turned 45 degrees about X, then about Y.
        {2, edits.m_pSize, p + s * ZelVector3(std::sqrt(0.5f), -0.5f, 0.5f), 100.0f, 9},
    };
    records[4].m_uiActive = 9; // the size handle leaves its active byte alone
    // Refreshing writes the records only while this flag is set and clears it when done, so the
    // test sets it by hand.
    pProxy->Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, true);
    pProxy->GetManipulators().RefreshManipulators(records, 1, 3.0f, 100.0f);
    EXPECT_FALSE(pProxy->Flags().HasNodeFlag(NodeFlags::kNodeManipulatorsStale));
    for (size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].nKind, records[i].m_nKind);
        EXPECT_EQ(pProxy, records[i].m_pNode);
        EXPECT_EQ(expected[i].pProperty, records[i].m_pProperty);
        EXPECT_FLOAT_EQ(s, records[i].m_fScale);
        EXPECT_EQ(expected[i].fRange, records[i].m_fRange);
        EXPECT_EQ(expected[i].uiActive, records[i].m_uiActive);
        ExpectClose(expected[i].vPosition, records[i].m_vPosition, 1e-4f);
    }

    // Without a compute since the last fill nothing is written again.
    records[1].m_nKind = 7;
    // The 7 is a mark: a refresh that wrote again would put the kind back to 2.
    pProxy->GetManipulators().RefreshManipulators(records, 1, 3.0f, 100.0f);
    EXPECT_EQ(7, records[1].m_nKind);
}
} // namespace
