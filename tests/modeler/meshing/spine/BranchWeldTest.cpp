// The weld of a straight branch up the z axis onto a floor below it: which
// ring the weld settles on, the flare between it and the landed base ring,
// what a failed weld leaves, the blend set taken from the floor, and the
// spine points left inside the parent.

#include "meshing/spine/BranchWeld.h"
#include "ZelBox.h"
#include "meshing/spine/WeldSurface.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int32_t kPoints = 6;
constexpr int32_t kRing = 5; // four segments, the seam vertex twice
constexpr float kRadius = 0.5f;

// The plane z = m_fZ seen from above: texture coordinates are the hit's x
// and y, the detail source twice that. nKind reports the fork by side of x
// when m_bForksBySide.
class Floor : public WeldSurface
{
public:
    bool CastRay(const ZelVector3& vOrigin, const ZelVector3& vDirection, float, NodeSkinVertex& hit,
                 NodeSkinVertexExtra& hitExtra, int& nKind) override
    {
        nKind = 0;
        if (!m_bThere || vDirection.z >= 0.0f)
            return false;
        const ZelVector3 vHit = vOrigin + vDirection * ((m_fZ - vOrigin.z) / vDirection.z);
        if (m_bForksBySide)
            nKind = vHit.x >= 0.0f ? 1 : 2;
        vHit.Store(hit.m_afPosition);
        hit.m_afTexCoord[0] = vHit.x;
        hit.m_afTexCoord[1] = vHit.y;
        ZelVector3(0.0f, 0.0f, 1.0f).Store(hit.m_afNormal);
        hitExtra.m_afDetailSource[0] = 2.0f * vHit.x;
        hitExtra.m_afDetailSource[1] = 2.0f * vHit.y;
        for (int k = 0; k < 2; ++k)
        {
            hitExtra.m_afBaseUSpan[k] = k == 0 ? -10.0f : 10.0f;
            hitExtra.m_afDetailUSpan[k] = k == 0 ? -10.0f : 10.0f;
        }
        return true;
    }

    bool m_bThere = true;
    float m_fZ = -0.5f;
    bool m_bForksBySide = false;
};

// Points at z = 0 .. 5 one unit apart, each with a round ring of radius 0.5
// and blend weight 1; a frond range over points 2 .. 5.
struct StraightBranch
{
    StraightBranch()
    {
        m_spine.resize(kPoints);
        EXPECT_TRUE(m_skin.ResizeVertices(kPoints * kRing));
        for (int32_t i = 0; i < kPoints; ++i)
        {
            SpineVertex& point = m_spine[static_cast<size_t>(i)];
            point.m_vPosition = ZelVector3(0.0f, 0.0f, static_cast<float>(i));
            point.m_mFrame.SetIdentity();
            point.m_fDistance = static_cast<float>(i);
            point.m_fPercent = static_cast<float>(i) / 5.0f;
            point.m_nFirstRingVertex = i * kRing;
            point.m_nRingVertexCount = kRing;
            for (int32_t j = 0; j < kRing; ++j)
            {
                const float a = 6.2831853f * static_cast<float>(j) / static_cast<float>(kRing - 1);
                NodeSkinVertex& vertex = m_skin.GetVertices()[i * kRing + j];
                ZelVector3(kRadius * std::cos(a), kRadius * std::sin(a), static_cast<float>(i))
                    .Store(vertex.m_afPosition);
                vertex.m_afBlendTexCoord[2] = 1.0f;
            }
        }
        m_input.m_nWeldSamples = 1;
        m_input.m_fWeldDistance = 5.0f;
        m_input.m_fSpineLength = 5.0f;
        m_fronds.m_nStart = 2;
        m_fronds.m_nEnd = 5;
    }

    bool Weld() { return BranchWeld::Weld(m_settings, m_input, m_floor, m_spine, m_skin, m_bounds, m_fronds); }
    ZelVector3 Position(int32_t nPoint, int32_t j) const
    {
        const SpineVertex& point = m_spine[static_cast<size_t>(nPoint)];
        return ZelVector3::Load(m_skin.GetVertices()[point.m_nFirstRingVertex + j].m_afPosition);
    }
    const NodeSkinVertex& Vertex(int32_t nPoint, int32_t j) const
    {
        return m_skin.GetVertices()[m_spine[static_cast<size_t>(nPoint)].m_nFirstRingVertex + j];
    }
    std::vector<float> AllPositions() const
    {
        std::vector<float> values;
        for (uint32_t v = 0; v < m_skin.GetVertexCount(); ++v)
            values.insert(values.end(), m_skin.GetVertices()[v].m_afPosition, m_skin.GetVertices()[v].m_afPosition + 3);
        return values;
    }

    SpineMeshSettings m_settings;
    BranchWeldInput m_input;
    Floor m_floor;
    std::vector<SpineVertex> m_spine;
    NodeSkin m_skin;
    ZelBox m_bounds;
    BranchWeld::FrondRange m_fronds;
};

TEST(BranchWeld, TheWeldRingIsTheFirstWhoseSpokesReachTheFloorAndTheFlareJoinsItToTheBase)
{
    // A spoke from ring r reaches the floor at depth d within 2r when
    // r + d <= 2r: the floor's depth sets the weld ring a classic weld
    // climbs to; a growth-friendly weld tries the weld samples' ring only.
    struct Case
    {
        const char* pWhat;
        float fFloor;
        bool bGrowthFriendly;
        int32_t nWeldSamples;
        float fWeldDistance;
        int32_t nWeldRing; // 0: the weld fails
    };
    const Case cases[] = {
        {"a near floor welds at the weld samples' ring", -0.5f, false, 1, 5.0f, 1},
        {"a deeper floor: the classic weld climbs", -2.5f, false, 1, 5.0f, 3},
        {"the climb stops past twice the weld distance", -2.5f, false, 1, 0.5f, 0},
        {"the climb stops at the spine's end", -20.0f, false, 1, 50.0f, 0},
        {"growth friendly does not climb", -2.5f, true, 1, 5.0f, 0},
        {"growth friendly on a reaching ring", -2.5f, true, 3, 5.0f, 3},
        {"growth friendly needs weld samples", -0.5f, true, 0, 5.0f, 0},
        {"weld samples past the spine", -0.5f, false, kPoints, 5.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        StraightBranch fixture;
        fixture.m_floor.m_fZ = c.fFloor;
        fixture.m_settings.m_bGrowthFriendlyWeld = c.bGrowthFriendly;
        fixture.m_input.m_nWeldSamples = c.nWeldSamples;
        fixture.m_input.m_fWeldDistance = c.fWeldDistance;
        const std::vector<float> before = fixture.AllPositions();
        if (c.nWeldRing == 0)
        {
            EXPECT_FALSE(fixture.Weld());
            EXPECT_EQ(before, fixture.AllPositions());
            EXPECT_EQ(static_cast<size_t>(kPoints), fixture.m_spine.size());
            EXPECT_FALSE(fixture.m_bounds.IsValid());
            continue;
        }
        ASSERT_TRUE(fixture.Weld());
        const float w = static_cast<float>(c.nWeldRing);
        for (int32_t k = 0; k < kPoints; ++k)
        {
            // The flare is the straight line from the landed base vertex to
            // the weld ring's; rings from the weld ring up stay.
            const float fExpected = k == 0 ? c.fFloor : k < c.nWeldRing ? c.fFloor + (w - c.fFloor) * k / w : k;
            for (int32_t j = 0; j < kRing; ++j)
            {
                EXPECT_NEAR(fExpected, fixture.Position(k, j).z, 1e-5f) << k << " " << j;
                EXPECT_NEAR(kRadius, std::hypot(fixture.Position(k, j).x, fixture.Position(k, j).y), 1e-5f);
            }
        }
        EXPECT_NEAR(c.fFloor, fixture.m_bounds.m_vMin.z, 1e-5f);
        EXPECT_NEAR(c.fFloor, fixture.m_bounds.m_vMax.z, 1e-5f);
        // The base point sits at the centre of its landed ring, re-measured.
        EXPECT_NEAR(c.fFloor, fixture.m_spine[0].m_vPosition.z, 1e-5f);
        EXPECT_NEAR(-c.fFloor, fixture.m_spine[0].m_fDistance, 1e-5f);
        EXPECT_NEAR(-c.fFloor / 5.0f, fixture.m_spine[0].m_fPercent, 1e-5f);
    }
}

TEST(BranchWeld, RingsWithoutVerticesAreNeitherReadNorWelded)
{
    StraightBranch emptyBase;
    emptyBase.m_spine[0].m_nRingVertexCount = 0;
    const std::vector<float> before = emptyBase.AllPositions();
    EXPECT_FALSE(emptyBase.Weld());
    EXPECT_EQ(before, emptyBase.AllPositions());

    // An empty ring where the weld ring would be: the classic weld climbs
    // past it, the growth-friendly one fails.
    for (const bool bGrowthFriendly : {false, true})
    {
        SCOPED_TRACE(bGrowthFriendly);
        StraightBranch fixture;
        fixture.m_spine[1].m_nRingVertexCount = 0;
        fixture.m_settings.m_bGrowthFriendlyWeld = bGrowthFriendly;
        EXPECT_EQ(!bGrowthFriendly, fixture.Weld());
        if (!bGrowthFriendly)
        {
            EXPECT_NEAR(2.0f, fixture.Position(2, 0).z, 1e-5f); // the weld ring is ring 2
        }
    }

    const StraightBranch& branch = emptyBase;
    NodeSkinVertex vertex;
    NodeSkinVertexExtra extra;
    vertex.m_afPosition[0] = 7.0f;
    EXPECT_FALSE(BranchWeld::InterpolateRingVertex(branch.m_spine, branch.m_skin, 0.5f, 0, vertex, extra));
    EXPECT_FALSE(BranchWeld::InterpolateRingVertex(branch.m_spine, branch.m_skin, 0.5f, kPoints, vertex, extra));
    EXPECT_EQ(7.0f, vertex.m_afPosition[0]);
    // Half way round a four-segment ring: vertex 2, at -x.
    ASSERT_TRUE(BranchWeld::InterpolateRingVertex(branch.m_spine, branch.m_skin, 0.5f, 1, vertex, extra));
    EXPECT_NEAR(0.0f, Distance(ZelVector3(-kRadius, 0.0f, 1.0f), ZelVector3::Load(vertex.m_afPosition)), 1e-5f);
}

TEST(BranchWeld, TheFloorsTextureIsPulledUpOnlyWhereTheBlendIsAllowed)
{
    // Blend weights: 0 on the landed base ring, rising up the branch when
    // the parent's texture is pulled; 1 on every ring when unblended.
    struct Case
    {
        const char* pWhat;
        int32_t nStyle;
        bool bParentIsSpine;
        bool bOtherMaterial;
        bool bForksBySide;
        bool bPulled;
        bool bBlended;
    };
    const Case cases[] = {
        {"standard onto a spine parent", 0, true, false, false, true, true},
        {"standard onto another kind of parent", 0, false, false, false, true, false},
        {"standard onto another material", 0, true, true, false, false, false},
        {"forced onto another kind of parent", 1, false, false, false, true, true},
        {"forced across both forks", 1, true, false, true, false, true},
        {"off", 2, true, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        StraightBranch fixture;
        fixture.m_settings.m_nWeldBlendStyle = c.nStyle;
        fixture.m_settings.m_fWeldTexturePull = 0.2f;
        fixture.m_input.m_bParentIsSpine = c.bParentIsSpine;
        fixture.m_input.m_bOtherMaterial = c.bOtherMaterial;
        fixture.m_floor.m_bForksBySide = c.bForksBySide;
        ASSERT_TRUE(fixture.Weld());
        for (int32_t j = 0; j < kRing; ++j)
        {
            const NodeSkinVertex& base = fixture.Vertex(0, j);
            EXPECT_EQ(base.m_afPosition[0], base.m_afBlendTexCoord[0]) << j;
            EXPECT_EQ(base.m_afPosition[1], base.m_afBlendTexCoord[1]) << j;
            if (c.bBlended)
            {
                EXPECT_EQ(0.0f, base.m_afBlendTexCoord[2]) << j;
                EXPECT_EQ(2.0f * base.m_afPosition[0], base.m_afBlendDetailTexCoord[0]) << j;
            }
            else
                EXPECT_EQ(1.0f, base.m_afBlendTexCoord[2]) << j;
        }
        float fLast = 0.0f;
        for (int32_t k = 1; k < kPoints; ++k)
        {
            const float fWeight = fixture.Vertex(k, 0).m_afBlendTexCoord[2];
            if (!c.bBlended)
                EXPECT_EQ(1.0f, fWeight) << k;
            else if (c.bPulled)
                EXPECT_GT(fWeight, fLast) << k;
            else
                EXPECT_EQ(1.0f, fWeight) << k; // the rings' own weight
            fLast = fWeight;
        }
    }
}

TEST(BranchWeld, PointsInsideTheParentGoPastTheKeptOnesAndTheFrondRangeFollows)
{
    // Weld ring 3; points 1 and 2 lie inside a parent radius of 2.5.
    struct Case
    {
        int32_t nKept;
        float fParentRadius;
        size_t nRemoved;
        int32_t nFrondStart;
    };
    const Case cases[] = {{0, 2.5f, 2, 0}, {2, 2.5f, 1, 1}, {3, 2.5f, 0, 2}, {0, -1.0f, 0, 2}, {0, 1.5f, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nKept << " " << c.fParentRadius);
        StraightBranch fixture;
        fixture.m_floor.m_fZ = -2.5f;
        fixture.m_settings.m_nWeldKeptPoints = c.nKept;
        fixture.m_input.m_fParentRadius = c.fParentRadius;
        ASSERT_TRUE(fixture.Weld());
        ASSERT_EQ(kPoints - c.nRemoved, fixture.m_spine.size());
        EXPECT_EQ(c.nFrondStart, fixture.m_fronds.m_nStart);
        EXPECT_EQ(5 - static_cast<int32_t>(c.nRemoved), fixture.m_fronds.m_nEnd);
        // The points that stay are re-centred in their rings, in order.
        for (size_t i = 1; i < fixture.m_spine.size(); ++i)
        {
            const SpineVertex& point = fixture.m_spine[i];
            EXPECT_NEAR(fixture.Position(static_cast<int32_t>(i), 0).z, point.m_vPosition.z, 1e-5f) << i;
            EXPECT_GT(point.m_vPosition.z, fixture.m_spine[i - 1].m_vPosition.z) << i;
        }
    }
}
} // namespace
