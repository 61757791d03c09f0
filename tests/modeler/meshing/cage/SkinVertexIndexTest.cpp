#include "meshing/cage/SkinVertexIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
NodeSkinVertex VertexAt(float x)
{
    NodeSkinVertex vertex;
    vertex.InitComplete();
    vertex.m_afPosition[0] = x;
    return vertex;
}

float FromBits(uint32_t uiBits)
{
    float f = 0.0f;
    std::memcpy(&f, &uiBits, sizeof(f));
    return f;
}
} // namespace

// A vertex is found when every float has the same bits, -0 taken as +0: so
// a NaN finds the same NaN (the index stays sound on any input) and a vertex
// that differs in any one float, the last included, is not found.
TEST(SkinVertexIndex, AVertexIsFoundWhenEveryFloatHasTheSameBitsWithMinusZeroAsZero)
{
    struct Case
    {
        const char* pName;
        int nFloat;
        float fListed;
        float fSought;
        bool bFound;
    };
    const float fNaN = FromBits(0x7FC00000u);
    const Case cases[] = {
        {"the same vertex", 0, 1.0f, 1.0f, true},
        {"minus zero finds zero", 0, 0.0f, -0.0f, true},
        {"zero finds minus zero", 5, -0.0f, 0.0f, true},
        {"the same NaN", 3, fNaN, fNaN, true},
        {"another NaN", 3, fNaN, FromBits(0x7FC00001u), false},
        {"the first float differs", 0, 1.0f, std::nextafter(1.0f, 2.0f), false},
        {"the last float differs", NodeSkinVertex::kNumFloats - 1, 1.0f, 0.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        std::vector<NodeSkinVertex> list = {VertexAt(7.0f), VertexAt(8.0f)};
        list[1].Floats()[c.nFloat] = c.fListed;
        SkinVertexIndex index;
        index.Add(0, list);
        index.Add(1, list);
        NodeSkinVertex sought = list[1];
        sought.Floats()[c.nFloat] = c.fSought;
        EXPECT_EQ(index.Find(sought, list), c.bFound ? 1u : SkinVertexIndex::kNone);
        EXPECT_EQ(SkinVertexIndex::Equal(sought, list[1]), c.bFound);
        if (c.bFound)
        {
            EXPECT_EQ(SkinVertexIndex::Hash(sought), SkinVertexIndex::Hash(list[1]));
        }
    }
}

// Thousands of vertices, the table growing many times: each is found at
// its own index and nothing unlisted is; a cleared index finds nothing.
TEST(SkinVertexIndex, EveryListedVertexIsFoundAfterTheTableGrows)
{
    std::vector<NodeSkinVertex> list;
    SkinVertexIndex index;
    EXPECT_EQ(index.Find(VertexAt(0.0f), list), SkinVertexIndex::kNone);
    for (uint32_t i = 0; i < 5000; ++i)
    {
        list.push_back(VertexAt(static_cast<float>(i) * 0.25f));
        ASSERT_EQ(index.Find(list.back(), list), SkinVertexIndex::kNone) << i;
        index.Add(i, list);
    }
    for (uint32_t i = 0; i < 5000; ++i)
        ASSERT_EQ(index.Find(VertexAt(static_cast<float>(i) * 0.25f), list), i);
    EXPECT_EQ(index.Find(VertexAt(-1.0f), list), SkinVertexIndex::kNone);
    index.Clear();
    EXPECT_EQ(index.Find(list[0], list), SkinVertexIndex::kNone);
}
