/*
 * Checks what a zone hands to the drawing passes: entries for the instance batch, gathered
 * triangles, guide lines and points, and selection marks. A recording model collects the batch
 * entries, while real render batches and immediate mode buffers collect the rest. Zones are
 * computed first, skeleton before geometry; then the occasion (view, screenshot or bake) is set
 * and all passes are run together for level 0. The occasion lives in the shared application and
 * model, so it stays in force until the next change.
 */
#include "ZoneTestFixture.h"

#include "../../node/StandInTreeModel.h"
#include "ZelImmediateModeBuffer.h"
#include "node/RenderBatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Records the skins the batch pass hands over.
class BatchRecorder : public StandInTreeModel
{
public:
    // Holds the three arguments the tests look at. The skin is the zone's own and not a copy: the
    // tests compare its address, so an entry is good only as long as the zone keeps its skins.
    struct Entry
    {
        int nCategory;
        uint32_t uiMaterial;
        NodeSkin* pSkin;
    };
    // The unnamed arguments are dropped. Entries pile up over calls until a test clears the list.
    void AddToRenderBatch(int nCategory, int, int, uint32_t uiMaterial, NodeSkin* pSkin, int, int) override
    {
        m_vEntries.push_back({nCategory, uiMaterial, pSkin});
    }
    std::vector<Entry> m_vEntries;
};

// What the view, a screenshot and the bake get from a zone.
enum class Occasion
{
    kView,
    kScreenshot,
    kBake
};

// Builds computed disc and mesh zones and runs every pass over one of them at a time, so the
// counts belong to that zone alone.
class ZoneDrawing : public ZoneTest
{
protected:
    // Sets both switches on each call, so nothing of the previous occasion remains. The view is
    // the state with both off.
    void SetOccasion(Occasion eOccasion)
    {
        m_app.m_bHideGuides = eOccasion == Occasion::kScreenshot;
        m_model.GetBakeTools().SetAmbientOcclusionBaking(eOccasion == Occasion::kBake);
    }

    // Skeleton first, then geometry: both have to be done before the passes have something to
    // draw.
    CZoneNode* AddDisc(float fRadius)
    {
        CZoneNode* pZone = AddZone();
        SetFloat(pZone, Zone::kRadius, fRadius);
        pZone->ComputeSkeleton();
        pZone->ComputeGeometry();
        return pZone;
    }

    // The default material 5 differs from 0, so a test can tell the mesh's own material from the
    // zero used for a mesh out of the model.
    CZoneNode* AddMeshZone(bool bIncludeInModel, bool bApplyWind, int nMaterial = 5)
    {
        CZoneNode* pZone = AddZone();
        SetBool(pZone, Zone::kMeshesEnable, true);
        SetBool(pZone, Zone::kIncludeInModel, bIncludeInModel);
        SetBool(pZone, Zone::kApplyWind, bApplyWind);
        SetMesh(pZone, AddSquareMesh(), nMaterial);
        pZone->ComputeSkeleton();
        pZone->ComputeGeometry();
        return pZone;
    }

    // What every pass gives for the zone on level 0.
    struct Output
    {
        std::vector<BatchRecorder::Entry> entries;
        uint32_t uiWindIndices = 0;  // the branch-geometry gathering
        uint32_t uiMeshIndices = 0;  // the zone-geometry gathering
        int nGatheredLineVertices = 0;
        int nGatheredPointVertices = 0;
    };
    // Runs the instance pass and both gatherings with fresh collectors. The material filter goes
    // to the gatherings and not to the instance pass; its default of -1 lets every mesh through
    // here.
    static Output RunPasses(CZoneNode* pZone, int nMaterial = -1)
    {
        Output out;
        BatchRecorder recorder;
        pZone->GetDrawing().AddInstanceGeometry(&recorder, 0, 0, 1, false);
        out.entries = recorder.m_vEntries;
        ZelImmediateModeBuffer solid;
        ZelImmediateModeBuffer lines;
        ZelImmediateModeBuffer points;
        {
            RenderBatch wind;
            // This batch gets no guide buffers, so the lines and points counted at the end come
            // from the zone pass alone.
            pZone->GetDrawing().AddGeometry(GeometryPass::Branch, 0, true, nMaterial, 0, &wind, nullptr);
            out.uiWindIndices = wind.GetIndexCount();
            RenderBatch mesh;
            // The buffers are declared outside the block and so outlive the batch that points to
            // them.
            mesh.SetGuideBuffers(&lines, &points);
            pZone->GetDrawing().AddGeometry(GeometryPass::Zone, 0, true, nMaterial, 0, &mesh, nullptr);
            out.uiMeshIndices = mesh.GetIndexCount();
        }
        out.nGatheredLineVertices = lines.GetVertexCount();
        out.nGatheredPointVertices = points.GetVertexCount();
        return out;
    }
};

TEST_F(ZoneDrawing, ADiscIsDrawnInTheViewAloneAsItsOutlineAndGatheredCircle)
{
    CZoneNode* pZone = AddDisc(1.0f);
    ASSERT_FALSE(pZone->IsMeshActive());

    SetOccasion(Occasion::kView);
    const Output view = RunPasses(pZone);
    ASSERT_EQ(1u, view.entries.size());
    // The category tells the kinds apart: 14 for a disc, 13 for a still mesh and 0 for a mesh that
    // goes with the branches.
    EXPECT_EQ(14, view.entries[0].nCategory);
    EXPECT_EQ(0u, view.entries[0].uiMaterial);
    EXPECT_EQ(&pZone->m_skinOutline, view.entries[0].pSkin);
    // Radius 1: 32 - int(-10) = 42 segments, one more line for the radius.
    EXPECT_EQ(44u, pZone->m_skinOutline.GetVertexCount());
    // The radius line adds two vertices and two indices to the circle: 42 + 2 = 44 and 84 + 2 =
    // 86. The gathered circle below has no such line and stays at 84.
    EXPECT_EQ(2u * 42u + 2u, pZone->m_skinOutline.GetIndexCount());
    EXPECT_EQ(2 * 42, view.nGatheredLineVertices) << "42 line pairs";
    EXPECT_EQ(2, view.nGatheredPointVertices) << "the centre and the end of the radius";
    EXPECT_EQ(0u, view.uiWindIndices + view.uiMeshIndices);

    for (Occasion eOccasion : {Occasion::kScreenshot, Occasion::kBake})
    {
        SetOccasion(eOccasion);
        const Output out = RunPasses(pZone);
        EXPECT_TRUE(out.entries.empty()) << static_cast<int>(eOccasion);
        EXPECT_EQ(0, out.nGatheredLineVertices + out.nGatheredPointVertices) << static_cast<int>(eOccasion);
    }
}

TEST_F(ZoneDrawing, AMeshOutOfTheModelIsDrawnWithMaterialZeroInTheViewAlone)
{
    struct Case
    {
        Occasion eOccasion;
        bool bInclude;
        size_t nEntries;
        uint32_t uiMaterial;
        bool bGathered;
    };
    // A mesh out of the model appears in the view alone and with material 0. One in the model
    // appears on all three occasions with its own material 5.
    const Case cases[] = {
        {Occasion::kView, false, 1, 0, true},      {Occasion::kScreenshot, false, 0, 0, false},
        {Occasion::kBake, false, 0, 0, false},     {Occasion::kView, true, 1, 5, true},
        {Occasion::kScreenshot, true, 1, 5, true}, {Occasion::kBake, true, 1, 5, true},
    };
    for (const Case& c : cases)
    {
        CZoneNode* pZone = AddMeshZone(c.bInclude, false);
        // Stops before the skin list is used, since the checks below take the address of level 0's
        // skin.
        ASSERT_TRUE(pZone->IsMeshActive());
        SetOccasion(c.eOccasion);
        const Output out = RunPasses(pZone);
        const std::string strCase = "occasion " + std::to_string(static_cast<int>(c.eOccasion)) + " include " +
                                    std::to_string(c.bInclude);
        ASSERT_EQ(c.nEntries, out.entries.size()) << strCase;
        if (c.nEntries > 0)
        {
            EXPECT_EQ(13, out.entries[0].nCategory) << strCase;
            EXPECT_EQ(c.uiMaterial, out.entries[0].uiMaterial) << strCase;
            EXPECT_EQ(&pZone->m_vSkins[0], out.entries[0].pSkin) << strCase;
        }
        // The square is two triangles, hence 6 indices.
        EXPECT_EQ(c.bGathered ? 6u : 0u, out.uiMeshIndices) << strCase;
        EXPECT_EQ(0u, out.uiWindIndices) << strCase;
        // The material filter counts a mesh out of the model as material 0.
        EXPECT_EQ(c.bGathered, RunPasses(pZone, static_cast<int>(c.uiMaterial)).uiMeshIndices > 0) << strCase;
        // No case uses material 9, so the filter has to leave out every mesh, whatever the
        // occasion.
        EXPECT_EQ(0u, RunPasses(pZone, 9).uiMeshIndices) << strCase;
    }
}

// Two zones that differ only in the wind setting are run through the same passes. The six indices
// move from one gathering to the other, so the mesh is not drawn twice.
TEST_F(ZoneDrawing, ApplyWindMovesTheMeshToBranchGeometryAndSwapsTheGathering)
{
    CZoneNode* pStill = AddMeshZone(true, false);
    CZoneNode* pWindy = AddMeshZone(true, true);
    const Output still = RunPasses(pStill);
    const Output windy = RunPasses(pWindy);
    ASSERT_EQ(1u, still.entries.size());
    ASSERT_EQ(1u, windy.entries.size());
    EXPECT_EQ(13, still.entries[0].nCategory);
    EXPECT_EQ(0, windy.entries[0].nCategory);
    EXPECT_EQ(6u, still.uiMeshIndices);
    EXPECT_EQ(0u, still.uiWindIndices);
    EXPECT_EQ(0u, windy.uiMeshIndices);
    EXPECT_EQ(6u, windy.uiWindIndices);

    // The bake gathers a windy mesh out of the model, not a still one.
    SetOccasion(Occasion::kBake);
    EXPECT_EQ(6u, RunPasses(AddMeshZone(false, true)).uiWindIndices);
    EXPECT_EQ(0u, RunPasses(AddMeshZone(false, false)).uiMeshIndices);
}

TEST_F(ZoneDrawing, HiddenDisabledAndUnselectedZonesAreLeftOut)
{
    CZoneNode* pZone = AddMeshZone(true, false);
    BatchRecorder recorder;
    // The last argument limits the pass to selected zones. Selection is set on the generator, not
    // on the zone itself.
    pZone->GetDrawing().AddInstanceGeometry(&recorder, 0, 0, 1, true);
    EXPECT_TRUE(recorder.m_vEntries.empty()) << "the selected-only pass";
    m_pGenerator->SetSelected(true);
    pZone->GetDrawing().AddInstanceGeometry(&recorder, 0, 0, 1, true);
    // The recorder was not cleared in between, so one entry also confirms that the unselected call
    // added none.
    EXPECT_EQ(1u, recorder.m_vEntries.size());

    // A level past the skins, a hidden generator, a disabled node.
    recorder.m_vEntries.clear();
    // Levels count from 0, so the number of skins is the first level that does not exist.
    pZone->GetDrawing().AddInstanceGeometry(&recorder, static_cast<int>(pZone->m_vSkins.size()), 0, 1, false);
    EXPECT_TRUE(recorder.m_vEntries.empty());
    m_pGenerator->SetHidden(true);
    EXPECT_TRUE(RunPasses(pZone).entries.empty());
    EXPECT_EQ(0u, RunPasses(pZone).uiMeshIndices);
    // Each switch is put back before the next is tried, so a missing entry has one possible cause.
    m_pGenerator->SetHidden(false);
    pZone->SetDisabled(true);
    EXPECT_TRUE(RunPasses(pZone).entries.empty());

    // Without the zones draw flag nothing is gathered.
    pZone->SetDisabled(false);
    // Clears this one bit and keeps the other draw flags. The instance pass does not look at it,
    // which is why one entry is still expected below.
    m_model.GetDrawState().SetDrawFlags(m_model.GetDrawState().GetDrawFlags() & ~0x200u);
    EXPECT_EQ(0u, RunPasses(pZone).uiMeshIndices);
    EXPECT_EQ(1u, RunPasses(pZone).entries.size());
}

TEST_F(ZoneDrawing, SelectionMarksAreTheDiscOrTheMeshVertices)
{
    CZoneNode* pDisc = AddDisc(1.0f);
    CZoneNode* pMesh = AddMeshZone(true, false);
    for (CZoneNode* pZone : {pDisc, pMesh})
    {
        ZelImmediateModeBuffer lines;
        ZelImmediateModeBuffer points;
        // The last argument says whether the zone is selected, and the one before it suppresses
        // the marks. Marks appear only for the pair false, true.
        pZone->GetDrawing().AddSelectionOverlay(false, 0, &lines, &points, false, false);
        EXPECT_EQ(0, lines.GetVertexCount() + points.GetVertexCount()) << "unselected";
        pZone->GetDrawing().AddSelectionOverlay(false, 0, &lines, &points, true, true);
        EXPECT_EQ(0, lines.GetVertexCount() + points.GetVertexCount()) << "suppressed";
        pZone->GetDrawing().AddSelectionOverlay(false, 0, &lines, &points, false, true);
        if (pZone == pDisc)
        {
            // 42 segments with two ends each, and the two points of the disc; a mesh instead gives
            // one point for each vertex and no lines.
            EXPECT_EQ(84, lines.GetVertexCount());
            EXPECT_EQ(2, points.GetVertexCount());
        }
        else
        {
            EXPECT_EQ(0, lines.GetVertexCount());
            EXPECT_EQ(static_cast<int>(pZone->m_vSkins[0].GetVertexCount()), points.GetVertexCount());
        }
    }
}
} // namespace
