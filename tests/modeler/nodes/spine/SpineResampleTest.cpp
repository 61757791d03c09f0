#include "SpineLodFixture.h"

#include "HostServices.h"
#include "UnownedHostServices.h"
#include "node/NodeSkin.h"
#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

const float kTolerance = 1e-4f;

ZelVector3 Row(const ZelMatrix3& m, int nRow)
{
    return ZelVector3::Load(m.m_af + 3 * nRow);
}

void ExpectHeights(const std::vector<float>& expected, const std::vector<SpineVertex>& spine,
                   const std::string& what)
{
    ASSERT_EQ(expected.size(), spine.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(expected[i], spine[i].m_vPosition.z, kTolerance) << what << ", sample " << i;
        EXPECT_NEAR(0.0f, spine[i].m_vPosition.x, kTolerance) << what << ", sample " << i;
    }
}

using SpineResample = SpineLodFixture;

TEST_F(SpineResample, SampleCountFollowsStyleLengthAndLevelCurves)
{
    struct Case
    {
        const char* pName;
        int nStyle;
        int nSegments;          // "Segments:Length" as an integer (styles 2, 3)
        float fSegments;        // ... as a float (styles 0, 1)
        float fSpineLength;
        float fLevelCurve;      // "Level of Detail:Length segments" (flat); < 0: no curve
        size_t nSamples;
    };
    const Case cases[] = {
        {"absolute 1", 3, 1, 1.0f, 20.0f, -1.0f, 2},
        {"absolute 10", 3, 10, 10.0f, 20.0f, -1.0f, 11},
        {"radial 10", 2, 10, 10.0f, 20.0f, -1.0f, 11},
        {"level curve 0.25", 3, 10, 10.0f, 20.0f, 0.25f, 3},
        {"level curve 0 gives the least count", 3, 10, 10.0f, 20.0f, 0.0f, 2},
        {"relative on length 50", 0, 1, 1.0f, 50.0f, -1.0f, 3},
        {"length relative on length 50", 1, 1, 1.0f, 50.0f, -1.0f, 3},
        {"relative below the least count", 0, 1, 0.1f, 50.0f, -1.0f, 2},
    };
    for (const Case& c : cases)
    {
        SetInt(CSpineNode::kSegmentsStyle, c.nStyle);
        if (c.nStyle >= 2)
            SetIntCurve(CSpineNode::kSegmentsLength, c.nSegments, 1);
        else
            SetFloatCurve(CSpineNode::kSegmentsLength, c.fSegments, Curve(1));
        SetFloat(CSpineNode::kSpineLength, c.fSpineLength);
        SetFloatCurve(CSpineNode::kLodLengthSegments, 1.0f, c.fLevelCurve < 0.0f ? nullptr : FlatCurve(c.fLevelCurve));
        Compute();

        ASSERT_EQ(1u, m_node.m_mesh.m_vLods.size()) << c.pName;
        const std::vector<SpineVertex>& spine = Samples(0, 0);
        ASSERT_EQ(c.nSamples, spine.size()) << c.pName;
        EXPECT_NEAR(0.0f, spine.front().m_vPosition.z, kTolerance) << c.pName;
        EXPECT_NEAR(c.fSpineLength, spine.back().m_vPosition.z, 1e-3f) << c.pName;
        EXPECT_NEAR(c.fSpineLength, LodPart(0, 0).m_fLength, 1e-3f) << c.pName;
        EXPECT_EQ(LodPart(0, 0).m_fLength, LodPart(0, 0).m_fGrownLength) << c.pName;
        for (size_t i = 1; i < spine.size(); ++i)
        {
            EXPECT_GT(spine[i].m_fDistance, spine[i - 1].m_fDistance) << c.pName << ", sample " << i;
            EXPECT_NEAR(spine[i].m_fDistance / LodPart(0, 0).m_fLength, spine[i].m_fPercent, kTolerance)
                << c.pName << ", sample " << i;
        }
    }
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
}

TEST_F(SpineResample, SamplesTakeTheSkeletonsFirstPointAndFramesAlongTheSpine)
{
    SetAbsoluteSegments(4);
    Compute();

    const std::vector<SpineVertex>& skeleton = Part(0);
    const std::vector<SpineVertex>& spine = Samples(0, 0);
    ASSERT_EQ(5u, spine.size());
    EXPECT_EQ(skeleton[0].m_vPosition.z, spine[0].m_vPosition.z);
    for (size_t i = 0; i < spine.size(); ++i)
    {
        EXPECT_NEAR(1.0f, Row(spine[i].m_mFrame, 2).z, kTolerance) << i;
        EXPECT_NEAR(-1.0f, Row(spine[i].m_mFrame, 0).x, kTolerance) << "the twist is kept, sample " << i;
    }
    // The node's box holds the resampled samples.
    EXPECT_NEAR(0.0f, m_node.GetBounds().m_vMin.z, kTolerance);
    EXPECT_NEAR(20.0f, m_node.GetBounds().m_vMax.z, 1e-3f);
    EXPECT_GT(m_node.GetRadius(), 19.9f) << "the bounding radius follows the new box";
}

TEST_F(SpineResample, WeldZones)
{
    // Classic: "Branch:Welding:Distance" 1.5 on a spine of 20. Growth
    // friendly: the ratio 0.75 and a parent radius of 0.4 give 1.5 as well,
    // on a spine reaching 0.4 / 0.85 into the parent. Either way the weld end
    // lies 1.5 up the spine.
    const float fReach = 20.0f + 0.4f / 0.85f;
    struct Case
    {
        const char* pName;
        int nStyle;  // "Branch:Welding:Style"
        bool bGrowth;
        int nWeld;   // "Segments:Weld"
        std::vector<float> heights;
        int nWeldSamples;
    };
    const Case cases[] = {
        // Classic: the weld end inserted, zeros added in front until nWeld
        // samples stand before it, then the zone spread evenly.
        {"classic 2", 0, false, 2, {0.0f, 0.75f, 1.5f, 20.0f}, 2},
        {"classic 3", 0, false, 3, {0.0f, 0.5f, 1.0f, 1.5f, 20.0f}, 3},
        // Growth friendly: nWeld samples up to the weld end; while growing
        // the list stays as it is, but the record still counts nWeld.
        {"growth friendly 2", 1, false, 2, {0.0f, 0.75f, 1.5f, fReach}, 2},
        {"growth friendly 4", 1, false, 4, {0.0f, 0.375f, 0.75f, 1.125f, 1.5f, fReach}, 4},
        {"growth friendly while growing", 1, true, 2, {0.0f, fReach}, 2},
    };
    for (const Case& c : cases)
    {
        SetAbsoluteSegments(1);
        SetBool(CSpineNode::kWeldingEnabled, true);
        SetInt(CSpineNode::kWeldingStyle, c.nStyle);
        SetIntCurve(CSpineNode::kSegmentsWeld, c.nWeld, 1);
        SetFloat(CSpineNode::kGrowthStartSize, 1.0f); // no trimming while growing
        m_parent.m_fFullRadius = c.nStyle == 1 ? 0.4f : -1.0f;
        m_node.ComputeSkeleton();
        SetGrowthMode(c.bGrowth);
        m_node.ComputeGeometry();
        SetGrowthMode(false);

        EXPECT_NEAR(1.5f, m_node.m_mesh.m_fWeldDistance, kTolerance) << c.pName;
        ExpectHeights(c.heights, Samples(0, 0), c.pName);
        EXPECT_EQ(c.nWeldSamples, m_node.m_mesh.m_vLods[0].m_nWeldSamples) << c.pName;
    }
}

TEST_F(SpineResample, ClassicWeldEndOnAnExistingSampleUsesThatSample)
{
    // On a spine of 16 the weld end t = distance / 16 can be made to equal a
    // sample's parameter exactly.
    SetFloat(CSpineNode::kSpineLength, 16.0f);
    SetAbsoluteSegments(4);
    std::vector<float> params;
    m_node.Records().GetPropertyRecord(CSpineNode::kSegmentsLength)->GetCurvePoints(UnownedHostServices(), 4, params);
    ASSERT_EQ(5u, params.size());

    SetBool(CSpineNode::kWeldingEnabled, true);
    SetIntCurve(CSpineNode::kSegmentsWeld, 3, 1);
    SetFloat(CSpineNode::kWeldingDistance, params[2] * 16.0f);
    Compute();

    // One zero in front makes three samples before the weld end, spread evenly.
    const float t = params[2] * 16.0f;
    ExpectHeights({0.0f, t / 3.0f, 2.0f * t / 3.0f, t, params[3] * 16.0f, 16.0f}, Samples(0, 0), "weld on sample 2");
    EXPECT_EQ(3, m_node.m_mesh.m_vLods[0].m_nWeldSamples);
}

TEST_F(SpineResample, AWeldCountNoSkinCanRingLeavesTheLevelWithoutSamplesAndWarns)
{
    SetAbsoluteSegments(4);
    SetBool(CSpineNode::kWeldingEnabled, true);
    SetIntCurve(CSpineNode::kSegmentsWeld, 2147483647, 1);
    SetFloat(CSpineNode::kWeldingDistance, 1.5f);
    Compute();
    EXPECT_TRUE(Samples(0, 0).empty());
    EXPECT_EQ(1u, m_app.CountConsole("too many weld segments")) << m_app.ConsoleText();

    // A sane count brings the samples back.
    SetIntCurve(CSpineNode::kSegmentsWeld, 2, 1);
    Compute();
    EXPECT_FALSE(Samples(0, 0).empty());
    EXPECT_EQ(2, m_node.m_mesh.m_vLods[0].m_nWeldSamples);
}

TEST_F(SpineResample, BifurcationInsertsTheForkPointAndClearsItsGap)
{
    SetFloat(CSpineNode::kBifurcationChance, 1.0f);
    struct Case
    {
        const char* pName;
        int nSegments;
    };
    for (const Case& c : {Case{"two segments", 1}, Case{"ten segments", 10}})
    {
        SetAbsoluteSegments(c.nSegments);
        Compute();
        ASSERT_TRUE(IsBifurcated()) << c.pName;
        ASSERT_EQ(20, m_node.m_shape.m_nBifurcationIndex) << c.pName;

        // b = 20 / 50 points; the gap g from "Bifurcation:Distance", the fork
        // alignment and the radius there (the start radius, flat profile).
        const float b = 0.4f;
        const float fRadius = m_node.m_mesh.m_vLods[0].m_fBifurcationRadius;
        EXPECT_FLOAT_EQ(0.75f, fRadius) << c.pName;
        const float fSpread = std::min(m_node.m_shape.m_afForkAlignment[1], m_node.m_shape.m_afForkAlignment[2]);
        const float g = (0.8f + 1.0f - std::fabs(std::sin(fSpread * 3.14159265f))) * 2.0f * fRadius / 20.0f;

        // The main part ends at the fork point.
        const std::vector<SpineVertex>& main = Samples(0, 0);
        ASSERT_GE(main.size(), 2u) << c.pName;
        EXPECT_NEAR(b * 20.0f, main.back().m_vPosition.z, 1e-3f) << c.pName;
        EXPECT_NEAR(main.back().m_fDistance, LodPart(0, 0).m_fLength, kTolerance) << c.pName;
        for (int p = 1; p <= 2; ++p)
        {
            const std::vector<SpineVertex>& fork = Samples(0, p);
            const std::string what = std::string(c.pName) + ", fork " + std::to_string(p);
            ASSERT_GE(fork.size(), 3u) << what;
            // Each fork starts at the fork point with its second sample's frame,
            // and the next sample lies the gap beyond it.
            EXPECT_NEAR(0.0f, Distance(fork[0].m_vPosition, main.back().m_vPosition), 1e-3f) << what;
            for (int e = 0; e < 9; ++e)
                EXPECT_EQ(fork[1].m_mFrame.m_af[e], fork[0].m_mFrame.m_af[e]) << what;
            EXPECT_NEAR((b + g) * 20.0f, fork[1].m_fDistance, 0.05f) << what;
            EXPECT_NEAR(LodPart(0, p).m_fLength, fork.back().m_fDistance - fork[0].m_fDistance, kTolerance) << what;
            // Distances and percents run over the whole fork.
            EXPECT_NEAR(b * 20.0f, fork[0].m_fDistance, 1e-3f) << what;
        }
        // The forks leave symmetrically: their axis is the main direction.
        const ZelVector3& vAxis = m_node.m_mesh.m_vLods[0].m_vBifurcationAxis;
        EXPECT_NEAR(1.0f, vAxis.z, 1e-3f) << c.pName;
        EXPECT_NEAR(m_node.m_shape.m_fGeometryLength,
                    LodPart(0, 0).m_fLength + std::max(LodPart(0, 1).m_fLength, LodPart(0, 2).m_fLength), kTolerance)
            << c.pName;
    }
}

TEST_F(SpineResample, BreaksAndCuts)
{
    struct Case
    {
        const char* pName;
        int nSegments;
        float fBreakSpot;
        float fCut; // -1: no collision cut
        std::vector<float> heights;
        std::vector<float> percents;
        bool bBrokenAfter;
    };
    const Case cases[] = {
        // The break becomes the last sample; percents run over the whole spine.
        {"break", 1, 0.5f, -1.0f, {0.0f, 10.0f}, {0.0f, 0.5f}, true},
        // A sample closer than half the mean spacing before the break goes.
        {"break near a sample", 10, 0.41f, -1.0f, {0.0f, 2.0f, 4.0f, 6.0f, 8.2f}, {0.0f, 0.1f, 0.2f, 0.3f, 0.41f},
         true},
        // A cut before the break clears it: the part ends at the cut and its
        // percents run over what is left.
        {"cut before the break", 1, 0.5f, 0.3f, {0.0f, 6.0f}, {0.0f, 1.0f}, false},
    };
    for (const Case& c : cases)
    {
        SetAbsoluteSegments(c.nSegments);
        SetFloat(CSpineNode::kSpineBreakChance, 1.0f);
        SetFloat(CSpineNode::kSpineBreakSpot, c.fBreakSpot);
        m_node.ComputeSkeleton();
        ASSERT_TRUE(m_node.m_shape.m_aBreaks[0].m_bBroken) << c.pName;
        m_node.m_shape.m_afCutPercent[0] = c.fCut;
        m_node.ComputeGeometry();

        const std::vector<SpineVertex>& spine = Samples(0, 0);
        ASSERT_EQ(c.heights.size(), spine.size()) << c.pName;
        for (size_t i = 0; i < spine.size(); ++i)
        {
            EXPECT_NEAR(c.heights[i], spine[i].m_vPosition.z, 5e-2f) << c.pName << ", sample " << i;
            EXPECT_NEAR(c.percents[i], spine[i].m_fPercent, 3e-3f) << c.pName << ", sample " << i;
        }
        EXPECT_EQ(c.bBrokenAfter, m_node.m_shape.m_aBreaks[0].m_bBroken) << c.pName;
    }
}

TEST_F(SpineResample, ABrokenForkKeepsTheSamplesUpToJustPastTheFork)
{
    SetAbsoluteSegments(1);
    SetFloat(CSpineNode::kBifurcationChance, 1.0f);
    m_node.ComputeSkeleton();
    ASSERT_TRUE(IsBifurcated());
    m_node.m_shape.m_aBreaks[1].m_bBroken = true;
    m_node.m_shape.m_aBreaks[1].m_fBreakPercent = 0.45f; // before the sample past the fork
    m_node.ComputeGeometry();

    ASSERT_TRUE(IsBifurcated());
    // Fork 1 keeps the fork point and the sample the gap beyond it; fork 2
    // runs to its end.
    EXPECT_EQ(2u, Samples(0, 1).size());
    EXPECT_EQ(3u, Samples(0, 2).size());
}

TEST_F(SpineResample, FrondRanges)
{
    struct Case
    {
        const char* pName;
        int nSegments;
        bool bFronds;
        float fStart;
        float fEnd;
        bool bGrowth;
        size_t nSamples;
        int nFrondStart;
        int nFrondEnd;
        float fFrondLength;
    };
    const Case cases[] = {
        // Both ends become samples.
        {"inserted", 1, true, 0.25f, 0.75f, false, 4, 1, 2, 10.0f},
        // Growing: nothing is inserted, the range snaps to the sample at or
        // before each end.
        {"growing", 4, true, 0.3f, 0.6f, true, 5, 1, 2, -1.0f},
        {"end not after start", 1, true, 0.5f, 0.5f, false, 2, -1, -1, 0.0f},
        // Switched off, the geometry compute clears the range to 0.
        {"fronds off", 1, false, 0.25f, 0.75f, false, 2, 0, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SetAbsoluteSegments(c.nSegments);
        SetBool(CSpineNode::kGeometryTypesFrond, c.bFronds);
        SetFloat(CSpineNode::kFrondStart, c.fStart);
        SetFloat(CSpineNode::kFrondEnd, c.fEnd);
        SetFloat(CSpineNode::kGrowthStartSize, 1.0f); // no trimming while growing
        m_node.ComputeSkeleton();
        SetGrowthMode(c.bGrowth);
        m_node.ComputeGeometry();
        SetGrowthMode(false);

        const SpinePart& part = LodPart(0, 0);
        ASSERT_EQ(c.nSamples, part.m_vSpine.size()) << c.pName;
        EXPECT_EQ(c.nFrondStart, part.m_nFrondStart) << c.pName;
        EXPECT_EQ(c.nFrondEnd, part.m_nFrondEnd) << c.pName;
        if (!c.bFronds || c.nFrondStart < 0)
            continue;
        const float fStartDistance = part.m_vSpine[static_cast<size_t>(c.nFrondStart)].m_fDistance;
        const float fEndDistance = part.m_vSpine[static_cast<size_t>(c.nFrondEnd)].m_fDistance;
        EXPECT_EQ(fStartDistance, part.m_fFrondStartDistance) << c.pName;
        if (c.fFrondLength >= 0.0f)
            EXPECT_NEAR(c.fFrondLength, part.m_fFrondLength, 1e-3f) << c.pName;
        else
            EXPECT_NEAR(fEndDistance - fStartDistance, part.m_fFrondLength, kTolerance) << c.pName;
        EXPECT_EQ(part.m_fFrondLength, part.m_fFrondLength2) << c.pName;
        if (!c.bGrowth)
        {
            EXPECT_NEAR(c.fStart * 20.0f, part.m_vSpine[static_cast<size_t>(c.nFrondStart)].m_vPosition.z, 1e-3f)
                << c.pName;
            EXPECT_NEAR(c.fEnd * 20.0f, part.m_vSpine[static_cast<size_t>(c.nFrondEnd)].m_vPosition.z, 1e-3f)
                << c.pName;
        }
        else
        {
            EXPECT_LE(part.m_vSpine[static_cast<size_t>(c.nFrondStart)].m_vPosition.z, c.fStart * 20.0f) << c.pName;
            EXPECT_GT(part.m_vSpine[static_cast<size_t>(c.nFrondStart) + 1].m_vPosition.z, c.fStart * 20.0f)
                << c.pName;
            EXPECT_LE(part.m_vSpine[static_cast<size_t>(c.nFrondEnd)].m_vPosition.z, c.fEnd * 20.0f) << c.pName;
            EXPECT_GT(part.m_vSpine[static_cast<size_t>(c.nFrondEnd) + 1].m_vPosition.z, c.fEnd * 20.0f) << c.pName;
        }
    }
}

TEST_F(SpineResample, FrondRangeOfAForkedSpine)
{
    // Fronds over the whole spine on a forked node: the main part's range
    // ends at the fork point, each fork's starts at its first sample.
    SetAbsoluteSegments(1);
    SetFloat(CSpineNode::kBifurcationChance, 1.0f);
    SetBool(CSpineNode::kGeometryTypesFrond, true);
    SetFloat(CSpineNode::kFrondStart, 0.1f);
    SetFloat(CSpineNode::kFrondEnd, 1.0f);
    Compute();
    ASSERT_TRUE(IsBifurcated());

    const SpinePart& main = LodPart(0, 0);
    // The frond start inserted before the fork point leaves the main part
    // ending at the fork point.
    ASSERT_EQ(3u, main.m_vSpine.size());
    EXPECT_NEAR(8.0f, main.m_vSpine.back().m_vPosition.z, 1e-3f);
    EXPECT_EQ(1, main.m_nFrondStart);
    EXPECT_EQ(static_cast<int>(main.m_vSpine.size()) - 1, main.m_nFrondEnd);
    EXPECT_NEAR(2.0f, main.m_fFrondStartDistance, 1e-3f);
    for (int p = 1; p <= 2; ++p)
    {
        const SpinePart& fork = LodPart(0, p);
        EXPECT_EQ(0, fork.m_nFrondStart) << p;
        EXPECT_EQ(static_cast<int>(fork.m_vSpine.size()) - 1, fork.m_nFrondEnd) << p;
        EXPECT_NEAR(2.0f, fork.m_fFrondStartDistance, 1e-3f) << "measured on the full fork, " << p;
        EXPECT_NEAR(fork.m_vSpine.back().m_fDistance - 2.0f, fork.m_fFrondLength, 1e-3f) << p;
    }
}

} // namespace
