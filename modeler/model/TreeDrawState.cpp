// The tree model's drawing state: the flags and render mode with the marks
// they set, the shader switch, the selection style and the highlight around
// a compute.
#include "model/TreeDrawState.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "forces/CControlPoint.h"
#include "model/RenderModeFlags.h"

namespace
{
const int kWireframeMode = 0;
} // namespace

TreeDrawState::TreeDrawState(CTreeModel& model)
    : m_model(model)
{
}

// Sets marks only; a caller that wants the change seen at once must also request a view update.
void TreeDrawState::MarkAllDrawingDirty()
{
    m_bSelectionBatchesDirty = true;
    m_model.GetOverlays().MarkGuidesDirty();
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
}

void TreeDrawState::SetDrawFlags(uint32_t uiFlags)
{
    m_uiDrawFlags = uiFlags;
    MarkAllDrawingDirty();
    HostServices& host = m_model.GetHostServices();
    host.RequestViewUpdate();
    host.UpdateMainWindowState();
}

void TreeDrawState::SetRenderMode(int nMode)
{
    // Setting the same mode twice must not lose the mode to go back to: after 3, 2 and 2 again,
    // the previous mode is still 3.
    if (nMode != m_nRenderMode)
        m_nPreviousRenderMode = m_nRenderMode;
    m_nRenderMode = nMode;
    m_bSelectionBatchesDirty = true;
    m_model.GetOverlays().MarkGuidesDirty();
    if (nMode == ModelDrawSettings::kLightmapRenderMode)
        m_model.GetBakeTools().EnsureLightmapUVs(false);
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    HostServices& host = m_model.GetHostServices();
    host.RequestTreeWindowRefresh();
    host.RequestViewUpdate();
}

// SetRenderMode leaves the draw flags alone; they catch up with the mode here, worked out from
// their present value. The frame colour goes back to opaque white.
void TreeDrawState::DeriveDrawFlags(bool bShadersAvailable)
{
    m_uiDrawFlags = RenderModeFlags::Derive(m_uiDrawFlags, m_nRenderMode, bShadersAvailable);
    m_frameColor = ZelRgba(1.0f, 1.0f, 1.0f, 1.0f);
}

void TreeDrawState::ToggleDefaultRenderMode()
{
    if (m_nRenderMode == kWireframeMode)
    {
        // Passed by value, so SetRenderMode can overwrite the previous mode while using it. From
        // mode 2, one toggle gives 0 with 2 remembered, and the next gives 2 with 0 remembered.
        SetRenderMode(m_nPreviousRenderMode);
        return;
    }
    m_nPreviousRenderMode = m_nRenderMode;
    m_nRenderMode = kWireframeMode;
    MarkAllDrawingDirty();
    HostServices& host = m_model.GetHostServices();
    host.RequestTreeWindowRefresh();
    host.RequestViewUpdate();
}

void TreeDrawState::InvalidateDrawing()
{
    MarkAllDrawingDirty();
}

// The culling, spreading and restoring passes end here. The main batches are marked for
// rebuilding, but the selection batches and guides are not.
void TreeDrawState::FinishCollisionPass()
{
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    m_model.GetHostServices().RequestViewUpdate();
}

void TreeDrawState::SetUseShaders(bool bOn)
{
    TreeRenderBatches& batches = m_model.GetBatches();
    // A failed shader load outweighs the request: even with bOn true the shaders stay off. The
    // draw flag below is therefore set from the resulting state and not from bOn.
    batches.SetShadersOff(batches.IsShaderLoadFailed() || !bOn);
    if (batches.AreShadersOff())
        m_uiDrawFlags &= ~RenderModeFlags::kShaderBit;
    else
        m_uiDrawFlags |= RenderModeFlags::kShaderBit;
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    batches.SetShadersDirty(true);
    m_model.GetHostServices().RequestViewUpdate();
}

void TreeDrawState::SetSelectionStyle(int nStyle)
{
    // The test compares the request with the stored style, which may have been mapped: 0 is stored
    // as 1, and 3 or 5 as 4. Asking for 3 twice thus runs the whole method both times.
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
    m_model.GetOverlays().MarkGuidesDirty();
    m_model.GetHostServices().RequestViewUpdate();
}

void TreeDrawState::BeginComputePass()
{
    HostServices& host = m_model.GetHostServices();
    // During a save the highlight keeps its present state; it is not switched off.
    if (!host.IsSavingDocument())
        m_bHighlighting = true;
    m_bSelectionBatchesDirty = true;
    m_model.GetOverlays().MarkGuidesDirty();
    m_nComputePass = 1;
}

bool TreeDrawState::DropHighlightOnEdit()
{
    HostServices& host = m_model.GetHostServices();
    const bool bDrop = host.HighlightsSelectedGeneratorsNodes();
    if (bDrop)
        m_bHighlighting = false;
    return bDrop;
}

// Does not flip m_bHighlighting, but carries it over to the control points: shown while it is on,
// hidden while it is off.
void TreeDrawState::ToggleHighlighting()
{
    for (CControlPoint* pPoint : m_model.GetEditTools().GetControlPoints())
        pPoint->SetHidden(!m_bHighlighting);
}

// The request works once: it is cleared as it is taken, so later calls change nothing until it is
// set again.
void TreeDrawState::TakeHighlightRequest()
{
    if (!m_bHighlightRequest)
        return;
    m_bHighlightRequest = false;
    m_bHighlighting = true;
}

void TreeDrawState::SetSpecularOutput(bool bOn)
{
    CAssets& assets = m_model.GetAssets();
    // The two capture flags can only be set as a pair, so the other one is read back and passed on
    // unchanged. SetTransmissionOutput does the same the other way round.
    assets.GetDrawState().SetCaptureFlags(bOn, assets.GetDrawState().IsCapturingBackLight());
}

void TreeDrawState::SetTransmissionOutput(bool bOn)
{
    CAssets& assets = m_model.GetAssets();
    assets.GetDrawState().SetCaptureFlags(assets.GetDrawState().IsCapturingSpecular(), bOn);
}

bool TreeDrawState::IsSpecularOutput() const
{
    return m_model.GetAssets().GetDrawState().IsCapturingSpecular();
}

bool TreeDrawState::IsTransmissionOutput() const
{
    return m_model.GetAssets().GetDrawState().IsCapturingBackLight();
}
