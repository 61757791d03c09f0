#include "node/PackedUnitVector.h"

#include <gtest/gtest.h>

namespace
{

// x fills the integer part unscaled (1 packs to 100); y and z are scaled by
// 0.99 so that 1 gives 99, never 100, and cannot carry into x or y.
TEST(PackedUnitVector, EachAxisHasItsOwnDigits)
{
    struct Case
    {
        float x, y, z;
        float fPacked;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 100.0f + 0.50f + 0.0050f},
        {-1.0f, 0.0f, 0.0f, 0.0f + 0.50f + 0.0050f},
        {0.0f, 1.0f, 0.0f, 50.0f + 0.99f + 0.0050f},
        {0.0f, -1.0f, 0.0f, 50.0f + 0.00f + 0.0050f},
        {0.0f, 0.0f, 1.0f, 50.0f + 0.50f + 0.0099f},
        {0.0f, 0.0f, -1.0f, 50.0f + 0.50f + 0.0000f},
        {0.6f, -0.8f, 0.0f, 80.0f + 0.10f + 0.0050f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.fPacked, PackUnitVector(c.x, c.y, c.z)) << c.x << ", " << c.y << ", " << c.z;
}

} // namespace
