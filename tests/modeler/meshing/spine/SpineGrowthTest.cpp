// The growth trimming of a part of eleven samples one unit apart up the z
// axis: where the tip lands for a grown fraction, what the samples beyond it
// leave behind, their velocities and the frond range held to what is left.

#include "meshing/spine/SpineGrowth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
SpineSamples::Part MakePart()
{
    SpineSamples::Part part;
    part.m_vSpine.resize(11);
    for (size_t i = 0; i < part.m_vSpine.size(); ++i)
    {
        SpineVertex& sample = part.m_vSpine[i];
        sample.m_vPosition = ZelVector3(0.0f, 0.0f, static_cast<float>(i));
        sample.m_mFrame.SetIdentity();
        sample.m_fDistance = static_cast<float>(i);
        sample.m_fPercent = 0.1f * static_cast<float>(i);
    }
    part.m_fLength = 10.0f;
    part.m_fGrownLength = 10.0f;
    part.m_nFrondStart = 2;
    part.m_nFrondEnd = 9;
    return part;
}

SpineGrowthInput MakeInput(float fFraction)
{
    SpineGrowthInput input;
    input.m_fFraction = fFraction;
    input.m_fSpeed = 2.0f;
    input.m_fSlope = 1.0f;
    input.m_fRate = 0.5f;
    input.m_vOffset = ZelVector3(0.0f, 1.0f, 0.0f);
    return input;
}
} // namespace

TEST(SpineGrowthTrim, TheTipLandsOnTheGrownLengthAndTheRestGo)
{
    struct Case
    {
        const char* pWhat;
        float fFraction;
        size_t uiSamples;
        float fTip;         // z of the last sample
        float fGrowthScale; // of the last sample
        float fEndDistance; // of the sample the tip replaced
        int32_t nFrondEnd;
    };
    const Case cases[] = {
        {"mid-segment", 0.45f, 6, 4.5f, 0.5f, 5.0f, 5},
        {"on a sample", 0.5f, 6, 5.0f, 1.0f, 5.0f, 5},
        {"not yet grown: the first segment shrinks to nothing", 0.0f, 2, 0.0f, 0.0f, 1.0f, 1},
        {"past the frond start: the range keeps its last sample", 0.15f, 3, 1.5f, 0.5f, 2.0f, 2},
        {"fully grown", 1.0f, 11, 10.0f, 1.0f, -1.0f, 9},
    };
    for (const Case& c : cases)
    {
        SpineSamples::Part part = MakePart();
        SpineVertex end;
        end.m_fDistance = -1.0f;
        SpineGrowth::Trim(MakeInput(c.fFraction), part, end);
        const std::vector<SpineVertex>& spine = part.m_vSpine;
        ASSERT_EQ(c.uiSamples, spine.size()) << c.pWhat;
        EXPECT_NEAR(c.fTip, spine.back().m_vPosition.z, 1e-5f) << c.pWhat;
        EXPECT_NEAR(c.fTip, spine.back().m_fDistance, 1e-5f) << c.pWhat;
        EXPECT_NEAR(c.fTip / 10.0f, spine.back().m_fPercent, 1e-5f) << c.pWhat;
        EXPECT_NEAR(c.fGrowthScale, spine.back().m_fGrowthScale, 1e-5f) << c.pWhat;
        EXPECT_EQ(c.fEndDistance, end.m_fDistance) << c.pWhat;
        EXPECT_NEAR(std::min(c.fFraction, 1.0f) * 10.0f, part.m_fGrownLength, 1e-5f) << c.pWhat;
        EXPECT_EQ(std::min<int32_t>(2, c.nFrondEnd), part.m_nFrondStart) << c.pWhat;
        EXPECT_EQ(c.nFrondEnd, part.m_nFrondEnd) << c.pWhat;
    }
}

TEST(SpineGrowthTrim, VelocitiesGrowTowardsTheTipOnTopOfTheOffset)
{
    SpineSamples::Part part = MakePart();
    SpineVertex end;
    SpineGrowth::Trim(MakeInput(0.5f), part, end);
    const std::vector<SpineVertex>& spine = part.m_vSpine;
    // Speed 2 x rate 0.5 x slope 1, in proportion to the distance over the grown length.
    for (size_t j = 0; j < spine.size(); ++j)
    {
        const float fAlong = j == 0 ? 0.0f : static_cast<float>(j) / 5.0f;
        EXPECT_NEAR(fAlong, spine[j].m_vGrowthVelocity.z, 1e-5f) << "sample " << j;
        EXPECT_EQ(1.0f, spine[j].m_vGrowthVelocity.y) << "sample " << j;
    }

    // Fully grown or a NaN fraction: the offset alone.
    for (const float fFraction : {1.5f, std::numeric_limits<float>::quiet_NaN()})
    {
        part = MakePart();
        SpineGrowth::Trim(MakeInput(fFraction), part, end);
        ASSERT_EQ(11u, part.m_vSpine.size()) << fFraction;
        for (const SpineVertex& sample : part.m_vSpine)
        {
            EXPECT_EQ(0.0f, sample.m_vGrowthVelocity.z) << fFraction;
            EXPECT_EQ(1.0f, sample.m_vGrowthVelocity.y) << fFraction;
        }
    }
}
