/*
 * Gives each axis two decimal digits of one float and unpacks by shifting the point: (0, 0, 1)
 * packs to 50.5099, and z returns as about 0.98.
 */
#include "node/PackedUnitVector.h"

#include <cmath>

namespace
{
float Fraction(float x)
{
    return x - std::floor(x);
}
} // namespace

float PackUnitVector(float x, float y, float z)
{
    return std::floor((x + 1.0f) * 0.5f * 100.0f) + std::floor((0.99f * y + 1.0f) * 0.5f * 100.0f) / 100.0f +
           std::floor((0.99f * z + 1.0f) * 0.5f * 100.0f) / 10000.0f;
}

ZelVector3 UnpackUnitVector(float fPacked)
{
    return ZelVector3((Fraction(fPacked * 0.01f) - 0.5f) * 2.0f, (Fraction(fPacked) - 0.5f) * 2.0f,
                      (Fraction(fPacked * 100.0f) - 0.5f) * 2.0f);
}
