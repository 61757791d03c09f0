#pragma once

#include "ZelDisplayObject.h"
#include "ZelRgba.h"

#include <cstdint>
#include <memory>
#include <vector>

class CNavigation;
class ZelBox;
class ZelMouseState;
class ZelProperty;

// The base of the cameras of the 3D views: the camera operations the view
// engine calls (projection set-up, navigation input, framing), each with a
// neutral default. The engine's cameras fill them in.
class Zel3dCamera : public ZelDisplayObject
{
public:
    Zel3dCamera();
    ~Zel3dCamera() override;

    // Writes the camera's view matrix, its inverse and its field of view into
    // the view's render context.
    virtual void ApplyToRenderContext(RenderContext* pContext) = 0;
    // 0 normal, 1 frozen, 2 locked; 0 here.
    virtual int GetFreezeState() const;
    // Takes over another camera's navigation settings; nothing here.
    virtual void CopyNavigationFrom(Zel3dCamera* pOther);
    virtual bool HasTarget() const;
    // 1 orthographic, anything else perspective; 0 at construction.
    virtual int GetProjectionType() const;
    virtual void SetProjectionType(int nType);
    virtual void OnMousePress(ZelMouseState& state);
    virtual void OnMouseRelease(ZelMouseState& state);
    virtual void OnMouseWheel(ZelMouseState& state, int16_t nDelta);
    // pConsumed (may be null) becomes true when the step moved the camera.
    virtual void OnMouseDrag(ZelMouseState& state, float fDx, float fDy, bool* pConsumed);
    // Frames the box, each half-extent times the margin; right and up are the
    // view's axes, which schemes that turn the camera take as its own.
    virtual void FrameBox(const ZelBox& box, const float afRight[3], const float afUp[3], float fMargin);
    virtual void GetNavigationProperties(std::vector<ZelProperty*>& properties);
    virtual void SelectFocalPoint();
    virtual void FrameParent();
    // Null here.
    virtual ZelProperty* GetNavigationTypeProperty() const;
    // Half the size of the view's ground grid; 10 here.
    virtual float GetGridHalfSize() const;
    // True while the camera still moves by itself; false here.
    bool Animate() override;
    // The camera's own drawing over a view that looks through it; nothing here.
    virtual void DrawViewOverlay(RenderContext* pContext);
    // Scales the camera's placement about the origin (a rescaled scene);
    // nothing here.
    virtual void ScaleView(float fFactor);
    // The scheme that moves the camera; null here.
    virtual CNavigation* GetNavigation() const;

    // The camera's icon colour: (1, 1, 0, 1) selected, (0.9, 0.8, 1, 1)
    // otherwise; the GL library makes it the current colour
    // (ZelApplyCameraIconColor, gl/ZelGlCameraIcon.h).
    ZelRgba GetIconColor() const;

private:
    struct Def;
    std::unique_ptr<Def> m_pDef;
};

// The process-wide navigation reversal switches (all off at start), consulted
// by every interactive view; the zooming switch reverses wheel zoom.
void ZelSetReverseNavigation(bool bPanning, bool bRotating, bool bZooming);
void ZelGetReverseNavigation(bool& bPanning, bool& bRotating, bool& bZooming);
bool ZelIsReversePanning();
bool ZelIsReverseZooming();
