#pragma once

#include "ZelMatrix4.h"
#include "ZelRgba.h"
#include "ZelVector3.h"

class HostPaths;

// The GL side of a control point's marker. The control point works out where
// and how the marker goes; the renderer draws the link line and the textured
// camera-facing quad with the view matrix loaded, and restores the GL state.
// The GL library implements it (GlControlPointRenderer, installed by
// InstallModelerGlRenderers).
class ControlPointRenderer
{
public:
    struct Marker
    {
        ZelMatrix4 m_matView;
        ZelVector3 m_vCentre;
        ZelVector3 m_vRight; // the camera's right and up vectors
        ZelVector3 m_vUp;
        bool m_bSimplified = false;
        // Depth range [0, 0]: the marker draws over everything.
        bool m_bOnTop = true;
        // A white line of width 2 from the centre to m_vLineEnd.
        bool m_bLine = false;
        ZelVector3 m_vLineEnd;
        // The textured quad of half size m_fHalfSize (not for the root).
        bool m_bQuad = false;
        float m_fHalfSize = 0.0f;
        ZelRgba m_color;
        // The marker texture lies under their application directory.
        HostPaths* m_pPaths = nullptr;
    };

    virtual ~ControlPointRenderer();
    virtual void DrawMarker(const Marker& marker) = 0;

    static void Install(ControlPointRenderer* pRenderer);
    // The installed renderer, or null.
    static ControlPointRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static ControlPointRenderer* ForDrawing();
};
