// Where and when a spine starts while growth is animated: its start step by
// each sync option, the attachment on a growing parent, the growth fraction
// and a child's start step; and the bend profile of a spine.

#include "SpineFixture.h"
#include "../../VectorExpectations.h"

#include "../../node/StandInGenerator.h"
#include "../../node/StandInTreeModel.h"
#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
const float kTolerance = 1e-4f;
// Template order: "Growth:Smoothing", "Growth:Timing:Start %", "Growth:Timing:Offset".
const int kSmoothing = 198;
const int kStartShare = 200;
const int kOffset = 202;

// A frame stores its rows one after another, so row 2 is elements 6 to 8. In these tests that row
// points along the spine.
ZelVector3 Row(const ZelMatrix3& m, int nRow)
{
    return ZelVector3::Load(m.m_af + 3 * nRow);
}

void ExpectSameFrame(const ZelMatrix3& expected, const ZelMatrix3& actual, const std::string& what)
{
    for (int e = 0; e < 9; ++e)
        EXPECT_NEAR(expected.m_af[e], actual.m_af[e], kTolerance) << what << " element " << e;
}

// A generator whose template last reported the child counts 10 to 30.
class RangedGenerator : public StandInGenerator
{
public:
    using StandInGenerator::StandInGenerator;
    // Feeds the "siblings" sync option, which places the start step within this range by the
    // child's start share.
    void GetCountRange(unsigned& uiMin, unsigned& uiMax) const override
    {
        uiMin = 10;
        uiMax = 30;
    }
};

// A spine parent half grown along z: its untrimmed spine has samples at
// z = 0, 5, 10 (percents 0, 0.5, 1) with growth velocities (0, 2, 4) x x;
// it started growing at step 12. The child spine hangs below it. The model
// animates growth at branch rate 0.5, now at step 100; every speed is 1.
class SpineGrowthPlacement : public ::testing::Test
{
protected:
    // Order matters here: both nodes get their defaults and generator first, then the parent gets
    // its one level with a main part, which Main() relies on.
    SpineGrowthPlacement() : m_generator(&m_model, "Spines", 2)
    {
        m_model.m_bGrowth = true;
        m_model.m_fBranchRate = 0.5f;
        m_model.m_uiGrowthStep = 100;
        for (CSpineNode* pNode : {&m_parent, &m_child})
        {
            ApplySpineTemplateDefaults(*pNode);
            pNode->m_pGenerator = &m_generator;
        }
        m_parent.AddChild(&m_child, true);
        m_parent.m_shape.m_uSpineFlags |= SpineShape::kFlagGrowthMode;
        // This field holds the step at which a node starts growing, and the tests read the child's
        // computed start step back from it.
        m_parent.m_iPlacementCount = 12;
        m_parent.m_mesh.m_vLods.emplace_back();
        m_parent.m_mesh.m_vLods[0].m_apParts[0] = std::make_unique<SpinePart>();
        SpinePart& part = Main();
        part.m_fLength = 10.0f;
        // Grown length over full length, 5 / 10, is the growth fraction 0.5 that scales a child's
        // percent.
        part.m_fGrownLength = 5.0f;
        for (int i = 0; i < 3; ++i)
        {
            SpineVertex sample;
            sample.m_vPosition = ZelVector3(0.0f, 0.0f, 5.0f * static_cast<float>(i));
            sample.m_mFrame.SetIdentity();
            sample.m_fPercent = 0.5f * static_cast<float>(i);
            part.m_vFullSpine.push_back(sample);
        }
        // The trimmed spine keeps only the samples up to the grown length, z = 0 and 5. Attachment
        // positions are still expected from the full spine.
        part.m_vSpine.assign(part.m_vFullSpine.begin(), part.m_vFullSpine.begin() + 2);
        // Copies of samples start without velocity: set in place.
        for (int i = 0; i < 3; ++i)
            part.m_vFullSpine[static_cast<size_t>(i)].m_vGrowthVelocity = ZelVector3(2.0f * static_cast<float>(i), 0.0f, 0.0f);
        // The share 0.25 remains in force in each test, as none of them sets it again.
        SetChildFloat(kStartShare, 0.25f);
    }
    // This body runs before the members are destroyed, so the nodes no longer point to the
    // generator when their own destructors run.
    ~SpineGrowthPlacement() override
    {
        m_parent.m_pGenerator = nullptr;
        m_child.m_pGenerator = nullptr;
    }

    // Needs the parent's first level to exist: it indexes the level list and dereferences the part
    // without a check.
    SpinePart& Main() { return *m_parent.m_mesh.m_vLods[0].m_apParts[0]; }
    void SetChildFloat(int nIndex, float fValue) { m_child.SetRecordFloat(nIndex, fValue, nullptr); }
    void SetChildSync(int nSync)
    {
        m_child.SetRecordValue(CSpineNode::kGrowthSyncWith, ZelVariant::FromInt(nSync), nullptr);
    }
    bool ChildGrowing() const { return (m_child.m_shape.m_uSpineFlags & SpineShape::kFlagGrowthMode) != 0; }

    RecordingSysApp m_app;
    StandInTreeModel m_model;
    RangedGenerator m_generator;
    CSpineNode m_parent;
    CSpineNode m_child;
};

// Each field starts at a value that differs from its default or from the expected result, so a
// write shows up. The percent stays 0.8 although the parent is half grown, because the mapping
// onto the parent is skipped when the model does not animate growth.
TEST_F(SpineGrowthPlacement, GrowthOffChangesOnlyTheRadiusFactorTheGrowthBitAndThePercent)
{
    m_model.m_bGrowth = false;
    m_child.m_shape.m_uSpineFlags |= SpineShape::kFlagGrowthMode;
    m_child.m_growth.m_fGrowthRadiusFactor = 0.3f;
    m_child.m_iPlacementCount = 77;
    m_child.m_growth.m_nGrowthAge = 5;
    m_child.m_vecPosition = ZelVector3(1.0f, 2.0f, 3.0f);
    ZelMatrix3 frame;
    frame.SetIdentity();
    frame.RotateX(30.0f);
    m_child.m_matFrame = frame;
    m_child.m_growth.m_vGrowthOffset = ZelVector3(4.0f, 5.0f, 6.0f);

    m_child.OnStartResolved(0.8f);
    EXPECT_EQ(1.0f, m_child.m_growth.m_fGrowthRadiusFactor);
    EXPECT_FALSE(ChildGrowing());
    EXPECT_EQ(0.8f, m_child.m_fClampedStartPercent);
    EXPECT_EQ(77, m_child.m_iPlacementCount);
    EXPECT_EQ(5, m_child.m_growth.m_nGrowthAge);
    EXPECT_EQ(ZelVector3(1.0f, 2.0f, 3.0f), m_child.m_vecPosition);
    ExpectSameFrame(frame, m_child.m_matFrame, "frame");
    EXPECT_EQ(ZelVector3(4.0f, 5.0f, 6.0f), m_child.m_growth.m_vGrowthOffset);
}

// The start step is the option's base step plus the offset steps, and the age is the current step
// minus that start. For "parent" this is 17 + 20 = 37 and 100 - 37 = 63; for "siblings" 15 + 20 =
// 35 and 65. Neither result goes below 0: an offset of -100 gives 17 - 999 = -982, hence 0, and at
// step 5 a start of 12 gives age 0.
TEST_F(SpineGrowthPlacement, StartStepByEverySyncOptionWithOffsetAndAge)
{
    struct Case
    {
        const char* pName;
        int nSync;
        float fOffset;
        uint32_t uiStep; // the timeline's current step
        int32_t nStart;
        int32_t nAge;
        // Option 3 keeps the child's own 0.8, while the other options scale it by the parent's
        // growth fraction.
        float fPercent; // the child's placement percent afterwards
    };
    // Offset 2 adds trunc(2 x 5 / (1 x 0.5) + 0.5) = 20 steps. The parent,
    // half grown, attaches the child at 0.8 x 0.5 = 0.4.
    const Case cases[] = {
        // The parent's step at 0.25: 12 + trunc(0.25 x 10 / 0.5) = 17.
        {"parent", 0, 2.0f, 100, 37, 63, 0.4f},
        // trunc((30 - 10) x 0.25 + 10 + 0.5) = 15.
        {"siblings", 1, 2.0f, 100, 35, 65, 0.4f},
        // The parent's own start; the offset is ignored.
        {"parent's start and end", 2, 2.0f, 100, 12, 88, 0.4f},
        // The parent's step at the child's own percent: 12 + trunc(0.8 x 10 / 0.5) = 28.
        {"in place", 3, 2.0f, 100, 48, 52, 0.8f},
        {"no offset", 0, 0.0f, 100, 17, 83, 0.4f},
        // 17 + trunc(-1000 + 0.5) is below 0.
        {"offset before the start", 0, -100.0f, 100, 0, 100, 0.4f},
        {"not started yet", 2, 0.0f, 5, 12, 0, 0.4f},
    };
    // The cases share one child, so each sets the sync option, offset, step and radius factor
    // again. The factor starts at 0.5 to show that it is put back to 1.
    for (const Case& c : cases)
    {
        SetChildSync(c.nSync);
        SetChildFloat(kOffset, c.fOffset);
        m_model.m_uiGrowthStep = c.uiStep;
        m_child.m_growth.m_fGrowthRadiusFactor = 0.5f;
        m_child.OnStartResolved(0.8f);
        EXPECT_TRUE(ChildGrowing()) << c.pName;
        EXPECT_EQ(1.0f, m_child.m_growth.m_fGrowthRadiusFactor) << c.pName;
        EXPECT_EQ(c.nStart, m_child.m_iPlacementCount) << c.pName;
        EXPECT_EQ(c.nAge, m_child.m_growth.m_nGrowthAge) << c.pName;
        EXPECT_NEAR(c.fPercent, m_child.m_fClampedStartPercent, kTolerance) << c.pName;
    }
}

// The mapped percent 0.4 lies 0.8 of the way from the sample at 0 to the one at 0.5. Position and
// velocity are interpolated by that share: z = 0.8 x 5 = 4 and x = 0.8 x 2 = 1.6.
TEST_F(SpineGrowthPlacement, TheChildTakesItsPlaceAndMotionFromTheGrowingParent)
{
    SetChildSync(0);
    m_child.OnStartResolved(0.8f);
    ExpectNear(ZelVector3(0.0f, 0.0f, 4.0f), m_child.m_vecPosition, "position at 0.4 of the full spine");
    ExpectNear(ZelVector3(1.6f, 0.0f, 0.0f), m_child.m_growth.m_vGrowthOffset, "the parent's growth velocity there");
}

// At this rate the parent's step at 0.25 is already about 2.5e30, far outside the range of an int,
// where a plain conversion would be undefined. The result is held at INT32_MAX, and the age is 0
// because step 100 lies before that start.
TEST_F(SpineGrowthPlacement, StartStepsSaturateForATinyRate)
{
    m_model.m_fBranchRate = 1e-30f;
    SetChildSync(0);
    SetChildFloat(kOffset, 1e30f);
    m_child.OnStartResolved(0.8f);
    EXPECT_EQ(INT32_MAX, m_child.m_iPlacementCount);
    EXPECT_EQ(0, m_child.m_growth.m_nGrowthAge);
    EXPECT_EQ(static_cast<uint32_t>(INT32_MAX), m_parent.GetGrowthStartStep(0.5f));
}

// MapStartPercent returns the percent times the parent's growth fraction and writes position,
// frame and motion through its last three arguments. When fully grown, 0.8 lies 0.6 of the way
// between the samples at 0.5 and 1, giving z = 5 + 0.6 x 5 = 8 and velocity 2 + 0.6 x 2 = 3.2.
TEST_F(SpineGrowthPlacement, AttachmentOnTheParent)
{
    ZelMatrix3 own;
    own.SetIdentity();
    own.RotateX(30.0f);
    struct Case
    {
        const char* pName;
        float fGrown; // grown length of the 10 long parent
        float fPercent;
        float fResult;
        ZelVector3 vPosition;
        ZelVector3 vMotion;
    };
    const Case cases[] = {
        {"fully grown: the child's own percent", 10.0f, 0.8f, 0.8f, {0.0f, 0.0f, 8.0f}, {3.2f, 0.0f, 0.0f}},
        {"half grown", 5.0f, 0.8f, 0.4f, {0.0f, 0.0f, 4.0f}, {1.6f, 0.0f, 0.0f}},
        {"on a sample", 5.0f, 1.0f, 0.5f, {0.0f, 0.0f, 5.0f}, {2.0f, 0.0f, 0.0f}},
        {"at the base", 5.0f, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        Main().m_fGrownLength = c.fGrown;
        // The sevens and nines match none of the expected results, so an output left unwritten
        // fails the case.
        ZelVector3 vPosition(7.0f, 7.0f, 7.0f);
        ZelMatrix3 frame = own;
        ZelVector3 vMotion(9.0f, 9.0f, 9.0f);
        EXPECT_NEAR(c.fResult, m_parent.MapStartPercent(c.fPercent, 0.0f, 1.0f, vPosition, frame, vMotion),
                    kTolerance)
            << c.pName;
        ExpectNear(c.vPosition, vPosition, c.pName);
        ExpectNear(c.vMotion, vMotion, c.pName);
        ExpectSameFrame(own, frame, std::string(c.pName) + ": smoothing 1 keeps the child's frame");
    }

    // Smoothing 0 takes the parent's frame there, turned a quarter about the
    // spine by the angle 0.25.
    ZelVector3 vPosition;
    ZelMatrix3 frame = own;
    ZelVector3 vMotion;
    // The grown length is still 5 from the last case, so 0.8 again maps to 0.4. The sample frames
    // there are the identity, which leaves the turn by the angle as the only rotation.
    m_parent.MapStartPercent(0.8f, 0.25f, 0.0f, vPosition, frame, vMotion);
    ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), Row(frame, 2), "along the parent's spine");
    EXPECT_NEAR(0.0f, Row(frame, 0).x, kTolerance) << "turned a quarter";
    // The absolute value leaves the direction of the turn open: row 0 may point along plus or
    // minus y.
    EXPECT_NEAR(1.0f, std::fabs(Row(frame, 0).y), kTolerance) << "turned a quarter";

    // Half-way smoothing lies between both.
    frame = own;
    // With angle 0 the parent's frame is the identity, so half-way to the child's 30 degrees about
    // x is 15 degrees.
    m_parent.MapStartPercent(0.8f, 0.0f, 0.5f, vPosition, frame, vMotion);
    ZelMatrix3 half;
    half.SetIdentity();
    half.RotateX(15.0f);
    ExpectSameFrame(half, frame, "smoothing 0.5");
}

// Past the last sample, or with no level to sample, there is nothing to interpolate. The percent
// comes back unchanged and the caller's position and frame stay as passed in, but the motion is
// cleared so that no stale velocity remains.
TEST_F(SpineGrowthPlacement, BeyondTheSpineOrWithoutALevelOnlyTheMotionIsZeroed)
{
    // Full growth is needed to get beyond the spine: at half growth 1.2 would map to 0.6, which is
    // still on it.
    Main().m_fGrownLength = 10.0f;
    ZelMatrix3 own;
    own.SetIdentity();
    own.RotateX(30.0f);
    ZelVector3 vPosition(7.0f, 7.0f, 7.0f);
    ZelMatrix3 frame = own;
    ZelVector3 vMotion(9.0f, 9.0f, 9.0f);
    EXPECT_EQ(1.2f, m_parent.MapStartPercent(1.2f, 0.25f, 0.0f, vPosition, frame, vMotion));
    EXPECT_EQ(ZelVector3(7.0f, 7.0f, 7.0f), vPosition);
    ExpectSameFrame(own, frame, "beyond");
    EXPECT_EQ(ZelVector3(), vMotion);

    CSpineNode bare;
    vMotion = ZelVector3(9.0f, 9.0f, 9.0f);
    EXPECT_EQ(0.3f, bare.MapStartPercent(0.3f, 0.25f, 0.0f, vPosition, frame, vMotion));
    EXPECT_EQ(ZelVector3(7.0f, 7.0f, 7.0f), vPosition);
    EXPECT_EQ(ZelVector3(), vMotion);
}

// A child's start step is the parent's start plus trunc(percent x length / (speed x rate)): 12 +
// trunc(0.25 x 10 / 0.5) = 17. At double speed it is 12 + trunc(2.5) = 14. A zero speed or rate
// would divide by zero and gives the step 5000000 instead, while the scale remains 5 / 10. A zero
// length gives the parent's own start and full scale.
TEST_F(SpineGrowthPlacement, GrowthScaleAndAChildsStartStep)
{
    EXPECT_FLOAT_EQ(0.5f, m_parent.GetSpineScale());
    EXPECT_EQ(17u, m_parent.GetGrowthStartStep(0.25f));

    struct Case
    {
        const char* pName;
        bool bGrowing;
        bool bLevel;
        float fSpeed;
        float fRate;
        float fLength;
        uint32_t uiStep;
        float fScale;
    };
    const Case cases[] = {
        {"not growing", false, true, 1.0f, 0.5f, 10.0f, 0u, 1.0f},
        {"no level", true, false, 1.0f, 0.5f, 10.0f, 0u, 1.0f},
        {"no speed: never", true, true, 0.0f, 0.5f, 10.0f, 5000000u, 0.5f},
        {"no rate: never", true, true, 1.0f, 0.0f, 10.0f, 5000000u, 0.5f},
        {"no length: full scale", true, true, 1.0f, 0.5f, 0.0f, 12u, 1.0f},
        {"double speed", true, true, 2.0f, 0.5f, 10.0f, 14u, 0.5f},
    };
    for (const Case& c : cases)
    {
        // Assigns the whole flag word, so a case does not inherit the growth bit from the one
        // before.
        m_parent.m_shape.m_uSpineFlags = c.bGrowing ? SpineShape::kFlagGrowthMode : 0;
        m_parent.SetRecordFloat(CSpineNode::kGrowthSpeedScale, c.fSpeed, nullptr);
        m_model.m_fBranchRate = c.fRate;
        // The length must be set before the levels are swapped out and restored after they are
        // back, because Main() reads the first level.
        Main().m_fLength = c.fLength;
        std::vector<SpineLod> kept;
        if (!c.bLevel)
            kept.swap(m_parent.m_mesh.m_vLods);
        // While the levels are swapped out, the local vector keeps the part alive, so the same
        // spine returns for the next case.
        EXPECT_EQ(c.uiStep, m_parent.GetGrowthStartStep(0.25f)) << c.pName;
        EXPECT_FLOAT_EQ(c.fScale, m_parent.GetSpineScale()) << c.pName;
        if (!c.bLevel)
            kept.swap(m_parent.m_mesh.m_vLods);
        Main().m_fLength = 10.0f;
    }
}

// --- bend profile ------------------------------------------------------------------------------------

class SpineBendProfile : public SpineFixture
{
protected:
    // Replaces all levels with a single one that holds only a main part, so a test can call it
    // repeatedly with new points.
    void SetSpine(const std::vector<ZelVector3>& points)
    {
        for (SpineLod& lod : m_node.m_mesh.m_vLods)
            lod.Free();
        m_node.m_mesh.m_vLods.clear();
        m_node.m_mesh.m_vLods.emplace_back();
        m_node.m_mesh.m_vLods[0].m_apParts[0] = std::make_unique<SpinePart>();
        std::vector<SpineVertex>& spine = m_node.m_mesh.m_vLods[0].m_apParts[0]->m_vSpine;
        for (size_t i = 0; i < points.size(); ++i)
        {
            SpineVertex sample;
            sample.m_vPosition = points[i];
            // The percents run 0.1, 0.2, 0.3 and so on, whatever the spacing of the points. The
            // first and last samples are therefore not at 0 and 1, which shows that the profile's
            // end entries are fixed values and that only the inner ones take a sample's percent.
            sample.m_fPercent = 0.1f * static_cast<float>(i + 1);
            spine.push_back(sample);
        }
    }
    CNode::BendProfile Profile() const
    {
        CNode::BendProfile profile;
        m_node.CollectSplitPoints(profile);
        return profile;
    }
};

// Each entry pairs a percent with the angle in degrees between the segments before and after the
// point. In "bent" the directions (0, 0, 5) and (5, 0, 5) enclose 45 degrees at the second sample,
// percent 0.2. A repeated point makes a segment without direction, which counts as no bend. Two
// points have no inner point, and the profile is then empty rather than just the two ends.
TEST_F(SpineBendProfile, ThePercentAndBendOfEveryInnerPointBetweenTwoZeroEnds)
{
    struct Case
    {
        const char* pName;
        std::vector<ZelVector3> points;
        CNode::BendProfile expected;
    };
    const Case cases[] = {
        {"bent", {{0, 0, 0}, {0, 0, 5}, {5, 0, 10}}, {{0.0f, 0.0f}, {0.2f, 45.0f}, {1.0f, 0.0f}}},
        {"straight", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 4}},
         {{0.0f, 0.0f}, {0.2f, 0.0f}, {0.3f, 0.0f}, {1.0f, 0.0f}}},
        {"turned back", {{0, 0, 0}, {0, 0, 5}, {0, 0, 1}}, {{0.0f, 0.0f}, {0.2f, 180.0f}, {1.0f, 0.0f}}},
        {"a repeated point", {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}}, {{0.0f, 0.0f}, {0.2f, 0.0f}, {1.0f, 0.0f}}},
        {"right angle", {{0, 0, 0}, {0, 0, 2}, {0, 3, 2}}, {{0.0f, 0.0f}, {0.2f, 90.0f}, {1.0f, 0.0f}}},
        {"two points", {{0, 0, 0}, {0, 0, 5}}, {}},
    };
    for (const Case& c : cases)
    {
        SetSpine(c.points);
        const CNode::BendProfile profile = Profile();
        // Stops the test on a size mismatch, since the loop below indexes both profiles by the
        // same counter.
        ASSERT_EQ(c.expected.size(), profile.size()) << c.pName;
        for (size_t i = 0; i < profile.size(); ++i)
        {
            EXPECT_NEAR(c.expected[i].first, profile[i].first, kTolerance) << c.pName << " " << i;
            // Bends are in degrees and reach 180, so they get a wider tolerance than the percents.
            EXPECT_NEAR(c.expected[i].second, profile[i].second, 1e-3f) << c.pName << " " << i;
        }
    }
}

TEST_F(SpineBendProfile, NoneForAForkedSpineOrWithoutALevel)
{
    // No spine has been set yet, so this covers the node without a level.
    EXPECT_TRUE(Profile().empty());
    SetSpine({{0, 0, 0}, {0, 0, 5}, {5, 0, 10}});
    // The same three points give three entries in the "bent" case, so the fork flag alone empties
    // the profile here.
    m_node.m_shape.m_uSpineFlags |= SpineShape::kFlagBifurcated;
    EXPECT_TRUE(Profile().empty());
}

} // namespace
