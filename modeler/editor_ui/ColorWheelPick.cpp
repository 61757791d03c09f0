/*
 * Turns a position on the wheel into a drag mode, a hue, or a saturation and value, measured from
 * the wheel's centre by Offset.
 */
#include "ColorWheelPick.h"

#include <algorithm>
#include <cmath>

namespace ColorWheelPick
{
namespace
{
QPointF Offset(QPointF position, QSize size)
{
    const double dSide = std::min(size.width(), size.height());
    return QPointF(position.x() - size.width() / 2.0, position.y() - dSide / 2.0);
}
} // namespace

// bOuterRing is set to true but never cleared, so the caller initialises it. In 200 x 100 pixels,
// a distance of 48 passes 0.9 * 50 = 45.
EMode ModeAt(QPointF position, QSize size, bool& bOuterRing)
{
    const double dRadius = std::min(size.width(), size.height()) / 2.0;
    const QPointF offset = Offset(position, size);
    const double dDistance = std::hypot(offset.x(), offset.y());
    if (dDistance < 0.7 * dRadius)
        return kSquare;
    if (dDistance > dRadius)
        return kNone;
    if (dDistance > 0.9 * dRadius)
        bOuterRing = true;
    return kRing;
}

int HueAt(QPointF position, QSize size)
{
    const QPointF offset = Offset(position, size);
    // Negated because y runs downward; 30.5 degrees below the right-hand direction truncates to
    // -30, then wraps to 330.
    int nHue = static_cast<int>(std::atan2(offset.y(), offset.x()) * -360.0 / 6.2832);
    while (nHue < 0)
        nHue += 360;
    while (nHue > 359)
        nHue -= 360;
    return nHue;
}

void SaturationValueAt(QPointF position, QSize size, int nHue, int& nSaturation, int& nValue)
{
    const QPointF offset = Offset(position, size);
    // y runs downward, so this turn undoes the drawing's counter-clockwise one.
    const double dAngle = (nHue - 45) * M_PI / 180.0;
    const double dCos = std::cos(dAngle);
    const double dSin = std::sin(dAngle);
    const double dU = offset.x() * dCos - offset.y() * dSin;
    const double dV = offset.x() * dSin + offset.y() * dCos;
    // The divisor is the square's full side, so its edges map to -0.5 and 0.5; the centre gives
    // 127 twice, and positions outside are clamped.
    const double dScale = 1.0 / (std::min(size.width(), size.height()) * kSquareHalf);
    nSaturation = std::clamp(static_cast<int>((dScale * dU + 0.5) * 255.0), 0, 255);
    nValue = std::clamp(static_cast<int>((-dScale * dV + 0.5) * 255.0), 0, 255);
}
} // namespace ColorWheelPick
