/*
 * Turns the grid's view rectangle into a parallel projection and changes that rectangle as the
 * mouse drags and the wheel turns. A derived plane supplies the axis numbers through GetAxes and
 * the turn of the modelview through Orient, so the code here works for any plane. Press, release
 * and drag handlers call the base class first and then take the pointer in grid coordinates; the
 * press and release points become the box that GetRubberBandBox returns. SetSceneBounds has to run
 * before a pick, because m_fDepth starts at 0 and would give the pick volume no depth.
 */
#include "view/gl/OrthoProjection.h"

#include "model/RenderContext.h"

#include "Zel3dCamera.h"
#include "ZelGrid.h"
#include "ZelMatrix4.h"
#include "ZelRect.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "ZelViewMath.h"

#include <GL/glew.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Any index other than 0 or 1 reads z, so a wrong axis number is not noticed here.
float Component(const ZelVector3& v, int nAxis)
{
    return nAxis == 0 ? v.x : (nAxis == 1 ? v.y : v.z);
}

// Returns a reference, so that a box can be filled in through axis numbers.
float& Component(ZelVector3& v, int nAxis)
{
    return nAxis == 0 ? v.x : (nAxis == 1 ? v.y : v.z);
}

// Drag modes of the grid.
const int kDragNone = 0;
const int kDragZoomBox = 1;
const int kDragRubberBand = 2;
} // namespace

COrthoProjection::COrthoProjection(ZelGrid* pGrid, RenderContext* pView) : CProjection(pGrid, pView)
{
}

COrthoProjection::~COrthoProjection() = default;

void COrthoProjection::Apply(bool bPick)
{
    int32_t aiViewport[4];
    ReadViewport(aiViewport);
    m_pGrid->DrawGrid();
    LoadView(BuildView(bPick, aiViewport), bPick);
}

// Makes no OpenGL calls itself: the viewport is handed in, and it matters only for a pick.
ViewMatrices COrthoProjection::BuildView(bool bPick, const int32_t aiViewport[4]) const
{
    ViewMatrices matrices;
    const ZelRect& view = m_pGrid->GetView();
    float fNear = 0.0f;
    float fFar = 0.0f;
    m_pGrid->GetClipPlanes(fNear, fFar);
    ZelViewMath::Ortho(view.left, view.right, view.bottom, view.top, fNear, fFar, matrices.m_adProjection);
    ZelMatrix4 modelview;
    Orient(modelview);
    for (int i = 0; i < 16; ++i)
        matrices.m_adModelview[i] = static_cast<double>(modelview.m_af[i]);
    if (bPick)
    {
        // The pick volume is the scene's depth, whatever the grid's planes.
        ViewMatrices pick;
        // Built in a separate object so that the display projection keeps the grid's clip planes.
        // Only the pick matrix is copied back, which is why the pick flag is set on the result by
        // hand.
        ZelViewMath::Ortho(view.left, view.right, view.bottom, view.top, -m_fDepth, m_fDepth,
                           pick.m_adProjection);
        BuildPickProjection(pick, aiViewport, 0, 0);
        for (int i = 0; i < 16; ++i)
            matrices.m_adPickProjection[i] = pick.m_adPickProjection[i];
        matrices.m_bPick = true;
    }
    matrices.m_bOrthographic = true;
    return matrices;
}

void COrthoProjection::DrawLabel(bool bIsCurrent, const float afLabelColor[4], bool bShowLabel)
{
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    // glUseProgram exists only from OpenGL 2.0 on. The current program is not part of the
    // attribute stack, so glPopAttrib does not bring it back and the base label is drawn without a
    // shader too.
    if (GLEW_VERSION_2_0)
        glUseProgram(0);
    m_pGrid->DrawDragOverlay(false);
    glPopAttrib();
    CProjection::DrawLabel(bIsCurrent, afLabelColor, bShowLabel);
}

void COrthoProjection::SetSceneBounds(const ZelBox& box)
{
    CProjection::SetSceneBounds(box);
    int nAcross = 0;
    int nUp = 0;
    int nDepth = 0;
    GetAxes(nAcross, nUp, nDepth);
    // Measured from the origin and not from the box's centre, because the volume is symmetric
    // about 0. A depth range of -30 to 50 gives 4 * 50 = 200 and planes at -200 and 200; the
    // absolute values are needed because the minimum can be the farther side.
    m_fDepth = 4.0f * std::max(std::fabs(Component(box.m_vMin, nDepth)), std::fabs(Component(box.m_vMax, nDepth)));
    m_pGrid->SetClipPlanes(-m_fDepth, m_fDepth);
}

ZelRect COrthoProjection::PlaneRect(const ZelBox& box) const
{
    int nAcross = 0;
    int nUp = 0;
    int nDepth = 0;
    GetAxes(nAcross, nUp, nDepth);
    return ZelRect(Component(box.m_vMin, nAcross), Component(box.m_vMin, nUp), Component(box.m_vMax, nAcross),
                   Component(box.m_vMax, nUp));
}

// The view directions and the margin are ignored: the extents fill the grid's view as they are,
// while ZoomBox does apply its margin.
void COrthoProjection::ZoomExtents(const float*, const float*, float)
{
    m_pGrid->ZoomToBox(PlaneRect(m_boxExtents));
}

void COrthoProjection::ZoomBox(const ZelBox& box, const float*, const float*, float fMargin)
{
    const ZelRect rect = PlaneRect(box);
    const float fCentreX = (rect.left + rect.right) * 0.5f;
    const float fCentreY = (rect.bottom + rect.top) * 0.5f;
    // The margin scales about the centre. A side from 0 to 10 with margin 1.2 has centre 5 and
    // half size 6, so it becomes -1 to 11.
    const float fHalfX = rect.Width() * 0.5f * fMargin;
    const float fHalfY = rect.Height() * 0.5f * fMargin;
    m_pGrid->ZoomToBox(ZelRect(fCentreX - fHalfX, fCentreY - fHalfY, fCentreX + fHalfX, fCentreY + fHalfY));
}

void COrthoProjection::Reserved2() {}

bool COrthoProjection::GetRubberBandBox(ZelBox& box)
{
    // Without a finished band the caller's box is left untouched. Reading does not clear the flag.
    if (m_bRubberBandReady == 0)
        return false;
    int nAcross = 0;
    int nUp = 0;
    int nDepth = 0;
    GetAxes(nAcross, nUp, nDepth);
    // A band can be dragged in any direction, so the corners are sorted: a press at (8, 2) and a
    // release at (3, 6) give 3 to 8 across and 2 to 6 up.
    Component(box.m_vMin, nAcross) = std::min(m_vecPressPoint[0], m_vecReleasePoint[0]);
    Component(box.m_vMax, nAcross) = std::max(m_vecPressPoint[0], m_vecReleasePoint[0]);
    Component(box.m_vMin, nUp) = std::min(m_vecPressPoint[1], m_vecReleasePoint[1]);
    Component(box.m_vMax, nUp) = std::max(m_vecPressPoint[1], m_vecReleasePoint[1]);
    Component(box.m_vMin, nDepth) = -FLT_MAX;
    Component(box.m_vMax, nDepth) = FLT_MAX;
    return true;
}

void COrthoProjection::TakeMouse(int nX, int nY, float afPoint[2])
{
    // GetSnappedMouse is given no pixel, so the grid must be told the pointer's position first.
    m_pGrid->PixelToWorld(nX, nY);
    m_pGrid->GetSnappedMouse(afPoint, false);
}

bool COrthoProjection::OnLeftPress(int nX, int nY, ZelMouseState& state, bool bHandled, bool bPickOnPress)
{
    CProjection::OnLeftPress(nX, nY, state, bHandled, bPickOnPress);
    TakeMouse(nX, nY, m_vecPressPoint);
    // With the middle button held, no box is started. Without a host, Shift counts as not pressed
    // and the drag is a rubber band.
    if (m_bMiddleDown == 0 && bHandled)
    {
        HostServices* pApp = ZelSysApp::TreeModelHost();
        const bool bShift = pApp != nullptr && pApp->IsShiftDown();
        m_pGrid->BeginDrag(nX, nY, bShift ? kDragZoomBox : kDragRubberBand);
    }
    return false;
}

bool COrthoProjection::OnLeftRelease(int nX, int nY, ZelMouseState& state, bool bHandled)
{
    CProjection::OnLeftRelease(nX, nY, state, bHandled);
    TakeMouse(nX, nY, m_vecReleasePoint);
    if (bHandled)
    {
        // A zoom box is completed by the grid itself, while a rubber band is only marked ready for
        // GetRubberBandBox. A press and release without a drag falls to the last branch and just
        // drops the mode.
        const int nMode = m_pGrid->GetDragMode();
        if (nMode == kDragZoomBox && HasDragged())
            m_pGrid->EndDrag(nullptr);
        else if (nMode == kDragRubberBand && HasDragged())
            m_bRubberBandReady = 1;
        else
            m_pGrid->SetDragMode(kDragNone);
    }
    // True while the other button is still held; OnMiddleRelease does the same with the left one.
    return m_bMiddleDown != 0;
}

bool COrthoProjection::OnMiddlePress(int nX, int nY, ZelMouseState& state, bool bHandled)
{
    CProjection::OnMiddlePress(nX, nY, state, bHandled);
    // Cancels a box begun with the left button. The press point is shared by both buttons and is
    // overwritten below, so a left release that follows must find no mode, or it would report a
    // band from the wrong corner.
    m_pGrid->SetDragMode(kDragNone);
    TakeMouse(nX, nY, m_vecPressPoint);
    return false;
}

bool COrthoProjection::OnMiddleRelease(int nX, int nY, ZelMouseState& state, bool bHandled)
{
    CProjection::OnMiddleRelease(nX, nY, state, bHandled);
    m_pGrid->SetDragMode(kDragNone);
    TakeMouse(nX, nY, m_vecReleasePoint);
    return m_bLeftDown != 0;
}

bool COrthoProjection::OnDrag(int nX, int nY, int nDx, int nDy, ZelMouseState& state, bool bActive, bool* pConsumed)
{
    CProjection::OnDrag(nX, nY, nDx, nDy, state, bActive, pConsumed);
    TakeMouse(nX, nY, m_vecDragPoint);
    bool bReversePanning = false;
    bool bReverseRotating = false;
    bool bReverseZooming = false;
    ZelGetReverseNavigation(bReversePanning, bReverseRotating, bReverseZooming);
    // The drag point is already updated here, but an inactive view leaves the grid alone.
    if (!bActive)
        return true;
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pApp == nullptr)
        return false;
    // A plane view has no rotation, so this input moves the grid's running drag instead.
    if (pApp->IsRotateInput())
        m_pGrid->SetDragPosition(nX, nY);
    else if (pApp->IsPanInput(false))
    {
        const int nSign = bReversePanning ? -1 : 1;
        m_pGrid->PanByPixels(nSign * nDx, nSign * nDy);
    }
    else if (pApp->IsZoomInput(false))
    {
        // The scheme flips only the vertical part, the user's setting flips both. With both on, a
        // move of (4, 10) becomes (4, -10) and then (-4, 10).
        if (pApp->IsReversedScheme())
            nDy = -nDy;
        const int nSign = bReverseZooming ? -1 : 1;
        m_pGrid->ZoomByPixels(nSign * nDx, nSign * nDy);
    }
    else
        return false;
    return true;
}

bool COrthoProjection::OnWheel(int nX, int nY, int16_t nDelta, ZelMouseState& state, bool bHandled)
{
    CProjection::OnWheel(nX, nY, nDelta, state, bHandled);
    bool bReversePanning = false;
    bool bReverseRotating = false;
    bool bReverseZooming = false;
    ZelGetReverseNavigation(bReversePanning, bReverseRotating, bReverseZooming);
    HostServices* pApp = ZelSysApp::TreeModelHost();
    const bool bSchemeReverses = pApp != nullptr && pApp->UsesAlternateScheme();
    // Halved with truncation towards zero: 120 gives 60, and a delta of 1 gives no zoom.
    int nZoom = nDelta / 2;
    // Two reversals cancel out, so the sign changes only when exactly one is on. The scheme is
    // asked through a different host call than in OnDrag.
    if (bReverseZooming != bSchemeReverses)
        nZoom = -nZoom;
    m_pGrid->ZoomByPixels(0, nZoom);
    return true;
}

void COrthoProjection::SetViewportSize(unsigned int uiWidth, unsigned int uiHeight)
{
    CProjection::SetViewportSize(uiWidth, uiHeight);
    // The size goes in first because the aspect fit depends on it.
    m_pGrid->SetMapSize(static_cast<int>(uiWidth), static_cast<int>(uiHeight));
    m_pGrid->FitToAspect();
}
