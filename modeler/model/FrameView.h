#pragma once

#include <cstdint>

// What the tree model reads of the view about to draw a frame: the camera
// position in world space, the OpenGL modelview and projection matrices
// (column-major, double precision) and the viewport (x, y, width, height).
// The level-of-detail selection measures the tree on screen with it.
struct FrameView
{
    float m_afCameraPosition[3] = {0.0f, 0.0f, 0.0f};
    double m_adModelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double m_adProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t m_aiViewport[4] = {0, 0, 0, 0};
    // The view keeps the control points of unselected edited nodes this frame.
    bool m_bKeepEditedNodes = false;
    // The camera's unit viewing direction, right and up vectors in world space.
    float m_afCameraDirection[3] = {0.0f, 0.0f, -1.0f};
    float m_afCameraRight[3] = {1.0f, 0.0f, 0.0f};
    float m_afCameraUp[3] = {0.0f, 1.0f, 0.0f};
    // The inverse of the modelview matrix (camera to world), column-major.
    double m_adInverseModelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The view draws a picking pass.
    bool m_bPicking = false;

    // The window coordinates of a world point, as OpenGL maps it (x and y in
    // pixels from the viewport's lower left corner, z the depth in 0..1).
    // False, with the output untouched, when the point maps to w = 0.
    bool ProjectToWindow(const double adPoint[3], double adWindow[3]) const;
    // The projection keeps w (its last row is 0, 0, 0, 1): parallel rays.
    bool IsOrthographic() const;
};
