#pragma once

#include "view/gl/Projection.h"

#include "import/FbxPreviewHolder.h"

#include <string>

class CProjectionOwner;

// The view through a named camera of the FBX scene loaded in the owner's
// tree window; the wheel steps that window's timeline. Without a scene the
// view looks from (-30, -30, 30) at the origin.
class CFbxCamera : public CProjection
{
public:
    // The owner (not owned) may be null: the view then has no scene.
    CFbxCamera(ZelGrid* pGrid, RenderContext* pView, CProjectionOwner* pOwner);
    ~CFbxCamera() override;

    void Apply(bool bPick) override;
    // The matrices Apply loads when there is no scene.
    ViewMatrices BuildView(bool bPick, const int32_t aiViewport[4]);
    void DrawGrid() override;
    // The camera name, or "FbxCamera" for an empty one.
    std::string GetName() const override;
    int GetType() const override;
    void ZoomExtents(const float afRight[3], const float afUp[3], float fMargin) override;
    void ZoomBox(const ZelBox& box, const float afRight[3], const float afUp[3], float fMargin) override;
    void Reserved2() override;
    bool OnLeftPress(int nX, int nY, ZelMouseState& state, bool bHandled, bool bPickOnPress) override;
    bool OnLeftRelease(int nX, int nY, ZelMouseState& state, bool bHandled) override;
    bool OnMiddlePress(int nX, int nY, ZelMouseState& state, bool bHandled) override;
    bool OnMiddleRelease(int nX, int nY, ZelMouseState& state, bool bHandled) override;
    bool OnDrag(int nX, int nY, int nDx, int nDy, ZelMouseState& state, bool bActive, bool* pConsumed) override;
    // With a scene: the timeline moves by whole notches (delta / 120, five
    // times that with Shift).
    bool OnWheel(int nX, int nY, int16_t nDelta, ZelMouseState& state, bool bHandled) override;
    // "CameraName" after the base elements; while undo applies, the base only.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    bool ReadXml(ZelMasterXMLInterface& xml) override;
    void SetCameraName(const char* pName) override;
    // The scene camera's aspect ratio; -1 without a scene.
    float GetFixedAspect() const override;

    const std::string& GetCameraName() const { return m_strCameraName; }

private:
    // The owner's scene cell when it holds a scene, else null.
    FbxPreviewHolder* Scene() const;

    CProjectionOwner* m_pOwner;
    std::string m_strCameraName;
};
