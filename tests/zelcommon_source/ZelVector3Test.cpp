/*
 * Tests the vector arithmetic of ZelVector3 and ZelVector2 and its use in the 3x3 and 4x4
 * matrices. Most tests run a small table through one operation, with exact comparison where the
 * inputs make the float result exact and a tolerance where rounding is expected. The matrix tests
 * write axes into the matrix arrays with Store and read them back with Load, so they also fix the
 * memory layout: axes lie one after another, three floats apart in a 3x3 and four in a 4x4.
 */
#include "ZelMatrix3.h"
#include "ZelMatrix4.h"
#include "ZelVector2.h"
#include "ZelVector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>

// Printed by GoogleTest in failure messages.
static std::ostream& operator<<(std::ostream& os, const ZelVector3& v)
{
    // Stays outside the unnamed namespace: GoogleTest finds the operator by argument-dependent
    // lookup, which searches the namespace of ZelVector3 itself.
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

namespace
{
// About eight float steps just above 1, enough for a few roundings in values of unit size.
constexpr float EPS = 1.0e-6f;

void ExpectNear(const ZelVector3& a, const ZelVector3& b, const char* pWhat, float eps = EPS)
{
    EXPECT_NEAR(a.x, b.x, eps) << pWhat;
    EXPECT_NEAR(a.y, b.y, eps) << pWhat;
    EXPECT_NEAR(a.z, b.z, eps) << pWhat;
}
} // namespace

// All inputs and results are sums of small powers of two, so floats hold them exactly and
// EXPECT_EQ is justified. The compound operators work on temporary copies of a.
TEST(ZelVector3, ComponentWiseArithmetic)
{
    const ZelVector3 a(1.0f, -2.0f, 3.5f);
    const ZelVector3 b(0.5f, 4.0f, -1.0f);
    const struct
    {
        const char* pName;
        ZelVector3 result;
        ZelVector3 expected;
    } cases[] = {
        {"a + b", a + b, {1.5f, 2.0f, 2.5f}},
        {"a - b", a - b, {0.5f, -6.0f, 4.5f}},
        {"-a", -a, {-1.0f, 2.0f, -3.5f}},
        {"a * 2", a * 2.0f, {2.0f, -4.0f, 7.0f}},
        {"2 * a", 2.0f * a, {2.0f, -4.0f, 7.0f}},
        {"a / 2", a / 2.0f, {0.5f, -1.0f, 1.75f}},
        {"a += b", ZelVector3(a) += b, {1.5f, 2.0f, 2.5f}},
        {"a -= b", ZelVector3(a) -= b, {0.5f, -6.0f, 4.5f}},
        {"a *= -1", ZelVector3(a) *= -1.0f, {-1.0f, 2.0f, -3.5f}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.pName;
    EXPECT_NE(a, b);
}

TEST(ZelVector3, DotLengthAndDistance)
{
    const struct
    {
        ZelVector3 a;
        ZelVector3 b;
        float fDot;
        float fDistance;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 0.0f, std::sqrt(2.0f)},
        {{1, 2, 3}, {4, 5, 6}, 32.0f, std::sqrt(27.0f)},
        {{3, 4, 0}, {0, 0, 0}, 0.0f, 5.0f},
        {{-2, 3, 6}, {-2, 3, 6}, 49.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Dot(c.a, c.b), c.fDot) << c.a << " . " << c.b;
        EXPECT_EQ(Dot(c.a, c.b), Dot(c.b, c.a));
        EXPECT_FLOAT_EQ(Distance(c.a, c.b), c.fDistance) << c.a << " to " << c.b;
        // The expected value squares a rounded root, for example that of 27, so it needs the
        // tolerance that the exact dot products do without.
        EXPECT_FLOAT_EQ(DistanceSquared(c.a, c.b), c.fDistance * c.fDistance);
    }
    EXPECT_EQ(Length(ZelVector3(-2, 3, 6)), 7.0f);
    EXPECT_EQ(LengthSquared(ZelVector3(-2, 3, 6)), 49.0f);
}

// Right-handed: each axis crossed with the next gives the third; swapping the
// operands flips the sign.
TEST(ZelVector3, CrossIsRightHanded)
{
    const ZelVector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const struct
    {
        ZelVector3 a;
        ZelVector3 b;
        ZelVector3 expected;
    } cases[] = {
        {x, y, z}, {y, z, x}, {z, x, y}, {y, x, -z}, {x, x, {}}, {{2, 0, 0}, {0, 3, 0}, {0, 0, 6}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cross(c.a, c.b), c.expected) << c.a << " x " << c.b;

    const ZelVector3 a(1.0f, 2.0f, -0.5f), b(-3.0f, 0.25f, 4.0f);
    const ZelVector3 n = Cross(a, b);
    // Exact, because swapping the operands only swaps the two products subtracted in each
    // component. Here n is (8.125, -2.5, 6.25).
    EXPECT_EQ(Cross(b, a), -n);
    EXPECT_NEAR(Dot(n, a), 0.0f, 1e-5f);
    EXPECT_NEAR(Dot(n, b), 0.0f, 1e-5f);
}

// Unit length by dividing each component by the length; a vector without a
// direction (zero or too short for its length) gives zero, never NaN.
TEST(ZelVector3, NormalisedKeepsZeroVectorZero)
{
    const struct
    {
        ZelVector3 v;
        ZelVector3 expected;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{-0.0f, 0, 0}, {0, 0, 0}},
        {{1e-30f, -1e-30f, 0}, {0, 0, 0}},
        {{0, 3, 4}, {0, 0.6f, 0.8f}},
        {{0, 0, -5}, {0, 0, -1}},
        {{2, 2, 2}, {1 / std::sqrt(3.0f), 1 / std::sqrt(3.0f), 1 / std::sqrt(3.0f)}},
    };
    for (const auto& c : cases)
    {
        const ZelVector3 n = Normalised(c.v);
        // Exact for (2, 2, 2) too: the root of 12 is twice the root of 3, also after rounding, so
        // 2 / sqrt(12) and 1 / sqrt(3) have the same bits. Negative zero compares equal to zero.
        EXPECT_EQ(n, c.expected) << c.v;
        EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z)) << c.v;
    }
    // The squares add up to 5e-40, which a float can still hold in its subnormal range. With 1e-30
    // the squares, near 1e-60, vanish to 0, and that vector therefore counts as having no
    // direction.
    const ZelVector3 n = Normalised(ZelVector3(1e-20f, 2e-20f, 0));
    EXPECT_NEAR(Length(n), 1.0f, EPS) << "tiny but with a representable length";
}

// The parameter is not limited to 0..1: t = 2 continues beyond b, in x to 1 + 2 * (3 - 1) = 5.
TEST(ZelVector3, LerpHitsBothEnds)
{
    const ZelVector3 a(1.0f, -2.0f, 8.0f), b(3.0f, 6.0f, -8.0f);
    const struct
    {
        float t;
        ZelVector3 expected;
    } cases[] = {
        {0.0f, a}, {1.0f, b}, {0.5f, {2.0f, 2.0f, 0.0f}}, {0.25f, {1.5f, 0.0f, 4.0f}}, {2.0f, {5.0f, 14.0f, -24.0f}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lerp(a, b, c.t), c.expected) << "t = " << c.t;
}

// The vectors need not have unit length, and a zero vector gives 0 degrees. Parallel and opposite
// pairs matter because a cosine rounded just past 1 or -1 would make acos return NaN, which
// EXPECT_NEAR rejects.
TEST(ZelVector3, AngleDegreesCoversZeroAndOppositeDirections)
{
    const struct
    {
        ZelVector3 a;
        ZelVector3 b;
        float fDegrees;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 0}, 0.0f},     {{0, 0, 0}, {0, 0, 0}, 0.0f},  {{1, 1, 0}, {2, 2, 0}, 0.0f},
        {{1, 0, 0}, {-3, 0, 0}, 180.0f}, {{0, 2, 0}, {0, 0, 5}, 90.0f}, {{1, 0, 0}, {1, 1, 0}, 45.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AngleDegrees(c.a, c.b), c.fDegrees, 1e-4f) << c.a << " to " << c.b;
}

// The 9s and 7s surround the three floats in use: Load must not pick up a neighbour, and Store
// must not write over one.
TEST(ZelVector3, LoadAndStorePackedFloats)
{
    const float afPacked[6] = {9.0f, 1.0f, 2.0f, 3.0f, 9.0f, 9.0f};
    const ZelVector3 v = ZelVector3::Load(afPacked + 1);
    EXPECT_EQ(v, ZelVector3(1.0f, 2.0f, 3.0f));
    float afOut[5] = {7.0f, 7.0f, 7.0f, 7.0f, 7.0f};
    v.Store(afOut + 1);
    const float afExpected[5] = {7.0f, 1.0f, 2.0f, 3.0f, 7.0f};
    EXPECT_EQ(std::memcmp(afOut, afExpected, sizeof(afOut)), 0);
}

// One Gram-Schmidt step serves both matrix sizes: the same axes give the same
// bits in a 3x3 and in a 4x4, the result is orthonormal and keeps the first
// axis's direction, and an axis that depends on the earlier ones becomes zero.
TEST(ZelVector3, OrthonormaliseIsSharedByBothMatrices)
{
    const struct
    {
        const char* pName;
        ZelVector3 a, b, c;
        bool bDependent;
    } cases[] = {
        {"skewed", {2, 0.2f, -0.3f}, {0.5f, 3, 0.1f}, {-0.4f, 0.3f, 1.5f}, false},
        {"third in the plane of the others", {1, 0, 0}, {1, 1, 0}, {3, -2, 0}, true},
    };
    for (const auto& k : cases)
    {
        // Works on copies, since Orthonormalise changes its arguments and the original axes are
        // needed again for both matrices.
        ZelVector3 a = k.a, b = k.b, c = k.c;
        Orthonormalise(a, b, c);
        ExpectNear(a, Normalised(k.a), k.pName);
        EXPECT_NEAR(Length(b), 1.0f, EPS) << k.pName;
        EXPECT_NEAR(Dot(a, b), 0.0f, EPS) << k.pName;
        if (k.bDependent)
        {
            // (3, -2, 0) lies in the plane of the first two axes, so nothing is left of it once
            // their parts are subtracted.
            EXPECT_NEAR(Length(c), 0.0f, EPS) << k.pName;
        }
        else
        {
            EXPECT_NEAR(Length(c), 1.0f, EPS) << k.pName;
            // Holds because the skewed axes are right-handed, and the step keeps that orientation.
            // Left-handed input would give the opposite of the cross product.
            ExpectNear(c, Cross(a, b), k.pName, 1e-5f);
        }

        ZelMatrix3 m3;
        k.a.Store(m3.m_af);
        k.b.Store(m3.m_af + 3);
        k.c.Store(m3.m_af + 6);
        m3.Orthonormalize();
        ZelMatrix4 m4;
        k.a.Store(m4.m_af);
        k.b.Store(m4.m_af + 4);
        k.c.Store(m4.m_af + 8);
        m4.Orthonormalize();
        const ZelVector3 aAxes[3] = {a, b, c};
        for (int i = 0; i < 3; ++i)
        {
            // Bit-for-bit agreement is demanded, so a matrix with a differently ordered
            // calculation of its own would fail here.
            EXPECT_EQ(ZelVector3::Load(m3.m_af + 3 * i), aAxes[i]) << k.pName << " axis " << i;
            EXPECT_EQ(ZelVector3::Load(m4.m_af + 4 * i), aAxes[i]) << k.pName << " axis " << i;
        }
    }
}

TEST(ZelVector3, MatricesApplyTheirAxesToAVector)
{
    ZelMatrix3 frame;
    ZelVector3(0, 1, 0).Store(frame.m_af);  // x axis -> y
    ZelVector3(-1, 0, 0).Store(frame.m_af + 3);
    ZelVector3(0, 0, 2).Store(frame.m_af + 6);
    // The result is the sum of the axes weighted by the components: 1 * (0, 1, 0) + 2 * (-1, 0, 0)
    // + 3 * (0, 0, 2) = (-2, 1, 6).
    EXPECT_EQ(frame * ZelVector3(1, 2, 3), ZelVector3(-2, 1, 6));

    ZelMatrix4 m;
    m.RotateAxis(ZelVector3(0, 0, 1), 90.0f);
    // Elements 12 to 14 hold the translation, which is added after the rotation: (1, 0, 5) turns
    // to (0, 1, 5) and then moves to (10, 21, 35).
    m.m_af[12] = 10.0f;
    m.m_af[13] = 20.0f;
    m.m_af[14] = 30.0f;
    ExpectNear(m.TransformPoint(ZelVector3(1, 0, 5)), ZelVector3(10, 21, 35), "rotated and moved");
}

TEST(ZelVector2, SameOperationsInThePlane)
{
    const ZelVector2 a(1.0f, -2.0f), b(4.0f, 2.0f);
    const struct
    {
        const char* pName;
        ZelVector2 result;
        float x, y;
    } cases[] = {
        {"a + b", a + b, 5.0f, 0.0f},          {"a - b", a - b, -3.0f, -4.0f},
        {"a * 3", a * 3.0f, 3.0f, -6.0f},      {"3 * a", 3.0f * a, 3.0f, -6.0f},
        {"lerp 0", Lerp(a, b, 0.0f), 1.0f, -2.0f}, {"lerp 1", Lerp(a, b, 1.0f), 4.0f, 2.0f},
        {"lerp half", Lerp(a, b, 0.5f), 2.5f, 0.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.result.x, c.x) << c.pName;
        EXPECT_EQ(c.result.y, c.y) << c.pName;
    }
    EXPECT_EQ(Dot(a, b), 0.0f);
    EXPECT_EQ(Length(ZelVector2(3.0f, -4.0f)), 5.0f);
    EXPECT_EQ(LengthSquared(ZelVector2(3.0f, -4.0f)), 25.0f);
    EXPECT_EQ(DistanceSquared(a, b), 25.0f);

    // The third elements act as guards: a two-component Load and Store must neither carry over the
    // 9 nor touch the last 1.
    const float afPacked[3] = {0.25f, 0.75f, 9.0f};
    float afOut[3] = {1.0f, 1.0f, 1.0f};
    ZelVector2::Load(afPacked).Store(afOut);
    EXPECT_EQ(afOut[0], 0.25f);
    EXPECT_EQ(afOut[1], 0.75f);
    EXPECT_EQ(afOut[2], 1.0f);
}
