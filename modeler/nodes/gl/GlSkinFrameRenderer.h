#pragma once

#include "nodes/SkinFrameRenderer.h"

// The OpenGL implementation of the vertex-frame overlay.
class GlSkinFrameRenderer : public SkinFrameRenderer
{
public:
    void DrawVertexFrames(const NodeSkin& skin, float fLength) override;
};
