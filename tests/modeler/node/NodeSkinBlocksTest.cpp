// Size steps of the skins' vertex blocks: never short, at most an eighth
// (or one small step) over, and few.

#include "node/NodeSkinBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

TEST(NodeSkinBlocks, StepsCoverEveryRequestWithLittleWaste)
{
    struct Case
    {
        size_t nBytes;
        size_t nStep;
    };
    const Case cases[] = {
        {1, 64},
        {64, 64},
        {65, 128},
        {512, 512},
        {513, 576},
        {1024, 1024},
        {1025, 1152},
        {204 * 210, 45056},
        {1 << 20, 1 << 20},
        {(1 << 20) + 1, (1 << 20) + 1},
        {size_t(5) << 20, size_t(5) << 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NodeSkinBlocks::StepBytes(c.nBytes), c.nStep) << c.nBytes;

    std::set<size_t> steps;
    for (size_t n = 1; n <= (size_t(1) << 20); n += 37)
    {
        const size_t nStep = NodeSkinBlocks::StepBytes(n);
        ASSERT_GE(nStep, n);
        ASSERT_LE(nStep, n + std::max<size_t>(64, n / 8)) << n;
        ASSERT_EQ(NodeSkinBlocks::StepBytes(nStep), nStep) << n; // a step is its own step
        steps.insert(nStep);
    }
    EXPECT_LE(steps.size(), 8u + 8u * 11u);
}

TEST(NodeSkinBlocks, BlocksOfEverySizeAreDistinctAndReused)
{
    for (const size_t nBytes : {size_t(204), size_t(204 * 210), size_t(204 * 6000)})
    {
        void* pFirst = NodeSkinBlocks::Take(nBytes);
        void* pSecond = NodeSkinBlocks::Take(nBytes);
        ASSERT_NE(pFirst, nullptr);
        ASSERT_NE(pSecond, nullptr);
        EXPECT_NE(pFirst, pSecond);
        std::memset(pFirst, 1, nBytes);
        std::memset(pSecond, 2, nBytes);
        EXPECT_EQ(static_cast<unsigned char*>(pFirst)[nBytes - 1], 1);
        NodeSkinBlocks::Give(pFirst, nBytes);
        NodeSkinBlocks::Give(pSecond, nBytes);
    }
    // A pooled size's block serves the next request of its step.
    void* pBlock = NodeSkinBlocks::Take(204 * 100);
    NodeSkinBlocks::Give(pBlock, 204 * 100);
    EXPECT_EQ(NodeSkinBlocks::Take(204 * 100 - 10), pBlock);
    NodeSkinBlocks::Give(pBlock, 204 * 100 - 10);
}
