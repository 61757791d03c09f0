#pragma once

#include "BezierHandle.h"

// A control point with its in- and out-handle, which always mirror each
// other through the point. Without tangents both handles sit on the point and
// are neither drawn nor hit.
struct BezierKnot
{
    BezierHandle point;
    BezierHandle in{0.0f, 0.0f, false, false, true, true};
    BezierHandle out{0.0f, 0.0f, false, false, true, true};
    bool hasTangents = true;

    // 0 the point, 1 the in-handle, 2 the out-handle.
    BezierHandle& Part(int i) { return i == 0 ? point : (i == 1 ? in : out); }
    const BezierHandle& Part(int i) const { return i == 0 ? point : (i == 1 ? in : out); }
};
