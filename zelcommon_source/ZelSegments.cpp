#include "ZelSegments.h"

namespace
{
int Orientation(float ax, float ay, float bx, float by, float cx, float cy)
{
    const float fCross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return (fCross > 0.0f) - (fCross < 0.0f);
}

// Inclusive bounding-box test of p against the segment a-b.
bool InBox(float px, float py, float ax, float ay, float bx, float by)
{
    const float fMinX = ax < bx ? ax : bx;
    const float fMaxX = ax < bx ? bx : ax;
    const float fMinY = ay < by ? ay : by;
    const float fMaxY = ay < by ? by : ay;
    return px >= fMinX && px <= fMaxX && py >= fMinY && py <= fMaxY;
}
} // namespace

bool SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    const int d1 = Orientation(x3, y3, x4, y4, x1, y1);
    const int d2 = Orientation(x3, y3, x4, y4, x2, y2);
    const int d3 = Orientation(x1, y1, x2, y2, x3, y3);
    const int d4 = Orientation(x1, y1, x2, y2, x4, y4);

    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    if (d1 == 0 && InBox(x1, y1, x3, y3, x4, y4))
        return true;
    if (d2 == 0 && InBox(x2, y2, x3, y3, x4, y4))
        return true;
    if (d3 == 0 && InBox(x3, y3, x1, y1, x2, y2))
        return true;
    if (d4 == 0 && InBox(x4, y4, x1, y1, x2, y2))
        return true;
    return false;
}
