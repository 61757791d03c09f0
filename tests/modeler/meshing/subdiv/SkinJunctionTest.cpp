// The junction of a subdivision branch with the hole in its parent's skin:
// the parent's texture around the base ring, the junction's texture V, its
// patches and their smoothing.

#include "meshing/subdiv/SkinJunction.h"
#include "../../VectorExpectations.h"
#include "SubDivTestPoint.h"

#include "meshing/subdiv/SkinBody.h"
#include "meshing/subdiv/SkinPatchCornerFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const float kTwoPi = 6.2831855f;

// The lists the junction stages read and edit.
struct JunctionData
{
    // Entries 0 to J - 1 of the patch list are the junction patches and J to 2J - 1 the first body
    // row, J being the size of the base ring. The smoothing fixture below fills the lists in that
    // order and reads them back by the same indices.
    std::vector<SubDivPoint> m_vecBaseRing;
    std::vector<SkinPatch> m_vecPatches;
};

// A step of more than half a period between neighbours counts as a seam crossing and is undone by
// one whole period. With period 1, 0.95 to 0.05 is a step of -0.9, so the last U becomes 1.05;
// 0.05 to 0.95 is +0.9 and gives -0.05. With period 2, 0.1 after 1.8 becomes 2.1, and 1.9 then
// stays as it is: the way back cancels the first crossing.
TEST(SkinJunctionUnwrap, BaseRingUStaysContinuousAcrossTheParentsSeam)
{
    struct Case
    {
        const char* pName;
        float fPeriod;
        std::vector<float> u;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"crossing upwards", 1.0f, {0.9f, 0.95f, 0.05f}, {0.9f, 0.95f, 1.05f}},
        {"crossing downwards", 1.0f, {0.1f, 0.05f, 0.95f}, {0.1f, 0.05f, -0.05f}},
        {"no crossing", 1.0f, {0.2f, 0.4f, 0.6f}, {0.2f, 0.4f, 0.6f}},
        {"period 2, there and back", 2.0f, {1.8f, 0.1f, 1.9f}, {1.8f, 2.1f, 1.9f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        JunctionData node;
        float fMean = 0.0f;
        for (size_t j = 0; j < c.u.size(); ++j)
            node.m_vecBaseRing.push_back(MakePoint(ZelVector3(), c.u[j], 0.1f * static_cast<float>(j)));
        // The expected mean is taken over the unwrapped values. Averaging the raw 0.9, 0.95 and
        // 0.05 would give about 0.63, a U on a part of the parent the ring doesn't touch, instead
        // of about 0.97.
        for (float u : c.expected)
            fMean += u;
        fMean /= static_cast<float>(c.expected.size());
        std::vector<float> coordinates;
        float afMean[2] = {-1.0f, -1.0f};
        UnwrapBaseRingTexCoords(node.m_vecBaseRing, c.fPeriod, coordinates, afMean);
        // Coordinates come back interleaved, U at 2j and V at 2j + 1. V has no seam to cross, so
        // it must arrive exactly as it went in.
        ASSERT_EQ(2 * c.expected.size(), coordinates.size());
        for (size_t j = 0; j < c.expected.size(); ++j)
        {
            EXPECT_NEAR(c.expected[j], coordinates[2 * j], 1e-6f) << j;
            EXPECT_EQ(0.1f * static_cast<float>(j), coordinates[2 * j + 1]) << j;
        }
        EXPECT_NEAR(fMean, afMean[0], 1e-6f);
        // The cases have three points each with V 0, 0.1 and 0.2, hence one mean for the whole
        // table. A case with another number of points would need its own expected value here.
        EXPECT_NEAR(0.1f, afMean[1], 1e-6f);
    }

    JunctionData empty;
    std::vector<float> coordinates;
    // The -1 start values show that the function writes zeros itself for an empty ring: it must
    // neither divide by the point count nor leave the caller's mean untouched.
    float afMean[2] = {-1.0f, -1.0f};
    UnwrapBaseRingTexCoords(empty.m_vecBaseRing, 1.0f, coordinates, afMean);
    EXPECT_TRUE(coordinates.empty());
    EXPECT_EQ(0.0f, afMean[0]);
    EXPECT_EQ(0.0f, afMean[1]);
}

// Four junction patches and the first body row over a square ring 0 at
// height 0: ring 1 at height 1 and a base ring at height -1, ring-0 base
// V 1 and base-ring base V 0.
class SkinJunctionSmoothing : public ::testing::Test
{
protected:
    // Corners 0 and 1 of a patch lie on its upper ring, at next and i, and corners 2 and 3 on its
    // lower ring, at i and next. Ring-0 vertex i is therefore stored four times: in junction i as
    // corner 1, junction i - 1 as corner 0, body i as corner 2 and body i - 1 as corner 3. The
    // base ring passed in needs four points, since base[i] is read for i up to 3.
    void Fill(const std::vector<ZelVector3>& base)
    {
        const ZelVector3 aSquare[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
        const size_t J = 4;
        m_node.m_vecBaseRing.clear();
        for (const ZelVector3& v : base)
            m_node.m_vecBaseRing.push_back(MakePoint(v));
        m_node.m_vecPatches.assign(2 * J, SkinPatch());
        for (size_t i = 0; i < J; ++i)
        {
            const size_t next = (i + 1) % J;
            SkinPatch& junction = m_node.m_vecPatches[i];
            SkinPatch& body = m_node.m_vecPatches[J + i];
            aSquare[next].Store(junction.m_aCorners[0].m_afPosition);
            aSquare[i].Store(junction.m_aCorners[1].m_afPosition);
            base[i].Store(junction.m_aCorners[2].m_afPosition);
            base[next].Store(junction.m_aCorners[3].m_afPosition);
            (aSquare[next] + ZelVector3(0, 0, 1)).Store(body.m_aCorners[0].m_afPosition);
            (aSquare[i] + ZelVector3(0, 0, 1)).Store(body.m_aCorners[1].m_afPosition);
            aSquare[i].Store(body.m_aCorners[2].m_afPosition);
            aSquare[next].Store(body.m_aCorners[3].m_afPosition);
            for (int k = 0; k < 4; ++k)
            {
                // V grows by one per ring: 0 at the base ring, 1 at ring 0, 2 at ring 1. Both
                // patch rows must agree on ring 0's value of 1, or the texture would jump there
                // before any smoothing.
                junction.m_aCorners[k].m_afBaseTexCoord[1] = k < 2 ? 1.0f : 0.0f;
                body.m_aCorners[k].m_afBaseTexCoord[1] = k < 2 ? 2.0f : 1.0f;
            }
        }
    }
    // Smoothing leaves the stored position alone and puts its shift in the auxiliary offset, so a
    // corner's final place is the sum of the two.
    static ZelVector3 Moved(const SkinPatchCorner& corner)
    {
        return At(corner.m_afPosition) + At(corner.m_afAuxOffset);
    }

    JunctionData m_node;
};

// The base ring and ring 1 differ only in height here, so the midpoint of (1, 0, -1) and (1, 0, 1)
// is ring 0's own vertex (1, 0, 0), and likewise around the ring. No corner may get an offset, and
// the V must stay bit for bit what it was.
TEST_F(SkinJunctionSmoothing, ABaseRingConcentricWithRingOneChangesNothing)
{
    Fill({{1, 0, -1}, {0, 1, -1}, {-1, 0, -1}, {0, -1, -1}});
    const std::vector<SkinPatch> before = m_node.m_vecPatches;
    SmoothJunction(m_node.m_vecBaseRing, m_node.m_vecPatches);
    for (size_t p = 0; p < before.size(); ++p)
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(ZelVector3(), At(m_node.m_vecPatches[p].m_aCorners[k].m_afAuxOffset)) << p;
            EXPECT_EQ(before[p].m_aCorners[k].m_afBaseTexCoord[1],
                      m_node.m_vecPatches[p].m_aCorners[k].m_afBaseTexCoord[1]);
        }

    // Without body patches there is nothing to smooth.
    m_node.m_vecPatches.resize(4);
    SmoothJunction(m_node.m_vecBaseRing, m_node.m_vecPatches);
    EXPECT_EQ(ZelVector3(), At(m_node.m_vecPatches[0].m_aCorners[1].m_afAuxOffset));
}

TEST_F(SkinJunctionSmoothing, EveryCopyOfARingZeroVertexMovesToOneSmoothedPoint)
{
    // Vertex 0 of the base ring lies far out: its midpoint is pulled back
    // towards its neighbours.
    Fill({{3, 0, -1}, {0, 1, -1}, {-1, 0, -1}, {0, -1, -1}});
    SmoothJunction(m_node.m_vecBaseRing, m_node.m_vecPatches);
    const std::vector<SkinPatch>& patches = m_node.m_vecPatches;
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        // The patch before i, wrapping from 0 to 3. It shares ring-0 vertex i through its "next"
        // corners, 0 in the junction row and 3 in the body row.
        const size_t previous = (i + 3) % 4;
        const ZelVector3 vMoved = Moved(patches[i].m_aCorners[1]);
        // The four copies must land on one point. If one of them moved differently, the skin would
        // open a crack along ring 0.
        EXPECT_NEAR(0.0f, Distance(vMoved, Moved(patches[4 + i].m_aCorners[2])), 1e-6f);
        EXPECT_NEAR(0.0f, Distance(vMoved, Moved(patches[previous].m_aCorners[0])), 1e-6f);
        EXPECT_NEAR(0.0f, Distance(vMoved, Moved(patches[4 + previous].m_aCorners[3])), 1e-6f);
        EXPECT_NEAR(0.0f, vMoved.z, 1e-6f) << "midway between the base ring and ring 1";
        // The V follows the corner's place between base ring and ring 0.
        const float v = patches[i].m_aCorners[1].m_afBaseTexCoord[1];
        EXPECT_EQ(v, patches[4 + i].m_aCorners[2].m_afBaseTexCoord[1]);
        EXPECT_EQ(v, patches[previous].m_aCorners[0].m_afBaseTexCoord[1]);
        EXPECT_GT(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    const float x0 = Moved(patches[0].m_aCorners[1]).x;
    // Base vertex (3, 0, -1) and ring-1 vertex (1, 0, 1) have their midpoint at (2, 0, 0). The
    // upper bound of 1 shows that the neighbours pull it in beyond ring 0's old radius, the lower
    // bound that it stays on its own side of the axis.
    EXPECT_GT(x0, 0.0f);
    EXPECT_LT(x0, 1.0f) << "the far midpoint (2, 0, 0) is smoothed towards its neighbours";
}

// Ring 0 at the origin (radius r0, V 0, detail V 0) and ring 1 two units
// up (V 1, detail V 0.5) over a square base ring of half-diagonal 1 one
// unit below ring 0.
TEST(SkinJunctionTexCoords, TheFirstRingsVContinuesDownToTheBaseRing)
{
    std::vector<SubDivPoint> baseRing;
    for (int i = 0; i < 4; ++i)
    {
        const float a = kTwoPi * static_cast<float>(i) / 4.0f;
        baseRing.push_back(MakePoint(ZelVector3(std::cos(a), std::sin(a), -1.0f)));
    }
    // The square has four sides of length sqrt(2), about 5.66 in total. The second case picks ring
    // 0's radius so that its circumference, 2 pi r, is half of that, which makes the stretch
    // factor exactly 2.
    const float fPerimeter = 4.0f * std::sqrt(2.0f);
    TexCoordSettings clamped;
    clamped.vClamp = true;
    clamped.clampBottom = 0.5f;
    clamped.clampTop = 0.75f;
    struct Case
    {
        const char* pName;
        float fRadius;
        float fSecondDistance;
        float fDensity;
        bool bClamp;
        float fBaseV;
        float fDetailV;
    };
    // The V rate between rings 0 and 1 is carried on below ring 0: 1 over a distance of 2, times
    // one unit down, gives -0.5, and the detail V's 0.5 over 2 gives -0.25. Stretch and density
    // multiply both. The clamp touches the detail V alone and lifts -0.25 to the bottom of 0.5.
    const Case cases[] = {
        {"no stretch without a ring-0 radius", 0.0f, 2.0f, 1.0f, false, -0.5f, -0.25f},
        {"stretched by the perimeters", fPerimeter / (2.0f * kTwoPi), 2.0f, 1.0f, false, -1.0f, -0.5f},
        {"half the density", 0.0f, 2.0f, 0.5f, false, -0.25f, -0.125f},
        {"detail V clamped", 0.0f, 2.0f, 1.0f, true, -0.5f, 0.5f},
        {"ring 1 no further up", 0.0f, 0.0f, 1.0f, false, 0.0f, 0.0f},
        {"ring 1 no further up, clamped", 0.0f, 0.0f, 1.0f, true, 0.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        std::vector<SpineVertex> spine(2);
        spine[0].m_fRadius = c.fRadius;
        spine[1].m_vPosition = ZelVector3(0.0f, 0.0f, 2.0f);
        // The rate is measured by the stored distance, not by the positions: ring 1 stays at z = 2
        // even in the cases with distance 0. Those have no rate to continue, so V stays 0, though
        // the clamp still raises the detail V to 0.5.
        spine[1].m_fDistance = c.fSecondDistance;
        spine[1].m_fTexV = 1.0f;
        spine[1].m_fDetailTexV = 0.5f;
        const JunctionTexCoords v =
            ComputeJunctionTexCoords(spine, baseRing, c.fDensity, c.bClamp ? clamped : TexCoordSettings());
        EXPECT_NEAR(c.fBaseV, v.fBaseV, 1e-5f);
        EXPECT_NEAR(c.fDetailV, v.fDetailV, 1e-5f);
    }

    // Without a base ring both values are 0, and the clamp isn't applied either: its bottom of 0.5
    // would otherwise show in the detail V.
    const JunctionTexCoords none = ComputeJunctionTexCoords(std::vector<SpineVertex>(2), {}, 1.0f, clamped);
    EXPECT_EQ(0.0f, none.fBaseV);
    EXPECT_EQ(0.0f, none.fDetailV);
}

// A four-sided branch: ring 0 of radius 1 at the origin, ring 1 one unit up,
// their body row behind four junction slots, and a base ring of radius 2
// one unit below whose U crosses the parent's seam.
class SkinJunctionPatches : public ::testing::Test
{
protected:
    SkinJunctionPatches()
    {
        // With period 1 the step from 0.85 to 0.1 crosses the seam, so the ring unwraps to 0.6,
        // 0.85, 1.1 and 1.35 with a mean of 0.975.
        const float aU[4] = {0.6f, 0.85f, 0.1f, 0.35f};
        // Exact directions: a concentric base ring leaves nothing to smooth.
        const ZelVector3 aAround[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
        for (size_t j = 0; j < 2; ++j)
        {
            const float z = static_cast<float>(j);
            SpineVertex& point = m_spine[j];
            point.m_vPosition = ZelVector3(0.0f, 0.0f, z);
            point.m_nFirstRingVertex = static_cast<int32_t>(4 * j);
            point.m_nRingVertexCount = 4;
            point.m_fDetailTexV = 2.0f;
            for (size_t i = 0; i < 4; ++i)
                m_vertices[4 * j + i] =
                    MakePoint(aAround[i] + ZelVector3(0.0f, 0.0f, z), 0.25f * static_cast<float>(i), z);
            m_seams[j] = MakePoint(aAround[0] + ZelVector3(0.0f, 0.0f, z), 1.0f, z);
        }
        for (size_t i = 0; i < 4; ++i)
        {
            SubDivPoint point = MakePoint(aAround[i] * 2.0f - ZelVector3(0.0f, 0.0f, 1.0f), aU[i], 0.3f);
            // The wind pair takes the first and third wind values, in thousandths: 3000 and -4000
            // must arrive as 3 and -4 at the base-ring corners.
            point.m_afValues[SubDivPoint::kWind] = 3000.0f;
            point.m_afValues[SubDivPoint::kWind + 2] = -4000.0f;
            m_baseRing.push_back(point);
            // A different displacement for each vertex makes a mixed-up index visible in the
            // corner checks.
            m_displacement.push_back(ZelVector3(0.0f, 0.0f, 0.01f * static_cast<float>(i)));
        }
        SkinBody body;
        // The body has to be built first: it reserves the four junction slots at the front of the
        // patch and face lists, which BuildJunctionPatches fills in later. A constructor can't use
        // gtest's ASSERT macros, so a failure here is recorded but doesn't stop the test.
        EXPECT_TRUE(BuildSkinBody({m_spine, m_vertices, m_seams, 4}, m_patches, m_faces, body));
        EXPECT_EQ(4u, body.nJunctionSlots);
        m_detail.vClamp = true; // detail V 2 is clamped to the top, 1
    }

    void Build()
    {
        // After the junction's V pair come the parent's U period of 1, the pull of 0.5 towards the
        // mean parent coordinate, and the wind pair (7, 8) for the ring-0 corners. The skin lists
        // are edited in place, so tests read the result from the fixture's own members.
        const JunctionInput input{m_spine, m_baseRing, m_displacement, m_detail, JunctionTexCoords{-0.5f, -0.25f},
                                  1.0f,    0.5f,       {7.0f, 8.0f}};
        BuildJunctionPatches(input, ControlSkin{m_patches, m_faces, m_vertices});
    }

    std::vector<SpineVertex> m_spine = std::vector<SpineVertex>(2);
    std::vector<SubDivPoint> m_vertices = std::vector<SubDivPoint>(8);
    std::vector<SubDivPoint> m_seams = std::vector<SubDivPoint>(2);
    std::vector<SubDivPoint> m_baseRing;
    std::vector<ZelVector3> m_displacement;
    TexCoordSettings m_detail;
    std::vector<SkinPatch> m_patches;
    std::vector<SubDivFace> m_faces;
};

TEST_F(SkinJunctionPatches, JunctionPatchesJoinRingZeroToTheAppendedBaseRing)
{
    Build();
    ASSERT_EQ(12u, m_vertices.size());
    std::vector<float> parent;
    float afMean[2];
    // The expected parent coordinates come from the unwrapping function itself, which has its own
    // test above. What is checked here is how the patches use them.
    UnwrapBaseRingTexCoords(m_baseRing, 1.0f, parent, afMean);
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const size_t next = (i + 1) % 4;
        const SkinPatch& patch = m_patches[i];
        EXPECT_EQ(At(m_baseRing[i].m_afValues), At(m_vertices[8 + i].m_afValues));
        // The base ring is appended behind the eight body vertices, so its vertex i has index 8 +
        // i. The face lists its vertices in the order of the patch corners: next and i on ring 0,
        // then i and next on the base ring.
        const int32_t aFace[4] = {static_cast<int32_t>(next), static_cast<int32_t>(i), static_cast<int32_t>(8 + i),
                                  static_cast<int32_t>(8 + next)};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(aFace[k], m_faces[i].m_anVertices[k]) << k;
        EXPECT_EQ(0, patch.m_bBody);
        EXPECT_EQ(1, patch.m_bActive);

        // The ring-0 side: its corners as the body row has them.
        const SkinPatch& body = m_patches[4 + i];
        EXPECT_EQ(CornerPosition(body.m_aCorners[3]), CornerPosition(patch.m_aCorners[0]));
        EXPECT_EQ(CornerPosition(body.m_aCorners[2]), CornerPosition(patch.m_aCorners[1]));
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_EQ(1.0f, patch.m_aCorners[k].m_fBlendWeight);
            EXPECT_EQ(1.0f, patch.m_aCorners[k].m_afDetailTexCoord[1]) << "ring 0's detail V, clamped";
            EXPECT_EQ(7.0f, patch.m_aCorners[k].m_afWindPair[0]);
            EXPECT_EQ(8.0f, patch.m_aCorners[k].m_afWindPair[1]);
        }
        // The base-ring side.
        const size_t aBase[2] = {i, next};
        for (int k = 2; k < 4; ++k)
        {
            const size_t b = aBase[k - 2];
            const SkinPatchCorner& corner = patch.m_aCorners[k];
            EXPECT_EQ(At(m_baseRing[b].m_afValues), CornerPosition(corner));
            EXPECT_EQ(m_displacement[b], CornerDisplacement(corner));
            EXPECT_EQ(0.0f, corner.m_fBlendWeight);
            EXPECT_EQ(-0.5f, corner.m_afBaseTexCoord[1]);
            EXPECT_EQ(-0.25f, corner.m_afDetailTexCoord[1]);
            EXPECT_EQ(3.0f, corner.m_afWindPair[0]);
            EXPECT_EQ(-4.0f, corner.m_afWindPair[1]);
            EXPECT_EQ(parent[2 * b], corner.m_afBlendTexCoord[0]);
            EXPECT_EQ(parent[2 * b + 1], corner.m_afBlendTexCoord[1]);
        }
        // Halfway to the mean: the pull.
        for (int e = 0; e < 2; ++e)
        {
            // For vertex 0 the U goes from 0.6 to 0.6 + (0.975 - 0.6) x 0.5 = 0.7875. The V is 0.3
            // all round, so it equals its mean and stays.
            EXPECT_FLOAT_EQ(parent[2 * i + e] + (afMean[e] - parent[2 * i + e]) * 0.5f,
                            patch.m_aCorners[1].m_afBlendTexCoord[e]);
            EXPECT_FLOAT_EQ(parent[2 * next + e] + (afMean[e] - parent[2 * next + e]) * 0.5f,
                            patch.m_aCorners[0].m_afBlendTexCoord[e]);
        }
        // A concentric base ring: nothing to smooth.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(ZelVector3(), At(patch.m_aCorners[k].m_afAuxOffset)) << k;
    }
    EXPECT_NEAR(1.1f, parent[4], 1e-6f) << "the parent's U unwrapped across its seam";
}

TEST_F(SkinJunctionPatches, TooFewSlotsOrNoBaseRingLeaveTheSkinAlone)
{
    // Four junction slots need four body patches behind them. With seven patches the build must
    // give up before it appends the base ring, so the vertex count stays at 8.
    m_patches.resize(7); // one body patch short
    const std::vector<SkinPatch> before = m_patches;
    Build();
    EXPECT_EQ(8u, m_vertices.size());
    for (size_t p = 0; p < before.size(); ++p)
        EXPECT_EQ(before[p].m_bBody, m_patches[p].m_bBody) << p;

    m_baseRing.clear();
    // The patch count is back to eight, which leaves the empty base ring as the reason for doing
    // nothing.
    m_patches.resize(8);
    Build();
    EXPECT_EQ(8u, m_vertices.size());
}
} // namespace
