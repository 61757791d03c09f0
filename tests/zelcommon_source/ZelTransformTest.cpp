/*
 * Tests a transform that keeps translation, rotation and scale in named properties and caches the
 * matrix built from them. Setters and direct property edits change the properties, GetMatrix
 * rebuilds the matrix when it is out of date, and SetMatrix goes the other way, splitting a matrix
 * back into properties. TestTransform counts the change reports and can refuse a matrix, while Trs
 * builds the expected matrices without going through any property. The application object in the
 * fixture outlives the transforms, which are locals of the test bodies, and records the undo steps
 * they push.
 */
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "ZelTransform.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// Absolute tolerance for values that have been through float trigonometry or a square root. Checks
// of stored values pass 0 instead, which demands equality.
constexpr float EPS = 1.0e-5f;

// The smallest concrete transform: it exposes the property lookup, counts change reports and lets
// a test switch the matrix off.
class TestTransform : public ZelTransform
{
public:
    TestTransform(bool bTranslation, bool bRotation, bool bScale)
    {
        CreateTransformProperties(bTranslation, bRotation, bScale);
        // Starts the count at zero whatever creating the properties reported, so tests count from
        // a finished object.
        m_nChanged = 0;
    }

    int GetObjectKind() const override { return 4; }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "TestTransform"; }
    void OnTransformChanged(bool bFromParent) override
    {
        // These transforms have no parent, so a report marked as coming from one is an error in
        // whichever test triggers it.
        EXPECT_FALSE(bFromParent);
        ++m_nChanged;
    }
    bool AllowsTransform() const override { return m_bAllowMatrix; }

    ZelProperty* Prop(const char* pName) const { return FindProperty(pName); }

    int m_nChanged = 0;
    bool m_bAllowMatrix = true;
};

class ZelTransformTest : public testing::Test
{
protected:
    RecordingSysApp m_app;
};

// Transforms a point by a matrix stored column by column: elements 0 to 2, 4 to 6 and 8 to 10 are
// the images of the X, Y and Z axes, and 12 to 14 the translation. The bottom row is not used, so
// there is no division by w.
ZelVector3 Apply(const ZelMatrix4& m, const ZelVector3& p)
{
    return ZelVector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                      m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

void ExpectVectorNear(const ZelVector3& a, const ZelVector3& b, float eps = EPS)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void ExpectMatrixNear(const ZelMatrix4& a, const ZelMatrix4& b, float eps)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], eps) << "element " << i;
}

// translation * rotation * scale built by hand.
ZelMatrix4 Trs(const ZelVector3& t, const ZelAxisAngle& r, const ZelVector3& s)
{
    // Starts from the identity, so writing elements 12 to 14 gives a pure translation, and the
    // rotation is then multiplied in on its right.
    ZelMatrix4 m;
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    m.RotateAxisAngle(r);
    const float af[3] = {s.x, s.y, s.z};
    // Multiplying whole columns applies the scale before the rotation. For a = 1 the elements 4, 5
    // and 6 are multiplied by s.y, which stretches the rotated Y axis and leaves the translation
    // alone.
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < 3; ++i)
            m[a * 4 + i] *= af[a];
    return m;
}

// Listed in slot order, because the group test uses one number both as an index here and as a
// TransformSlot. Translation takes 0 to 3, rotation 4 to 8 and scale 9 to 13, each group ending
// with its reset action.
const char* const s_apNames[ZelTransform::TRANSFORM_SLOT_COUNT] = {
    "Transform:Translation:X", "Transform:Translation:Y", "Transform:Translation:Z",
    "Transform:Translation:Reset translation", "Transform:Rotation:Axis X", "Transform:Rotation:Axis Y",
    "Transform:Rotation:Axis Z", "Transform:Rotation:Angle", "Transform:Rotation:Reset rotation",
    "Transform:Scale:X", "Transform:Scale:Y", "Transform:Scale:Z", "Transform:Scale:Uniform",
    "Transform:Scale:Reset scaling",
};
}

TEST_F(ZelTransformTest, WithoutPropertiesEverythingIsNeutral)
{
    TestTransform t(false, false, false);
    EXPECT_EQ(t.GetPropertyCount(), 0u);
    EXPECT_EQ(t.GetTransformProperty(ZelTransform::TRANS_X), nullptr);
    ExpectVectorNear(t.GetTranslation(), ZelVector3(0, 0, 0), 0.0f);
    const ZelAxisAngle r = t.GetRotation();
    // Without a rotation group the axis is X with angle 0, a valid unit axis rather than a zero
    // vector.
    EXPECT_EQ(r.x, 1.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.z, 0.0f);
    EXPECT_EQ(r.angle, 0.0f);
    ExpectVectorNear(t.GetScale(), ZelVector3(1, 1, 1), 0.0f);
    EXPECT_EQ(t.GetMaxScale(), 1.0f);

    ZelMatrix4 m;
    // Spoils the matrix first, so the check shows that GetMatrix writes the identity and does not
    // merely leave the argument alone.
    m[5] = 9.0f;
    t.GetMatrix(m);
    ExpectMatrixNear(m, ZelMatrix4(), 0.0f);

    // Setters without their group store nothing and report no change.
    t.m_nChanged = 0;
    t.SetTranslation(ZelVector3(1, 2, 3));
    t.SetScale(ZelVector3(2, 2, 2));
    EXPECT_EQ(t.GetPropertyCount(), 0u);
    EXPECT_EQ(t.m_nChanged, 0);
}

TEST_F(ZelTransformTest, GroupsCreateTheirPropertiesWithDefaults)
{
    struct Case
    {
        // Translation, rotation and scale, in the order of the constructor arguments.
        bool abGroups[3];
        int nFirst;
        int nCount;
    } cases[] = {
        {{true, true, true}, 0, 14},
        {{true, false, false}, 0, 4},
        {{false, true, false}, 4, 5},
        {{false, false, true}, 9, 5},
    };
    for (const Case& c : cases)
    {
        TestTransform t(c.abGroups[0], c.abGroups[1], c.abGroups[2]);
        std::vector<ZelProperty*> props;
        t.GetProperties(props, false);
        // Must stop the test on a mismatch, since the loop below indexes the list up to nCount.
        ASSERT_EQ(props.size(), size_t(c.nCount));
        for (int i = 0; i < c.nCount; ++i)
        {
            // Maps a position in this object's list to the slot in the full set: with rotation
            // alone, nFirst is 4, so the fifth property is slot 8, "Reset rotation". Slot numbers
            // stay the same when other groups are absent.
            const int nSlot = c.nFirst + i;
            EXPECT_STREQ(props[i]->GetName(), s_apNames[nSlot]);
            EXPECT_EQ(props[i], t.GetTransformProperty(ZelTransform::TransformSlot(nSlot)));
            const bool bReset = nSlot == 3 || nSlot == 8 || nSlot == 13;
            EXPECT_EQ(props[i]->GetType(), bReset ? uint32_t(ZEL_TYPE_BOOLEAN) : uint32_t(ZEL_TYPE_REAL));
            EXPECT_EQ(t.IsResetAction(props[i]), bReset);
            EXPECT_EQ(t.GetPropertyHelp(props[i]), "");
        }
        // A new transform has no matrix built yet, so it starts out dirty.
        EXPECT_TRUE(t.IsMatrixDirty());
    }

    TestTransform t(true, true, true);
    // With the properties present the default axis is Z, unlike the X axis returned without them.
    // At angle 0 both mean no rotation.
    EXPECT_EQ(t.Prop("Transform:Rotation:Axis Z")->GetFloat(), 1.0);
    EXPECT_EQ(t.Prop("Transform:Rotation:Angle")->GetFloat(), 0.0);
    EXPECT_EQ(t.Prop("Transform:Scale:X")->GetFloat(), 1.0);
    EXPECT_EQ(t.Prop("Transform:Scale:Uniform")->GetFloat(), 1.0);
    EXPECT_EQ(t.Prop("Transform:Translation:X")->GetFloat(), 0.0);
}

TEST_F(ZelTransformTest, ScaleIsPerAxisTimesUniform)
{
    TestTransform t(true, true, true);
    t.SetScale(ZelVector3(2, 3, 4));
    // SetScale stores the three values per axis and leaves the uniform factor at 1.
    EXPECT_EQ(t.Prop("Transform:Scale:Uniform")->GetFloat(), 1.0);
    ExpectVectorNear(t.GetScale(), ZelVector3(2, 3, 4), 0.0f);
    EXPECT_EQ(t.GetMaxScale(), 4.0f);

    // The factor multiplies each axis: 2, 3, 4 times -2 gives -4, -6, -8. The largest scale is
    // taken by magnitude, hence 8 and not -4.
    t.Prop("Transform:Scale:Uniform")->SetFloat(-2.0);
    ExpectVectorNear(t.GetScale(), ZelVector3(-4, -6, -8), 0.0f);
    EXPECT_EQ(t.GetMaxScale(), 8.0f);
}

TEST_F(ZelTransformTest, SettersReportTheChange)
{
    TestTransform t(true, true, true);
    t.SetTranslation(ZelVector3(1, 2, 3));
    t.SetRotation(ZelAxisAngle(0, 1, 0, 10));
    t.SetScale(ZelVector3(1, 2, 1));
    // One report for each setter call, made at once and not put off until the matrix is rebuilt.
    EXPECT_EQ(t.m_nChanged, 3);
    EXPECT_TRUE(t.IsMatrixDirty());
}

TEST_F(ZelTransformTest, MatrixIsTranslationRotationScale)
{
    TestTransform t(true, true, true);
    const ZelVector3 translation(1, -2, 3);
    const ZelAxisAngle rotation(0, 0, 1, 90);
    t.SetTranslation(translation);
    t.SetRotation(rotation);
    t.SetScale(ZelVector3(2, 3, 4));

    ZelMatrix4 m;
    t.GetMatrix(m);
    // A point is scaled, then rotated, then translated.
    ExpectVectorNear(Apply(m, ZelVector3(1, 0, 0)), ZelVector3(1, 0, 3));
    // Traced: (0, 1, 0) scales to (0, 3, 0), turns 90 degrees about Z to (-3, 0, 0) and moves by
    // (1, -2, 3) to (-2, -2, 3). Any other order of the three steps would land elsewhere.
    ExpectVectorNear(Apply(m, ZelVector3(0, 1, 0)), ZelVector3(-2, -2, 3));
    ExpectVectorNear(Apply(m, ZelVector3(0, 0, 1)), ZelVector3(1, -2, 7));
    // Elements 3, 7, 11 and 15 form the bottom row, which stays 0, 0, 0, 1 for a transform without
    // perspective.
    EXPECT_EQ(m[3], 0.0f);
    EXPECT_EQ(m[7], 0.0f);
    EXPECT_EQ(m[11], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
}

// The properties are the source of truth: an edit made to a property (as the
// property bar does) reaches the matrix; without edits the cache is reused.
TEST_F(ZelTransformTest, PropertyEditsInvalidateTheCachedMatrix)
{
    TestTransform t(true, true, true);
    ZelMatrix4 m;
    // The first call builds the matrix and clears the dirty state the object was created with.
    t.GetMatrix(m);
    EXPECT_FALSE(t.IsMatrixDirty());
    const int nAfterFirst = t.m_nChanged;
    EXPECT_EQ(nAfterFirst, 1);  // the rebuild reports the change once

    t.GetMatrix(m);
    EXPECT_EQ(t.m_nChanged, nAfterFirst);  // nothing rebuilt

    for (const char* pName : {"Transform:Translation:Y", "Transform:Scale:Uniform", "Transform:Rotation:Angle"})
    {
        SCOPED_TRACE(pName);
        ZelProperty* p = t.Prop(pName);
        // Adding 2 moves each value off its default: Y from 0 to 2, the uniform scale from 1 to 3,
        // the angle from 0 to 2 degrees. No setter of the transform is involved, so GetMatrix has
        // to notice the edit itself.
        p->SetFloat(p->GetFloat() + 2.0);
        ZelMatrix4 before = m;
        t.GetMatrix(m);
        bool bDiffers = false;
        for (int i = 0; i < 16; ++i)
            bDiffers = bDiffers || m[i] != before[i];
        EXPECT_TRUE(bDiffers);
        EXPECT_FALSE(t.IsMatrixDirty());
    }
    // The later scale and rotation edits leave the translation column as it was, because
    // translation is applied last.
    ExpectVectorNear(ZelVector3(m[12], m[13], m[14]), ZelVector3(0, 2, 0));
}

TEST_F(ZelTransformTest, UpdateFromPropertiesMarksDirtyOnlyForTransformEdits)
{
    TestTransform t(true, true, true);
    // A property of the same object outside the transform slots; editing it must not cost a matrix
    // rebuild.
    ZelProperty* pOther = t.CreateProperty("Other:Value", ZEL_TYPE_REAL, true);
    ZelMatrix4 m;
    t.GetMatrix(m);
    ASSERT_FALSE(t.IsMatrixDirty());

    t.UpdateProperties();  // clears every changed bit
    // The bits have just been cleared, so this is the one changed property when
    // UpdateFromProperties looks.
    pOther->SetFloat(5.0);
    t.UpdateFromProperties();
    EXPECT_FALSE(t.IsMatrixDirty());

    t.Prop("Transform:Rotation:Axis X")->SetFloat(0.5);
    t.UpdateFromProperties();
    EXPECT_TRUE(t.IsMatrixDirty());
}

TEST_F(ZelTransformTest, RotationAxisIsNormalisedOrDefaulted)
{
    TestTransform t(false, true, false);
    t.SetRotation(ZelAxisAngle(0, 0, 2, 90));
    // The axis is stored at unit length, 2 becoming 1, while the angle is kept as given.
    EXPECT_EQ(t.Prop("Transform:Rotation:Axis Z")->GetFloat(), 1.0);
    EXPECT_EQ(t.Prop("Transform:Rotation:Angle")->GetFloat(), 90.0);

    // A zero axis passed to the setter is replaced by X and keeps its angle, unlike a zero axis
    // typed into the properties further down.
    t.SetRotation(ZelAxisAngle(0, 0, 0, 30));
    const ZelAxisAngle r = t.GetRotation();
    EXPECT_EQ(r.x, 1.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.z, 0.0f);
    EXPECT_EQ(r.angle, 30.0f);

    // Typed in directly, an unnormalised axis is normalised when read...
    t.Prop("Transform:Rotation:Axis X")->SetFloat(0.0);
    t.Prop("Transform:Rotation:Axis Y")->SetFloat(3.0);
    ExpectVectorNear([&] {
        const ZelAxisAngle a = t.GetRotation();
        return ZelVector3(a.x, a.y, a.z);
    }(), ZelVector3(0, 1, 0));

    // ...and a zero axis stays zero and is used as it is: the rotation table
    // then reduces to cos(angle) on the diagonal.
    t.Prop("Transform:Rotation:Axis Y")->SetFloat(0.0);
    t.Prop("Transform:Rotation:Angle")->SetFloat(60.0);
    const ZelAxisAngle zero = t.GetRotation();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    ZelMatrix4 m;
    t.GetMatrix(m);
    // cos(60 degrees) is 0.5. With a zero axis every term containing an axis component drops out,
    // so the elements off the diagonal are 0.
    EXPECT_NEAR(m[0], 0.5f, EPS);
    EXPECT_NEAR(m[5], 0.5f, EPS);
    EXPECT_NEAR(m[10], 0.5f, EPS);
    EXPECT_NEAR(m[1], 0.0f, EPS);
}

// An axis whose squared length underflows has no direction: it turns about X
// like the zero axis instead of storing NaN.
TEST_F(ZelTransformTest, RotationAxisTooShortForItsLengthTurnsAboutX)
{
    TestTransform t(false, true, false);
    // The square of 1e-30 is 1e-60, far below the smallest float, so it becomes 0 and dividing by
    // the length would not give a usable axis.
    t.SetRotation(ZelAxisAngle(1e-30f, 0, 0, 45));
    const ZelAxisAngle r = t.GetRotation();
    EXPECT_EQ(r.x, 1.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.z, 0.0f);
    EXPECT_EQ(r.angle, 45.0f);
}

TEST_F(ZelTransformTest, SetMatrixSplitsAxisLengthsIntoScales)
{
    // Axis lengths put into the matrix and the scale properties expected back. A single smallest
    // length becomes the uniform factor: 2, 3, 4 gives 2, leaving 1, 1.5 and 2. With X and Y tied
    // at 1 and Z at 2 the factor is the Z length, so X and Y become 0.5.
    struct Case
    {
        float afLengths[3];
        float afExpected[4];  // X, Y, Z, Uniform
    } cases[] = {
        {{1, 1, 2}, {0.5f, 0.5f, 1, 2}},
        {{2, 3, 4}, {1, 1.5f, 2, 2}},
        {{5, 3, 4}, {5.0f / 3, 1, 4.0f / 3, 3}},
        {{3, 2, 2}, {1.5f, 1, 1, 2}},  // two equal smallest: the last one is taken
        {{1, 1, 1}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.afLengths[0] << "," << c.afLengths[1] << "," << c.afLengths[2]);
        TestTransform t(true, true, true);
        // The axis (0.6, 0, 0.8) has length 1, so the column lengths of the matrix are exactly the
        // chosen scales.
        const ZelMatrix4 m = Trs(ZelVector3(1, 2, 3), ZelAxisAngle(0.6f, 0, 0.8f, 40),
                                 ZelVector3(c.afLengths[0], c.afLengths[1], c.afLengths[2]));
        t.SetMatrix(m);
        EXPECT_NEAR(t.Prop("Transform:Scale:X")->GetFloat(), c.afExpected[0], EPS);
        EXPECT_NEAR(t.Prop("Transform:Scale:Y")->GetFloat(), c.afExpected[1], EPS);
        EXPECT_NEAR(t.Prop("Transform:Scale:Z")->GetFloat(), c.afExpected[2], EPS);
        EXPECT_NEAR(t.Prop("Transform:Scale:Uniform")->GetFloat(), c.afExpected[3], EPS);
        // However the lengths are split, per-axis value times uniform factor must give them back:
        // 0.5 times 2 is 1 in the first case.
        ExpectVectorNear(t.GetScale(), ZelVector3(c.afLengths[0], c.afLengths[1], c.afLengths[2]), 1.0e-4f);
        ExpectVectorNear(t.GetTranslation(), ZelVector3(1, 2, 3));
    }
}

TEST_F(ZelTransformTest, SetMatrixThenGetMatrixRoundTrips)
{
    // Makes (k, k, k) a unit axis; turning 120 degrees about it carries the coordinate axes into
    // one another.
    const float k = 1.0f / std::sqrt(3.0f);
    // The half turn is a special case: its rotation matrix is symmetric, so the differences of
    // opposite elements that usually yield the axis are all 0.
    struct Case
    {
        ZelVector3 t;
        ZelAxisAngle r;
        ZelVector3 s;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {0, 0, 1, 90}, {2, 3, 4}},
        {{-5, 0.5f, 7}, {k, k, k, 120}, {1, 1, 2}},
        {{0, 0, 0}, {0, 1, 0, 180}, {0.5f, 0.5f, 0.5f}},
        {{3, 3, 3}, {1, 0, 0, -170}, {1, 2, 1}},
        {{0, 1, 0}, {0, 0.6f, 0.8f, 1.0f}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "angle " << c.r.angle);
        const ZelMatrix4 expected = Trs(c.t, c.r, c.s);
        TestTransform t(true, true, true);
        t.m_nChanged = 0;
        t.SetMatrix(expected);
        EXPECT_GE(t.m_nChanged, 1);
        ZelMatrix4 m;
        t.GetMatrix(m);
        // Matrices are compared instead of axis and angle, since one rotation has several
        // descriptions: -170 degrees about X equals 170 degrees about -X.
        ExpectMatrixNear(m, expected, 1.0e-4f);
    }
}

TEST_F(ZelTransformTest, SetMatrixOfMirroredMatrixKeepsPositiveScales)
{
    ZelMatrix4 m = Trs(ZelVector3(1, 0, 0), ZelAxisAngle(0, 0, 1, 30), ZelVector3(2, 2, 2));
    for (int i = 8; i < 11; ++i)
        m[i] = -m[i];  // mirror the Z axis: negative determinant
    TestTransform t(true, true, true);
    t.SetMatrix(m);
    // The scales are column lengths and so come out positive; the mirroring cannot be stored in
    // them.
    ExpectVectorNear(t.GetScale(), ZelVector3(2, 2, 2), 1.0e-5f);

    // The rotation is that of the negated axes: the half turn about Z
    // combined with the 30 degrees, i.e. -150 degrees about Z.
    ZelMatrix4 rebuilt;
    t.GetMatrix(rebuilt);
    // Negating all three axes of a mirrored matrix gives a proper rotation again, so the rebuilt
    // axes are the opposite of the input. The translation column is not part of that negation and
    // is not compared.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(rebuilt[i], -m[i], 1.0e-4f) << i;
    for (int i = 8; i < 11; ++i)
        EXPECT_NEAR(rebuilt[i], -m[i], 1.0e-4f) << i;
}

// A matrix with a collapsed axis keeps the other axes' lengths: the uniform
// factor must not become 0 and wipe every axis out.
TEST_F(ZelTransformTest, SetMatrixWithZeroAxisKeepsTheOtherLengths)
{
    ZelMatrix4 m;
    // Leaves a diagonal of 0, 2, 3, so the X column has no length and no direction.
    m[0] = 0.0f;
    m[5] = 2.0f;
    m[10] = 3.0f;
    TestTransform t(true, true, true);
    t.SetMatrix(m);
    ExpectVectorNear(t.GetScale(), ZelVector3(0, 2, 3), 1.0e-5f);
    ZelMatrix4 rebuilt;
    t.GetMatrix(rebuilt);
    // Matching the whole matrix also requires Y and Z to keep their directions, so the missing X
    // direction must not upset the rotation.
    ExpectMatrixNear(rebuilt, m, 1.0e-5f);
}

TEST_F(ZelTransformTest, ResetActionsPushOneUndoStepAndTouchOnlyTheirGroup)
{
    // The action to trigger, the undo text it must push and the full state expected afterwards;
    // the two groups not being reset keep the values set below.
    struct Case
    {
        const char* pAction;
        const char* pUndo;
        ZelVector3 translation;
        ZelAxisAngle rotation;
        ZelVector3 scale;
    } cases[] = {
        {"Transform:Translation:Reset translation", "reset translation", {0, 0, 0}, {0, 1, 0, 45}, {2, 3, 4}},
        {"Transform:Rotation:Reset rotation", "reset rotation", {1, 2, 3}, {0, 0, 1, 0}, {2, 3, 4}},
        {"Transform:Scale:Reset scaling", "reset scaling", {1, 2, 3}, {0, 1, 0, 45}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pAction);
        // The recorder is shared by all cases, and the check for a single push would otherwise
        // count those of earlier ones.
        m_app.ClearRecords();
        TestTransform t(true, true, true);
        t.SetTranslation(ZelVector3(1, 2, 3));
        t.SetRotation(ZelAxisAngle(0, 1, 0, 45));
        t.SetScale(ZelVector3(2, 3, 4));
        ZelMatrix4 m;
        // Builds the matrix so that it is clean before the action; the dirty state checked later
        // can then come from the reset alone. The count is cleared next because the setters and
        // this rebuild have reported changes.
        t.GetMatrix(m);
        t.m_nChanged = 0;

        // Setting the boolean to true is what runs the action.
        t.Prop(c.pAction)->SetBool(true);

        const auto pushes = m_app.UndoPushes();
        ASSERT_EQ(pushes.size(), 1u);
        EXPECT_EQ(pushes[0].m_pObject, &t);
        EXPECT_EQ(pushes[0].m_strDescription, c.pUndo);
        EXPECT_FALSE(pushes[0].m_bCreated);
        // The reset marks the matrix dirty without reporting a change itself.
        EXPECT_EQ(t.m_nChanged, 0);
        EXPECT_TRUE(t.IsMatrixDirty());

        ExpectVectorNear(t.GetTranslation(), c.translation, 0.0f);
        const ZelAxisAngle r = t.GetRotation();
        // After a rotation reset the axis is Z again, the default of the properties, and not the X
        // axis that stands in for a zero one.
        ExpectVectorNear(ZelVector3(r.x, r.y, r.z), ZelVector3(c.rotation.x, c.rotation.y, c.rotation.z), EPS);
        EXPECT_NEAR(r.angle, c.rotation.angle, EPS);
        ExpectVectorNear(t.GetScale(), c.scale, 0.0f);
        EXPECT_EQ(t.Prop("Transform:Scale:Uniform")->GetFloat(), 1.0);

        ZelMatrix4 rebuilt;
        t.GetMatrix(rebuilt);
        ExpectMatrixNear(rebuilt, Trs(c.translation, c.rotation, c.scale), EPS);
    }
}

TEST_F(ZelTransformTest, ClassWithoutMatrixNeverGetsOne)
{
    TestTransform t(true, true, true);
    t.m_bAllowMatrix = false;
    ZelMatrix4 m;
    // A marker value: GetMatrix must leave the caller's matrix untouched here, not fill in an
    // identity.
    m[0] = 7.0f;
    t.GetMatrix(m);
    EXPECT_EQ(m[0], 7.0f);
    EXPECT_FALSE(t.HasMatrix());

    ZelMatrix4 moved;
    moved[12] = 5.0f;
    t.m_nChanged = 0;
    // Refused as a whole: neither the translation nor a change report gets through, although all
    // property groups exist.
    t.SetMatrix(moved);
    EXPECT_FALSE(t.HasMatrix());
    EXPECT_EQ(t.m_nChanged, 0);
    ExpectVectorNear(t.GetTranslation(), ZelVector3(0, 0, 0), 0.0f);
    EXPECT_EQ(t.GetMaxScale(), 1.0f);
}
