/*
 * Copies what the light, force, fan and node helper drawing needs from a render context into plain
 * view structs. Install registers the four readers as callbacks, and each is then handed the
 * context of the view being drawn. A null context gives false. The one piece of state kept here is
 * the ground flag, which SetGroundHidden writes and ReadForceView passes on.
 */
#include "view/gl/ViewReaders.h"

#include "forces/CForceObject.h"
#include "forces/ForceDrawView.h"
#include "node/NodeHelperDrawing.h"
#include "model/RenderContext.h"
#include "wind/CFan.h"
#include "wind/FanView.h"

#include "ZelLight.h"
#include "ZelLightView.h"

namespace
{
// Shared by all views: once set, it holds for every force read until SetGroundHidden(false).
bool s_bGroundHidden = false;

ZelVector3 Vector(const float af[3])
{
    return ZelVector3(af[0], af[1], af[2]);
}

// The clip planes, viewport and camera axes both corner indicators read.
template <typename View> void ReadCornerView(const RenderContext& context, View& view)
{
    // A template, because the light and fan structs share these field names but no base type.
    view.fNearClip = context.m_fNear;
    view.fFarClip = context.m_fFar;
    for (int i = 0; i < 4; ++i)
        view.anViewport[i] = context.m_aiViewport[i];
    view.vRight = Vector(context.m_vecRight);
    view.vUp = Vector(context.m_vecUp);
    view.vViewDirection = Vector(context.m_vecDirection);
}
} // namespace

namespace ViewReaders
{
void Install()
{
    ZelLight::SetViewReader(&ReadLightView);
    CForceObject::SetViewReader(&ReadForceView);
    CFan::SetViewReader(&ReadFanView);
    NodeHelperDrawing::SetContextFlagReader(&ReadPickingFlag);
}

bool ReadLightView(const RenderContext* pContext, ZelLightView& view)
{
    if (pContext == nullptr)
        return false;
    // The shadow depth pass draws geometry only.
    view.bSuppress = pContext->m_bDepthPass != 0;
    view.nGizmoMode = pContext->m_nIconMode;
    ReadCornerView(*pContext, view);
    return true;
}

void SetGroundHidden(bool bHidden)
{
    s_bGroundHidden = bHidden;
}

bool ReadForceView(const RenderContext* pContext, ForceDrawView& view)
{
    // Written ahead of the null test, so the caller gets the ground flag even when the result is
    // false.
    view.bHideGround = s_bGroundHidden;
    if (pContext == nullptr)
        return false;
    view.bPicking = pContext->m_bPicking != 0;
    view.fViewScale = pContext->m_fIconDistance;
    view.vRight = Vector(pContext->m_vecRight);
    view.vUp = Vector(pContext->m_vecUp);
    // Negated to point from the scene to the viewer: a view direction of (0, 0, -1) gives (0, 0,
    // 1).
    view.vBackward = ZelVector3(-pContext->m_vecDirection[0], -pContext->m_vecDirection[1], -pContext->m_vecDirection[2]);
    for (int i = 0; i < 16; ++i)
        view.afViewMatrix[i] = pContext->m_matModelview[i];
    view.bHideHelpers = pContext->m_bHideHelpers != 0;
    // The shadow pass draws the casters plain.
    view.bPlainDrawing = pContext->m_bDepthPass != 0;
    view.nOutlineMode = pContext->m_nSelectionStyle;
    view.bSelectionOutlines = pContext->m_bShowEdges != 0;
    view.outlineColor = ZelRgba(pContext->m_afEdgeColor[0], pContext->m_afEdgeColor[1], pContext->m_afEdgeColor[2],
                                pContext->m_afEdgeColor[3]);
    view.pCurrentObject = pContext->m_pCurrentObject;
    return true;
}

bool ReadFanView(const RenderContext* pContext, FanView& view)
{
    if (pContext == nullptr)
        return false;
    view.nOverlayMode = pContext->m_nIconMode;
    ReadCornerView(*pContext, view);
    return true;
}

bool ReadPickingFlag(const RenderContext* pContext)
{
    // Without a context the answer is "not picking".
    return pContext != nullptr && pContext->m_bPicking != 0;
}
} // namespace ViewReaders
