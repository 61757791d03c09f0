#pragma once

class NodeSkin;

// The GL drawing of a NodeSkin; the skin itself is GL-free.
class NodeSkinGl
{
public:
    // Immediate-mode vertices of the indexed triangles (the quad list when
    // there is one) inside the caller's glBegin/glEnd.
    static void EmitImmediateVertices(const NodeSkin& skin, bool bNormalAndTexture, bool bWithAnchor);
    // Normal (blue, length/2), tangent (red) and binormal (green, length/4) of
    // every vertex as lines; pMatrix is an optional column-major 4x4.
    static void DrawTangentFrames(const NodeSkin& skin, float fLength, bool bForceAnchor, const float* pMatrix);
};
