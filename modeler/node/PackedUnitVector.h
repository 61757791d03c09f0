#pragma once

#include "ZelVector3.h"

// A unit vector packed into one float of a vertex's wind data: x in the
// integer part (0..100), then y in the first two decimals and z in the next
// two (each 0..99). y and z are shrunk by 0.99 so that 1 stays below 100.
float PackUnitVector(float x, float y, float z);
inline float PackUnitVector(const ZelVector3& v)
{
    return PackUnitVector(v.x, v.y, v.z);
}

// The inverse of PackUnitVector, to its precision of about 0.02 per axis.
ZelVector3 UnpackUnitVector(float fPacked);
