/*
 * Checks the six planes taken from a view and a projection matrix, and the sphere test that uses
 * them. A simple box frustum gives exact distances for the boundary cases, a perspective view
 * covers the ordinary use, and zero matrices cover the degenerate one.
 */
#include "view/FrustumCull.h"

#include "ZelViewMath.h"

#include <gtest/gtest.h>

namespace
{
// A box frustum: x and y in -1..1, z in -3..-1 (near at z = -1), so plane
// distances are exact.
CFrustumCull BoxFrustum()
{
    double adModelview[16];
    double adProjection[16];
    ZelViewMath::Identity(adModelview);
    // The near and far distances 1 and 3 are measured along the negative z axis, so they become z
    // = -1 and z = -3.
    ZelViewMath::Ortho(-1, 1, -1, 1, 1, 3, adProjection);
    CFrustumCull frustum;
    frustum.SetFromMatrices(adModelview, adProjection);
    return frustum;
}
} // namespace

TEST(FrustumCullTest, PlanesComeInTheirOrderFacingInwards)
{
    const CFrustumCull frustum = BoxFrustum();
    // The order is right, left, bottom, top, far, near. Inserting a point into a plane gives a
    // positive value inside: for z = -2 the near plane yields 2 - 1 = 1.
    const float aafExpected[6][4] = {
        {-1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 3}, {0, 0, -1, -1},
    };
    for (int p = 0; p < CFrustumCull::PLANE_COUNT; ++p)
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(frustum.GetPlane(p)[k], aafExpected[p][k]) << "plane " << p << " coefficient " << k;
}

TEST(FrustumCullTest, SpheresTouchingFromOutsideAreCulledOnesReachingInAreNot)
{
    const CFrustumCull frustum = BoxFrustum();
    // A sphere is culled when its distance to some plane is at most minus its radius. At z = -0.5
    // the near distance is -0.5, which equals minus the radius. At x = 5 the right distance is -4,
    // so radius 3.9 is culled and 4.1 is not.
    const struct
    {
        float m_afCentre[3];
        float m_fRadius;
        bool m_bCulled;
    } aCases[] = {
        // Exactly its radius outside the near plane, then a hair nearer.
        {{0.0f, 0.0f, -0.5f}, 0.5f, true},
        {{0.0f, 0.0f, -0.5001f}, 0.5f, false},
        // A point on a plane, and one just inside every plane.
        {{1.0f, 0.0f, -2.0f}, 0.0f, true},
        {{0.0f, -1.0f, -2.0f}, 0.0f, true},
        {{0.0f, 0.0f, -3.0f}, 0.0f, true},
        {{0.999f, -0.999f, -1.001f}, 0.0f, false},
        {{0.0f, 0.0f, -2.0f}, 0.0f, false},
        // Far outside the right plane, and large enough to reach in.
        {{5.0f, 0.0f, -2.0f}, 3.9f, true},
        {{5.0f, 0.0f, -2.0f}, 4.1f, false},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(frustum.IsCulled(c.m_afCentre, c.m_fRadius), c.m_bCulled)
            << c.m_afCentre[0] << ", " << c.m_afCentre[1] << ", " << c.m_afCentre[2] << " r " << c.m_fRadius;
}

TEST(FrustumCullTest, PerspectiveViewCullsWhatIsBehindOrBesideTheCamera)
{
    double adModelview[16];
    double adProjection[16];
    const double adEye[3] = {0, -10, 0};
    const double adCenter[3] = {0, 0, 0};
    const double adUp[3] = {0, 0, 1};
    ZelViewMath::LookAt(adEye, adCenter, adUp, adModelview);
    ZelViewMath::Perspective(45, 1, 0.1, 100, adProjection);
    CFrustumCull frustum;
    frustum.SetFromMatrices(adModelview, adProjection);
    const float afAhead[3] = {0, 0, 0};
    const float afBehind[3] = {0, -20, 0};
    const float afBeside[3] = {20, 0, 0};
    // This point is 105 from the eye and 5 past the far plane, so a radius of 1 stays outside
    // while 10 reaches in.
    const float afBeyond[3] = {0, 95, 0};
    EXPECT_FALSE(frustum.IsCulled(afAhead, 1.0f));
    EXPECT_TRUE(frustum.IsCulled(afBehind, 1.0f));
    EXPECT_TRUE(frustum.IsCulled(afBeside, 1.0f));
    EXPECT_TRUE(frustum.IsCulled(afBeyond, 1.0f));
    EXPECT_FALSE(frustum.IsCulled(afBeyond, 10.0f));
}

TEST(FrustumCullTest, AllZeroMatricesCullNothing)
{
    // Zero matrices give planes without a direction, where every distance is 0. Even a sphere of
    // radius 0 must be kept here, although touching a real plane would cull it.
    const double adZero[16] = {};
    CFrustumCull frustum;
    frustum.SetFromMatrices(adZero, adZero);
    const float aafCentres[3][3] = {{0, 0, 0}, {1e6f, -1e6f, 1e6f}, {-3, 4, -5}};
    for (const auto& afCentre : aafCentres)
    {
        EXPECT_FALSE(frustum.IsCulled(afCentre, 0.0f));
        EXPECT_FALSE(frustum.IsCulled(afCentre, 2.0f));
    }
}
