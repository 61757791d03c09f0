/*
 * Draws the orientation axes of one viewport by copying the view's data out of the render context
 * into a drawing record and passing that to the renderer AxisRenderer::ForDrawing supplies. Draw
 * first goes through the reasons to show nothing, from the context's own flags to the host's
 * settings and the renderer's presence, and fills the record only after them. Between draws the
 * class itself keeps no more than its model pointer.
 */
#include "model/CAxis.h"

#include "model/AxisRenderer.h"
#include "model/RenderContext.h"

#include "HostServices.h"
#include "model/TreeModel.h"

namespace
{
const int32_t kIconsSelectedOnly = 1;
const int32_t kIconsAll = 2;

void Copy3(const float afFrom[3], float afTo[3])
{
    for (int i = 0; i < 3; ++i)
        afTo[i] = afFrom[i];
}
} // namespace

CAxis::CAxis(CTreeModel* pModel)
    : m_pModel(pModel)
{
    SetName("Axis");
    // Empty: the gizmo has no place in the scene.
    SetBounds(ZelBox(1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f));
}

CAxis::~CAxis() = default;

ZelGuid CAxis::GetClassId() const
{
    return ZelGuid{{0x5E0A7C21u, 0x4B3D9F10u, 0x8A61C2E4u, 0x07D93B5Fu}};
}

const char* CAxis::GetTypeName() const
{
    return "Axis";
}

void CAxis::Draw(int nDetail, bool bCulled, RenderContext* pContext)
{
    (void)nDetail;
    (void)bCulled;
    if (pContext == nullptr || pContext->m_bDepthPass != 0)
        return;
    // The model pointer is followed without a check, so it must be non-null and outlive the last
    // draw.
    HostServices& host = m_pModel->GetHostServices();
    if (host.IsRenderingScreenshot() || host.HideGuides())
        return;
    // A mode other than 1 and 2 shows nothing, even while the axis is selected.
    const bool bShown =
        pContext->m_nIconMode == kIconsAll || (pContext->m_nIconMode == kIconsSelectedOnly && IsSelected());
    if (!bShown)
        return;
    AxisRenderer* pRenderer = AxisRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;
    AxisDrawing drawing;
    for (int i = 0; i < 4; ++i)
        drawing.m_aiViewport[i] = pContext->m_aiViewport[i];
    Copy3(pContext->m_vecRight, drawing.m_afRight);
    Copy3(pContext->m_vecUp, drawing.m_afUp);
    Copy3(pContext->m_vecDirection, drawing.m_afDirection);
    drawing.m_fNear = pContext->m_fNear;
    drawing.m_fFar = pContext->m_fFar;
    pRenderer->Draw(drawing);
}
