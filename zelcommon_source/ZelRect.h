#pragma once

#include <cfloat>
#include <cmath>

// A 2D rectangle: left, bottom, right, top (minimum x, minimum y, maximum x,
// maximum y). Empty is left and bottom at FLT_MAX and right and top at
// -FLT_MAX.
struct ZelRect
{
    float left = FLT_MAX;
    float bottom = FLT_MAX;
    float right = -FLT_MAX;
    float top = -FLT_MAX;

    ZelRect() = default;
    ZelRect(float fLeft, float fBottom, float fRight, float fTop)
        : left(fLeft), bottom(fBottom), right(fRight), top(fTop)
    {
    }

    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    // No value is NaN, left < right and bottom < top.
    bool IsValid() const
    {
        return !std::isnan(left) && !std::isnan(bottom) && !std::isnan(right) && !std::isnan(top) &&
               left < right && bottom < top;
    }

    bool operator==(const ZelRect& o) const
    {
        return left == o.left && bottom == o.bottom && right == o.right && top == o.top;
    }
    bool operator!=(const ZelRect& o) const { return !(*this == o); }
};
