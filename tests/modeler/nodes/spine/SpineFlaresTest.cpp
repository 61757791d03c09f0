// Flares of spine nodes: placement from the flare seed and the generator's
// dimension curves, the contribution of one flare, and the widened rings of
// the spine (not of its forks).

#include "../FlareGenerator.h"
#include "SpineSurfaceFixture.h"
#include "HostServices.h"
#include "UnownedHostServices.h"

#include "node/NodePropertyRecord.h"
#include "node/RandomStream.h"
#include "meshing/FlareProfile.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Checks flares at two depths: the height a single flare adds at a given angle and distance, and
// the ring vertices a whole node ends up with after Compute. The fixture hooks a generator with
// flare dimensions to the node, so each test sets node records or generator curves, computes, then
// reads the flare list and the distance of ring vertices from their spine point. Expected angles
// come from replaying the node's own seed, and expected radii from summing the same evaluator the
// first test pins down. The last test uses the plain surface fixture, whose generator offers no
// such dimensions.
const float kTwoPi = 6.2831855f;

// Fixture F's surface with ten length segments under a generator that has
// the flare dimensions and a level-of-detail basis.
class SpineFlares : public SpineSurface
{
protected:
    SpineFlares()
        : m_flares(&m_model, CSpineNode::kBranchFlaresLength, CSpineNode::kBranchFlaresWidth,
                   CSpineNode::kBranchFlaresHeight, CSpineNode::kTemplateSize)
    {
        SetAbsoluteSegments(10);
        m_pGenerator = &m_flares;
        m_node.m_pGenerator = &m_flares;
        SetBasis(20.0f, 0.75f, 1.0f);
        SetInt(CSpineNode::kBranchFlaresNumber, 4);
    }

    const std::vector<Flare>& Flares(int nLevel = 0) { return LodPart(nLevel, 0).m_vFlares; }
    // Distance of ring vertex j of spine point i from the point.
    float RadiusAt(int nPart, size_t i, int j)
    {
        const SpineVertex& point = Samples(0, nPart)[i];
        return Distance(point.m_vPosition, ZelVector3::Load(Vertex(nPart, static_cast<int>(i), j).m_afPosition));
    }

    FlareGenerator m_flares;
};

TEST(SpineFlareProfile, ContributionOfOneFlare)
{
    struct Case
    {
        const char* pName;
        Flare flare; // angle, angular half-width, height, length
        float a;
        float d;
        float fExpected;
    };
    const Flare f{1.0f, 0.5f, 2.0f, 4.0f};
    // The contribution falls off linearly both ways: at angle 1.25 the vertex is 0.25 of 0.5 out,
    // at distance 2 it is half of 4 up, so 2 x 0.5 x 0.5 = 0.5. Across angle 0 the separation has
    // to be taken the short way round: 0.1 + 0.1 = 0.2, which is 0.4 of the half-width, so 2 x 0.6
    // = 1.2.
    const Case cases[] = {
        {"ridge at the base", f, 1.0f, 0.0f, 2.0f},
        {"halfway out, halfway up", f, 1.25f, 2.0f, 0.5f},
        {"at the edge", f, 1.5f, 0.0f, 0.0f},
        {"at the length", f, 1.0f, 4.0f, 0.0f},
        {"beyond the length", f, 1.0f, 9.0f, 0.0f},
        {"across angle 0", {kTwoPi - 0.1f, 0.5f, 2.0f, 4.0f}, 0.1f, 0.0f, 1.2f},
        {"no height", {1.0f, 0.5f, 0.0f, 4.0f}, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        EXPECT_NEAR(c.fExpected,
                    EvaluateScaledCurveProperty(UnownedHostServices(), ToSkinFlare(c.flare), c.a, c.d, nullptr, nullptr,
                                                0.0f, 0.0f),
                    1e-5f);
    }
}

TEST_F(SpineFlares, NoFlaresKeepTheRingsCircular)
{
    SetInt(CSpineNode::kBranchFlaresNumber, 0);
    Compute();
    EXPECT_TRUE(Flares().empty());
    for (size_t i = 0; i < Samples(0, 0).size(); ++i)
        for (int j = 0; j < 9; ++j)
            EXPECT_NEAR(Samples(0, 0)[i].m_fRadius, RadiusAt(0, i, j), 1e-4f) << i << ", " << j;
    // Asking for no flares is a valid setting and must stay silent, unlike asking for some that
    // cannot be sized.
    EXPECT_EQ(0u, m_app.CountConsole("<error>"));
}

// Balance 1: the flares stand a quarter turn apart from the base rotation;
// width 0.5 gives half the spacing, height and length add the node's and
// the generator's values, a negative drawn height becomes 0.
TEST_F(SpineFlares, BalanceOneSpacesTheFlaresEvenly)
{
    SetFloat(CSpineNode::kBranchFlaresBalance, 1.0f);
    SetFloat(CSpineNode::kBranchFlaresHeight, 0.25f);
    SetFloat(CSpineNode::kBranchFlaresLength, 3.0f);
    m_flares.m_length.SetCurveValue(1.0f);
    Compute();
    ASSERT_EQ(4u, Flares().size());
    RandomStream stream(m_node.Records().GetPropertyRecord(CSpineNode::kBranchFlaresSeed)->GetSeed());
    // The base rotation is the first number drawn from the flare seed; a draw added ahead of it in
    // the node would shift every angle expected here.
    const float rho = kTwoPi * stream.Next();
    for (size_t i = 0; i < 4; ++i)
    {
        // Angles are kept within one turn. With rho = 5, flare 1 lies at 5 + 1.5708 = 6.5708 and
        // wraps to 0.2876. One subtraction is enough, as the offset is at most three quarters of a
        // turn.
        float fExpected = rho + kTwoPi * static_cast<float>(i) / 4.0f;
        if (fExpected > kTwoPi)
            fExpected -= kTwoPi;
        EXPECT_NEAR(fExpected, Flares()[i].m_fAngle, 1e-5f) << i;
        // Four flares are 2 pi / 4 apart, and half of that is 2 pi / 8, about 0.785.
        EXPECT_NEAR(kTwoPi / 8.0f, Flares()[i].m_fAngularWidth, 1e-6f) << i;
        EXPECT_NEAR(0.25f, Flares()[i].m_fHeight, 1e-6f) << i;
        // 3 from the node plus 1 from the generator's curve.
        EXPECT_NEAR(4.0f, Flares()[i].m_fLength, 1e-6f) << i;
    }

    // 0.25 - 1 = -0.75, which has to come out as exactly 0 or the flares would dent the rings
    // inwards.
    m_flares.m_height.SetCurveValue(-1.0f);
    Compute();
    ASSERT_EQ(4u, Flares().size());
    for (const Flare& flare : Flares())
        EXPECT_EQ(0.0f, flare.m_fHeight);
}

// Every ring vertex of the spine takes r x (1 + the flares' sum); the rings
// beyond the flares' length stay circular.
TEST_F(SpineFlares, FlaresWidenTheRingsNearTheBase)
{
    SetFloat(CSpineNode::kBranchFlaresHeight, 0.5f);
    SetFloat(CSpineNode::kBranchFlaresLength, 5.0f);
    Compute();
    ASSERT_EQ(4u, Flares().size());
    const NodePropertyRecord* pAcross = m_node.Records().GetPropertyRecord(CSpineNode::kBranchFlaresLength);
    const NodePropertyRecord* pAlong = m_node.Records().GetPropertyRecord(CSpineNode::kBranchFlaresHeight);
    float fWidest = 0.0f;
    for (size_t i = 0; i < Samples(0, 0).size(); ++i)
    {
        const SpineVertex& point = Samples(0, 0)[i];
        for (int j = 0; j < 9; ++j)
        {
            // Nine vertices close a ring of eight sides: j = 8 sits at a full turn, on the same
            // spot as j = 0.
            const float a = kTwoPi * static_cast<float>(j) / 8.0f;
            float fSum = 0.0f;
            for (const Flare& flare : Flares())
                fSum += EvaluateScaledCurveProperty(UnownedHostServices(), ToSkinFlare(flare), a, point.m_fDistance,
                                                    pAcross, pAlong, 0.0f, 0.0f);
            EXPECT_NEAR(point.m_fRadius * (1.0f + fSum), RadiusAt(0, i, j), 1e-4f) << i << ", " << j;
            // Checked against the bare radius as well, so that the cut-off at length 5 does not
            // rest on the evaluator used for the sum above.
            if (point.m_fDistance >= 5.0f)
            {
                EXPECT_NEAR(point.m_fRadius, RadiusAt(0, i, j), 1e-4f) << i << ", " << j;
            }
            // Taken relative to the point's own radius, so a taper along the spine cannot pass for
            // a flare.
            fWidest = std::max(fWidest, RadiusAt(0, i, j) / point.m_fRadius);
        }
    }
    // Without this, a node and an evaluator that both gave no flare at all would satisfy the loop.
    EXPECT_GT(fWidest, 1.1f) << "some vertex is flared";
}

TEST_F(SpineFlares, TheFlaresOfANodeAreEqualAtEveryLevel)
{
    m_model.m_nLodCount = 3;
    m_model.m_bLodEnabled = true;
    SetFloat(CSpineNode::kBranchFlaresBalance, 0.3f);
    Compute();
    ASSERT_EQ(3u, m_node.m_mesh.m_vLods.size());
    ASSERT_EQ(4u, Flares(0).size());
    for (int n = 1; n < 3; ++n)
    {
        ASSERT_EQ(Flares(0).size(), Flares(n).size()) << n;
        for (size_t i = 0; i < Flares(0).size(); ++i)
        {
            // Compared exactly: each level has to arrive at the same draws, and a level that
            // carried on in the random stream where the previous one stopped would get other
            // angles.
            EXPECT_EQ(Flares(0)[i].m_fAngle, Flares(n)[i].m_fAngle) << n << ", " << i;
            EXPECT_EQ(Flares(0)[i].m_fAngularWidth, Flares(n)[i].m_fAngularWidth) << n << ", " << i;
            EXPECT_EQ(Flares(0)[i].m_fHeight, Flares(n)[i].m_fHeight) << n << ", " << i;
            EXPECT_EQ(Flares(0)[i].m_fLength, Flares(n)[i].m_fLength) << n << ", " << i;
        }
    }
}

TEST_F(SpineFlares, ForksAreNeverFlared)
{
    SetFloat(CSpineNode::kBifurcationChance, 1.0f);
    // Makes the flares reach far up the spine, so that their length running out cannot be what
    // keeps the forks circular.
    SetFloat(CSpineNode::kBranchFlaresLength, 1000.0f);
    Compute();
    ASSERT_TRUE(m_node.m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated);
    for (int p = 1; p <= 2; ++p)
    {
        // The fork parts do carry the flare list; it is the building of their rings that must
        // leave it unused.
        EXPECT_EQ(4u, LodPart(0, p).m_vFlares.size()) << p;
        const std::vector<SpineVertex>& fork = Samples(0, p);
        // The fork's first two points are left out of the check. Ring sizes are read per point, as
        // they need not be the same along a fork.
        for (size_t i = 2; i < fork.size(); ++i)
            for (int j = 0; j < fork[i].m_nRingVertexCount; ++j)
                EXPECT_NEAR(fork[i].m_fRadius, RadiusAt(p, i, j), 1e-4f) << p << ", " << i << ", " << j;
    }
}

TEST_F(SpineSurface, FlaresWithoutGeneratorDimensionsReportAndKeepCircularRings)
{
    SetInt(CSpineNode::kBranchFlaresNumber, 3);
    Compute();
    EXPECT_TRUE(LodPart(0, 0).m_vFlares.empty());
    // The whole message is matched, node name included, and it must appear once for the node
    // rather than once per requested flare.
    EXPECT_EQ(1u, m_app.CountConsole(std::string("<error>[INTERNAL ERROR - '") + m_node.GetName() +
                                     "']Failed to retrieve flare dimension properties from generator.\n"));
    // The base ring is the one to look at, since a flare's contribution is greatest at distance 0.
    const SpineVertex& base = Samples(0, 0)[0];
    for (int j = 0; j < 9; ++j)
        EXPECT_NEAR(base.m_fRadius,
                    Distance(base.m_vPosition, ZelVector3::Load(Vertex(0, 0, j).m_afPosition)), 1e-4f) << j;
}
} // namespace
