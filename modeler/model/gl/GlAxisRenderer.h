#pragma once

#include "model/AxisRenderer.h"

#include "gl/ZelTextureText.h"

// Draws the axis gizmo with the fixed pipeline in its own corner square.
class GlAxisRenderer : public AxisRenderer
{
public:
    void Draw(const AxisDrawing& drawing) override;

private:
    // The letters at the axis ends, facing the viewer.
    void DrawLetters(const float afOrientation[16]);

    ZelTextureText m_cText;
};
