#pragma once

#include "view/gl/Projection.h"

#include <cstdint>

// The view through a camera of the scene (a 3D camera or the window's demo
// camera), which it does not own. A camera index read from a file is
// resolved against the application's scene cameras at the next Apply.
class CCamera : public CProjection
{
public:
    CCamera(ZelGrid* pGrid, RenderContext* pView);
    ~CCamera() override;

    // The camera to look through (not owned); null for none.
    void SetCamera(Zel3dCamera* pCamera);

    void Apply(bool bPick) override;
    // The matrices Apply loads (the pending index resolved first).
    ViewMatrices BuildView(bool bPick, const int32_t aiViewport[4]);
    void DrawGrid() override;
    // The camera's name, or "No camera specified".
    std::string GetName() const override;
    int GetType() const override;
    Zel3dCamera* GetCamera() override;
    // Framing reaches only a Normal camera.
    void ZoomExtents(const float afRight[3], const float afUp[3], float fMargin) override;
    void ZoomBox(const ZelBox& box, const float afRight[3], const float afUp[3], float fMargin) override;
    void Reserved2() override;
    void ForgetObject(ZelDisplayObject* pObject) override;
    // The camera's answer; false without one.
    bool Animate() override;
    // The base first; then the camera, when it is Normal.
    bool OnLeftPress(int nX, int nY, ZelMouseState& state, bool bHandled, bool bPickOnPress) override;
    bool OnLeftRelease(int nX, int nY, ZelMouseState& state, bool bHandled) override;
    bool OnMiddlePress(int nX, int nY, ZelMouseState& state, bool bHandled) override;
    bool OnMiddleRelease(int nX, int nY, ZelMouseState& state, bool bHandled) override;
    bool OnDrag(int nX, int nY, int nDx, int nDy, ZelMouseState& state, bool bActive, bool* pConsumed) override;
    bool OnWheel(int nX, int nY, int16_t nDelta, ZelMouseState& state, bool bHandled) override;
    // "Camera_Index", when a camera is set: its place among the scene
    // cameras, -1 when it is not one of them.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    // False (the view becomes a perspective view) for a missing index or
    // one outside the scene cameras; the camera stays as it was.
    bool ReadXml(ZelMasterXMLInterface& xml) override;

    int GetPendingCameraIndex() const { return m_nCameraIndex; }

private:
    // The camera when it may be navigated (Normal), else null.
    Zel3dCamera* NormalCamera() const;
    void ResolveCameraIndex();

    Zel3dCamera* m_pCamera = nullptr;
    int32_t m_nCameraIndex = -1;
};
