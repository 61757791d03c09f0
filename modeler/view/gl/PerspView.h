#pragma once

#include "view/gl/Projection.h"

#include "ZelMatrix4.h"

#include <cstdint>
#include <memory>

class C3dCamera;

// CPerspective, the free perspective view: it owns a navigable 3D camera ("Perspective
// Camera"), remembers the camera it read from a file as its home view, and
// shares one camera copy buffer with every other perspective view.
class CPerspective : public CProjection
{
public:
    CPerspective(ZelGrid* pGrid, RenderContext* pView);
    ~CPerspective() override;

    void Apply(bool bPick) override;
    // The matrices Apply loads; the camera hands its matrix and field of
    // view to the context first.
    ViewMatrices BuildView(bool bPick, const int32_t aiViewport[4]);
    void DrawGrid() override;
    std::string GetName() const override;
    int GetType() const override;
    Zel3dCamera* GetCamera() override;
    void CopyCamera() override;
    void PasteCamera() override;
    // Back to the camera read from the file.
    void ResetCamera() override;
    bool CanCopyCamera() const override;
    bool CanPasteCamera() const override;
    // Only after a file gave the view its camera.
    bool CanResetCamera() const override;
    void ZoomExtents(const float afRight[3], const float afUp[3], float fMargin) override;
    void ZoomBox(const ZelBox& box, const float afRight[3], const float afUp[3], float fMargin) override;
    void Reserved2() override;
    bool Animate() override;
    bool OnLeftPress(int nX, int nY, ZelMouseState& state, bool bHandled, bool bPickOnPress) override;
    bool OnLeftRelease(int nX, int nY, ZelMouseState& state, bool bHandled) override;
    bool OnMiddlePress(int nX, int nY, ZelMouseState& state, bool bHandled) override;
    bool OnMiddleRelease(int nX, int nY, ZelMouseState& state, bool bHandled) override;
    bool OnDrag(int nX, int nY, int nDx, int nDy, ZelMouseState& state, bool bActive, bool* pConsumed) override;
    bool OnWheel(int nX, int nY, int16_t nDelta, ZelMouseState& state, bool bHandled) override;
    // The base elements, then "Camera"; while undo applies, the base only.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    bool ReadXml(ZelMasterXMLInterface& xml) override;
    void ScaleView(float fFactor) override;
    void LookAt(const float afPoint[3]) override;

    C3dCamera* Get3dCamera() const { return m_pCamera.get(); }

private:
    // Matrix and pivot onto the camera, then a view update.
    void PlaceCamera(const ZelMatrix4& matrix, const float afPivot[3]);

    std::unique_ptr<C3dCamera> m_pCamera;
    ZelMatrix4 m_matHome;
    float m_afHomePivot[3] = {0.0f, 0.0f, 0.0f};
    uint8_t m_bHomeValid = 0;
};
