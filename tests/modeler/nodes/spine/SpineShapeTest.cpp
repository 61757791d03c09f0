#include "nodes/spine/SpineShape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// Setting or clearing one state bit leaves the others; the bifurcation bit
// alone decides how many parts a compute visits.
TEST(SpineShapeFlags, OneBitChangesAlone)
{
    struct Case
    {
        uint8_t uiFlag;
        bool bGrowth;
        bool bForked;
    };
    const Case cases[] = {
        {SpineShape::kFlagWelding, false, false},           {SpineShape::kFlagBifurcated, false, true},
        {SpineShape::kFlagBifurcationChosen, false, false}, {SpineShape::kFlagSkeletonBuilt, false, false},
        {SpineShape::kFlagGrowthMode, true, false},         {SpineShape::kFlagOrientationFlipped, false, false},
    };
    for (const Case& c : cases)
    {
        SpineShape shape;
        shape.m_uSpineFlags = 0x03; // bits no flag uses
        shape.SetSpineFlag(c.uiFlag, true);
        EXPECT_EQ(0x03 | c.uiFlag, shape.m_uSpineFlags) << int(c.uiFlag);
        EXPECT_EQ(c.bGrowth, shape.IsGrowthMode()) << int(c.uiFlag);
        EXPECT_EQ(c.bForked, shape.IsBifurcated()) << int(c.uiFlag);
        EXPECT_EQ(c.bForked ? SpineShape::kPartCount : 1, shape.VisitedPartCount()) << int(c.uiFlag);

        shape.m_uSpineFlags = 0xff;
        shape.SetSpineFlag(c.uiFlag, false);
        EXPECT_EQ(0xff & ~c.uiFlag, shape.m_uSpineFlags) << int(c.uiFlag);
        EXPECT_EQ(!c.bGrowth, shape.IsGrowthMode()) << int(c.uiFlag);
        EXPECT_EQ(!c.bForked, shape.IsBifurcated()) << int(c.uiFlag);
    }
}

// A cleared skeleton keeps its parts allocated (the next growth refills
// them) and makes none that were missing.
TEST(SpineShapeClear, EmptiesPartsKeepsThem)
{
    SpineShape shape;
    shape.m_apSkeleton[0] = std::make_unique<std::vector<SpineVertex>>(4);
    shape.m_apSkeleton[2] = std::make_unique<std::vector<SpineVertex>>(2);
    shape.m_fSpineLength = 3.0f;
    shape.m_fLength = 2.0f;

    shape.ClearSkeleton();

    ASSERT_NE(nullptr, shape.m_apSkeleton[0]);
    EXPECT_TRUE(shape.m_apSkeleton[0]->empty());
    EXPECT_EQ(nullptr, shape.m_apSkeleton[1]);
    ASSERT_NE(nullptr, shape.m_apSkeleton[2]);
    EXPECT_TRUE(shape.m_apSkeleton[2]->empty());
    EXPECT_EQ(0.0f, shape.m_fSpineLength);
    EXPECT_EQ(2.0f, shape.m_fLength);
}

} // namespace
