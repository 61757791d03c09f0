#pragma once

#include "view/gl/Projection.h"

class ZelMatrix4;
struct ZelRect;

// The orthographic plane views. The viewport's grid holds the 2D view state
// (view rectangle, zoom stack, rubber band); this class turns the mouse into
// grid operations and the view volume into matrices. The planes say which
// world axes run across, up and into the screen.
class COrthoProjection : public CProjection
{
public:
    COrthoProjection(ZelGrid* pGrid, RenderContext* pView);
    ~COrthoProjection() override;

    void Apply(bool bPick) override;
    // The matrices Apply loads: the grid's view rectangle and clip planes,
    // turned to the plane.
    ViewMatrices BuildView(bool bPick, const int32_t aiViewport[4]) const;
    // The rubber band, then the base label.
    void DrawLabel(bool bIsCurrent, const float afLabelColor[4], bool bShowLabel) override;
    // The view volume reaches 4 x the box's farthest extent along the
    // viewing axis on both sides.
    void SetSceneBounds(const ZelBox& box) override;
    void ZoomExtents(const float afRight[3], const float afUp[3], float fMargin) override;
    void ZoomBox(const ZelBox& box, const float afRight[3], const float afUp[3], float fMargin) override;
    void Reserved2() override;
    // The press-release rectangle in the plane, unbounded along the viewing
    // axis; false until a rubber band was dragged.
    bool GetRubberBandBox(ZelBox& box) override;
    bool OnLeftPress(int nX, int nY, ZelMouseState& state, bool bHandled, bool bPickOnPress) override;
    bool OnLeftRelease(int nX, int nY, ZelMouseState& state, bool bHandled) override;
    bool OnMiddlePress(int nX, int nY, ZelMouseState& state, bool bHandled) override;
    bool OnMiddleRelease(int nX, int nY, ZelMouseState& state, bool bHandled) override;
    bool OnDrag(int nX, int nY, int nDx, int nDy, ZelMouseState& state, bool bActive, bool* pConsumed) override;
    bool OnWheel(int nX, int nY, int16_t nDelta, ZelMouseState& state, bool bHandled) override;
    void SetViewportSize(unsigned int uiWidth, unsigned int uiHeight) override;

    float GetDepth() const { return m_fDepth; }

protected:
    // World axes (0 x, 1 y, 2 z) across the screen, up the screen and along
    // the view.
    virtual void GetAxes(int& nAcross, int& nUp, int& nDepth) const = 0;
    // Turns the identity modelview to look along the plane's viewing axis.
    virtual void Orient(ZelMatrix4& modelview) const = 0;

private:
    // The box's rectangle in the plane's two axes.
    ZelRect PlaneRect(const ZelBox& box) const;
    // The pointer in grid coordinates, snapped when snapping is on.
    void TakeMouse(int nX, int nY, float afPoint[2]);

    float m_vecPressPoint[2] = {0.0f, 0.0f};
    float m_vecReleasePoint[2] = {0.0f, 0.0f};
    float m_vecDragPoint[2] = {0.0f, 0.0f};
    float m_fDepth = 0.0f;
};
