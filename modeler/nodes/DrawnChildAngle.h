#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

// Where around a node's frame a child drawn from a picked point starts: the
// view ray through the picked point (from 100 units behind it, along vView)
// meets the plane through vSpot spanned by the view's right (vAxisA) and up
// (vAxisB) vectors, whose normal vAxisA x vAxisB faces the viewer; the meeting point, taken into the frame, gives the angle from the
// frame's Y axis toward its X axis as a fraction of a turn (-0.5 .. 0.5).
// False when the plane faces away, lies behind the ray's start or the frame
// cannot be inverted.
bool DrawnChildAngle(const ZelVector3& vPoint, const ZelVector3& vSpot, const ZelMatrix3& matFrame,
                     const ZelVector3& vAxisA, const ZelVector3& vAxisB, const ZelVector3& vView, float& fAngle);
