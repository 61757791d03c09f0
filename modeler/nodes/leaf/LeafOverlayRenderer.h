#pragma once

#include "ZelRgba.h"
#include "ZelVector3.h"

class NodeSkin;

// The GL side of a selected leaf's overlays: the normals of its skin and
// the crosses that mark its anchor points. The GL library implements it
// (GlLeafOverlayRenderer, installed by InstallModelerGlRenderers).
class LeafOverlayRenderer
{
public:
    virtual ~LeafOverlayRenderer();

    // Every vertex's normal as a line of the given length. A facing skin's
    // positions are offsets in the camera's plane around the skin's anchor,
    // placed with the camera's right, up and out axes.
    virtual void DrawSkinNormals(const NodeSkin& skin, float fLength, bool bFacing) = 0;
    // On top of everything (depth range (0, 0)): an 8-pixel point at the
    // position and three 2-pixel lines from p - x to p + x along the axes.
    virtual void DrawAnchorCross(const ZelVector3& vPoint, float fHalfSize, const ZelRgba& color) = 0;

    static void Install(LeafOverlayRenderer* pRenderer);
    // The installed renderer, or null.
    static LeafOverlayRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static LeafOverlayRenderer* ForDrawing();
};
