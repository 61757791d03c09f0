// The tree model's scene drawing without GL: the render-mode toggles and the
// shader switch, the plan of a draw for every mode, style and pass, and the
// statistics and drawing order of the render batches with the forces'
// overlays of the level, and the guide sets of the still and the
// low-detail navigated view (through recording renderers).

#include "ModelTestFixture.h"

#include "../node/NodeDrawDoubles.h"
#include "../node/StandInNode.h"

#include "ZelImmediateModeBuffer.h"
#include "ZelProperty.h"
#include "ZelRgba.h"
#include "assets/CAssets.h"
#include "forces/CForceObject.h"
#include "forces/ForceDrawing.h"
#include "forces/ForceRenderer.h"
#include "model/DrawCategory.h"
#include "model/DrawPlan.h"
#include "model/FrameView.h"
#include "model/LightMatrix.h"
#include "model/SceneRenderer.h"
#include "node/NodeSkin.h"
#include "node/OverlayRenderer.h"
#include "node/RenderBatchRenderer.h"
#include "wind/CFan.h"
#include "wind/FanDrawing.h"
#include "wind/FanRenderer.h"
#include "wind/FanResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{

// --- drawing state -----------------------------------------------------------------------------------

using SceneDrawingState = ModelTest;

TEST_F(SceneDrawingState, AFreshModelDrawsRealisticWithBonesFrameHintsAndNormalsHidden)
{
    // Mode 11 is the realistic mode that the toggle tests leave and come back to; mode 0 is the
    // wireframe.
    EXPECT_EQ(11, m_model.GetDrawState().GetRenderMode());
    // Of the 32 bits only 0x1E0 is clear, that is 0x20, 0x40, 0x80 and 0x100. Later tests switch
    // two of them on by hand: 0x40 for the guides and 0x100 for the vertex frames.
    EXPECT_EQ(0xFFFFFE1Fu, m_model.GetDrawState().GetDrawFlags());
    EXPECT_TRUE(m_model.GetDrawState().IsSelectionChangeMarked()) << "the selected batches are built at the first draw";
    EXPECT_FALSE(m_model.GetDrawState().IsHighlightRequested());
    EXPECT_FALSE(m_model.GetDrawState().IsShadowPass());
    EXPECT_EQ(0.0f, m_model.GetSceneDrawing().GetFrameTime());
}

TEST_F(SceneDrawingState, TheDefaultModeToggleGoesToWireframeAndBack)
{
    // The dirty flag and the recorded requests are cleared first, so that what is found afterwards
    // can only come from the toggle.
    m_model.GetDrawState().SetAllBatchesDirty(false);
    m_app.ClearRecords();
    m_model.GetDrawState().ToggleDefaultRenderMode();
    EXPECT_EQ(0, m_model.GetDrawState().GetRenderMode());
    EXPECT_EQ(11, m_model.GetDrawState().GetPreviousRenderMode());
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
    EXPECT_TRUE(m_model.GetDrawState().IsSelectionChangeMarked());
    EXPECT_TRUE(m_model.GetOverlays().AreGuidesDirty());
    // One toggle sets several dirty flags but asks for a single view update and a single refresh
    // of the tree window.
    EXPECT_EQ(1, m_app.ViewUpdateRequests());
    EXPECT_EQ(1, m_app.TreeWindowRefreshRequests());

    // The second toggle starts in mode 0 and therefore goes back to the realistic mode instead of
    // into the wireframe again.
    m_model.GetDrawState().ToggleDefaultRenderMode();
    EXPECT_EQ(11, m_model.GetDrawState().GetRenderMode());

    // From another mode the toggle remembers that mode; restoring goes back.
    m_model.GetDrawState().SetRenderMode(4);
    m_model.GetDrawState().ToggleDefaultRenderMode();
    EXPECT_EQ(4, m_model.GetDrawState().GetPreviousRenderMode());
    // Restoring swaps the two modes: current 0 with previous 4 becomes current 4 with previous 0,
    // so a second restore would have a mode to return to.
    m_model.GetDrawState().RestorePreviousRenderMode();
    EXPECT_EQ(4, m_model.GetDrawState().GetRenderMode());
    EXPECT_EQ(0, m_model.GetDrawState().GetPreviousRenderMode());
}

TEST_F(SceneDrawingState, SwitchingShadersOffClearsTheShaderBitAndAsksForAReload)
{
    // Both flags must be down before the switch, otherwise the checks for a shader reload and for
    // dirty batches would pass without it.
    m_model.GetBatches().SetShadersDirty(false);
    m_model.GetDrawState().SetAllBatchesDirty(false);
    m_app.ClearRecords();
    m_model.GetDrawState().SetUseShaders(false);
    // The shader switch lives in two places, bit 0x800 of the draw flags and the batches' own
    // state, and one call has to keep them in step.
    EXPECT_EQ(0u, m_model.GetDrawState().GetDrawFlags() & 0x800u);
    EXPECT_TRUE(m_model.GetBatches().AreShadersOff());
    EXPECT_TRUE(m_model.GetBatches().AreShadersDirty());
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
    EXPECT_EQ(1, m_app.ViewUpdateRequests());

    m_model.GetDrawState().SetUseShaders(true);
    EXPECT_NE(0u, m_model.GetDrawState().GetDrawFlags() & 0x800u);
    EXPECT_FALSE(m_model.GetBatches().AreShadersOff());
    // Switching on only withdraws the wish for no shaders. Whether they are in use is a separate
    // state that stays false until they have been loaded again.
    EXPECT_FALSE(m_model.GetBatches().AreShadersInUse()) << "not before the reload";
}

TEST_F(SceneDrawingState, TheLightMatrixStaysFiniteForADirectionSlightlyOffUnitLength)
{
    // Rounding can leave a normalised direction a little longer than 1. The square root of 1 - z*z
    // or the arc sine of such a z is NaN, which would spread through the matrix. The exact 1.0
    // covers a view straight along the axis, where x and y give no heading.
    for (float fZ : {1.0000001f, -1.00001f, 1.0f})
    {
        SCOPED_TRACE(fZ);
        FrameView view;
        view.m_afCameraDirection[0] = 0.0f;
        view.m_afCameraDirection[1] = 0.0f;
        view.m_afCameraDirection[2] = fZ;
        // The draw derives the light matrix from the camera direction of the view and publishes it
        // too, so both copies are read after it.
        m_model.GetSceneDrawing().Draw(view);
        const ZelMatrix4& matrix = m_model.GetSceneDrawing().GetLightMatrix();
        const ZelMatrix4& published = LightMatrix::GetPublishedTranspose();
        for (int r = 0; r < 4; ++r)
        {
            for (int c = 0; c < 4; ++c)
            {
                // Both copies are checked for each element. NaN never equals itself, so a NaN
                // would fail the comparison with the published copy as well.
                EXPECT_TRUE(std::isfinite(matrix.At(r, c))) << r << ", " << c;
                EXPECT_EQ(matrix.At(r, c), published.At(c, r)) << "the process-wide copy is transposed";
            }
        }
    }
}

// --- the plan of a draw ---------------------------------------------------------------------------------

TEST(DrawPlan, StateAndStepsFollowTheModeTheStyleAndThePass)
{
    using P = DrawPlan;
    // A pass folds two inputs of the plan into one value: kShadow sets only the shadow flag, kPick
    // only the picking flag and kShadowOfPickingView both. The last one shows which of the two
    // wins.
    enum Pass
    {
        kNormal,
        kShadow,
        kPick,
        kShadowOfPickingView
    };
    // Transparency: 'u' untouched, 'a' applied, 'x' invalid.
    struct Case
    {
        // A row holds the inputs first and then the expected plan, in the order of the members.
        // The rows are filled by position, so a new member belongs at the end with a default, as
        // m_bWind has, or all rows must change.
        const char* m_pName;
        int m_nMode;
        int m_nStyle;
        Pass m_ePass;
        char m_cTransparency;
        bool m_bCoverage, m_bBlending, m_bAlphaTest;
        bool m_bOverdraw, m_bWireframe, m_bShadowState;
        std::vector<P::Step> m_vSteps;
        bool m_bWind = false;
    };
    // The order is part of the expectation: the batches come first, and the highlight, the outline
    // and the guides are drawn over them.
    const std::vector<P::Step> kAll = {P::kBatches, P::kBillboardPlane, P::kSelectionHighlight, P::kHoverOutline,
                                       P::kNodeGuides};
    // The styles 0 to 4 choose among coverage, blending and alpha test; style 0 gives coverage
    // with alpha test here. An invalid style turns all three off but keeps every step, so the tree
    // is still drawn. Overdraw and the shadow and picking passes leave the transparency state
    // untouched, whatever the style.
    const Case cases[] = {
        {"style 0 best available", 11, 0, kNormal, 'a', true, false, true, false, false, false, kAll},
        {"style 1 alpha test only", 11, 1, kNormal, 'a', false, false, true, false, false, false, kAll},
        {"style 2 blending only", 11, 2, kNormal, 'a', false, true, false, false, false, false, kAll},
        {"style 3 both", 11, 3, kNormal, 'a', false, true, true, false, false, false, kAll},
        {"style 4 none", 11, 4, kNormal, 'a', false, false, false, false, false, false, kAll},
        {"style 7 invalid", 11, 7, kNormal, 'x', false, false, false, false, false, false, kAll},
        {"style -1 invalid", 11, -1, kNormal, 'x', false, false, false, false, false, false, kAll},
        {"wireframe keeps the style", 0, 2, kNormal, 'a', false, true, false, false, true, false, kAll},
        {"overdraw has no style", 6, 3, kNormal, 'u', false, false, false, true, false, false, kAll},
        {"shadow pass", 11, 3, kShadow, 'u', false, false, false, false, false, true, {P::kBatches}},
        {"shadow pass of a picking view", 11, 0, kShadowOfPickingView, 'u', false, false, false, false, false, true, {P::kBatches}},
        {"picking pass", 11, 0, kPick, 'u', false, false, false, false, false, false, {}},
        {"wind plane last", 11, 1, kNormal, 'a', false, false, true, false, false, false,
         {P::kBatches, P::kBillboardPlane, P::kSelectionHighlight, P::kHoverOutline, P::kNodeGuides, P::kWindPlane},
         true},
        {"wind plane in the shadow map", 11, 1, kShadow, 'u', false, false, false, false, false, true,
         {P::kBatches, P::kWindPlane}, true},
        {"no wind plane when picking", 11, 1, kPick, 'u', false, false, false, false, false, false, {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        P::Inputs in;
        in.m_nRenderMode = c.m_nMode;
        in.m_nTransparencyStyle = c.m_nStyle;
        // With both flags set the plan must equal that of a plain shadow pass: the batches are
        // drawn and nothing is reduced to picking.
        in.m_bShadowPass = c.m_ePass == kShadow || c.m_ePass == kShadowOfPickingView;
        in.m_bPicking = c.m_ePass == kPick || c.m_ePass == kShadowOfPickingView;
        in.m_bShadersInUse = true;
        in.m_bWindPlane = c.m_bWind;
        const P plan = P::Build(in);
        EXPECT_FALSE(plan.m_bSkip);
        // The two comparisons together cover three outcomes, because a row marked 'u' demands that
        // the plan is neither applied nor invalid.
        EXPECT_EQ(c.m_cTransparency == 'a', plan.m_eTransparency == P::kTransparencyApplied);
        EXPECT_EQ(c.m_cTransparency == 'x', plan.m_eTransparency == P::kTransparencyInvalid);
        EXPECT_EQ(c.m_bCoverage, plan.m_bAlphaToCoverage);
        EXPECT_EQ(c.m_bBlending, plan.m_bBlending);
        EXPECT_EQ(c.m_bAlphaTest, plan.m_bAlphaTest);
        EXPECT_EQ(c.m_bOverdraw, plan.m_bOverdrawState);
        EXPECT_EQ(c.m_bWireframe, plan.m_bWireframeState);
        EXPECT_EQ(c.m_bShadowState, plan.m_bShadowState);
        // The plan keeps its steps in an array with a separate count, so only the first m_nSteps
        // entries mean anything and are copied for the comparison.
        EXPECT_EQ(c.m_vSteps, std::vector<P::Step>(plan.m_aSteps, plan.m_aSteps + plan.m_nSteps));
        // A pick-only plan has no steps at all. A shadow pass is never pick-only, even when its
        // view is a picking one.
        EXPECT_EQ(in.m_bPicking && !in.m_bShadowPass, plan.m_bPickOnly);
        EXPECT_TRUE(plan.m_bUploadConstants);
        // The time is measured for normal draws only; a shadow or picking pass would otherwise be
        // taken for a frame of its own.
        EXPECT_EQ(!in.m_bShadowPass && !plan.m_bPickOnly, plan.m_bMeasureFrameTime);
    }
}

TEST(DrawPlan, SuppressionLodByIndexAndTheDegradedDisplay)
{
    DrawPlan::Inputs in;
    in.m_bSuppressDraw = true;
    EXPECT_TRUE(DrawPlan::Build(in).m_bSkip);
    // The same inputs are kept and only the shadow flag is added, so the changed answer is due to
    // that flag alone. The last check of the test uses them once more.
    in.m_bShadowPass = true;
    EXPECT_FALSE(DrawPlan::Build(in).m_bSkip) << "the shadow pass ignores the screenshot's request";

    // Style 7 would be reported as invalid in a normal draw. With the level chosen by index the
    // style is not looked at, so the plan stays untouched instead.
    DrawPlan::Inputs bake;
    bake.m_bLodByIndex = true;
    bake.m_nTransparencyStyle = 7;
    EXPECT_EQ(DrawPlan::kTransparencyUntouched, DrawPlan::Build(bake).m_eTransparency);

    // While navigation is degraded, the brackets take the place of the highlight, the hover
    // outline and the node guides.
    DrawPlan::Inputs degraded;
    degraded.m_bNavigationDegraded = true;
    const DrawPlan plan = DrawPlan::Build(degraded);
    EXPECT_TRUE(plan.m_bDegradedDisplay);
    EXPECT_EQ((std::vector<DrawPlan::Step>{DrawPlan::kBatches, DrawPlan::kBillboardPlane, DrawPlan::kDegradedBrackets}),
              std::vector<DrawPlan::Step>(plan.m_aSteps, plan.m_aSteps + plan.m_nSteps));
    degraded.m_bWindPlane = true;
    const DrawPlan windy = DrawPlan::Build(degraded);
    // The three steps of the degraded display plus the wind plane make four. The count is asserted
    // because the next line reads the fourth entry.
    ASSERT_EQ(4, windy.m_nSteps);
    EXPECT_EQ(DrawPlan::kWindPlane, windy.m_aSteps[3]) << "after the brackets";
    // These inputs never had the shaders set as in use. They are still a shadow pass, so the plan
    // is not skipped and the missing upload really comes from the missing shaders.
    EXPECT_FALSE(DrawPlan::Build(in).m_bUploadConstants) << "without shaders no constants";
}

TEST(DrawCategory, BitsAndBatchStates)
{
    // Several categories share a bit, so one flag hides them together: 0x4 covers the categories 0
    // to 3, 0x1 covers 5 and 7, 0x2 covers 6, 8 and 16, and 0x200 covers 13 and 14.
    const uint32_t kBits[DrawCategory::kCount] = {0x4,  0x4,   0x4,  0x4,   0x8,   0x1,   0x2,   0x1,  0x2,
                                                  0x10, 0x80,  0x100, 0x20, 0x200, 0x200, 0x400, 0x2};
    for (int i = 0; i < DrawCategory::kCount; ++i)
        EXPECT_EQ(kBits[i], DrawCategory::ShowBit(i)) << i;
    // One past the end and one before the start both give no bit. Masked with any draw flags the
    // result is 0, so an unknown category is never shown.
    EXPECT_EQ(0u, DrawCategory::ShowBit(17));
    EXPECT_EQ(0u, DrawCategory::ShowBit(-1));

    struct Case
    {
        int m_nCategory;
        float m_fFactor, m_fUnits;
        bool m_bZone, m_bTranslucent;
    };
    // The rows pick categories with and without a depth offset. Only 13 has the larger offset of 2
    // and 4 together with the zone blend, and only 14 is translucent, without an offset.
    const Case cases[] = {{0, 1, 2, false, false},  {1, 0, 0, false, false},  {3, 0, 0, false, false},
                          {8, 1, 2, false, false},  {13, 2, 4, true, false},  {14, 0, 0, false, true},
                          {15, 1, 2, false, false}, {16, 0, 0, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_nCategory);
        const DrawCategory::State state = DrawCategory::BatchState(c.m_nCategory);
        // The offset switch is expected exactly where the factor is not zero, so the table needs
        // no column of its own for it.
        EXPECT_EQ(c.m_fFactor != 0.0f, state.m_bPolygonOffset);
        EXPECT_EQ(c.m_fFactor, state.m_fOffsetFactor);
        EXPECT_EQ(c.m_fUnits, state.m_fOffsetUnits);
        EXPECT_EQ(c.m_bZone, state.m_bZoneBlend);
        EXPECT_EQ(c.m_bTranslucent, state.m_bTranslucentBlend);
    }
}

// --- batches, statistics and their drawing ------------------------------------------------------------

bool SameColor(const ZelRgba& a, const ZelRgba& b)
{
    // Exact comparison is enough, since the expected colours are made of 0, 0.5 and 1, which a
    // float holds without rounding.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A node kind that adds its skin, when it has one, to the batches under its
// category and material, in the column of its seed id; in the selected pass
// only while it or its generator is selected.
class SkinNode : public CNodeKind<SkinNode, StandInNode>
{
public:
    // The drawing half of the node. It is called once for each thread and decides for itself which
    // of these calls adds the skin.
    class Drawing : public StandInDrawing
    {
    public:
        explicit Drawing(SkinNode& node)
            : StandInDrawing(node)
            , m_node(node)
        {
        }
        void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                 bool bSelectedOnly) override
        {
            NodeSkin* pSkin = m_node.m_pSkin;
            // The seed id modulo the thread count picks the one thread that adds the node: with
            // two threads, seed 0 goes to column 0 and seed 1 to column 1. So no node is added
            // twice. The check for a positive count must stay in front, as the modulo by zero
            // would be undefined.
            if (pSkin != nullptr && nThreadCount > 0 &&
                static_cast<int>(m_node.m_uiSeedId % static_cast<uint32_t>(nThreadCount)) == nThread &&
                (!bSelectedOnly || m_node.IsSelected() || m_node.m_pGenerator->AsDisplayObject()->IsSelected()))
            {
                // The thread number is passed on as the column, so each thread writes to its own
                // column of the table.
                pModel->AddToRenderBatch(m_node.m_nCategory, nLod, nThread, m_node.m_uiMaterial, pSkin,
                                         static_cast<int>(pSkin->GetPrimitiveCount()),
                                         static_cast<int>(pSkin->GetVertexCount()));
            }
            StandInDrawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
        }

    private:
        SkinNode& m_node;
    };
    NodeDrawing& GetDrawing() override { return m_skinDrawing; }

    NodeSkin* m_pSkin = nullptr;
    int m_nCategory = 0;
    uint32_t m_uiMaterial = 0;
    // Bound to this node for its whole life. The drawing keeps only a reference and reads the
    // members above when it is asked for geometry.
    Drawing m_skinDrawing{*this};
};

// Records the category states and the batch draws in one log.
class RecordingRenderers : public SceneRenderer, public RenderBatchRenderer
{
public:
    // One object takes both renderer roles, so that category states and draws land in one log and
    // their order can be compared. It has to exist before the draw that a test wants to see.
    RecordingRenderers()
    {
        SceneRenderer::Install(this);
        RenderBatchRenderer::Install(this);
    }
    // Both roles are given back, since the installed pointers would otherwise outlive the object
    // and be used by the next test's draw.
    ~RecordingRenderers() override
    {
        SceneRenderer::Install(nullptr);
        RenderBatchRenderer::Install(nullptr);
    }

    void ApplyPickState() override { m_vLog.push_back("pick state"); }
    void BeginFrame(const DrawPlan&) override { m_vLog.push_back("frame"); }
    void EndFrame() override { m_vLog.push_back("end frame"); }
    void BeginCategory(const DrawCategory::State& state) override
    {
        m_vLog.push_back(std::string("category") + (state.m_bTranslucentBlend ? " translucent" : ""));
    }
    void EndCategory() override { m_vLog.push_back("end category"); }
    void BeginLinePass(bool bEdges) override { m_vLog.push_back(bEdges ? "edges" : "zone lines"); }
    void EndLinePass() override { m_vLog.push_back("end lines"); }
    void BeginNodeOverlays() override { m_vLog.push_back("overlays"); }
    void EndNodeOverlays() override { m_vLog.push_back("end overlays"); }
    // Colours go to a list of their own, so the expected logs need no entries for them.
    void SetColor(const ZelRgba& color) override { m_vColors.push_back(color); }
    void PushWorldMatrix(const float*) override {}
    void PopWorldMatrix() override {}

    // Nothing is uploaded. The caller gets back the name it passed in, with the other fields of
    // the result at their defaults.
    UploadResult Upload(Target, unsigned int uiName, const void*, std::size_t) override
    {
        UploadResult result;
        result.m_uiName = uiName;
        return result;
    }
    void DeleteBuffer(unsigned int) override {}
    // The count is the number of elements, not of triangles: a skin of one triangle is logged as
    // "draw 3".
    void Draw(const DrawCall& call) override { m_vLog.push_back("draw " + std::to_string(call.m_nCount)); }

    std::vector<std::string> m_vLog;
    std::vector<ZelRgba> m_vColors;
};

class SceneBatches : public ModelTest
{
protected:
    // The template gets its properties here, before a test can hand it to CreateGenerator.
    SceneBatches() { m_template.BuildPropertyTemplate(); }
    ~SceneBatches() override
    {
#ifdef _OPENMP
        // The thread count set by a test stays in force after it. It is put back to the number of
        // processors so that later tests do not run with two columns by accident.
        omp_set_num_threads(omp_get_num_procs());
#endif
    }

    // uiTriangles triangles (or quads) with the bounds set.
    static void MakeGeometry(NodeSkin& skin, uint32_t uiCount, bool bQuads, const ZelBox& box)
    {
        node_draw_test::MakeSkin(skin, uiCount, bQuads);
        // The box is given by hand and need not match the vertices, so a test can tell from the
        // bounds alone which skins were counted.
        skin.SetRenderInfo(false, 0.0f, 1.0f, 0.0f, 1.0f, box, false);
    }

    // A node of the generator (by default the fixture's own).
    SkinNode* AddNode(NodeSkin* pSkin, int nCategory, uint32_t uiMaterial, uint32_t uiSeed,
                      CGenerator* pGenerator = nullptr)
    {
        // The fixture's generator is made at the first call and then shared. Nodes that must not
        // be selected together need a generator of their own, because SkinNode also counts as
        // selected through its generator.
        if (m_pGenerator == nullptr)
            m_pGenerator = CreateGenerator(&m_model, &m_template);
        if (pGenerator == nullptr)
            pGenerator = m_pGenerator;
        // The cast holds only while the generator was created from a SkinNode template, which is
        // therefore a condition on any generator passed in.
        auto* pNode = static_cast<SkinNode*>(pGenerator->CreateNode());
        pNode->m_pGenerator = pGenerator;
        pNode->m_uiSeedId = uiSeed;
        pNode->m_pSkin = pSkin;
        pNode->m_nCategory = nCategory;
        pNode->m_uiMaterial = uiMaterial;
        pGenerator->AddNode(pNode);
        // The node is registered with its generator and also hung under the root, so it is part of
        // the tree that the rebuild gathers. The pointer is returned so that a test can select the
        // node.
        m_model.GetRootNode()->AddChild(pNode, true);
        return pNode;
    }

    // Fills level 0 with the full geometry. The second argument asks for the selected pass
    // instead, which a test runs separately after this one when it needs it.
    void Rebuild()
    {
        m_model.GetBatches().RebuildDrawBatches();
        m_model.GetBatches().RebuildRenderBatches(0, false);
    }

    size_t CellCount() const
    {
        size_t nCells = 0;
        // A level without a row counts as no cells. Otherwise the cells of all columns are added
        // up, since equal keys in different columns are separate cells.
        if (const RenderBatchTable::Row* pRow = m_model.GetBatches().GetRenderBatches().GetRow(0))
            for (const RenderBatchTable::Column& column : *pRow)
                nCells += column.size();
        return nCells;
    }

    SkinNode m_template;
    CGenerator* m_pGenerator = nullptr;
};

TEST_F(SceneBatches, AnEmptySkinMakesNoCell)
{
    // The node has a skin, so it does reach AddToRenderBatch, but with no primitives; the batch
    // table has to turn it away.
    NodeSkin empty;
    AddNode(&empty, 0, 0, 0);
    Rebuild();
    EXPECT_EQ(0u, CellCount());
    EXPECT_EQ(0u, m_model.GetSceneDrawing().GetDrawStatistics().m_tree.m_aCategories[0].m_uiTriangles);
}

TEST_F(SceneBatches, OneKeyInTwoColumnsGivesTwoCellsDrawnInTurn)
{
#ifdef _OPENMP
    // The rebuild makes one column for each thread, so two threads are needed to get the same key
    // into two columns.
    omp_set_num_threads(2);
#else
    GTEST_SKIP() << "one column without OpenMP";
#endif
    NodeSkin one, two;
    MakeGeometry(one, 1, false, ZelBox(0, 0, 0, 1, 1, 0));
    MakeGeometry(two, 2, false, ZelBox(0, 0, 0, 1, 1, 0));
    // Category 5 and material 3 are the same for both nodes; only the seeds differ. 0 % 2 is 0 and
    // 1 % 2 is 1, which puts them into different columns.
    AddNode(&one, 5, 3, 0);
    AddNode(&two, 5, 3, 1);
    Rebuild();
    ASSERT_EQ(2u, m_model.GetBatches().GetRenderBatches().GetColumnCount(0));
    EXPECT_EQ(2u, CellCount());

    RecordingRenderers renderers;
    m_model.GetBatches().DrawRenderBatches();
    // The cells are not merged: the category state is begun and ended for each of them. One
    // triangle gives 3 elements and two give 6, in the order of the columns, and the overlays
    // follow once at the end.
    EXPECT_EQ((std::vector<std::string>{"category", "draw 3", "end category", "category", "draw 6", "end category",
                                        "overlays", "end overlays"}),
              renderers.m_vLog);
    EXPECT_EQ(3u, m_model.GetBatches().GetLastBoundMaterial());
    // The statistics do add up across the columns: 1 + 2 triangles, and 3 + 6 vertices as no
    // vertex is shared.
    EXPECT_EQ(3u, m_model.GetSceneDrawing().GetDrawStatistics().m_tree.m_aCategories[5].m_uiTriangles);
    EXPECT_EQ(3u, m_model.GetSceneDrawing().GetDrawStatistics().m_uiTriangles);
    EXPECT_EQ(9u, m_model.GetSceneDrawing().GetDrawStatistics().m_uiVertices);
}

TEST_F(SceneBatches, StatisticsCountWhatTheDrawFlagsShowAndTheFileCountsBranchesAndLeaves)
{
    NodeSkin branch, leaves, zone, cap;
    MakeGeometry(branch, 2, false, ZelBox(0, 0, 0, 1, 1, 1));
    MakeGeometry(leaves, 3, true, ZelBox(-1, 0, 0, 0, 2, 1));
    MakeGeometry(zone, 4, false, ZelBox(0, 0, 0, 5, 5, 5));
    MakeGeometry(cap, 1, false, ZelBox(0, 0, 0, 1, 1, 1));
    // Four categories with different counts, so each total shows which of them went into it: 0, 2
    // and 7 count towards the sum, 13 does not.
    AddNode(&branch, 0, 1, 0);
    AddNode(&cap, 2, 1, 0);
    AddNode(&leaves, 7, 2, 0);
    AddNode(&zone, 13, 0, 0);
    Rebuild();
    const DrawStatistics& stats = m_model.GetSceneDrawing().GetDrawStatistics();
    EXPECT_EQ(2u, stats.m_tree.m_aCategories[0].m_uiTriangles);
    EXPECT_EQ(3u, stats.m_tree.m_aCategories[7].m_uiTriangles);
    // The leaves are quads, and the figure for them is the number of quads: 3, not the 6 triangles
    // they could be split into.
    EXPECT_EQ(TreeStatistics::kQuads, stats.m_tree.m_aCategories[7].m_nPrimitiveType);
    EXPECT_EQ(4u, stats.m_tree.m_aCategories[13].m_uiTriangles);
    // 2 for the branch, 1 for the cap and 3 for the leaves. With the 4 of the zone it would be 10.
    EXPECT_EQ(6u, stats.TotalTriangles()) << "zones are not counted";
    // The zone is left out of the total but not out of the bounds: the upper corner at 5 comes
    // from it alone, while the -1 comes from the leaves.
    EXPECT_EQ(ZelBox(-1, 0, 0, 5, 5, 5), stats.m_tree.m_bounds);
    EXPECT_EQ(ZelBox(-1, 0, 0, 5, 5, 5), m_model.GetBounds());

    // Hiding the branches takes them out of the next gathering only.
    m_model.GetDrawState().SetDrawFlags(m_model.GetDrawState().GetDrawFlags() & ~0x4u);
    // The statistics are a stored result. Changing the flags does not touch them until they are
    // gathered again, and the reference then shows the new figures.
    EXPECT_EQ(2u, stats.m_tree.m_aCategories[0].m_uiTriangles);
    m_model.GetSceneDrawing().GatherDrawStatistics();
    EXPECT_EQ(0u, stats.m_tree.m_aCategories[0].m_uiTriangles);
    // The cap in category 2 hides behind the same bit 0x4 as the branch, so both go and only the 3
    // leaves remain.
    EXPECT_EQ(0u, stats.m_tree.m_aCategories[2].m_uiTriangles);
    EXPECT_EQ(3u, stats.TotalTriangles());
}

TEST_F(SceneBatches, ALevelBeyondTheTableDrawsAndGathersNothing)
{
    NodeSkin branch;
    MakeGeometry(branch, 2, false, ZelBox(0, 0, 0, 1, 1, 1));
    AddNode(&branch, 0, 0, 0);
    Rebuild();
    ASSERT_EQ(2u, m_model.GetSceneDrawing().GetDrawStatistics().m_tree.m_aCategories[0].m_uiTriangles);

    m_model.GetBatches().ClearRenderBatches();
    // With no flags set a real gathering would bring the count to 0. The 2 that is still there
    // proves that the gathering returned early.
    m_model.GetDrawState().SetDrawFlags(0u);
    m_model.GetSceneDrawing().GatherDrawStatistics();
    EXPECT_EQ(2u, m_model.GetSceneDrawing().GetDrawStatistics().m_tree.m_aCategories[0].m_uiTriangles)
        << "left as it was";
    RecordingRenderers renderers;
    m_model.GetBatches().DrawRenderBatches();
    // Not even the overlays are begun when the current level has no row.
    EXPECT_TRUE(renderers.m_vLog.empty());
}

TEST_F(SceneBatches, BoxSelectionKeepsOnlyTheBoundsOfTheSelection)
{
    NodeSkin branch, other;
    MakeGeometry(branch, 2, false, ZelBox(1, 2, 3, 4, 5, 6));
    MakeGeometry(other, 2, false, ZelBox(-9, -9, -9, -8, -8, -8));
    AddNode(&branch, 0, 0, 0)->SetSelected(true); // selects its generator
    // The second node needs its own generator. Selecting the first one selects the shared
    // generator, and this node would then pass as selected too.
    AddNode(&other, 0, 0, 0, CreateGenerator(&m_model, &m_template));
    // Style 4 is the box selection, which shows the selection by its bounds and needs no highlight
    // geometry.
    m_model.GetDrawState().SetSelectionStyle(4);
    Rebuild();
    // The selected pass runs after the full one and adds the selection's figures beside those of
    // the tree.
    m_model.GetBatches().RebuildRenderBatches(0, true);
    const RenderBatchTable::Row& row = *m_model.GetBatches().GetRenderBatches().GetRow(0);
    for (const RenderBatchTable::Column& column : row)
        for (const auto& entry : column)
            EXPECT_EQ(0u, entry.second->m_selected.GetIndexCount());
    const DrawStatistics& stats = m_model.GetSceneDrawing().GetDrawStatistics();
    EXPECT_EQ(ZelBox(1, 2, 3, 4, 5, 6), stats.m_selection.m_bounds);
    // Though no geometry was kept, the selection was still counted: 2 triangles, against 2 + 2 for
    // the whole tree.
    EXPECT_EQ(2u, stats.m_selection.m_aCategories[0].m_uiTriangles);
    EXPECT_EQ(4u, stats.m_tree.m_aCategories[0].m_uiTriangles);

    // The highlight has nothing to draw.
    RecordingRenderers renderers;
    m_model.GetBatches().DrawSelectedBatches();
    EXPECT_TRUE(renderers.m_vLog.empty());
    // The highlight colour is set once before the loop over the cells finds nothing to draw.
    ASSERT_EQ(1u, renderers.m_vColors.size());
    EXPECT_TRUE(SameColor(ZelRgba(0, 1, 1, 1), renderers.m_vColors[0]));
}

TEST_F(SceneBatches, TranslucentVolumesAreMarkedDrawnWhiteAndLeftOutOfTheShadowMap)
{
    NodeSkin volume;
    MakeGeometry(volume, 1, false, ZelBox(0, 0, 0, 1, 1, 1));
    AddNode(&volume, 14, 0, 0);
    Rebuild();
    const RenderBatchTable::Row& row = *m_model.GetBatches().GetRenderBatches().GetRow(0);
    size_t nMarked = 0;
    for (const RenderBatchTable::Column& column : row)
        for (const auto& entry : column)
            nMarked += entry.second->m_full.IsTranslucent() ? 1 : 0;
    // The mark belongs to the cell's full geometry. Exactly one cell may carry it, as there is
    // only one node.
    EXPECT_EQ(1u, nMarked);

    RecordingRenderers renderers;
    m_model.GetBatches().DrawRenderBatches();
    EXPECT_EQ((std::vector<std::string>{"category translucent", "draw 3", "end category", "overlays", "end overlays"}),
              renderers.m_vLog);
    ASSERT_FALSE(renderers.m_vColors.empty());
    // Only the last colour is checked, since others may be set earlier in the same draw.
    EXPECT_TRUE(SameColor(ZelRgba(1, 1, 1, 1), renderers.m_vColors.back()));

    renderers.m_vLog.clear();
    // No rebuild is needed for this: the pass is looked at while drawing, so the same batches give
    // nothing now.
    m_model.GetDrawState().SetShadowPass(true);
    m_model.GetBatches().DrawRenderBatches();
    EXPECT_TRUE(renderers.m_vLog.empty()) << "neither the volume nor the overlays";
}

TEST_F(SceneBatches, AnInvalidTransparencyStyleIsReportedEveryFrameAndTheTreeStillDrawn)
{
    NodeSkin branch;
    MakeGeometry(branch, 1, false, ZelBox(0, 0, 0, 1, 1, 1));
    AddNode(&branch, 0, 0, 0);
    Rebuild();
    // Any value outside 0 to 4 would do; the plan test uses 7 and -1.
    m_model.GetDrawState().SetTransparencyStyle(7);
    RecordingRenderers renderers;
    m_app.ClearRecords();
    FrameView view;
    m_model.GetSceneDrawing().Draw(view);
    // The second draw shows that the message is not held back after its first appearance, so the
    // console must have the line twice.
    m_model.GetSceneDrawing().Draw(view);
    const std::string strLine = "<error>[INTERNAL ERROR] Invalid transparency style [7].\n";
    EXPECT_EQ((std::vector<std::string>{strLine, strLine}), m_app.ConsoleLines());
    // The log also holds frame and category entries, so only the draws of the single triangle are
    // counted, one for each frame.
    int nDraws = 0;
    for (const std::string& strEntry : renderers.m_vLog)
        nDraws += strEntry == "draw 3" ? 1 : 0;
    EXPECT_EQ(2, nDraws);
}

TEST_F(SceneBatches, SuppressedAndPickingDrawsDrawNothingAndAHighlightRequestIsTakenOnce)
{
    NodeSkin branch;
    MakeGeometry(branch, 1, false, ZelBox(0, 0, 0, 1, 1, 1));
    AddNode(&branch, 0, 0, 0);
    Rebuild();
    RecordingRenderers renderers;
    FrameView view;
    m_model.GetDrawState().SetSuppressDraw(true);
    // The request is made while drawing is suppressed, so it must survive this draw and be there
    // for the next one.
    m_model.GetDrawState().RequestHighlight();
    m_model.GetSceneDrawing().Draw(view);
    EXPECT_TRUE(renderers.m_vLog.empty());
    EXPECT_TRUE(m_model.GetDrawState().IsHighlightRequested()) << "a suppressed draw returns before anything";

    m_model.GetDrawState().SetSuppressDraw(false);
    // A picking draw applies the pick state and nothing else, yet it still takes the pending
    // request: the request is cleared and becomes the highlighting state.
    view.m_bPicking = true;
    m_model.GetSceneDrawing().Draw(view);
    EXPECT_EQ(std::vector<std::string>{"pick state"}, renderers.m_vLog);
    EXPECT_FALSE(m_model.GetDrawState().IsHighlightRequested());
    EXPECT_TRUE(m_model.GetDrawState().IsHighlighting());
}

// Counts the fan's corner indicators and keeps the view of the last one.
class CountingFanRenderer : public FanRenderer
{
public:
    CountingFanRenderer() { FanRenderer::Install(this); }
    ~CountingFanRenderer() override { FanRenderer::Install(nullptr); }

    void LoadResources(FanResources&, const std::string&) override {}
    void FreeResources(FanResources&) override {}
    void CreateNoiseTexture(FanResources&, int) override {}
    void Draw(const FanDrawing&, const FanResources&) override { ++m_nFanDraws; }
    void DrawIndicator(const FanDrawing& drawing, const FanResources&) override
    {
        ++m_nIndicators;
        // The drawing is copied, not referenced, so it can be read after the draw and in later
        // cases. A case without an indicator leaves it as it was.
        m_last = drawing;
    }

    int m_nFanDraws = 0;
    int m_nIndicators = 0;
    FanDrawing m_last;
};

TEST_F(SceneBatches, TheWindPlaneIsTheFansIndicatorWhileTheWindBlows)
{
    NodeSkin branch;
    MakeGeometry(branch, 1, false, ZelBox(0, 0, 0, 1, 1, 1));
    AddNode(&branch, 0, 0, 0);
    Rebuild();
    RecordingRenderers renderers;
    CountingFanRenderer fan;
    FrameView view;
    // Entries 2 and 3 are the width and the height of the view. The width of 400 comes back in the
    // last check.
    view.m_aiViewport[2] = 400;
    view.m_aiViewport[3] = 300;
    struct Case
    {
        const char* m_pName;
        bool m_bEnabled, m_bSuspended, m_bShadow, m_bPicking;
        int m_nIndicators;
    };
    // The indicator needs the wind enabled and not suspended. It is also drawn into the shadow map
    // but not while picking, which agrees with the steps of the draw plan.
    const Case cases[] = {
        {"wind off", false, false, false, false, 0},
        {"wind on", true, false, false, false, 1},
        {"wind suspended", true, true, false, false, 0},
        {"shadow pass", true, false, true, false, 1},
        {"picking pass", true, false, false, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        // Each case sets all of its switches again, also to false, so no case depends on the one
        // before it.
        m_model.GetFan()->FindProperty("Settings:Enabled")->SetBool(c.m_bEnabled);
        m_model.GetBakeTools().SetWindSuspended(c.m_bSuspended);
        m_model.GetDrawState().SetShadowPass(c.m_bShadow);
        view.m_bPicking = c.m_bPicking;
        fan.m_nIndicators = 0;
        m_model.GetSceneDrawing().Draw(view);
        EXPECT_EQ(c.m_nIndicators, fan.m_nIndicators);
        EXPECT_EQ(0, fan.m_nFanDraws) << "only the indicator";
    }
    // The indicator sits in the corner of the view it was drawn in.
    EXPECT_EQ(400 - 65, fan.m_last.rect.x);
}

// Keeps the line lists the overlays draw.
class LineListRecorder : public OverlayRenderer
{
public:
    LineListRecorder() { OverlayRenderer::Install(this); }
    ~LineListRecorder() override { OverlayRenderer::Install(nullptr); }

    // The callbacks are not run, so whatever they would draw does not show up; only the line lists
    // are kept.
    void DrawSelectionOutline(bool, const std::function<void()>&, const std::function<void()>&) override {}
    void DrawHoverOutline(const std::function<void()>&, const std::function<void()>&) override {}
    void DrawLineList(const std::vector<ZelVector3>& points, const ZelRgba& color, float) override
    {
        m_vLists.push_back(points);
        m_vColors.push_back(color);
    }
    void DrawLineLoop(const ZelVector3*, int, const ZelRgba&) override {}
    void DrawGuides(const ZelRgba&, const std::function<void()>&) override {}
    void SetDepthWrites(bool) override {}
    void SetColor(const ZelRgba&) override {}

    std::vector<std::vector<ZelVector3>> m_vLists;
    std::vector<ZelRgba> m_vColors;
};

TEST_F(SceneBatches, BoxSelectionBracketsTheBoundsOfTheSelectedBatches)
{
    NodeSkin branch, other;
    MakeGeometry(branch, 2, false, ZelBox(1, 2, 3, 4, 5, 6));
    MakeGeometry(other, 2, false, ZelBox(-9, -9, -9, -8, -8, -8));
    AddNode(&branch, 0, 0, 0)->SetSelected(true);
    AddNode(&other, 0, 0, 0, CreateGenerator(&m_model, &m_template));
    m_model.GetDrawState().SetSelectionStyle(4);
    // No selected pass is run by hand here, and the brackets must still fit the selection alone.
    Rebuild();
    LineListRecorder overlays;

    // The style and the selection are already set, so only the highlighting state holds the
    // brackets back.
    m_model.GetOverlays().DrawSelectionHighlight();
    EXPECT_TRUE(overlays.m_vLists.empty()) << "no brackets while highlighting is off";

    m_model.GetDrawState().SetHighlighting(true);
    m_model.GetOverlays().DrawSelectionHighlight();
    ASSERT_EQ(1u, overlays.m_vLists.size());
    EXPECT_TRUE(SameColor(ZelRgba(0, 1, 1, 1), overlays.m_vColors[0]));
    ZelBox drawn;
    // Starting from the empty box, the first point sets both corners. Comparing the enclosing box
    // keeps the check free of the number, length and order of the bracket lines.
    drawn.SetEmpty();
    for (const ZelVector3& point : overlays.m_vLists[0])
        drawn.GrowToContain(point);
    EXPECT_EQ(ZelBox(1, 2, 3, 4, 5, 6), drawn) << "the selected node's geometry, not the other generator's";
}

// Records the pieces whose vertex frames a force shows.
class FrameRecordingForceRenderer : public ForceRenderer
{
public:
    FrameRecordingForceRenderer() { ForceRenderer::Install(this); }
    ~FrameRecordingForceRenderer() override { ForceRenderer::Install(nullptr); }
    // The name 1 stands for a loaded list, and FreeList sets the caller's name back to 0, so the
    // force sees the usual life of a list without GL.
    unsigned int LoadModel(const std::string&) override { return 1; }
    void FreeList(unsigned int& uiList) override { uiList = 0; }
    void Draw(const ForceDrawing&, unsigned int, unsigned int, unsigned int&) override {}
    // Only the address of the skin is kept. It is compared by identity, which tells the levels
    // apart even when their geometry is equal.
    void DrawVertexFrames(const ForceDrawing& drawing, float) override { m_vPieces.push_back(drawing.pMeshSkin); }
    std::vector<const NodeSkin*> m_vPieces;
};

TEST_F(SceneBatches, ASelectedMeshForceShowsTheVertexFramesOfTheLevelDrawn)
{
    NodeSkin branch;
    MakeGeometry(branch, 1, false, ZelBox(0, 0, 0, 1, 1, 1));
    AddNode(&branch, 0, 0, 0);
    CAssets& assets = m_model.GetAssets();
    SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Rock", -1));
    // Both levels get the same triangle with the corners (0,0,0), (1,0,0) and (0,1,0) and a normal
    // along z. So only the address of the piece can show which level was used.
    for (int l = 0; l < 2; ++l)
    {
        for (int c = 0; c < 3; ++c)
        {
            SMeshVertex v;
            v.Position = ZelVector3(c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f, 0.0f);
            v.Normal = ZelVector3(0, 0, 1);
            mesh.Lods[l].Vertices.push_back(v);
        }
        mesh.Lods[l].Indices = {0, 1, 2};
        mesh.Lods[l].OrigScale = 1.0f;
    }
    auto* pForce = new CForceObject(&m_model.GetForceModel());
    m_model.GetForceRegistry().AddForce(pForce, "Rock");
    pForce->FindProperty("Force:Type")->SetInt(CForceObject::kMesh);
    AssetLibrary::AssetList meshes;
    assets.GetMeshList(meshes);
    pForce->SetMeshList(meshes);
    // The mesh is chosen by its ID, not by its place in the list, and the list is handed over
    // before it.
    pForce->FindProperty("Mesh:Mesh")->SetInt(mesh.ID);
    pForce->UpdateProperties();
    pForce->SetLodCount(2, true);
    pForce->RebuildLodMeshes();
    // One piece for each level; the loop below indexes this list with the level, so a shorter one
    // must stop the test here.
    ASSERT_EQ(2u, pForce->GetMeshLods().size());
    pForce->SetSelected(true);

    m_model.GetDrawState().SetDrawFlags(TreeDrawState::kDefaultDrawFlags | 0x100u); // vertex vectors
    // The model needs two levels as well as the force, otherwise level 1 could not become the
    // current one.
    m_model.GetRootSettings().SetLodEnabled(true);
    m_model.GetRootSettings().SetLodCount(2);
    m_model.GetRootSettings().SetLodDistances(0.0f, 1.0f);
    RecordingRenderers renderers;
    FrameRecordingForceRenderer forces;
    for (int nLevel : {0, 1})
    {
        SCOPED_TRACE(nLevel);
        // Setting the manual level is not enough: ValidateLod turns it into the current level,
        // which the draw uses. The assert after it makes sure that the rebuild below fills the
        // level that is drawn.
        m_model.GetLevelOfDetail().SetManualLod(static_cast<float>(nLevel));
        m_model.GetLevelOfDetail().ValidateLod(nullptr);
        ASSERT_EQ(nLevel, m_model.GetLevelOfDetail().GetCurrentLod());
        m_model.GetBatches().RebuildDrawBatches();
        m_model.GetBatches().RebuildRenderBatches(nLevel, false);
        forces.m_vPieces.clear();
        m_model.GetBatches().DrawRenderBatches();
        // Exactly one entry, and it is the skin of this level; the piece of the other level must
        // not appear beside it.
        EXPECT_EQ(std::vector<const NodeSkin*>{&pForce->GetMeshLods()[static_cast<size_t>(nLevel)].m_cSkin},
                  forces.m_vPieces);
    }
    // The selection of the force is checked while drawing, so the frames vanish without a rebuild.
    pForce->SetSelected(false);
    forces.m_vPieces.clear();
    m_model.GetBatches().DrawRenderBatches();
    EXPECT_TRUE(forces.m_vPieces.empty()) << "only a selected force";
}

// A node whose guide pass puts one line into the first set and remembers the
// flags it was asked with.
class GuideNode : public CNodeKind<GuideNode, StandInNode>
{
public:
    class Drawing : public StandInDrawing
    {
    public:
        explicit Drawing(GuideNode& node)
            : StandInDrawing(node)
            , m_node(node)
        {
        }
        void AddGuideGeometry(bool bRecurse, int nLod, NodeDrawBuffers* pFirst, NodeDrawBuffers* pSecond,
                              bool bNavigation, bool bSimplified) override
        {
            // One entry for each call, so the list shows both how often the node was asked and
            // with which flags.
            m_node.m_vAsked.emplace_back(bNavigation, bSimplified);
            ZelImmediateModeBuffer& lines = pFirst->Lines();
            for (float f : {0.0f, 1.0f})
            {
                // The index is taken before its vertex is added, so the current vertex count is
                // the number the new vertex will get: 0 and then 1. Swapped, the indices would
                // point one too far.
                lines.AddIndex(lines.GetVertexCount());
                lines.Vertex3(f, f, f);
            }
            StandInDrawing::AddGuideGeometry(bRecurse, nLod, pFirst, pSecond, bNavigation, bSimplified);
        }

    private:
        GuideNode& m_node;
    };
    NodeDrawing& GetDrawing() override { return m_guideDrawing; }

    std::vector<std::pair<bool, bool>> m_vAsked;
    Drawing m_guideDrawing{*this};
};

class GuideColorRecorder : public OverlayRenderer
{
public:
    GuideColorRecorder() { OverlayRenderer::Install(this); }
    ~GuideColorRecorder() override { OverlayRenderer::Install(nullptr); }
    void DrawSelectionOutline(bool, const std::function<void()>&, const std::function<void()>&) override {}
    void DrawHoverOutline(const std::function<void()>&, const std::function<void()>&) override {}
    void DrawLineList(const std::vector<ZelVector3>&, const ZelRgba&, float) override {}
    void DrawLineLoop(const ZelVector3*, int, const ZelRgba&) override {}
    // Only the colour is kept and the callback is not run, so the length of the list is the number
    // of guide draws.
    void DrawGuides(const ZelRgba& color, const std::function<void()>&) override { m_vColors.push_back(color); }
    void SetDepthWrites(bool) override {}
    void SetColor(const ZelRgba&) override {}
    std::vector<ZelRgba> m_vColors;
};

TEST_F(SceneBatches, NavigatingInLowDetailDrawsTheSimplifiedGuidesFromTheirOwnSets)
{
    // The fixture's own template makes SkinNodes. This test needs nodes that record their guide
    // calls, and the cast below relies on this template.
    GuideNode guideTemplate;
    guideTemplate.BuildPropertyTemplate();
    CGenerator* pGenerator = CreateGenerator(&m_model, &guideTemplate);
    auto* pNode = static_cast<GuideNode*>(pGenerator->CreateNode());
    pNode->m_pGenerator = pGenerator;
    pGenerator->AddNode(pNode);
    m_model.GetRootNode()->AddChild(pNode, true);
    RecordingRenderers renderers;
    GuideColorRecorder overlays;
    FrameView view;
    using Asked = std::vector<std::pair<bool, bool>>;

    // Bit 0x40 is off in a fresh model, so the guides of the still view have to be asked for.
    m_model.GetDrawState().SetDrawFlags(TreeDrawState::kDefaultDrawFlags | 0x40u);
    m_model.GetSceneDrawing().Draw(view);
    EXPECT_EQ((Asked{{false, false}}), pNode->m_vAsked) << "the still view gathers the node frames";
    EXPECT_FALSE(m_model.GetOverlays().GetGuideBuffers(0).Lines().IsEmpty());
    // The still view fills only its own set. The low-detail set stays empty until a degraded draw
    // needs it.
    EXPECT_TRUE(m_model.GetOverlays().GetNavigationGuideBuffers(0).Lines().IsEmpty());
    ASSERT_EQ(1u, overlays.m_vColors.size());
    EXPECT_TRUE(SameColor(ZelRgba(0, 1, 1, 1), overlays.m_vColors[0]));

    // Navigating in low detail, with the guides otherwise off: the frame bit
    // of the degraded display shows the simplified lines.
    m_model.GetDrawState().SetDrawFlags(TreeDrawState::kDefaultDrawFlags & ~0x40u);
    m_model.GetDrawState().SetNavigationDegraded(true);
    // The call of the still view is forgotten, so the next comparison sees only what the two
    // degraded draws cause.
    pNode->m_vAsked.clear();
    m_model.GetSceneDrawing().Draw(view);
    m_model.GetSceneDrawing().Draw(view);
    // Two draws but one call: the first fills the low-detail sets and clears their dirty flag, and
    // the second draws from them again.
    EXPECT_EQ((Asked{{true, true}}), pNode->m_vAsked) << "gathered once into the low-detail sets";
    EXPECT_FALSE(m_model.GetOverlays().GetNavigationGuideBuffers(0).Lines().IsEmpty());
    EXPECT_FALSE(m_model.GetOverlays().AreNavigationGuidesDirty());
    // One draw from the still view and two from the degraded one. The last colour is a half
    // transparent black instead of the cyan of the still view.
    ASSERT_EQ(3u, overlays.m_vColors.size());
    EXPECT_TRUE(SameColor(ZelRgba(0, 0, 0, 0.5f), overlays.m_vColors[2]));

    // Back in the still view the frames are drawn again, without guides now.
    m_model.GetDrawState().SetNavigationDegraded(false);
    m_model.GetSceneDrawing().Draw(view);
    // The count stays at 3, because the still view goes by bit 0x40 again and that was cleared
    // above.
    EXPECT_EQ(3u, overlays.m_vColors.size()) << "the frame bit is off again";
}

} // namespace
