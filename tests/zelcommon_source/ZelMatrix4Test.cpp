/*
 * Exercises ZelMatrix4 and its quaternion and axis-angle conversions against hand-worked results.
 * Elements are stored column by column, so m[c * 4 + r] is row r of column c and the translation
 * sits in m[12] to m[14]. Angles are in degrees, and rotations and LookAt multiply on the right of
 * what the matrix already holds. Several tests turn on m_bProjective, which decides whether
 * Multiply computes the bottom row or writes (0, 0, 0, 1). The helpers up front apply a matrix to
 * a point, compare with a tolerance and build a general affine input.
 */
#include "ZelMatrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
constexpr float EPS = 1.0e-5f;

// Transforms p as a point with w = 1, so the translation is added. The bottom row is neither read
// nor divided by, which limits this helper to matrices whose bottom row is (0, 0, 0, 1).
ZelVector3 Apply(const ZelMatrix4& m, const ZelVector3& p)
{
    return ZelVector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                      m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                      m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

// Length of the upper three elements of column c; the bottom-row element is left out.
float ColumnLength(const ZelMatrix4& m, int c)
{
    return std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2]);
}

void ExpectVectorNear(const ZelVector3& actual, const ZelVector3& expected, float eps = EPS)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

void ExpectIdentity(const ZelMatrix4& m, float eps = EPS)
{
    // The diagonal lies at elements 0, 5, 10 and 15, hence the test on i % 5. An eps of zero
    // demands an exact match.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], (i % 5 == 0) ? 1.0f : 0.0f, eps) << "element " << i;
}

// A general affine matrix: rotation, unequal scales and a translation.
ZelMatrix4 SomeAffine()
{
    ZelMatrix4 m;
    m[12] = 1.5f;
    m[13] = -2.0f;
    m[14] = 0.25f;
    // The translation set above survives this call because the rotation is multiplied on the
    // right.
    m.RotateAxis(ZelVector3(0.3f, -0.5f, 0.8f), 37.0f);
    // Scaling whole columns amounts to multiplying by a scale on the right, so points are scaled
    // before they are rotated. The bottom row and the translation are not touched.
    for (int i = 0; i < 3; ++i)
    {
        m[i] *= 2.0f;
        m[4 + i] *= 0.5f;
        m[8 + i] *= 3.0f;
    }
    return m;
}
}

TEST(ZelMatrix4, NewMatrixIsAffineIdentity)
{
    ZelMatrix4 m;
    ExpectIdentity(m, 0.0f);
    EXPECT_FALSE(m.m_bProjective);
}

TEST(ZelMatrix4, RotationAboutZBy90TurnsXOntoY)
{
    ZelMatrix4 m;
    m.RotateAxis(ZelVector3(0, 0, 1), 90.0f);
    // FLOAT_EQ allows a few units in the last place, which suits the ones. The zeros need an
    // absolute tolerance because the cosine of 90 degrees does not come out as exactly zero in
    // float.
    EXPECT_FLOAT_EQ(m[1], 1.0f);
    EXPECT_FLOAT_EQ(m[4], -1.0f);
    EXPECT_NEAR(m[0], 0.0f, EPS);
    EXPECT_NEAR(m[5], 0.0f, EPS);
    EXPECT_FLOAT_EQ(m[10], 1.0f);
    EXPECT_FALSE(m.m_bProjective);
}

// Right-handed: a positive angle turns Y to Z about X, Z to X about Y, X to Y about Z.
// The last rows take the general table (normalised diagonal axis, negative axis).
TEST(ZelMatrix4, RotationsAreRightHanded)
{
    const float k = 1.0f / std::sqrt(3.0f);
    struct Case
    {
        ZelVector3 axis;
        float angle;
        ZelVector3 from;
        ZelVector3 to;
    } cases[] = {
        {{1, 0, 0}, 90, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, 90, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, 90, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 1}, -90, {0, 1, 0}, {1, 0, 0}},
        {{k, k, k}, 120, {1, 0, 0}, {0, 1, 0}},
        {{k, k, k}, 120, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, -1}, 90, {1, 0, 0}, {0, -1, 0}},
        {{-1, 0, 0}, 90, {0, 1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis.x << "," << c.axis.y << "," << c.axis.z << " angle " << c.angle);
        ZelMatrix4 m;
        m.RotateAxis(c.axis, c.angle);
        ExpectVectorNear(Apply(m, c.from), c.to);

        // The record form must give bit-identical elements, not merely close ones, so both entry
        // points have to do the same arithmetic.
        ZelMatrix4 viaRecord;
        viaRecord.RotateAxisAngle(ZelAxisAngle(c.axis.x, c.axis.y, c.axis.z, c.angle));
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(viaRecord[i], m[i]);
    }
}

TEST(ZelMatrix4, UnnormalisedAxisIsUsedAsGiven)
{
    // With cosine 0 and sine 1 the general table leaves the axis products plus the sine terms. For
    // the axis (0, 0, 2) that gives columns (0, 2, 0), (-2, 0, 0) and (0, 0, 4): the sine terms
    // grow with the axis length, the products with its square. Callers wanting a pure rotation
    // must pass a unit axis.
    ZelMatrix4 m;
    m.RotateAxis(ZelVector3(0, 0, 2), 90.0f);
    EXPECT_NEAR(ColumnLength(m, 0), 2.0f, EPS);
    EXPECT_NEAR(ColumnLength(m, 1), 2.0f, EPS);
    EXPECT_NEAR(ColumnLength(m, 2), 4.0f, EPS);
    EXPECT_NEAR(m[1], 2.0f, EPS);
    EXPECT_NEAR(m[4], -2.0f, EPS);
}

// The rotation multiplies on the right: an existing translation stays put and
// points are rotated before they are translated.
TEST(ZelMatrix4, RotationPostMultiplies)
{
    ZelMatrix4 m;
    m[12] = 5.0f;
    m.RotateAxis(ZelVector3(0, 0, 1), 90.0f);
    // Multiplying on the left would have turned the translation to (0, 5, 0). Here (1, 0, 0) first
    // becomes (0, 1, 0) and then moves to (5, 1, 0).
    ExpectVectorNear(ZelVector3(m[12], m[13], m[14]), ZelVector3(5, 0, 0));
    ExpectVectorNear(Apply(m, ZelVector3(1, 0, 0)), ZelVector3(5, 1, 0));
}

TEST(ZelMatrix4, RotationClearsProjectiveFlag)
{
    ZelMatrix4 m;
    m.m_bProjective = true;
    m.RotateAxis(ZelVector3(1, 0, 0), 30.0f);
    EXPECT_FALSE(m.m_bProjective);
}

TEST(ZelMatrix4, AffineProductHasExactBottomRow)
{
    ZelMatrix4 a = SomeAffine();
    ZelMatrix4 b = SomeAffine();
    b[3] = 7.0f;  // a bottom row an affine left factor must ignore
    b[7] = -3.0f;
    b[11] = 0.5f;
    b[15] = 9.0f;
    b.m_bProjective = true;

    // The output starts with the flag set so that the check below proves Multiply clears it, even
    // though b is flagged too. Only the flag of the left factor selects the affine path here.
    ZelMatrix4 out;
    out.m_bProjective = true;
    ZelMatrix4& result = a.Multiply(out, b);
    EXPECT_EQ(&result, &out);
    EXPECT_EQ(out[3], 0.0f);
    EXPECT_EQ(out[7], 0.0f);
    EXPECT_EQ(out[11], 0.0f);
    EXPECT_EQ(out[15], 1.0f);
    EXPECT_FALSE(out.m_bProjective);

    // Rows 0-2 use all four terms, so B's bottom row still contributes.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float fSum = 0.0f;
            // The k = 3 term multiplies a's translation by b's bottom row, for instance 1.5 * 7 in
            // element (0, 0). Dropping it would be wrong for a right factor that is not affine.
            for (int k = 0; k < 4; ++k)
                fSum += a.At(r, k) * b.At(k, c);
            EXPECT_NEAR(out.At(r, c), fSum, EPS) << r << "," << c;
        }
}

TEST(ZelMatrix4, ProjectiveProductComputesBottomRow)
{
    ZelMatrix4 a;
    a.m_bProjective = true;
    a.At(3, 2) = -1.0f;  // perspective-like bottom row (0, 0, -1, 0)
    a.At(3, 3) = 0.0f;
    ZelMatrix4 b = SomeAffine();

    ZelMatrix4 out;
    a.Multiply(out, b);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(out.At(3, c), -b.At(2, c), EPS) << c;
    // The flag does not carry over from the left factor, although the bottom row just computed is
    // not (0, 0, 0, 1). Code that goes on multiplying with such a product on the left must set the
    // flag itself.
    EXPECT_FALSE(out.m_bProjective);
    EXPECT_TRUE(a.m_bProjective);
}

// The output may be the left factor, the right factor or the argument passed as both. Results must
// equal the separate-output product exactly, so no element may be overwritten while it is still
// needed as input.
TEST(ZelMatrix4, MultiplyIntoOwnStorage)
{
    const ZelMatrix4 a = SomeAffine();
    const ZelMatrix4 b = SomeAffine();
    ZelMatrix4 expected;
    a.Multiply(expected, b);

    ZelMatrix4 left = a;
    left.Multiply(left, b);
    ZelMatrix4 right = b;
    a.Multiply(right, right);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(left[i], expected[i]);
        EXPECT_EQ(right[i], expected[i]);
    }
}

TEST(ZelMatrix4, OrthonormalizeIsModifiedGramSchmidtOnFirstThreeColumns)
{
    ZelMatrix4 m;
    // Each inner list is one column. Column 0 normalises to (1, 0, 0); column 1 loses its x part
    // and (0, 3, 0) becomes (0, 1, 0); column 2 loses 1 along each of the first two and (0, 0, 5)
    // becomes (0, 0, 1). The result is the identity.
    const float aBasis[3][3] = {{2, 0, 0}, {1, 3, 0}, {1, 1, 5}};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m.At(r, c) = aBasis[c][r];
    m[3] = 0.5f;
    m[7] = 0.25f;
    m[11] = 0.125f;
    m[12] = 4.0f;
    m[13] = 5.0f;
    m[14] = 6.0f;
    m[15] = 2.0f;

    m.Orthonormalize();
    // Only the upper 3x3 is copied into a fresh matrix, because the bottom row and translation set
    // above are meant to keep their values and would fail the identity check.
    ExpectIdentity([&] {
        ZelMatrix4 rotation;
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                rotation.At(r, c) = m.At(r, c);
        return rotation;
    }());
    EXPECT_EQ(m[3], 0.5f);
    EXPECT_EQ(m[7], 0.25f);
    EXPECT_EQ(m[11], 0.125f);
    EXPECT_EQ(m[12], 4.0f);
    EXPECT_EQ(m[13], 5.0f);
    EXPECT_EQ(m[14], 6.0f);
    EXPECT_EQ(m[15], 2.0f);
}

TEST(ZelMatrix4, OrthonormalizeSetsDegenerateVectorToZero)
{
    ZelMatrix4 m;
    m.At(0, 1) = 0.0f;
    m.At(1, 1) = 0.0f;  // column 1 all zero
    // Column 2 starts as (3, 0, 4). Removing its part along column 0 leaves (0, 0, 4), which
    // normalises to (0, 0, 1); the zeroed column 1 takes nothing away from it.
    m.At(0, 2) = 3.0f;  // column 2 keeps only its part orthogonal to column 0
    m.At(2, 2) = 4.0f;
    m.Orthonormalize();
    ExpectVectorNear(ZelVector3(m[0], m[1], m[2]), ZelVector3(1, 0, 0));
    ExpectVectorNear(ZelVector3(m[4], m[5], m[6]), ZelVector3(0, 0, 0), 0.0f);
    ExpectVectorNear(ZelVector3(m[8], m[9], m[10]), ZelVector3(0, 0, 1));
}

TEST(ZelMatrix4, LookAtDownMinusZ)
{
    ZelMatrix4 m;
    m.LookAt(ZelVector3(0, 0, 5), ZelVector3(0, 0, 0), ZelVector3(0, 1, 0));
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(m.At(r, c), r == c ? 1.0f : 0.0f, EPS) << r << "," << c;
    ExpectVectorNear(ZelVector3(m[12], m[13], m[14]), ZelVector3(0, 0, -5));
    EXPECT_EQ(m[15], 1.0f);
}

TEST(ZelMatrix4, LookAtPutsTargetOnMinusZAndUpOnPlusY)
{
    const ZelVector3 eye(1, 2, 3);
    const ZelVector3 target(-2, 0.5f, 1);
    ZelMatrix4 m;
    m.LookAt(eye, target, ZelVector3(0, 0, 1));

    ExpectVectorNear(Apply(m, eye), ZelVector3(0, 0, 0));
    const ZelVector3 t = Apply(m, target);
    // The offset from eye to target is (-3, -1.5, -2), so the squares sum to 15.25 and the
    // distance is about 3.9.
    const float fDistance = std::sqrt(9.0f + 2.25f + 4.0f);
    ExpectVectorNear(t, ZelVector3(0, 0, -fDistance), 1.0e-4f);
    // The up vector is not perpendicular to the view direction, so a point above the eye also gets
    // a depth. Only a zero x and a positive y are guaranteed.
    const ZelVector3 above = Apply(m, ZelVector3(eye.x, eye.y, eye.z + 1));
    EXPECT_NEAR(above.x, 0.0f, EPS);
    EXPECT_GT(above.y, 0.0f);
}

// Forming V * T before the product keeps a projective matrix exact.
TEST(ZelMatrix4, LookAtOnProjectiveMatrixKeepsItsBottomRow)
{
    ZelMatrix4 p;
    p.m_bProjective = true;
    p.At(3, 2) = -1.0f;
    p.At(3, 3) = 0.0f;
    ZelMatrix4 m = p;
    m.LookAt(ZelVector3(0, 0, 5), ZelVector3(0, 0, 0), ZelVector3(0, 1, 0));
    // Bottom row = (0, 0, -1, 0) * view = -(row 2 of the view) = (0, 0, -1, 5).
    EXPECT_NEAR(m.At(3, 0), 0.0f, EPS);
    EXPECT_NEAR(m.At(3, 1), 0.0f, EPS);
    EXPECT_NEAR(m.At(3, 2), -1.0f, EPS);
    EXPECT_NEAR(m.At(3, 3), 5.0f, EPS);
}

TEST(ZelMatrix4, ToAxisAngleOfIdentityIsZeroAngleAndZeroAxis)
{
    // The nines make sure that all four fields are written, including the axis, which has no
    // direction of its own at angle zero.
    ZelAxisAngle aa(9, 9, 9, 9);
    ZelMatrix4().ToAxisAngle(aa);
    EXPECT_EQ(aa.angle, 0.0f);
    EXPECT_EQ(aa.x, 0.0f);
    EXPECT_EQ(aa.y, 0.0f);
    EXPECT_EQ(aa.z, 0.0f);
}

// Covers every branch of the quaternion extraction: the trace branch, the
// three diagonal branches (half turns), and angles folded into (-180, 180].
TEST(ZelMatrix4, ToAxisAngleRecoversRotations)
{
    const float k = 1.0f / std::sqrt(2.0f);
    struct Case
    {
        ZelVector3 axis;
        float angle;
        ZelAxisAngle expected;
    } cases[] = {
        {{1, 0, 0}, 270, {-1, 0, 0, 90}},
        {{0, 1, 0}, 45, {0, 1, 0, 45}},
        {{k, 0, k}, 120, {k, 0, k, 120}},
        {{0, 0, 1}, -30, {0, 0, -1, 30}},
        {{1, 0, 0}, 180, {1, 0, 0, 180}},
        {{0, 1, 0}, 180, {0, 1, 0, 180}},
        {{0, 0, 1}, 180, {0, 0, 1, 180}},
        {{0, k, k}, 170, {0, k, k, 170}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        ZelMatrix4 m;
        m.RotateAxis(c.axis, c.angle);
        ZelAxisAngle aa;
        m.ToAxisAngle(aa);
        // A half turn about -a equals one about a.
        const float fSign = (aa.x * c.expected.x + aa.y * c.expected.y + aa.z * c.expected.z) < 0.0f ? -1.0f : 1.0f;
        EXPECT_NEAR(std::fabs(aa.angle), c.expected.angle, 1.0e-2f);
        // Away from a half turn the axis sign is determined, so a flipped axis is an error there.
        if (c.expected.angle != 180.0f)
        {
            EXPECT_EQ(fSign, 1.0f);
        }
        ExpectVectorNear(ZelVector3(fSign * aa.x, fSign * aa.y, fSign * aa.z),
                         ZelVector3(c.expected.x, c.expected.y, c.expected.z), 1.0e-3f);
        EXPECT_GT(aa.angle, -180.0f);
        EXPECT_LE(aa.angle, 180.0f);
    }
}

TEST(ZelMatrix4, ToQuaternionIsUnit)
{
    const float fLength = std::sqrt(0.04f + 0.49f + 0.09f);
    ZelMatrix4 m;
    m.RotateAxis(ZelVector3(0.2f / fLength, 0.7f / fLength, -0.3f / fLength), 63.0f);
    ZelQuaternion q;
    m.ToQuaternion(q);
    // For a unit quaternion w is the cosine of half the angle, here 31.5 degrees.
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, EPS);
    EXPECT_NEAR(q.w, std::cos(63.0f * 0.5f * ZelMatrix4::DEG_TO_RAD), 1.0e-4f);
}

// A nearly-identity rotation must not give NaN through rounding of w past 1.
TEST(ZelMatrix4, ToAxisAngleOfTinyRotationIsFinite)
{
    ZelMatrix4 m;
    m.RotateAxis(ZelVector3(1, 0, 0), 1.0e-4f);
    ZelAxisAngle aa;
    m.ToAxisAngle(aa);
    EXPECT_TRUE(std::isfinite(aa.angle));
    EXPECT_TRUE(std::isfinite(aa.x) && std::isfinite(aa.y) && std::isfinite(aa.z));
    // The tolerance is wide because such a small angle is lost in float rounding; being finite is
    // what matters.
    EXPECT_NEAR(aa.angle, 0.0f, 0.1f);
}

TEST(ZelMatrix4, InvertGivesInverse)
{
    ZelMatrix4 projective = SomeAffine();
    projective.m_bProjective = true;
    projective[3] = 0.1f;
    projective[7] = -0.2f;
    projective[11] = -1.0f;
    projective[15] = 0.5f;
    for (ZelMatrix4 m : {SomeAffine(), projective})
    {
        ZelMatrix4 inverse = m;
        ASSERT_TRUE(inverse.Invert());
        EXPECT_EQ(inverse.m_bProjective, m.m_bProjective);
        ZelMatrix4 full = m;
        // Multiplying with the flag set computes the bottom row for real. On the affine path it
        // would be written as (0, 0, 0, 1) and could hide a wrong inverse.
        full.m_bProjective = true;
        ZelMatrix4 product;
        full.Multiply(product, inverse);
        ExpectIdentity(product, 1.0e-4f);
    }
}

TEST(ZelMatrix4, InvertWithZeroColumnFailsAndLeavesMatrixUnchanged)
{
    for (int nColumn = 0; nColumn < 4; ++nColumn)
    {
        ZelMatrix4 m = SomeAffine();
        for (int r = 0; r < 4; ++r)
            m.At(r, nColumn) = 0.0f;
        const ZelMatrix4 before = m;
        EXPECT_FALSE(m.Invert()) << nColumn;
        // The comparison is bytewise, so a failed Invert may not even rewrite an element with a
        // rounded value.
        EXPECT_EQ(std::memcmp(m.m_af, before.m_af, sizeof(m.m_af)), 0) << nColumn;
    }
}

// A true result from Invert does not prove that the matrix had an inverse. Two equal columns pass,
// and only the size of the elements shows it.
TEST(ZelMatrix4, InvertOfSingularMatrixWithoutZeroColumnSucceedsWithHugeElements)
{
    ZelMatrix4 m;
    m.At(0, 1) = 1.0f;  // column 1 = column 0 = (1, 0, 0, 0)
    m.At(1, 1) = 0.0f;
    EXPECT_TRUE(m.Invert());
    float fLargest = 0.0f;
    for (int i = 0; i < 16; ++i)
        fLargest = std::fmax(fLargest, std::fabs(m[i]));
    EXPECT_GT(fLargest, 1.0e6f);
}

TEST(ZelMatrix4, FromQuaternionInvertsToQuaternion)
{
    const float fLength = std::sqrt(0.04f + 0.49f + 0.09f);
    ZelMatrix4 m;
    m.RotateAxis(ZelVector3(0.2f / fLength, 0.7f / fLength, -0.3f / fLength), 143.0f);
    ZelQuaternion q;
    m.ToQuaternion(q);
    ZelMatrix4 back;
    back[12] = 5.0f; // reset by FromQuaternion
    back.FromQuaternion(q);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(back[i], m[i], 1.0e-5f) << "element " << i;
}

TEST(ZelQuaternion, SlerpHalfwayTakesShorterArc)
{
    ZelMatrix4 quarter;
    quarter.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), 90.0f);
    ZelQuaternion a, b;
    quarter.ToQuaternion(b);
    // The same end rotation with all signs flipped: still the 45 degree middle.
    const ZelQuaternion flipped{-b.x, -b.y, -b.z, -b.w};
    for (const ZelQuaternion& end : {b, flipped})
    {
        ZelMatrix4 m;
        m.FromQuaternion(Slerp(a, end, 0.5f));
        ExpectVectorNear(Apply(m, ZelVector3(1.0f, 0.0f, 0.0f)), ZelVector3(std::sqrt(0.5f), std::sqrt(0.5f), 0.0f));
    }
    // A default-constructed quaternion is the identity rotation, so a weight of 0 must return it.
    ZelMatrix4 start;
    start.FromQuaternion(Slerp(a, b, 0.0f));
    ExpectIdentity(start);
}
