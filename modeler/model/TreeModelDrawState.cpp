// The tree model's drawing state: the render-mode toggles, the shader switch,
// the material binding of the nodes' own drawing, the plan of a draw and the
// draw statistics gathered from the render batches; the selection style and
// the highlight around a compute.

#include "model/TreeModel.h"

#include "ZelSysApp.h"
#include "forces/CForceObject.h"
#include "model/FrameView.h"
#include "model/RenderModeFlags.h"
#include "wind/CFan.h"

namespace
{
// Render mode 0 is the one that ToggleDefaultRenderMode switches to and back from.
const int kWireframeMode = 0;
} // namespace

// Switches between wireframe and the mode that was active before it. From mode 2, the first call
// stores 2 and sets 0; the next call finds 0 and hands the stored 2 to SetRenderMode.
void CTreeModel::ToggleDefaultRenderMode()
{
    if (m_nRenderMode == kWireframeMode)
    {
        SetRenderMode(m_nPreviousRenderMode);
        return;
    }
    // Store the old mode before overwriting it, or the way back would lead to wireframe itself.
    m_nPreviousRenderMode = m_nRenderMode;
    m_nRenderMode = kWireframeMode;
    m_bSelectionBatchesDirty = true;
    m_overlays.MarkGuidesDirty();
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    if (ZelSysApp* pApp = ZelSysApp::Instance())
    {
        pApp->RequestTreeWindowRefresh();
        pApp->RequestViewUpdate();
    }
}

void CTreeModel::InvalidateDrawing()
{
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    m_bSelectionBatchesDirty = true;
    m_overlays.MarkGuidesDirty();
}

void CTreeModel::FinishCollisionPass()
{
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

// A failed shader load wins over the request: with bOn true after such a failure, shaders stay
// off. The draw flag is therefore derived from what the batches report afterwards, not from bOn,
// so that the two agree.
void CTreeModel::SetUseShaders(bool bOn)
{
    m_batches.SetShadersOff(m_batches.IsShaderLoadFailed() || !bOn);
    if (m_batches.AreShadersOff())
        m_uiDrawFlags &= ~RenderModeFlags::kShaderBit;
    else
        m_uiDrawFlags |= RenderModeFlags::kShaderBit;
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    m_batches.SetShadersDirty(true);
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

void CTreeModel::BindMaterial(int nKind, int nMaterialId)
{
    // A null shader manager tells the asset side that this binding has to do without shaders.
    m_assets.BindMaterial(nKind, nMaterialId, m_uiDrawFlags,
                          m_batches.AreShadersInUse() ? &m_batches.GetShaderManager() : nullptr);
}

// Copies the state that decides a draw into plain inputs and leaves the decision to
// DrawPlan::Build. The model is not changed, so a new condition needs a field in the inputs as
// well as a line here.
DrawPlan CTreeModel::PlanDraw(const FrameView& view) const
{
    DrawPlan::Inputs inputs;
    inputs.m_nRenderMode = m_nRenderMode;
    inputs.m_nTransparencyStyle = m_nTransparencyStyle;
    inputs.m_bShadowPass = m_bShadowPass;
    inputs.m_bPicking = view.m_bPicking;
    inputs.m_bSuppressDraw = m_bSuppressDraw;
    inputs.m_bLodByIndex = m_levelOfDetail.IsLodByIndex();
    inputs.m_bShadersInUse = m_batches.AreShadersInUse();
    inputs.m_bNavigationDegraded = m_bNavigationDegraded;
    // The null test must stay ahead of IsWindEnabled, as a model can have no fan.
    inputs.m_bWindPlane = !m_bWindSuspended && m_pFan != nullptr && m_pFan->IsWindEnabled();
    return DrawPlan::Build(inputs);
}

// Both early returns come before the reset, so without a valid level of detail or a row for it the
// previous statistics, bounds and wind parameters stay as they were.
void CTreeModel::GatherDrawStatistics()
{
    const int nLod = m_levelOfDetail.GetCurrentLod();
    // A negative level would turn into a huge index in the size_t cast below.
    if (nLod < 0)
        return;
    const RenderBatchTable::Row* pRow = m_batches.GetRenderBatches().GetRow(static_cast<size_t>(nLod));
    if (pRow == nullptr)
        return;
    m_sDrawStatistics.Reset();
    m_sDrawStatistics.AddRow(*pRow, m_uiDrawFlags);
    // Mesh forces draw outside the batches and add themselves. Generators own
    // no drawn geometry: their nodes are already counted through the batches.
    for (const CForceObject* pForce : m_vForces)
        pForce->AddToModelStatistics(m_sDrawStatistics.m_tree, m_sDrawStatistics.m_selection);
    // Batches without geometry leave the compute's box in place.
    if (m_sDrawStatistics.m_tree.m_bounds.IsValid())
        SetBounds(m_sDrawStatistics.m_tree.m_bounds);
    if (m_pFan != nullptr)
        m_pFan->BuildWindParameters(GetWindState());
}

// Style 0 is stored as 1, and 3 and 5 as 4. The early return compares the raw request with the
// stored style, so asking for 3 while 4 is stored still marks the selection and guides dirty.
void CTreeModel::SetSelectionStyle(int nStyle)
{
    if (nStyle == m_nSelectionStyle)
        return;
    if (nStyle == 0)
    {
        m_bBatchesDirtyAll = true;
        m_nSelectionStyle = 1;
    }
    else if (nStyle == 3 || nStyle == 5)
        m_nSelectionStyle = 4;
    else
        m_nSelectionStyle = nStyle;
    m_bSelectionBatchesDirty = true;
    m_overlays.MarkGuidesDirty();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

// While a document is being saved the highlight flag keeps its present value; it is not cleared.
// Without an application object it is switched on.
void CTreeModel::BeginComputePass()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (pApp == nullptr || !pApp->IsSavingDocument())
        m_bHighlighting = true;
    m_bSelectionBatchesDirty = true;
    m_overlays.MarkGuidesDirty();
    m_nComputePass = 1;
}

// Returns whether the highlight was dropped. Nothing is marked dirty here, so redrawing is up to
// the caller.
bool CTreeModel::DropHighlightOnEdit()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    const bool bDrop = pApp != nullptr && pApp->HighlightsSelectedGeneratorsNodes();
    if (bDrop)
        m_bHighlighting = false;
    return bDrop;
}
