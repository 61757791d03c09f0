#pragma once

#include "ZelDisplayObjectRenderer.h"

// Immediate-mode drawing of the display objects' defaults; needs a current
// compatibility-profile context with GLEW initialised.
class ZelGlDisplayObjectRenderer : public ZelDisplayObjectRenderer
{
public:
    void DrawCube() override;
    void DrawBoxCorners(const ZelBox& box) override;
    void DrawUnitSquare2D() override;
};
