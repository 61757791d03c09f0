#pragma once

#include "ZelBox.h"
#include "ZelMatrix4.h"
#include "ZelVector3.h"

#include <cstdint>

class ZelDisplayObject;
class ZelMasterXMLInterface;
class ZelMouseState;

// Turns mouse input into motion of one perspective camera by writing the
// camera's matrix (camera space to world space: right, up, backward axes and
// the position in its columns). The camera owns its navigation and hands it
// every wheel and drag step, every framing request and its persistence. The
// schemes share the pivot, the scales and the camera offset kept here.
class CNavigation
{
public:
    // The camera is required and not owned.
    explicit CNavigation(ZelDisplayObject* pCamera);
    virtual ~CNavigation();
    CNavigation(const CNavigation&) = delete;
    CNavigation& operator=(const CNavigation&) = delete;

    // A navigation of the same scheme bound to the camera, with the state of
    // this one; the caller owns it.
    virtual CNavigation* Clone(ZelDisplayObject* pCamera) const = 0;
    // 0 standard, 1 trackball, 2 traveler.
    virtual int GetType() const = 0;
    // One wheel step; 120 per notch.
    virtual void MouseWheel(const ZelMouseState& state, int16_t nDelta) = 0;
    // One drag step of dx, dy pixels; bRedraw becomes true when the step
    // matched a gesture and is left alone otherwise.
    virtual void MouseDrag(const ZelMouseState& state, float fDx, float fDy, bool& bRedraw) = 0;
    // Places the camera so that the box is in view; the camera sets the pivot
    // to the box centre just before. Right and up are the wished camera axes.
    virtual void FrameBox(const ZelBox& box, const float afRight[3], const float afUp[3]) = 0;
    virtual void SetPivot(const float afPivot[3]);
    virtual void SetPivotAndUpdateView(const float afPivot[3]);
    virtual const float* GetPivot() const;
    // Per scheme: aim at the pivot, nothing, or level the view.
    virtual void UpdateView();
    // Appends the 15 state elements to the cursor element.
    virtual void WriteXml(ZelMasterXMLInterface& xml) const;
    // Reads them; a missing or non-finite value takes its default. True.
    virtual bool ReadXml(ZelMasterXMLInterface& xml);
    // Scales pivot and camera position about the origin (a rescaled scene).
    virtual void Scale(float fFactor);
    // No scheme moves by itself: false.
    virtual bool Animate();

    // Takes over pivot, extents, scales, camera speeds and camera offset; the
    // camera binding stays.
    void CopyFrom(const CNavigation& other);
    // The camera's "Translation scale" and "Rotation scale" values.
    void SetCameraSpeeds(float fTranslation, float fRotation);
    void GetCameraSpeeds(float& fTranslation, float& fRotation) const;

    ZelDisplayObject* GetCamera() const { return m_pDisplayObject; }
    const ZelBox& GetExtents() const { return m_boxExtents; }
    float GetTranslationScale() const { return m_fTranslationScale; }
    float GetRotationScale() const { return m_fRotationScale; }
    float GetLongestExtent() const { return m_fLongestExtent; }
    const ZelVector3& GetCameraToPivot() const { return m_vecCameraToPivot; }

protected:
    // The camera matrix, and its rotation alone (through axis and angle, so
    // translation and scale drop out).
    ZelMatrix4 ReadCameraMatrix() const;
    static ZelMatrix4 RotationOf(const ZelMatrix4& matrix);
    static ZelMatrix4 Rotation(const ZelVector3& axis, float fDegrees);
    static ZelMatrix4 Product(const ZelMatrix4& a, const ZelMatrix4& b);
    static ZelVector3 Column(const ZelMatrix4& matrix, int nColumn);
    // Unit length, or unchanged when the length is 0.
    static ZelVector3 Unit(const ZelVector3& v);
    // Orthonormalises the matrix and stores it on the camera.
    void StoreCameraMatrix(ZelMatrix4 matrix);
    // T(P - F d) R, stored, then the camera offset refreshed.
    void PlaceCamera(const ZelMatrix4& rotation, float fDistance);
    // The camera offset = camera position - pivot.
    void RefreshCameraOffset();
    // The rotation without roll, world Z up, whose backward axis leans like
    // the given one (one without a horizontal part gives a level view along -X).
    static ZelMatrix4 LevelRotation(const ZelVector3& backward);
    // The pivot schemes' wheel: zoom toward the pivot.
    void ZoomWheel(int16_t nDelta);
    // The pivot schemes' drag: orbit, zoom or pan by the gesture, then the
    // camera placed. bTrackball turns about the camera's own axes and dollies
    // whenever Shift is held.
    void PivotDrag(float fDx, float fDy, bool& bRedraw, bool bTrackball);
    // Pivot at |camera offset| in front of the camera.
    void FollowCamera();
    // The reverse panning, rotating and zooming signs (-1 where set).
    static void ReverseSigns(float& fPan, float& fRotate, float& fZoom);
    // The common start of framing: L from the box; returns its size s.
    float TakeLongestExtent(const ZelBox& box);

    ZelVector3 m_vecPivot;
    // Carried, copied and saved; no step reads it.
    ZelBox m_boxExtents;
    ZelDisplayObject* m_pDisplayObject;
    float m_fTranslationScale = 1.0f;
    // Degrees per pixel of drag.
    float m_fRotationScale = 0.5f;
    // The scene-size unit for zoom limits and pan speed.
    float m_fLongestExtent = 1.0f;
    float m_fCameraTranslationSpeed = 1.0f;
    float m_fCameraRotationSpeed = 1.0f;
    ZelVector3 m_vecCameraToPivot;
};
