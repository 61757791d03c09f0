#pragma once

#include "forces/ControlPointRenderer.h"

// The OpenGL implementation of the control-point markers; the marker texture
// is loaded once per process.
class GlControlPointRenderer : public ControlPointRenderer
{
public:
    void DrawMarker(const Marker& marker) override;
};
