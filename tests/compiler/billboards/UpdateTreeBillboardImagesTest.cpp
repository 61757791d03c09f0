/*
 * Checks that a tree's billboard base size is the last LOD's width and height divided by the
 * billboard start distance, or zero without LODs or a usable distance.
 */
#include "billboards/UpdateTreeBillboardImages.h"
#include "tree/SCompilerTreeRecord.h"

#include <gtest/gtest.h>

#include <limits>

TEST(UpdateTreeBillboardImages, TheBaseSizeComesFromTheLastLodAndTheBillboardDistance)
{
    SCompilerTreeRecord record;
    EXPECT_EQ(TreeBillboardBaseSize(record).x, 0.0f) << "no LODs";
    record.m_vLods.resize(2);
    SCompilerLod& last = record.m_vLods.back();
    last.m_fRadius = 2.0f;
    last.m_vBoundsMin = ZelVector3(-2.0f, -2.0f, 1.0f);
    last.m_vBoundsMax = ZelVector3(2.0f, 2.0f, 11.0f);
    record.m_fBillboardStart = 100.0f;
    // Width 4 fits both twice the radius and the x bounds; height is 11 - 1 = 10.
    EXPECT_FLOAT_EQ(TreeBillboardBaseSize(record).x, 4.0f / 100.0f);
    EXPECT_FLOAT_EQ(TreeBillboardBaseSize(record).y, 10.0f / 100.0f);
    // Zero, negative, infinite and NaN distances must all give a plain zero size.
    for (float fStart : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        record.m_fBillboardStart = fStart;
        EXPECT_EQ(TreeBillboardBaseSize(record).x, 0.0f) << fStart;
        EXPECT_EQ(TreeBillboardBaseSize(record).y, 0.0f) << fStart;
    }
}
