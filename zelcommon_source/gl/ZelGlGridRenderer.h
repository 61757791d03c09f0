#pragma once

#include "ZelGridRenderer.h"

// Immediate-mode drawing of grids and drag boxes; needs a current
// compatibility-profile context with GLEW initialised.
class ZelGlGridRenderer : public ZelGridRenderer
{
public:
    void DrawGrid(const GridDrawing& drawing) override;
    void DrawOverlay(const OverlayDrawing& drawing) override;
};
