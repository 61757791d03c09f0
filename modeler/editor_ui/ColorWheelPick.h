#pragma once

#include <QPointF>
#include <QSize>

// Where a press on the colour wheel lands and what it picks, in widget pixels
// (y downward). The wheel's centre lies at (w / 2, m / 2), m = min(w, h), and
// its radius is m / 2: the saturation/value square lies inside 0.7 of it, the
// hue rings between 0.7 and 1.0, the outer (fully saturated) one beyond 0.9.
namespace ColorWheelPick
{
// Half side of the square inscribed in the inner circle.
constexpr double kSquareHalf = 0.7 * 0.70710678118654752;
// The square's corner direction on the circle of radius 0.9.
constexpr double kMarkerEnd = 0.9 * 0.70710678118654752;

enum EMode
{
    kNone = 0,
    kRing = 1,
    kSquare = 2
};

// The drag a press starts; bOuterRing tells a press on the outer ring.
EMode ModeAt(QPointF position, QSize size, bool& bOuterRing);
// The hue (0 ... 359) in the direction of the position.
int HueAt(QPointF position, QSize size);
// Saturation and value (0 ... 255 each) under the position, on the square
// turned to the hue (whole degrees).
void SaturationValueAt(QPointF position, QSize size, int nHue, int& nSaturation, int& nValue);
} // namespace ColorWheelPick
