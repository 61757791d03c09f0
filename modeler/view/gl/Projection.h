#pragma once

#include "view/FrustumCull.h"
#include "view/ViewMatrices.h"

#include "ZelBox.h"

#include <cstdint>
#include <string>

class RenderContext;
class Zel3dCamera;
class ZelDisplayObject;
class ZelGrid;
class ZelMasterXMLInterface;
class ZelMouseState;

// The projection of one viewport: it loads the GL projection and modelview
// for its view, captures them into the viewport's render context, draws the
// viewport label and turns mouse events into navigation and pick requests.
// The concrete views (perspective, plane views, scene and imported cameras)
// derive from it. The frustum planes of the base are not used by projections.
class CProjection : public CFrustumCull
{
public:
    // Grid and context are the viewport's; neither is owned.
    CProjection(ZelGrid* pGrid, RenderContext* pView);
    ~CProjection() override;
    CProjection(const CProjection&) = delete;
    CProjection& operator=(const CProjection&) = delete;

    // Loads the matrices of this view, sets the context's orthographic flag
    // and captures the view.
    virtual void Apply(bool bPick) = 0;
    // Nothing here; the perspective views draw the ground grid.
    virtual void DrawGrid();
    // The label in the viewport's top left corner (yellow when current);
    // records the label viewport in every case. The colour argument is not
    // used: the label keeps its fixed colours.
    virtual void DrawLabel(bool bIsCurrent, const float afLabelColor[4], bool bShowLabel);
    virtual std::string GetName() const = 0;
    // Fills the context from the GL matrices and viewport.
    virtual void CaptureView(bool bPick);
    // 0 perspective, 1 XY, 2 XZ, 3 YZ plane, 4 scene camera, 5 imported camera.
    virtual int GetType() const = 0;
    virtual Zel3dCamera* GetCamera();
    virtual void CopyCamera();
    virtual void PasteCamera();
    virtual void ResetCamera();
    virtual bool CanCopyCamera() const;
    virtual bool CanPasteCamera() const;
    virtual bool CanResetCamera() const;
    virtual void SetSceneBounds(const ZelBox& box);
    virtual ZelBox GetSceneBounds() const;
    virtual void Reserved0();
    virtual bool Reserved1();
    virtual void ZoomExtents(const float afRight[3], const float afUp[3], float fMargin) = 0;
    virtual void ZoomBox(const ZelBox& box, const float afRight[3], const float afUp[3], float fMargin) = 0;
    virtual void Reserved2() = 0;
    virtual int GetLabelWidth() const;
    virtual bool GetRubberBandBox(ZelBox& box);
    virtual void ForgetObject(ZelDisplayObject* pObject);
    // True when the view changed by itself and must be redrawn.
    virtual bool Animate();
    // The press, release and wheel handlers of the base keep the click and
    // drag state; a true result of a release, drag or wheel means the view
    // changed. A click (press and release within 3 pixels, without the other
    // button or a wheel turn between) requests a pick; pickOnPress requests
    // it at the press.
    virtual bool OnLeftPress(int nX, int nY, ZelMouseState& state, bool bHandled, bool bPickOnPress);
    virtual bool OnLeftRelease(int nX, int nY, ZelMouseState& state, bool bHandled);
    virtual bool OnMiddlePress(int nX, int nY, ZelMouseState& state, bool bHandled);
    virtual bool OnMiddleRelease(int nX, int nY, ZelMouseState& state, bool bHandled);
    virtual bool OnDrag(int nX, int nY, int nDx, int nDy, ZelMouseState& state, bool bActive, bool* pConsumed);
    virtual bool OnWheel(int nX, int nY, int16_t nDelta, ZelMouseState& state, bool bHandled);
    // The pointer is more than 3 pixels from the press point on an axis.
    virtual bool HasDragged() const;
    virtual void SetViewportSize(unsigned int uiWidth, unsigned int uiHeight);
    virtual void SetPickRequested(bool bRequested);
    virtual bool IsPickRequested() const;
    virtual void ClearPickRequest();
    virtual void OnHover(int nX, int nY);
    virtual void WriteXml(ZelMasterXMLInterface& xml);
    // Missing or non-finite values take their defaults (missing extents give
    // an empty box). True.
    virtual bool ReadXml(ZelMasterXMLInterface& xml);
    virtual void ScaleView(float fFactor);
    virtual void SetCameraName(const char* pName);
    // Width / height the viewport is letterboxed to; -1 for none.
    virtual float GetFixedAspect() const;
    virtual void LookAt(const float afPoint[3]);

    // Fills the context from the values this view loaded and the viewport.
    void CaptureLoadedView(bool bPick, const double adModelview[16], const double adProjection[16],
                     const int32_t aiViewport[4]);

    // The program-wide offset of the inner rectangle of a letterboxed
    // viewport (0, 0 at start).
    static void SetLetterboxOffset(int nX, int nY);
    static void GetLetterboxOffset(int& nX, int& nY);
    // The program-wide sub-pixel shift of an anti-aliased shot's sample, in
    // normalised device units, applied to every view loaded (0, 0 outside
    // shots): the preview shaders and fixed-function objects move alike.
    static void SetSampleJitter(float fX, float fY);

    float GetAspectRatio() const { return m_fAspectRatio; }
    unsigned int GetWidth() const { return m_uiWidth; }
    unsigned int GetHeight() const { return m_uiHeight; }
    bool IsShowingBackground() const { return m_bShowBackground != 0; }
    void SetShowBackground(bool bShow) { m_bShowBackground = bShow ? 1 : 0; }
    void SetDragScale(float fScale) { m_fDragScale = fScale; }
    float GetDragScale() const { return m_fDragScale; }
    RenderContext* GetView() const { return m_pView; }
    ZelGrid* GetGrid() const { return m_pGrid; }

protected:
    // The ground grid of the perspective views, covering the scene bounds.
    void DrawGroundGrid();
    // The pick projection: the 6 x 6 pixel region about the last pointer
    // position (shifted by the offset) in front of the projection.
    void BuildPickProjection(ViewMatrices& matrices, const int32_t aiViewport[4], int nOffsetX, int nOffsetY) const;
    // Loads both matrices, stores the pick projection when picking and the
    // orthographic flag, then captures the view.
    void LoadView(const ViewMatrices& matrices, bool bPick);
    // The GL viewport.
    static void ReadViewport(int32_t aiViewport[4]);

    ZelGrid* m_pGrid;
    RenderContext* m_pView;
    uint8_t m_bLeftDown = 0;
    uint8_t m_bMiddleDown = 0;
    uint8_t m_bPickRequested = 0;
    int32_t m_nLastX = 0;
    int32_t m_nLastY = 0;
    int32_t m_nPressX = 0;
    int32_t m_nPressY = 0;
    float m_fAspectRatio = 1.0f;
    uint32_t m_uiWidth = 0;
    uint32_t m_uiHeight = 0;
    ZelBox m_boxExtents;
    uint8_t m_bRubberBandReady = 0;
    uint8_t m_bDragged = 0;
    float m_fDragScale = 1.0f;
    int32_t m_nLabelWidth = 0;
    uint8_t m_bShowBackground = 1;
    static float s_afSampleJitter[2];
};
