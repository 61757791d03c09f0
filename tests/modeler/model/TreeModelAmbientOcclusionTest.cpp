/*
 * Runs the ambient occlusion bake on a small model with a CPU renderer in place of the graphics
 * card. A test adds nodes with hand-placed points, sets a shadow height below which the renderer
 * sees nothing, and bakes; the node's pass hands its points over and later keeps the records it is
 * given. The app logs progress, console lines and undo steps, and can cancel the bake. The tests
 * compare those records and logs, and also check that the model's temporary bake states are off
 * again afterwards.
 */
#include "CpuOcclusionRenderer.h"
#include "MeshForceStandIn.h"
#include "ModelTestFixture.h"

#include "ZelProperty.h"
#include "assets/CAssets.h"
#include "forces/CForceObject.h"

#include "model/AmbientOcclusionSample.h"
#include "model/FrameView.h"
#include "model/PlaceholderNode.h"
#include "nodes/start/StartNode.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The host with a progress display that records what the bake shows (not
// the computes it runs) and answers false from one step on.
class BakeTestApp : public ModelTestApp
{
public:
    bool BeginProgress(const char* pTitle, int nSteps, bool) override
    {
        // Other work may open a progress display too. The title decides whether the steps that
        // follow are logged and can be cancelled.
        m_bBake = std::string(pTitle) == "Ambient Occlusion";
        if (m_bBake)
            m_vTitles.push_back(std::string(pTitle) + " " + std::to_string(nSteps));
        // Counts displays of either sort, so a test can tell that each begin was matched by an
        // end.
        ++m_nOpen;
        return true;
    }
    bool StepProgress(int nStep, const char* pMessage) override
    {
        if (!m_bBake)
            return true;
        m_vSteps.push_back(std::to_string(nStep) + " " + pMessage);
        // Cancelling is lasting: with m_nCancelAt at 3, steps 0 to 2 continue, and step 3 and
        // later ones answer false.
        return m_nCancelAt < 0 || nStep < m_nCancelAt;
    }
    void EndProgress() override
    {
        m_bBake = false;
        --m_nOpen;
    }

    bool m_bBake = false;

    int m_nCancelAt = -1; // never
    std::vector<std::string> m_vTitles;
    std::vector<std::string> m_vSteps;
    int m_nOpen = 0;
};

// A node with its own two-sided points per level (normal +Z) that keeps the
// records handed back; it can ask for more records than it gathered.
class OcclusionPointsNode : public CPlaceholderNode
{
public:
    // m_vReceived takes its size from the member m_vLevels, not from the parameter, which has been
    // moved from by then. This needs m_vLevels to be declared before m_vReceived.
    explicit OcclusionPointsNode(std::vector<std::vector<ZelVector3>> levels)
        : CPlaceholderNode("Spine"), m_vLevels(std::move(levels)), m_vReceived(m_vLevels.size())
    {
        // The bounds enclose the points of all levels; the ground band test depends on them for
        // its height range.
        ZelBox box;
        for (const auto& level : m_vLevels)
            for (const ZelVector3& p : level)
                box.GrowToContain(p);
        SetBounds(box);
    }

    NodeOcclusionPass& GetOcclusionPass() override { return m_pass; }

    std::vector<std::vector<ZelVector3>> m_vLevels;
    std::vector<std::vector<std::array<float, 4>>> m_vReceived;
    // Number of records claimed beyond the points gathered, applied on each level.
    size_t m_nExtra = 0;

private:
    class Pass : public NodeChildrenOcclusionPass
    {
    public:
        explicit Pass(OcclusionPointsNode& node)
            : NodeChildrenOcclusionPass(node)
            , m_node(node)
        {
        }

        void GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions, std::vector<float>& normals,
                                     std::vector<uint8_t>& twoSided) override
        {
            // The base class appends its geometry first and the node's own points follow.
            // ApplyOcclusion has to walk in the same order, since only the position in the list
            // ties a result to its point.
            NodeChildrenOcclusionPass::GatherOcclusionGeometry(nLod, nMask, positions, normals, twoSided);
            // The level indexes m_vLevels unchecked, so the model's level count must not exceed
            // the number of levels given to the node.
            for (const ZelVector3& p : m_node.m_vLevels[static_cast<size_t>(nLod)])
            {
                positions.insert(positions.end(), {p.x, p.y, p.z});
                normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
                twoSided.push_back(1);
            }
        }
        void ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex) override
        {
            NodeChildrenOcclusionPass::ApplyOcclusion(nLod, nMask, results, nIndex);
            // nIndex counts floats, four to a record: a bent normal and the occlusion value. It
            // moves on even where no record is left, so the caller can see how much was asked for.
            const size_t nOwn = m_node.m_vLevels[static_cast<size_t>(nLod)].size() + m_node.m_nExtra;
            for (size_t i = 0; i < nOwn; ++i, nIndex += 4)
            {
                // With 3 points there are 12 floats; a fourth record would need 12 + 4 = 16 and is
                // skipped.
                if (nIndex + 4 <= results.size())
                    m_node.m_vReceived[static_cast<size_t>(nLod)].push_back(
                        {results[nIndex], results[nIndex + 1], results[nIndex + 2], results[nIndex + 3]});
            }
        }

    private:
        OcclusionPointsNode& m_node;
    };

    Pass m_pass{*this};
};

class TreeModelAmbientOcclusionTest : public ::testing::Test
{
protected:
    TreeModelAmbientOcclusionTest()
    {
        AmbientOcclusionSettings& settings = m_model.GetBakeTools().GetAmbientOcclusionSettings();
        // Few samples and no blur, offset or ground band, so a result depends on visibility alone
        // unless a test turns one of these on.
        settings.m_nSamples = 4;
        settings.m_fBlur = 0.0f;
        settings.m_fGlobalOffset = 0.0f;
        settings.m_fGroundHeight = 0.0f;
        // The stand-in nodes are placed by hand: no compute may regenerate them.
        m_model.GetCompute().ToggleComputeFreeze();
    }

    OcclusionPointsNode& AddNode(std::vector<std::vector<ZelVector3>> levels)
    {
        // The level count follows the node's data. A second node with fewer levels would lower it
        // for the whole model.
        m_model.GetRootSettings().SetLodCount(static_cast<int>(levels.size()));
        m_vNodes.push_back(std::make_unique<OcclusionPointsNode>(std::move(levels)));
        m_model.GetRootNode()->AddChild(m_vNodes.back().get(), true);
        return *m_vNodes.back();
    }

    // Declared before the model, the app and the renderer are constructed first and outlive it.
    BakeTestApp m_app;
    CpuOcclusionRenderer m_renderer;
    CTreeModel m_model;
    std::vector<std::unique_ptr<OcclusionPointsNode>> m_vNodes; // leave the tree before the model goes
};

// Two levels, points above and below the shadow height, in a known order.
std::vector<std::vector<ZelVector3>> TwoLevels()
{
    // The levels differ in size, 3 points and 2, so records sent to the wrong level fail the count
    // check. With a shadow height of 1 the expected values are 0, 1, 0 and 1, 0.
    return {{{0, 0, 0}, {1, 0, 2}, {0, 1, 0.5f}}, {{1, 1, 2}, {0, 0, 0.2f}}};
}

TEST_F(TreeModelAmbientOcclusionTest, EachLevelGetsItsOwnRecordsInOrder)
{
    OcclusionPointsNode& node = AddNode(TwoLevels());
    m_renderer.m_fShadowHeight = 1.0f;
    m_model.GetBakeTools().ComputeAmbientOcclusion();

    // One camera per sample, shared by both levels: 4 and not 8.
    EXPECT_EQ(m_renderer.m_nCameras, 4);
    EXPECT_EQ(m_renderer.m_nSize, 16); // no view: the smallest target
    for (size_t nLod = 0; nLod < 2; ++nLod)
    {
        const auto& points = node.m_vLevels[nLod];
        const auto& received = node.m_vReceived[nLod];
        ASSERT_EQ(received.size(), points.size()) << nLod;
        for (size_t i = 0; i < points.size(); ++i)
        {
            const float fExpected = points[i].z < 1.0f ? 0.0f : 1.0f;
            EXPECT_EQ(received[i][3], fExpected) << nLod << " " << i;
            const ZelVector3 vBent(received[i][0], received[i][1], received[i][2]);
            EXPECT_NEAR(Length(vBent), 1.0f, 1e-5f);
            // Never seen: its own normal; seen: bent toward the sky.
            EXPECT_GT(vBent.z, fExpected == 0.0f ? 0.999f : 0.0f);
        }
    }
    // The bake switches these modes on for its own use; any left on would affect later drawing.
    EXPECT_TRUE(m_model.GetBakeTools().IsAmbientOcclusionCurrent());
    EXPECT_FALSE(m_model.GetBakeTools().IsRenderingOcclusionBake());
    EXPECT_FALSE(m_model.GetLevelOfDetail().IsLodByIndex());
    EXPECT_FALSE(m_model.GetBakeTools().IsWindSuspended());
    EXPECT_EQ(m_renderer.m_nEnded, 1);
    EXPECT_EQ(m_app.UndoPushesOf("ambient occlusion").size(), 1u);
}

TEST_F(TreeModelAmbientOcclusionTest, ProgressCountsSamplesAndNeverPassesItsTotal)
{
    struct Case
    {
        float fBlur;
        std::vector<std::string> steps;
    };
    // Without blur the total is 4 samples + 1 = 5. With blur it is 7, and the count goes from 5
    // straight to 7. Both runs end exactly on their total.
    const Case aCases[] = {
        {0.0f, {"0 Rendering sample 0...\n", "1 Rendering sample 1...\n", "2 Rendering sample 2...\n",
                "3 Rendering sample 3...\n", "4 Blurring results...", "5 Distributing results..."}},
        {0.5f, {"0 Rendering sample 0...\n", "1 Rendering sample 1...\n", "2 Rendering sample 2...\n",
                "3 Rendering sample 3...\n", "4 Blurring results...", "5 Blurring results...",
                "7 Distributing results..."}},
    };
    AddNode(TwoLevels());
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.fBlur);
        // Both cases bake the same model, so the logs must be emptied for each to see only its own
        // entries.
        m_app.m_vTitles.clear();
        m_app.m_vSteps.clear();
        m_model.GetBakeTools().GetAmbientOcclusionSettings().m_fBlur = c.fBlur;
        m_model.GetBakeTools().ComputeAmbientOcclusion();
        ASSERT_EQ(m_app.m_vTitles.size(), 1u);
        EXPECT_EQ(m_app.m_vTitles[0], c.fBlur > 0.0f ? "Ambient Occlusion 7" : "Ambient Occlusion 5");
        EXPECT_EQ(m_app.m_vSteps, c.steps);
        EXPECT_EQ(m_app.m_nOpen, 0);
    }
}

TEST_F(TreeModelAmbientOcclusionTest, CancelWritesNothingAndRestoresTheModel)
{
    OcclusionPointsNode& node = AddNode(TwoLevels());
    // Taken before the bake, which must put both back even when it is cancelled.
    const uint32_t uiFlags = m_model.GetDrawState().GetDrawFlags();
    const int nMode = m_model.GetDrawState().GetRenderMode();
    m_app.m_nCancelAt = 3; // during the last sample
    m_model.GetBakeTools().ComputeAmbientOcclusion();

    EXPECT_EQ(m_renderer.m_nCameras, 4); // the sample under way still finishes
    EXPECT_TRUE(node.m_vReceived[0].empty());
    EXPECT_TRUE(node.m_vReceived[1].empty());
    EXPECT_EQ(m_app.m_nOpen, 0);
    EXPECT_EQ(m_model.GetDrawState().GetDrawFlags(), uiFlags);
    EXPECT_EQ(m_model.GetDrawState().GetRenderMode(), nMode);
    EXPECT_EQ(m_model.GetLevelOfDetail().GetCurrentLod(), 0);
    // A cancelled bake also reports itself as current, so this state does not tell whether values
    // were written.
    EXPECT_TRUE(m_model.GetBakeTools().IsAmbientOcclusionCurrent());
    EXPECT_FALSE(m_model.GetBakeTools().IsRenderingOcclusionBake());
    EXPECT_FALSE(m_model.GetLevelOfDetail().IsLodByIndex());
    EXPECT_FALSE(m_model.GetBakeTools().IsWindSuspended());
    EXPECT_FALSE(m_model.DropsSavedAmbientOcclusion());
}

TEST_F(TreeModelAmbientOcclusionTest, WithoutQueriesOnlyTheMessageAndTheUndoStep)
{
    // Points are present, so the missing queries are the only reason for the bake to stop. The
    // undo step is pushed all the same, but neither the progress display nor the renderer is
    // started.
    AddNode(TwoLevels());
    m_renderer.m_bQueries = false;
    m_model.GetBakeTools().ComputeAmbientOcclusion();
    EXPECT_EQ(m_app.ConsoleLines(),
              std::vector<std::string>{"<error>Ambient occlusion computations require a graphics card that supports "
                                       "hardware occlusion queries.\n"});
    EXPECT_EQ(m_app.UndoPushesOf("ambient occlusion").size(), 1u);
    EXPECT_TRUE(m_app.m_vTitles.empty());
    EXPECT_EQ(m_renderer.m_nBegun, 0);
}

TEST_F(TreeModelAmbientOcclusionTest, AnEmptyTreeBakesNothingAndIsCurrent)
{
    // No node was added, so there are no points to gather. Having nothing to bake counts as
    // current.
    m_model.GetBakeTools().ComputeAmbientOcclusion();
    EXPECT_EQ(m_renderer.m_nBegun, 0);
    EXPECT_TRUE(m_app.m_vTitles.empty());
    EXPECT_TRUE(m_model.GetBakeTools().IsAmbientOcclusionCurrent());
    EXPECT_FALSE(m_model.GetBakeTools().IsRenderingOcclusionBake());
}

TEST_F(TreeModelAmbientOcclusionTest, TwentyThousandPointsRunThreeBatchesTheLastEmpty)
{
    std::vector<ZelVector3> points;
    // Lays the points out 200 to a row, so no two coincide: point 10001 lies at (1, 50).
    for (int i = 0; i < 20000; ++i)
        points.emplace_back(static_cast<float>(i % 200), static_cast<float>(i / 200), 0.0f);
    AddNode({points});
    m_model.GetBakeTools().GetAmbientOcclusionSettings().m_nSamples = 1;
    m_model.GetBakeTools().ComputeAmbientOcclusion();
    // A batch is closed at 10000 points and the remainder is sent at the end, even when it is
    // 20000 - 2 * 10000 = 0 points. A single sample keeps the list to one round.
    EXPECT_EQ(m_renderer.m_vBatches, (std::vector<size_t>{10000, 10000, 0}));
}

TEST_F(TreeModelAmbientOcclusionTest, NoSamplesGiveTheOffsetAndTheOwnNormal)
{
    OcclusionPointsNode& node = AddNode(TwoLevels());
    AmbientOcclusionSettings& settings = m_model.GetBakeTools().GetAmbientOcclusionSettings();
    settings.m_nSamples = -3; // as none
    settings.m_fGlobalOffset = 0.25f;
    m_model.GetBakeTools().ComputeAmbientOcclusion();
    EXPECT_EQ(m_renderer.m_nCameras, 0);
    ASSERT_EQ(node.m_vReceived[1].size(), 2u);
    // With no visibility gathered the value is 0 + 0.25, and the bent normal falls back to the
    // point's own +Z.
    for (const auto& record : node.m_vReceived[1])
        EXPECT_EQ(record, (std::array<float, 4>{0.0f, 0.0f, 1.0f, 0.25f}));
}

TEST_F(TreeModelAmbientOcclusionTest, GroundBandLimitsLowPoints)
{
    // Box z from 0 to 2; the band is its lowest quarter (0.5) with exponent 1.
    OcclusionPointsNode& node = AddNode({{{0, 0, 0}, {1, 0, 0.25f}, {0, 1, 2}}});
    AmbientOcclusionSettings& settings = m_model.GetBakeTools().GetAmbientOcclusionSettings();
    settings.m_fGroundHeight = 0.25f;
    settings.m_fGroundEffect = 0.1f;
    settings.m_fGlobalOffset = 0.1f;
    m_model.GetBakeTools().ComputeAmbientOcclusion();
    ASSERT_EQ(node.m_vReceived[0].size(), 3u);
    // Height within the band sets the limit and the offset is added afterwards: z = 0 gives 0 +
    // 0.1, z = 0.25 is halfway up and gives 0.5 + 0.1, and z = 2 lies above the band and gives 1 +
    // 0.1. The result is not capped at 1.
    EXPECT_NEAR(node.m_vReceived[0][0][3], 0.1f, 1e-6f);
    EXPECT_NEAR(node.m_vReceived[0][1][3], 0.6f, 1e-6f);
    EXPECT_NEAR(node.m_vReceived[0][2][3], 1.1f, 1e-6f);
}

TEST_F(TreeModelAmbientOcclusionTest, AConsumerAskingForMoreReadsNothingPastTheResults)
{
    OcclusionPointsNode& node = AddNode(TwoLevels());
    node.m_nExtra = 2;
    m_model.GetBakeTools().ComputeAmbientOcclusion();
    EXPECT_EQ(node.m_vReceived[0].size(), 3u);
    // Level 0 asks for 3 + 2 = 5 records. Level 1 asks for too many as well, 4 against 2, yet only
    // one message appears for the whole bake.
    EXPECT_EQ(m_app.CountConsole("<error>Ambient occlusion: level 0 asked for 5 results but 3 points"), 1u);
    EXPECT_EQ(m_app.CountConsole("asked for"), 1u);
}

// A mesh force over one upward triangle at height z; only occluding unless
// included.
CForceObject* AddTriangleForce(CTreeModel& model, float z, bool bIncluded)
{
    // The corners run counterclockwise seen from above, so the winding agrees with the +Z normals.
    const ZelVector3 vUp(0, 0, 1);
    return AddMeshForce(model, {{0, 0, z}, {1, 0, z}, {0, 1, z}}, {vUp, vUp, vUp}, {0, 1, 2}, bIncluded);
}

TEST_F(TreeModelAmbientOcclusionTest, AnOccludingForceIsDrawnButGetsNoValues)
{
    AddNode({{{0, 0, 0}, {0, 0, 3}}});
    AddTriangleForce(m_model, 2.0f, true);
    // It lies below the shadow height of 2.5. Had it been baked its value would have dropped to 0,
    // so the 1 found at the end shows that it was left out.
    CForceObject* pOccluder = AddTriangleForce(m_model, 1.0f, false);
    m_renderer.m_fShadowHeight = 2.5f;
    m_model.GetBakeTools().ComputeAmbientOcclusion();
    // Both drawn once per sample and level.
    EXPECT_EQ(m_renderer.m_nOccluders, 2 * 4);
    const NodeSkinVertexExtra* pOccluderExtras = pOccluder->GetMeshLods()[0].m_cSkin.GetExtras();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pOccluderExtras[i].m_afAmbientOcclusion[3], 1.0f) << i; // untouched
}

TEST_F(TreeModelAmbientOcclusionTest, IncludedForcesGetTheirOwnValues)
{
    AddNode({{{0, 0, 0}, {0, 0, 3}}});
    CForceObject* pShaded = AddTriangleForce(m_model, 1.0f, true);
    CForceObject* pLit = AddTriangleForce(m_model, 3.0f, true);
    // Both forces need a real material here; the assertion stops the test early instead of letting
    // the value checks fail for another reason.
    ASSERT_GT(pShaded->FindProperty("Mesh:Material:Material")->GetInt(), 0);
    ASSERT_GT(pLit->FindProperty("Mesh:Material:Material")->GetInt(), 0);
    // The height lies between the triangles at 1 and 3, so values handed to the wrong force would
    // fail both checks.
    m_renderer.m_fShadowHeight = 2.5f;
    m_model.GetBakeTools().ComputeAmbientOcclusion();
    const NodeSkinVertexExtra* pShadedExtras = pShaded->GetMeshLods()[0].m_cSkin.GetExtras();
    const NodeSkinVertexExtra* pLitExtras = pLit->GetMeshLods()[0].m_cSkin.GetExtras();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_LT(pShadedExtras[i].m_afAmbientOcclusion[3], 0.5f) << i;
        EXPECT_GT(pLitExtras[i].m_afAmbientOcclusion[3], 0.5f) << i;
    }
}

TEST(AmbientOcclusionSettingsTest, OutOfRangeValuesTakeTheirDefaults)
{
    AmbientOcclusionSettings settings;
    settings.m_nSamples = -2;
    settings.m_fBlur = -1.0f;
    settings.m_fGlobalOffset = std::nanf("");
    settings.m_fSkyInfluence = 0.5f;
    settings.m_fGroundEffect = INFINITY;
    settings.m_fGroundHeight = 0.0f;
    EXPECT_TRUE(RepairAmbientOcclusionSettings(settings));
    const AmbientOcclusionSettings defaults;
    // The repair leaves a negative sample count alone; the bake itself treats it as no samples.
    // Negative blur and values that are not finite take their defaults, while a ground height of 0
    // is valid and stays.
    EXPECT_EQ(settings.m_nSamples, -2);
    EXPECT_EQ(settings.m_fBlur, defaults.m_fBlur);
    EXPECT_EQ(settings.m_fGlobalOffset, defaults.m_fGlobalOffset);
    EXPECT_EQ(settings.m_fSkyInfluence, 0.5f);
    EXPECT_EQ(settings.m_fGroundEffect, defaults.m_fGroundEffect);
    EXPECT_EQ(settings.m_fGroundHeight, 0.0f);
    // The result tells whether anything was changed, so a second pass over repaired settings
    // reports false.
    EXPECT_FALSE(RepairAmbientOcclusionSettings(settings));
}

} // namespace
