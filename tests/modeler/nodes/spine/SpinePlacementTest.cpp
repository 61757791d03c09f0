/*
 * Checks how a parent spine turns a start percent into a child's position, frames and distance,
 * using a level 0 filled in by hand so that expected values can be worked out on paper. Place runs
 * the computation and leaves its results in fixture members, which the tests read after a
 * successful call. Passing a generator brings in the masks its ids name, looked up in the model's
 * asset library. Rays against the branch surface are answered by a stub that records them, so
 * texture masks need no mesh. The segment search and the radius query are also called directly.
 */
#include "SpineFixture.h"

#include "../../node/StandInGenerator.h"
#include "../../node/StandInTreeModel.h"
#include "RandomTable.h"
#include "ZelBox.h"
#include "assets/SMaskAsset.h"
#include "../../StubAssetLibrary.h"
#include "node/NodeSkinVertex.h"
#include "node/NodeSkinVertexExtra.h"
#include "meshing/spine/SpinePart.h"
#include "nodes/spine/SpineSegmentSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
// Absolute, not relative. Around 40, the largest coordinate compared here, neighbouring floats lie
// about 4e-6 apart, so this leaves room for little more than a rounding step or two.
const float kTolerance = 1e-5f;

// The matrix is nine floats stored row by row, so row 2 starts at element 6. In the frames here
// row 2 is the axis along the spine.
ZelVector3 Row(const ZelMatrix3& m, int nRow)
{
    return ZelVector3::Load(m.m_af + 3 * nRow);
}

void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, const std::string& what)
{
    EXPECT_NEAR(expected.x, actual.x, kTolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, kTolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, kTolerance) << what;
}

// An asset library that knows a few masks and samples every mask image at
// one grey value.
class MaskLibrary : public StubAssetLibrary
{
public:
    // An unknown id gives null. A known one gives a pointer into the map, whose entries stay where
    // they are when others are added.
    SMaskAsset* GetMask(int nId) override
    {
        const auto it = m_masks.find(nId);
        return it != m_masks.end() ? &it->second : nullptr;
    }
    // Ignores the coordinates, so an image mask's answer depends on the grey value and the hit
    // alone.
    float SampleMask(const SMaskAsset&, float, float) const override { return m_fGrey; }

    std::map<int, SMaskAsset> m_masks;
    float m_fGrey = 0.0f;
};

// A spine whose surface answers every ray with one hit of given texture
// coordinates (the branch surface is not part of the skeleton).
class SurfaceSpine : public CSpineNode
{
public:
    // Both sets of texture coordinates are filled in even when the answer is a miss. A mask that
    // rejects a miss must therefore have looked at the return value, since the coordinates would
    // have passed.
    bool HitTestSurface(const ZelVector3& vOrigin, const ZelVector3& vDirection, float, NodeSkinVertex& hit,
                        NodeSkinVertexExtra&, uint32_t, float fStop, PlacementContext* pContext, int&) override
    {
        ++m_nRays;
        m_vOrigin = vOrigin;
        m_vDirection = vDirection;
        m_fStop = fStop;
        m_bContext = pContext != nullptr;
        hit.m_afTexCoord[0] = m_afBase[0];
        hit.m_afTexCoord[1] = m_afBase[1];
        hit.m_afDetailTexCoord[0] = m_afDetail[0];
        hit.m_afDetailTexCoord[1] = m_afDetail[1];
        return m_bHit;
    }

    bool m_bHit = true;
    // The two sets mirror each other, so a rectangle with U up to 0.5 and V from 0.5 holds the
    // base point (0.25, 0.75) but not the detail point (0.75, 0.25). This shows which layer a mask
    // reads.
    float m_afBase[2] = {0.25f, 0.75f};
    float m_afDetail[2] = {0.75f, 0.25f};
    int m_nRays = 0;
    ZelVector3 m_vOrigin;
    ZelVector3 m_vDirection;
    float m_fStop = 0.0f;
    // Starts as true, so finding it false later proves that a ray arrived without a placement
    // record.
    bool m_bContext = true;
};

// The frame is the identity, so its row 2 points up Z. The full radius is twice the radius, which
// keeps the two apart in the radius test.
SpineVertex MakePoint(const ZelVector3& vPosition, float fPercent, float fDistance, float fRadius)
{
    SpineVertex point;
    point.m_vPosition = vPosition;
    point.m_mFrame.SetIdentity();
    point.m_fPercent = fPercent;
    point.m_fDistance = fDistance;
    point.m_fRadius = fRadius;
    point.m_fFullRadius = 2.0f * fRadius;
    return point;
}

// A parent spine with a hand-filled level 0: part 0 runs from the origin up
// Z to z = 4 (percents 0 .. 1, radius 1 falling to 0.5); a bifurcated one
// has forks from z = 2 (percent 0.5) sideways to +X and -X.
class SpinePlacement : public ::testing::Test
{
protected:
    SpinePlacement()
    {
        ApplySpineTemplateDefaults(m_spine);
        m_spine.m_shape.m_fLength = 4.0f;
        m_spine.m_mesh.m_vLods.resize(1);
        m_spine.m_mesh.m_vLods[0].m_apParts[0] = std::make_unique<SpinePart>();
        for (int i = 0; i <= 4; ++i)
        {
            const float f = static_cast<float>(i);
            // Point 2, for example, lies at z = 2 with percent 0.5, distance 2 and radius 0.75.
            Spine(0).push_back(MakePoint(ZelVector3(0.0f, 0.0f, f), f / 4.0f, f, 1.0f - f / 8.0f));
        }
        m_pGenerator = m_model.AddGenerator("Branch", 2);
        m_model.m_pAssetLibrary = &m_library;
    }

    // The part must already exist: part 0 always does, parts 1 and 2 only after Bifurcate.
    std::vector<SpineVertex>& Spine(int nPart) { return m_spine.m_mesh.m_vLods[0].m_apParts[nPart]->m_vSpine; }

    // Part 0 keeps its points above the fork, so a child placed beyond percent 0.5 has to be sent
    // to a fork by the flag and the side, not because the trunk ran out.
    void Bifurcate()
    {
        m_spine.m_shape.m_uSpineFlags |= SpineShape::kFlagBifurcated;
        m_spine.m_shape.m_fBifurcationPercent = 0.5f;
        for (int p = 1; p <= 2; ++p)
        {
            m_spine.m_mesh.m_vLods[0].m_apParts[p] = std::make_unique<SpinePart>();
            const float fSide = p == 1 ? 1.0f : -1.0f;
            // The fork points continue the trunk's percents and distances: i = 3 gives percent
            // 0.75, distance 3 and x = 1 or -1, still at z = 2.
            for (int i = 2; i <= 4; ++i)
            {
                const float f = static_cast<float>(i);
                Spine(p).push_back(
                    MakePoint(ZelVector3(fSide * (f - 2.0f), 0.0f, 2.0f), f / 4.0f, f, 0.5f));
            }
        }
    }

    // Without a generator no masks apply. The members keep values from earlier calls, so tests
    // look at them only after this has returned true.
    bool Place(float fStart, uint32_t uiSide = 0, CNodeGenerator* pGenerator = nullptr, float fAngle = 0.0f)
    {
        return m_spine.ComputeChildFrame(fStart, fAngle, m_vPosition, m_matFrame, m_matSecond, m_fDistance,
                                         &m_context, uiSide, pGenerator, true);
    }

    // Opens every upper bound to 1 and leaves the lower ones at the asset's defaults; tests narrow
    // what they need. The id is listed with the generator at once, so the mask counts from the
    // next placement on. The reference stays valid while other masks are added, and changes made
    // through it take effect.
    SMaskAsset& AddMask(int nId, int nType)
    {
        SMaskAsset& mask = m_library.m_masks[nId];
        mask.ID = nId;
        mask.Type = nType;
        mask.MaxElevation = 1.0f;
        mask.MaxSlope = 1.0f;
        mask.MaxU = 1.0f;
        mask.MaxV = 1.0f;
        mask.AbsMaxElevation = 1.0f;
        mask.UseRelative = true;
        m_pGenerator->m_vMaskIds.push_back(nId);
        return mask;
    }

    // Members are built in this order and destroyed in reverse, so the application, library and
    // model outlive the spine that uses them.
    RecordingSysApp m_app;
    MaskLibrary m_library;
    StandInTreeModel m_model;
    StandInGenerator* m_pGenerator = nullptr;
    SurfaceSpine m_spine;
    ZelVector3 m_vPosition;
    ZelMatrix3 m_matFrame;
    ZelMatrix3 m_matSecond;
    float m_fDistance = 0.0f;
    PlacementContext m_context;
};

TEST_F(SpinePlacement, SegmentSearchAlongTheSpine)
{
    struct Case
    {
        float fX;
        bool bFound;
        int nEarlier;
        int nLater;
        float fFraction;
    };
    // The later point is the first whose percent reaches x, so a percent that falls exactly on a
    // point belongs to the segment ending there, with fraction 1. For x = 0.6 the segment runs
    // from 0.5 to 0.75, giving 0.1 / 0.25 = 0.4. The first point is its own earlier neighbour.
    const Case cases[] = {
        {0.0f, true, 0, 0, 1.0f}, // the first point itself
        {0.6f, true, 2, 3, 0.4f},
        {0.75f, true, 2, 3, 1.0f},
        {1.0f, true, 3, 4, 1.0f},
        {1.0000001f, true, 3, 4, 1.0f}, // within the allowance
        {1.000001f, false, 0, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        const std::string what = "x " + std::to_string(c.fX);
        const SpineVertex* pLater = nullptr;
        const SpineVertex* pEarlier = nullptr;
        float fFraction = 0.0f;
        // An index of -1 is impossible as a result, so one the search failed to set would be
        // noticed.
        int nLater = -1;
        int nEarlier = -1;
        PlacementContext segment;
        ASSERT_EQ(c.bFound, m_spine.SegmentSearch().FindSegment(c.fX, pLater, pEarlier, fFraction, &segment, 0, nLater,
                                                                nEarlier, false))
            << what;
        if (!c.bFound)
            continue;
        EXPECT_EQ(c.nEarlier, nEarlier) << what;
        EXPECT_EQ(c.nLater, nLater) << what;
        EXPECT_NEAR(c.fFraction, fFraction, 1e-4f) << what;
        EXPECT_EQ(c.nEarlier, segment.m_nPointIndex) << what;
        // Neighbouring points lie 1 apart.
        EXPECT_NEAR(static_cast<float>(c.nLater - c.nEarlier) * c.fFraction, segment.m_fDistance, 1e-4f) << what;
    }
}

// Every spine below, searched at each of its percents, just either side of
// them, at the edges of the search's allowance and far outside, must give the
// point the plain first-match scan gives. Out-of-order percents (a welded
// spine, one running backwards) are where a halving search would go wrong.
TEST_F(SpinePlacement, SegmentSearchFindsThePointAPlainScanFinds)
{
    // A spine can be marked as welded by its shape flag or by its level's own mark. The two are
    // tried separately, as either alone must make the search cope with unsorted percents.
    enum Welding
    {
        kNone,
        kFlag,
        kWelded
    };
    struct Case
    {
        const char* pName;
        std::vector<float> vPercents;
        Welding eWelding;
    };
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    // In the welded list at x = 0.3 the scan stops at index 1. A halving search that looked at
    // index 3 first would see 0.2, move right and end at index 4. The broken tail holds percents
    // that are not numbers, which no comparison matches, so x = 1 finds nothing there.
    const Case cases[] = {
        {"rising", {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, kNone},
        {"repeats", {0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f}, kNone},
        {"all equal", {0.5f, 0.5f, 0.5f}, kNone},
        {"one point", {0.3f}, kNone},
        {"trimmed", {0.2f, 0.3f, 0.6f}, kNone},
        {"broken tail", {0.0f, 0.5f, fNan, fNan}, kNone},
        {"welded flag", {0.0f, 0.3f, 0.1f, 0.2f, 0.8f, 1.0f}, kFlag},
        {"welded", {0.0f, 0.3f, 0.1f, 0.2f, 0.8f, 1.0f}, kWelded},
        {"backwards", {0.0f, -0.25f, -0.5f, -0.5f}, kNone},
    };
    const float fInf = std::numeric_limits<float>::infinity();
    for (const Case& c : cases)
    {
        std::vector<SpineVertex>& spine = Spine(0);
        spine.clear();
        for (size_t i = 0; i < c.vPercents.size(); ++i)
            spine.push_back(MakePoint(ZelVector3(0.0f, 0.0f, static_cast<float>(i)), c.vPercents[i],
                                      static_cast<float>(i), 1.0f));
        // Assigns the whole flag byte and the mark, so nothing from the previous case survives.
        m_spine.m_shape.m_uSpineFlags = c.eWelding == kFlag ? SpineShape::kFlagWelding : 0;
        m_spine.m_mesh.m_vLods[0].m_bWelded = c.eWelding == kWelded;

        std::vector<float> xs = {-1.0f, 0.0f, 1.0f, 2.0f, -fInf, fInf, fNan};
        for (float p : c.vPercents)
        {
            // These offsets lie at the allowance of 1e-7, beyond it and below the percent. The
            // neighbouring floats on both sides are added because the subtraction rounds, and a
            // result could flip within a single step.
            for (float x : {p, p + 1e-7f, p + 2e-7f, p - 1e-7f})
            {
                xs.push_back(x);
                xs.push_back(std::nextafter(x, fInf));
                xs.push_back(std::nextafter(x, -fInf));
            }
        }
        for (float x : xs)
        {
            const std::string what = std::string(c.pName) + " at x " + std::to_string(x);
            // The reference scan: take off the allowance, then accept the first percent not below
            // the result. If x is not a number every comparison is false and nothing is found,
            // while minus infinity finds the first point.
            const float t = x - 0.0000001f;
            int nExpected = -1;
            for (size_t i = 0; i < spine.size() && nExpected < 0; ++i)
            {
                if (t <= spine[i].m_fPercent)
                    nExpected = static_cast<int>(i);
            }

            const SpineVertex* pLater = nullptr;
            const SpineVertex* pEarlier = nullptr;
            float fFraction = 0.0f;
            int nLater = -1;
            int nEarlier = -1;
            PlacementContext segment;
            ASSERT_EQ(nExpected >= 0, m_spine.SegmentSearch().FindSegment(x, pLater, pEarlier, fFraction, &segment, 0,
                                                                          nLater, nEarlier, false))
                << what;
            if (nExpected < 0)
                continue;
            EXPECT_EQ(nExpected, nLater) << what;
            // The earlier point is the one before, held at 0 when the match is the first point.
            EXPECT_EQ(std::max(nExpected - 1, 0), nEarlier) << what;
            // The search hands out pointers into the spine's own points, not copies.
            EXPECT_EQ(&spine[static_cast<size_t>(nLater)], pLater) << what;
            EXPECT_EQ(nEarlier, segment.m_nPointIndex) << what;
        }
    }
}

TEST_F(SpinePlacement, PlacesAChildOnTheSpine)
{
    // It is added to the distance along this spine: 0.6 of the length 4 is 2.4, and 3 + 2.4 gives
    // the 5.4 expected below.
    m_spine.m_fPlacementScratch = 3.0f; // the spine's own distance from the tree's base
    ASSERT_TRUE(Place(0.6f, 0, nullptr, 0.25f));
    ExpectNear(ZelVector3(0.0f, 0.0f, 2.4f), m_vPosition, "position");
    EXPECT_NEAR(5.4f, m_fDistance, 1e-4f);
    EXPECT_EQ(2, m_context.m_nPointIndex);
    EXPECT_NEAR(0.4f, m_context.m_fDistance, 1e-4f);
    // A quarter turn about the spine.
    ExpectNear(ZelVector3(0.0f, 1.0f, 0.0f), Row(m_matSecond, 0), "second frame");
    ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), Row(m_matSecond, 2), "second frame");
    // Outside growth mode both frames come from the same spine, so they must agree exactly.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m_matSecond.m_af[i], m_matFrame.m_af[i]);

    ASSERT_TRUE(Place(0.0f));
    ExpectNear(ZelVector3(0.0f, 0.0f, 0.0f), m_vPosition, "at 0 the first point");
    EXPECT_FALSE(Place(1.000001f)) << "beyond the tip";

    m_spine.m_mesh.m_vLods.clear();
    EXPECT_FALSE(Place(0.5f)) << "no levels";
}

TEST_F(SpinePlacement, GrowthModeSearchesTheFullSpineBeyondTheGrownOne)
{
    // Grown to half: the spine ends at percent 0.5, the full spine runs on.
    SpinePart& part = *m_spine.m_mesh.m_vLods[0].m_apParts[0];
    // Copied before the spine is cut, so the full spine keeps all five points. Turning its frames
    // afterwards makes them distinguishable from the grown spine's upright ones.
    part.m_vFullSpine = part.m_vSpine;
    for (SpineVertex& point : part.m_vFullSpine)
        point.m_mFrame.RotateX(90.0f);
    part.m_vSpine.resize(3);
    // The full spine is already filled in here, so this failure shows that only the growth flag
    // opens it to the search.
    EXPECT_FALSE(Place(0.75f));
    m_spine.m_shape.m_uSpineFlags |= SpineShape::kFlagGrowthMode;
    ASSERT_TRUE(Place(0.75f));
    ExpectNear(ZelVector3(0.0f, 0.0f, 3.0f), m_vPosition, "on the full spine");
    // Within the grown part the second frame follows the grown spine and
    // the frame the full one.
    ASSERT_TRUE(Place(0.25f));
    ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), Row(m_matSecond, 2), "second frame");
    ExpectNear(ZelVector3(0.0f, -1.0f, 0.0f), Row(m_matFrame, 2), "frame");
}

TEST_F(SpinePlacement, ForkSides)
{
    Bifurcate();
    struct Case
    {
        float fX;
        uint32_t uiSide;
        int nPart;
        ZelVector3 vPosition;
    };
    // Below the fork both sides lead to the trunk. Beyond it side 0 picks part 1 and side 1 picks
    // part 2; side 6 is binary 110 with bit 0 clear, so it picks part 1 as well.
    const Case cases[] = {
        {0.25f, 0u, 0, ZelVector3(0.0f, 0.0f, 1.0f)},
        {0.25f, 1u, 0, ZelVector3(0.0f, 0.0f, 1.0f)},
        {0.75f, 0u, 1, ZelVector3(1.0f, 0.0f, 2.0f)},
        {0.75f, 1u, 2, ZelVector3(-1.0f, 0.0f, 2.0f)},
        {0.75f, 6u, 1, ZelVector3(1.0f, 0.0f, 2.0f)}, // bit 0 only
    };
    for (const Case& c : cases)
    {
        const std::string what = "x " + std::to_string(c.fX) + " side " + std::to_string(c.uiSide);
        // Reset so that a part left from the previous case cannot pass for this one.
        m_context.m_nPart = -1;
        ASSERT_TRUE(Place(c.fX, c.uiSide)) << what;
        EXPECT_EQ(c.nPart, m_context.m_nPart) << what;
        ExpectNear(c.vPosition, m_vPosition, what);
    }
}

TEST_F(SpinePlacement, TheSpinesSinkMovesChildrenBackAlongItsSecondPoint)
{
    // Only this point is turned, while the child sits at point 2, whose own axis is still +Z. A
    // shift along Y can therefore come from the second point alone.
    Spine(0)[1].m_mFrame.RotateX(-90.0f); // second point's axis 2: (0, 1, 0)
    m_spine.SetSink(0.5f);
    // The sink is scaled by the node's size: 0.5 * 2 = 1 unit backwards, from (0, 0, 2) to (0, -1,
    // 2).
    m_spine.m_fLocalSizeScalar = 2.0f;
    ASSERT_TRUE(Place(0.5f));
    ExpectNear(ZelVector3(0.0f, -1.0f, 2.0f), m_vPosition, "sunk");
}

TEST_F(SpinePlacement, RadiusAtAPercent)
{
    // The value 7 marks an output that was not written. It survives when the percent is off the
    // spine or there are no levels, and is overwritten in the other cases.
    float fFull = 7.0f;
    // Percent 0.5 falls on point 2 with radius 0.75 and full radius 1.5. Both are scaled by 0.85,
    // to 0.6375 and 1.275.
    EXPECT_NEAR(0.85f * 0.75f, m_spine.GetRadiusAt(0.5f, 0, fFull), kTolerance);
    EXPECT_NEAR(0.85f * 1.5f, fFull, kTolerance);

    fFull = 7.0f;
    EXPECT_EQ(0.0f, m_spine.GetRadiusAt(1.5f, 0, fFull)) << "off the spine";
    EXPECT_EQ(7.0f, fFull);

    m_spine.m_mesh.m_vLods[0].m_bNoBranch = true;
    EXPECT_EQ(0.0f, m_spine.GetRadiusAt(0.5f, 0, fFull));
    EXPECT_EQ(0.0f, fFull);

    // The level still has no branch at this point, so a result of -1 and not 0 shows that the
    // missing geometry type takes precedence.
    m_spine.SetRecordValue(CSpineNode::kGeometryTypesBranch, ZelVariant::FromBool(false), nullptr);
    EXPECT_EQ(-1.0f, m_spine.GetRadiusAt(0.5f, 0, fFull)) << "without branch geometry";
    EXPECT_EQ(-1.0f, fFull);

    // Switched back on, as otherwise the -1 for missing branch geometry would hide the answer for
    // a spine without levels.
    m_spine.SetRecordValue(CSpineNode::kGeometryTypesBranch, ZelVariant::FromBool(true), nullptr);
    m_spine.m_mesh.m_vLods.clear();
    fFull = 7.0f;
    EXPECT_EQ(0.0f, m_spine.GetRadiusAt(0.5f, 0, fFull)) << "no levels";
    EXPECT_EQ(7.0f, fFull);
}

TEST_F(SpinePlacement, AnExclusiveFullElevationMaskRejectsEveryPointInTheBox)
{
    m_spine.SetBounds(ZelBox(-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 4.0f));
    SMaskAsset& mask = AddMask(5, 0);
    // Includes both ends of the spine, because the limits of the range count as inside.
    for (float fX : {0.0f, 0.3f, 0.5f, 1.0f})
        EXPECT_TRUE(Place(fX, 0, m_pGenerator)) << fX;
    mask.Exclusive = true;
    for (float fX : {0.0f, 0.3f, 0.5f, 1.0f})
        EXPECT_FALSE(Place(fX, 0, m_pGenerator)) << fX;
}

TEST_F(SpinePlacement, ElevationAndSlopeRanges)
{
    m_spine.SetBounds(ZelBox(-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 4.0f));
    struct Case
    {
        const char* pName;
        bool bRelative;
        float fMin, fMax;     // elevation
        float fMinSlope, fMaxSlope;
        float fX;
        bool bPass;
    };
    // With the box from z = 0 to 4, percent 0.2 lies at z = 0.8, a relative elevation of 0.2,
    // which is below 0.25. Percent 0.8 lies at z = 3.2, above the absolute limit of 3. Swapped
    // bounds still accept 0.7, so their order does not matter.
    const Case cases[] = {
        {"relative, inside", true, 0.25f, 0.75f, 0.0f, 1.0f, 0.5f, true},
        {"relative, below", true, 0.25f, 0.75f, 0.0f, 1.0f, 0.2f, false},
        {"relative, swapped bounds", true, 0.75f, 0.25f, 0.0f, 1.0f, 0.7f, true},
        {"absolute, inside", false, 1.0f, 3.0f, 0.0f, 1.0f, 0.5f, true},
        {"absolute, above", false, 1.0f, 3.0f, 0.0f, 1.0f, 0.8f, false},
        {"upright spine, flat slopes only", true, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, false},
    };
    for (const Case& c : cases)
    {
        // The ids are cleared along with the masks, since AddMask would otherwise list the same id
        // once more in every case.
        m_library.m_masks.clear();
        m_pGenerator->m_vMaskIds.clear();
        SMaskAsset& mask = AddMask(1, 0);
        mask.UseRelative = c.bRelative;
        mask.MinElevation = mask.AbsMinElevation = c.fMin;
        mask.MaxElevation = mask.AbsMaxElevation = c.fMax;
        mask.MinSlope = c.fMinSlope;
        mask.MaxSlope = c.fMaxSlope;
        EXPECT_EQ(c.bPass, Place(c.fX, 0, m_pGenerator)) << c.pName;
    }
}

TEST_F(SpinePlacement, TheSamePointDrawsTheSameJitter)
{
    // Absolute range [0, 1] at z = 0.9 with full fuzziness: the point passes
    // exactly when 0.9 + (2r - 1) stays in the range, r keyed on y + x + z.
    SMaskAsset& mask = AddMask(1, 0);
    mask.UseRelative = false;
    mask.Fuzziness = 1.0f;
    // Percent 0 lands exactly on this point, so the position that seeds the jitter is known
    // without interpolation.
    Spine(0)[0].m_vPosition = ZelVector3(0.37f, -0.12f, 0.9f);
    const ZelVector3 v = Spine(0)[0].m_vPosition;
    const float r = RandomTable[RandomStream::PointSeed(v.y, v.x, v.z) % 9999 + 1];
    // The shift is zero at r = 0.5. From z = 0.9 the point stays within the range for r from about
    // 0.05 to 0.55. The expected answer is worked out from the table instead of being written
    // down.
    const float z = v.z + (2.0f * r - 1.0f);
    const bool bExpected = 0.0f <= z && z <= 1.0f;
    // Repeated because the draw must depend on the position alone; a random stream that advanced
    // with each call could change the answer.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bExpected, Place(0.0f, 0, m_pGenerator)) << "r " << r;
}

TEST_F(SpinePlacement, TextureRectangleAndImageMasksCastOntoTheSurface)
{
    struct Case
    {
        const char* pName;
        int nType;
        int nLayer;
        float fMinU, fMaxU, fMinV, fMaxV;
        float fGrey;
        bool bHit;
        bool bPass;
    };
    // A grey of 0.5 is just enough for an image mask and 0.49 is not. The miss uses a rectangle
    // that covers everything, so only the missing hit can reject it.
    const Case cases[] = {
        {"base coordinates inside", 1, 0, 0.0f, 0.5f, 0.5f, 1.0f, 0.0f, true, true},
        {"detail coordinates outside", 1, 1, 0.0f, 0.5f, 0.5f, 1.0f, 0.0f, true, false},
        {"no hit", 1, 0, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, false, false},
        {"image bright", 2, 0, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, true, true},
        {"image dark", 2, 0, 0.0f, 1.0f, 0.0f, 1.0f, 0.49f, true, false},
        {"unknown kind", 7, 0, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, true, false},
    };
    for (const Case& c : cases)
    {
        m_library.m_masks.clear();
        m_pGenerator->m_vMaskIds.clear();
        SMaskAsset& mask = AddMask(2, c.nType);
        mask.Layer = c.nLayer;
        mask.MinU = c.fMinU;
        mask.MaxU = c.fMaxU;
        mask.MinV = c.fMinV;
        mask.MaxV = c.fMaxV;
        m_library.m_fGrey = c.fGrey;
        m_spine.m_bHit = c.bHit;
        EXPECT_EQ(c.bPass, Place(0.5f, 0, m_pGenerator)) << c.pName;
        mask.Exclusive = true;
        // Exclusive flips the final answer in every case, so even a miss or an unknown kind lets
        // the child through.
        EXPECT_EQ(!c.bPass, Place(0.5f, 0, m_pGenerator)) << c.pName << ", exclusive";
    }
    // The ray: the spine direction turned a quarter about -X, reversed, from
    // ten lengths back, stopping at one length, without a placement record.
    EXPECT_GT(m_spine.m_nRays, 0);
    ExpectNear(ZelVector3(0.0f, -1.0f, 0.0f), m_spine.m_vDirection, "ray direction");
    ExpectNear(ZelVector3(0.0f, 40.0f, 2.0f), m_spine.m_vOrigin, "ray origin");
    EXPECT_EQ(4.0f, m_spine.m_fStop);
    EXPECT_FALSE(m_spine.m_bContext);
}

TEST_F(SpinePlacement, MasksThatNameNothingOrHaveNoLibraryAreSkipped)
{
    m_spine.SetBounds(ZelBox(-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 4.0f));
    m_pGenerator->m_vMaskIds.push_back(99);
    EXPECT_TRUE(Place(0.5f, 0, m_pGenerator));
    // The id 99 is still listed in front of this mask, so the rejection below shows that an
    // unknown id is skipped without ending the walk over the rest.
    AddMask(5, 0).Exclusive = true;
    EXPECT_FALSE(Place(0.5f, 0, m_pGenerator));
    // The exclusive mask that has just rejected this point remains listed, so success now can only
    // come from the missing library.
    m_model.m_pAssetLibrary = nullptr;
    EXPECT_TRUE(Place(0.5f, 0, m_pGenerator)) << "no library, no masks";
}

} // namespace
