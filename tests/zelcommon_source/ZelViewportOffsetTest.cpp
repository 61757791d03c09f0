/*
 * Exercises the viewport offset functions, whose six values are shared state: one call sets them,
 * two getters read them back in parts, and the coordinate conversion adds the first two to a
 * position.
 */
#include "ZelViewportOffset.h"

#include <gtest/gtest.h>

namespace
{
class ZelViewportOffsetTest : public testing::Test
{
protected:
    // The offset outlives a test, so it is zeroed here for the next one.
    void TearDown() override { ZelSetViewportOffset(0, 0, 0, 0, 0, 0); }
};
}

TEST_F(ZelViewportOffsetTest, StoresAllSixAndShiftsPositions)
{
    ZelSetViewportOffset(-256, 128, 512, 384, 2048, 1536);

    int x = 1, y = 1, w = 1, h = 1;
    ZelGetViewportOffset(x, y, w, h);
    EXPECT_EQ(x, -256);
    EXPECT_EQ(y, 128);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 384);

    int nFullWidth = 0, nFullHeight = 0;
    ZelGetViewportFullSize(nFullWidth, nFullHeight);
    EXPECT_EQ(nFullWidth, 2048);
    EXPECT_EQ(nFullHeight, 1536);

    int nOutX = 0, nOutY = 0;
    // 300 + (-256) = 44 and 20 + 128 = 148.
    ZelToViewportCoords(300, 20, nOutX, nOutY);
    EXPECT_EQ(nOutX, 44);
    EXPECT_EQ(nOutY, 148);
}

TEST_F(ZelViewportOffsetTest, ZeroOffsetLeavesPositionsAlone)
{
    ZelSetViewportOffset(0, 0, 640, 480, 640, 480);
    int nOutX = 0, nOutY = 0;
    ZelToViewportCoords(17, 33, nOutX, nOutY);
    EXPECT_EQ(nOutX, 17);
    EXPECT_EQ(nOutY, 33);
}
