/*
 * Shows the scene through a camera that the view owns. Mouse events pass through the base class to
 * the camera, and BuildView later has the camera write its state into the render context, from
 * which the matrices are made. A camera's placement is handled as a matrix plus a pivot point:
 * copy, paste and reset move that pair between the camera, one program-wide buffer and the home
 * placement taken when a scene is read. Reading and writing leave the camera out while an undo is
 * applied, so undoing an edit does not move the view.
 */
#include "view/gl/PerspView.h"

#include "view/3dCamera.h"
#include "view/Navigation.h"
#include "model/RenderContext.h"

#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "ZelViewMath.h"

namespace
{
// The one camera copy buffer of the program, shared by every perspective view.
struct CameraCopyBuffer
{
    ZelMatrix4 matrix;
    float afPivot[3] = {0.0f, 0.0f, 0.0f};
    bool bCopied = false;
};

// The function-local static is constructed on first use and lives until the program ends, so a
// copy outlives the view it came from.
CameraCopyBuffer& CopyBuffer()
{
    static CameraCopyBuffer s_buffer;
    return s_buffer;
}

bool IsApplyingUndo()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    // Without a host no undo can be running, so the camera is read and written as usual.
    return pApp != nullptr && pApp->IsApplyingUndo();
}

void ToDoubles(const ZelMatrix4& matrix, double adOut[16])
{
    for (int i = 0; i < 16; ++i)
        adOut[i] = static_cast<double>(matrix.m_af[i]);
}
} // namespace

CPerspective::CPerspective(ZelGrid* pGrid, RenderContext* pView) : CProjection(pGrid, pView), m_pCamera(new C3dCamera)
{
    m_pCamera->SetName("Perspective Camera");
}

CPerspective::~CPerspective() = default;

void CPerspective::Apply(bool bPick)
{
    int32_t aiViewport[4];
    ReadViewport(aiViewport);
    LoadView(BuildView(bPick, aiViewport), bPick);
}

// Not const, because it updates the camera's local matrix and the shared render context on the
// way.
ViewMatrices CPerspective::BuildView(bool bPick, const int32_t aiViewport[4])
{
    ViewMatrices matrices;
    if (m_pCamera)
    {
        ZelMatrix4 world;
        m_pCamera->GetMatrix(world);
        m_pCamera->SetLocalMatrix(world);
        // Has to come before the matrix is read, since this call brings the context up to date
        // with the camera. The context's matrix then serves as the modelview, so by its use it
        // takes scene points into eye space, whatever its name suggests.
        m_pCamera->ApplyToRenderContext(m_pView);
        ToDoubles(m_pView->m_matCameraToWorld, matrices.m_adModelview);
    }
    // Field of view and clip distances come from the render context, only the aspect ratio from
    // the view. Without a camera the projection is still built from what the context holds.
    ZelViewMath::Perspective(m_pView->m_fFieldOfView, m_fAspectRatio, m_pView->m_fNear, m_pView->m_fFar,
                             matrices.m_adProjection);
    // The pick uses the same near and far distances as the display, so the matrices are completed
    // in place.
    if (bPick)
        BuildPickProjection(matrices, aiViewport, 0, 0);
    return matrices;
}

void CPerspective::DrawGrid()
{
    DrawGroundGrid();
}

std::string CPerspective::GetName() const
{
    return "perspective";
}

int CPerspective::GetType() const
{
    return 0;
}

Zel3dCamera* CPerspective::GetCamera()
{
    // The view keeps ownership; callers must not delete the camera or hold it longer than the
    // view.
    return m_pCamera.get();
}

void CPerspective::CopyCamera()
{
    if (!m_pCamera)
        return;
    CameraCopyBuffer& buffer = CopyBuffer();
    buffer.bCopied = true;
    m_pCamera->GetMatrix(buffer.matrix);
    // The pivot is stored next to the matrix because a placement alone does not tell which point
    // the camera turns about. Both are copied by value, so later camera moves do not change the
    // buffer.
    const float* pPivot = m_pCamera->GetNavigation()->GetPivot();
    for (int i = 0; i < 3; ++i)
        buffer.afPivot[i] = pPivot[i];
}

// Does not test whether anything was copied; CanPasteCamera answers that and should be asked
// first.
void CPerspective::PasteCamera()
{
    const CameraCopyBuffer& buffer = CopyBuffer();
    PlaceCamera(buffer.matrix, buffer.afPivot);
}

void CPerspective::ResetCamera()
{
    // The home placement is meaningful only once ReadXml has stored one, which CanResetCamera
    // reports.
    PlaceCamera(m_matHome, m_afHomePivot);
}

void CPerspective::PlaceCamera(const ZelMatrix4& matrix, const float afPivot[3])
{
    if (!m_pCamera)
        return;
    m_pCamera->SetMatrix(matrix);
    // Only the pivot is set, since the matrix already holds the final view. LookAt uses the other
    // call, which also updates the view to the new pivot.
    m_pCamera->GetNavigation()->SetPivot(afPivot);
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestViewUpdate();
}

bool CPerspective::CanCopyCamera() const
{
    return true;
}

bool CPerspective::CanPasteCamera() const
{
    // The buffer is shared, so a camera copied in one perspective view can be pasted into another.
    return CopyBuffer().bCopied;
}

bool CPerspective::CanResetCamera() const
{
    return m_bHomeValid != 0;
}

void CPerspective::ZoomExtents(const float afRight[3], const float afUp[3], float fMargin)
{
    // Unlike the plane views, the framing here uses the view directions and the margin.
    if (m_pCamera)
        m_pCamera->FrameBox(m_boxExtents, afRight, afUp, fMargin);
}

void CPerspective::ZoomBox(const ZelBox& box, const float afRight[3], const float afUp[3], float fMargin)
{
    if (m_pCamera)
        m_pCamera->FrameBox(box, afRight, afUp, fMargin);
}

void CPerspective::Reserved2() {}

bool CPerspective::Animate()
{
    return m_pCamera && m_pCamera->Animate();
}

bool CPerspective::OnLeftPress(int nX, int nY, ZelMouseState& state, bool bHandled, bool bPickOnPress)
{
    // The base class sees the event before the camera, and all the mouse handlers of this view
    // keep that order and return true.
    CProjection::OnLeftPress(nX, nY, state, bHandled, bPickOnPress);
    m_pCamera->OnMousePress(state);
    return true;
}

bool CPerspective::OnLeftRelease(int nX, int nY, ZelMouseState& state, bool bHandled)
{
    CProjection::OnLeftRelease(nX, nY, state, bHandled);
    m_pCamera->OnMouseRelease(state);
    return true;
}

bool CPerspective::OnMiddlePress(int nX, int nY, ZelMouseState& state, bool bHandled)
{
    CProjection::OnMiddlePress(nX, nY, state, bHandled);
    m_pCamera->OnMousePress(state);
    return true;
}

bool CPerspective::OnMiddleRelease(int nX, int nY, ZelMouseState& state, bool bHandled)
{
    CProjection::OnMiddleRelease(nX, nY, state, bHandled);
    m_pCamera->OnMouseRelease(state);
    return true;
}

bool CPerspective::OnDrag(int nX, int nY, int nDx, int nDy, ZelMouseState& state, bool bActive, bool* pConsumed)
{
    CProjection::OnDrag(nX, nY, nDx, nDy, state, bActive, pConsumed);
    // Pixel distances are scaled before they reach the camera. bActive goes only to the base class
    // and does not hold the camera back; pConsumed is offered to both.
    m_pCamera->OnMouseDrag(state, static_cast<float>(nDx) * m_fDragScale, static_cast<float>(nDy) * m_fDragScale,
                           pConsumed);
    return true;
}

bool CPerspective::OnWheel(int nX, int nY, int16_t nDelta, ZelMouseState& state, bool bHandled)
{
    CProjection::OnWheel(nX, nY, nDelta, state, bHandled);
    m_pCamera->OnMouseWheel(state, nDelta);
    return true;
}

void CPerspective::WriteXml(ZelMasterXMLInterface& xml)
{
    CProjection::WriteXml(xml);
    // AddChild stands last because it changes the document: during an undo no empty Camera element
    // may appear. It also moves into the new element, so ToParent below is needed only when it
    // succeeded.
    if (IsApplyingUndo() || !m_pCamera || !xml.AddChild("Camera"))
        return;
    m_pCamera->WriteXml(xml);
    m_pCamera->WriteSpecialAttributes(xml);
    xml.ToParent();
}

bool CPerspective::ReadXml(ZelMasterXMLInterface& xml)
{
    // The base class's result is what gets returned; a missing or refused camera does not turn it
    // into a failure.
    const bool bResult = CProjection::ReadXml(xml);
    if (IsApplyingUndo() || !m_pCamera)
        return bResult;
    if (!xml.ToChild("Camera"))
    {
        ZelPrintf(ZelSysApp::Instance(), "<error>Scene Graph Renderer:  Failed to find child node 'Camera'\n");
        return bResult;
    }
    // A broken special element refuses the whole camera; a missing one is
    // reported by the camera and the navigation state is still taken.
    const bool bSpecial = xml.ToChild("Special_Camera_Attributes");
    if (bSpecial)
        xml.ToParent();
    // The check runs before anything is read, so a refused camera keeps its present placement and
    // the earlier home placement stays in force.
    if (!bSpecial || m_pCamera->CheckSpecialAttributes(xml))
    {
        m_pCamera->ReadXml(xml);
        m_pCamera->ReadSpecialAttributes(xml);
        m_bHomeValid = 1;
        // Taken after both reads, so that reset returns to the placement the scene was loaded
        // with.
        m_pCamera->GetMatrix(m_matHome);
        const float* pPivot = m_pCamera->GetNavigation()->GetPivot();
        for (int i = 0; i < 3; ++i)
            m_afHomePivot[i] = pPivot[i];
    }
    // Balances the step into Camera, for a refused camera too, so that the caller continues at the
    // element it passed in.
    xml.ToParent();
    return bResult;
}

void CPerspective::ScaleView(float fFactor)
{
    if (m_pCamera)
        m_pCamera->ScaleView(fFactor);
}

void CPerspective::LookAt(const float afPoint[3])
{
    if (m_pCamera)
        m_pCamera->GetNavigation()->SetPivotAndUpdateView(afPoint);
}
