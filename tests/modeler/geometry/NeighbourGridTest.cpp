/*
 * Compares a grid that looks up nearby cubes with a brute-force test of the items. Cubes are four
 * floats, a centre and a half width, packed into one array for Build; Query then fills a list with
 * item numbers. The grid may answer too much but must not miss a touching cube, so a miss fails at
 * once while the surplus is merely bounded. Broken numbers such as NaN must widen the answer, not
 * lose items.
 */
#include "geometry/NeighbourGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// Whether the two cubes touch on every axis.
bool Touch(const float* a, const float* b)
{
    for (int i = 0; i < 3; ++i)
    {
        // A negative half width counts as zero, so item 4 with -5 acts as a point. NaN makes the
        // comparison false, which means touching on that axis.
        if (std::fabs(a[i] - b[i]) > std::max(a[3], 0.0f) + std::max(b[3], 0.0f))
            return false;
    }
    return true;
}

TEST(NeighbourGrid, AnswersEveryTouchingCubeOnceInAscendingOrder)
{
    struct Case
    {
        const char* pWhat;
        float fSpace;
        float fSize;
        float fCell;
    };
    const Case cases[] = {
        {"cells as wide as the cubes", 10.0f, 0.5f, 1.0f},
        {"cells far too small are coarsened", 10.0f, 0.5f, 1e-6f},
        {"no cell size given", 50.0f, 2.0f, 0.0f},
        {"points far from the origin", 10.0f, 0.01f, 0.02f},
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        std::mt19937 rng(21);
        std::uniform_real_distribution<float> at(-c.fSpace, c.fSpace);
        std::uniform_real_distribution<float> size(0.0f, c.fSize);
        // At 4096 neighbouring floats are about 0.0005 apart, so half widths of up to 0.01 span
        // some twenty steps at most and rounding in the cell lookup matters.
        const float fOffset = c.fSize < 0.1f ? 4096.0f : 0.0f;
        std::vector<float> boxes;
        for (int i = 0; i < 2000; ++i)
            boxes.insert(boxes.end(), {fOffset + at(rng), at(rng), at(rng), size(rng)});
        // A huge cube, a negative size, a NaN centre and an infinite size.
        boxes[4 * 3 + 3] = 1000.0f;
        boxes[4 * 4 + 3] = -5.0f;
        boxes[4 * 5 + 1] = fNaN;
        boxes[4 * 6 + 3] = fInf;
        NeighbourGrid grid;
        grid.Build(boxes.data(), boxes.size() / 4, c.fCell);
        EXPECT_GE(grid.GetCellSize(), c.fCell);

        std::vector<uint32_t> items;
        for (int q = 0; q < 300; ++q)
        {
            const float afQuery[4] = {fOffset + at(rng), at(rng), at(rng), size(rng)};
            grid.Query(afQuery, afQuery[3], items);
            ASSERT_TRUE(std::is_sorted(items.begin(), items.end()));
            ASSERT_TRUE(std::adjacent_find(items.begin(), items.end()) == items.end());
            for (uint32_t i = 0; i < boxes.size() / 4; ++i)
            {
                const bool bAnswered = std::binary_search(items.begin(), items.end(), i);
                // Item 5 is named because its NaN lies on y alone: Touch could still reject it by
                // x or z. Extra answers pass, as long as they stay below 8000 / 8 = 1000, half the
                // items.
                const bool bMust = i == 5 || i == 6 || Touch(&boxes[4 * i], afQuery);
                if (bMust)
                {
                    ASSERT_TRUE(bAnswered) << "item " << i << " of query " << q;
                }
            }
            // Narrowed: far fewer than all.
            ASSERT_LT(items.size(), boxes.size() / 8);
        }
        const float afEverywhere[3] = {fNaN, 0.0f, 0.0f};
        grid.Query(afEverywhere, 1.0f, items);
        EXPECT_EQ(boxes.size() / 4, items.size());
    }
}

TEST(NeighbourGrid, EmptyAndSinglePointGrids)
{
    NeighbourGrid grid;
    // Three stale entries show that Query empties the list before it fills it.
    std::vector<uint32_t> items(3, 7);
    grid.Build(nullptr, 0, 1.0f);
    const float afAt[3] = {0.0f, 0.0f, 0.0f};
    grid.Query(afAt, 1.0f, items);
    EXPECT_TRUE(items.empty());

    const float afBoxes[8] = {2.0f, 2.0f, 2.0f, 0.0f, 2.0f, 2.0f, 2.0f, 0.0f};
    grid.Build(afBoxes, 2, 0.0f);
    const float afSame[3] = {2.0f, 2.0f, 2.0f};
    grid.Query(afSame, 0.0f, items);
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), items);
}
} // namespace
