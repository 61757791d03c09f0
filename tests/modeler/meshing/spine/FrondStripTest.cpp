// The frond strip on a three-point spine up the z axis: where its rows lie
// and what room they leave for the copies, which rows a small bend drops,
// and the refusal of fronds no skin can hold.

#include "FrondStageFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Each row crosses its spine point at right angles, half the width to either
// side, V along the frond and U across it (the other way when mirrored); the
// skin keeps room for every copy behind the first frond.
TEST(FrondStrip, RowsCrossTheSpineAndLeaveRoomForEveryCopy)
{
    struct Case
    {
        const char* pWhat;
        int32_t nCount;
        bool bMirrorU;
        uint32_t uiSkinVertices;
    };
    const Case cases[] = {
        {"one frond", 1, false, 9},
        {"no count still makes the first", 0, false, 9},
        {"three copies", 3, false, 27},
        {"mirrored", 1, true, 9},
    };
    for (const Case& c : cases)
    {
        FrondStageFixture f;
        f.m_settings.m_fronds.m_bMirrorU = c.bMirrorU;
        f.m_layout.m_nFrondCount = c.nCount;
        float fExtent = 0.0f;
        ASSERT_TRUE(FrondStrip::Build(f.m_settings, f.m_input, f.m_spine, f.m_layout, f.m_skin, f.m_bounds, fExtent))
            << c.pWhat;
        EXPECT_EQ(c.uiSkinVertices, f.m_skin.GetVertexCount()) << c.pWhat;
        EXPECT_EQ(3, f.m_layout.m_nFrondRowVertices) << c.pWhat;
        EXPECT_EQ(0, f.m_layout.m_nFrondDroppedRows) << c.pWhat;
        EXPECT_EQ(c.bMirrorU, f.m_layout.m_bFrondFlipped) << c.pWhat;
        EXPECT_FLOAT_EQ(0.5f, fExtent) << c.pWhat;
        ZelBox expected;
        expected.SetEmpty();
        for (uint32_t k = 0; k < 3; ++k)
        {
            const SpineVertex& point = f.m_spine[k];
            ASSERT_EQ(static_cast<int32_t>(3 * k), point.m_nFrondFirstVertex) << c.pWhat << ", row " << k;
            ASSERT_EQ(3, point.m_nFrondVertexCount) << c.pWhat << ", row " << k;
            const ZelVector3 vFirst = f.Position(3 * k);
            const ZelVector3 vLast = f.Position(3 * k + 2);
            EXPECT_NEAR(0.0f, Distance(f.Position(3 * k + 1), point.m_vPosition), 1e-6f) << c.pWhat << ", row " << k;
            EXPECT_NEAR(0.0f, Distance(vFirst + vLast, 2.0f * point.m_vPosition), 1e-6f) << c.pWhat << ", row " << k;
            EXPECT_NEAR(1.0f, Distance(vFirst, vLast), 1e-6f) << c.pWhat << ", row " << k;
            EXPECT_NEAR(0.0f, (vLast - vFirst).z, 1e-6f) << c.pWhat << ", row " << k;
            for (uint32_t j = 0; j < 3; ++j)
            {
                const NodeSkinVertex& vertex = f.m_skin.GetVertices()[3 * k + j];
                EXPECT_FLOAT_EQ(0.5f * static_cast<float>(k), vertex.m_afTexCoord[1]) << c.pWhat;
                const float fU = 0.5f * static_cast<float>(j);
                EXPECT_FLOAT_EQ(c.bMirrorU ? fU : 1.0f - fU, vertex.m_afTexCoord[0]) << c.pWhat << ", row " << k;
                expected.GrowToContain(f.Position(3 * k + j));
            }
        }
        EXPECT_TRUE(expected == f.m_bounds) << c.pWhat;
        EXPECT_TRUE(f.m_console.m_strText.empty()) << f.m_console.m_strText;
    }
}

// A straight spine bends nowhere: with any optimisation the middle row goes
// (its room with it), never the end rows, and never under a named mesh,
// whose mapping needs every row.
TEST(FrondStrip, RowsOfLittleBendDropUnlessAMeshIsNamed)
{
    struct Case
    {
        const char* pWhat;
        float fOptimization;
        int32_t nMeshRecord;
        int32_t nDropped;
    };
    const Case cases[] = {
        {"no optimisation", 0.0f, 0, 0},
        {"optimised", 1.0f, 0, 1},
        {"optimised under a mesh", 1.0f, 7, 0},
    };
    for (const Case& c : cases)
    {
        FrondStageFixture f;
        f.m_settings.m_fronds.m_fOptimization = c.fOptimization;
        f.m_settings.m_fronds.m_nMeshRecord = c.nMeshRecord;
        ASSERT_TRUE(f.BuildStrip()) << c.pWhat;
        EXPECT_EQ(c.nDropped, f.m_layout.m_nFrondDroppedRows) << c.pWhat;
        EXPECT_EQ(static_cast<uint32_t>(3 * (3 - c.nDropped)), f.m_skin.GetVertexCount()) << c.pWhat;
        EXPECT_FALSE(f.m_spine[0].m_bFrondRowDropped) << c.pWhat;
        EXPECT_FALSE(f.m_spine[2].m_bFrondRowDropped) << c.pWhat;
        EXPECT_EQ(c.nDropped == 1, f.m_spine[1].m_bFrondRowDropped) << c.pWhat;
        // The last row follows the kept ones directly.
        const int32_t nLast = f.m_spine[2].m_nFrondFirstVertex;
        EXPECT_EQ(3 * (2 - c.nDropped), nLast) << c.pWhat;
        EXPECT_NEAR(0.0f, Distance(f.Position(static_cast<uint32_t>(nLast) + 1), f.m_spine[2].m_vPosition), 1e-6f)
            << c.pWhat;
    }
}

// Fronds that would outgrow what a skin can address, by a huge segment
// setting or a huge frond count: nothing is written, no row claims a vertex
// and the old skin is gone.
TEST(FrondStrip, FrondsNoSkinCanHoldLeaveNoRows)
{
    struct Case
    {
        const char* pWhat;
        int32_t nShapeSegments;
        int32_t nCount;
    };
    const Case cases[] = {
        {"segments", 2000000000, 1},
        {"copies", 2, 1000000000},
        {"segments and copies", 100000, 100000},
    };
    for (const Case& c : cases)
    {
        FrondStageFixture f;
        f.m_settings.m_fronds.m_nShapeSegments = c.nShapeSegments;
        f.m_layout.m_nFrondCount = c.nCount;
        f.m_skin.ResizeVertices(5);
        EXPECT_FALSE(f.BuildStrip()) << c.pWhat;
        EXPECT_EQ(0u, f.m_skin.GetVertexCount()) << c.pWhat;
        EXPECT_EQ(0, f.m_layout.m_nFrondRowVertices) << c.pWhat;
        EXPECT_FALSE(f.m_bounds.IsValid()) << c.pWhat;
        for (const SpineVertex& point : f.m_spine)
        {
            EXPECT_EQ(-1, point.m_nFrondFirstVertex) << c.pWhat;
            EXPECT_EQ(0, point.m_nFrondVertexCount) << c.pWhat;
        }
    }
}
