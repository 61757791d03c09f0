/*
 * Checks how a render is sized, with calls that take only numbers or text, so no GL context is
 * created. A version string is classed as Mesa or not, an image size maps to a surface side and
 * its slot, and a screen area maps to a tile side. Each case pairs an input with its expected
 * result.
 */
#include "render/OffscreenSizing.h"

#include <gtest/gtest.h>

TEST(OffscreenSizingTest, MesaIsFoundInAnyLetterCase)
{
    struct SCase
    {
        const char* m_pVersion;
        bool m_bMesa;
    };
    const SCase cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", true},
        {"2.1 MESA 7.0.4", true},
        {"1.4 (2.1 mesa 7.2)", true},
        {"3.0 MeSa", true},
        {"4.6.0 NVIDIA 535.54.03", false},
        {"4.6.14761 Compatibility Profile Context 21.40.11.03", false},
        {"Mes a", false},
        {"", false},
        {nullptr, false},
    };
    for (const SCase& testCase : cases)
    {
        EXPECT_EQ(IsMesaVersionString(testCase.m_pVersion), testCase.m_bMesa)
            << (testCase.m_pVersion != nullptr ? testCase.m_pVersion : "(null)");
    }
}

// The surface of a render is the power-of-two class of its larger side, at
// least 32 and at most 4096.
TEST(OffscreenSizingTest, ImagesMapToPowerOfTwoSlots)
{
    struct SCase
    {
        int m_nWidth;
        int m_nHeight;
        int m_nSide;
        int m_nSlot;
    };
    // Slot n stands for the side 4096 >> n: 100 x 20 needs 128, which is slot 5. Sizes that fit no
    // surface give side 0 and slot -1.
    const SCase cases[] = {
        {4096, 4096, 4096, 0}, {2049, 10, 4096, 0}, {100, 20, 128, 5}, {20, 100, 128, 5}, {33, 1, 64, 6},
        {32, 32, 32, 7},       {20, 20, 32, 7},     {1, 1, 32, 7},     {4097, 16, 0, -1}, {16, 4097, 0, -1},
        {0, 16, 0, -1},        {-4, 16, 0, -1},
    };
    for (const SCase& testCase : cases)
    {
        EXPECT_EQ(OffscreenSurfaceSide(testCase.m_nWidth, testCase.m_nHeight), testCase.m_nSide)
            << testCase.m_nWidth << " x " << testCase.m_nHeight;
        EXPECT_EQ(OffscreenSurfaceSlot(testCase.m_nWidth, testCase.m_nHeight), testCase.m_nSlot)
            << testCase.m_nWidth << " x " << testCase.m_nHeight;
        if (testCase.m_nSlot >= 0)
        {
            EXPECT_EQ(OffscreenSlotSide(testCase.m_nSlot), testCase.m_nSide);
        }
    }
}

TEST(OffscreenSizingTest, TileSideFollowsTheScreenArea)
{
    // The result is the largest power of two below half the shorter side, but at least 32: 1040 /
    // 2 = 520 gives 512, while 1024 / 2 = 512 gives only 256.
    EXPECT_EQ(TileSideForScreenArea(1920, 1040), 512);
    EXPECT_EQ(TileSideForScreenArea(1280, 1024), 256);
    EXPECT_EQ(TileSideForScreenArea(2560, 1400), 512);
    EXPECT_EQ(TileSideForScreenArea(3840, 2160), 1024);
    EXPECT_EQ(TileSideForScreenArea(40, 30), 32);
    // An empty area gives 256, not the lower bound of 32.
    EXPECT_EQ(TileSideForScreenArea(0, 0), 256);
}
