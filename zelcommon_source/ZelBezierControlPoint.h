#pragma once

// One control point of a curve: its position, its unit tangent and the distance
// of both Bezier handles from the point.
struct ZelBezierControlPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float tangentX = 1.0f;
    float tangentY = 0.0f;
    float length = 0.0f;
};

static_assert(sizeof(ZelBezierControlPoint) == 20, "control points are five packed floats");
