#pragma once

class NodeSkin;

// The GL side of a node's vertex-frame overlay: the normal, tangent and
// binormal of every vertex of a skin as lines of the given length. The GL
// library implements it (GlSkinFrameRenderer, installed by
// InstallModelerGlRenderers).
class SkinFrameRenderer
{
public:
    virtual ~SkinFrameRenderer();
    virtual void DrawVertexFrames(const NodeSkin& skin, float fLength) = 0;

    static void Install(SkinFrameRenderer* pRenderer);
    // The installed renderer, or null.
    static SkinFrameRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static SkinFrameRenderer* ForDrawing();
};
