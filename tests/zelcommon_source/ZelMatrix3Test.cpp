#include "ZelMatrix3.h"
#include "ZelMatrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
constexpr float EPS = 1.0e-5f;

ZelMatrix3 Identity3()
{
    ZelMatrix3 m;
    m.SetIdentity();
    return m;
}

// A frame with three unrelated, non-orthogonal axes.
ZelMatrix3 SomeFrame()
{
    ZelMatrix3 m;
    const float a[9] = {1.0f, 0.2f, -0.3f, 0.5f, 2.0f, 0.1f, -0.4f, 0.3f, 1.5f};
    std::memcpy(m.m_af, a, sizeof(a));
    return m;
}

void ExpectSameUpper3x3(const ZelMatrix3& m3, const ZelMatrix4& m4, float eps = EPS)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(m3.At(r, c), m4.At(r, c), eps) << r << "," << c;
}
}

// The 3x3 rotations must agree with the 4x4 ones (both post-multiply), for
// the elementary forms and for the general table with an unnormalised axis.
TEST(ZelMatrix3, RotationsAgreeWithMatrix4)
{
    struct Case
    {
        int nKind;  // 0 X, 1 Y, 2 Z, 3 general RotateAxis
        ZelVector3 axis;
        float angle;
    } cases[] = {
        {0, {1, 0, 0}, 30}, {1, {0, 1, 0}, -75}, {2, {0, 0, 1}, 90},
        {3, {1, 0, 0}, 30}, {3, {0.3f, -0.6f, 0.7f}, 140}, {3, {0, 0, 2}, 90},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << " angle " << c.angle);
        ZelMatrix3 m3 = SomeFrame();
        ZelMatrix4 m4;
        for (int col = 0; col < 3; ++col)
            for (int r = 0; r < 3; ++r)
                m4.At(r, col) = m3.At(r, col);

        switch (c.nKind)
        {
        case 0: m3.RotateX(c.angle); break;
        case 1: m3.RotateY(c.angle); break;
        case 2: m3.RotateZ(c.angle); break;
        default: m3.RotateAxis(c.axis, c.angle); break;
        }
        m4.RotateAxis(c.axis, c.angle);
        ExpectSameUpper3x3(m3, m4);
    }
}

// Post-multiplying by a turn about Z mixes the first two storage groups.
TEST(ZelMatrix3, RotateZMixesFirstTwoAxes)
{
    ZelMatrix3 m = SomeFrame();
    const ZelMatrix3 before = m;
    m.RotateZ(90.0f);
    for (int r = 0; r < 3; ++r)
    {
        EXPECT_NEAR(m.At(r, 0), before.At(r, 1), EPS);
        EXPECT_NEAR(m.At(r, 1), -before.At(r, 0), EPS);
        EXPECT_EQ(m.At(r, 2), before.At(r, 2));
    }
}

TEST(ZelMatrix3, OrthonormalizeKeepsFirstAxisDirection)
{
    ZelMatrix3 m = SomeFrame();
    const ZelMatrix3 before = m;
    m.Orthonormalize();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            const float fDot = m[i * 3] * m[j * 3] + m[i * 3 + 1] * m[j * 3 + 1] + m[i * 3 + 2] * m[j * 3 + 2];
            EXPECT_NEAR(fDot, i == j ? 1.0f : 0.0f, EPS) << i << "," << j;
        }
    const float fLength = std::sqrt(before[0] * before[0] + before[1] * before[1] + before[2] * before[2]);
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(m[r], before[r] / fLength, EPS);
}

TEST(ZelMatrix3, OrthonormalizeZeroesDependentAxis)
{
    ZelMatrix3 m = Identity3();
    m[3] = 2.0f;  // second axis parallel to the first
    m[4] = 0.0f;
    m.Orthonormalize();
    EXPECT_EQ(m[3], 0.0f);
    EXPECT_EQ(m[4], 0.0f);
    EXPECT_EQ(m[5], 0.0f);
    EXPECT_NEAR(m[8], 1.0f, EPS);
}

TEST(ZelMatrix3, InvertGivesInverse)
{
    ZelMatrix3 m = SomeFrame();
    ZelMatrix3 inverse = m;
    ASSERT_TRUE(inverse.Invert());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            float fSum = 0.0f;
            for (int k = 0; k < 3; ++k)
                fSum += m.At(r, k) * inverse.At(k, c);
            EXPECT_NEAR(fSum, r == c ? 1.0f : 0.0f, 1.0e-5f) << r << "," << c;
        }
}

TEST(ZelMatrix3, InvertWithZeroColumnFailsAndLeavesMatrixUnchanged)
{
    for (int nColumn = 0; nColumn < 3; ++nColumn)
    {
        ZelMatrix3 m = SomeFrame();
        for (int r = 0; r < 3; ++r)
            m.At(r, nColumn) = 0.0f;
        const ZelMatrix3 before = m;
        EXPECT_FALSE(m.Invert());
        EXPECT_EQ(std::memcmp(m.m_af, before.m_af, sizeof(m.m_af)), 0);
    }
}

// The nine floats read row by row as M (m0 m1 m2 the first row): RotateX and
// RotateZ replace M by R x M, and a row vector v goes to v M, i.e.
// x' = x m0 + y m3 + z m6 and so on. The stored order and the post-multiplied
// rotations of the class give exactly that.
TEST(ZelMatrix3, RowReadingGivesRotationTimesMatrixAndRowVectors)
{
    auto product = [](const float* a, const float* b, float* out) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out[r * 3 + c] = a[r * 3 + 0] * b[0 * 3 + c] + a[r * 3 + 1] * b[1 * 3 + c] + a[r * 3 + 2] * b[2 * 3 + c];
    };
    const float fAngle = 37.0f;
    const float s = std::sin(fAngle * ZelMatrix4::DEG_TO_RAD);
    const float c = std::cos(fAngle * ZelMatrix4::DEG_TO_RAD);
    const float aRotateX[9] = {1, 0, 0, 0, c, s, 0, -s, c};
    const float aRotateZ[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
    for (int nAxis = 0; nAxis < 2; ++nAxis)
    {
        ZelMatrix3 m = SomeFrame();
        float aExpected[9];
        product(nAxis == 0 ? aRotateX : aRotateZ, m.m_af, aExpected);
        if (nAxis == 0)
            m.RotateX(fAngle);
        else
            m.RotateZ(fAngle);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(m.m_af[i], aExpected[i], EPS) << "axis " << nAxis << " element " << i;

        const ZelVector3 v(0.3f, -1.2f, 2.0f);
        const ZelVector3 turned = m * v;
        EXPECT_NEAR(turned.x, v.x * m[0] + v.y * m[3] + v.z * m[6], EPS);
        EXPECT_NEAR(turned.y, v.x * m[1] + v.y * m[4] + v.z * m[7], EPS);
        EXPECT_NEAR(turned.z, v.x * m[2] + v.y * m[5] + v.z * m[8], EPS);
    }
}
