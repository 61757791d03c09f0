// Drawing the tree model's render batches: each shown cell of the current
// level with its category's state, material and program; the selected
// batches as a highlight; the zone wireframe and the "Edges" pass; the
// overlays of the nodes and the forces for the level.

#include "model/TreeRenderBatches.h"

#include "HostServices.h"
#include "model/TreeModel.h"

#include "forces/CForceObject.h"
#include "model/DrawCategory.h"
#include "model/FacingCardPass.h"
#include "model/PreviewShaders.h"
#include "model/SceneRenderer.h"
#include "node/RenderBatch.h"
#include "nodes/start/StartNode.h"
#include "shaders/CShader.h"

namespace
{
const int kWireframeMode = 0;
const int kOverdrawMode = 6;
const int kLightmapMode = 12;
const int kGuideAlphaRegister = 40;
// The tree window's user constants for the programs.
const int kUserConstantRegister1 = 63;
const int kUserConstantRegister2 = 5;
const ZelRgba kDefaultColor(1.0f, 1.0f, 1.0f, 1.0f);
const ZelRgba kSelectedColor(0.0f, 1.0f, 1.0f, 1.0f);

bool HasContent(const RenderBatchCell& cell)
{
    return cell.m_full.GetIndexCount() != 0 || cell.m_selected.GetIndexCount() != 0;
}

// The material property a batch binding records: none.
const int kNoMaterialSlot = -1;

// The binding's highlight bits from the model's three remembered flags.
uint32_t HighlightFlags(const bool abFlags[3])
{
    return (abFlags[0] ? AssetLibrary::kHighlightA : 0u) | (abFlags[1] ? AssetLibrary::kHighlightB : 0u) |
           (abFlags[2] ? AssetLibrary::kHighlightVariant : 0u);
}
// The row of the model's current level of detail; none without a level.
RenderBatchTable::Row* CurrentRow(RenderBatchTable& table, const CTreeModel& model)
{
    return model.GetLevelOfDetail().GetCurrentLod() >= 0
               ? table.GetRow(static_cast<size_t>(model.GetLevelOfDetail().GetCurrentLod()))
               : nullptr;
}

// One batch of the category: facing cards without a bound program turned to
// the view as the facing programs turn them, everything else as stored.
void DrawCategoryBatch(int nCategory, RenderBatch& batch, bool bProgramBound, HostServices& host)
{
    if (!bProgramBound && DrawCategory::IsFacingCards(nCategory))
        FacingCardPass::Draw(batch, host);
    else
        batch.Draw(host);
}

// Whether a category's batches draw: shown by the draw flags, and not
// translucent in the shadow pass.
bool IsCategoryDrawn(int nCategory, const CTreeModel& model)
{
    return DrawCategory::IsShown(nCategory, model.GetDrawState().GetDrawFlags()) &&
           !(model.GetDrawState().IsShadowPass() && nCategory == DrawCategory::kTranslucent);
}
} // namespace

void TreeRenderBatches::DrawRenderBatches()
{
    RenderBatchTable::Row* pRow = CurrentRow(m_renderBatches, m_model);
    if (pRow == nullptr)
        return;
    SceneRenderer* pRenderer = SceneRenderer::Get();
    const std::array<float, 8>& afUser = m_model.GetDrawState().GetUserShaderConstants();
    m_shaderManager.SetConstant4(kUserConstantRegister1, afUser[0], afUser[1], afUser[2], afUser[3]);
    m_shaderManager.SetConstant4(kUserConstantRegister2, afUser[4], afUser[5], afUser[6], afUser[7]);
    const ModelComputeState& compute = m_model.GetCompute().GetComputeState();
    const bool bSpikes = compute.IsDegrading() && compute.m_bDrawProxiesAsSpikes;
    for (RenderBatchTable::Column& column : *pRow)
    {
        for (auto& entry : column)
        {
            const int nCategory = entry.first.first;
            if (!IsCategoryDrawn(nCategory, m_model))
                continue;
            const DrawCategory::State state = DrawCategory::BatchState(nCategory);
            if (pRenderer != nullptr)
                pRenderer->BeginCategory(state);
            if (state.m_bTranslucentBlend)
                m_model.GetSceneDrawing().SetDrawColor(kDefaultColor);
            if (HasContent(*entry.second))
            {
                BindBatchMaterial(entry.first.second, nCategory == DrawCategory::kProxy && bSpikes);
                DrawBatch(nCategory, *entry.second, entry.first.second);
            }
            if (pRenderer != nullptr)
                pRenderer->EndCategory();
        }
    }
    if (m_model.GetDrawState().IsShadowPass())
        return;
    UnbindShader();
    if (pRenderer != nullptr)
        pRenderer->BeginNodeOverlays();
    if (m_model.GetRootNode() != nullptr)
        m_model.GetRootNode()->GetDrawing().DrawOverlays(true, m_model.GetLevelOfDetail().GetCurrentLod());
    // A mesh force shows the piece of the level drawn.
    for (CForceObject* pForce : m_model.GetForces())
        pForce->DrawVertexFrames(m_model.GetLevelOfDetail().GetCurrentLod());
    if (pRenderer != nullptr)
        pRenderer->EndNodeOverlays();
}

void TreeRenderBatches::DrawSelectedBatches()
{
    DrawSelectedBatches(kSelectedColor);
}

void TreeRenderBatches::DrawSelectedBatches(const ZelRgba& color)
{
    m_model.GetSceneDrawing().SetDrawColor(color);
    RenderBatchTable::Row* pRow = CurrentRow(m_renderBatches, m_model);
    if (pRow == nullptr)
        return;
    for (RenderBatchTable::Column& column : *pRow)
    {
        for (auto& entry : column)
        {
            const int nCategory = entry.first.first;
            if (!IsCategoryDrawn(nCategory, m_model))
                continue;
            DrawBatch(nCategory, *entry.second, entry.first.second, true);
        }
    }
}

void TreeRenderBatches::DrawBatch(int nCategory, RenderBatchCell& cell, uint32_t uiMaterial, bool bHighlight)
{
    CShader* pMain = m_previewShaders.GetCategory(nCategory, PreviewShaders::kSlotMain);
    CShader* pSolid = m_previewShaders.GetCategory(nCategory, PreviewShaders::kSlotSolid);
    const bool bShaders = AreShadersInUse();
    CShader* pProgram = nullptr;
    bool bDensity = false;
    if (bShaders && pMain != nullptr)
    {
        if (m_model.GetDrawState().IsShadowPass())
            pProgram = m_previewShaders.GetCategory(nCategory, PreviewShaders::kSlotPick);
        else if (bHighlight)
            pProgram = pSolid;
        else if (m_model.GetDrawState().GetRenderMode() == kOverdrawMode && pSolid != nullptr)
            pProgram = pSolid;
        else
        {
            pProgram = pMain;
            bDensity = m_model.GetDrawState().GetRenderMode() == kLightmapMode;
        }
    }
    const bool bBound = pProgram != nullptr && pProgram->Bind(bDensity);
    if (!bBound)
        UnbindShader();
    DrawCategoryBatch(nCategory, bHighlight ? cell.m_selected : cell.m_full, bBound, m_model.GetHostServices());
    if (bHighlight || m_model.GetDrawState().IsShadowPass() || pSolid == nullptr)
        return;

    SceneRenderer* pRenderer = SceneRenderer::Get();
    // A program only binds while shaders are in use; otherwise the
    // wireframes draw with fixed-function state.
    auto fnBindSolid = [this, bShaders, pSolid]() {
        if (bShaders && pSolid->Bind(false))
            return true;
        UnbindShader();
        return false;
    };
    if (nCategory == DrawCategory::kZone && uiMaterial == 0)
    {
        fnBindSolid();
        if (pRenderer != nullptr)
            pRenderer->BeginLinePass(false);
        cell.m_full.Draw(m_model.GetHostServices());
        if (pRenderer != nullptr)
            pRenderer->EndLinePass();
    }
    const int nRenderMode = m_model.GetDrawState().GetRenderMode();
    if (m_model.GetDrawState().IsShowingEdges() && nRenderMode != kWireframeMode && nRenderMode != kOverdrawMode)
    {
        if (pRenderer != nullptr)
            pRenderer->BeginLinePass(true);
        // The colour and the guide alpha are registers the line state does
        // not keep: the next batches would draw in the edge colour.
        TreeSceneDrawing& drawing = m_model.GetSceneDrawing();
        const ZelRgba previousColor = drawing.GetDrawColor();
        const float fPreviousGuideAlpha = m_shaderManager.GetConstant(kGuideAlphaRegister)[1];
        drawing.SetDrawColor(m_model.GetDrawState().GetEdgeColor());
        m_shaderManager.SetConstantComponent(kGuideAlphaRegister, 1, m_model.GetDrawState().GetEdgeColor().a);
        const bool bSolidBound = fnBindSolid();
        DrawCategoryBatch(nCategory, cell.m_full, bSolidBound, m_model.GetHostServices());
        if (pRenderer != nullptr)
            pRenderer->EndLinePass();
        drawing.SetDrawColor(previousColor);
        m_shaderManager.SetConstantComponent(kGuideAlphaRegister, 1, fPreviousGuideAlpha);
    }
}

void TreeRenderBatches::BindBatchMaterial(uint32_t uiMaterial, bool bProxy)
{
    for (bool& bFlag : m_abBindFlags)
        bFlag = false;
    const bool bShaders = AreShadersInUse();
    // Proxies drawn as spikes have no texture coordinates; no material
    // property stands behind a batch.
    m_sLastBinding = m_model.GetAssets().BindMaterialAndColorSet(
        kNoMaterialSlot, static_cast<int>(uiMaterial), bProxy, HighlightFlags(m_abBindFlags),
        m_model.GetDrawState().GetDrawFlags(), bShaders ? &m_shaderManager : nullptr);
    // The fixed-function binding sets the current colour, which stands for
    // the solid program's draw colour: overdraw keeps its red as it does
    // with shaders.
    if (!bShaders && m_model.GetDrawState().GetRenderMode() == kOverdrawMode)
        m_model.GetSceneDrawing().SetDrawColor(kDefaultColor);
    m_uiLastBoundMaterial = uiMaterial;
}
