#pragma once

#include "ZelRgba.h"

#include <vector>

// The GL side of ZelGrid. The grid works out what to draw (line ends, points,
// colours, the projection) and hands it over whole; the renderer only saves
// and sets GL state, loads matrices and emits the primitives. The GL library
// implements it (ZelGlGridRenderer, installed by InstallZelGlRenderers once
// the GL context exists); until then grids draw nothing and report that once.
class ZelGridRenderer
{
public:
    // Axes and grid of one view.
    struct GridDrawing
    {
        // True: the full planar grid of a 2D view (lighting, depth test, 2D
        // texturing, line smoothing and alpha test off; orthographic
        // projection over m_afOrtho and identity model-view, both left loaded
        // afterwards). False: inside the caller's projection (fog off; depth
        // test, line smoothing and alpha test left alone; no matrices set).
        bool m_bPlanar = true;
        float m_afOrtho[6] = {0, 0, 0, 0, 0, 0}; // left, right, bottom, top, near, far
        ZelRgba m_color;
        std::vector<float> m_vAxisLines; // x0, y0, x1, y1 per line; width 3
        std::vector<float> m_vGridLines; // x0, y0, x1, y1 per line; width 1
        std::vector<float> m_vPoints;    // x, y per point; size 3
    };

    // The rubber-band box in pixel space.
    struct OverlayDrawing
    {
        struct Outline
        {
            float m_fWidth = 1.0f;
            ZelRgba m_color;
            bool m_bStipple = false; // factor 1, pattern 0xFF00
        };

        int m_nMapWidth = 0;
        int m_nMapHeight = 0;
        // Picking sets only the GL colour index and draws nothing.
        bool m_bPicking = false;
        int m_nColorIndex = 0;
        float m_afCorners[4] = {0, 0, 0, 0}; // anchor x, y, current x, y
        std::vector<Outline> m_vOutlines;     // drawn in order
    };

    virtual ~ZelGridRenderer();

    // Saves the enable, colour, line and point state, draws, and restores it.
    virtual void DrawGrid(const GridDrawing& drawing) = 0;
    // Loads the orthographic projection (0, width, 0, height, -1, 1) and an
    // identity model-view, then draws the outlines with texturing and
    // lighting off.
    virtual void DrawOverlay(const OverlayDrawing& drawing) = 0;

    static void Install(ZelGridRenderer* pRenderer);
    // The installed renderer, or null.
    static ZelGridRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static ZelGridRenderer* ForDrawing();
};
