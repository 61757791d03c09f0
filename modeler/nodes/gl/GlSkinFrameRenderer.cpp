/*
 * Draws a skin's vertex frames through NodeSkinGl's shared tangent-frame drawing.
 */
#include "nodes/gl/GlSkinFrameRenderer.h"

#include "node/gl/NodeSkinGl.h"

void GlSkinFrameRenderer::DrawVertexFrames(const NodeSkin& skin, float fLength)
{
    NodeSkinGl::DrawTangentFrames(skin, fLength, false, nullptr);
}
