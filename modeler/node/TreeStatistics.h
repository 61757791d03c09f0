#pragma once

#include "ZelBox.h"

#include <cstdint>

// Triangle counts of a tree per geometry category, their total and the
// bounds they cover, as the draw statistics and the bake and simplify tools
// keep them.
struct TreeStatistics
{
    // OpenGL-style primitive kinds of a count.
    static constexpr int32_t kTriangles = 4;
    static constexpr int32_t kQuads = 7;
    static constexpr int kCategoryCount = 17;

    struct Count
    {
        uint32_t m_uiTriangles = 0;
        int32_t m_nPrimitiveType = kTriangles;
    };

    Count m_aCategories[kCategoryCount];
    Count m_total;
    ZelBox m_bounds; // empty: minimum +FLT_MAX, maximum -FLT_MAX
};

// Every count back to 0 triangles, the bounds to the empty box.
void InitTreeStatistics(TreeStatistics& statistics);
