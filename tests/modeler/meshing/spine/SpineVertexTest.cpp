/*
 * Checks what a spine point carries along when it is copied, assigned or moved. Copying takes most
 * fields but leaves the growth velocity, full radius and rest texture coordinate behind: a new
 * copy has them at their defaults, and an assigned target keeps its own. Ring directions are
 * duplicated into a buffer of the target's own, limited by both the ring count and the number
 * held. A move, as when a vector grows, must carry the whole record. The tests start from one
 * filled point and share one comparison of the copied fields.
 */
#include "meshing/spine/SpineVertex.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A point with every field away from its default and two ring directions.
SpineVertex FilledVertex()
{
    SpineVertex vertex;
    vertex.m_vPosition = ZelVector3(1.0f, 2.0f, 3.0f);
    vertex.m_mFrame.RotateZ(30.0f);
    vertex.m_fDistance = 4.0f;
    vertex.m_fPercent = 0.5f;
    vertex.m_fGrowthScale = 0.25f;
    vertex.m_fRadius = 0.75f;
    vertex.m_fFullRadius = 0.8f;
    for (int i = 0; i < 4; ++i)
        vertex.m_afWind[i] = 10.0f + i;
    vertex.m_nFirstRingVertex = 12;
    vertex.m_nFrondFirstVertex = 20;
    vertex.m_nFrondVertexCount = 6;
    vertex.m_fRestTexV = 0.3f;
    vertex.m_fTexV = 0.4f;
    vertex.m_fDetailTexV = 0.6f;
    vertex.m_nFirstBandIndex = 33;
    // This also sets the ring count, which is 0 by default. Copies take no more directions than
    // that count, so the two directions written next would otherwise be lost in them.
    vertex.AllocateRingData(2);
    vertex.m_vRingData[0] = ZelVector3(1.0f, 0.0f, 0.0f);
    vertex.m_vRingData[1] = ZelVector3(0.0f, 1.0f, 0.0f);
    vertex.m_vGrowthVelocity = ZelVector3(5.0f, 6.0f, 7.0f);
    vertex.m_bFrondRowDropped = true;
    return vertex;
}

// The fields a copy takes.
void ExpectCopiedFields(const SpineVertex& source, const SpineVertex& copy)
{
    // One component stands for the position and one for the wind values. The growth fields are
    // left out because construction and assignment treat them differently; each test checks them
    // itself, along with the ring directions.
    EXPECT_EQ(source.m_vPosition.y, copy.m_vPosition.y);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(source.m_mFrame[i], copy.m_mFrame[i]);
    EXPECT_EQ(source.m_fDistance, copy.m_fDistance);
    EXPECT_EQ(source.m_fPercent, copy.m_fPercent);
    EXPECT_EQ(source.m_fGrowthScale, copy.m_fGrowthScale);
    EXPECT_EQ(source.m_fRadius, copy.m_fRadius);
    EXPECT_EQ(source.m_afWind[3], copy.m_afWind[3]);
    EXPECT_EQ(source.m_nFirstRingVertex, copy.m_nFirstRingVertex);
    EXPECT_EQ(source.m_nRingVertexCount, copy.m_nRingVertexCount);
    EXPECT_EQ(source.m_nFrondFirstVertex, copy.m_nFrondFirstVertex);
    EXPECT_EQ(source.m_nFrondVertexCount, copy.m_nFrondVertexCount);
    EXPECT_EQ(source.m_fTexV, copy.m_fTexV);
    EXPECT_EQ(source.m_fDetailTexV, copy.m_fDetailTexV);
    EXPECT_EQ(source.m_nFirstBandIndex, copy.m_nFirstBandIndex);
    EXPECT_EQ(source.m_bFrondRowDropped, copy.m_bFrondRowDropped);
}

TEST(SpineVertex, DefaultsAndResizedVectors)
{
    std::vector<SpineVertex> spine(1);
    // Covers both the point the vector was built with and the two that resizing appends.
    spine.resize(3);
    for (const SpineVertex& vertex : spine)
    {
        EXPECT_EQ(1.0f, vertex.m_mFrame[0]);
        EXPECT_EQ(1.0f, vertex.m_mFrame[4]);
        EXPECT_EQ(1.0f, vertex.m_mFrame[8]);
        EXPECT_EQ(0.0f, vertex.m_mFrame[1]);
        EXPECT_EQ(1.0f, vertex.m_fGrowthScale);
        // Index 0 is a valid first vertex, so a point without a ring or frond row needs -1.
        EXPECT_EQ(-1, vertex.m_nFirstRingVertex);
        EXPECT_EQ(-1, vertex.m_nFrondFirstVertex);
        EXPECT_EQ(0, vertex.m_nRingVertexCount);
        EXPECT_FALSE(vertex.HasRingData());
        EXPECT_FALSE(vertex.m_bFrondRowDropped);
    }
}

TEST(SpineVertex, ACopyLeavesGrowthFieldsAtTheirDefaults)
{
    const SpineVertex source = FilledVertex();
    const SpineVertex copy(source);
    ExpectCopiedFields(source, copy);
    EXPECT_EQ(0.0f, copy.m_vGrowthVelocity.x);
    EXPECT_EQ(0.0f, copy.m_vGrowthVelocity.z);
    EXPECT_EQ(0.0f, copy.m_fFullRadius);
    EXPECT_EQ(0.0f, copy.m_fRestTexV);
    ASSERT_EQ(2u, copy.m_vRingData.size());
    // Different buffers: changing or freeing one point's directions must not touch the other's.
    EXPECT_NE(source.m_vRingData.data(), copy.m_vRingData.data());
    EXPECT_EQ(1.0f, copy.m_vRingData[1].y);
}

TEST(SpineVertex, AssignmentKeepsTheTargetsOwnGrowthFields)
{
    const SpineVertex source = FilledVertex();
    SpineVertex target;
    // These values differ from the source's and from the defaults, so finding them afterwards
    // rules out both copying and resetting. The seven directions outnumber the source's two, so
    // any left over would show in the size.
    target.m_fFullRadius = 9.0f;
    target.m_fRestTexV = 8.0f;
    target.m_vGrowthVelocity = ZelVector3(1.0f, 1.0f, 1.0f);
    target.AllocateRingData(7);
    target = source;
    ExpectCopiedFields(source, target);
    EXPECT_EQ(9.0f, target.m_fFullRadius);
    EXPECT_EQ(8.0f, target.m_fRestTexV);
    EXPECT_EQ(1.0f, target.m_vGrowthVelocity.y);
    // Exactly the source's count of directions, in a copy of its own.
    ASSERT_EQ(2u, target.m_vRingData.size());
    EXPECT_NE(source.m_vRingData.data(), target.m_vRingData.data());
    EXPECT_EQ(1.0f, target.m_vRingData[0].x);
}

TEST(SpineVertex, RingDataFollowsTheSource)
{
    // A source without ring data leaves the target without any.
    SpineVertex target = FilledVertex();
    target = SpineVertex();
    EXPECT_FALSE(target.HasRingData());
    EXPECT_EQ(0, target.m_nRingVertexCount);

    // A count below what the source holds copies only the counted directions.
    SpineVertex source = FilledVertex();
    // The count is set by hand, out of step with the two directions held. The copy takes the
    // smaller number: 1 of 2 here, and 2 when the count is 50.
    source.m_nRingVertexCount = 1;
    target = source;
    EXPECT_EQ(1u, target.m_vRingData.size());

    // A count beyond what the source holds never reads past it.
    source.m_nRingVertexCount = 50;
    target = source;
    EXPECT_EQ(2u, target.m_vRingData.size());
}

TEST(SpineVertex, SelfAssignmentKeepsTheRingData)
{
    SpineVertex vertex = FilledVertex();
    SpineVertex& alias = vertex;
    // Source and target are one object here: clearing the target's directions before reading the
    // source's would lose them.
    vertex = alias;
    ASSERT_EQ(2u, vertex.m_vRingData.size());
    EXPECT_EQ(1.0f, vertex.m_vRingData[1].y);
    EXPECT_EQ(0.8f, vertex.m_fFullRadius);
}

TEST(SpineVertex, GrowingAVectorMovesWholeRecords)
{
    std::vector<SpineVertex> spine;
    spine.push_back(FilledVertex());
    const ZelVector3* pRing = spine[0].m_vRingData.data();
    // Asking for more than the present capacity forces a reallocation, whatever the vector had
    // reserved.
    spine.reserve(spine.capacity() + 8);
    // The same buffer proves a move; a copy would have its own, with the growth fields back at
    // their defaults. A vector moves copyable elements on reallocation only if their move
    // constructor is noexcept, so it must stay so.
    EXPECT_EQ(pRing, spine[0].m_vRingData.data());
    EXPECT_EQ(0.8f, spine[0].m_fFullRadius);
    EXPECT_EQ(5.0f, spine[0].m_vGrowthVelocity.x);
}

} // namespace
