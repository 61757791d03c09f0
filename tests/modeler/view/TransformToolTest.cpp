/*
 * Checks the mappings between tool modes, flag bits and handle numbers, and the names given to
 * handles and coordinate systems. The functions take plain integers and are tested with tables of
 * values, including ones outside the valid range.
 */
#include "view/TransformTool.h"

#include <gtest/gtest.h>

#include <string>

using namespace TransformTool;

TEST(TransformTool, ModesMapToToolFlagsAndBack)
{
    // Each tool has three axis bits: 0x7 is bits 0 to 2, 0x38 is bits 3 to 5, and 0x2C0 is bits 6,
    // 7 and 9, skipping 0x100.
    const int32_t aFlags[4] = {0, 0x7, 0x38, 0x2C0};
    for (int nMode = 0; nMode < 4; ++nMode)
    {
        SCOPED_TRACE(nMode);
        EXPECT_EQ(FlagsFromMode(nMode), aFlags[nMode]);
        EXPECT_EQ(ModeFromFlags(aFlags[nMode]), nMode);
    }
    // A single axis bit is enough to name the tool; scale Z is 0x200.
    EXPECT_EQ(ModeFromFlags(kRotateY), 2);
    EXPECT_EQ(ModeFromFlags(kScaleZ), 3);
    EXPECT_EQ(ModeFromFlags(0x100), 0);
    EXPECT_TRUE(IsAxisOn(kScaleZ, 2));
    EXPECT_FALSE(IsAxisOn(0x100, 2));
    // An unknown mode gives no flags, the same as mode 0.
    EXPECT_EQ(FlagsFromMode(7), 0);
}

TEST(TransformTool, RemapFollowsTheTool)
{
    struct Case
    {
        int32_t nFlags;
        int32_t nRaw;
        int32_t nExpected;
    };
    // Rotation shifts axis handles 1 to 3 up by 6 and drops the plane handles 4 and 6 and the
    // uniform handle 17 to 0. Scaling shifts by 10, so 4 becomes 14, but keeps 17. Translation
    // changes nothing.
    const Case aCases[] = {
        {kRotate, 1, 7},  {kRotate, 3, 9},  {kRotate, 4, 0},   {kRotate, 6, 0},   {kRotate, 17, 0},
        {kRotate, 10, 10}, {kScale, 1, 11}, {kScale, 4, 14},   {kScale, 6, 16},   {kScale, 17, 17},
        {kTranslate, 1, 1}, {kTranslate, 6, 6}, {kTranslate, 0, 0},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(RemapHandle(c.nFlags, c.nRaw), c.nExpected) << std::hex << c.nFlags << " " << c.nRaw;
}

TEST(TransformTool, NamesOfHandlesAndCoordinateSystems)
{
    EXPECT_STREQ(HandleName(0), "none");
    EXPECT_STREQ(HandleName(1), "translate [x]");
    EXPECT_STREQ(HandleName(6), "translate [xz]");
    EXPECT_STREQ(HandleName(10), "rotate [tumble]");
    EXPECT_STREQ(HandleName(15), "scale [yz]");
    EXPECT_STREQ(HandleName(17), "scale [xyz]");
    // Valid handles run from 0 to 17; outside that range the result is null, not "none".
    EXPECT_EQ(HandleName(18), nullptr);
    EXPECT_EQ(HandleName(-1), nullptr);
    EXPECT_STREQ(CoordinateSystemName(0), "global");
    EXPECT_STREQ(CoordinateSystemName(2), "local");
    EXPECT_EQ(CoordinateSystemName(3), nullptr);
}
