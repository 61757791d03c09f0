// Double-precision affine matrices and dual quaternions: products in the
// right order, inverses of scaled matrices, rotations without their scaling,
// and dual quaternions that move points as their matrices do.

#include "ZelAffineMatrix.h"
#include "ZelDualQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double kEps = 1.0e-12;

void ExpectNear(const ZelVector3d& actual, const ZelVector3d& expected, double dEps = kEps)
{
    EXPECT_NEAR(actual.x, expected.x, dEps);
    EXPECT_NEAR(actual.y, expected.y, dEps);
    EXPECT_NEAR(actual.z, expected.z, dEps);
}

// 90 degrees about Z, then about X by 30 degrees: a rotation with no
// symmetric shortcut.
ZelAffineMatrix SomeRotation()
{
    const double dHalf = 3.14159265358979323846 / 4.0;
    const double dHalfX = 3.14159265358979323846 / 12.0;
    return ZelAffineMatrix::Rotation(std::sin(dHalfX), 0, 0, std::cos(dHalfX)) *
           ZelAffineMatrix::Rotation(0, 0, std::sin(dHalf), std::cos(dHalf));
}
} // namespace

TEST(ZelAffineMatrix, ProductsApplyRightToLeftAndInversesUndo)
{
    const ZelAffineMatrix move = ZelAffineMatrix::Translation(1, 2, 3);
    const ZelAffineMatrix quarter = ZelAffineMatrix::Rotation(0, 0, std::sqrt(0.5), std::sqrt(0.5));
    // Turn first, then move: (1, 0, 0) -> (0, 1, 0) -> (1, 3, 3).
    ExpectNear((move * quarter).MultT(ZelVector3d(1, 0, 0)), ZelVector3d(1, 3, 3));
    ExpectNear((quarter * move).MultT(ZelVector3d(1, 0, 0)), ZelVector3d(-2, 2, 3));

    const ZelAffineMatrix m = move * SomeRotation() * ZelAffineMatrix::Scaling(2, 0.5, 4);
    const ZelAffineMatrix product = m * m.Inverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], i % 5 == 0 ? 1.0 : 0.0, kEps) << i;
    const ZelVector3d p(0.3, -7, 2);
    ExpectNear(m.Inverse().MultT(m.MultT(p)), p);
    // A singular matrix has no inverse: the identity comes back.
    const ZelAffineMatrix flat = ZelAffineMatrix::Scaling(1, 0, 1).Inverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(flat[i], i % 5 == 0 ? 1.0 : 0.0) << i;
}

TEST(ZelAffineMatrix, SumsAndScalesActOnAllSixteenElements)
{
    const ZelAffineMatrix half = ZelAffineMatrix::Translation(4, 0, 0) * 0.5;
    EXPECT_EQ(half[0], 0.5);
    EXPECT_EQ(half[15], 0.5);
    EXPECT_EQ(half[12], 2.0);
    const ZelAffineMatrix sum = half + half;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(sum[i], ZelAffineMatrix::Translation(4, 0, 0)[i]) << i;
}

TEST(ZelDualQuaternion, MovesPointsAsItsRigidMatrixAndIgnoresScaling)
{
    const ZelAffineMatrix rigid = ZelAffineMatrix::Translation(1, -2, 5) * SomeRotation();
    const struct
    {
        const char* m_pName;
        ZelAffineMatrix m_matrix;
    } kCases[] = {
        {"rigid", rigid},
        {"scaled", rigid * ZelAffineMatrix::Scaling(3, 3, 3)},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pName);
        ZelDualQuaternion dq(c.m_matrix);
        ASSERT_TRUE(dq.Normalize());
        for (const ZelVector3d& p : {ZelVector3d(0, 0, 0), ZelVector3d(1, 2, 3), ZelVector3d(-4, 0.5, 9)})
            ExpectNear(dq.Deform(p), rigid.MultT(p), 1.0e-9);
    }
}

// Halfway between no turn and a quarter turn the blend keeps the radius
// (a matrix blend would shrink it to 0.707) and a weighted sum normalises
// back to a rigid transform.
TEST(ZelDualQuaternion, WeightedSumsBlendRotationsRigidly)
{
    ZelDualQuaternion sum;
    sum += ZelDualQuaternion(ZelAffineMatrix()) * 0.25;
    sum += ZelDualQuaternion(ZelAffineMatrix::Rotation(0, 0, std::sqrt(0.5), std::sqrt(0.5))) * 0.25;
    ASSERT_TRUE(sum.Normalize());
    ExpectNear(sum.Deform(ZelVector3d(1, 0, 0)), ZelVector3d(std::sqrt(0.5), std::sqrt(0.5), 0), 1.0e-9);

    ZelDualQuaternion zero;
    EXPECT_FALSE(zero.Normalize());
    ZelDualQuaternion cancelled = ZelDualQuaternion(ZelAffineMatrix());
    cancelled -= ZelDualQuaternion(ZelAffineMatrix());
    EXPECT_FALSE(cancelled.Normalize());
}
