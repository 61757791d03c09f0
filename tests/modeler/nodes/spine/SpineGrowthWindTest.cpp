#include "SpineLodFixture.h"

#include "node/PackedUnitVector.h"
#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

const float kTolerance = 1e-4f;

void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, float fTolerance, const std::string& what)
{
    EXPECT_NEAR(expected.x, actual.x, fTolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, fTolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, fTolerance) << what;
}

// Fixture F on a spine of 10 with three segments, under a model whose
// timeline runs at branch rate 0.1; the node has a growth offset.
class SpineGrowth : public SpineLodFixture
{
protected:
    SpineGrowth()
    {
        UseModel(1);
        m_model.m_fBranchRate = 0.1f;
        SetFloat(CSpineNode::kSpineLength, 10.0f);
        SetAbsoluteSegments(3);
        m_node.m_growth.m_vGrowthOffset = ZelVector3(1.0f, 2.0f, 3.0f);
    }

    // The skeleton as usual, then the geometry in growth mode.
    void ComputeGrowing()
    {
        SetGrowthMode(false);
        m_node.ComputeSkeleton();
        SetGrowthMode(true);
        m_node.ComputeGeometry();
    }

    const ZelVector3 m_vOffset{1.0f, 2.0f, 3.0f};
};

TEST_F(SpineGrowth, HalfGrownSpineEndsAtAnInterpolatedTip)
{
    SetFloat(CSpineNode::kGrowthStartSize, 0.5f); // not started yet: g = 0.5
    // Fronds on without a range: both ends unset.
    SetBool(CSpineNode::kGeometryTypesFrond, true);
    SetFloat(CSpineNode::kFrondStart, 0.5f);
    SetFloat(CSpineNode::kFrondEnd, 0.5f);
    ComputeGrowing();

    const SpinePart& part = LodPart(0, 0);
    ASSERT_EQ(4u, part.m_vFullSpine.size());
    ASSERT_EQ(3u, part.m_vSpine.size());
    const float fLength = part.m_fLength;
    EXPECT_NEAR(10.0f, fLength, 1e-3f);
    EXPECT_FLOAT_EQ(0.5f * fLength, part.m_fGrownLength);

    // The tip lies at the grown length, between full samples 1 and 2.
    const std::vector<SpineVertex>& full = part.m_vFullSpine;
    const SpineVertex& tip = part.m_vSpine[2];
    const float t = (part.m_fGrownLength - full[1].m_fDistance) / (full[2].m_fDistance - full[1].m_fDistance);
    EXPECT_NEAR(part.m_fGrownLength, tip.m_fDistance, kTolerance);
    EXPECT_NEAR(5.0f, tip.m_vPosition.z, 1e-3f);
    EXPECT_NEAR(t, tip.m_fGrowthScale, kTolerance);
    EXPECT_NEAR(full[1].m_fPercent + (full[2].m_fPercent - full[1].m_fPercent) * t, tip.m_fPercent, kTolerance);
    EXPECT_EQ(full[2].m_fDistance, part.m_EndVertex.m_fDistance) << "the first sample beyond is kept";
    EXPECT_NEAR(1.0f, tip.m_mFrame.m_af[8], kTolerance);

    // Velocities: along the spine by distance / grown length x speed x the
    // curve's slope (1 without a curve) x the rate, plus the offset; the
    // untrimmed copy shares them and keeps zero beyond the tip.
    for (size_t j = 0; j < 3; ++j)
    {
        const float fRise = j == 0 ? 0.0f : 0.1f * part.m_vSpine[j].m_fDistance / part.m_fGrownLength;
        ExpectNear(m_vOffset + ZelVector3(0.0f, 0.0f, fRise), part.m_vSpine[j].m_vGrowthVelocity, kTolerance,
                   "sample " + std::to_string(j));
        ExpectNear(part.m_vSpine[j].m_vGrowthVelocity, full[j].m_vGrowthVelocity, 0.0f,
                   "full sample " + std::to_string(j));
    }
    ExpectNear(ZelVector3(), full[3].m_vGrowthVelocity, 0.0f, "beyond the tip");
    EXPECT_FLOAT_EQ(1.0f, m_node.m_growth.m_fGrowthFactor);

    // Without a frond range the range ends empty at the tip.
    EXPECT_EQ(2, part.m_nFrondStart);
    EXPECT_EQ(2, part.m_nFrondEnd);
    EXPECT_EQ(tip.m_fDistance, part.m_fFrondStartDistance);
    EXPECT_EQ(0.0f, part.m_fFrondLength);
    EXPECT_EQ(0.0f, part.m_fFrondLength2);
}

TEST_F(SpineGrowth, GrowthFraction)
{
    struct Case
    {
        const char* pName;
        float fStartSize;
        int nAge;
        int nSpeedPreset; // "Growth:Speed scale" curve, 0 none
        int nSync;        // "Growth:Timing:Sync with"
        float fFraction;  // expected grown length / length
        float fGrowthFactor;
    };
    const Case cases[] = {
        {"not started", 0.25f, 0, 0, 0, 0.25f, 1.0f},
        // age 5 x speed 1 x rate 0.1 = 0.5 of a length of 10: the speed curve at 0.05.
        {"growing on a rising curve", 0.0f, 5, 3, 0, 0.05f, 1.0f},
        {"growing, start size shifts the curve", 0.5f, 5, 3, 0, 0.525f, 1.0f},
        {"start size 1 is full grown", 1.0f, 5, 3, 0, 1.0f, 0.0f},
        // Synchronised with the parent's start and end: the parent's fraction.
        {"synchronised", 0.0f, 5, 0, 2, 0.25f, 1.0f},
    };
    m_parent.m_fSpineScale = 0.25f;
    for (const Case& c : cases)
    {
        SetFloat(CSpineNode::kGrowthStartSize, c.fStartSize);
        SetFloatCurve(CSpineNode::kGrowthSpeedScale, 1.0f, c.nSpeedPreset != 0 ? Curve(c.nSpeedPreset) : nullptr);
        SetInt(CSpineNode::kGrowthSyncWith, c.nSync);
        m_node.m_growth.m_fGrowthFactor = 0.0f;
        m_node.m_growth.m_nGrowthAge = c.nAge;
        ComputeGrowing();

        const SpinePart& part = LodPart(0, 0);
        EXPECT_NEAR(c.fFraction, part.m_fGrownLength / part.m_fLength, 1e-3f) << c.pName;
        EXPECT_NEAR(c.fGrowthFactor, m_node.m_growth.m_fGrowthFactor, 2e-2f) << c.pName;
    }
}

TEST_F(SpineGrowth, NoTrimmingLeavesTheVelocities)
{
    struct Case
    {
        const char* pName;
        bool bGrowth;
        float fRate;
        float fStartSize;
        bool bOffset; // every velocity is the offset (else zero)
    };
    const Case cases[] = {
        {"full size at the start", true, 0.1f, 1.0f, true},
        {"above full size", true, 0.1f, 1.5f, true},
        {"negative rate", true, -0.1f, 0.5f, false},
        {"not growing", false, 0.1f, 0.5f, false},
    };
    for (const Case& c : cases)
    {
        m_model.m_fBranchRate = c.fRate;
        SetFloat(CSpineNode::kGrowthStartSize, c.fStartSize);
        m_node.ComputeSkeleton();
        SetGrowthMode(c.bGrowth);
        m_node.ComputeGeometry();

        const SpinePart& part = LodPart(0, 0);
        ASSERT_EQ(4u, part.m_vSpine.size()) << c.pName;
        EXPECT_EQ(part.m_fLength, part.m_fGrownLength) << c.pName;
        for (size_t j = 0; j < 4; ++j)
        {
            const ZelVector3 vExpected = c.bOffset ? m_vOffset : ZelVector3();
            ExpectNear(vExpected, part.m_vSpine[j].m_vGrowthVelocity, 0.0f, std::string(c.pName) + " sample");
            ExpectNear(vExpected, part.m_vFullSpine[j].m_vGrowthVelocity, 0.0f, std::string(c.pName) + " full");
        }
    }
}

TEST_F(SpineGrowth, RadiusFactorScalesTheStartRadiusOncePerCompute)
{
    // "Growth:Radius" rising: the factor is the growth fraction 0.5.
    SetFloatCurve(CSpineNode::kGrowthRadius, 0.0f, Curve(3));
    SetFloat(CSpineNode::kGrowthStartSize, 0.5f);
    ComputeGrowing();
    EXPECT_NEAR(0.5f, m_node.m_growth.m_fGrowthRadiusFactor, 1e-3f);
    EXPECT_NEAR(0.375f, m_node.m_shape.m_fStartRadius, 1e-3f);

    // Neither a geometry-only recompute nor more levels compound it.
    m_node.ComputeGeometry();
    EXPECT_NEAR(0.375f, m_node.m_shape.m_fStartRadius, 1e-3f);
    m_model.m_nLodCount = 3;
    m_model.m_bLodEnabled = true;
    m_node.ComputeGeometry();
    ASSERT_EQ(3u, m_node.m_mesh.m_vLods.size());
    EXPECT_NEAR(0.375f, m_node.m_shape.m_fStartRadius, 1e-3f);

    // Out of growth mode the skeleton's radius is back.
    SetGrowthMode(false);
    m_node.ComputeGeometry();
    EXPECT_FLOAT_EQ(0.75f, m_node.m_shape.m_fStartRadius);
}

TEST_F(SpineGrowth, WeldingShrinksTheRadiusFactorNearTheWeld)
{
    // Grown length 5 against a weld distance of 3: sqrt((5 - 3) / 3).
    SetFloat(CSpineNode::kGrowthStartSize, 0.5f);
    SetBool(CSpineNode::kWeldingEnabled, true);
    SetFloat(CSpineNode::kWeldingDistance, 3.0f);
    // The weld needs a surface to land on, or it turns welding off.
    m_parent.m_bFloor = true;
    ComputeGrowing();
    ASSERT_NE(0, m_node.m_shape.m_uSpineFlags & SpineShape::kFlagWelding);
    const float fGrown = LodPart(0, 0).m_fGrownLength;
    EXPECT_NEAR(std::sqrt((fGrown - 3.0f) / 3.0f), m_node.m_growth.m_fGrowthRadiusFactor, 1e-4f);

    // At or below the weld distance the factor is 0.
    SetFloat(CSpineNode::kWeldingDistance, 6.0f);
    ComputeGrowing();
    EXPECT_EQ(0.0f, m_node.m_growth.m_fGrowthRadiusFactor);
}

// --- wind -----------------------------------------------------------------------------------------

using SpineWind = SpineLodFixture;

TEST_F(SpineWind, SlotsByWindLevel)
{
    const float afTrunk[4] = {2000.25f, 33.505f, 0.0f, 0.0f};
    const float afBranch[4] = {2000.25f, 33.505f, 700.5f, 66.505f};
    struct Case
    {
        const char* pName;
        int nParentLevel;
        const float* pParentWind;
        bool bApply;
        bool bLeafStyle;
        int nWindLevel;
        int nOwnSlot; // -1: every slot is the parent's
    };
    const Case cases[] = {
        {"first level", 0, nullptr, true, false, 1, 0},
        {"second level", 1, afTrunk, true, false, 2, 2},
        {"deeper", 2, afBranch, true, false, 2, -1},
        {"wind not applied", 1, afTrunk, false, false, 1, -1},
        {"leaf-style fronds", 1, afTrunk, true, true, 1, -1},
    };
    for (const Case& c : cases)
    {
        for (int i = 0; i < 4; ++i)
            m_parent.m_afWind[i] = c.pParentWind != nullptr ? c.pParentWind[i] : 0.0f;
        m_parent.m_nWindLevel = c.nParentLevel;
        SetBool(CSpineNode::kWindApply, c.bApply);
        SetBool(CSpineNode::kGeometryTypesFrond, c.bLeafStyle);
        SetBool(CSpineNode::kLeafStyleFronds, c.bLeafStyle);
        SetFloat(CSpineNode::kWindWeight, 0.7f);
        Compute();

        EXPECT_EQ(c.nWindLevel, m_node.m_mesh.m_nWindLevel) << c.pName;
        for (const SpineVertex& sample : Samples(0, 0))
        {
            for (int i = 0; i < 4; ++i)
            {
                const std::string what = std::string(c.pName) + ", slot " + std::to_string(i);
                if (c.nOwnSlot < 0 || (i != c.nOwnSlot && i != c.nOwnSlot + 1))
                {
                    EXPECT_EQ(m_parent.m_afWind[i], sample.m_afWind[i]) << what;
                }
            }
            if (c.nOwnSlot < 0)
                continue;
            // The packed weight, and F's side axes (-1, 0, 0) as direction.
            EXPECT_EQ(700.0f, sample.m_afWind[c.nOwnSlot]) << c.pName;
            ExpectNear(ZelVector3(-1.0f, 0.0f, 0.0f), UnpackUnitVector(sample.m_afWind[c.nOwnSlot + 1]), 0.03f,
                       c.pName);
        }
        if (c.nOwnSlot == 0)
        {
            EXPECT_EQ(0.7f, m_node.m_mesh.m_afWindData[0]) << c.pName;
            EXPECT_EQ(0.0f, m_node.m_mesh.m_afWindData[2]) << c.pName;
        }
        else if (c.nOwnSlot == 2)
        {
            EXPECT_EQ(afTrunk[0], m_node.m_mesh.m_afWindData[0]) << c.pName;
            EXPECT_EQ(afTrunk[1], m_node.m_mesh.m_afWindData[1]) << c.pName;
            EXPECT_EQ(0.7f, m_node.m_mesh.m_afWindData[2]) << c.pName;
        }
    }
}

TEST_F(SpineWind, WeightCurveRotationAndEveryPartAndLevel)
{
    UseModel(3);
    SetFloat(CSpineNode::kBifurcationChance, 1.0f);
    SetAbsoluteSegments(4);
    SetBool(CSpineNode::kWindApply, true);
    struct Case
    {
        const char* pName;
        float fRotation;
        ZelBezierSpline* pWeightCurve;
        ZelVector3 vDirection; // F's frame rows 0 and 1 are (-1, 0, 0) and (0, -1, 0)
        float fFraction;
    };
    const Case cases[] = {
        // A quarter turn beyond a full one: row 1's direction, 0.25 rides along.
        {"rotation 1.25", 1.25f, nullptr, ZelVector3(0.0f, -1.0f, 0.0f), 0.25f},
        // Minus three eighths of a turn: both rows, negated, share the direction.
        {"rotation -0.375", -0.375f, nullptr, ZelVector3(0.70710678f, 0.70710678f, 0.0f), 0.375f},
        // A weight curve below 0 packs 0 with the fraction.
        {"weight curve below zero", 0.0f, FlatCurve(-1.0f), ZelVector3(-1.0f, 0.0f, 0.0f), 0.0f},
        // A rising weight curve: each sample by its percent.
        {"rising weight", 0.0f, Curve(3), ZelVector3(-1.0f, 0.0f, 0.0f), 0.0f},
    };
    for (const Case& c : cases)
    {
        SetFloat(CSpineNode::kWindRotation, c.fRotation);
        SetFloatCurve(CSpineNode::kWindWeight, 1.0f, c.pWeightCurve);
        Compute();
        ASSERT_TRUE(IsBifurcated()) << c.pName;
        ASSERT_EQ(3u, m_node.m_mesh.m_vLods.size());
        EXPECT_EQ(1, m_node.m_mesh.m_nWindLevel) << c.pName;

        for (int n = 0; n < 3; ++n)
        {
            for (int p = 0; p < 3; ++p)
            {
                const std::string what =
                    std::string(c.pName) + ", level " + std::to_string(n) + ", part " + std::to_string(p);
                const std::vector<SpineVertex>& spine = Samples(n, p);
                ASSERT_FALSE(spine.empty()) << what;
                for (const SpineVertex& sample : spine)
                {
                    float fCurve = 1.0f;
                    if (c.pWeightCurve != nullptr)
                        fCurve = std::max(c.pWeightCurve->Evaluate(sample.m_fPercent), 0.0f);
                    EXPECT_FLOAT_EQ(std::trunc(fCurve * 1000.0f) + c.fFraction, sample.m_afWind[0]) << what;
                    ExpectNear(c.vDirection, UnpackUnitVector(sample.m_afWind[1]), 0.03f, what);
                    EXPECT_EQ(0.0f, sample.m_afWind[2]) << what;
                    EXPECT_EQ(0.0f, sample.m_afWind[3]) << what;
                }
            }
        }
    }
}

TEST(PackedUnitVector, PacksEachAxisIntoItsDigits)
{
    struct Case
    {
        ZelVector3 v;
        float fPacked;
    };
    const Case cases[] = {
        {ZelVector3(1.0f, 0.0f, 0.0f), 100.505f},
        {ZelVector3(-1.0f, 0.0f, 0.0f), 0.505f},
        {ZelVector3(0.0f, 1.0f, 0.0f), 50.995f},
        {ZelVector3(0.0f, -1.0f, 0.0f), 50.005f},
        {ZelVector3(0.0f, 0.0f, 1.0f), 50.5099f},
        {ZelVector3(0.0f, 0.0f, -1.0f), 50.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.fPacked, PackUnitVector(c.v), 1e-4f) << c.v.x << ", " << c.v.y << ", " << c.v.z;

    // Unpacking gives the vector back to within the packing's steps.
    const ZelVector3 directions[] = {ZelVector3(0.6f, 0.8f, 0.0f), ZelVector3(0.0f, -0.6f, 0.8f),
                                     Normalised(ZelVector3(-1.0f, 2.0f, -2.0f)), ZelVector3(0.0f, 0.0f, 1.0f)};
    for (const ZelVector3& v : directions)
        ExpectNear(v, UnpackUnitVector(PackUnitVector(v)), 0.03f, "round trip");
}

} // namespace
