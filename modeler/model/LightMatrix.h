#pragma once

#include "ZelMatrix4.h"

struct ZelVector3;

// The rotation the drawing builds from a viewing or light direction d:
// yaw = atan2(d.y, -d.x) - 90 degrees about (0, 0, 1), pitch = 270 - acos(d.z)
// degrees about (1, 0, 0), the matrix pitch times yaw. The acos argument is
// clamped, so a direction slightly off unit length gives no NaN.
namespace LightMatrix
{
ZelMatrix4 FromDirection(const ZelVector3& vDirection);
// The last drawn matrix, transposed, for the leaf overlays that read it
// process-wide (GUI thread only).
void Publish(const ZelMatrix4& matrix);
const ZelMatrix4& GetPublishedTranspose();
} // namespace LightMatrix
