/*
 * Checks the triangle, plane, box and ray functions of GeometricTests.h, and the tolerant position
 * order, against values worked out by hand and against slower reference code. Most tests walk a
 * table of cases and compare the result and, where there are any, the outputs. Two tests draw
 * random input from a fixed seed instead: TriangleBoxOverlap is compared with ClipOverlap, and
 * IntersectRaySlopes with SlabHit. Rounding can tip borderline input either way, so the first
 * widens or shrinks the reference box a little and the second skips grazing rays. The tests share
 * no state and can run in any order.
 */
#include "geometry/GeometricTests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace
{
// Wraps the array so that points can be copied and stored in a std::vector, which a plain float[3]
// does not allow.
struct V3
{
    float v[3];
};

// Reference overlap: the triangle clipped against the six faces of the box
// [c - h - grow, c + h + grow] keeps some area or point.
bool ClipOverlap(const float* c, const float* h, const float* a, const float* b, const float* t, float fGrow)
{
    // The polygon starts as the triangle and is cut by one face after another. It stays convex, so
    // each cut leaves a single polygon or nothing.
    std::vector<V3> poly = {{{a[0], a[1], a[2]}}, {{b[0], b[1], b[2]}}, {{t[0], t[1], t[2]}}};
    for (int axis = 0; axis < 3; ++axis)
        for (int side = -1; side <= 1; side += 2)
        {
            // A positive fGrow moves the face outward and a negative one inward. With c = 0, h = 1
            // and fGrow = -0.0001 the limits are -0.9999 and 0.9999.
            const float fLimit = c[axis] + static_cast<float>(side) * (h[axis] + fGrow);
            // Points exactly on the face count as inside, so a triangle that merely touches the
            // box still overlaps.
            auto inside = [&](const V3& p) { return side < 0 ? p.v[axis] >= fLimit : p.v[axis] <= fLimit; };
            std::vector<V3> out;
            for (std::size_t i = 0; i < poly.size(); ++i)
            {
                const V3& p = poly[i];
                const V3& q = poly[(i + 1) % poly.size()];
                if (inside(p))
                    out.push_back(p);
                // The edge from p to q crosses the face. One end is inside and the other is not,
                // so their coordinates on this axis differ and the division below cannot be by
                // zero.
                if (inside(p) != inside(q))
                {
                    const float s = (fLimit - p.v[axis]) / (q.v[axis] - p.v[axis]);
                    V3 x;
                    for (int k = 0; k < 3; ++k)
                        x.v[k] = p.v[k] + s * (q.v[k] - p.v[k]);
                    out.push_back(x);
                }
            }
            poly = out;
            // Once nothing is left, the remaining faces cannot bring anything back, and the modulo
            // above needs a polygon that is not empty.
            if (poly.empty())
                return false;
        }
    return true;
}

// Reference slab test of a ray (t >= 0) against a box: hit and entry.
bool SlabHit(const float* o, const float* d, const ZelBox& box, float& fNear, float& fFar)
{
    const float lo[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float hi[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    // The range starts unbounded and each axis narrows it. fNear is the latest entry and fFar the
    // earliest exit, both in multiples of d.
    fNear = -FLT_MAX;
    fFar = FLT_MAX;
    for (int k = 0; k < 3; ++k)
    {
        // A ray parallel to this pair of faces never crosses them, so it either stays between them
        // for its whole length or misses. Dividing would give infinities, or NaN for an origin on
        // a face.
        if (d[k] == 0.0f)
        {
            if (o[k] < lo[k] || o[k] > hi[k])
                return false;
            continue;
        }
        const float t0 = (lo[k] - o[k]) / d[k];
        const float t1 = (hi[k] - o[k]) / d[k];
        // A negative direction component meets the upper face first, so the two parameters are
        // ordered before use.
        fNear = std::max(fNear, std::min(t0, t1));
        fFar = std::min(fFar, std::max(t0, t1));
    }
    // The second condition drops boxes wholly behind the origin. For an origin inside the box
    // fNear is negative and the ray still hits.
    return fNear <= fFar && fFar >= 0.0f;
}
} // namespace

// Pins the contract of IntersectRayTriangle: only front faces are hit, edges and corners belong to
// the triangle, and t is measured in lengths of d. This is why doubling the direction in the
// second case halves t from 2 to 1.
TEST(GeometricTests, RayTriangleCullsBackFacesAndReportsBarycentrics)
{
    // Counter-clockwise seen from +z: its front faces +z.
    const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    struct Case
    {
        const char* m_pName;
        float o[3], d[3];
        bool m_bHit;
        float t, u, v;
    };
    // u weighs b and v weighs c: the hit at (0.25, 0.5, 0) is 0.25 * b + 0.5 * c. A hit needs u >=
    // 0, v >= 0 and u + v <= 1, so (0.6, 0.6) misses with a sum of 1.2. The last case hits at t =
    // -1, so a caller that wants only hits ahead of the origin must test t itself.
    const Case cases[] = {
        {"front", {0.25f, 0.5f, 2}, {0, 0, -1}, true, 2.0f, 0.25f, 0.5f},
        {"front, longer direction", {0.25f, 0.5f, 2}, {0, 0, -2}, true, 1.0f, 0.25f, 0.5f},
        {"back face", {0.25f, 0.5f, -2}, {0, 0, 1}, false, 0, 0, 0},
        {"parallel", {0.25f, 0.5f, 0}, {1, 0, 0}, false, 0, 0, 0},
        {"past the hypotenuse", {0.6f, 0.6f, 1}, {0, 0, -1}, false, 0, 0, 0},
        {"beside edge ab", {0.5f, -0.1f, 1}, {0, 0, -1}, false, 0, 0, 0},
        {"beside edge ac", {-0.1f, 0.5f, 1}, {0, 0, -1}, false, 0, 0, 0},
        {"corner", {0, 0, 1}, {0, 0, -1}, true, 1.0f, 0.0f, 0.0f},
        {"behind the origin: t < 0 still reported", {0.25f, 0.25f, -1}, {0, 0, -1}, true, -1.0f, 0.25f, 0.25f},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_pName);
        // 99 is a value no case expects, so it shows whether a miss wrote to t.
        float t = 99, u = 99, v = 99;
        ASSERT_EQ(IntersectRayTriangle(k.o, k.d, a, b, c, t, u, v), k.m_bHit);
        if (k.m_bHit)
        {
            EXPECT_NEAR(t, k.t, 1e-6f);
            EXPECT_NEAR(u, k.u, 1e-6f);
            EXPECT_NEAR(v, k.v, 1e-6f);
        }
        else
        {
            EXPECT_EQ(t, 99.0f) << "outputs untouched without a hit";
        }
    }
}

// Has one point for each of the seven regions around a triangle: three vertices, three edges and
// the interior. The caller passes the edge vectors ab and ac itself, and they must equal b - a and
// c - a.
TEST(GeometricTests, ClosestPointOnTriangleCoversEveryRegion)
{
    const float a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 2, 0};
    const float ab[3] = {2, 0, 0}, ac[3] = {0, 2, 0};
    struct Case
    {
        const char* m_pName;
        float p[3];
        float m_afExpected[3];
    };
    // For edge bc the point (2, 2, 0) drops onto the line x + y = 2 at (1, 1, 0). The interior
    // case only loses its height of 5 above the plane.
    const Case cases[] = {
        {"vertex a", {-1, -1, 3}, {0, 0, 0}},  {"vertex b", {3, -1, 0}, {2, 0, 0}},
        {"vertex c", {-1, 3, 1}, {0, 2, 0}},   {"edge ab", {1, -1, 2}, {1, 0, 0}},
        {"edge ac", {-1, 1, -2}, {0, 1, 0}},   {"edge bc", {2, 2, 0}, {1, 1, 0}},
        {"interior", {0.5f, 0.5f, 5}, {0.5f, 0.5f, 0}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_pName);
        float out[3];
        ClosestPointOnTriangle(a, b, c, ab, ac, k.p, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], k.m_afExpected[i], 1e-6f);
    }

    // A triangle with all corners in one point answers that point, not NaN.
    const float z[3] = {1, 1, 1}, zero[3] = {0, 0, 0}, p[3] = {3, 4, 5};
    float out[3];
    ClosestPointOnTriangle(z, z, z, zero, zero, p, out);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 1.0f);
    EXPECT_EQ(out[2], 1.0f);
}

TEST(GeometricTests, PlaneFromPoints)
{
    const float a[3] = {0, 0, 5}, b[3] = {3, 0, 5}, c[3] = {0, 2, 5};
    float plane[4];
    // The result is the length of the cross product, twice the triangle's area: (3, 0, 0) x (0, 2,
    // 0) = (0, 0, 6).
    EXPECT_FLOAT_EQ(PlaneFromPoints(a, b, c, plane), 6.0f);
    EXPECT_FLOAT_EQ(plane[0], 0.0f);
    EXPECT_FLOAT_EQ(plane[1], 0.0f);
    EXPECT_FLOAT_EQ(plane[2], 1.0f);
    // The fourth value is minus the dot product of normal and a, so points on the plane satisfy n
    // * p + d = 0. Here that is -(1 * 5).
    EXPECT_FLOAT_EQ(plane[3], -5.0f);

    // Collinear points: length 0 and the zero normal, not NaN.
    const float d[3] = {6, 0, 5};
    EXPECT_EQ(PlaneFromPoints(a, b, d, plane), 0.0f);
    EXPECT_EQ(plane[0], 0.0f);
    EXPECT_EQ(plane[1], 0.0f);
    EXPECT_EQ(plane[2], 0.0f);
    EXPECT_EQ(plane[3], 0.0f);
}

// The box is centred on the origin with half sizes h, so a caller with a box elsewhere has to move
// the plane first.
TEST(GeometricTests, PlaneBoxOverlapIncludesTouching)
{
    const float n[3] = {1, -2, 0.5f}, h[3] = {1, 2, 4};
    // The box reaches this far along n, with the absolute value taken of each component. The
    // normal need not have unit length, as long as d is scaled like n. These numbers are exact in
    // float, so the touching cases can be compared without a margin.
    const float r = 1 * 1 + 2 * 2 + 0.5f * 4; // 7
    struct Case
    {
        float d;
        bool m_bOverlap;
    };
    for (const Case& k : {Case{0, true}, Case{r, true}, Case{-r, true}, Case{r + 0.01f, false}, Case{-r - 0.01f, false}})
        EXPECT_EQ(PlaneBoxOverlap(n, k.d, h), k.m_bOverlap) << "d = " << k.d;
}

TEST(GeometricTests, TriangleBoxOverlapCases)
{
    const float c[3] = {0, 0, 0}, h[3] = {1, 1, 1};
    struct Case
    {
        const char* m_pName;
        float a[3], b[3], t[3];
        bool m_bOverlap;
    };
    // Past a box edge, the axis (1, 1, 0) separates: the box reaches 1 + 1 = 2 and the triangle
    // begins at 1.5 + 0.8 = 2.3. For the two plane cases the corner (1, 1, 1) decides: 1/3 + 1/3 +
    // 1/3.01 is just below 1, so the plane passes outside it, while 3/2.5 = 1.2 means the corner
    // is cut off.
    const Case cases[] = {
        {"inside", {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}, true},
        {"encloses the box", {-10, -10, 0}, {10, -10, 0}, {0, 10, 0}, true},
        {"far away", {5, 5, 5}, {6, 5, 5}, {5, 6, 5}, false},
        {"touching a face", {1, -0.5f, -0.5f}, {1, 0.5f, -0.5f}, {1, 0, 0.5f}, true},
        {"beyond a face", {1.01f, -0.5f, -0.5f}, {1.01f, 0.5f, -0.5f}, {1.01f, 0, 0.5f}, false},
        // Its bounding box and its plane meet the box; only an edge axis separates it.
        {"past a box edge", {1.5f, 0.8f, 0}, {0.8f, 1.5f, 0}, {1.6f, 1.6f, 0}, false},
        {"plane misses the corner", {3, 0, 0}, {0, 3, 0}, {0, 0, 3.01f}, false},
        {"plane cuts the corner", {2.5f, 0, 0}, {0, 2.5f, 0}, {0, 0, 2.5f}, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_pName);
        EXPECT_EQ(TriangleBoxOverlap(c, h, k.a, k.b, k.t), k.m_bOverlap);
        // The winding does not matter.
        EXPECT_EQ(TriangleBoxOverlap(c, h, k.a, k.t, k.b), k.m_bOverlap);
    }
}

TEST(GeometricTests, TriangleBoxOverlapAgreesWithClipping)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-3.0f, 3.0f);
    std::uniform_real_distribution<float> size(0.2f, 1.5f);
    int nOverlaps = 0;
    for (int i = 0; i < 20000; ++i)
    {
        // Centres stay within -1..1 while corners spread over -3..3, which gives a mix of hits and
        // misses. Braced lists are evaluated left to right, so the order of the random draws is
        // fixed.
        const float c[3] = {pos(rng) / 3, pos(rng) / 3, pos(rng) / 3};
        const float h[3] = {size(rng), size(rng), size(rng)};
        const float a[3] = {pos(rng), pos(rng), pos(rng)};
        const float b[3] = {pos(rng), pos(rng), pos(rng)};
        const float t[3] = {pos(rng), pos(rng), pos(rng)};
        const bool bOverlap = TriangleBoxOverlap(c, h, a, b, t);
        nOverlaps += bOverlap ? 1 : 0;
        // Within a thin margin either answer is right.
        if (bOverlap)
            EXPECT_TRUE(ClipOverlap(c, h, a, b, t, 1e-4f)) << "case " << i;
        else
            EXPECT_FALSE(ClipOverlap(c, h, a, b, t, -1e-4f)) << "case " << i;
    }
    // Both answers are exercised.
    EXPECT_GT(nOverlaps, 2000);
    // Without these two bounds, a function that gives nearly the same answer every time would be
    // tested on one branch only.
    EXPECT_LT(nOverlaps, 18000);
}

TEST(GeometricTests, BoxFromCornersAndPointDistance)
{
    const float a[3] = {3, -1, 2}, b[3] = {1, 4, -2};
    const ZelBox box = BoxFromCorners(a, b);
    // The corners may come in any order: each axis takes its own minimum and maximum.
    EXPECT_EQ(box, ZelBox(1, -1, -2, 3, 4, 2));

    struct Case
    {
        float p[3];
        float m_fExpected;
    };
    // Each axis adds the square of its distance outside the box, or 0 within it. The point (4, 6,
    // -4) is 1, 2 and 2 outside, which gives 9.
    const Case cases[] = {
        {{2, 0, 0}, 0.0f},      // inside
        {{3, 4, 2}, 0.0f},      // on a corner
        {{1, 0, 0}, 0.0f},      // on a face
        {{5, 0, 0}, 4.0f},      // beside a face
        {{4, 6, -4}, 1 + 4 + 4}, // beyond a corner
    };
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(PointBoxDistanceSquared(box, k.p), k.m_fExpected);
}

// Fixes the class number for each combination of component signs, because code that branches on
// m_nClass depends on this numbering.
TEST(GeometricTests, RayClassesFollowThePublishedOrder)
{
    struct Case
    {
        float d[3];
        int m_nClass;
    };
    // Classes 0 to 7 have no zero component; a positive x adds 4, y adds 2 and z adds 1. Classes 8
    // to 13 run along one axis, and 14 to 25 have exactly one zero, first x, then y, then z. The
    // zero direction has no class of its own and is treated as +z, class 12.
    const Case cases[] = {
        {{-1, -1, -1}, 0}, {{-1, -1, 1}, 1}, {{-1, 1, -1}, 2}, {{-1, 1, 1}, 3}, {{1, -1, -1}, 4},
        {{1, -1, 1}, 5},   {{1, 1, -1}, 6},  {{1, 1, 1}, 7},   {{1, 0, 0}, 8},  {{-1, 0, 0}, 9},
        {{0, 1, 0}, 10},   {{0, -1, 0}, 11}, {{0, 0, 1}, 12},  {{0, 0, -1}, 13}, {{0, -1, -1}, 14},
        {{0, -1, 1}, 15},  {{0, 1, -1}, 16}, {{0, 1, 1}, 17},  {{-1, 0, -1}, 18}, {{-1, 0, 1}, 19},
        {{1, 0, -1}, 20},  {{1, 0, 1}, 21},  {{-1, -1, 0}, 22}, {{-1, 1, 0}, 23}, {{1, -1, 0}, 24},
        {{1, 1, 0}, 25},   {{0, 0, 0}, 12},
    };
    const float o[3] = {1, 2, 3};
    for (const Case& k : cases)
        EXPECT_EQ(MakeRaySlopes(o, k.d).m_nClass, k.m_nClass)
            << "direction " << k.d[0] << " " << k.d[1] << " " << k.d[2];

    // Slopes and intercepts of the projections.
    const float d[3] = {2, 4, -1};
    // The first letter of a projection names the free variable: XY has slope dy/dx = 4/2, ZX has
    // dx/dz = 2/-1. The intercept follows from the origin, for ZX 1 - (-2) * 3 = 7.
    const RaySlopes r = MakeRaySlopes(o, d);
    EXPECT_FLOAT_EQ(r.m_afSlope[RaySlopes::XY], 2.0f);
    EXPECT_FLOAT_EQ(r.m_afIntercept[RaySlopes::XY], 0.0f); // y = 2x + 0 through (1, 2)
    EXPECT_FLOAT_EQ(r.m_afSlope[RaySlopes::ZX], -2.0f);
    EXPECT_FLOAT_EQ(r.m_afIntercept[RaySlopes::ZX], 7.0f); // x = -2z + 7 through (3, 1)
    EXPECT_FLOAT_EQ(r.m_afInverse[1], 0.25f);
}

TEST(GeometricTests, RaySlopesAgreesWithSlabTestInEveryClass)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-4.0f, 4.0f);
    std::uniform_real_distribution<float> dir(-1.0f, 1.0f);
    // Each component becomes zero with a chance of one in four; random floats alone would almost
    // never be exactly zero.
    std::uniform_int_distribution<int> zero(0, 3);
    std::vector<int> vHitsPerClass(RaySlopes::kClassCount, 0);
    const ZelBox box(-1, -0.5f, -2, 1.5f, 1, 0.5f);
    for (int i = 0; i < 200000; ++i)
    {
        const float o[3] = {pos(rng), pos(rng), pos(rng)};
        float d[3] = {dir(rng), dir(rng), dir(rng)};
        // Zero components often enough to reach the classes with O.
        for (float& f : d)
            if (zero(rng) == 0)
                f = 0.0f;
        // A zero direction is no ray, and the two functions need not agree on it.
        if (d[0] == 0 && d[1] == 0 && d[2] == 0)
            continue;
        float fNear = 0, fFar = 0;
        const bool bRef = SlabHit(o, d, box, fNear, fFar);
        // Grazing rays may go either way.
        if (std::fabs(fFar - fNear) < 1e-3f || std::fabs(fFar) < 1e-3f)
            continue;
        const RaySlopes r = MakeRaySlopes(o, d);
        float fEntry = 12345.0f;
        const bool bHit = IntersectRaySlopes(r, box, fEntry);
        ASSERT_EQ(bHit, bRef) << "case " << i << " class " << r.m_nClass;
        if (bHit)
        {
            // The tolerance is absolute for small distances and relative beyond 1, since the
            // rounding error grows with the distance.
            EXPECT_NEAR(fEntry, fNear, 1e-3f * std::max(1.0f, std::fabs(fNear))) << "case " << i;
            ++vHitsPerClass[static_cast<std::size_t>(r.m_nClass)];
        }
    }
    // Makes sure no class passes merely because it was never hit.
    for (int c = 0; c < RaySlopes::kClassCount; ++c)
        EXPECT_GT(vHitsPerClass[static_cast<std::size_t>(c)], 10) << "class " << c;
}

TEST(GeometricTests, RaySlopesOriginInsideGivesNegativeEntry)
{
    const ZelBox box(0, 0, 0, 2, 2, 2);
    const float o[3] = {1, 1, 1}, d[3] = {1, 0.5f, 0.25f};
    float fEntry = 0;
    ASSERT_TRUE(IntersectRaySlopes(MakeRaySlopes(o, d), box, fEntry));
    // The entry is the largest of the three slab entries: -1/1, -1/0.5 and -1/0.25, hence -1.
    // Callers must expect a negative distance here.
    EXPECT_FLOAT_EQ(fEntry, -1.0f);
    // Pointing away from a box behind the origin.
    const float o2[3] = {3, 1, 1};
    // Along x the ray leaves the slab at (2 - 3) / 1 = -1, before it starts.
    EXPECT_FALSE(IntersectRaySlopes(MakeRaySlopes(o2, d), box, fEntry));
}

TEST(GeometricTests, PointInTriangle)
{
    const ZelVector3 a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    struct Case
    {
        const char* m_pName;
        ZelVector3 p;
        bool m_bInside;
    };
    // Edges and corners count as inside. Height above the plane is ignored, so a caller that needs
    // the point on the triangle has to check the distance to the plane separately.
    const Case cases[] = {
        {"corner", a, true},
        {"other corner", c, true},
        {"on an edge", ZelVector3(1, 0, 0), true},
        {"interior", ZelVector3(0.5f, 0.5f, 0), true},
        {"above the interior, off the plane", ZelVector3(0.5f, 0.5f, 3), true},
        {"outside the hypotenuse", ZelVector3(1.5f, 1.5f, 0), false},
        {"outside an edge", ZelVector3(1, -0.1f, 0), false},
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ(PointInTriangle(k.p, a, b, c), k.m_bInside) << k.m_pName;
        EXPECT_EQ(PointInTriangle(k.p, a, c, b), k.m_bInside) << k.m_pName << ", other winding";
    }
    // Two equal corners: nothing is inside, not even the corners.
    EXPECT_FALSE(PointInTriangle(a, a, a, c));
    // This point lies halfway between a and c, yet a triangle without area still rejects it.
    EXPECT_FALSE(PointInTriangle(ZelVector3(0, 1, 0), a, c, c));
    EXPECT_FALSE(PointInTriangle(b, b, c, b));
}

TEST(GeometricTests, PositionLessWithTolerance)
{
    struct Case
    {
        float a[3], b[3];
        bool m_bLess;
    };
    // The first axis that differs by more than the tolerance decides, and later ones are not
    // looked at. In the sixth case y is greater, so the smaller z no longer matters.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false},
        {{0, 0, 0}, {0.000005f, -0.000005f, 0.000009f}, false}, // within tolerance everywhere
        {{0.000005f, 0, 0}, {0, 0, 0}, false},
        {{0, 0, 0}, {0.0001f, 0, 0}, true},
        {{0.0001f, 0, 0}, {0, 0, 0}, false},
        {{0, 5, 0}, {0.000001f, 0, 9}, false},                 // x equal within tolerance, y decides
        {{0, 0, 1}, {0.000001f, 0.000001f, 2}, true},          // z decides
        {{1, 0, 0}, {2, -9, -9}, true},                        // x decides first
    };
    for (const Case& k : cases)
        EXPECT_EQ(PositionLess(k.a, k.b), k.m_bLess)
            << k.a[0] << "," << k.a[1] << "," << k.a[2] << " < " << k.b[0] << "," << k.b[1] << "," << k.b[2];
}
