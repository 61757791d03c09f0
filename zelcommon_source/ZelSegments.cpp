/*
 * Answers planar questions from the sign of one cross product. Coordinates are widened before they
 * are subtracted, so the differences are not rounded to float. No tolerance is applied: only a
 * result of exactly zero counts as on the line.
 */
#include "ZelSegments.h"

namespace
{
// (b - a) x (c - a): positive when c lies to the left of a->b.
double Cross(float ax, float ay, float bx, float by, float cx, float cy)
{
    const double dBx = static_cast<double>(bx) - ax;
    const double dBy = static_cast<double>(by) - ay;
    const double dCx = static_cast<double>(cx) - ax;
    const double dCy = static_cast<double>(cy) - ay;
    return dBx * dCy - dBy * dCx;
}

int Orientation(float ax, float ay, float bx, float by, float cx, float cy)
{
    const double d = Cross(ax, ay, bx, by, cx, cy);
    // Gives 1, 0 or -1; a NaN also gives 0.
    return (d > 0.0) - (d < 0.0);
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
    const int o1 = Orientation(x1, y1, x2, y2, x3, y3);
    const int o2 = Orientation(x1, y1, x2, y2, x4, y4);
    const int o3 = Orientation(x3, y3, x4, y4, x1, y1);
    const int o4 = Orientation(x3, y3, x4, y4, x2, y2);
    // For (0,0)-(2,2) and (0,2)-(2,0) the signs are 1, -1, -1, 1: both pairs differ, so they
    // cross.
    if (o1 != o2 && o3 != o4)
        return true;
    // A zero sign only puts an end on the other's infinite line; the box test confines it to the
    // segment. (3,0) is on the line of (0,0)-(2,0) but outside its box.
    return (o1 == 0 && InBox(x3, y3, x1, y1, x2, y2)) || (o2 == 0 && InBox(x4, y4, x1, y1, x2, y2)) ||
           (o3 == 0 && InBox(x1, y1, x3, y3, x4, y4)) || (o4 == 0 && InBox(x2, y2, x3, y3, x4, y4));
}

bool PointInTriangle(const ZelVector2& p, const ZelVector2& a, const ZelVector2& b, const ZelVector2& c)
{
    const bool b1 = Cross(a.x, a.y, b.x, b.y, p.x, p.y) < 0.0;
    const bool b2 = Cross(b.x, b.y, c.x, c.y, p.x, p.y) < 0.0;
    const bool b3 = Cross(c.x, c.y, a.x, a.y, p.x, p.y) < 0.0;
    return b1 == b2 && b2 == b3;
}

bool Collinear(const ZelVector2& a, const ZelVector2& b, const ZelVector2& c)
{
    return Cross(a.x, a.y, b.x, b.y, c.x, c.y) == 0.0;
}
