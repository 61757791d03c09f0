#include "convert/PackedDirection.h"

#include <cmath>

namespace Verdaxion
{

namespace
{

// The fractional part, truncating toward zero (negative for negative input).
float Fraction(float fValue)
{
    return fValue - std::trunc(fValue);
}

// A component in [-1, 1] as a whole number of steps from 0 to fSteps.
float Place(float fComponent, float fSteps)
{
    return std::floor(fSteps * (fComponent * 0.5f + 0.5f));
}

} // namespace

void UnpackDirection(float fPacked, float afDirection[3])
{
    afDirection[0] = 2.0f * Fraction(fPacked / 100.0f) - 1.0f;
    afDirection[1] = 2.0f * Fraction(fPacked) - 1.0f;
    afDirection[2] = 2.0f * Fraction(fPacked * 100.0f) - 1.0f;
}

float PackDirection(float fX, float fY, float fZ)
{
    // x takes 16 steps so that x = 1 lands on 16 in the whole-number part; y
    // and z take 15 so that they stay below the next place.
    return Place(fX, 16.0f) + Place(fY, 15.0f) / 16.0f + Place(fZ, 15.0f) / 256.0f;
}

float RepackDirection(float fPacked)
{
    float afDirection[3];
    UnpackDirection(fPacked, afDirection);
    return PackDirection(afDirection[0], afDirection[1], afDirection[2]);
}

} // namespace Verdaxion
