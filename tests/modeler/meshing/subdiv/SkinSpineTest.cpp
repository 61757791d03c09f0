// The skin spine of a subdivision branch on a straight skeleton ten units up
// the z axis: where its rings sit, and the points resampled there.

#include "meshing/subdiv/SkinSpine.h"

#include "../../RecordingConsole.h"
#include "ZelBezierSpline.h"
#include "node/NodePropertyRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Points at z = 0..10 with the identity frame.
std::vector<SpineVertex> MakeSkeleton()
{
    std::vector<SpineVertex> skeleton(11);
    for (size_t i = 0; i < skeleton.size(); ++i)
    {
        skeleton[i].m_vPosition = ZelVector3(0.0f, 0.0f, static_cast<float>(i));
        skeleton[i].m_mFrame.SetIdentity();
    }
    return skeleton;
}

class SkinSpineRings : public ::testing::Test
{
protected:
    SkinSpineRings()
    {
        m_flat.SetPreset(1);
        m_spacing.AssignFloat(10.0f, &m_flat);
        // The settings keep plain pointers to the record and the console. Both are declared before
        // the settings in this fixture, so they are destroyed after them.
        m_settings.m_segmentSpacing.m_pRecord = &m_spacing;
        m_settings.m_segmentSpacing.m_pConsole = &m_console;
    }
    // The flat curve's own points for a count.
    std::vector<float> CurvePoints(unsigned nCount)
    {
        // Expected values come from the same record the code under test reads, so the tests pin
        // down the number of rings and which are kept, not the shape of the curve.
        std::vector<float> points;
        m_spacing.GetCurvePoints(m_console, nCount, points);
        return points;
    }

    RecordingConsole m_console;
    ZelBezierSpline m_flat;
    NodePropertyRecord m_spacing;
    SubDivMeshSettings m_settings;
};
} // namespace

TEST_F(SkinSpineRings, TheSegmentCountComesFromTheStyleAndTheUnscaledLength)
{
    struct Case
    {
        const char* pName;
        bool bAbsolute;
        int32_t nAbsolute;
        float fRelative;
        float fLength;
        float fSizeScalar;
        unsigned nExpected;
    };
    // The unused style holds 99, which would show if the wrong one were read. Relative counts are
    // segments x (length / size scalar) / 25, cut to a whole number: 20 x 20 / 25 = 16, half that
    // at scalar 2, and 10 x 12 / 25 = 4.8 gives 4. The result is at least 2, also for a size
    // scalar of 0, which can't be divided by.
    const Case cases[] = {
        {"absolute", true, 7, 99.0f, 20.0f, 1.0f, 7},
        {"absolute below two", true, 1, 99.0f, 20.0f, 1.0f, 2},
        {"relative: per 25 units", false, 99, 20.0f, 20.0f, 1.0f, 16},
        {"relative, length unscaled first", false, 99, 20.0f, 20.0f, 2.0f, 8},
        {"relative, truncated", false, 99, 10.0f, 12.0f, 1.0f, 4},
        {"relative below two", false, 99, 1.0f, 20.0f, 1.0f, 2},
        {"no size scalar", false, 99, 20.0f, 20.0f, 0.0f, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_settings.m_bAbsoluteSegments = c.bAbsolute;
        m_settings.m_nAbsoluteSegments = c.nAbsolute;
        m_settings.m_fRelativeSegments = c.fRelative;
        m_settings.m_fSizeScalar = c.fSizeScalar;
        SkinSpinePlacement placement;
        placement.fLength = c.fLength;
        const std::vector<float> rings = PlaceSkinSpineRings(m_settings, placement);
        EXPECT_EQ(CurvePoints(c.nExpected), rings);
        EXPECT_FALSE(rings.empty());
    }

    // Without a curve there is nothing to place the rings by.
    m_settings.m_segmentSpacing = MeshCurve();
    EXPECT_TRUE(PlaceSkinSpineRings(m_settings, SkinSpinePlacement()).empty());
}

TEST_F(SkinSpineRings, OutOfAParentsSkinTheFirstTwoRingsSitAtTheSmoothingDistances)
{
    m_settings.m_bAbsoluteSegments = true;
    m_settings.m_nAbsoluteSegments = 10;
    const std::vector<float> regular = CurvePoints(10);
    struct Case
    {
        const char* pName;
        float fSmooth;
        float a; // parameters for a parent radius 2 and a length 10
        float b;
    };
    // The first ring sits at a = smooth x radius / length, not below 0: 0.5 x 2 / 10 = 0.1. The
    // second sits at 2a or at a plus a twentieth of the radius, whichever is further: for 0.01
    // that is 0.002 + 0.1 / 10 = 0.012, as 2a would be just 0.004. This keeps the two rings apart
    // even without smoothing.
    const Case cases[] = {
        {"twice a", 0.5f, 0.1f, 0.2f},
        {"at least a twentieth of the radius beyond a", 0.01f, 0.002f, 0.012f},
        {"no smoothing", -1.0f, 0.0f, 0.01f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_settings.m_fIntersectionSmooth = c.fSmooth;
        SkinSpinePlacement placement;
        placement.fLength = 10.0f;
        placement.fParentRadius = 2.0f;
        placement.bOutOfParentSkin = true;
        const std::vector<float> rings = PlaceSkinSpineRings(m_settings, placement);
        // Two smoothing rings and at least one regular ring must be there, or the range from
        // begin() + 2 below would be invalid or empty.
        ASSERT_GE(rings.size(), 3u);
        EXPECT_NEAR(c.a, rings[0], 1e-6f);
        EXPECT_NEAR(c.b, rings[1], 1e-6f);
        // The regular rings closer than b + (b - a) / 2 give way.
        std::vector<float> kept;
        for (float p : regular)
        {
            // For a = 0.1 and b = 0.2 the limit is 0.25. A regular ring nearer than that would
            // leave a sliver of a row behind the second ring.
            if (p >= rings[1] + (rings[1] - rings[0]) * 0.5f)
                kept.push_back(p);
        }
        EXPECT_EQ(kept, std::vector<float>(rings.begin() + 2, rings.end()));
    }
}

TEST(SkinSpine, PointsAreInterpolatedAlongTheSkeletonAndMeasured)
{
    const std::vector<SpineVertex> skeleton = MakeSkeleton();
    std::vector<SpineVertex> spine(1);
    spine[0].m_fRadius = 7.0f; // a stale point goes
    // Parameters are fractions of the skeleton's length: 0.25 of 10 falls at z = 2.5, halfway
    // between two skeleton points, so it has to be interpolated.
    const float fLength = BuildSkinSpine(skeleton, {0.0f, 0.25f, 0.5f, 1.0f}, spine);
    EXPECT_FLOAT_EQ(10.0f, fLength);
    const float aZ[4] = {0.0f, 2.5f, 5.0f, 10.0f};
    const float aT[4] = {0.0f, 0.25f, 0.5f, 1.0f};
    ASSERT_EQ(4u, spine.size());
    for (size_t k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(ZelVector3(0.0f, 0.0f, aZ[k]), spine[k].m_vPosition);
        EXPECT_FLOAT_EQ(aZ[k], spine[k].m_fDistance);
        EXPECT_EQ(aT[k], spine[k].m_fPercent);
        EXPECT_EQ(0.0f, spine[k].m_fRadius);
        // Elements 0, 4 and 8 are the diagonal of the 3 x 3 frame, so this compares it with the
        // identity.
        for (int e = 0; e < 9; ++e)
            EXPECT_NEAR(e % 4 == 0 ? 1.0f : 0.0f, spine[k].m_mFrame.m_af[e], 1e-6f);
    }

    // An empty skeleton has no length and must also clear the four points left from the build
    // above.
    EXPECT_EQ(0.0f, BuildSkinSpine({}, {0.0f, 1.0f}, spine));
    EXPECT_TRUE(spine.empty());
}

TEST(SkinSpine, InnerFramesTakeTheirNeighboursMeanTheEndsStay)
{
    // A skeleton whose middle point is turned a quarter about z.
    std::vector<SpineVertex> skeleton = MakeSkeleton();
    skeleton.resize(3);
    skeleton[1].m_mFrame.RotateZ(90.0f);
    std::vector<SpineVertex> spine;

    // With two rings both are ends, so there is no inner frame to average, and the turned middle
    // point of the skeleton has no effect on the first ring.
    BuildSkinSpine(skeleton, {0.0f, 1.0f}, spine);
    ASSERT_EQ(2u, spine.size());
    EXPECT_NEAR(1.0f, spine[0].m_mFrame.m_af[0], 1e-6f);

    // Three rings: the middle frame becomes its neighbours' mean, the ends
    // stay their own.
    skeleton[0].m_mFrame.RotateZ(30.0f);
    BuildSkinSpine(skeleton, {0.0f, 0.5f, 1.0f}, spine);
    ASSERT_EQ(3u, spine.size());
    ZelMatrix3 expected;
    expected.SetIdentity();
    // The middle ring falls on the skeleton point turned by 90 degrees, but that turn is
    // discarded: its neighbours stand at 30 and 0 degrees, so it gets 15.
    expected.RotateZ(15.0f);
    for (int e = 0; e < 9; ++e)
    {
        EXPECT_NEAR(skeleton[0].m_mFrame.m_af[e], spine[0].m_mFrame.m_af[e], 1e-6f) << e;
        EXPECT_NEAR(expected.m_af[e], spine[1].m_mFrame.m_af[e], 1e-5f) << e;
        EXPECT_NEAR(skeleton[2].m_mFrame.m_af[e], spine[2].m_mFrame.m_af[e], 1e-6f) << e;
    }
}
