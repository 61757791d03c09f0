#pragma once

// A point of a curve's plane: x along the curve's domain, y its value.
struct ZelBezierPoint
{
    float x = 0.0f;
    float y = 0.0f;
};
