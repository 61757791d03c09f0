// The tree model's draw operation: the plan of the draw carried out step by
// step, the draw colour, the degraded display's brackets, the geometry of
// forces and collision objects drawn with a material, and the statistics of
// the drawn level.
#include "model/TreeSceneDrawing.h"

#include "model/TreeModel.h"
#include "HostServices.h"

#include "ZelDisplaySystem.h"
#include "forces/CForceObject.h"
#include "model/BoxBrackets.h"
#include "model/FacingCardPass.h"
#include "model/FrameView.h"
#include "model/FrameViewSource.h"
#include "model/LightMatrix.h"
#include "model/PreviewShaders.h"
#include "model/SceneRenderer.h"
#include "shaders/CShader.h"
#include "shaders/ShaderBackend.h"
#include "wind/CFan.h"
#include "wind/FanView.h"

#include <chrono>

namespace
{
const int kOverdrawMode = 6;
const int kLightmapMode = 12;
const int kColorRegister = 60;
// Draw adds this bit for the degraded display only and puts the earlier flags back at its end.
const uint32_t kFrameBit = 0x40u;
// Without this bit DrawMaterialGeometry uploads white in place of the light colours.
const uint32_t kLitBit = 0x8000u;
const ZelRgba kDefaultColor(1.0f, 1.0f, 1.0f, 1.0f);
const ZelRgba kOverdrawColor(1.0f, 0.0f, 0.0f, 0.05f);
const ZelRgba kDegradedBracketColor(0.0f, 0.0f, 0.0f, 0.5f);
// The material property material geometry records with its binding: none.
const int kNoMaterialSlot = -1;

// The high-resolution counter of the process: started by the first draw.
bool s_bFrameClockStarted = false;
// Holds a reading only once s_bFrameClockStarted is set. Being file-wide, it is shared by all
// TreeSceneDrawing objects, so the interval runs from the last measured draw of whichever model.
std::chrono::steady_clock::time_point s_lastFrame;

// The first call has no earlier reading and gives 0. After that each call gives the time since the
// one before it and becomes the new starting point: readings at 10.000 s and 10.016 s give 0.016.
// The steady clock does not follow changes of the system time, so the result is not negative.
float SecondsSinceLastFrame()
{
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    float fSeconds = 0.0f;
    if (s_bFrameClockStarted)
        fSeconds = std::chrono::duration<float>(now - s_lastFrame).count();
    s_bFrameClockStarted = true;
    s_lastFrame = now;
    return fSeconds;
}
} // namespace

TreeSceneDrawing::TreeSceneDrawing(CTreeModel& model)
    : m_model(model)
{
}

// The colour asked for is kept apart from the one drawn, so GetDrawColor is unaffected by the
// render mode: white given in mode 6 leaves m_drawColor white while register 60 receives (1, 0, 0,
// 0.05). The register is written even when there is no renderer.
void TreeSceneDrawing::SetDrawColor(const ZelRgba& color)
{
    m_drawColor = color;
    const ZelRgba drawn = m_model.GetDrawState().GetRenderMode() == kOverdrawMode ? kOverdrawColor : color;
    m_model.GetBatches().GetShaderManager().SetConstant4(kColorRegister, drawn.r, drawn.g, drawn.b, drawn.a);
    if (SceneRenderer* pRenderer = SceneRenderer::Get())
        pRenderer->SetColor(drawn);
}

// Runs in three stages: the plan and the light matrix, then the batches between BeginFrame and
// EndFrame, then the overlay steps in the plan's order. A skipped draw, a pick and a missing
// renderer each leave early, before the draw flags are touched.
void TreeSceneDrawing::Draw(const FrameView& view)
{
    // The plan is taken before this function changes anything, so it reflects the state the caller
    // left. A skipped draw leaves the light matrix, the frame time and the highlight request as
    // they were.
    const DrawPlan plan = PlanDraw(view);
    if (plan.m_bSkip)
        return;
    // The result is not used: the call is made for its effect on the drawing state, once for each
    // draw that is not skipped.
    m_model.GetDrawState().TakeHighlightRequest();
    // The shadow pass looks along the light, other draws along the camera. The matrix is built and
    // published ahead of the pick branch, so a pick refreshes it too.
    const ZelVector3 vDirection = m_model.GetDrawState().IsShadowPass()
                                      ? ZelVector3::Load(m_model.GetBatches().GetShaderManager().m_afLightDirection)
                                      : ZelVector3::Load(view.m_afCameraDirection);
    m_mLightMatrix = LightMatrix::FromDirection(vDirection);
    LightMatrix::Publish(m_mLightMatrix);

    SceneRenderer* pRenderer = SceneRenderer::Get();
    // A pick sets up constants and state but draws no batches or overlays here. It returns before
    // the clock is read, so picks do not shorten the measured frame time.
    if (plan.m_bPickOnly)
    {
        if (plan.m_bUploadConstants)
            m_model.GetBatches().UploadFrameConstants(view);
        if (pRenderer != nullptr)
            pRenderer->ApplyPickState();
        return;
    }
    // Measured ahead of the renderer check, so the frame time also advances when nothing can be
    // drawn.
    if (plan.m_bMeasureFrameTime)
        m_fFrameTime = SecondsSinceLastFrame();
    if (pRenderer == nullptr)
        return; // no GL library installed: nothing can be drawn

    pRenderer->BeginFrame(plan);
    // Saved before the frame bit is added, for the restore at the end. There is no return between
    // the two; an early exit added in between would leave the frame bit set for later draws.
    const uint32_t uiFlags = m_model.GetDrawState().GetDrawFlags();
    if (plan.m_bDegradedDisplay)
        m_model.GetDrawState().m_uiDrawFlags |= kFrameBit;
    m_model.GetBatches().UnbindShader();
    // An invalid style is only reported; the draw carries on with the plan as built.
    if (plan.m_eTransparency == DrawPlan::kTransparencyInvalid)
        ZelPrintf(&m_model.GetHostServices(), "<error>[INTERNAL ERROR] Invalid transparency style [%d].\n",
                  m_model.GetDrawState().GetTransparencyStyle());
    SetDrawColor(kDefaultColor);
    if (plan.m_bUploadConstants)
    {
        m_model.GetBatches().UploadFrameConstants(view);
        // Comes after UploadFrameConstants so that the shadow pass's matrix is the one left in the
        // registers from 0 on. Without the branch program neither this matrix nor the 1 in
        // register 34 is set.
        if (m_model.GetDrawState().IsShadowPass() &&
            m_model.GetBatches().GetPreviewShaders().Get(PreviewShaders::kBranchMain) != nullptr)
        {
            m_model.GetBatches().GetShaderManager().SetConstantMatrix(0,
                                                                      m_model.GetDrawState().GetShadowViewProjection());
            m_model.GetBatches().GetShaderManager().SetConstantComponent(34, 0, 1.0f);
        }
    }
    // What the facing programs read from their registers, for the cards
    // drawn without them: the light's frame in the shadow pass, else the
    // camera's.
    const FacingCardFrame facing = m_model.GetDrawState().IsShadowPass()
                                       ? FacingCardFrame::FromLight(vDirection)
                                       : FacingCardFrame::FromCameraToWorld(view.m_adInverseModelview);
    // Has to precede DrawRenderBatches, where the cards are drawn. With level of detail disabled
    // the fraction is 0.
    FacingCardPass::SetFrame(facing, m_model.IsLodEnabled() ? m_model.GetLevelOfDetail().GetLodFraction() : 0.0f);
    m_model.GetBatches().DrawRenderBatches();
    pRenderer->EndFrame();
    m_model.GetBatches().UnbindShader();

    // The overlays run after EndFrame and with the shader unbound, so a step that needs a program
    // binds it itself, as DrawWindPlane does.
    for (int i = 0; i < plan.m_nSteps; ++i)
    {
        switch (plan.m_aSteps[i])
        {
            case DrawPlan::kBillboardPlane:
                m_model.GetOverlays().DrawBillboardPlane(view);
                break;
            case DrawPlan::kSelectionHighlight:
                m_model.GetOverlays().DrawSelectionHighlight();
                break;
            case DrawPlan::kHoverOutline:
                m_model.GetOverlays().DrawHoverOutline();
                break;
            case DrawPlan::kNodeGuides:
                m_model.GetOverlays().DrawNodeGuides();
                break;
            case DrawPlan::kDegradedBrackets:
                DrawDegradedBrackets();
                // The frame bit forced for this draw shows the simplified guides.
                m_model.GetOverlays().DrawNodeGuides();
                break;
            case DrawPlan::kWindPlane:
                DrawWindPlane(view);
                break;
            default:
                break; // the batches were drawn inside the frame state
        }
    }
    // The whole flag word is put back, not just the frame bit, so a flag changed by a step during
    // a degraded draw is undone as well.
    if (plan.m_bDegradedDisplay)
        m_model.GetDrawState().m_uiDrawFlags = uiFlags;
}

// Marks the extent of the tree by its bounds and adds a box for each mesh force, taken from its
// collision skin. Forces of other kinds get none.
void TreeSceneDrawing::DrawDegradedBrackets()
{
    m_model.GetBatches().UnbindShader();
    DrawBoxBrackets(m_model.GetBounds(), kDegradedBracketColor, 1.0f);
    for (CForceObject* pForce : m_model.GetForces())
    {
        if (pForce != nullptr && pForce->GetForceType() == CForceObject::kMeshForce)
            DrawBoxBrackets(pForce->GetCollisionSkin().GetBounds(), kDegradedBracketColor, 1.0f);
    }
}

void TreeSceneDrawing::DrawWindPlane(const FrameView& view)
{
    if (m_model.GetFan() == nullptr)
        return;
    // The program is optional: with shaders off, the program absent or its binding failed, the
    // indicator is still drawn, with no shader bound.
    CShader* pProgram = m_model.GetBatches().AreShadersInUse()
                            ? m_model.GetBatches().GetPreviewShaders().Get(PreviewShaders::kWindPlane)
                            : nullptr;
    if (pProgram == nullptr || !pProgram->Bind(false))
        m_model.GetBatches().UnbindShader();
    FanView fanView;
    for (int i = 0; i < 4; ++i)
        fanView.anViewport[i] = view.m_aiViewport[i];
    fanView.vRight = ZelVector3::Load(view.m_afCameraRight);
    fanView.vUp = ZelVector3::Load(view.m_afCameraUp);
    fanView.vViewDirection = ZelVector3::Load(view.m_afCameraDirection);
    m_model.GetFan()->DrawFanIndicator(fanView);
    m_model.GetBatches().UnbindShader();
}

// Binds the material, fills the registers the mesh programs read, binds a program and draws under
// the world matrix. With shaders off the register block is skipped and the geometry is drawn with
// no program, placed by the pushed matrix alone.
void TreeSceneDrawing::DrawMaterialGeometry(int nMaterialId, RenderBatch& geometry, const ZelMatrix4& world,
                                            bool bHighlighted, bool bTextured, const ZelRgba& color)
{
    (void)bHighlighted; // the highlight does not change what is drawn
    SceneRenderer* pRenderer = SceneRenderer::Get();
    m_model.GetAssets().BindMaterialAndColorSet(
        kNoMaterialSlot, nMaterialId, false, 0u, m_model.GetDrawState().GetDrawFlags(),
        m_model.GetBatches().AreShadersInUse() ? &m_model.GetBatches().GetShaderManager() : nullptr);
    // Solid covers untextured geometry and the overdraw mode. It selects kMeshSolid instead of
    // kMeshMain further down and keeps the lightmap argument of Bind false.
    const bool bSolid = !bTextured || m_model.GetDrawState().GetRenderMode() == kOverdrawMode;
    SetDrawColor(bSolid ? kDefaultColor : color);
    CShader* pProgram = nullptr;
    if (m_model.GetBatches().AreShadersInUse())
    {
        CShaderManager& m = m_model.GetBatches().GetShaderManager();
        m.SetConstant4(35, 0.0f, 0.0f, 0.0f, 1.0f);
        m_model.GetBatches().UploadLightVector();
        const bool bLit = (m_model.GetDrawState().GetDrawFlags() & kLitBit) != 0;
        const float afWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Registers 30 to 33 take the light's colours when the lit bit is set, else white, so no
        // light colour tints unlit geometry.
        m.SetConstantVec4(30, bLit ? m.m_afAmbient : afWhite);
        m.SetConstantVec4(31, bLit ? m.m_afDiffuse : afWhite);
        m.SetConstantVec4(32, bLit ? m.m_afSpecular : afWhite);
        m.SetConstantVec4(33, bLit ? m.m_afUnscaledDiffuse : afWhite);
        ZelMatrix4 combined;
        // Both products keep the bottom row of the view's projection: a
        // perspective's is not (0, 0, 0, 1).
        if (m_model.GetDrawState().IsShadowPass())
        {
            // A copy, so marking it projective does not alter the matrix held by the drawing
            // state.
            ZelMatrix4 shadowViewProjection = m_model.GetDrawState().GetShadowViewProjection();
            shadowViewProjection.m_bProjective = true;
            shadowViewProjection.Multiply(combined, world);
        }
        else if (ShaderBackend* pBackend = m.GetBackend())
        {
            ZelMatrix4 viewProjection;
            // Read before PushWorldMatrix below, so that the world matrix enters the product once,
            // through Multiply.
            pBackend->GetModelviewProjection(viewProjection.m_af);
            viewProjection.m_bProjective = true;
            viewProjection.Multiply(combined, world);
        }
        m.SetConstantMatrix(0, combined);
        m.SetConstantMatrix(10, world);
        // The camera in the object's space: the inverse world matrix times
        // the camera matrix of the frame.
        ZelMatrix4 inverseWorld = world;
        // A world matrix without an inverse, such as one with a scale of 0, leaves the registers
        // from 14 on as they are.
        if (inverseWorld.Invert())
        {
            ZelMatrix4 camera;
            ZelMatrix4 frameCamera;
            for (int i = 0; i < 16; ++i)
                frameCamera[i] = m.GetConstant(14)[i];
            inverseWorld.Multiply(camera, frameCamera);
            m.SetConstantMatrix(14, camera);
        }
        pProgram = m_model.GetBatches().GetPreviewShaders().Get(bSolid ? PreviewShaders::kMeshSolid
                                                                       : PreviewShaders::kMeshMain);
    }
    // The argument is true only for textured geometry in mode 12. If no program can be bound, the
    // geometry is drawn without one.
    if (pProgram == nullptr || !pProgram->Bind(!bSolid && m_model.GetDrawState().GetRenderMode() == kLightmapMode))
        m_model.GetBatches().UnbindShader();
    // Push and pop must stay paired around the draw, or the world matrix would carry over into
    // whatever is drawn next.
    if (pRenderer != nullptr)
        pRenderer->PushWorldMatrix(world.Data());
    geometry.Draw(m_model.GetHostServices());
    if (pRenderer != nullptr)
        pRenderer->PopWorldMatrix();
    m_model.GetBatches().UnbindShaderIfUsed();
}

// Copies the state that decides a draw into plain inputs and leaves the decisions to
// DrawPlan::Build. It draws nothing and changes nothing in the model, so it can be asked apart
// from a draw.
DrawPlan TreeSceneDrawing::PlanDraw(const FrameView& view) const
{
    const TreeDrawState& state = m_model.GetDrawState();
    const CFan* pFan = m_model.GetFan();
    DrawPlan::Inputs inputs;
    inputs.m_nRenderMode = state.GetRenderMode();
    inputs.m_nTransparencyStyle = state.GetTransparencyStyle();
    inputs.m_bShadowPass = state.IsShadowPass();
    inputs.m_bPicking = view.m_bPicking;
    inputs.m_bSuppressDraw = state.IsDrawSuppressed();
    inputs.m_bLodByIndex = m_model.GetLevelOfDetail().IsLodByIndex();
    inputs.m_bShadersInUse = m_model.GetBatches().AreShadersInUse();
    inputs.m_bNavigationDegraded = state.IsNavigationDegraded();
    // The null test stands before IsWindEnabled because a model may have no fan.
    inputs.m_bWindPlane = !m_model.GetBakeTools().IsWindSuspended() && pFan != nullptr && pFan->IsWindEnabled();
    return DrawPlan::Build(inputs);
}

// Adds up the row of the current level, then the forces' shares, and passes the resulting box on
// to the model and the wind. With a negative level or no row for it, the earlier statistics,
// bounds and wind all stay.
void TreeSceneDrawing::GatherDrawStatistics()
{
    const int nLod = m_model.GetLevelOfDetail().GetCurrentLod();
    if (nLod < 0)
        return;
    const RenderBatchTable::Row* pRow = m_model.GetBatches().GetRenderBatches().GetRow(static_cast<size_t>(nLod));
    if (pRow == nullptr)
        return;
    // Reset only after both checks have passed, so a level that cannot be counted does not wipe
    // the last good figures.
    m_sDrawStatistics.Reset();
    m_sDrawStatistics.AddRow(*pRow, m_model.GetDrawState().GetDrawFlags());
    // Mesh forces draw outside the batches and add themselves. Generators own
    // no drawn geometry: their nodes are already counted through the batches.
    for (const CForceObject* pForce : m_model.GetForces())
        pForce->AddToModelStatistics(m_sDrawStatistics.m_tree, m_sDrawStatistics.m_selection);
    // Batches without geometry leave the compute's box in place.
    if (m_sDrawStatistics.m_tree.m_bounds.IsValid())
        m_model.SetBounds(m_sDrawStatistics.m_tree.m_bounds);
    // Must follow SetBounds: the wind is built from the model's bounds, so the other order would
    // use the old box.
    RebuildWindParameters();
}

void TreeSceneDrawing::RestoreDrawStatistics(const DrawStatistics& statistics, const ZelBox& bounds)
{
    m_sDrawStatistics = statistics;
    m_model.SetBounds(bounds);
    RebuildWindParameters();
}

// Both callers set the model's bounds first. A model without a fan has nothing to rebuild.
void TreeSceneDrawing::RebuildWindParameters()
{
    // The wind's height follows the model's bounds.
    if (CFan* pFan = m_model.GetFan())
        pFan->BuildWindParameters(m_model.GetCompute().GetWindState());
}

// A source handed in wins over the active display system. The result is null when none was handed
// in and the active display system is absent or is not a FrameViewSource, so callers must test it.
const FrameViewSource* TreeSceneDrawing::GetFrameViewSource() const
{
    if (m_pFrameViewSource != nullptr)
        return m_pFrameViewSource;
    HostServices& host = m_model.GetHostServices();
    return dynamic_cast<const FrameViewSource*>(host.GetActiveDisplaySystem());
}
