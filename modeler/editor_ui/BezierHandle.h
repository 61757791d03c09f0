#pragma once

// One grabbable spot of the curve editor: a control point or one of its two
// tangent handles, in curve units.
struct BezierHandle
{
    float x = 0.0f;
    float y = 0.0f;
    bool selected = false;
    bool hovered = false;
    bool isTangent = false;
    bool visible = true;
};
