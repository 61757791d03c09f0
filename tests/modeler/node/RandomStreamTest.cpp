/*
 * Pins down the random stream: a seed modulo 9999 gives the starting index, and each draw first
 * advances the index, wrapping at the table's end, then returns the entry it lands on. The first
 * draw therefore never returns the entry at the starting index. Other tests cover copies, the
 * index handed out by reference, the global stream, and the seeds derived from points and property
 * values. Exact values are compared, so a change to the table or to the stepping rule shows up
 * here.
 */
#include "node/RandomStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

// Read during dynamic initialisation of this file: the global stream must
// already stand at its start by then.
const uint32_t kGlobalIndexBeforeMain = g_rsGlobal.GetIndex();

TEST(RandomStream, SeedZeroDrawsEntryOneThenTwo)
{
    RandomStream stream(0);
    EXPECT_EQ(stream.Next(), 0.592845f);
    EXPECT_EQ(stream.Next(), 0.715189f);
    EXPECT_EQ(stream.GetIndex(), 2u);
}

// The divisor is one less than the table size, so a start lies in 0..9998 and the first draw in
// entries 1..9999. For example, 12345 - 9999 = 2346, and the first value comes from entry 2347.
TEST(RandomStream, SeedsReduceModulo9999)
{
    struct Case
    {
        uint32_t seed;
        uint32_t start;
    };
    const Case cases[] = {
        {0, 0},
        {9998, 9998},
        {9999, 0},
        {19998, 0},
        {12345, 2346},
        {2147483647u, 2147483647u % 9999},
        {2147483648u, 2147483648u % 9999},
        {4294967294u, 6833},
        {4294967295u, 6834},
    };
    for (const Case& c : cases)
    {
        RandomStream stream(c.seed);
        EXPECT_EQ(stream.GetIndex(), c.start) << "seed " << c.seed;
        const uint32_t firstEntry = c.start + 1;
        EXPECT_EQ(stream.Next(), RandomTable[firstEntry]) << "seed " << c.seed;
    }
}

TEST(RandomStream, SeedsNearTheIntegerLimitsStartInsideTheTable)
{
    // The 20000 offsets span more than two full cycles of 9999, so each remainder occurs in both
    // ranges: the one ending at the largest seed and the one straddling 2^31.
    for (uint32_t offset = 0; offset < 20000; ++offset)
    {
        for (uint32_t seed : {std::numeric_limits<uint32_t>::max() - offset, 2147483648u - 10000u + offset})
        {
            RandomStream stream(seed);
            ASSERT_LT(stream.GetIndex(), 9999u) << "seed " << seed;
        }
    }
}

TEST(RandomStream, WrapsFromTheLastEntryToTheFirst)
{
    RandomStream stream;
    // The next draws step to entries 9999, 0 and 1. No seed starts at 9999 itself; that index is
    // reached only by drawing or by setting it.
    stream.SetIndex(9998);
    EXPECT_EQ(stream.Next(), 0.359298f);
    EXPECT_EQ(stream.Next(), 0.548814f);
    EXPECT_EQ(stream.Next(), 0.592845f);
    EXPECT_EQ(stream.GetIndex(), 1u);
}

TEST(RandomStream, TenThousandDrawsVisitEveryEntryOnce)
{
    for (uint32_t seed : {0u, 12345u, 9998u, 4294967295u})
    {
        RandomStream stream(seed);
        const uint32_t start = stream.GetIndex();
        std::vector<int> visits(RandomTableSize, 0);
        for (uint32_t i = 0; i < RandomTableSize; ++i)
        {
            const float value = stream.Next();
            // Must come before the lookups below: a failed assertion leaves the test before an
            // index outside the table is used.
            ASSERT_LT(stream.GetIndex(), RandomTableSize);
            ASSERT_EQ(value, RandomTable[stream.GetIndex()]);
            ++visits[stream.GetIndex()];
        }
        for (uint32_t i = 0; i < RandomTableSize; ++i)
            ASSERT_EQ(visits[i], 1) << "seed " << seed << " entry " << i;
        EXPECT_EQ(stream.GetIndex(), start) << "seed " << seed;
    }
}

// The copy is taken after one draw, so it has to carry the current position and not the seed. All
// 50 draws from the first stream are made before the others move, so a shared index would show as
// a mismatch.
TEST(RandomStream, EqualSeedsAndCopiesDrawTheSameSequenceIndependently)
{
    RandomStream a(777);
    RandomStream b(777);
    a.Next();
    b.Next();
    RandomStream copy = a;
    std::vector<float> fromA, fromCopy;
    for (int i = 0; i < 50; ++i)
        fromA.push_back(a.Next());
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ(b.Next(), fromA[i]);
        fromCopy.push_back(copy.Next());
    }
    EXPECT_EQ(fromCopy, fromA);
    EXPECT_EQ(copy.GetIndex(), a.GetIndex());
}

TEST(RandomStream, IndexHandedByReferenceDrawsWithTheSameRule)
{
    RandomStream stream(9998);
    // This refers to the stream's live index: the free function moves it to 9999, and the stream's
    // own next draw then wraps to entry 0.
    uint32_t& index = stream.Index();
    EXPECT_EQ(RandomTableNext(index), 0.359298f);
    EXPECT_EQ(stream.Next(), 0.548814f);
}

TEST(RandomStream, GlobalStreamStartsAtSeedZero)
{
    EXPECT_EQ(kGlobalIndexBeforeMain, 0u);
    // Works on a copy set back to 0, so the result does not depend on earlier draws from the
    // global stream and does not disturb it. The first value, 0.592845, times 1024 is about
    // 607.07, which truncates to 607.
    RandomStream fromStart = g_rsGlobal;
    fromStart.SetIndex(0);
    EXPECT_EQ(static_cast<uint32_t>(fromStart.Next() * 1024.0f), 607u);
}

TEST(RandomStream, PointSeeds)
{
    struct Case
    {
        float x, y, z;
        uint32_t seed;
    };
    // The expected seeds fit the sum of the coordinates times 2^31: 0.25 + 0.25 + 0.5 gives
    // 2147483648, and 0.5 alone gives 1073741824.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 0u},
        {0.25f, 0.25f, 0.5f, 2147483648u},
        {0.5f, 0.0f, 0.0f, 1073741824u},
        {-1.0f, 0.0f, 0.0f, 2147483648u},  // low 32 bits of -2^31
        {1.0f, 1.0f, 0.0f, 0u},            // 2^32: only the low 32 bits count
        {std::nanf(""), 0.0f, 0.0f, 0u},
        {1e30f, 0.0f, 0.0f, 0xFFFFFFFFu},  // saturated, not an invalid conversion
        {-1e30f, 0.0f, 0.0f, 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RandomStream::PointSeed(c.x, c.y, c.z), c.seed) << c.x << " " << c.y << " " << c.z;

    // The keyed draw is the first draw of a stream at that seed: one of entries 1..9999.
    const uint32_t seed = RandomStream::PointSeed(0.125f, 2.5f, -0.75f);
    RandomStream stream(seed);
    EXPECT_EQ(stream.Next(), RandomTable[seed % 9999 + 1]);
}

// The value is truncated first and the edit added afterwards, so 3.9 with -5 gives 3 - 5 = -2,
// which wraps to 4294967294. NaN and values far out of range give 0, and for NaN the edit of 7 is
// dropped too. This differs from point seeds, where a huge positive value saturates.
TEST(RandomStream, SeedsFromPropertyValues)
{
    struct Case
    {
        float fValue;
        int32_t nEdit;
        uint32_t seed;
    };
    const Case cases[] = {
        {15000.0f, 0, 15000u},
        {15000.9f, 3, 15003u},             // the integer part, then the edit
        {2147483648.0f, 0, 2147483648u},   // the top of the seed range
        {2147483648.0f, 5, 2147483653u},
        {4294967296.0f, 1, 1u},            // only the low 32 bits count
        {3.9f, -5, 4294967294u},           // below 0 wraps
        {-3.7f, 0, 4294967293u},           // truncated towards 0
        {std::nanf(""), 7, 0u},
        {1e30f, 0, 0u},
        {-1e30f, 0, 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RandomStream::SeedFromValue(c.fValue, c.nEdit), c.seed) << c.fValue << " + " << c.nEdit;
}

} // namespace
