// Coordinate conventions and the process-wide selection.

#include <cmath>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "Core/CoordSys.h"
#include "Core/DefaultCoordinateSystem.h"
#include "Core/LHCS_Yup.h"
#include "Core/LHCS_Zup.h"
#include "Core/RHCS_Yup.h"

using namespace Verdaxion;

namespace
{

// Checks four coordinate conventions against a table of hand-written results, and the process-wide
// choice between them. Each table row feeds the parameterised tests, which compare conversions,
// axes and components with the row, then with each other, and compare rotations with separately
// built matrices. SVec is the common form into which results are brought for comparison and
// printing. The selection tests change global state, so they run in a fixture that restores
// convention 0 after each one.
struct SVec { float x, y, z; };

// Exact comparison works because the expected conversions only swap and negate components. A
// negated zero also passes, since -0 equals 0.
bool operator==(const SVec& a, const SVec& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
SVec ToVec(const SVec3& v) { return SVec{ v.x, v.y, v.z }; }
// The pointer must refer to at least three floats.
SVec ToVec(const float* p) { return SVec{ p[0], p[1], p[2] }; }
// GoogleTest finds this operator and prints readable vectors when a comparison fails.
std::ostream& operator<<(std::ostream& s, const SVec& v) { return s << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

// The usual right-handed formula: x cross y gives +z. The handedness check depends on this sign.
SVec Cross(const SVec& a, const SVec& b)
{
    return SVec{ a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}
float Dot(const SVec& a, const SVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

const CDefaultCoordinateSystem  c_cDefault;
const CRHCS_Yup                 c_cRightYUp;
const CLHCS_Zup                 c_cLeftZUp;
const CLHCS_Yup                 c_cLeftYUp;

// Every conversion of each convention, applied to (1, 2, 3).
struct SConvention
{
    const char*             pName;
    const CCoordSysBase*    pSystem;
    // The number used by SetCoordSys and GetCoordSysName; it also indexes the test names.
    int                     nType;
    bool                    bLeftHanded;
    bool                    bYUp;
    // Results of converting (1, 2, 3) in each direction; they differ where the mapping is not its
    // own inverse.
    SVec                    vToInternal;
    SVec                    vFromInternal;
    SVec                    vOut;
    SVec                    vRight;
    SVec                    vUp;
    // Components of the same (1, 2, 3) along the out, right and up axes.
    float                   fOut;
    float                   fRight;
    float                   fUp;
    // The axis letter passed to ExpectedRotation. It carries no sign, so out axes (0, 0, -1) and
    // (0, 0, 1) share the same Z matrix and the same sense of angle.
    char                    chUpRotation;
    char                    chOutRotation;
};

// Internally x is right, y is out and z is up. For right-handed Y up, out is -z, so (1, 2, 3)
// becomes (1, -3, 2); going back, up 3 lands in y and out 2 in -z, giving (1, 3, -2).
const SConvention c_asConventions[] = {
    { "right-handed, Z up", &c_cDefault, 0, false, false, { 1, 2, 3 }, { 1, 2, 3 },
      { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 1 }, 2, 1, 3, 'Z', 'Y' },
    { "right-handed, Y up", &c_cRightYUp, 1, false, true, { 1, -3, 2 }, { 1, 3, -2 },
      { 0, 0, -1 }, { 1, 0, 0 }, { 0, 1, 0 }, -3, 1, 2, 'Y', 'Z' },
    { "left-handed, Z up", &c_cLeftZUp, 2, true, false, { 1, -2, 3 }, { 1, -2, 3 },
      { 0, -1, 0 }, { 1, 0, 0 }, { 0, 0, 1 }, -2, 1, 3, 'Z', 'Y' },
    { "left-handed, Y up", &c_cLeftYUp, 3, true, true, { 1, 3, 2 }, { 1, 3, 2 },
      { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 }, 3, 1, 2, 'Y', 'Z' },
};

class CCoordSysTest : public ::testing::TestWithParam<SConvention>
{
};

// GoogleTest does not accept spaces or hyphens in parameter names, so the descriptive pName cannot
// serve here.
std::string ConventionName(const ::testing::TestParamInfo<SConvention>& sInfo)
{
    const char* apNames[] = { "RightZUp", "RightYUp", "LeftZUp", "LeftYUp" };
    return apNames[sInfo.param.nType];
}

// The rotation matrices about Y and Z, element by element.
void ExpectedRotation(char chAxis, int n, float fAngle, float* pMatrix)
{
    // Matrices are stored row by row, element (i, j) at i * n + j, so the same index expressions
    // serve both sizes: n + 1 is the middle of the 3x3 block, 4 or 5.
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    for (int i = 0; i < n * n; ++i)
        pMatrix[i] = 0.0f;
    if (chAxis == 'Y')
    {
        pMatrix[0] = c;
        pMatrix[2] = -s;
        pMatrix[n + 1] = 1;
        pMatrix[2 * n] = s;
        pMatrix[2 * n + 2] = c;
    }
    else
    {
        pMatrix[0] = c;
        pMatrix[1] = s;
        pMatrix[n] = -s;
        pMatrix[n + 1] = c;
        pMatrix[2 * n + 2] = 1;
    }
    // The 4x4 form leaves the fourth row and column as in the identity; 15 is element (3, 3).
    if (n == 4)
        pMatrix[15] = 1;
}

// Computes pLeft * pRight. The result must not overlap either input, since they are still being
// read while it is written.
void Multiply(int n, const float* pLeft, const float* pRight, float* pResult)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            float fSum = 0.0f;
            for (int k = 0; k < n; ++k)
                fSum += pLeft[i * n + k] * pRight[k * n + j];
            pResult[i * n + j] = fSum;
        }
}

} // namespace

TEST_P(CCoordSysTest, ConversionsAxesAndComponents)
{
    const SConvention& s = GetParam();
    const CCoordSysBase& cSystem = *s.pSystem;

    EXPECT_EQ(cSystem.IsLeftHanded(), s.bLeftHanded);
    EXPECT_EQ(cSystem.IsYAxisUp(), s.bYUp);
    EXPECT_EQ(ToVec(cSystem.ConvertToInternal(1, 2, 3)), s.vToInternal);
    EXPECT_EQ(ToVec(cSystem.ConvertFromInternal(1, 2, 3)), s.vFromInternal);
    EXPECT_EQ(ToVec(cSystem.OutAxis()), s.vOut);
    EXPECT_EQ(ToVec(cSystem.RightAxis()), s.vRight);
    EXPECT_EQ(ToVec(cSystem.UpAxis()), s.vUp);
    EXPECT_EQ(cSystem.OutComponent(1, 2, 3), s.fOut);
    EXPECT_EQ(cSystem.RightComponent(1, 2, 3), s.fRight);
    EXPECT_EQ(cSystem.UpComponent(1, 2, 3), s.fUp);
    // Ties the row's number to the library's own name for it, so a reordered table would fail.
    EXPECT_STREQ(GetCoordSysName(s.nType), s.pName);
}

TEST_P(CCoordSysTest, ConversionsAgreeWithTheAxes)
{
    const CCoordSysBase& cSystem = *GetParam().pSystem;
    const SVec vOut = ToVec(cSystem.OutAxis());
    const SVec vRight = ToVec(cSystem.RightAxis());
    const SVec vUp = ToVec(cSystem.UpAxis());

    // The convention's axes land on the internal ones.
    EXPECT_EQ(ToVec(cSystem.ConvertToInternal(vUp.x, vUp.y, vUp.z)), (SVec{ 0, 0, 1 }));
    // For example, left-handed Z up has out = (0, -1, 0), and negating y gives (0, 1, 0).
    EXPECT_EQ(ToVec(cSystem.ConvertToInternal(vOut.x, vOut.y, vOut.z)), (SVec{ 0, 1, 0 }));
    EXPECT_EQ(ToVec(cSystem.ConvertToInternal(vRight.x, vRight.y, vRight.z)), (SVec{ 1, 0, 0 }));

    // Handedness and the up flag follow from the axes.
    const SVec vCross = Cross(vRight, vOut);
    // Right cross out gives up in a right-handed system and its opposite in a left-handed one. For
    // left-handed Y up, (1, 0, 0) x (0, 0, 1) = (0, -1, 0), which is -up.
    EXPECT_EQ(vCross, cSystem.IsLeftHanded() ? (SVec{ -vUp.x, -vUp.y, -vUp.z }) : vUp);
    EXPECT_EQ(cSystem.IsYAxisUp(), vUp == (SVec{ 0, 1, 0 }));

    // Mixed signs and a zero vector; the fractions are exact in binary, so the equality checks
    // need no tolerance.
    const SVec avVectors[] = { { 1, 2, 3 }, { -4.5f, 0.25f, 7 }, { 0, 0, 0 }, { -1, -1, 2 } };
    for (const SVec& v : avVectors)
    {
        EXPECT_EQ(ToVec(cSystem.ConvertFromInternal(cSystem.ConvertToInternal(v.x, v.y, v.z).x,
                                                    cSystem.ConvertToInternal(v.x, v.y, v.z).y,
                                                    cSystem.ConvertToInternal(v.x, v.y, v.z).z)), v);
        // The opposite order of conversion, which shows that each function is the inverse of the
        // other.
        const SVec3 vFrom = cSystem.ConvertFromInternal(v.x, v.y, v.z);
        EXPECT_EQ(ToVec(cSystem.ConvertToInternal(vFrom.x, vFrom.y, vFrom.z)), v);

        // Components are the projections on the axes; in internal terms they
        // are forward = y, right = x, up = z.
        EXPECT_EQ(cSystem.OutComponent(v.x, v.y, v.z), Dot(v, vOut));
        EXPECT_EQ(cSystem.RightComponent(v.x, v.y, v.z), Dot(v, vRight));
        EXPECT_EQ(cSystem.UpComponent(v.x, v.y, v.z), Dot(v, vUp));
        const SVec3 vInternal = cSystem.ConvertToInternal(v.x, v.y, v.z);
        EXPECT_EQ(cSystem.OutComponent(v.x, v.y, v.z), vInternal.y);
        EXPECT_EQ(cSystem.UpComponent(v.x, v.y, v.z), vInternal.z);
    }
}

TEST_P(CCoordSysTest, RotationsPremultiplyAboutTheirAxes)
{
    const SConvention& s = GetParam();
    const CCoordSysBase& cSystem = *s.pSystem;

    struct SRotation
    {
        const char* pName;
        int         n;
        char        chAxis;
        SVec        vAxis;      // stays fixed under the rotation
        // A pointer to member lets one loop drive all four rotation functions.
        void        (CCoordSysBase::*pRotate)(float*, float) const;
    };
    const SRotation asRotations[] = {
        { "up 3x3", 3, s.chUpRotation, s.vUp, &CCoordSysBase::RotateAboutUp3x3 },
        { "up 4x4", 4, s.chUpRotation, s.vUp, &CCoordSysBase::RotateAboutUp4x4 },
        { "out 3x3", 3, s.chOutRotation, s.vOut, &CCoordSysBase::RotateAboutOut3x3 },
        { "out 4x4", 4, s.chOutRotation, s.vOut, &CCoordSysBase::RotateAboutOut4x4 },
    };
    // Sine (about 0.64) and cosine (about 0.76) are both non-zero and different, so swapped or
    // missing terms show up.
    const float fAngle = 0.7f;
    for (const SRotation& r : asRotations)
    {
        // Sized for 4x4; the 3x3 cases use the first nine floats, packed without gaps.
        float afMatrix[16];
        float afOriginal[16];
        // The pattern is not symmetric: in 3x3, element (0, 1) is 0.625 and (1, 0) is -0.125. A
        // transposed matrix or the wrong multiplication order therefore gives other values.
        for (int i = 0; i < r.n * r.n; ++i)
            afMatrix[i] = afOriginal[i] = float(i * 3 % 7) - 2.5f + float(i) * 0.125f;

        float afRotation[16];
        float afExpected[16];
        ExpectedRotation(r.chAxis, r.n, fAngle, afRotation);
        // The rotation stands on the left, which is what premultiplying means here.
        Multiply(r.n, afRotation, afOriginal, afExpected);

        (cSystem.*r.pRotate)(afMatrix, fAngle);
        for (int i = 0; i < r.n * r.n; ++i)
            EXPECT_NEAR(afMatrix[i], afExpected[i], 1e-5f) << r.pName << " element " << i;

        // The rotation axis is fixed: R * axis = axis.
        float afIdentity[16] = {};
        // Rotating the identity in place yields the rotation matrix itself.
        for (int i = 0; i < r.n; ++i)
            afIdentity[i * r.n + i] = 1.0f;
        (cSystem.*r.pRotate)(afIdentity, fAngle);
        const float afAxis[3] = { r.vAxis.x, r.vAxis.y, r.vAxis.z };
        for (int i = 0; i < 3; ++i)
        {
            // Only the upper-left 3x3 block takes part, but the row stride stays r.n.
            float fSum = 0.0f;
            for (int k = 0; k < 3; ++k)
                fSum += afIdentity[i * r.n + k] * afAxis[k];
            EXPECT_NEAR(fSum, afAxis[i], 1e-6f) << r.pName << " row " << i;
        }

        // And back.
        (cSystem.*r.pRotate)(afMatrix, -fAngle);
        for (int i = 0; i < r.n * r.n; ++i)
            EXPECT_NEAR(afMatrix[i], afOriginal[i], 1e-5f) << r.pName << " element " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Conventions, CCoordSysTest, ::testing::ValuesIn(c_asConventions), ConventionName);

// With cosine 0 and sine 1 the first row becomes (0, 1, 0) and the second (-1, 0, 0). The
// tolerance is needed because the float nearest to half pi has a cosine of about -4e-8, not 0.
TEST(CoordSys, QuarterTurnAboutUpOfTheDefault)
{
    float afMatrix[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
    c_cDefault.RotateAboutUp3x3(afMatrix, float(M_PI / 2));
    const float afExpected[9] = { 0, 1, 0, -1, 0, 0, 0, 0, 1 };
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(afMatrix[i], afExpected[i], 1e-7f) << i;
}

namespace
{

// Adds no behaviour; it only supplies an object that is not one of the built-in ones.
class CCustomCoordSys : public CLHCS_Yup
{
};

// Leaves the process on the default convention whatever a test did.
class CCoordSysSelection : public ::testing::Test
{
protected:
    // Runs even after a fatal assertion. The selection refers to the custom object by address, and
    // that object is a local of the test, so the reset also drops a reference to something that
    // has ended.
    void TearDown() override { SetCoordSys(0); }
};

} // namespace

TEST_F(CCoordSysSelection, SelectsTheTableObjectsAndACustomOne)
{
    EXPECT_EQ(GetCoordSysType(), 0);
    // Bound to a reference first; typeid then reports the object's dynamic type.
    const auto& first = GetCoordSys();
    EXPECT_EQ(typeid(first), typeid(CDefaultCoordinateSystem));

    const std::type_info* apTypes[] = { &typeid(CDefaultCoordinateSystem), &typeid(CRHCS_Yup),
                                        &typeid(CLHCS_Zup), &typeid(CLHCS_Yup) };
    // Counting down makes every step a real change, starting with 3 while 0 is selected.
    for (int nType = 3; nType >= 0; --nType)
    {
        EXPECT_TRUE(SetCoordSys(nType));
        EXPECT_EQ(GetCoordSysType(), nType);
        const auto& selected = GetCoordSys();
        EXPECT_EQ(typeid(selected), *apTypes[nType]);
    }

    CCustomCoordSys cCustom;
    EXPECT_TRUE(SetCoordSys(4, &cCustom));
    EXPECT_EQ(GetCoordSysType(), 4);
    // Compared by address: the caller's object itself is selected, not a copy.
    EXPECT_EQ(&GetCoordSys(), &cCustom);
    EXPECT_STREQ(GetCoordSysName(4), "custom");
}

TEST_F(CCoordSysSelection, UnknownNumbersAndMissingCustomObjectsAreRefused)
{
    // Starts from 2 rather than the default, so a refusal that fell back to 0 would be noticed.
    ASSERT_TRUE(SetCoordSys(2));
    const CCoordSysBase* pBefore = &GetCoordSys();

    CCustomCoordSys cCustom;
    struct SCase { int nType; const CCoordSysBase* pCustom; };
    // Number 4 is valid only with an object, and an object does not make 5 valid.
    const SCase asCases[] = { { 4, nullptr }, { 5, &cCustom }, { -1, nullptr }, { 100, nullptr } };
    for (const SCase& sCase : asCases)
    {
        EXPECT_FALSE(SetCoordSys(sCase.nType, sCase.pCustom)) << sCase.nType;
        EXPECT_EQ(GetCoordSysType(), 2) << sCase.nType;
        EXPECT_EQ(&GetCoordSys(), pBefore) << sCase.nType;
    }

    EXPECT_STREQ(GetCoordSysName(5), "unknown");
    EXPECT_STREQ(GetCoordSysName(-1), "unknown");
}
