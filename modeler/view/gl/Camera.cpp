/*
 * Shows a viewport through a camera object of the scene. For each pass it takes the camera's
 * placement and lens from the render context, turns them into view and projection matrices, loads
 * them and draws the grid. Zooming and mouse input are passed on to the camera itself, so
 * navigating here changes the scene's camera, unless it is frozen. The camera is saved as its
 * index in the scene's camera list, and a loaded index is turned back into a pointer when the view
 * is next built.
 */
#include "view/gl/Camera.h"

#include "model/RenderContext.h"

#include "Zel3dCamera.h"
#include "ZelGrid.h"
#include "ZelMasterXMLInterface.h"
#include "ZelRect.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "ZelViewMath.h"

#include <algorithm>
#include <vector>

namespace
{
// The order of this list gives the saved index its meaning. Without a host the list is empty.
std::vector<Zel3dCamera*> SceneCameras()
{
    std::vector<Zel3dCamera*> cameras;
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->GetSceneCameras(cameras);
    return cameras;
}
} // namespace

CCamera::CCamera(ZelGrid* pGrid, RenderContext* pView) : CProjection(pGrid, pView)
{
}

CCamera::~CCamera() = default;

void CCamera::SetCamera(Zel3dCamera* pCamera)
{
    m_pCamera = pCamera;
}

void CCamera::Apply(bool bPick)
{
    int32_t aiViewport[4];
    ReadViewport(aiViewport);
    // Has to come before the grid size is read, since building the view may be what sets m_pCamera
    // after loading.
    const ViewMatrices matrices = BuildView(bPick, aiViewport);
    const float fHalf = m_pCamera != nullptr ? m_pCamera->GetGridHalfSize() : 1.0f;
    if (m_pGrid != nullptr)
        m_pGrid->SetView(ZelRect(-fHalf, -fHalf, fHalf, fHalf));
    // The matrices must be loaded before the grid is drawn, or it would appear in the previous
    // view.
    LoadView(matrices, bPick);
    if (m_pGrid != nullptr)
        m_pGrid->DrawGridInView();
}

// An index of -1 means nothing is pending. One that does not fit the list yet is kept and tried
// again at the next build; once it is resolved it is reset, so a later SetCamera is not
// overridden.
void CCamera::ResolveCameraIndex()
{
    if (m_nCameraIndex == -1)
        return;
    const std::vector<Zel3dCamera*> cameras = SceneCameras();
    if (m_nCameraIndex >= 0 && static_cast<size_t>(m_nCameraIndex) < cameras.size())
    {
        m_pCamera = cameras[static_cast<size_t>(m_nCameraIndex)];
        m_nCameraIndex = -1;
    }
}

ViewMatrices CCamera::BuildView(bool bPick, const int32_t aiViewport[4])
{
    ResolveCameraIndex();
    ViewMatrices matrices;
    const double dAspect = m_fAspectRatio;
    if (m_pCamera != nullptr)
    {
        m_pCamera->ApplyToRenderContext(m_pView);
        ZelMatrix4 view = m_pView->m_matModelview;
        // The camera's scale must not scale the view.
        view.Orthonormalize();
        // The context holds the camera's placement in the world, and its inverse takes world
        // points into the camera's space. Without a camera this block is skipped and the matrices
        // keep their initial modelview.
        view.Invert();
        for (int i = 0; i < 16; ++i)
            matrices.m_adModelview[i] = static_cast<double>(view.m_af[i]);
    }
    if (m_pCamera != nullptr && m_pCamera->GetProjectionType() == 1)
    {
        // The field of view serves as a size here, not an angle: a value of 50 gives h = 1, and
        // with an aspect of 1.5 the volume spans -1.5 to 1.5 across and -1 to 1 upwards.
        const double h = static_cast<double>(m_pView->m_fFieldOfView) * 0.02;
        ZelViewMath::Ortho(-h * dAspect, h * dAspect, -h, h, m_pView->m_fNear, m_pView->m_fFar,
                           matrices.m_adProjection);
        matrices.m_bOrthographic = true;
    }
    else
        ZelViewMath::Perspective(m_pView->m_fFieldOfView, dAspect, m_pView->m_fNear, m_pView->m_fFar,
                                 matrices.m_adProjection);
    // Done last because it reworks the projection chosen above.
    if (bPick)
        BuildPickProjection(matrices, aiViewport, 0, 0);
    return matrices;
}

void CCamera::DrawGrid()
{
    DrawGroundGrid();
}

std::string CCamera::GetName() const
{
    return m_pCamera != nullptr ? m_pCamera->GetName() : "No camera specified";
}

int CCamera::GetType() const
{
    return 4;
}

Zel3dCamera* CCamera::GetCamera()
{
    return m_pCamera;
}

// The gate for everything that would move the camera: a frozen one yields null, so zooms and mouse
// input pass it by, while the view is still drawn through it.
Zel3dCamera* CCamera::NormalCamera() const
{
    return (m_pCamera != nullptr && m_pCamera->GetFreezeState() == 0) ? m_pCamera : nullptr;
}

void CCamera::ZoomExtents(const float afRight[3], const float afUp[3], float fMargin)
{
    if (Zel3dCamera* pCamera = NormalCamera())
        pCamera->FrameBox(m_boxExtents, afRight, afUp, fMargin);
}

void CCamera::ZoomBox(const ZelBox& box, const float afRight[3], const float afUp[3], float fMargin)
{
    if (Zel3dCamera* pCamera = NormalCamera())
        pCamera->FrameBox(box, afRight, afUp, fMargin);
}

void CCamera::Reserved2() {}

// Must be told before an object is destroyed, as m_pCamera would otherwise point at freed memory.
// The view then carries on as one without a camera.
void CCamera::ForgetObject(ZelDisplayObject* pObject)
{
    if (pObject != nullptr && pObject == m_pCamera)
        m_pCamera = nullptr;
}

bool CCamera::Animate()
{
    return m_pCamera != nullptr && m_pCamera->Animate();
}

// As in the other mouse handlers, the base class goes first to do its own bookkeeping, then the
// camera reacts if it is not frozen. The base's result is not used; the answer is true in either
// case.
bool CCamera::OnLeftPress(int nX, int nY, ZelMouseState& state, bool bHandled, bool bPickOnPress)
{
    CProjection::OnLeftPress(nX, nY, state, bHandled, bPickOnPress);
    if (Zel3dCamera* pCamera = NormalCamera())
        pCamera->OnMousePress(state);
    return true;
}

bool CCamera::OnLeftRelease(int nX, int nY, ZelMouseState& state, bool bHandled)
{
    CProjection::OnLeftRelease(nX, nY, state, bHandled);
    if (Zel3dCamera* pCamera = NormalCamera())
        pCamera->OnMouseRelease(state);
    return true;
}

bool CCamera::OnMiddlePress(int nX, int nY, ZelMouseState& state, bool bHandled)
{
    CProjection::OnMiddlePress(nX, nY, state, bHandled);
    if (Zel3dCamera* pCamera = NormalCamera())
        pCamera->OnMousePress(state);
    return true;
}

bool CCamera::OnMiddleRelease(int nX, int nY, ZelMouseState& state, bool bHandled)
{
    CProjection::OnMiddleRelease(nX, nY, state, bHandled);
    if (Zel3dCamera* pCamera = NormalCamera())
        pCamera->OnMouseRelease(state);
    return true;
}

bool CCamera::OnDrag(int nX, int nY, int nDx, int nDy, ZelMouseState& state, bool bActive, bool* pConsumed)
{
    CProjection::OnDrag(nX, nY, nDx, nDy, state, bActive, pConsumed);
    // pConsumed goes to the base and then to the camera, so the camera has the last word on it.
    if (Zel3dCamera* pCamera = NormalCamera())
        pCamera->OnMouseDrag(state, static_cast<float>(nDx), static_cast<float>(nDy), pConsumed);
    return true;
}

bool CCamera::OnWheel(int nX, int nY, int16_t nDelta, ZelMouseState& state, bool bHandled)
{
    CProjection::OnWheel(nX, nY, nDelta, state, bHandled);
    if (Zel3dCamera* pCamera = NormalCamera())
        pCamera->OnMouseWheel(state, nDelta);
    return true;
}

void CCamera::WriteXml(ZelMasterXMLInterface& xml)
{
    CProjection::WriteXml(xml);
    if (m_pCamera == nullptr)
        return;
    const std::vector<Zel3dCamera*> cameras = SceneCameras();
    const auto it = std::find(cameras.begin(), cameras.end(), m_pCamera);
    // The third camera in the list is written as 2. A camera no longer in the list is written as
    // -1, which ReadXml rejects.
    xml.WriteInt("Camera_Index", it != cameras.end() ? static_cast<int>(it - cameras.begin()) : -1);
}

// The scene's cameras must already be loaded, because the index is checked against their number. A
// missing or unfitting index returns false and leaves the current camera in place, though the base
// class has read its part by then.
bool CCamera::ReadXml(ZelMasterXMLInterface& xml)
{
    const bool bResult = CProjection::ReadXml(xml);
    const int nIndex = xml.ReadInt("Camera_Index", -1);
    const size_t uiCount = SceneCameras().size();
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= uiCount)
        return false;
    m_nCameraIndex = nIndex;
    return bResult;
}
