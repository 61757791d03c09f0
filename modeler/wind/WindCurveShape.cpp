/*
 * Holds the wind presets' fixed curves as a table of points and writes them into a spline.
 * WindCurveChoice::ApplyTo picks between such a shape, one of the spline's own numbered presets
 * and no change.
 */
#include "wind/WindCurveShape.h"

#include "ZelBezierSpline.h"

#include <cstddef>

namespace
{
// One point: position, tangent direction, tangent length.
struct ShapePoint
{
    float x, y, tx, ty, length;
};

// Room for four points; shorter shapes leave the rest zeroed, so m_nCount must match the points
// listed or some are lost or zero points are added.
struct ShapeRecord
{
    WindCurveShape m_eShape;
    size_t m_nCount;
    ShapePoint m_aPoints[4];
};

// Looked up by m_eShape, so row order is free, but each enum value needs its row. Points run from
// x = 0 to x = 1 in rising order: kT climbs from 0 to 1 at x = 0.3, then falls to 0.2 at the end.
const ShapeRecord kShapes[] = {
    {WindCurveShape::kA,
     4,
     {{0, 0, 1, 0.02f, 0.17f},
      {0.26f, 0.3f, 1, 0.06f, 0.11f},
      {0.56f, 0.21f, 1, 0.08f, 0.2f},
      {1, 0.99f, 1, -0.04f, 0.29f}}},
    {WindCurveShape::kB, 3, {{0, 0, 1, 0, 0.16f}, {0.5f, 1.01f, 1, 0, 0.19f}, {1, 0.74f, 1, 0.05f, 0.21f}}},
    {WindCurveShape::kC,
     4,
     {{0, 0, 1, 0, 0.2f},
      {0.25f, 0.32f, 1, 0.06f, 0.11f},
      {0.55f, 0.22f, 1, 0.08f, 0.2f},
      {1, 0.99f, 1, -0.04f, 0.29f}}},
    {WindCurveShape::kD, 3, {{0, 0, 1, -0.01f, 0.15f}, {0.42f, 0.99f, 1, 0.04f, 0.21f}, {1, 0.77f, 1, 0.02f, 0.27f}}},
    {WindCurveShape::kE, 2, {{0, 0, 1, 0, 0.39f}, {1, 1, 0.99f, 0.14f, 0.72f}}},
    {WindCurveShape::kF, 2, {{0, 1, 1, 0.04f, 0.44f}, {1, 0.24f, 1, 0.03f, 0.47f}}},
    {WindCurveShape::kG, 3, {{0, 0, 1, -0.1f, 0.04f}, {0.16f, 0.33f, 0.34f, 0.94f, 0.34f}, {1, 1, 0.99f, 0.1f, 0.4f}}},
    {WindCurveShape::kP1,
     3,
     {{0, 0, 1, 0.04f, 0.17f}, {0.35f, 0.55f, 0.99f, 0.11f, 0.17f}, {1, 0.25f, 0.2f, -0.98f, 1.5f}}},
    {WindCurveShape::kP2, 3, {{0, 0, 1, -0.0f, 0.08f}, {0.41f, 0.41f, 1, 0.02f, 0.31f}, {1, 1, 1, -0.04f, 0.29f}}},
    {WindCurveShape::kP3, 2, {{0, 0, 0.4f, 0.92f, 0.59f}, {1, 1, 0.88f, 0.47f, 0.7f}}},
    {WindCurveShape::kP4, 2, {{0, 0, 0.27f, 0.96f, 0.65f}, {1, 1, 0.99f, 0.14f, 0.72f}}},
    {WindCurveShape::kG1, 2, {{0, 0, 1, 0.09f, 0.09f}, {1, 0.44f, 0.24f, -0.97f, 1.48f}}},
    {WindCurveShape::kR1, 2, {{0, 0, 1, 0.02f, 0.34f}, {1, 1, 1, 0.09f, 0.43f}}},
    {WindCurveShape::kT, 3, {{0, 0, 1, 0, 0.15f}, {0.3f, 1, 1, 0, 0.2f}, {1, 0.2f, 1, 0, 0.4f}}},
    {WindCurveShape::kGrassRippleFrequency, 2, {{0, 0.08f, 0.99f, 0.16f, 0.51f}, {1, 1, 0.98f, 0.21f, 0.64f}}},
    {WindCurveShape::kGrassTumble, 2, {{0, 0, 1, 0, 0.15f}, {1, 0.66f, 1, 0, 0.4f}}},
    {WindCurveShape::kGroup2TumbleFrequency, 2, {{0, 0.14f, 0.97f, 0.23f, 0.5f}, {1, 1, 1, 0.04f, 0.94f}}},
    {WindCurveShape::kGroup2DirectionAdherence, 2, {{0, 0, 1, 0, 0.52f}, {1, 1, 0.99f, 0.15f, 0.56f}}},
    {WindCurveShape::kGroup2TwitchFrequency, 2, {{0, 0, 1, 0, 0.5f}, {1, 1, 0.24f, 0.97f, 0.75f}}},
    // The first point has no tangent at all: a corner at the start.
    {WindCurveShape::kBroadleafWindWeight, 3, {{0, 0, 0, 0, 0}, {0.25f, 0, 1, 0.02f, 0.19f}, {1, 1, 1, 0.75f, 0.25f}}},
};
} // namespace

void ApplyWindCurveShape(ZelBezierSpline& curve, WindCurveShape eShape)
{
    for (const ShapeRecord& record : kShapes)
    {
        if (record.m_eShape != eShape)
            continue;
        // Cleared only once a row has matched, so a shape without a row leaves the curve as it
        // was.
        curve.Clear();
        for (size_t i = 0; i < record.m_nCount; ++i)
        {
            const ShapePoint& p = record.m_aPoints[i];
            curve.AddPoint(p.x, p.y, p.tx, p.ty, p.length);
        }
        return;
    }
}

// The kind must be tested before the other members are read: a preset choice also carries kA as a
// filler shape. kKeep matches neither branch.
void WindCurveChoice::ApplyTo(ZelBezierSpline& curve) const
{
    if (m_eKind == kShape)
        ApplyWindCurveShape(curve, m_eShape);
    else if (m_eKind == kPreset)
        curve.SetPreset(m_nPreset);
}
