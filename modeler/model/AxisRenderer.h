#pragma once

#include <cstdint>

// What the axis gizmo draws in one viewport: where, and the viewing camera's
// orientation and depth range.
struct AxisDrawing
{
    int32_t m_aiViewport[4] = {0, 0, 0, 0};
    float m_afRight[3] = {1.0f, 0.0f, 0.0f};
    float m_afUp[3] = {0.0f, 0.0f, 1.0f};
    float m_afDirection[3] = {0.0f, -1.0f, 0.0f};
    float m_fNear = 0.1f;
    float m_fFar = 100.0f;

    // The gizmo's 65-pixel square (x, y, width, height): 16 pixels below the
    // viewport's top, 52 pixels left of its right edge.
    void GetSquare(int32_t aiSquare[4]) const;
};

// The GL side of the axis gizmo, installed by InstallModelerGlRenderers.
class AxisRenderer
{
public:
    virtual ~AxisRenderer();

    virtual void Draw(const AxisDrawing& drawing) = 0;

    static void Install(AxisRenderer* pRenderer);
    static AxisRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static AxisRenderer* ForDrawing();
};
