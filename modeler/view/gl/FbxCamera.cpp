/*
 * Sets up the view from a named FBX camera, or from a fixed spot when the owner has no scene.
 * Apply looks the scene up anew at each call, then either lets it load the matrices or loads those
 * of BuildView. The field of view and clip distances live in the render context, where both paths
 * read them.
 */
#include "view/gl/FbxCamera.h"

#include "view/ProjectionOwner.h"
#include "model/RenderContext.h"

#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "ZelViewMath.h"

namespace
{
bool IsApplyingUndo()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    return pApp != nullptr && pApp->IsApplyingUndo();
}
} // namespace

CFbxCamera::CFbxCamera(ZelGrid* pGrid, RenderContext* pView, CProjectionOwner* pOwner)
    : CProjection(pGrid, pView), m_pOwner(pOwner)
{
}

CFbxCamera::~CFbxCamera() = default;

// A holder that exists but is empty also gives null, so callers test one pointer; a non-null
// result also means that m_pOwner is not null.
FbxPreviewHolder* CFbxCamera::Scene() const
{
    FbxPreviewHolder* pHolder = m_pOwner != nullptr ? m_pOwner->GetFbxScene() : nullptr;
    return (pHolder != nullptr && *pHolder) ? pHolder : nullptr;
}

void CFbxCamera::Apply(bool bPick)
{
    int32_t aiViewport[4];
    ReadViewport(aiViewport);
    FbxPreviewHolder* pScene = Scene();
    if (pScene == nullptr)
    {
        LoadView(BuildView(bPick, aiViewport), bPick);
        return;
    }
    // The scene loads the camera's matrices itself.
    float fFieldOfView = m_pView->m_fFieldOfView;
    float fAspect = m_fAspectRatio;
    float fNear = m_pView->m_fNear;
    float fFar = m_pView->m_fFar;
    // Passed as locals and copied back afterwards, so the context, the aspect ratio and the pick
    // projection below work from the values this call leaves.
    FbxPreviewSetCamera(*pScene, m_strCameraName.c_str(), fFieldOfView, fAspect, fNear, fFar);
    m_pView->m_fFieldOfView = fFieldOfView;
    m_pView->m_fNear = fNear;
    m_pView->m_fFar = fFar;
    m_fAspectRatio = fAspect;
    if (bPick)
    {
        // Only the pick matrix is copied out of this: the scene has loaded the view itself, and
        // the modelview here is not filled in.
        ViewMatrices matrices;
        ZelViewMath::Perspective(fFieldOfView, fAspect, fNear, fFar, matrices.m_adProjection);
        int nOffsetX = 0;
        int nOffsetY = 0;
        GetLetterboxOffset(nOffsetX, nOffsetY);
        BuildPickProjection(matrices, aiViewport, nOffsetX, nOffsetY);
        for (int i = 0; i < 16; ++i)
            m_pView->m_adPickProjection[i] = matrices.m_adPickProjection[i];
    }
    m_pView->m_bOrthographic = 0;
    CaptureView(bPick);
}

// The eye is about 52 units from the origin (the root of 3 x 30 x 30) and looks down at some 35
// degrees, with Z up.
ViewMatrices CFbxCamera::BuildView(bool bPick, const int32_t aiViewport[4])
{
    ViewMatrices matrices;
    ZelViewMath::Perspective(m_pView->m_fFieldOfView, m_fAspectRatio, m_pView->m_fNear, m_pView->m_fFar,
                             matrices.m_adProjection);
    const double adEye[3] = {-30.0, -30.0, 30.0};
    const double adCentre[3] = {0.0, 0.0, 0.0};
    const double adUp[3] = {0.0, 0.0, 1.0};
    ZelViewMath::LookAt(adEye, adCentre, adUp, matrices.m_adModelview);
    if (bPick)
        BuildPickProjection(matrices, aiViewport, 0, 0);
    return matrices;
}

void CFbxCamera::DrawGrid()
{
    DrawGroundGrid();
}

std::string CFbxCamera::GetName() const
{
    return m_strCameraName.empty() ? "FbxCamera" : m_strCameraName;
}

int CFbxCamera::GetType() const
{
    return 5;
}

// Framing does nothing: neither the file's camera nor the fixed eye is moved from here.
void CFbxCamera::ZoomExtents(const float*, const float*, float) {}

void CFbxCamera::ZoomBox(const ZelBox&, const float*, const float*, float) {}

void CFbxCamera::Reserved2() {}

// The base does its work but its answer is dropped: this and the handlers below return true
// whatever it was.
bool CFbxCamera::OnLeftPress(int nX, int nY, ZelMouseState& state, bool bHandled, bool bPickOnPress)
{
    CProjection::OnLeftPress(nX, nY, state, bHandled, bPickOnPress);
    return true;
}

bool CFbxCamera::OnLeftRelease(int nX, int nY, ZelMouseState& state, bool bHandled)
{
    CProjection::OnLeftRelease(nX, nY, state, bHandled);
    return true;
}

bool CFbxCamera::OnMiddlePress(int nX, int nY, ZelMouseState& state, bool bHandled)
{
    CProjection::OnMiddlePress(nX, nY, state, bHandled);
    return true;
}

bool CFbxCamera::OnMiddleRelease(int nX, int nY, ZelMouseState& state, bool bHandled)
{
    CProjection::OnMiddleRelease(nX, nY, state, bHandled);
    return true;
}

bool CFbxCamera::OnDrag(int nX, int nY, int nDx, int nDy, ZelMouseState& state, bool bActive, bool* pConsumed)
{
    CProjection::OnDrag(nX, nY, nDx, nDy, state, bActive, pConsumed);
    return true;
}

bool CFbxCamera::OnWheel(int nX, int nY, int16_t nDelta, ZelMouseState& state, bool bHandled)
{
    if (Scene() == nullptr)
    {
        CProjection::OnWheel(nX, nY, nDelta, state, bHandled);
        return true;
    }
    // The division drops part notches: 240 gives 2 frames, or 10 with Shift, -120 gives -1, and 60
    // gives 0, which steps nothing and is not carried over.
    int nFrames = nDelta / 120;
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pApp != nullptr && pApp->IsShiftDown())
        nFrames *= 5;
    if (nFrames != 0)
        m_pOwner->StepTimelineFrames(nFrames);
    return true;
}

void CFbxCamera::WriteXml(ZelMasterXMLInterface& xml)
{
    CProjection::WriteXml(xml);
    if (!IsApplyingUndo())
        xml.WriteString("CameraName", m_strCameraName);
}

bool CFbxCamera::ReadXml(ZelMasterXMLInterface& xml)
{
    const bool bResult = CProjection::ReadXml(xml);
    // Undo neither writes nor reads the name, so undoing a view change keeps the camera chosen
    // now.
    if (!IsApplyingUndo())
        m_strCameraName = xml.ReadString("CameraName", std::string());
    return bResult;
}

void CFbxCamera::SetCameraName(const char* pName)
{
    m_strCameraName = pName != nullptr ? pName : "";
}

float CFbxCamera::GetFixedAspect() const
{
    FbxPreviewHolder* pScene = Scene();
    return pScene != nullptr ? FbxPreviewGetCameraAspectRatio(*pScene) : -1.0f;
}
