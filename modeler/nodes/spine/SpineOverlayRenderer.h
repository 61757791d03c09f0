#pragma once

#include "ZelRgba.h"
#include "ZelVector3.h"

#include <vector>

// The GL side of a spine node's overlays: the bones of a level as double
// pyramids, and the guides of a selected node (weld point, weld ring,
// skeleton and wind direction). The spine works out the geometry; the GL
// library draws it (GlSpineOverlayRenderer, installed by
// InstallModelerGlRenderers) and restores the state it changes.
class SpineOverlayRenderer
{
public:
    // Eight triangles per bone (nine floats each), filled and lit in m_color
    // with black edges when m_bLit, else as plain triangles in m_color.
    struct Bones
    {
        std::vector<float> m_vTriangles;
        ZelRgba m_color;
        bool m_bLit = false;
    };

    // Drawn with depth testing off, lines two pixels wide.
    struct Guides
    {
        bool m_bWeldPoint = false;
        ZelVector3 m_vWeldPoint;          // a point of size 18 in (0.5, 1, 0.5, 1)
        std::vector<ZelVector3> m_vWeldRing; // a black line strip
        std::vector<std::vector<ZelVector3>> m_vSkeleton; // orange line strips
        bool m_bWind = false;
        ZelVector3 m_vWindFrom;           // a green line
        ZelVector3 m_vWindTo;
    };

    virtual ~SpineOverlayRenderer();
    virtual void DrawBones(const Bones& bones) = 0;
    virtual void DrawGuides(const Guides& guides) = 0;

    static void Install(SpineOverlayRenderer* pRenderer);
    // The installed renderer, or null.
    static SpineOverlayRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static SpineOverlayRenderer* ForDrawing();
};
