/*
 * Checks how a collision object turns its properties or the arguments of SetShape into a sphere or
 * a capsule, and how GetShape, the bounds and the height report that shape. The tests create their
 * objects in the fixture's model through NewObject, and several read them back through ShapeOf. A
 * capsule runs from its first point to its second along its own z axis, and its height is the
 * distance between the two, not counting the round ends.
 */
#include "../model/ModelTestFixture.h"

#include "ZelBox.h"
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "forces/CCollisionObject.h"
#include "model/ObjectManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

struct Shape
{
    ZelVector3 vFirst;
    ZelVector3 vSecond;
    float fRadius = 0.0f;
    bool bCapsule = false;
    std::string strUserData;
};

// Gathers the output arguments of GetShape into one value, so that a test can name the parts it
// checks.
Shape ShapeOf(const CCollisionObject& object)
{
    Shape shape;
    object.GetShape(shape.vFirst, shape.fRadius, shape.bCapsule, shape.vSecond, shape.strUserData);
    return shape;
}

void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, float fTolerance)
{
    EXPECT_NEAR(expected.x, actual.x, fTolerance);
    EXPECT_NEAR(expected.y, actual.y, fTolerance);
    EXPECT_NEAR(expected.z, actual.z, fTolerance);
}

void ExpectBox(const ZelBox& box, const ZelVector3& vMin, const ZelVector3& vMax)
{
    ExpectNear(vMin, box.m_vMin, 1e-6f);
    ExpectNear(vMax, box.m_vMax, 1e-6f);
}

class CollisionObjectTest : public ModelTest
{
protected:
    CCollisionObject& NewObject()
    {
        CCollisionObject* pObject = CreateCollisionObject(&m_model);
        // EXPECT is used because the ASSERT macros of gtest only compile in functions that return
        // void.
        EXPECT_NE(nullptr, pObject);
        return *pObject;
    }
};

TEST_F(CollisionObjectTest, NewObjectIsASphereOfRadiusFiveWithBasicTypeRadiusAndHeight)
{
    CCollisionObject& object = NewObject();
    EXPECT_STREQ("Collision", object.GetTypeName());
    EXPECT_EQ((ZelGuid{{0x46FD4ED5u, 0x4FB3642Fu, 0x0F394484u, 0x66D4BE96u}}), object.GetClassId());
    const Shape shape = ShapeOf(object);
    EXPECT_FALSE(shape.bCapsule);
    EXPECT_EQ(5.0f, shape.fRadius);
    EXPECT_EQ(ZelVector3(0, 0, 0), shape.vFirst);
    // The height property holds 10 even on a sphere, but the bounds below stay at 5 on each side:
    // a sphere ignores it.
    EXPECT_EQ(10.0, object.FindProperty("Collision object:Height")->GetFloat());
    ExpectBox(object.GetBounds(), ZelVector3(-5, -5, -5), ZelVector3(5, 5, 5));
    EXPECT_FALSE(object.FindProperty("Collision object:Height")->IsEnabled()) << "a sphere has no height";

    // Basic mode shows type, radius and height only; no scale group.
    for (const char* pPath : {"Collision object:Type", "Collision object:Radius", "Collision object:Height"})
        EXPECT_TRUE(object.FindProperty(pPath)->IsBasic()) << pPath;
    for (const char* pPath : {"Collision object:User data", "Transform:Translation:X", "Transform:Rotation:Angle"})
        EXPECT_FALSE(object.FindProperty(pPath)->IsBasic()) << pPath;
    EXPECT_FALSE(object.HasScale());
    EXPECT_TRUE(object.IsPropertyEnabled(object.FindProperty("Transform:Rotation:Axis X")));

    // Zero lies below the range, so the stored height becomes 0.1. This holds although the
    // property is disabled on a sphere.
    object.FindProperty("Collision object:Height")->SetFloat(0.0);
    EXPECT_FLOAT_EQ(0.1f, object.GetHeight()) << "the height keeps to its range";
}

TEST_F(CollisionObjectTest, CapsuleBoundsReachRadiusPlusHeightAndHeightIsEditable)
{
    struct Case
    {
        float fRadius;
        float fHeight;
        float fMaxZ;
    };
    // The capsule starts at the origin and its far end is rounded too, so the largest z is height
    // plus radius: 10 + 5 = 15 and 3 + 2 = 5. At the near end only the radius reaches below zero.
    for (const Case& c : {Case{5, 10, 15}, Case{2, 3, 5}})
    {
        CCollisionObject& object = NewObject();
        object.FindProperty("Collision object:Type")->SetInt(CCollisionObject::kCapsule);
        object.FindProperty("Collision object:Radius")->SetFloat(c.fRadius);
        object.FindProperty("Collision object:Height")->SetFloat(c.fHeight);
        object.UpdateProperties();
        EXPECT_TRUE(object.IsCapsule());
        ExpectBox(object.GetBounds(), ZelVector3(-c.fRadius, -c.fRadius, -c.fRadius),
                  ZelVector3(c.fRadius, c.fRadius, c.fMaxZ));
        EXPECT_TRUE(object.FindProperty("Collision object:Height")->IsEnabled());
    }
}

// The capsule's start and end survive the frame built for them, whatever the
// axis: a left-handed frame would turn the axis round (end = 2 start - end).
TEST_F(CollisionObjectTest, GetShapeReturnsTheStartAndEndGivenToSetShape)
{
    struct Case
    {
        const char* pName;
        ZelVector3 vStart;
        ZelVector3 vEnd;
    };
    // The cases along an axis matter because a frame built from cross products breaks down when
    // its helper vector is parallel to the capsule.
    const Case aCases[] = {
        {"oblique", ZelVector3(1.5f, 2, 3), ZelVector3(4, 5, -6.5f)},
        {"along +z", ZelVector3(1, 2, 3), ZelVector3(1, 2, 5)},
        {"along +x", ZelVector3(1, 2, 3), ZelVector3(7, 2, 3)},
        {"along -x", ZelVector3(1, 2, 3), ZelVector3(-4, 2, 3)},
        {"along +y", ZelVector3(0, 0, 0), ZelVector3(0, 3, 0)},
    };
    for (const Case& c : aCases)
    {
        CCollisionObject& object = NewObject();
        object.SetShape(c.vStart, 0.75f, true, c.vEnd);
        const Shape shape = ShapeOf(object);
        EXPECT_TRUE(shape.bCapsule) << c.pName;
        EXPECT_EQ(0.75f, shape.fRadius) << c.pName;
        ExpectNear(c.vStart, shape.vFirst, 1e-5f);
        ExpectNear(c.vEnd, shape.vSecond, 1e-4f);
        EXPECT_FLOAT_EQ(Distance(c.vStart, c.vEnd), object.GetHeight()) << c.pName;

        // The frame is a rotation: orthonormal, right-handed, no NaN.
        const ZelMatrix4 matrix = CCollisionObject::CapsuleMatrix(c.vStart, c.vEnd);
        // The matrix is read as rows of four floats, so the rows start at 0, 4 and 8 and the
        // fourth float of each is skipped.
        const ZelVector3 vRow0 = ZelVector3::Load(matrix.Data());
        const ZelVector3 vRow1 = ZelVector3::Load(matrix.Data() + 4);
        const ZelVector3 vRow2 = ZelVector3::Load(matrix.Data() + 8);
        // A left-handed frame would give the opposite of the third row here. A NaN fails as well,
        // since no comparison with it holds.
        ExpectNear(vRow2, Cross(vRow0, vRow1), 1e-6f);
        EXPECT_NEAR(1.0f, Length(vRow0), 1e-6f) << c.pName;
        EXPECT_NEAR(0.0f, Dot(vRow0, vRow1), 1e-6f) << c.pName;
    }
}

TEST_F(CollisionObjectTest, CoincidingPointsGiveTheShortestCapsuleAlongZ)
{
    CCollisionObject& object = NewObject();
    // The distance of 0 is raised to the smallest height, 0.1. Two equal points give no direction,
    // so the capsule takes +z and ends at z 3.1.
    object.SetShape(ZelVector3(1, 2, 3), 1.0f, true, ZelVector3(1, 2, 3));
    EXPECT_FLOAT_EQ(0.1f, object.GetHeight());
    const Shape shape = ShapeOf(object);
    ExpectNear(ZelVector3(1, 2, 3), shape.vFirst, 1e-6f);
    ExpectNear(ZelVector3(1, 2, 3.1f), shape.vSecond, 1e-5f);
    // A NaN in one coordinate makes the whole sum NaN, so a single check covers all three.
    EXPECT_FALSE(std::isnan(shape.vSecond.x + shape.vSecond.y + shape.vSecond.z));
}

TEST_F(CollisionObjectTest, CapsuleStacksFollowHeightOverRadius)
{
    // The height comes first and the radius second: a ratio of 0.1 still gives one stack, and a
    // ratio of 10 gives 30.
    EXPECT_EQ(1, CCollisionObject::CapsuleStacks(1.0f, 10.0f));
    EXPECT_EQ(30, CCollisionObject::CapsuleStacks(100.0f, 10.0f));
    EXPECT_EQ(1, CCollisionObject::CapsuleStacks(1.0f, 0.0f)) << "no division by a zero radius";
    // The quotient of 1e60 does not fit a float, so the limit of 1000 has to apply before the
    // result becomes an integer.
    EXPECT_EQ(1000, CCollisionObject::CapsuleStacks(1e30f, 1e-30f));
}

TEST_F(CollisionObjectTest, ScaleByScalesRadiusHeightAndPosition)
{
    CCollisionObject& object = NewObject();
    // The points are 4 apart, so doubling gives a height of 8. Positions scale about the origin,
    // which takes the start from (1, -2, 3) to (2, -4, 6).
    object.SetShape(ZelVector3(1, -2, 3), 0.5f, true, ZelVector3(1, 2, 3));
    object.ScaleBy(2.0f);
    const Shape shape = ShapeOf(object);
    EXPECT_FLOAT_EQ(1.0f, shape.fRadius);
    EXPECT_FLOAT_EQ(8.0f, object.GetHeight());
    ExpectNear(ZelVector3(2, -4, 6), shape.vFirst, 1e-6f);
    ExpectNear(ZelVector3(2, 4, 6), shape.vSecond, 1e-5f);
}

TEST_F(CollisionObjectTest, SelectingShowsTheObject)
{
    CCollisionObject& object = NewObject();
    object.SetHidden(true);
    // Deselecting comes first to show that it leaves the object hidden; only selecting reveals it.
    object.SetSelected(false);
    EXPECT_TRUE(object.IsHidden());
    object.SetSelected(true);
    EXPECT_FALSE(object.IsHidden());
}

} // namespace
