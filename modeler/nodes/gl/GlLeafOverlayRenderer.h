#pragma once

#include "nodes/leaf/LeafOverlayRenderer.h"

// The OpenGL implementation of a selected leaf's overlays. A facing skin is
// placed with the camera axes of the current modelview matrix.
class GlLeafOverlayRenderer : public LeafOverlayRenderer
{
public:
    void DrawSkinNormals(const NodeSkin& skin, float fLength, bool bFacing) override;
    void DrawAnchorCross(const ZelVector3& vPoint, float fHalfSize, const ZelRgba& color) override;
};
