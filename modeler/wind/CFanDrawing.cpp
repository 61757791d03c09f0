// The wind object's drawing: its display resources, the blade animation, the
// corner indicator and the wind noise texture; GL work goes to FanRenderer.

#include "wind/CFan.h"

#include "HostServices.h"
#include "ZelSysApp.h"
#include "node/WindModel.h"
#include "wind/FanDrawing.h"
#include "wind/FanRenderer.h"
#include "wind/WindSimulationState.h"

namespace
{
const int kNoiseTextureSize = 256;

FanViewReader& ViewReader()
{
    // One reader serves every CFan in the process. It stays null until SetViewReader is called,
    // and Draw then works with a default view.
    static FanViewReader s_pReader = nullptr;
    return s_pReader;
}
} // namespace

void CFan::SetViewReader(FanViewReader pReader)
{
    ViewReader() = pReader;
}

// Without a renderer the display resources are left as they are, but the wind parameters are still
// rebuilt when there is a model.
void CFan::LoadDisplayResources()
{
    if (FanRenderer* pRenderer = FanRenderer::ForDrawing())
    {
        HostServices* pApp = ZelSysApp::TreeModelHost();
        // The old resources are freed first because loading writes into the same record, and their
        // handles would be lost when this runs a second time.
        pRenderer->FreeResources(m_sDisplayResources);
        pRenderer->LoadResources(m_sDisplayResources, pApp != nullptr ? pApp->GetAppDirectory() : std::string());
    }
    if (m_pModel != nullptr)
        BuildWindParameters(m_pModel->GetWindState());
}

void CFan::Draw(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)bCulled;
    FanView view;
    FanViewReader pReader = ViewReader();
    // A reader that fails may have filled part of the view, so the view is reset to its defaults
    // rather than drawn half read.
    if (pReader != nullptr && pContext != nullptr && !pReader(pContext, view))
        view = FanView();
    DrawInView(view);
}

void CFan::DrawInView(const FanView& view)
{
    if (view.bSkipOverlays)
        return;
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pApp != nullptr && pApp->HideGuides())
        return; // a screenshot is being rendered
    // This stands after the two early returns, so a skipped frame leaves the flag set and the next
    // frame that is really drawn does the rebuild.
    if (m_bParametersDirty)
    {
        if (m_pModel != nullptr)
            BuildWindParameters(m_pModel->GetWindState());
        m_bParametersDirty = false;
    }
    // The clock is followed while the blades stand still too, so that they
    // do not jump by the whole pause once the wind starts again.
    const double dNow = pApp != nullptr ? pApp->GetTimeSeconds() : m_dLastTime;
    // The strength comes from the simulation state, so the rebuild above has to come first.
    // Without a model it is 0, and without a host the elapsed time is 0.
    if (view.nAnimationHold == 0 && IsWindEnabled())
    {
        const float fStrength = m_pModel != nullptr ? m_pModel->GetWindState().m_fCombinedStrength : 0.0f;
        m_fBladeAngle = AdvanceBladeAngle(m_fBladeAngle, fStrength, dNow - m_dLastTime);
    }
    m_dLastTime = dNow;

    // The renderer is fetched after the animation step, so the blade angle and the clock keep
    // moving while nothing can be drawn.
    FanRenderer* pRenderer = FanRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    FanDrawing drawing;
    SetFanDrawingView(drawing, view);
    drawing.bIndicator = view.nOverlayMode == 2 || (view.nOverlayMode == 1 && IsSelected());
    drawing.rotation = GetRotation();
    drawing.fBladeAngle = m_fBladeAngle;
    // Frames without the indicator keep the last position, so GetIndicatorBottom answers for the
    // most recent frame that had one.
    if (drawing.bIndicator)
        m_nIndicatorBottom = drawing.rect.y;
    pRenderer->Draw(drawing, m_sDisplayResources);
}

void CFan::DrawFanIndicator(const FanView& view)
{
    FanDrawing drawing;
    SetFanDrawingView(drawing, view);
    drawing.bIndicator = true;
    drawing.rotation = GetRotation();
    drawing.fBladeAngle = m_fBladeAngle;
    m_nIndicatorBottom = drawing.rect.y;
    if (FanRenderer* pRenderer = FanRenderer::ForDrawing())
        pRenderer->DrawIndicator(drawing, m_sDisplayResources);
}

unsigned int CFan::GetNoiseTexture()
{
    // Zero means not made yet. If no renderer is available the result is 0 and the next call tries
    // again.
    if (m_sDisplayResources.uiNoiseTexture == 0)
        CreateNoiseTexture(kNoiseTextureSize);
    return m_sDisplayResources.uiNoiseTexture;
}

void CFan::CreateNoiseTexture(int nSize)
{
    if (nSize < 5 || nSize > 4096)
        return;
    if (FanRenderer* pRenderer = FanRenderer::ForDrawing())
        pRenderer->CreateNoiseTexture(m_sDisplayResources, nSize);
}
