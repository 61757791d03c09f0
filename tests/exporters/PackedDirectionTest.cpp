// Packed wind directions: the raw base-100 form and the run-time base-16 form.

#include <gtest/gtest.h>

#include "convert/PackedDirection.h"

using namespace Verdaxion;

TEST(PackedDirection, UnpacksTheRawPlacesAndPacksIntoSixteenths)
{
    float afDirection[3];
    UnpackDirection(12.3456f, afDirection);
    // The raw value gives each component two decimal digits: x is 12.3456 / 50 - 1, y is 0.3456 *
    // 2 - 1 and z is 0.56 * 2 - 1. The z check is looser because reaching its digits multiplies
    // the float error by 100.
    EXPECT_NEAR(-0.7531f, afDirection[0], 1e-4f);
    EXPECT_NEAR(-0.3088f, afDirection[1], 1e-4f);
    EXPECT_NEAR(0.1201f, afDirection[2], 1e-3f);

    // 1 + 5/16 + 8/256: each place is floored, not rounded.
    EXPECT_EQ(1.34375f, PackDirection(afDirection[0], afDirection[1], afDirection[2]));
    EXPECT_EQ(1.34375f, RepackDirection(12.3456f));
}

// At 1 the y and z places stop at 15 and so cannot carry into the place above; x is the whole part
// and may reach 16. At 0 they floor 7.5 to 7.
TEST(PackedDirection, XTakesSixteenStepsAndYAndZFifteen)
{
    struct SCase { float m_afDirection[3]; float m_fPacked; };
    const SCase c_asCases[] =
    {
        { { 1.0f, 1.0f, 1.0f }, 16.0f + 15.0f / 16.0f + 15.0f / 256.0f },     // 16.99609375
        { { 0.0f, 0.0f, 0.0f }, 8.0f + 7.0f / 16.0f + 7.0f / 256.0f },
        { { -1.0f, -1.0f, -1.0f }, 0.0f },
    };
    for (const SCase& sCase : c_asCases)
        EXPECT_EQ(sCase.m_fPacked, PackDirection(sCase.m_afDirection[0], sCase.m_afDirection[1], sCase.m_afDirection[2]))
            << sCase.m_afDirection[0];
    EXPECT_EQ(16.99609375f, PackDirection(1.0f, 1.0f, 1.0f));
}

TEST(PackedDirection, FractionsTruncateTowardZero)
{
    // -0.5: every place's fraction is -0.5 (not 0.5), so each component is -2.
    float afDirection[3];
    // x is -0.005 * 2 - 1 = -1.01, y is -0.5 * 2 - 1 = -2, and z is -1 because -50 has no
    // fraction. Flooring would turn y into 0.
    UnpackDirection(-0.5f, afDirection);
    EXPECT_FLOAT_EQ(-2.0f * 0.005f - 1.0f, afDirection[0]);
    EXPECT_FLOAT_EQ(-2.0f, afDirection[1]);
    EXPECT_FLOAT_EQ(-1.0f, afDirection[2]);
}
