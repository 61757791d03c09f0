#include "meshing/cage/CageWeld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// Positions are added in order; each answers the index it welds to and
// whether it made a new vertex. A position joins the first-added vertex
// within the tolerance in every component, however the grid's cells cut
// between them; a chain of near positions does not pull its far end in.
TEST(CageWeld, APositionJoinsTheFirstVertexWithinTheToleranceInEveryComponent)
{
    const float t = CageWeld::kTolerance;
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Step
    {
        ZelVector3 vPosition;
        uint32_t uiIndex;
        bool bAdded;
    };
    struct Case
    {
        const char* pName;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"half a tolerance apart", {{ZelVector3(1, 2, 3), 0, true}, {ZelVector3(1 + 0.5f * t, 2, 3), 0, false}}},
        {"two tolerances apart", {{ZelVector3(1, 2, 3), 0, true}, {ZelVector3(1 + 2 * t, 2, 3), 1, true}}},
        {"near in x and y but not in z",
         {{ZelVector3(1, 2, 3), 0, true}, {ZelVector3(1 + 0.5f * t, 2 - 0.5f * t, 3 + 3 * t), 1, true}}},
        {"either side of a cell border",
         {{ZelVector3(100 * t - 0.1f * t, 0, 0), 0, true}, {ZelVector3(100 * t + 0.1f * t, 0, 0), 0, false}}},
        {"either side of zero",
         {{ZelVector3(-0.3f * t, -0.3f * t, -0.3f * t), 0, true},
          {ZelVector3(0.3f * t, 0.3f * t, 0.3f * t), 0, false}}},
        {"a chain joins its first vertex only",
         {{ZelVector3(0, 0, 0), 0, true},
          {ZelVector3(0.8f * t, 0, 0), 0, false},
          {ZelVector3(1.6f * t, 0, 0), 1, true},
          {ZelVector3(0.9f * t, 0, 0), 0, false}}},
        {"the first of two matches wins",
         {{ZelVector3(0, 0, 0), 0, true},
          {ZelVector3(1.5f * t, 0, 0), 1, true},
          {ZelVector3(0.75f * t, 0, 0), 0, false}}},
        {"a NaN is a vertex of its own", {{ZelVector3(fNaN, 0, 0), 0, true}, {ZelVector3(fNaN, 0, 0), 1, true}}},
        {"huge values still compare exactly",
         {{ZelVector3(1e30f, 0, 0), 0, true}, {ZelVector3(2e30f, 0, 0), 1, true}, {ZelVector3(1e30f, 0, 0), 0, false}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CageWeld weld;
        weld.Reserve(4);
        uint32_t uiVertices = 0;
        for (size_t s = 0; s < c.steps.size(); ++s)
        {
            bool bAdded = !c.steps[s].bAdded;
            EXPECT_EQ(weld.FindOrAdd(c.steps[s].vPosition, bAdded), c.steps[s].uiIndex) << "step " << s;
            EXPECT_EQ(bAdded, c.steps[s].bAdded) << "step " << s;
            uiVertices += c.steps[s].bAdded ? 1 : 0;
        }
        EXPECT_EQ(weld.GetPositions().size(), uiVertices);
    }
}

// A grid of points spaced wider than the tolerance, added twice with a small
// jitter: the second pass finds every first-pass vertex, none is added.
TEST(CageWeld, AJitteredSecondPassFindsEveryVertex)
{
    const float t = CageWeld::kTolerance;
    CageWeld weld;
    std::vector<ZelVector3> points;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            for (int k = 0; k < 10; ++k)
                points.emplace_back(static_cast<float>(i) * 3.0f * t, static_cast<float>(j) * 3.0f * t - 1.0f,
                                    static_cast<float>(k) * 3.0f * t + 0.5f);
    bool bAdded = false;
    for (size_t p = 0; p < points.size(); ++p)
    {
        ASSERT_EQ(weld.FindOrAdd(points[p], bAdded), p);
        ASSERT_TRUE(bAdded);
    }
    for (size_t p = 0; p < points.size(); ++p)
    {
        const float fJitter = (p % 2 == 0 ? 0.9f : -0.9f) * t;
        ASSERT_EQ(weld.FindOrAdd(points[p] + ZelVector3(fJitter, -fJitter, fJitter), bAdded), p);
        ASSERT_FALSE(bAdded);
    }
}
