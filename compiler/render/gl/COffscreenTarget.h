#pragma once

#include <memory>

class COffscreenSurface;
class CRenderContext;
class QImage;
struct STileRender;

// One off-screen render into a caller's image, on the caller's stack. The
// image is drawn into a cached framebuffer of the render context: a square
// one of the next power-of-two size (32 to 4096) when it fits, or else, and
// always on Mesa drivers, in tiles through the context's tile surface, each
// tile read straight into its place in the image.
//
// Calling order: construct; MakeCurrent; set state; BeginTile; then draw the
// whole picture for every tile while EndTile returns true; destroy. The image
// ends up as QImage::Format_RGBA8888 of the render's size, scan line 0 holding
// the bottom row (GL's order), bytes R, G, B, A.
//
// The accumulation buffer that GL offers on windows is emulated on the
// surface (CAccumulationBuffer): ClearAccumulation, Accumulate with a weight,
// ReturnAccumulation with a factor. GL thread only.
class COffscreenTarget
{
public:
    // How the render path is chosen. The forced paths are for tests: images
    // larger than 4096 pixels on a side render in tiles whatever is chosen.
    enum ETiling
    {
        TILING_AUTOMATIC,
        TILING_ALWAYS,
        TILING_NEVER
    };
    static void SetTiling(ETiling eTiling);
    static ETiling GetTiling();

    // Prepares the surface: clears it to opaque black with depth and stencil
    // tests off and identity matrices. The image is made Format_RGBA8888 of
    // width x height when it is not. On return the render context is current
    // with its own framebuffer bound. An invalid context, an empty size or a
    // surface the driver refuses prints an "<error>" line and leaves a target
    // that draws and reads nothing.
    COffscreenTarget(CRenderContext& context, QImage& image, int nWidth, int nHeight);
    ~COffscreenTarget();

    COffscreenTarget(const COffscreenTarget&) = delete;
    COffscreenTarget& operator=(const COffscreenTarget&) = delete;

    bool IsValid() const { return m_pSurface != nullptr; }
    bool IsTiled() const { return m_bTiled; }
    // The cache slot (0 for 4096 up to 7 for 32); -1 when tiled.
    int GetSlot() const { return m_bTiled ? -1 : m_nSlot; }
    // The GL framebuffer drawn into; 0 when invalid.
    unsigned int GetFramebufferId() const;

    // Makes the render context current with the surface bound.
    void MakeCurrent();
    // Loads the identity into the current matrix, then: untiled, multiplies
    // in the volume; tiled, hands it to the tile context, which sets the
    // current tile's part of it as the projection (keeping the matrix mode).
    // Callers that draw in clip space need not call it.
    void SetOrtho(double dLeft, double dRight, double dBottom, double dTop, double dNear, double dFar);
    // Tiled: starts the first tile; untiled: viewport (0, 0, width, height).
    void BeginTile();
    // Waits for GL and reads what was drawn into the image: untiled the
    // whole image, returning false; tiled the current tile, and when tiles
    // remain clears the colour, depth, stencil and accumulation buffers,
    // starts the next tile and returns true.
    bool EndTile();

    // accumulation := 0.
    void ClearAccumulation();
    // accumulation += fWeight x colour buffer.
    void Accumulate(float fWeight);
    // colour buffer := clamp(fFactor x accumulation).
    void ReturnAccumulation(float fFactor);

private:
    void ReadWholeImage();

    CRenderContext& m_context;
    QImage& m_image;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bTiled = false;
    int m_nSlot = -1;
    COffscreenSurface* m_pSurface = nullptr;
    std::unique_ptr<STileRender> m_pTile;
};
