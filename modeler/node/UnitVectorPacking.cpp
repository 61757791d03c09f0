/*
 * Packs three components into one float as decimal groups: (0, 0, 1) gives 50 + 0.50 + 0.0099,
 * about 50.5099.
 */
#include "node/UnitVectorPacking.h"

#include <cmath>

float PackUnitVector(float x, float y, float z)
{
    return std::floor((x + 1.0f) * 0.5f * 100.0f) + std::floor((0.99f * y + 1.0f) * 0.5f * 100.0f) / 100.0f +
           std::floor((0.99f * z + 1.0f) * 0.5f * 100.0f) / 10000.0f;
}
