#pragma once

#include "ZelRect.h"
#include "ZelRgba.h"

#include <cstddef>
#include <memory>

class ZelMasterXMLInterface;

// The world-to-pixel mapping and reference grid of a planar view. It holds
// the visible world rectangle (the view), the size of the pixel area it maps
// to (the map), snapping settings, the grid's look, a stack of earlier views
// and the state of a rubber-band drag. Pixels have their origin at the
// bottom-left corner, as ZelMouseState gives them.
//
// Views set through pan, zoom, framing and the end of a zoom drag pass the
// limited view assignment (AssignViewLimited): invalid rectangles are refused
// and the view never gets narrower or lower than the zoom threshold. Pan, zoom
// and the aspect fits do nothing while the map has no size; callers set the
// map size first.
class ZelGrid
{
public:
    enum DragMode
    {
        DRAG_NONE = 0,
        DRAG_ZOOM_BOX = 1,
        DRAG_SELECTION_BOX = 2
    };

    enum GridType
    {
        GRID_LINES = 0,
        GRID_POINTS = 1,
        GRID_CROSSES = 2
    };

    ZelGrid();
    virtual ~ZelGrid();

    ZelGrid(const ZelGrid&) = delete;
    ZelGrid& operator=(const ZelGrid&) = delete;

    // Appends the state as child elements of the XML cursor (the caller makes
    // the enclosing element). False when the document refuses an element.
    virtual bool Write(ZelMasterXMLInterface& xml);
    // Reads the elements Write makes below the cursor; missing scalars take
    // their defaults, missing compound elements leave their field alone, and
    // the grid line distance is taken as stored. False on a closed document.
    virtual bool Read(ZelMasterXMLInterface& xml);

    // --- settings (density, spacing, units scale and translation snap keep the
    // grid line distance = density x units x spacing) -------------------------
    void SetGridType(int nType);
    int GetGridType() const;
    void SetGridColor(const ZelRgba& color);
    const ZelRgba& GetGridColor() const;
    void SetDensity(float fDensity);
    float GetDensity() const;
    void SetSpacing(int nSpacing);
    int GetSpacing() const;
    // Multiplies the density by the factor (the factors accumulate).
    void SetUnitsScale(float fScale);
    float GetUnitsScale() const;
    float GetUnits() const;
    // World distance between grid lines.
    float GetGridDensity() const;
    // The snap switch and the snap step (which is the density).
    void SetTransSnap(bool bOn, float fStep);
    void GetTransSnap(bool& bOn, float& fStep) const;
    void SetRotSnap(bool bOn, float fUnits);
    void GetRotSnap(bool& bOn, float& fUnits) const;
    void SetScaleSnap(bool bOn, float fUnits);
    void GetScaleSnap(bool& bOn, float& fUnits) const;
    void SetClipPlanes(float fNear, float fFar);
    void GetClipPlanes(float& fNear, float& fFar) const;
    // Minimum width and height of the view.
    void SetZoomThreshold(float fThreshold);
    float GetZoomThreshold() const;
    void SetRenderingEnabled(bool bEnabled);
    bool IsRenderingEnabled() const;
    // A selection box dragged leftwards or upwards is drawn dashed.
    void SetCrossingStipple(bool bOn);
    bool GetCrossingStipple() const;
    void SetMapSize(int nWidth, int nHeight);
    void GetMapSize(int& nWidth, int& nHeight) const;

    // --- view ------------------------------------------------------------------
    const ZelRect& GetView() const;
    // Stores the rectangle unchecked.
    void SetView(const ZelRect& view);
    // (-10, -10, 10, 10).
    void ResetView();
    // The rectangle the last zoom moved the view to, and the view before it.
    const ZelRect& GetZoomTarget() const;
    const ZelRect& GetViewBeforeZoom() const;
    size_t GetZoomStackSize() const;
    // World size of one pixel across: view width / map width (0 while the
    // map has no width).
    float GetWorldPerPixel() const;

    // --- mapping and snapping ------------------------------------------------------
    // Stores the world position of the pixel as the mouse position; with no
    // map size every pixel maps to the view's bottom-left corner.
    void PixelToWorld(int nPixelX, int nPixelY);
    void GetMousePosition(float& fX, float& fY) const;
    // The mouse position, snapped to multiples of density x units (halves away
    // from zero) when translation snapping is on and bRaw is false.
    void GetSnappedMouse(float afOut[2], bool bRaw) const;

    // --- view operations -----------------------------------------------------------
    // The limited view assignment. An invalid rectangle changes nothing. A side
    // below the zoom threshold is widened in place to the threshold plus a
    // thousandth of it; a valid result becomes the view, followed by
    // FitToAspect when it was widened. Answers whether the view was set.
    bool AssignViewLimited(ZelRect& rect);
    // Shifts the view so that the content follows the cursor.
    void PanByPixels(int nDx, int nDy);
    // Zooms about the centre; a positive (dy / height - dx / width) zooms out.
    void ZoomByPixels(int nDx, int nDy);
    // Frames the box with a margin of 10 pixels, fitted to the map's aspect,
    // and clears the zoom stack.
    void ZoomToBox(const ZelRect& box);
    // Pushes the view, then frames the box like ZoomToBox but keeps the stack;
    // with fA and fB both non-zero the box is also padded vertically.
    void PushZoom(const ZelRect& box, float fA, float fB);
    // Restores the most recent stacked view; false when the stack is empty.
    bool PopZoom();
    // Grows the view and every stacked view to the map's aspect.
    void FitToAspect();
    // Sets the width of the view and of every stacked view to match the
    // map's aspect, keeping heights; answers whether the view's result was valid.
    bool FitWidthToAspect();

    // --- rubber-band drag ---------------------------------------------------------
    int GetDragMode() const;
    void SetDragMode(int nMode);
    // Anchor and current pixel; a zoom box pushes the view first.
    void BeginDrag(int nPixelX, int nPixelY, int nMode);
    void SetDragPosition(int nPixelX, int nPixelY);
    // The drag box as anchor x, y and current x, y in pixels.
    void GetDragPixels(float afCorners[4]) const;
    // Ends the drag. A zoom box under 10 pixels wide restores the view pushed
    // by BeginDrag; a wider one zooms to it. A selection box is written to pOut
    // in world coordinates when given. Answers the crossing flag: true unless
    // the box was dragged rightwards and downwards.
    bool EndDrag(ZelRect* pOut);

    // --- drawing (through the installed ZelGridRenderer, GL thread) ----------------
    // The planar grid of a 2D view with its own orthographic projection, which
    // stays loaded for the caller's drawing.
    void DrawGrid() const;
    // Axes and grid inside the caller's projection.
    void DrawGridInView() const;
    // The drag rectangle in pixel space; picking sets only the colour index.
    void DrawDragOverlay(bool bPicking) const;

private:
    struct Def;
    std::unique_ptr<Def> m_pDef;
};
