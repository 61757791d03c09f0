/*
 * Guards a fixed table of floats against change by sample entries, extremes, sum and number of
 * distinct values, and requires each entry to be the float nearest a six-digit decimal. The last
 * test drives the cursor function, which moves the caller's index and returns the entry it lands
 * on.
 */
#include "RandomTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace
{

TEST(RandomTable, KnownEntries)
{
    struct Case
    {
        uint32_t index;
        float value;
    };
    const Case cases[] = {
        {0, 0.548814f},    {1, 0.592845f},    {2, 0.715189f},    {3, 0.844266f},    {4, 0.602763f},
        {5, 0.857946f},    {6, 0.544883f},    {7, 0.847252f},    {8, 0.423655f},    {9, 0.623564f},
        {9996, 0.398687f}, {9997, 0.809579f}, {9998, 0.958593f}, {9999, 0.359298f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RandomTable[c.index], c.value) << "entry " << c.index;
}

TEST(RandomTable, ExtremesAndFingerprint)
{
    const float* begin = RandomTable;
    const float* end = RandomTable + RandomTableSize;
    EXPECT_EQ(*std::max_element(begin, end), 0.999964f);
    EXPECT_EQ(*std::min_element(begin, end), 5.53504e-05f);

    // Any change to a single entry shows in the sum of the whole table.
    double sum = 0.0;
    for (const float* v = begin; v != end; ++v)
        sum += *v;
    EXPECT_DOUBLE_EQ(sum, 5003.420890636804);
    // The table has 10000 entries, as the wrap from 9999 to 0 shows, so 36 of them repeat an
    // earlier value.
    EXPECT_EQ(std::set<float>(begin, end).size(), 9964u);
}

TEST(RandomTable, EveryEntryIsASixDigitDecimalInsideTheOpenUnitInterval)
{
    for (uint32_t i = 0; i < RandomTableSize; ++i)
    {
        const float v = RandomTable[i];
        ASSERT_GT(v, 0.0f) << i;
        ASSERT_LT(v, 1.0f) << i;
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", static_cast<double>(v));
        // The entry is printed with six significant digits and read back; getting the same float
        // shows that the short decimal loses nothing.
        ASSERT_EQ(std::strtof(text, nullptr), v) << i << " is not the float nearest a six-digit decimal";
    }
}

TEST(RandomTable, NextAdvancesBeforeReadingAndWrapsInsideTheTable)
{
    struct Case
    {
        uint32_t start;
        uint32_t landsOn;
    };
    // The cursor moves first, so a start of 0 reads entry 1. An index past the end restarts at 0
    // and is not reduced by modulo, which would take 123456 to 3457.
    const Case cases[] = {
        {0, 1}, {9997, 9998}, {9998, 9999}, {9999, 0},
        // Cursors stored out of range still read inside the table.
        {10000, 0}, {123456, 0}, {UINT32_MAX, 0},
    };
    for (const Case& c : cases)
    {
        uint32_t index = c.start;
        EXPECT_EQ(RandomTableNext(index), RandomTable[c.landsOn]) << "from " << c.start;
        EXPECT_EQ(index, c.landsOn) << "from " << c.start;
    }
}

} // namespace
