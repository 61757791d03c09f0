#pragma once

#include "model/AxisRenderer.h"

// Draws the axis gizmo with the fixed pipeline in its own corner square.
class GlAxisRenderer : public AxisRenderer
{
public:
    void Draw(const AxisDrawing& drawing) override;
};
