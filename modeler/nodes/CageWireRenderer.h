#pragma once

#include "ZelRgba.h"

#include <vector>

// The GL side of a cage's wire overlay. The cage works out the quads of its
// welded control mesh and their colours; the renderer draws them as lines
// (width 2, both faces, pulled towards the viewer by a polygon offset) and
// restores the GL state afterwards. The GL library implements it
// (GlCageWireRenderer, installed by InstallModelerGlRenderers).
class CageWireRenderer
{
public:
    struct WireQuads
    {
        std::vector<float> m_vCorners; // 12 floats per quad: four corners in order
        std::vector<ZelRgba> m_vColors; // one per quad
        // A subdivision branch's patch quads: width 1 without the offset, or
        // filled (in the current colour, the colours unused).
        float m_fLineWidth = 2.0f;
        bool m_bOffset = true;
        bool m_bFilled = false;
    };

    virtual ~CageWireRenderer();
    virtual void DrawCageWire(const WireQuads& quads) = 0;

    static void Install(CageWireRenderer* pRenderer);
    // The installed renderer, or null.
    static CageWireRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static CageWireRenderer* ForDrawing();
};
