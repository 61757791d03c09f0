#pragma once

class ZelBox;

// The GL side of the default drawing of ZelDisplayObject. The GL library
// implements it (ZelGlDisplayObjectRenderer, installed by
// InstallZelGlRenderers once the GL context exists); until then display
// objects draw nothing and report that once.
class ZelDisplayObjectRenderer
{
public:
    virtual ~ZelDisplayObjectRenderer();

    // A cube of half-size 1 about the origin, six quads in (0.2, 1, 0.5, 1).
    virtual void DrawCube() = 0;
    // Yellow corner marks of a valid box, one tenth of its extent per axis,
    // with the GL state it changes restored afterwards.
    virtual void DrawBoxCorners(const ZelBox& box) = 0;
    // A triangle strip over the unit square, coloured per corner.
    virtual void DrawUnitSquare2D() = 0;

    static void Install(ZelDisplayObjectRenderer* pRenderer);
    // The installed renderer, or null.
    static ZelDisplayObjectRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static ZelDisplayObjectRenderer* ForDrawing();
};
