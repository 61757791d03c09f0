/*
 * Tests the flares of a branch skin, from the formula of a single ridge up to the patches made
 * from the skin. The profile function is first checked on its own against worked values; a fixture
 * then gives the branch a generator with flare dimensions and checks the flares built from both.
 * The displacement tests build the skin once without and once with flares and compare the two
 * vertex by vertex, so that the difference is the flares' share. The last test reduces the patches
 * to weighted sums and compares them with stored numbers.
 */
#include "../FlareGenerator.h"
#include "SubDivBranchFixture.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "node/NodePropertyRecord.h"
#include "meshing/FlareProfile.h"
#include "meshing/subdiv/SkinFlares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
const float kPi = 3.1415927f;
const float kTwoPi = 6.2831855f;

TEST(SubDivFlareProfile, ARidgeFallsAcrossTheFlareAndFadesAlongIt)
{
    struct Case
    {
        const char* pName;
        SkinFlare flare;
        float a;
        float d;
        float fPinch;
        float fTwist;
        float fExpected;
    };
    // Angle 1, half width 0.5, extent 4 and amount 2. Without pinch, the expected value is the
    // amount times a linear fall across the flare and a linear fade along it: halfway out and
    // halfway up gives 2 * 0.5 * 0.5 = 0.5.
    const SkinFlare f{1.0f, 0.5f, 4.0f, 2.0f};
    // Pinch is taken off the ridge before the amount scales it: 2 * (1 - 0.25) = 1.5 at the
    // centre, and 2 * (0.1 - 0.25) = -0.3 near the edge. Twist counts whole turns, so half a turn
    // leaves the centre opposite the flare. Angles 0.1 either side of zero are 0.2 apart across
    // the wrap, which gives 2 * (1 - 0.4) = 1.2.
    const Case cases[] = {
        {"centre at the base", f, 1.0f, 0.0f, 0.0f, 0.0f, 2.0f},
        {"halfway out, halfway up", f, 1.25f, 2.0f, 0.0f, 0.0f, 0.5f},
        {"a turn later", f, 1.0f + kTwoPi, 0.0f, 0.0f, 0.0f, 2.0f},
        {"twisted a whole turn", f, 1.0f, 0.0f, 0.0f, 1.0f, 2.0f},
        {"twisted half a turn", f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f},
        {"at the half width", f, 1.5f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"at the extent", f, 1.0f, 4.0f, 0.0f, 0.0f, 0.0f},
        {"beyond the extent", f, 1.0f, 9.0f, 0.0f, 0.0f, 0.0f},
        {"no extent", {1.0f, 0.5f, 0.0f, 2.0f}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"negative half width", {1.0f, -0.5f, 4.0f, 2.0f}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"pinched centre", f, 1.0f, 0.0f, 0.25f, 0.0f, 1.5f},
        {"pinched edge is a groove", f, 1.45f, 0.0f, 0.25f, 0.0f, -0.3f},
        {"across the zero angle", {0.1f, 0.5f, 4.0f, 2.0f}, kTwoPi - 0.1f, 0.0f, 0.0f, 0.0f, 1.2f},
        {"flare near a full turn", {kTwoPi - 0.1f, 0.5f, 4.0f, 2.0f}, 0.1f, 0.0f, 0.0f, 0.0f, 1.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        EXPECT_NEAR(
            c.fExpected,
            EvaluateScaledCurveProperty(UnownedHostServices(), c.flare, c.a, c.d, nullptr, nullptr, c.fPinch, c.fTwist),
            1e-4f);
    }
}

TEST(SubDivFlareProfile, AnyTwistEnds)
{
    // At a twist of 1e9 turns the angle is so large that taking off one turn no longer changes the
    // float, so a loop that subtracts turn by turn would never finish.
    for (float fTwist : {1e6f, -1e9f, 3.0e38f, INFINITY})
    {
        SCOPED_TRACE(fTwist);
        const float f = EvaluateScaledCurveProperty(UnownedHostServices(), {1.0f, 0.5f, 4.0f, 2.0f}, 1.0f, 0.0f,
                                                    nullptr, nullptr, 0.0f, fTwist);
        // The comparisons are negated so that a NaN passes too. The test asks that the call
        // returns and that a real number stays between 0 and the amount of 2.
        EXPECT_FALSE(f > 2.0f) << f;
        EXPECT_FALSE(f < 0.0f) << f;
    }
    float a = 1.0e9f;
    float b = 0.5f;
    // The call changes its arguments in place: a gap of about 1e9 must shrink to half a turn at
    // most, with 1e-3 allowed for rounding.
    UnwrapAngles(a, b);
    EXPECT_LE(std::fabs(a - b), kPi + 1e-3f);
}

class SubDivFlares : public SubDivSkinFixture
{
protected:
    SubDivFlares()
        : m_generator(&m_model, CSubDivNode::kFlaresLength, CSubDivNode::kFlaresWidth, CSubDivNode::kFlaresHeight,
                      CSubDivNode::kTemplateSize)
    {
        // The base fixture's generator has no flare dimensions, so the branch is pointed at one
        // that has them.
        m_branch.m_pGenerator = &m_generator;
        SetFloat(m_branch, CSubDivNode::kFlaresNumber, 4.0f);
    }
    // The generator is a member of this class and is destroyed before the base fixture, so the
    // branch lets go of it first.
    ~SubDivFlares() override { m_branch.m_pGenerator = nullptr; }

    // Replays the first number of a stream with the flares' seed, so a test can predict the random
    // turn without reading it back from the result.
    float FirstDraw() const
    {
        RandomStream stream(m_branch.Records().GetPropertyRecord(CSubDivNode::kFlaresSeed)->GetSeed());
        return stream.Next();
    }
    // Every control and seam vertex's displacement, ring by ring.
    std::vector<ZelVector3> Displacements() const
    {
        std::vector<ZelVector3> result;
        // Index K is the seam vertex at a full turn, so each ring adds K + 1 entries. Tests that
        // step through this list with a running index must use the same loop bounds. The count of
        // the first ring is used for the whole spine.
        const size_t K = static_cast<size_t>(m_branch.m_vecSpine[0].m_nRingVertexCount);
        for (size_t j = 0; j < m_branch.m_vecSpine.size(); ++j)
            for (size_t i = 0; i <= K; ++i)
                result.push_back(ZelVector3::Load(Vertex(m_branch, j, i).m_afValues + SubDivPoint::kDisplacement));
        return result;
    }
    // Leaves the branch built with the given number, so the last call decides which flares it
    // holds afterwards.
    std::vector<ZelVector3> DisplacementsWith(float fNumber)
    {
        SetFloat(m_branch, CSubDivNode::kFlaresNumber, fNumber);
        Build(m_branch);
        return Displacements();
    }

    FlareGenerator m_generator;
};

TEST_F(SubDivFlares, BalanceOneSpacesTheFlaresEvenlyFromTheSetsTurn)
{
    m_branch.BuildFlares(ReadSubDivMeshSettings(m_branch));
    ASSERT_EQ(4u, m_branch.m_vecFlares.size());
    // One random draw turns the whole set, and the four flares then sit a quarter turn apart.
    const float c = kTwoPi * FirstDraw();
    for (size_t k = 0; k < 4; ++k)
    {
        float fExpected = c + static_cast<float>(k) * kPi / 2.0f;
        // With a turn of 5, the second flare would sit at 6.571, which is past a full turn, and
        // wraps to 0.288.
        if (fExpected > kTwoPi)
            fExpected -= kTwoPi;
        EXPECT_NEAR(fExpected, m_branch.m_vecFlares[k].m_fAngle, 1e-5f) << k;
        // Half of the pi / 2 spacing is pi / 4 to each side, so neighbouring flares meet edge to
        // edge.
        EXPECT_NEAR(kPi / 4.0f, m_branch.m_vecFlares[k].m_fHalfWidth, 1e-6f) << "width 0.5: half the spacing";
        EXPECT_EQ(3.0f, m_branch.m_vecFlares[k].m_fExtent) << "the node's height";
        EXPECT_EQ(1.0f, m_branch.m_vecFlares[k].m_fAmount) << "the node's length";
    }
}

TEST_F(SubDivFlares, DimensionsAddTheGeneratorsValuesAndClampTheExtent)
{
    struct Case
    {
        const char* pName;
        float fGenLength;
        float fGenWidth;
        float fGenHeight;
        float fExtent;
        float fAmount;
        float fHalfWidth;
    };
    // The branch brings a length of 1 and a height of 3 but adds no width here. Height 3 + 2 gives
    // an extent of 5, while 3 - 7 is held at 0; length 1 + 0.5 gives 1.5. The width is multiplied
    // by the pi / 2 spacing and not clamped, so -1 comes out as a half width of -pi / 2.
    const Case cases[] = {
        {"added", 0.5f, 1.0f, 2.0f, 5.0f, 1.5f, kPi / 2.0f},
        {"height below zero", 0.0f, 0.5f, -7.0f, 0.0f, 1.0f, kPi / 4.0f},
        {"width below zero", 0.0f, -1.0f, 0.0f, 3.0f, 1.0f, -kPi / 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_generator.m_length.SetCurveValue(c.fGenLength);
        m_generator.m_width.SetCurveValue(c.fGenWidth);
        m_generator.m_height.SetCurveValue(c.fGenHeight);
        m_branch.BuildFlares(ReadSubDivMeshSettings(m_branch));
        ASSERT_EQ(4u, m_branch.m_vecFlares.size());
        for (const SkinFlare& flare : m_branch.m_vecFlares)
        {
            EXPECT_NEAR(c.fExtent, flare.m_fExtent, 1e-6f);
            EXPECT_NEAR(c.fAmount, flare.m_fAmount, 1e-6f);
            EXPECT_NEAR(c.fHalfWidth, flare.m_fHalfWidth, 1e-6f);
        }
    }
    // A negative half width never reaches a vertex: no displacement.
    const std::vector<ZelVector3> none = DisplacementsWith(0.0f);
    // The loop leaves the generator at the last row's width of -1, so the four flares built here
    // are the negative case.
    EXPECT_TRUE(none == DisplacementsWith(4.0f));
}

TEST_F(SubDivFlares, NoFlaresOrNoGeneratorDimensionsLeaveTheSkinAlone)
{
    SetFloat(m_branch, CSubDivNode::kFlaresNumber, 0.0f);
    m_branch.BuildFlares(ReadSubDivMeshSettings(m_branch));
    EXPECT_TRUE(m_branch.m_vecFlares.empty());
    // Zero flares is a valid choice and logs nothing, even though no flare is built.
    EXPECT_EQ(0u, m_app.CountConsole("<error>"));

    SetFloat(m_branch, CSubDivNode::kFlaresNumber, 3.0f);
    m_branch.m_pGenerator = m_pGenerator; // without flare dimensions
    m_branch.BuildFlares(ReadSubDivMeshSettings(m_branch));
    EXPECT_TRUE(m_branch.m_vecFlares.empty());
    // The missing dimensions are reported once for the build, not once for each of the three
    // flares.
    EXPECT_EQ(1u, m_app.CountConsole("Failed to retrieve flare dimension properties from generator."));
}

TEST_F(SubDivFlares, TheFlaresComeFromTheirOwnSeedWhateverTheDisplacement)
{
    m_library.m_fnSample = [](float u, float v) { return 0.5f + 0.25f * std::sin(7.0f * u + 3.0f * v); };
    Build(m_branch);
    // A copy, because the next build replaces the branch's flares.
    const std::vector<SkinFlare> first = m_branch.m_vecFlares;
    SetFloat(m_branch, CSubDivNode::kDisplacementBranchAmount, 3.0f);
    SetFloat(m_branch, CSubDivNode::kDisplacementBranchDirectionOffset, 0.5f);
    Build(m_branch);
    ASSERT_EQ(first.size(), m_branch.m_vecFlares.size());
    for (size_t k = 0; k < first.size(); ++k)
    {
        // If the displacement drew from the flares' random stream, its new settings could shift
        // the draws. The angles and widths must therefore match exactly, without a tolerance.
        EXPECT_EQ(first[k].m_fAngle, m_branch.m_vecFlares[k].m_fAngle);
        EXPECT_EQ(first[k].m_fHalfWidth, m_branch.m_vecFlares[k].m_fHalfWidth);
    }
    // Balance 0 places them at the sorted random weights instead.
    SetFloat(m_branch, CSubDivNode::kFlaresBalance, 0.0f);
    Build(m_branch);
    // The seed is unchanged, so the different angle comes from the balance alone.
    EXPECT_NE(first[1].m_fAngle, m_branch.m_vecFlares[1].m_fAngle);
}

TEST_F(SubDivFlares, StandardFlaresPushTheSkinOutAlongItsRadials)
{
    SetFloat(m_branch, CSubDivNode::kFlaresPinch, 0.1f);
    SetFloat(m_branch, CSubDivNode::kFlaresTwist, 0.3f);
    SetFloat(m_branch, CSubDivNode::kFlaresHeight, 12.0f);
    // The build without flares has to come first: the expected sums below are computed from the
    // flares the branch holds after the second build.
    const std::vector<ZelVector3> none = DisplacementsWith(0.0f);
    const std::vector<ZelVector3> with = DisplacementsWith(4.0f);
    ASSERT_EQ(none.size(), with.size());
    const size_t K = static_cast<size_t>(m_branch.m_vecSpine[0].m_nRingVertexCount);
    size_t nMoved = 0;
    size_t nIndex = 0;
    for (size_t j = 0; j < m_branch.m_vecSpine.size(); ++j)
    {
        const SpineVertex& point = m_branch.m_vecSpine[j];
        for (size_t i = 0; i <= K; ++i, ++nIndex)
        {
            const float N = static_cast<float>(i) / static_cast<float>(K);
            // The angle is the vertex's share of a full turn, so vertex 2 on a ring of 8 lies at
            // pi / 2. The twist grows with the spine percentage, which is why it is scaled for
            // each ring while the pinch stays constant.
            const float fSum = SumSkinFlares(ReadSubDivMeshSettings(m_branch).m_flares, m_branch.m_vecFlares,
                                             N * kTwoPi, point.m_fDistance, 0.1f, 0.3f * point.m_fPercent);
            const ZelVector3 vRadial = ZelVector3::Load(Vertex(m_branch, j, i).m_afValues + SubDivPoint::kRadial);
            // The sum is a fraction of the ring's radius: 0.5 on a ring of radius 2 adds the
            // radial once to the displacement.
            const ZelVector3 vExpected = none[nIndex] + vRadial * (fSum * point.m_fRadius);
            EXPECT_NEAR(0.0f, Distance(vExpected, with[nIndex]), 1e-5f) << j << ' ' << i;
            nMoved += fSum != 0.0f ? 1 : 0;
        }
    }
    EXPECT_GT(nMoved, K) << "the flares reach several rings";
}

TEST_F(SubDivFlares, InternalFlaresCarveBetweenTheRidges)
{
    m_branch.SetRecordValue(CSubDivNode::kFlaresStyle, ZelVariant::FromInt(CSubDivNode::kFlaresInternal), nullptr);
    SetFloat(m_branch, CSubDivNode::kFlaresHeight, 12.0f);
    const std::vector<ZelVector3> none = DisplacementsWith(0.0f);
    const std::vector<ZelVector3> with = DisplacementsWith(4.0f);
    ASSERT_EQ(none.size(), with.size());
    const size_t K = static_cast<size_t>(m_branch.m_vecSpine[0].m_nRingVertexCount);
    float fHighest = -1.0f;
    float fLowest = 1.0f;
    size_t nIndex = 0;
    for (size_t j = 0; j < m_branch.m_vecSpine.size(); ++j)
    {
        const float r = m_branch.m_vecSpine[j].m_fRadius;
        for (size_t i = 0; i <= K; ++i, ++nIndex)
        {
            const ZelVector3 vRadial = ZelVector3::Load(Vertex(m_branch, j, i).m_afValues + SubDivPoint::kRadial);
            const ZelVector3 vMove = with[nIndex] - none[nIndex];
            // Recovers the move as a fraction of the radius. This relies on a radial of unit
            // length; multiplying back in the next check exposes any part of the move that points
            // sideways.
            const float F = Dot(vMove, vRadial) / r;
            EXPECT_NEAR(0.0f, Distance(vMove, vRadial * (F * r)), 1e-5f) << "along the radial";
            fHighest = std::max(fHighest, F);
            fLowest = std::min(fLowest, F);
        }
    }
    // Internal flares only move the skin inwards. The highest sum maps to 0 and the lowest to -1,
    // with the other vertices in between.
    EXPECT_NEAR(0.0f, fHighest, 1e-6f) << "the ridges keep their radius";
    EXPECT_NEAR(-1.0f, fLowest, 1e-5f) << "the deepest groove sinks by the radius";

    // Every sum equal (no flare has an extent): the pass changes nothing.
    SetFloat(m_branch, CSubDivNode::kFlaresHeight, 0.0f);
    // Without a spread between the highest and lowest sum there is no range to scale by, so the
    // result must equal the one without flares exactly.
    EXPECT_TRUE(none == DisplacementsWith(4.0f));
}
} // namespace

namespace
{
// Sums over every corner of a field group, weighted by the patch index so
// that a patch out of place shows.
struct PatchSignature
{
    double position = 0.0;
    double displacement = 0.0;
    double base = 0.0;
    double detail = 0.0;
    double blend = 0.0;
    double relax = 0.0;
    // Vertex indices are whole numbers, so this sum is exact and can be compared without a
    // tolerance.
    int64_t faces = 0;
};

PatchSignature Sign(const CSubDivNode& node)
{
    PatchSignature s;
    for (size_t p = 0; p < node.m_vecPatches.size(); ++p)
    {
        // The weight cycles from 1 to 7 with the patch index, so exchanging two neighbouring
        // patches that differ changes the sums.
        const double w = 1.0 + static_cast<double>(p % 7);
        for (int k = 0; k < 4; ++k)
        {
            const SkinPatchCorner& c = node.m_vecPatches[p].m_aCorners[k];
            // Corners weigh 1 to 4 and axes 1 to 3 on top of the patch weight, so swapped corners
            // or axes show as well. The y of corner 2 in patch 1 counts 2 * 3 * 2 = 12 times.
            const double wk = w * (1.0 + k);
            for (int e = 0; e < 3; ++e)
            {
                s.position += wk * c.m_afPosition[e] * (e + 1);
                s.displacement += wk * c.m_afDisplacement[e] * (e + 1);
            }
            s.base += wk * (c.m_afBaseTexCoord[0] + 2.0 * c.m_afBaseTexCoord[1]);
            s.detail += wk * (c.m_afDetailTexCoord[0] + 2.0 * c.m_afDetailTexCoord[1]);
            s.blend += wk * (c.m_afBlendTexCoord[0] + 2.0 * c.m_afBlendTexCoord[1] + 3.0 * c.m_fBlendWeight);
            s.relax += wk * c.m_fRelaxWeight;
            // The faces are read with the patch index, so the two lists must run in parallel.
            s.faces += static_cast<int64_t>(w) * (k + 1) * node.m_vecPatchFaces[p].m_anVertices[k];
        }
    }
    return s;
}

TEST_F(SubDivFlares, AFixtureBranchsPatchesMatchTheirBaseline)
{
    // Displacement, flares and cap shape all get settings of their own, so the sums depend on each
    // of these stages together.
    m_library.m_fnSample = [](float u, float v) { return 0.5f + 0.25f * std::sin(7.0f * u + 3.0f * v); };
    SetFloat(m_branch, CSubDivNode::kFlaresPinch, 0.1f);
    SetFloat(m_branch, CSubDivNode::kFlaresTwist, 0.3f);
    SetFloat(m_branch, CSubDivNode::kFlaresHeight, 12.0f);
    SetFloat(m_branch, CSubDivNode::kCapSlope, 0.2f);
    SetFloat(m_branch, CSubDivNode::kCapOffset, 0.1f);
    SetFloat(m_branch, CSubDivNode::kCapLipSharpness, 0.3f);
    SetInt(m_branch, CSubDivNode::kSegmentsCapRings, 3);
    Build(m_branch);
    m_branch.BuildSkinPatches(ReadSubDivMeshSettings(m_branch));
    const PatchSignature s = Sign(m_branch);
    // Taken from a reviewed build; any change to the patch layout, corner
    // fields or the flares moves one of them.
    EXPECT_EQ(155u, m_branch.m_vecPatches.size());
    EXPECT_EQ(206655, s.faces);
    // The tolerances are absolute. For the position sum, 0.05 is about two parts in ten million,
    // which leaves room for rounding but not for a moved patch.
    EXPECT_NEAR(249861.100227, s.position, 0.05);
    EXPECT_NEAR(-298.131194, s.displacement, 0.01);
    EXPECT_NEAR(13461.203775, s.base, 0.01);
    EXPECT_NEAR(10840.779205, s.detail, 0.01);
    EXPECT_NEAR(18510.0, s.blend, 0.001);
    EXPECT_NEAR(9546.266254, s.relax, 0.01);
}
} // namespace
