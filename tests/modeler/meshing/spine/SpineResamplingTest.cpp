// The resampling of a straight skeleton ten units up the z axis, its samples
// spread by a flat length distribution of ten segments: where samples fall,
// the weld zone of either style and the weld count no skin can ring, the
// joint of a fork, breaks and cuts, and the frond range.

#include "meshing/spine/SpineResampling.h"
#include "../../RecordingConsole.h"
#include "ZelBezierSpline.h"
#include "ZelBox.h"
#include "node/NodePropertyRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Points at z = 0..10 with the identity frame; a fork from point 5 on leans
// to x = ±1 per unit.
std::vector<SpineVertex> MakeSkeleton(float fLean)
{
    // Eleven points leave ten gaps of one unit, so on the straight spine a point's index, its z
    // and its distance are the same number. With a lean of 1, point 7 sits at x = 2, z = 7. Points
    // 0 to 5 are equal for every lean, so the forks run along the main spine up to there.
    std::vector<SpineVertex> skeleton(11);
    for (size_t i = 0; i < skeleton.size(); ++i)
    {
        const float z = static_cast<float>(i);
        skeleton[i].m_vPosition = ZelVector3(i > 5 ? fLean * (z - 5.0f) : 0.0f, 0.0f, z);
        skeleton[i].m_mFrame.SetIdentity();
    }
    return skeleton;
}

float Distance(const SpineVertex& a, const SpineVertex& b)
{
    return std::sqrt(LengthSquared(a.m_vPosition - b.m_vPosition));
}

// The input holds pointers to the three skeletons, which are built once per test and not rebuilt
// by SetUp, so a test must leave them unchanged. The console is not reset either: a message from
// one case of a table is still there at the end of the test.
class SpineResamplingTest : public ::testing::Test
{
protected:
    // Also between the cases of a table.
    void SetUp() override
    {
        // Fresh objects come first, since every setting below is written into them. Without this a
        // break, a cut or a fork of one case would carry over into the next.
        m_settings = SpineMeshSettings();
        m_input = SpineResampleInput();
        m_samples = SpineSamples();
        m_curve.SetPreset(1);
        m_distribution.AssignFloat(10.0f, &m_curve);
        m_settings.m_nSegmentsStyle = 2;
        // Ten segments over ten units put a sample at each whole distance, 0 to 10. The sample
        // counts and distances expected by the tests build on this spacing.
        m_settings.m_nLengthSegments = 10;
        m_settings.m_fSampleMultiplier = 1.0f;
        m_settings.m_pLengthDistribution = &m_distribution;
        m_settings.m_pConsole = &m_console;
        m_settings.m_fFrondEnd = 1.0f;
        m_input.m_apSkeleton[0] = &m_skeleton;
        m_input.m_fSpineLength = 10.0f;
        m_input.m_fStartRadius = 0.5f;
        m_samples.m_aParts[0].m_bPresent = true;
        // Resampling only adds to the box, so it has to start empty here; a test can then tell
        // from its validity whether anything was added.
        m_bounds.SetEmpty();
    }

    // Both forks present and the spine forked at skeleton point 5.
    void Fork()
    {
        // Call this after SetUp, which would wipe it. The forked flag goes in as a request:
        // Resample clears it when the level cannot be forked.
        m_input.m_apSkeleton[1] = &m_left;
        m_input.m_apSkeleton[2] = &m_right;
        m_input.m_nBifurcationIndex = 5;
        m_samples.m_aParts[1].m_bPresent = true;
        m_samples.m_aParts[2].m_bPresent = true;
        m_samples.m_bForked = true;
    }

    // Samples and bounds are both read and written: the presence, fork and break flags go in with
    // the samples and may come back changed. False means the level was left empty.
    bool Resample() { return SpineResampling::Resample(m_settings, m_input, m_samples, m_bounds); }
    const std::vector<SpineVertex>& Spine(int nPart) const { return m_samples.m_aParts[nPart].m_vSpine; }

    RecordingConsole m_console;
    ZelBezierSpline m_curve;
    NodePropertyRecord m_distribution;
    std::vector<SpineVertex> m_skeleton = MakeSkeleton(0.0f);
    std::vector<SpineVertex> m_left = MakeSkeleton(1.0f);
    std::vector<SpineVertex> m_right = MakeSkeleton(-1.0f);
    SpineMeshSettings m_settings;
    SpineResampleInput m_input;
    SpineSamples m_samples;
    ZelBox m_bounds;
};
} // namespace

TEST_F(SpineResamplingTest, SamplesRunUpTheSkeletonAndTheCountOnlySetsTheStep)
{
    struct Case
    {
        const char* pWhat;
        float fMultiplier;
        size_t uiLeast; // samples
        size_t uiMost;
    };
    const Case cases[] = {
        {"ten segments", 1.0f, 11, 11},
        {"a NaN count takes the least count: the spine's two ends", std::numeric_limits<float>::quiet_NaN(), 2, 2},
        // The distribution's table bounds the samples, however large the count.
        {"a huge count", 1e30f, 100, ZelBezierSpline::TableSize + 1},
    };
    for (const Case& c : cases)
    {
        SetUp();
        m_settings.m_fSampleMultiplier = c.fMultiplier;
        ASSERT_TRUE(Resample()) << c.pWhat;
        const std::vector<SpineVertex>& spine = Spine(0);
        ASSERT_GE(spine.size(), c.uiLeast) << c.pWhat;
        ASSERT_LE(spine.size(), c.uiMost) << c.pWhat;
        EXPECT_EQ(0.0f, spine.front().m_vPosition.z) << c.pWhat;
        EXPECT_FLOAT_EQ(10.0f, spine.back().m_fDistance) << c.pWhat;
        EXPECT_FLOAT_EQ(1.0f, spine.back().m_fPercent) << c.pWhat;
        EXPECT_FLOAT_EQ(10.0f, m_samples.m_aParts[0].m_fLength) << c.pWhat;
        EXPECT_FLOAT_EQ(10.0f, m_samples.m_aParts[0].m_fGrownLength) << c.pWhat;
        for (size_t i = 1; i < spine.size(); ++i)
        {
            EXPECT_LE(spine[i - 1].m_fDistance, spine[i].m_fDistance) << c.pWhat << ", sample " << i;
            // On a straight spine from z = 0 the distance travelled equals the height, so a sample
            // placed off its distance shows up here. The third frame column is the spine's
            // direction, hence +z throughout.
            EXPECT_NEAR(spine[i].m_vPosition.z, spine[i].m_fDistance, 1e-4f) << c.pWhat << ", sample " << i;
            EXPECT_NEAR(1.0f, spine[i].m_mFrame.Column(2).z, 1e-5f) << c.pWhat << ", sample " << i;
        }
        EXPECT_FLOAT_EQ(10.0f, m_bounds.m_vMax.z) << c.pWhat;
    }
    // One check after the loop is enough for all the cases, because the console keeps its text
    // across SetUp. Neither the NaN nor the huge multiplier may report anything.
    EXPECT_EQ("", m_console.m_strText);

    // Only the first level's samples reach the bounds.
    SetUp();
    m_input.m_bFirstLevel = false;
    // The box starts out valid with its top at -1, below every sample. Had the samples from 0 to
    // 10 been added, the top would have moved to 10.
    m_bounds.GrowToContain(ZelVector3(0.0f, 0.0f, -1.0f));
    ASSERT_TRUE(Resample());
    EXPECT_EQ(-1.0f, m_bounds.m_vMax.z);
}

TEST_F(SpineResamplingTest, WeldZoneSpreadsItsSamplesAndAWeldCountNoSkinCanRingLeavesTheLevelEmpty)
{
    // The largest 32-bit count: adding even one to it in the same type would overflow, so the
    // mesher has to turn it down before doing such sums.
    const int32_t kHuge = std::numeric_limits<int32_t>::max();
    struct Case
    {
        const char* pWhat;
        int32_t nStyle;
        bool bGrowth;
        int32_t nWeld;
        bool bResampled;
        size_t uiSamples;
        int32_t nWeldSamples;
    };
    // Four steps over two units give samples at 0, 0.5, 1, 1.5 and 2. The distribution loses those
    // at 0, 1 and 2 and keeps 3 to 10, so 5 + 8 = 13. While growing, its 11 samples stay as they
    // are and the weld count is merely passed on, however large. A refused level reports a weld
    // count of 1.
    const Case cases[] = {
        // The zone (2 units of 10) over 4 samples; the distribution's samples
        // in the zone or 15 % of it beyond go.
        {"classic", 0, false, 4, true, 13, 4},
        {"growth friendly", 1, false, 4, true, 13, 4},
        {"growth friendly while growing keeps the samples", 1, true, 4, true, 11, 4},
        {"a weld count no skin can ring", 0, false, kHuge, false, 0, 1},
        {"the same, growth friendly", 1, false, kHuge, false, 0, 1},
        {"a count that places nothing is no fault", 1, true, kHuge, true, 11, kHuge},
    };
    for (const Case& c : cases)
    {
        SetUp();
        m_settings.m_nWeldingStyle = c.nStyle;
        m_settings.m_nWeldSegments = c.nWeld;
        m_input.m_bWelding = true;
        m_input.m_bGrowth = c.bGrowth;
        m_input.m_fWeldDistance = 2.0f;
        ASSERT_EQ(c.bResampled, Resample()) << c.pWhat;
        EXPECT_EQ(c.nWeldSamples, m_samples.m_nWeldSamples) << c.pWhat;
        const std::vector<SpineVertex>& spine = Spine(0);
        EXPECT_EQ(c.uiSamples, spine.size()) << c.pWhat;
        if (!c.bResampled)
        {
            // SetUp emptied the box, so an invalid box means that a refused level added no point
            // to it.
            EXPECT_FALSE(m_bounds.IsValid()) << c.pWhat;
        }
        // The checks below need the half-unit zone samples: a refused level has no samples to
        // index, and a growing one keeps its whole-unit spacing.
        if (!c.bResampled || c.bGrowth)
            continue;
        for (int i = 0; i <= 4; ++i)
            EXPECT_NEAR(0.5f * static_cast<float>(i), spine[static_cast<size_t>(i)].m_fDistance, 1e-4f)
                << c.pWhat << ", sample " << i;
        // Sample 5 is the first one past the zone. The limit is 2 plus 15 % of 2, so 2.3; here the
        // next sample kept lies at 3.
        EXPECT_GT(spine[5].m_fDistance, 2.3f) << c.pWhat;
    }

    // A forked level goes without any part and unforked.
    SetUp();
    Fork();
    m_settings.m_nWeldSegments = kHuge;
    m_input.m_bWelding = true;
    m_input.m_fWeldDistance = 2.0f;
    // Old samples are planted in a fork, so the check below proves that a refused level clears its
    // parts and does not merely leave them unfilled.
    m_samples.m_aParts[1].m_vSpine.resize(5);
    ASSERT_FALSE(Resample());
    EXPECT_FALSE(m_samples.m_bForked);
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(Spine(p).empty()) << "part " << p;
}

TEST_F(SpineResamplingTest, ForksStartWhereTheSpineEnds)
{
    Fork();
    ASSERT_TRUE(Resample());
    ASSERT_TRUE(m_samples.m_bForked);
    const std::vector<SpineVertex>& spine = Spine(0);
    // The fork point: skeleton point 5 of 11 points.
    const float fFork = 5.0f / 11.0f * 10.0f;
    // The index is divided by the 11 points, not by the ten gaps, so the fork lies at about 4.545,
    // just before point 5, where the three skeletons still coincide.
    EXPECT_NEAR(fFork, spine.back().m_vPosition.z, 1e-4f);
    EXPECT_FLOAT_EQ(spine.back().m_fDistance, m_samples.m_aParts[0].m_fLength);
    EXPECT_FLOAT_EQ(0.5f, m_samples.m_fBifurcationRadius);
    for (int p = 1; p <= 2; ++p)
    {
        const std::vector<SpineVertex>& fork = Spine(p);
        ASSERT_GE(fork.size(), 3u) << "fork " << p;
        // Compared exactly: the first fork sample must sit on the spine's last one, or a gap would
        // open at the joint.
        EXPECT_EQ(0.0f, Distance(fork[0], spine.back())) << "fork " << p;
        // The gap after the fork: a fork diameter (no spread, no extra distance).
        EXPECT_NEAR(fFork + 1.0f, fork[1].m_vPosition.z, 1e-3f) << "fork " << p;
        // The first sample shares the spine's position but takes its direction from the fork's
        // next sample. The x component is the one that differs between the two leans.
        EXPECT_EQ(fork[1].m_mFrame.Column(2).x, fork[0].m_mFrame.Column(2).x) << "fork " << p;
        // A fork's length runs from its own first sample, whose distance need not be 0, so the
        // last distance alone would not do.
        EXPECT_FLOAT_EQ(fork.back().m_fDistance - fork.front().m_fDistance, m_samples.m_aParts[p].m_fLength)
            << "fork " << p;
    }
    // The forks lean apart evenly: their mean start points up the spine.
    EXPECT_NEAR(1.0f, m_samples.m_vBifurcationAxis.z, 1e-5f);

    // A fork the level lacks leaves the spine unforked.
    SetUp();
    Fork();
    // Fork marks both forks present and the spine forked; taking one away leaves a contradiction
    // that Resample must settle by clearing the flag.
    m_samples.m_aParts[2].m_bPresent = false;
    ASSERT_TRUE(Resample());
    EXPECT_FALSE(m_samples.m_bForked);
}

TEST_F(SpineResamplingTest, BreaksAndCutsEndThePartAndSetItsPercents)
{
    struct Case
    {
        const char* pWhat;
        float fBreak; // -1 none
        float fCut;   // -1 none
        float fEnd;   // distance of the last sample
        float fLastPercent;
        bool bStillBroken;
    };
    // Half of ten units ends the part at 5 either way. A cut makes that end the new 100 %, whereas
    // a break keeps it at 50 %. A cut at 0.3 ends the part at 3, short of the break at 0.5, so the
    // broken flag is cleared.
    const Case cases[] = {
        {"cut", -1.0f, 0.5f, 5.0f, 1.0f, false},
        {"broken: percents of the whole spine", 0.5f, -1.0f, 5.0f, 0.5f, true},
        {"cut before the break: no longer broken", 0.5f, 0.3f, 3.0f, 1.0f, false},
    };
    for (const Case& c : cases)
    {
        SetUp();
        m_samples.m_aBreaks[0].m_fBreakPercent = c.fBreak;
        m_samples.m_aBreaks[0].m_bBroken = c.fBreak >= 0.0f;
        m_input.m_afCutPercent[0] = c.fCut;
        ASSERT_TRUE(Resample()) << c.pWhat;
        const std::vector<SpineVertex>& spine = Spine(0);
        EXPECT_NEAR(c.fEnd, spine.back().m_fDistance, 1e-4f) << c.pWhat;
        EXPECT_NEAR(c.fLastPercent, spine.back().m_fPercent, 1e-5f) << c.pWhat;
        EXPECT_EQ(c.bStillBroken, m_samples.m_aBreaks[0].m_bBroken) << c.pWhat;
    }
}

TEST_F(SpineResamplingTest, FrondRangeGetsItsOwnSamplesUnlessGrowing)
{
    struct Case
    {
        const char* pWhat;
        bool bGrowth;
        size_t uiSamples;
        float fStart; // distance of the range's first sample
        float fLength;
    };
    // Two placed samples join the eleven, which makes 13. While growing none are added: 2.5 falls
    // back to 2 and 7.5 to 7. The length is 5 in both cases, so only the start and the count tell
    // them apart.
    const Case cases[] = {
        {"placed at 2.5 and 7.5", false, 13, 2.5f, 5.0f},
        // The distribution's samples near 0.2 and 0.7.
        {"snapped to the samples before while growing", true, 11, 2.0f, 5.0f},
    };
    for (const Case& c : cases)
    {
        SetUp();
        m_settings.m_bFronds = true;
        m_settings.m_fFrondStart = 0.25f;
        m_settings.m_fFrondEnd = 0.75f;
        m_input.m_bGrowth = c.bGrowth;
        ASSERT_TRUE(Resample()) << c.pWhat;
        const SpineSamples::Part& part = m_samples.m_aParts[0];
        ASSERT_EQ(c.uiSamples, part.m_vSpine.size()) << c.pWhat;
        // Both indices are checked before use, as a negative start would become a huge index in
        // the cast below.
        ASSERT_GE(part.m_nFrondStart, 0) << c.pWhat;
        ASSERT_LT(part.m_nFrondEnd, static_cast<int32_t>(part.m_vSpine.size())) << c.pWhat;
        EXPECT_NEAR(c.fStart, part.m_vSpine[static_cast<size_t>(part.m_nFrondStart)].m_fDistance, 0.02f) << c.pWhat;
        EXPECT_NEAR(c.fStart, part.m_fFrondStartDistance, 0.02f) << c.pWhat;
        EXPECT_NEAR(c.fLength, part.m_fFrondLength, 0.02f) << c.pWhat;
    }
}
